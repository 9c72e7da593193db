/*
 * Runs the task centre against scripted web answers: its quest list with the sign-in row, claims,
 * links, the one-key collection, and the liveness bar with its chests. The ordinary quests and the
 * liveness chests come from one path in two requests, which the responder tells apart by Type=7 in
 * the URL. Tests act through taps, direct calls on the layer or events sent to its handlers, then
 * read the rows, the recorded requests and the data manager. `answers` must be filled before the
 * layer asks, and `sent` is cleared where only later requests should count. The derived fixture
 * replaces the chest list with five chests of known thresholds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/ModuleRegistry.h"
#include "engine/text/Clock.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/rewards/TaskLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/Defines.h"
#include "web_screen_fixture.h"

namespace hall::test {
namespace {

using nlohmann::json;

// json::parse throws on text that is not JSON, so a missing file fails the test instead of passing
// as an empty list.
json readResource(const std::string& rel) {
    std::ifstream in(VESK_SOURCE_DIR "/res/sim/" + rel);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

// The simulated world's quest records as alice sees them: her progress
// (three rounds played) over the world's own records.
json worldTasks() {
    json tasks = readResource("webapi/world.json")["tasks"];
    json progress = json::object();
    const json users = readResource("users.json");
    for (const json& u : users["users"])
        if (u["id"] == 10001) progress = u["web"]["Tasks"];
    for (json& t : tasks) {
        // The progress is keyed by the quest id as text, so the number is converted before the
        // lookup.
        const std::string id = std::to_string(t["QuestId"].get<int64_t>());
        // The user's fields overwrite those of the same name and the rest of the world's record
        // stays; a quest without progress is left as it is.
        if (progress.contains(id)) t.update(progress[id]);
    }
    return tasks;
}

// Splits the records by QuestType 7, so the two lists share no quest and together hold them all.
json listOf(bool liveness) {
    json out = json::array();
    for (const json& t : worldTasks())
        if ((t["QuestType"] == 7) == liveness) out.push_back(t);
    return out;
}

// Builds a liveness quest. The threshold goes into EventCount, and the package holds two items,
// the first with an amount of 100 times the id, so a displayed amount shows which chest it came
// from.
json chest(int64_t id, int sort, int64_t threshold, int status, bool rewarded) {
    return {{"QuestId", id},
            {"QuestType", 7},
            {"Sort", sort},
            {"Status", status},
            {"Rewarded", rewarded},
            {"Events", {{{"EventCount", threshold}, {"CurrentCount", 0}}}},
            {"Package",
             {{"PackageItem", {{{"PackageType", 0}, {"Param1", 100 * id}}, {{"PackageType", 4}, {"Param1", 3}}}}}}};
}

class TaskLayerTest : public WebScreenFixture {
protected:
    void SetUp() override {
        WebScreenFixture::SetUp();
        login(10001);
        // The two task requests share a path; the liveness one asks Type 7.
        engine::HttpClient::getInstance().setResponder(
            [this](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
                sent.push_back(r);
                // The key is the path, with "?7" added for the liveness list. Claims carry the
                // quest id in their path and are folded into one key, so /v2/TaskReward/101 and
                // /v2/TaskReward/702 share an answer, while `sent` keeps the full URL.
                std::string key = pathOf(r.url);
                if (key == "/v2/UserTasks" && r.url.find("Type=7") != std::string::npos) key += "?7";
                if (key.rfind("/v2/TaskReward/", 0) == 0) key = "/v2/TaskReward";
                const auto it = answers.find(key);
                if (it == answers.end()) return engine::HttpResponse{false, 0, "", "no answer"};
                return engine::HttpResponse{true, 200, it->second, ""};
            });
        answers["/v2/UserTasks"] = listOf(false).dump();
        answers["/v2/UserTasks?7"] = listOf(true).dump();
        // With this information held and no dates in it, the sign-in row can be drawn at once as
        // still to be claimed.
        theHallDataMgr().signInInfo = {{"IsSuccess", true}, {"Today", "2026-12-31"}, {"SignInDates", json::array()}};
    }
    void TearDown() override {
        layer.reset();
        WebScreenFixture::TearDown();
    }
    void open() {
        layer = TaskLayer::create();
        _scene->addChild(layer);
        advance(1.0);
    }
    // The flag selects one of the two lists: a request counts only if having Type=7 in its URL
    // agrees with it.
    int requests(const std::string& path, bool liveness = false) const {
        int n = 0;
        for (const auto& r : sent)
            if (pathOf(r.url) == path && (r.url.find("Type=7") != std::string::npos) == liveness) ++n;
        return n;
    }
    // Rows count from 0, and the sign-in row takes a place in the list too, so the first quest is
    // usually row 1.
    std::shared_ptr<engine::ui::Widget> row(int i) const { return layer->questList()->getItem(i); }
    std::string rowText(int i, const char* name) const {
        auto t = GameClientLibUtil::seekChildByName<engine::ui::Text>(row(i).get(), name);
        // The placeholder makes a missing text fail as a readable mismatch rather than as a null
        // access.
        return t ? t->getString() : "<none>";
    }
    // Null when the row has no such button, as in a sign-in row already claimed.
    std::shared_ptr<engine::ui::Button> claimBtn(int i) const {
        return GameClientLibUtil::seekChildByName<engine::ui::Button>(row(i).get(), "item_get_reward");
    }
    // Taps at the widget's centre on the screen, so it suits widgets in view; a row scrolled out
    // of the list has to be reached by a direct call.
    void tapWidget(const std::shared_ptr<engine::ui::Widget>& w) {
        ASSERT_TRUE(w);
        const auto p = w->getWorldCenter();
        tap(p.x, p.y);
    }
    std::shared_ptr<ReceiveRewardsLayer> rewardPopUp() const {
        for (const auto& c : layer->getChildren())
            if (auto r = std::dynamic_pointer_cast<ReceiveRewardsLayer>(c)) return r;
        return nullptr;
    }
    std::string toastText() const { return theHallDataMgr().toastMsg.value_or(""); }
    void sendReward(bool ok, const json& answer) {
        theHallEventMgr().send(HallEventType::EVENT_TASK_REWARD, ok, answer);
    }
    // The record and the list of changed fields are set before the event, because the handlers run
    // on what they find then. The list is emptied afterwards, so that a later event does not
    // announce the score again.
    void setScore(int64_t score) {
        auto u = rt().myself().record();
        u.activeScore = score;
        rt().myself().setRecord(u);
        rt().myself().setUpdatedFields({native::UpdateDefine::USER_FIELD_DAILY_ACTIVE_SCORE});
        theHallEventMgr().send(HallEventType::EVENT_USER_UPDATE);
        rt().myself().setUpdatedFields({});
    }

    std::shared_ptr<TaskLayer> layer;
};

TEST_F(TaskLayerTest, OpeningAsksForBothListsAndWritesTheClickDate) {
    theConfigMgr()._lastTaskClickDate = "";
    // Not opened through open(), whose one-second advance would run past the moment between the
    // two requests.
    layer = TaskLayer::create();
    _scene->addChild(layer);
    // The liveness list goes at once; the task list after the pop-in, under the indicator.
    EXPECT_EQ(requests("/v2/UserTasks", true), 1);
    EXPECT_EQ(requests("/v2/UserTasks"), 0);
    EXPECT_EQ(theConfigMgr()._lastTaskClickDate, engine::Clock::formatLocalNow("%x"));
    // The pop-in time plus a small margin: enough to send the second request and not yet a check
    // of its answer.
    advance(DialogBase::kPopInTime + 0.05);
    EXPECT_EQ(requests("/v2/UserTasks"), 1);
    advance(0.1);
    EXPECT_FALSE(layer->isWaiting());
    EXPECT_EQ(layer->layoutErrorCount(), 0);
}

TEST_F(TaskLayerTest, TheSimsListShowsGroupZeroClaimableFirstAndTheSignInRowOnTop) {
    open();
    // 101 claimable, 102 in progress; 103 is in another group and not listed.
    ASSERT_EQ(layer->taskInfo().size(), 2u);
    ASSERT_EQ(layer->questList()->getItemCount(), 3u);
    EXPECT_EQ(rowText(0, "item_name_text"), "每日签到");
    EXPECT_EQ(rowText(1, "item_name_text"), "完成3局游戏");
    // The button's tag holds the quest id, which is how a row is matched to its quest here.
    EXPECT_EQ(claimBtn(1)->getTag(), 101);
    EXPECT_EQ(rowText(1, "num_process"), "3");
    EXPECT_EQ(rowText(1, "num_sum"), "/3");
    EXPECT_EQ(rowText(1, "item_info_text"), "2000");
    EXPECT_EQ(claimBtn(2)->getTag(), 102);
    EXPECT_TRUE(GameClientLibUtil::seekChildByName<engine::ui::ImageView>(claimBtn(2).get(), "text"));
    auto bar = GameClientLibUtil::seekChildByName<engine::ui::Widget>(row(2).get(), "process");
    auto bg = GameClientLibUtil::seekChildByName<engine::ui::Widget>(row(2).get(), "process_bg");
    // Quest 102 stands at 2 of 5, so the bar takes two fifths of its background's width.
    EXPECT_FLOAT_EQ(bar->getContentSize().width, bg->getContentSize().width * 2 / 5);
    // The sign-in row is in the list but not in this count: three items, two quests.
    EXPECT_EQ(layer->questRowCount(), 2);
}

TEST_F(TaskLayerTest, SignedInTodayPutsAClaimedSignInRowLastAndOtherGroupsAlone) {
    // The same date as Today in the held information, which makes today signed.
    theHallDataMgr().signInInfo["SignInDates"] = {"2026-12-31"};
    json other = listOf(false);
    // Moving each quest to group 4 leaves the list with the sign-in row alone.
    for (auto& q : other) q["Category"] = {{"Id", 4}, {"Name", "x"}, {"Sort", 1}};
    answers["/v2/UserTasks"] = other.dump();
    open();
    ASSERT_EQ(layer->questList()->getItemCount(), 1u);
    EXPECT_EQ(rowText(0, "item_name_text"), "每日签到");
    EXPECT_EQ(rowText(0, "num_process"), "1");
    EXPECT_FALSE(claimBtn(0));
}

TEST_F(TaskLayerTest, WithoutSignInInfoTheRowWaitsForTheAnswerEvenAFailedOne) {
    theHallDataMgr().signInInfo = json::object();
    layer = TaskLayer::create();
    _scene->addChild(layer);
    advance(DialogBase::kPopInTime);
    // The context has no sign-in class: the sign-in request fails on the next step.
    layer->onTaskCallBack(true, listOf(false), json());
    // Two quest rows and no sign-in row yet, with the indicator still up for the sign-in answer.
    EXPECT_EQ(layer->questList()->getItemCount(), 2u);
    EXPECT_TRUE(layer->isWaiting());
    advance(0.1);
    EXPECT_FALSE(layer->isWaiting());
    ASSERT_EQ(layer->questList()->getItemCount(), 3u);
    EXPECT_EQ(rowText(0, "item_name_text"), "每日签到");
    EXPECT_EQ(rowText(0, "num_process"), "0");
}

TEST_F(TaskLayerTest, AClaimAsksForTheRewardAndShowsThePopUpOnSuccess) {
    // One answer serves any claimed id, since the responder folds the claim paths together.
    answers["/v2/TaskReward"] = R"({"IsSuccess":true,"Message":"","WealthCount":2000,"DiamondCount":1})";
    open();
    sent.clear();
    tapWidget(claimBtn(1));
    EXPECT_EQ(layer->currentCheckedTask(), 101);
    EXPECT_TRUE(layer->isWaiting());
    ASSERT_EQ(sentPaths().size(), 1u);
    EXPECT_EQ(sentPaths()[0], "/v2/TaskReward/101");
    advance(0.1);
    auto popUp = rewardPopUp();
    ASSERT_TRUE(popUp);
    EXPECT_FALSE(layer->isWaiting());
    // The list and the liveness bar are both asked for again.
    EXPECT_EQ(requests("/v2/UserTasks"), 1);
    EXPECT_EQ(requests("/v2/UserTasks", true), 1);
}

TEST_F(TaskLayerTest, GoFollowsTheQuestsLinkWithItsIdAndCloses) {
    json list = listOf(false);
    // This quest has neither a link nor a category; it is listed all the same, and its button must
    // do nothing.
    list.push_back({{"QuestId", 109}, {"Title", "no link"}, {"Status", 1}, {"Events", {{{"EventCount", 2}}}}});
    answers["/v2/UserTasks"] = list.dump();
    open();
    std::vector<std::string> links;
    theVeskClientLogic().setGameProcessAppUrlCallFunc([&](const std::string& url) { links.push_back(url); });
    // Rows: sign-in, 101 claimable, then the quests in progress last first: 109, 102.
    ASSERT_EQ(claimBtn(2)->getTag(), 109);
    tapWidget(claimBtn(2));
    EXPECT_TRUE(links.empty());
    EXPECT_FALSE(layer->isClosing());
    sent.clear();
    const size_t clicks = audio().effects.size();
    // The fourth row lies below the list's visible part.
    layer->onGotoPlayBtnClick(claimBtn(3)->getTag());
    // The quest id is added to the link's existing query with "&". Following a link is not a
    // claim, so no task is marked as checked and nothing is sent.
    EXPECT_EQ(links, std::vector<std::string>{"vedadiri://goto_game?gameid=1&questId=102"});
    EXPECT_FALSE(layer->currentCheckedTask());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(layer->isClosing());
    EXPECT_EQ(audio().effects.size(), clicks + 1);
}

TEST_F(TaskLayerTest, TheSignInRowOpensTheSignInDialogAndCloses) {
    fakeLayer(TaskLayer::kSignInModule);
    open();
    tapWidget(claimBtn(0));
    EXPECT_EQ(madeNames(), std::vector<std::string>{TaskLayer::kSignInModule});
    // The new dialog hangs on the scene, not on the task centre, so it is not removed along with
    // it.
    EXPECT_EQ(made.at(0)->getParent(), _scene.get());
    EXPECT_TRUE(layer->isClosing());
}

TEST_F(TaskLayerTest, FailedOrRefusedClaimsToastAndReloadNothing) {
    // A failed request, an empty answer and a refusal with an empty message all give the general
    // text; a refusal with a message shows that message.
    const struct {
        bool ok;
        json answer;
        std::string toast;
    } cases[] = {
        {false, json(), ClientString::get("STRING_FAILED_TO_GET_DATA")},
        {true, json(), ClientString::get("STRING_FAILED_TO_GET_DATA")},
        {true, {{"IsSuccess", false}, {"Message", "任务未完成"}}, "任务未完成"},
        {true, {{"IsSuccess", false}, {"Message", ""}}, ClientString::get("STRING_FAILED_TO_GET_DATA")},
    };
    open();
    for (const auto& c : cases) {
        sent.clear();
        theHallDataMgr().toastMsg.reset();
        // The events are sent without a request before them, so the indicator is raised by hand to
        // show that the handler takes it down.
        layer->showWaitingLayer(true);
        sendReward(c.ok, c.answer);
        EXPECT_EQ(toastText(), c.toast) << c.answer.dump();
        EXPECT_FALSE(layer->isWaiting());
        EXPECT_TRUE(sent.empty());
        EXPECT_FALSE(rewardPopUp());
    }
}

TEST_F(TaskLayerTest, OneKeyShowsTheSumsOrTheRefusal) {
    open();
    // An empty array means nothing was there to collect, and an object is a refusal with its own
    // message. An array of results brings the pop-up; that row comes last because the pop-up stays
    // on the layer and would be found by the rows after it.
    const struct {
        bool ok;
        json answer;
        std::string toast;
        bool popUp;
    } cases[] = {
        {false, json(), ClientString::get("STRING_FAILED_TO_GET_DATA"), false},
        {true, json::array(), ClientString::get("STRING_TASK_NOT_REWARD"), false},
        {true, {{"IsSuccess", false}, {"Message", "Nothing to collect"}}, "Nothing to collect", false},
        {true, {{{"IsSuccess", true}, {"WealthCount", 500}}, {{"IsSuccess", true}, {"WealthCount", 300}}}, "", true},
    };
    for (const auto& c : cases) {
        theHallDataMgr().toastMsg.reset();
        sent.clear();
        tapWidget(GameClientLibUtil::seekChildByName<engine::ui::Button>(layer.get(), "one_key_btn"));
        ASSERT_EQ(sentPaths(), std::vector<std::string>{"/v2/UserQuests"});
        EXPECT_TRUE(layer->isWaiting());
        // Sent before any time is advanced, so this event answers the request instead of the
        // responder's failure.
        theHallEventMgr().send(HallEventType::EVENT_TASK_ONE_KEY_COLLECTION, c.ok, c.answer);
        EXPECT_FALSE(layer->isWaiting());
        EXPECT_EQ(toastText(), c.toast) << c.answer.dump();
        EXPECT_EQ(rewardPopUp() != nullptr, c.popUp);
        // The chests are asked for again only after a successful collection.
        EXPECT_EQ(requests("/v2/UserTasks", true), c.popUp ? 1 : 0);
    }
}

// Gives the layer five chests with thresholds 30, 60, 90, 120 and 150. Chest 701 is already taken
// and 702 is finished but not taken. 705 stands ahead of 703 in the list, so code that used the
// order of arrival instead of Sort would mix them up. The list is set after the base SetUp, which
// writes its own under the same key.
class TaskLivenessTest : public TaskLayerTest {
protected:
    void SetUp() override {
        TaskLayerTest::SetUp();
        answers["/v2/UserTasks?7"] =
            json::array({chest(701, 1, 30, 2, true), chest(702, 2, 60, 2, false), chest(705, 5, 150, 1, false),
                         chest(703, 3, 90, 1, false), chest(704, 4, 120, 1, false)})
                .dump();
    }
};

TEST_F(TaskLivenessTest, TheScoreFillsTheBarAndReachesChests) {
    theHallDataMgr().livenessFullValue = 150;
    auto u = rt().myself().record();
    // The score is in the record before the layer opens, so it is drawn without an update event:
    // 95 passes the thresholds 30, 60 and 90 but not 120.
    u.activeScore = 95;
    rt().myself().setRecord(u);
    open();
    advance(1.0);  // the bar's walk
    EXPECT_EQ(layer->livenessThresholds().size(), 5u);
    EXPECT_EQ(theHallDataMgr().livenessFullValue, 150);
    EXPECT_NEAR(layer->livenessBarFraction(), 95.0f / 150.0f, 1e-4);
    using L = TaskLayer::BoxLook;
    EXPECT_EQ(layer->boxLook(1), L::Opened);
    EXPECT_TRUE(layer->boxTaken(1));
    EXPECT_EQ(layer->boxLook(2), L::Ready);
    EXPECT_EQ(layer->boxLook(3), L::Ready);  // reached, though the server says in progress
    EXPECT_EQ(layer->boxLook(4), L::Locked);
    auto site5 = GameClientLibUtil::seekChildByName<engine::ui::Widget>(layer.get(), "site_5");
    EXPECT_TRUE(site5->isEnabled());
    EXPECT_EQ(GameClientLibUtil::seekChildByName<engine::ui::Text>(site5.get(), "site_text")->getString(), "150");
    // A reached marker is disabled: 95 passes the 90 of the third but not the 150 of the fifth,
    // which is still enabled above.
    EXPECT_FALSE(GameClientLibUtil::seekChildByName<engine::ui::Widget>(layer.get(), "site_3")->isEnabled());

    setScore(150);
    EXPECT_EQ(layer->boxLook(5), L::Ready);
    advance(2.0);
    // 150 of 150 fills the bar, once the time advanced has let it walk there.
    EXPECT_FLOAT_EQ(layer->livenessBarFraction(), 1.0f);
    setScore(0);
    EXPECT_EQ(layer->boxLook(2), L::Locked);
    // The taken chest stays opened in looks only while reached.
    EXPECT_TRUE(layer->boxTaken(1));
}

TEST_F(TaskLivenessTest, ASmallScoreChangeStillLandsAfterHalfASecond) {
    open();
    // Three points of 150 are a step of 0.02. The bar still shows 0 after 0.45 seconds and has the
    // new value by 0.55.
    setScore(3);
    advance(0.45);
    EXPECT_FLOAT_EQ(layer->livenessBarFraction(), 0.0f);
    advance(0.1);
    EXPECT_NEAR(layer->livenessBarFraction(), 3.0f / 150.0f, 1e-5);
}

TEST_F(TaskLivenessTest, AFinishedChestClaimsOthersShowTheirRewards) {
    open();
    auto box = [&](int k) {
        return GameClientLibUtil::seekChildByName<engine::ui::Widget>(layer.get(), "box_btn_" + std::to_string(k));
    };
    sent.clear();
    tapWidget(box(1));  // taken: nothing
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(layer->rewardTip()->isVisible());
    // Chest 702 has status 2 and is not rewarded, so the press claims it. The checked task stays
    // unset, as that belongs to claims from the list.
    tapWidget(box(2));
    EXPECT_EQ(sentPaths(), std::vector<std::string>{"/v2/TaskReward/702"});
    EXPECT_TRUE(layer->isWaiting());
    EXPECT_FALSE(layer->currentCheckedTask());
    // The claim has not been answered, so the indicator is lowered by hand before the next press.
    layer->showWaitingLayer(false);
    sent.clear();
    tapWidget(box(4));
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(layer->rewardTip()->isVisible());
    // Two items of 150 each and 40 more make a tip 340 wide.
    EXPECT_FLOAT_EQ(layer->rewardTip()->getContentSize().width, 2 * 150 + 40);
    auto list = GameClientLibUtil::seekChildByName<engine::ui::ListView>(layer.get(), "box_reward_listview");
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(GameClientLibUtil::seekChildByName<engine::ui::Text>(list->getItem(0).get(), "count")->getString(),
              "x70400");
    // A touch outside the tip only hides it; the dialog stays.
    tap(5, 5);
    EXPECT_FALSE(layer->rewardTip()->isVisible());
    EXPECT_FALSE(layer->isClosing());
}

TEST_F(TaskLivenessTest, AListAnswerReplacesTheChestsWithoutRedrawingAndTheFullValueLives) {
    open();
    json list = listOf(false);
    list.push_back(chest(801, 1, 40, 1, false));
    list.push_back(chest(802, 2, 300, 1, false));
    // Ordinary quests and chests arrive in one list with an empty type: the thresholds and the
    // full value change at once, but the chests keep their drawn looks.
    theHallEventMgr().send(HallEventType::EVENT_TASK, true, list, json());
    EXPECT_EQ(layer->livenessThresholds(), (std::vector<int64_t>{40, 300}));
    EXPECT_EQ(layer->boxLook(2), TaskLayer::BoxLook::Ready);  // not redrawn yet
    // The full value is the highest threshold of the new list, 300 in place of 150.
    EXPECT_EQ(theHallDataMgr().livenessFullValue, 300);
    layer->onClose();
    advance(1.0);
    // A later dialog starts from the last full value before its own answer.
    answers.erase("/v2/UserTasks?7");
    setScore(150);
    open();
    setScore(150);
    advance(2.0);
    // A score of 150 against the kept 300 gives one half; against the first list's 150 the bar
    // would be full.
    EXPECT_FLOAT_EQ(layer->livenessBarFraction(), 0.5f);
}

// Chest k belongs to the k-th liveness quest by Sort at once, though a task
// list answer draws nothing; a shorter liveness answer empties the markers it
// has no threshold for.
TEST_F(TaskLivenessTest, ChestsFollowSortBeforeAnyRedrawAndMarkersClearWhenFewer) {
    open();
    json list = listOf(false);
    // Sort 3 is given ahead of 1 and 2, so a press on chest 3 finds 803 only if the list was put
    // in order first.
    list.push_back(chest(803, 3, 90, 2, false));  // finished, given first
    list.push_back(chest(801, 1, 30, 1, false));
    list.push_back(chest(802, 2, 60, 1, false));
    theHallEventMgr().send(HallEventType::EVENT_TASK, true, list, json());
    sent.clear();
    layer->onLivenessBoxClick(3);
    EXPECT_EQ(sentPaths(), std::vector<std::string>{"/v2/TaskReward/803"});
    // Lowered by hand, since the claim for 803 was sent and not answered.
    layer->showWaitingLayer(false);
    sent.clear();
    layer->onLivenessBoxClick(2);  // 802, in progress: its tip, no claim
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(layer->rewardTip()->isVisible());

    auto label = [&](int k) {
        auto site = GameClientLibUtil::seekChildByName<engine::ui::Widget>(layer.get(), "site_" + std::to_string(k));
        return GameClientLibUtil::seekChildByName<engine::ui::Text>(site.get(), "site_text")->getString();
    };
    // The old label is still there after the ordinary list, which shows that the markers were not
    // redrawn.
    EXPECT_EQ(label(5), "150");
    // The type 7 makes this a liveness answer, which does redraw: two thresholds fill markers 1
    // and 2 and the rest become empty.
    theHallEventMgr().send(HallEventType::EVENT_TASK, true,
                           json::array({chest(901, 1, 40, 1, false), chest(902, 2, 80, 1, false)}), json(7));
    EXPECT_EQ(label(2), "80");
    EXPECT_EQ(label(3), "");
    EXPECT_EQ(label(5), "");
}

TEST_F(TaskLayerTest, EveryCloseDropsTheHandlersAndAdvancesThePopUpQueue) {
    const char* const cases[] = {"back button", "back key", "outside touch"};
    // The fake module after the task centre shows through `made` when the queue moves on.
    fakeLayer("test.After");
    // The copy into std::string lets `how` be compared by its text further down.
    for (const std::string how : cases) {
        SCOPED_TRACE(how);
        made.clear();
        rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_POPUP_HIDE);
        rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_TASK, true);
        // The task entry names no module, yet the queue must still bring up a TaskLayer for it.
        // The file is written before makeContext, so the new context finds it.
        writeRes("config/popup.json", R"({"popups":[{"event":"task","sortId":1},
            {"event":"after","src":"test.After","sortId":2}]})");
        makeContext({(_root / "res").string()});
        login(10001);
        rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_LOGIN_SUCCESS);
        // Emptied so that the queue runs as on a day when neither the task centre nor the whole
        // queue has been shown.
        theConfigMgr()._lastTaskDate.clear();
        theConfigMgr()._lastPopupFinishDate.clear();
        theHallEventMgr().PopUpEvent();
        // The queue makes the dialog itself, so the test looks for it on the scene and fails if it
        // is not there.
        layer.reset();
        for (const auto& c : _scene->getChildren())
            if (auto t = std::dynamic_pointer_cast<TaskLayer>(c)) layer = t;
        ASSERT_TRUE(layer);
        advance(1.0);
        // Drops the sounds made so far, leaving one click from the close to count.
        audio().effects.clear();
        if (how == "back button") {
            tapWidget(GameClientLibUtil::seekChildByName<engine::ui::Widget>(layer.get(), "back_btn"));
        } else if (how == "back key") {
            dispatcher()->dispatchBackKey();
        } else {
            tap(5, 5);
        }
        EXPECT_EQ(audio().effects.size(), 1u);
        EXPECT_TRUE(made.empty());  // the queue waits for the pop-out
        advance(1.0);
        EXPECT_FALSE(layer->getParent());
        EXPECT_EQ(madeNames(), std::vector<std::string>{"test.After"});
        // Late answers find no handler.
        theHallDataMgr().toastMsg.reset();
        // A handler still registered would toast on this failed claim, so an unset toast shows
        // that closing removed it.
        sendReward(false, json());
        EXPECT_FALSE(theHallDataMgr().toastMsg);
        // Emptied so that the next round finds its own dialog and not one from this round.
        _scene->removeAllChildren();
    }
}

TEST_F(TaskLayerTest, TheCloseButtonStaysUsableOverTheIndicator) {
    open();
    layer->showWaitingLayer(true);
    tapWidget(GameClientLibUtil::seekChildByName<engine::ui::Widget>(layer.get(), "back_btn"));
    EXPECT_TRUE(layer->isClosing());
    // Closing takes the indicator down at once, without waiting for the pop-out.
    EXPECT_FALSE(layer->isWaiting());
}

TEST_F(TaskLayerTest, TheModuleMakesTheTaskCentre) {
    // The registry returns a plain node, so the cast checks that this name makes a TaskLayer and
    // not some other layer.
    auto node = engine::ModuleRegistry::instance().create<engine::Node>("hall.uibehave_3.ui.TaskLayer");
    EXPECT_TRUE(std::dynamic_pointer_cast<TaskLayer>(node));
}

}  // namespace
}  // namespace hall::test
