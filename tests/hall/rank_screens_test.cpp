// The rank dialog, its motto editor and the invite code dialog against
// answers the test gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/account/InviteCodeLayer.h"
#include "hall/uibehave_3/ui/rank/RankEditProclaimLayer.h"
#include "hall/uibehave_3/ui/rank/RankListLayer.h"
#include "web_screen_fixture.h"

namespace hall::test {
namespace {

using nlohmann::json;
using List = RankListLayer::List;

// These paths are both the keys for the prepared answers and the text that requests are counted
// by. The comparison is exact, so the odd capitals have to stay.
constexpr const char* kVip = "/v2/Rank/UserVipRank";
constexpr const char* kScore = "/v2/Rank/UserScoreRank";
constexpr const char* kStatus = "/v2/Rank/EditRBStatus";
constexpr const char* kMotto = "/v2/Rank/EditSignATure";
constexpr const char* kBind = "/v2/User/BindingInviteCode";

// Scores fall from 99 in the first row. YesterdayScore and FaceId are strings while GameScore is a
// number, so the screen has to take both forms.
json rows(int n) {
    json r = json::array();
    for (int i = 1; i <= n; ++i)
        r.push_back({{"NickName", "p" + std::to_string(i)}, {"SignATure", "m"}, {"GameScore", 100 - i},
                     {"YesterdayScore", "7"}, {"FaceId", "2"}, {"CustomFaceId", ""}});
    return r;
}

// The expiry lies 600 seconds ahead, so a list loaded from this answer stays valid for the rest of
// a test and reopening the dialog reads the cache. The rank is passed as json so that a test can
// give it as a number or as a string.
json activeAnswer(int total, json myRank = 0, int status = 1) {
    return {{"IsSuccess", true},
            {"Rank", rows(total)},
            {"Self", {{"Nickname", "me"}, {"SignATure", "old motto"}, {"MyRank", myRank}, {"RBStatus", status}}},
            {"TotalCount", total},
            {"ExpirationTime", static_cast<int64_t>(engine::Clock::time()) + 600}};
}

// The user's own entry spells its keys differently here: Rank and RbStatus, against MyRank and
// RBStatus in the active list. Tests that read or change the caches must use the spelling of the
// right list, because indexing a json object with an unknown key adds a null instead of failing.
json scoreAnswer(int total, json rank = 0, int status = 1) {
    return {{"IsSuccess", true},
            {"Rank", rows(total)},
            {"Self", {{"NickName", "me"}, {"GameScore", 40}, {"YesterdayScore", 3}, {"Rank", rank}, {"RbStatus", status}}},
            {"TotalCount", total},
            {"ExpirationTime", static_cast<int64_t>(engine::Clock::time()) + 600}};
}

// Opens the rank dialog in the base fixture's scene and gives the tests short ways to look at the
// requests sent and at the user's own row.
class RankScreensTest : public WebScreenFixture {
protected:
    void TearDown() override {
        // Drops the test's reference before the base fixture tears down; as a member it would
        // otherwise live until the fixture object itself is destroyed.
        layer.reset();
        WebScreenFixture::TearDown();
    }
    void open() {
        layer = RankListLayer::create();
        _scene->addChild(layer);
        // Gives the first list time to arrive, as the tests read rows right after this call. A
        // test that opens twice takes the old dialog off the scene first, because only the pointer
        // is replaced here.
        advance(1.0);
    }
    int sentTo(const std::string& path) const {
        int n = 0;
        for (const auto& p : sentPaths()) n += p == path ? 1 : 0;
        return n;
    }
    std::string bodyOf(const std::string& path) const {
        // Returns the first matching request, so after several requests to one path this is the
        // oldest body, not the latest.
        for (const auto& r : sent)
            if (pathOf(r.url) == path) return r.body;
        return {};
    }
    bool shown(List list, const char* name) const {
        auto n = GameClientLibUtil::seekChildByName<engine::Node>(layer->selfRow(list).get(), name);
        // A node that cannot be found also counts as not shown.
        return n && n->isVisible();
    }
    std::string selfText(List list, const char* name) const {
        auto t = GameClientLibUtil::seekChildByName<engine::ui::Text>(layer->selfRow(list).get(), name);
        // The marker keeps a missing label apart from one whose text is empty.
        return t ? t->getString() : "<none>";
    }
    void scrollToBottom(List list) {
        // Going to the top first makes each call a new arrival at the bottom, wherever the list
        // stood before.
        layer->listView(list)->jumpToTop();
        layer->listView(list)->jumpToBottom();
        advance(0);
    }
    std::shared_ptr<RankListLayer> layer;
};

TEST_F(RankScreensTest, ScrollingPagesTheCachedRowsFromTheTotalCountWithoutARequest) {
    answers[kVip] = activeAnswer(12).dump();
    answers[kScore] = scoreAnswer(12).dump();
    open();
    layer->onTabClick(List::Score);
    advance(0.1);
    struct Case {
        List list;
        // The first number is the count before scrolling, the others the count after each scroll.
        // Active grows by four, 5 to 9, and then stops at the total of 12 instead of 13; Score
        // grows by five. The repeated 12 shows that a further scroll adds nothing.
        std::vector<int> shown;
    };
    for (const Case& c : {Case{List::Active, {5, 9, 12, 12}}, Case{List::Score, {5, 10, 12, 12}}}) {
        // Taken once both lists have loaded, so any later request can only come from scrolling.
        const int requests = static_cast<int>(sent.size());
        EXPECT_EQ(layer->rowsShown(c.list), c.shown[0]);
        for (size_t i = 1; i < c.shown.size(); ++i) {
            scrollToBottom(c.list);
            EXPECT_EQ(layer->rowsShown(c.list), c.shown[i]) << "scroll " << i;
            EXPECT_EQ(layer->listView(c.list)->getItemCount(), static_cast<size_t>(c.shown[i]));
        }
        EXPECT_EQ(static_cast<int>(sent.size()), requests) << "paging reads the cache";
        EXPECT_FALSE(layer->isWaiting());
    }
}

TEST_F(RankScreensTest, RowsShowMedalsForTheFirstThreeAndStopAtTheEndOfTheList) {
    json a = activeAnswer(3);
    // A total of 7 would allow a full first page of five, but only three rows exist, so the count
    // has to stop at 3.
    a["TotalCount"] = 7;  // more than the rows sent
    answers[kVip] = a.dump();
    open();
    ASSERT_EQ(layer->rowsShown(List::Active), 3);
    for (int p = 1; p <= 3; ++p) {
        // Positions start at 1 and list items at 0.
        auto row = layer->listView(List::Active)->getItem(p - 1);
        auto medal = GameClientLibUtil::seekChildByName<engine::Node>(row.get(), "top_3_rank_bg");
        auto number = GameClientLibUtil::seekChildByName<engine::Node>(row.get(), "number");
        EXPECT_TRUE(medal->isVisible()) << p;
        EXPECT_FALSE(number->isVisible()) << p;
        EXPECT_EQ(GameClientLibUtil::seekChildByName<engine::ui::Text>(row.get(), "nickname")->getString(),
                  "p" + std::to_string(p));
    }
}

TEST_F(RankScreensTest, ACachedListIsShownUntilItsExpiryAndAskedAgainAfter) {
    struct Case {
        const char* what;
        json expiry;
        int requests;
    };
    const int64_t now = engine::Clock::time();
    // Only an expiry still ahead avoids the request; one second in the past or no expiry at all
    // asks once. Five of the six rows show in every case, so the request count is what tells the
    // cache from a fresh answer.
    for (const Case& c : {Case{"valid", now + 600, 0}, Case{"expired", now - 1, 1}, Case{"no expiry", json(), 1}}) {
        sent.clear();
        json cached = activeAnswer(6);
        // A null expiry stands for a cached list without the field, so the key is erased rather
        // than stored as null.
        if (c.expiry.is_null()) {
            cached.erase("ExpirationTime");
        } else {
            cached["ExpirationTime"] = c.expiry;
        }
        // Set before open(), because the dialog decides while opening whether the cached list will
        // do.
        theHallDataMgr().rankActiveList = cached;
        answers[kVip] = activeAnswer(6).dump();
        open();
        EXPECT_EQ(sentTo(kVip), c.requests) << c.what;
        EXPECT_EQ(layer->rowsShown(List::Active), 5) << c.what;
        EXPECT_FALSE(layer->isWaiting()) << c.what;
        EXPECT_EQ(sentTo(kScore), 0) << c.what << ": the score page waits for its tab";
        layer->removeFromParent();
    }
}

TEST_F(RankScreensTest, TheOwnRowShowsThePositionOrTheNotRankedImage) {
    struct Case {
        json position;
        bool ranked;
    };
    // Position 0 and a missing position both mean not ranked, and the string "4" has to work like
    // the number 4.
    for (const Case& c : {Case{0, false}, Case{json(), false}, Case{4, true}, Case{"4", true}}) {
        // Both caches are emptied for each case. The list from the case before is valid for 600
        // seconds and would be shown in place of this case's answer.
        theHallDataMgr().rankActiveList = json();
        theHallDataMgr().rankScoreList = json();
        json a = activeAnswer(2), s = scoreAnswer(2);
        if (c.position.is_null()) {
            a["Self"].erase("MyRank");
            s["Self"].erase("Rank");
        } else {
            a["Self"]["MyRank"] = c.position;
            s["Self"]["Rank"] = c.position;
        }
        answers[kVip] = a.dump();
        answers[kScore] = s.dump();
        open();
        layer->onTabClick(List::Score);
        advance(0.1);
        for (List list : {List::Active, List::Score}) {
            // The image and the number exclude each other, so both are checked in every case.
            EXPECT_EQ(shown(list, "failed_img"), !c.ranked) << c.position;
            EXPECT_EQ(shown(list, "number"), c.ranked) << c.position;
            if (c.ranked) {
                EXPECT_EQ(selfText(list, "number"), "4");
            }
        }
        EXPECT_EQ(selfText(List::Score, "score"), "40");
        EXPECT_EQ(selfText(List::Score, "change_score"), "3");
        layer->removeFromParent();
    }
}

TEST_F(RankScreensTest, AFailedListShowsTheNoticeAndTheServersText) {
    answers[kVip] = R"({"IsSuccess":false,"Message":"榜单维护中"})";
    // A copy of the whole cache, so that a change to any field by the refused answer would show.
    const json before = theHallDataMgr().rankActiveList;
    open();
    EXPECT_TRUE(layer->tipText(List::Active)->isVisible());
    EXPECT_FALSE(layer->selfRow(List::Active)->isVisible());
    EXPECT_FALSE(layer->isWaiting());
    EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), "榜单维护中");
    EXPECT_EQ(theHallDataMgr().rankActiveList, before) << "the cache is left as it was";
}

