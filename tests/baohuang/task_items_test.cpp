/*
 * Checks the task manager, which keeps the player's task list and a second list of completed
 * tasks, and the item tables with their rules for worn and owned items. Task tests feed JSON
 * answers and progress pushes to the manager and compare both lists after each step. Item tests
 * pass the slots and the time in directly, or set up a runtime and a room session to see which
 * clock is used. The manager and the debug switch are shared state, so the tests release or
 * restore them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baohuang/Loader.h"
#include "baohuang/models/DebugLog.h"
#include "baohuang/views/GameItems.h"
#include "baohuang/views/GameTaskMgr.h"
#include "engine/base/Log.h"
#include "engine/text/Clock.h"
#include "hall/HallFixture.h"
#include "native/Defines.h"
#include "native/Myself.h"
#include "native/Runtime.h"

namespace {

using namespace baohuang;
using nlohmann::json;
using Done = GameTaskMgr::CompletedTask;

// The other states are written relative to this one. In an answer, one and two above it both count
// as finished.
constexpr int64_t kAccept = native::QuestDefine::QUEST_STATUS_ACCEPT;

// Builds one task as the server sends it. The event with Index 2 stands first on purpose: progress
// belongs to the event with Index 1, so code that took the first array element would fail.
json record(int64_t id, int64_t status, bool rewarded = false, int64_t current = 0) {
    return {{"QuestId", id},
            {"Status", status},
            {"Rewarded", rewarded},
            {"Title", "t"},
            {"Events", json::array({{{"Index", 2}, {"EventCount", 9}, {"CurrentCount", 0}},
                                    {{"Index", 1}, {"EventCount", 5}, {"CurrentCount", current}}})}};
}

class GameTaskMgrTest : public ::testing::Test {
protected:
    void SetUp() override { vesk().release(); }
    void TearDown() override { vesk().release(); }
    // Position 1 of the array holds the event with Index 1, because record lists them in reverse.
    int64_t current(size_t task) { return mgr->GetTasks()[task]["Events"][1]["CurrentCount"].get<int64_t>(); }
    std::shared_ptr<GameTaskMgr> mgr = GameTaskMgr::getInstance();
};

// Of the three records the second and third are finished, so the completed list is {2, true} and
// {3, false}, in the order of the answer and with their reward flags.
TEST_F(GameTaskMgrTest, AnAnswerReplacesBothListsWithFinishedTasksInAnswerOrder) {
    const json answer = json::array({record(1, kAccept), record(2, kAccept + 1, true), record(3, kAccept + 2)});
    ASSERT_TRUE(mgr->AnalyseTask(answer));
    EXPECT_EQ(mgr->GetTasks(), answer);
    EXPECT_EQ(mgr->GetCompleteTasks(), (std::vector<Done>{{2, true}, {3, false}}));
    // Another answer without a finished task leaves the completed list empty.
    ASSERT_TRUE(mgr->AnalyseTask(json::array({record(1, kAccept)})));
    EXPECT_TRUE(mgr->GetCompleteTasks().empty());
    // Not a list: refused, nothing changes.
    engine::LogCapture log;
    EXPECT_FALSE(mgr->AnalyseTask(json{{"QuestId", 1}}));
    // The single task of the answer before is still there, so the refusal came before the lists
    // were touched.
    EXPECT_EQ(mgr->GetTasks().size(), 1u);
    EXPECT_TRUE(log.contains("not a list"));
}

// Quest 1 appears twice because progress goes to every record of the quest, but a finish to the
// first one. The rows run on the same manager and build on each other, so their order matters.
TEST_F(GameTaskMgrTest, ProgressPushesFinishTasksAndCountTheFirstEvent) {
    mgr->AnalyseTask(json::array({record(1, kAccept), record(2, kAccept), record(1, kAccept)}));
    struct Case {
        const char* what;
        int64_t quest, status;
        std::optional<int64_t> objCount;
        json eventCount;
        std::vector<int64_t> counts;  // CurrentCount of the three records after
        size_t completed;
    };
    // The first row sets both records of quest 1 to 3. A list gives its first number, so {4, 8}
    // puts 4 on quest 2. An object count of zero or none changes nothing. Finishing leaves the
    // counts alone, and a repeated finish adds a second completed entry.
    const Case cases[] = {
        {"in progress", 1, kAccept, 1, 3, {3, 0, 3}, 0},
        {"count from a list", 2, kAccept, 1, json::array({4, 8}), {3, 4, 3}, 0},
        {"no object count", 1, kAccept, 0, 9, {3, 4, 3}, 0},
        {"object count absent", 1, kAccept, std::nullopt, 9, {3, 4, 3}, 0},
        {"unknown quest", 7, kAccept + 1, 1, 1, {3, 4, 3}, 0},
        {"finished", 1, kAccept + 1, 1, 5, {3, 4, 3}, 1},
        {"finished again", 1, kAccept + 1, 1, 5, {3, 4, 3}, 2},
        {"other status", 2, kAccept - 1, 1, 5, {3, 4, 3}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mgr->UpdateQuestProgress(c.quest, c.status, c.objCount, c.eventCount);
        EXPECT_EQ((std::vector<int64_t>{current(0), current(1), current(2)}), c.counts);
        EXPECT_EQ(mgr->GetCompleteTasks().size(), c.completed);
    }
    // Only the first record of the quest took the finished status.
    EXPECT_EQ(mgr->GetTasks()[0]["Status"], kAccept + 1);
    EXPECT_EQ(mgr->GetTasks()[2]["Status"], kAccept);

    // The reward flag is set on each completed entry with this id, and it can be taken back as
    // well as given.
    mgr->TaskRewardUpdate(1, false);
    EXPECT_EQ(mgr->GetCompleteTasks(), (std::vector<Done>{{1, false}, {1, false}}));
    mgr->TaskRewardUpdate(1, true);
    EXPECT_EQ(mgr->GetCompleteTasks(), (std::vector<Done>{{1, true}, {1, true}}));
}

class TaskRequestTest : public hall::test::HallFixture {};

// The session key is set to a recognisable text first, so that its absence from the log means
// something. Both request paths must still be logged.
TEST_F(TaskRequestTest, TheTaskRequestsGoThroughTheRequestTableWithTheKeyMasked) {
    vesk().release();
    native::Runtime::current()->myself().setSessionKey("s3cr3t-key");
    engine::LogCapture log;
    GameTaskMgr::getInstance()->RequestTask();
    GameTaskMgr::getInstance()->RequestOneKeyTaskCollection();
    EXPECT_TRUE(log.contains("/v2/UserTasks"));
    EXPECT_TRUE(log.contains("/v2/UserQuests"));
    EXPECT_FALSE(log.contains("s3cr3t-key"));
    vesk().release();
}

// Entries are checked by position, so moving one fails here even if its data is unchanged.
TEST(GameItemsTest, TheCatalogueKeepsItsOrderAndAssets) {
    const auto& items = GameItems::interactive();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0]._id, 1011);
    EXPECT_STREQ(items[3].append, "/2");
    EXPECT_EQ(items[5].price, 300);
    EXPECT_EQ(GameItems::_theme_ids()[1].eid, 2501);
    EXPECT_EQ(GameItems::_theme_ids()[1].rid, 2101);
    EXPECT_EQ(GameItems::SS_AVATAR(2602), "baohuang/animation/ani_head_frame/ani_head_dog.csb");
    EXPECT_TRUE(GameItems::userself().empty());
}

TEST(GameItemsTest, IsUseItemNeedsTheToolInTheSlotUnexpired) {
    const std::time_t now = 1'700'000'000;
    const uint32_t n = static_cast<uint32_t>(now);
    struct Case {
        const char* what;
        std::vector<UserSlotToolInfo> slots;
        bool worn;
    };
    // A slot entry is slot, tool and expiry, while the call takes the tool first. An expiry of 0
    // means none. The expiry second itself is already too late: n fails and n + 1 passes. An
    // expired entry does not end the search, as the last row shows.
    const Case cases[] = {
        {"no list yet", {}, false},
        {"never expires", {{23002, 2201, 0}}, true},
        {"expires this second", {{23002, 2201, n}}, false},
        {"expires later", {{23002, 2201, n + 1}}, true},
        {"expired", {{23002, 2201, n - 60}}, false},
        {"other slot", {{23001, 2201, 0}}, false},
        {"other tool", {{23002, 2202, 0}}, false},
        {"second entry", {{23002, 2201, n - 1}, {23002, 2201, 0}}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameItems::isUseItem(c.slots, 2201, 23002, now), c.worn) << c.what;
    }
}

// The two times lie far apart, so the result shows which clock was read. The device clock is used
// until the session has a server time, and also when the client has no session.
TEST(GameItemsTest, ExpiryIsJudgedOnTheServerTimeWhenTheRoomGivesOne) {
    native::Runtime rt;
    engine::ScopedFixedClock device(1'700'000'000.0);
    auto info = std::make_shared<native::RoomInfo>();
    info->id = 52801;
    auto session = std::make_shared<native::RoomSession>(rt, info);
    GameClient client(session);
    EXPECT_EQ(GameItems::now(client), 1'700'000'000);
    session->setServerTime(native::NativeTime::fromSeconds(1'600'000'000));
    EXPECT_EQ(GameItems::now(client), 1'600'000'000);
    GameClient alone(nullptr);
    EXPECT_EQ(GameItems::now(alone), 1'700'000'000);
}

TEST(GameItemsTest, OwnedItemCountsAreDebugOutputOnly) {
    native::Runtime rt;
    rt.myself().setItems({{1011, native::UserItem{1011, 3, {}}}});
    // The switch outlives the test, so its old value is put back at the end.
    const bool was = debugLogging();
    setDebugLogging(false);
    {
        engine::LogCapture log;
        // The items are returned with the switch off too; the switch decides about the log line
        // and nothing else.
        const auto items = GameItems::getUserItems();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items.at(1011).count, 3);
        EXPECT_FALSE(log.contains("count:"));
    }
    setDebugLogging(true);
    {
        engine::LogCapture log;
        GameItems::getUserItems();
        EXPECT_TRUE(log.contains("item id:1011 count:3"));
    }
    setDebugLogging(was);
}

}  // namespace
