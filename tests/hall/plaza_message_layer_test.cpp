/*
 * Checks the speaker screen on two levels. The rule tests call plain functions for the log tail,
 * the horn label, the checks before a send and the line breaks. The screen tests open the layer in
 * a scene, feed it session events and tap its buttons. A send passes the checks, then a
 * confirmation box, and then waits: no reply ends it, only an item update that shows fewer horns.
 * The horn count held by the runtime is therefore the state that most steps of a send depend on.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/speaker/PlazaMeaasgeLayer.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "native/WaitingLayer.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

using native::GameDefine::MSG_FLAG_SHOW_SCROLLER;
using native::GameDefine::MSG_TYPE_ITEM_USE;
using native::GameDefine::MSG_TYPE_SYSTEM;
using nlohmann::json;

// Appends whole copies, so a multi-byte character is never cut; a count of 0 or less gives an
// empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(SpeakerRules, TheLogTailIsTheNewestTwentyTwoOldestFirst) {
    struct Case {
        int entries;
        int first, last;  // 1-based numbers of the entries shown
    };
    // With 30 entries the 22 newest are numbers 9 to 30, as 30 - 22 + 1 = 9. The pair 0 and -1
    // stands for an empty tail, since last - first + 1 is then 0.
    for (const Case c : {Case{21, 1, 21}, Case{22, 1, 22}, Case{30, 9, 30}, Case{0, 0, -1}}) {
        json log = json::array();
        for (int i = 1; i <= c.entries; ++i) log.push_back({{"context", std::to_string(i)}});
        const json tail = speakerLogTail(log);
        ASSERT_EQ(static_cast<int>(tail.size()), c.last - c.first + 1) << c.entries;
        if (!tail.empty()) {
            EXPECT_EQ(tail.front()["context"], std::to_string(c.first));
            EXPECT_EQ(tail.back()["context"], std::to_string(c.last));
        }
    }
    // A log that is JSON null, and not an array, gives an empty tail too.
    EXPECT_TRUE(speakerLogTail(nullptr).empty());
}

TEST(SpeakerRules, TheHornCountLabel) {
    // A missing item reads like a count of 0, and counts above 99 are shown as 99. The dot and the
    // slash are part of the label.
    const std::pair<std::optional<int64_t>, const char*> cases[] = {{std::nullopt, ".0/"}, {0, ".0/"},   {5, ".5/"},
                                                                    {98, ".98/"},          {99, ".99/"}, {150, ".99/"}};
    for (const auto& [count, label] : cases) EXPECT_EQ(hornCountLabel(count), label);
}

TEST(SpeakerRules, TheSendChecksInTheirOrder) {
    using C = SpeakerSendCheck;
    // No value means that nothing has been sent yet; an empty string is what a confirmed send
    // leaves behind. An empty text must give Empty in both states, and not SameAsLast.
    const std::optional<std::string> none;
    struct Case {
        const char* what;
        std::optional<int64_t> horns;
        std::string text;
        std::optional<std::string> last;
        C result;
    };
    // Several cases break more than one rule, to fix which one wins: horns first, then empty, then
    // same as last, then length. With 0 horns and 46 wide characters the answer is NoHorn, not
    // TooLong. A wide character counts as 2, so 45 of them make 90 and pass, while 46 make 92 and
    // exceed the limit of 91.
    const Case cases[] = {
        {"no horn item, before anything else", std::nullopt, "", none, C::NoHorn},
        {"no horn left", 0, repeat("字", 46), std::string("x"), C::NoHorn},
        {"empty before any send", 3, "", none, C::Empty},
        {"empty after a confirmed send is still empty", 3, "", std::string(), C::Empty},
        {"the same text again", 3, "hello", std::string("hello"), C::SameAsLast},
        {"the same long text is the same first", 3, repeat("字", 46), repeat("字", 46), C::SameAsLast},
        {"width 91 passes", 3, repeat("a", 91), none, C::Ok},
        {"width 92 is too long", 3, repeat("a", 92), none, C::TooLong},
        {"45 wide characters (90) pass", 3, repeat("字", 45), none, C::Ok},
        {"46 wide characters (92) are too long", 3, repeat("字", 46), none, C::TooLong},
        {"a changed text passes again", 3, "hello!", std::string("hello"), C::Ok},
    };
    for (const auto& c : cases) EXPECT_EQ(checkSpeakerSend(c.horns, c.text, c.last), c.result) << c.what;
}

TEST(SpeakerRules, LongItemUseTextsBreakBeforeTheMiddleCharacter) {
    EXPECT_EQ(splitItemUseText(repeat("a", 70)), repeat("a", 70));
    // Half of 71, rounded down, is 35, and the break goes before the 35th character: 34 stay in
    // front and 37 follow.
    EXPECT_EQ(splitItemUseText(repeat("a", 71)), repeat("a", 34) + "\n" + repeat("a", 37));
    // 71 three-byte characters, 213 bytes: byte 106 lies in the 36th character.
    EXPECT_EQ(splitItemUseText(repeat("字", 71)), repeat("字", 35) + "\n" + repeat("字", 36));
    // The line count is the width divided by the row width, rounded up: 800 of 800 still fits on
    // one line, 801 needs two, and 1700 needs three.
    EXPECT_EQ(speakerRowLines(100, 800), 1);
    EXPECT_EQ(speakerRowLines(800, 800), 1);
    EXPECT_EQ(speakerRowLines(801, 800), 2);
    EXPECT_EQ(speakerRowLines(1700, 800), 3);
}

class PlazaMessageTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        horns(3);
    }
    void TearDown() override {
        // The test's own reference goes first, so that it does not keep the layer alive while the
        // base fixture takes its parts down.
        layer.reset();
        ScreenFixture::TearDown();
    }
    // Item 2 is the horn. No value leaves the item out altogether, which is a different state from
    // owning the item with a count of 0.
    void horns(std::optional<int64_t> n) {
        std::map<int, native::UserItem> items;
        if (n) items[2] = native::UserItem{2, *n, {}};
        rt().myself().setItems(items);
    }
    void open() {
        layer = PlazaMessageLayer::create();
        _scene->addChild(layer);
        advance(1.0);
    }
    // The event carries the flags before the text, while this helper takes them last so that they
    // can be left out.
    void message(int64_t type, const std::string& text, int64_t flags = MSG_FLAG_SHOW_SCROLLER) {
        rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_PLAZA_MESSAGE, {type, flags, text});
        advance(0);
    }
    // The event names only the item and not its count, so the new count has to be in place before
    // the event is fired.
    void hornUpdate(int64_t count) {
        horns(count);
        rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_ITEM_UPDATE, {int64_t{2}});
        advance(0);
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const auto& r : layer->messageList()->getItems())
            out.push_back(GameClientLibUtil::seekChildByName<engine::ui::Text>(r.get(), "message_text")->getString());
        return out;
    }
    // Taps at the button's place on the screen instead of calling its handler. A failed ASSERT
    // here leaves only this helper; the test that called it goes on.
    void tapNamed(const char* name) {
        auto b = GameClientLibUtil::seekChildByName<engine::ui::Button>(layer.get(), name);
        ASSERT_TRUE(b) << name;
        const auto p = b->getWorldCenter();
        tap(p.x, p.y);
    }
    // Types the text, presses send and answers the confirmation.
    void send(const std::string& text, bool ok = true) {
        layer->editBox()->typeText(text);
        tapNamed("send_out_btn");
        auto box = native::MessageBoxLayer::current();
        ASSERT_TRUE(box);
        ASSERT_EQ(box->getText(), ClientString::get("STRING_PLAZA_MESSAGE_SEND_OUT_TIP"));
        ok ? box->onOkBtnClick() : box->onCancelBtnClick();
        advance(0);
    }
    // Counts over the whole test, so repeated sends add up.
    int sends() { return static_cast<int>(rt().callLog().find("thePlazaSession", "SendSpeakOverAll").size()); }

    // Holding a reference keeps the layer alive after it has left the scene, so a test can still
    // ask for its parent.
    std::shared_ptr<PlazaMessageLayer> layer;
};

TEST_F(PlazaMessageTest, OpensWithTheLogTailAndTheHornCount) {
    json log = json::array();
    for (int i = 1; i <= 30; ++i) log.push_back({{"context", "m" + std::to_string(i)}, {"msgType", MSG_TYPE_ITEM_USE}});
    theHallDataMgr().plazaMessageLog = log;
    // Set before open(), because no item update follows: the label has to take its count from the
    // runtime when the layer opens.
    horns(150);
    open();
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 22u);
    EXPECT_EQ(shown.front(), "m9");
    EXPECT_EQ(shown.back(), "m30");
    EXPECT_EQ(layer->hornCount()->getString(), ".99/");
    EXPECT_FALSE(layer->textCount()->isVisible());
}

TEST_F(PlazaMessageTest, SystemTextsShowOnceItemUseTextsEachTimeAndOnlyScrollerMessagesAddRows) {
    open();
    message(MSG_TYPE_SYSTEM, "maintenance at noon");
    message(MSG_TYPE_SYSTEM, "maintenance at noon");
    message(MSG_TYPE_ITEM_USE, "bob: hi");
    message(MSG_TYPE_ITEM_USE, "bob: hi");
    // A flag value of 0 lacks the scroller flag, so this message adds no row. Of the five messages
    // three rows remain, as the repeated system text is dropped as well.
    message(MSG_TYPE_ITEM_USE, "not for the bar", 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"maintenance at noon", "bob: hi", "bob: hi"}));
    const auto& items = layer->messageList()->getItems();
    // The type of a message decides which of the two marks its row shows.
    EXPECT_TRUE(GameClientLibUtil::seekChildByName(items[0].get(), "system_flag")->isVisible());
    EXPECT_FALSE(GameClientLibUtil::seekChildByName(items[0].get(), "play_flag")->isVisible());
    EXPECT_TRUE(GameClientLibUtil::seekChildByName(items[1].get(), "play_flag")->isVisible());
}

// A broadcast is shown as the text it is: markup in it opens nothing.
TEST_F(PlazaMessageTest, ABroadcastsMarkupIsShownAsText) {
    open();
    const std::string text = R"(eve: <font color="#FF0000" size="90">BIG</font><img src="x.png"/>)";
    message(MSG_TYPE_ITEM_USE, text);
    ASSERT_EQ(rows(), std::vector<std::string>{text});
    const auto row = layer->messageList()->getItems().back();
    // The lookup goes by type as well as by name, so finding nothing means that the row's text is
    // not a rich text node, which would interpret the markup.
    EXPECT_FALSE(GameClientLibUtil::seekChildByName<engine::ui::RichText>(row.get(), "message_text"));
}

TEST_F(PlazaMessageTest, ALongRowGrowsByItsLineCount) {
    open();
    message(MSG_TYPE_SYSTEM, "short");
    message(MSG_TYPE_SYSTEM, repeat("字", 60));  // 60 x 24 = 1440 points on an 800 point row
    const auto& items = layer->messageList()->getItems();
    // One line is 40 high. The second text is 1440 wide, which on 800 makes two lines and so a
    // height of 80.
    EXPECT_FLOAT_EQ(items[0]->getContentSize().height, 40);
    EXPECT_FLOAT_EQ(items[1]->getContentSize().height, 80);
}

TEST_F(PlazaMessageTest, ASendIsConfirmedOnlyByTheHornCountGoingDown) {
    open();
    send("hello all");
    EXPECT_TRUE(rt().callLog().contains("thePlazaSession.SendSpeakOverAll("));
    EXPECT_EQ(sends(), 1);
    EXPECT_TRUE(GameClientLibUtil::shownWaitingLayer());
    EXPECT_TRUE(layer->isSending());

    // While it waits the same text is ignored: no box, no second send.
    tapNamed("send_out_btn");
    EXPECT_FALSE(native::MessageBoxLayer::current());

    // Horns bought meanwhile raise the count: that is no confirmation.
    hornUpdate(8);
    EXPECT_TRUE(layer->isSending());
    EXPECT_EQ(layer->lastSent(), "hello all");
    EXPECT_EQ(layer->editBox()->getText(), "hello all");
    EXPECT_EQ(layer->hornCount()->getString(), ".8/");

    // 7 is below the 8 just reported but above the 3 held when the text was sent. The send is
    // confirmed all the same, so the layer must compare with the latest count and not with the one
    // at the time of sending.
    hornUpdate(7);
    EXPECT_FALSE(layer->isSending());
    // Empty but set: the same-text check then no longer matches the old text, which lets it be
    // sent again below.
    EXPECT_EQ(layer->lastSent(), "");
    EXPECT_EQ(layer->editBox()->getText(), "");
    EXPECT_FALSE(layer->textCount()->isVisible());
    EXPECT_FALSE(GameClientLibUtil::shownWaitingLayer());
    EXPECT_EQ(layer->hornCount()->getString(), ".7/");

    // Confirmed, the same text can go again; an empty box is the empty toast.
    send("hello all");
    EXPECT_EQ(sends(), 2);
    hornUpdate(6);
    layer->editBox()->setText("");
    tapNamed("send_out_btn");
    EXPECT_EQ(theHallDataMgr().toastMsg, ClientString::get("STRING_PLAZA_MESSAGE_MSG_EMPTY"));
}

TEST_F(PlazaMessageTest, UpdatesOfOtherItemsAndCancelledSendsChangeNothing) {
    open();
    send("first", false);
    EXPECT_EQ(sends(), 0);
    // Cancelling the box leaves the last text without a value, as if nothing had ever been sent.
    EXPECT_FALSE(layer->lastSent());
    send("first");
    rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_ITEM_UPDATE, {int64_t{3}});
    // The count does fall from 3 to 2 here, but the update that follows names item 3. The layer
    // may look at the horns only when the update is about item 2.
    horns(2);
    rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_ITEM_UPDATE, {int64_t{3}});
    advance(0);
    EXPECT_TRUE(layer->isSending());
}

TEST_F(PlazaMessageTest, TheWaitingIndicatorGoesAfterTenSecondsWithoutAnAnswer) {
    open();
    send("anyone?");
    // 9.5 seconds and then 0.6 more lie on either side of the ten second limit, at 9.5 and 10.1.
    advance(9.5);
    EXPECT_TRUE(GameClientLibUtil::shownWaitingLayer());
    advance(0.6);
    EXPECT_FALSE(GameClientLibUtil::shownWaitingLayer());
    // A late horn update still confirms the send.
    hornUpdate(2);
    EXPECT_EQ(layer->editBox()->getText(), "");
}

TEST_F(PlazaMessageTest, RefusedSendsShowTheirMessageAndSendNothing) {
    struct Case {
        const char* what;
        std::optional<int64_t> horns;
        std::string text;
        const char* box;    // message box text key, or empty
        const char* toast;  // toast text key, or empty
    };
    // The second case has no text either, yet expects the horn box: the horn check comes before
    // the one for an empty text.
    const Case cases[] = {
        {"no horn item", std::nullopt, "hi", "STRING_PLAZA_MESSAGE_NO_HORN", ""},
        {"no horn left", 0, "", "STRING_PLAZA_MESSAGE_NO_HORN", ""},
        {"empty", 3, "", "", "STRING_PLAZA_MESSAGE_MSG_EMPTY"},
        {"too long", 3, repeat("字", 46), "", "STRING_PLAZA_MESSAGE_STRING_LEN_LONG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Layer and toast of the case before are removed, otherwise the tap could find an old
        // button and an old toast could pass for a new one.
        _scene->removeAllChildren();
        theHallDataMgr().toastMsg.reset();
        horns(c.horns);
        open();
        layer->editBox()->setText(c.text);
        tapNamed("send_out_btn");
        auto box = native::MessageBoxLayer::current();
        // An empty key means that nothing is expected, and a missing box reads as an empty text.
        // Each case thus also checks that the other kind of message stays away.
        EXPECT_EQ(box ? box->getText() : "", *c.box ? ClientString::get(c.box) : "");
        EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), *c.toast ? ClientString::get(c.toast) : "");
        // Closes the box so that the next case does not find it as the current one.
        if (box) box->onCancelBtnClick();
        advance(0);
        EXPECT_EQ(sends(), 0);
    }
}

TEST_F(PlazaMessageTest, TheTextCountAfterEditingIsHalfTheWidth) {
    open();
    // Both texts are 10 wide, ten narrow characters or five wide ones, and half of that is 5. The
    // second result also shows that typing replaces the text, since both together would give 10.
    for (const auto& [text, shown] : {std::pair{repeat("a", 10), "5"}, std::pair{repeat("字", 5), "5"}}) {
        layer->editBox()->typeText(text);
        EXPECT_TRUE(layer->textCount()->isVisible());
        EXPECT_EQ(layer->textCount()->getString(), shown);
    }
    EXPECT_EQ(layer->editBox()->getMaxLength(), 90);
}

TEST_F(PlazaMessageTest, TheBackButtonClicksAndTheBackKeyDoesNot) {
    open();
    tapNamed("back_btn");
    advance(1.0);
    EXPECT_FALSE(layer->getParent());
    EXPECT_EQ(audio().effects.size(), 1u);
    // Cleared so that the second half counts only what the back key causes. Both ways remove the
    // layer from its parent, but only the button plays a sound.
    audio().effects.clear();
    open();
    dispatcher()->dispatchBackKey();
    advance(1.0);
    EXPECT_FALSE(layer->getParent());
    EXPECT_TRUE(audio().effects.empty());
}

}  // namespace
}  // namespace hall::test