TEST_F(RankScreensTest, TheScoreTabAsksOnEveryTapWhileItsCacheIsEmpty) {
    answers[kVip] = activeAnswer(2).dump();
    open();
    // No answer for the score list yet: the transport fails both taps.
    layer->onTabClick(List::Score);
    // No time passes between the taps, and the tab is already selected, yet the second tap still
    // sends its own request.
    layer->onTabClick(List::Score);
    advance(0.1);
    EXPECT_EQ(sentTo(kScore), 2);
    EXPECT_TRUE(layer->pagePanel(List::Score)->isVisible());
    EXPECT_FALSE(layer->pagePanel(List::Active)->isVisible());
}

TEST_F(RankScreensTest, EachStatusAnswerFlipsOnlyTheListItsRequestWasFor) {
    // Status 1 means the user is in the list, so the active row starts with the exit button; the
    // score list starts at 0, with the join button.
    answers[kVip] = activeAnswer(2, 0, 1).dump();
    answers[kScore] = scoreAnswer(2, 0, 0).dump();
    open();
    layer->onTabClick(List::Score);
    advance(0.1);
    EXPECT_FALSE(shown(List::Active, "join_rank_btn"));
    EXPECT_TRUE(shown(List::Active, "exit_rank_btn"));
    answers[kStatus] = R"({"IsSuccess":true,"Message":""})";
    // False asks to leave, which goes out as RBStatus=0; Type=1 marks the active list.
    layer->onJoinClick(List::Active, false);
    EXPECT_TRUE(shown(List::Active, "join_rank_btn")) << "the buttons swap at once";
    EXPECT_TRUE(layer->statusPending(List::Active));
    advance(0.1);
    // Unlike the buttons, the cache changes only when the server's answer has arrived.
    EXPECT_EQ(theHallDataMgr().rankActiveList["Self"]["RBStatus"], 0);
    EXPECT_EQ(theHallDataMgr().rankScoreList["Self"]["RbStatus"], 0) << "the score list was not asked";
    // The answer's Message is empty, so the client's own text is shown.
    EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), ClientString::get("STRING_RANK_EDIT_STATUS_SUCCESS"));
    EXPECT_NE(bodyOf(kStatus).find("RBStatus=0&Type=1"), std::string::npos) << bodyOf(kStatus);
    EXPECT_FALSE(layer->statusPending(List::Active));

    // A refused join keeps the cache; the swapped buttons stay until the row is drawn again.
    answers[kStatus] = R"({"IsSuccess":false})";
    layer->onJoinClick(List::Score, true);
    advance(0.1);
    // The status was 0 before the join and the refusal leaves it there, although the row already
    // shows the exit button.
    EXPECT_EQ(theHallDataMgr().rankScoreList["Self"]["RbStatus"], 0);
    EXPECT_TRUE(shown(List::Score, "exit_rank_btn"));
    layer->removeFromParent();
    // The new dialog draws its row from the cached status 0, which brings the join button back.
    open();
    layer->onTabClick(List::Score);
    advance(0.1);
    EXPECT_TRUE(shown(List::Score, "join_rank_btn")) << "reopened within the cache time";
}

TEST_F(RankScreensTest, AStatusAnswerAfterTheDialogClosedStillKeepsTheChange) {
    answers[kVip] = activeAnswer(2, 0, 0).dump();
    answers[kStatus] = R"({"IsSuccess":true,"Message":"已加入"})";
    open();
    layer->onJoinClick(List::Active, true);
    layer->removeFromParent();
    // Neither the scene nor the test holds the dialog when the answer comes, so storing the status
    // and showing the toast must not depend on it being alive.
    layer.reset();
    advance(0.1);
    EXPECT_EQ(theHallDataMgr().rankActiveList["Self"]["RBStatus"], 1);
    EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), "已加入");
}

TEST_F(RankScreensTest, TheMottoIsSentAsTypedAndShownInTheOwnRow) {
    answers[kVip] = activeAnswer(2).dump();
    answers[kScore] = scoreAnswer(2).dump();
    open();
    layer->onTabClick(List::Score);
    advance(0.1);
    const json scoreBefore = theHallDataMgr().rankScoreList;
    layer->onProclaimBtnClick();
    advance(1.0);
    std::shared_ptr<RankEditProclaimLayer> editor;
    // The click does not hand back the editor, so it is looked for among the dialog's children.
    for (const auto& c : layer->getChildren())
        if (auto e = std::dynamic_pointer_cast<RankEditProclaimLayer>(c)) editor = e;
    ASSERT_TRUE(editor);
    // Typed text goes through the limit of 20 characters, so the last of these 21 is dropped.
    editor->editBox()->typeText("123456789012345678901");
    EXPECT_EQ(editor->editBox()->getText(), "12345678901234567890") << "a 21st character cannot be typed";
    // An unescaped & would end the field and start another in the form body. The text is therefore
    // sent as a%26b%3Dc+d, while the cache and the own row keep it as typed.
    editor->editBox()->setText("a&b=c d");
    answers[kMotto] = R"({"IsSuccess":true})";
    editor->onOkBtnClick();
    advance(1.0);
    EXPECT_NE(bodyOf(kMotto).find("&SignATure=a%26b%3Dc+d&AppId="), std::string::npos) << bodyOf(kMotto);
    EXPECT_EQ(theHallDataMgr().rankActiveList["Self"]["SignATure"], "a&b=c d");
    EXPECT_EQ(selfText(List::Active, "proclaim"), "a&b=c d");
    EXPECT_EQ(theHallDataMgr().rankScoreList, scoreBefore) << "the score list is not touched";
    EXPECT_EQ(editor->getParent(), nullptr) << "the editor closes";
}

TEST_F(RankScreensTest, ARefusedMottoKeepsTheOldOneAndClosesTheEditor) {
    answers[kVip] = activeAnswer(2).dump();
    open();
    struct Case {
        const char* answer;
        std::string toast;
    };
    for (const Case& c : {Case{R"({"IsSuccess":false,"Message":"含有敏感词"})", "含有敏感词"},
                          Case{R"({"IsSuccess":false})", ClientString::get("STRING_RANK_PROCLAIM_EDIT_FAILED")}}) {
        // Without this, the second case could pass on the toast left by the first.
        theHallDataMgr().toastMsg.reset();
        // Built directly instead of through the button, so the test holds a pointer and can see
        // that the editor has left its parent.
        auto editor = RankEditProclaimLayer::create();
        layer->addChild(editor);
        advance(1.0);
        answers[kMotto] = c.answer;
        editor->onOkBtnClick();  // empty: sent as it is
        advance(1.0);
        EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), c.toast);
        EXPECT_EQ(selfText(List::Active, "proclaim"), "old motto");
        EXPECT_EQ(editor->getParent(), nullptr);
    }
    // An empty motto still sends its field, with nothing after the equals sign.
    EXPECT_NE(bodyOf(kMotto).find("&SignATure=&AppId="), std::string::npos) << bodyOf(kMotto);
}

// ---- the invite code ----

class InviteCodeTest : public WebScreenFixture {
protected:
    void TearDown() override {
        dialog.reset();
        WebScreenFixture::TearDown();
    }
    void open() {
        dialog = InvateCodeLayer::create();
        _scene->addChild(dialog);
        advance(1.0);
    }
    std::shared_ptr<InvateCodeLayer> dialog;
};

TEST_F(InviteCodeTest, AKnownBindingOrAnEmptyCodeSendsNothing) {
    struct Case {
        const char* what;
        json info;
        // No value means nothing is known about a binding in this login, which is different from
        // false.
        std::optional<bool> bound;
        const char* typed;
        std::string toast;
    };
    // Either source is enough to stop the request: a stored check that refused does so even with
    // the flag at false, and the flag set to true does so with no stored check. The check's own
    // text is preferred, with the client's text used when it is empty.
    const Case cases[] = {
        {"check refuses without text", {{"IsSuccess", false}, {"Message", ""}}, false, "VESK2024",
         ClientString::get("STRING_BINDED_INVITE_CODE")},
        {"check refuses with text", {{"IsSuccess", false}, {"Message", "已绑定过"}}, true, "VESK2024", "已绑定过"},
        {"bound earlier in this login", json(), true, "VESK2024", ClientString::get("STRING_BINDED_INVITE_CODE")},
        {"empty code", json(), std::nullopt, "", ClientString::get("STRING_INVITE_CODE_NULL")},
    };
    for (const auto& c : cases) {
        theHallDataMgr().inviteCodeInfo = c.info;
        theHallDataMgr().bindedInviteCode = c.bound;
        theHallDataMgr().toastMsg.reset();
        open();
        dialog->codeBox()->setText(c.typed);
        dialog->onSaveBtnClick();
        advance(0.1);
        // The list of requests is not cleared between cases, so this covers opening and saving in
        // every case so far.
        EXPECT_TRUE(sent.empty()) << c.what;
        EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), c.toast) << c.what;
        dialog->removeFromParent();
        advance(3.5);  // the toast goes
    }
}

TEST_F(InviteCodeTest, ABindingIsKeptAndTheDialogGoesAtOnce) {
    // A successful check means that no code is bound yet, so saving is allowed to send.
    theHallDataMgr().inviteCodeInfo = {{"IsSuccess", true}};
    open();
    answers[kBind] = R"({"IsSuccess":false})";
    dialog->codeBox()->setText("  ");  // blanks count as a code
    dialog->onSaveBtnClick();
    advance(0.1);
    // Both attempts go to the same path, so the latest request is read directly; bodies are form
    // encoded, and the two blanks become two plus signs.
    EXPECT_NE(sent.back().body.find("&InviteCode=++&AppId="), std::string::npos) << sent.back().body;
    EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), ClientString::get("STRING_BIND_INVITE_CODE_FAILD"));
    EXPECT_NE(dialog->getParent(), nullptr) << "a refusal keeps the dialog";
    // The flag stays unset after a refusal, which lets the second attempt below go out.
    EXPECT_FALSE(theHallDataMgr().bindedInviteCode.has_value());

    answers[kBind] = R"({"IsSuccess":true})";
    dialog->codeBox()->setText("a&b=c");
    dialog->onSaveBtnClick();
    advance(0.1);
    EXPECT_NE(sent.back().body.find("&InviteCode=a%26b%3Dc&AppId="), std::string::npos) << sent.back().body;
    EXPECT_EQ(dialog->getParent(), nullptr) << "removed at once";
    EXPECT_EQ(theHallDataMgr().bindedInviteCode, std::optional<bool>(true));
    // The stored check is turned into a refusal as well, so the hall data now gives the same
    // answer as for a user who was bound before.
    EXPECT_EQ(theHallDataMgr().inviteCodeInfo["IsSuccess"], false);
    EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), ClientString::get("STRING_BIND_INVITE_CODE_SUCCESS"));
}

TEST_F(InviteCodeTest, TheTouchAfterTheReturnKeyLeavesTheDialogOpen) {
    open();
    // Typing, unlike setting the text, makes the dialog ignore the next touch.
    dialog->codeBox()->typeText("X");
    EXPECT_FALSE(dialog->touchMayClose());
    // The first tap is used up by that rule and leaves the dialog in place; the same tap half a
    // second later closes it.
    tap(5, 5);
    advance(0.5);
    EXPECT_NE(dialog->getParent(), nullptr);
    tap(5, 5);
    advance(1.0);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

}  // namespace
}  // namespace hall::test
