// The road from the login to a dealt table against the simulated world, with
// the real screens, and what happens on it when things go wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/HallStartup.h"
#include "app/HeadlessDriver.h"
#include "baohuang/Loader.h"
#include "hall/common/GameClientLibUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/sim/World.h"
#include "native/sim/room/SimRooms.h"
#include "native/table/RoomSessionTable.h"
#include "support/AppStartTest.h"

namespace {

namespace fs = std::filesystem;

class TableRoadTest : public apptest::AppStartTest {
protected:
    TableRoadTest() : AppStartTest("vesk_road_") {}
    void SetUp() override {
        AppStartTest::SetUp();
        start();
        ASSERT_TRUE(r.loginSceneShown) << r.error;
        driver = std::make_unique<app::HeadlessDriver>(out);
    }
    void TearDown() override {
        driver.reset();
        AppStartTest::TearDown();
    }
    // Each line a driver command; stops at the first that fails.
    bool drive(const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            if (!driver->execute(line)) {
                ADD_FAILURE() << line << " failed:\n" << out.str().substr(out.str().size() > 2000 ? out.str().size() - 2000 : 0);
                return false;
            }
        }
        return true;
    }
    // A new guest into the first room of the game, seated and ready.
    bool toTheTable() {
        return drive({"wait-for guest_login_btn", "tap guest_login_btn", "wait-for hall_layer 600",
                      "wait-for novice_boot_layer/goto_hall_btn", "tap novice_boot_layer/goto_hall_btn", "advance 1",
                      "tap hall_layer/fGame_panel/main_btn", "advance 0.5",
                      "tap hall_layer/game_list_panel/game_panel/game_ScrollView/list_example_528/main_btn",
                      "wait-for room_layer/room_scrollView 5", "advance 1",
                      "tap room_layer/room_scrollView/room_btn_example_52801", "wait-for GameMainLayer/btn_ready 10"});
    }
    bool dealt() {
        if (!drive({"tap GameMainLayer/btn_ready", "wait-for hand_cards 20"})) return false;
        for (int i = 0; i < 40; ++i)
            if (!driver->execute("advance 0.1")) return false;
        return drive({"log-expect GameInfoLayer: dealt 33 cards"});
    }
    std::string textAt(const std::string& path) {
        std::string error;
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(app::HeadlessDriver::findPath(path, &error));
        return t ? t->getString() : "(" + error + ")";
    }
    native::Runtime& rt() { return *native::Runtime::current(); }
    // Sounds asked for since the last look whose files are not in the
    // resources (the engine keeps only its latest calls, so look often).
    std::set<std::string> missingSounds() {
        auto& audio = engine::AudioEngine::getInstance();
        std::set<std::string> missing;
        for (const auto& c : audio.calls()) {
            const bool plays = c.op == "playMusic" || c.op == "playEffect" || c.op == "preloadMusic" ||
                               c.op == "preloadEffect";
            if (plays && !engine::FileUtils::getInstance().isFileExist(c.path)) missing.insert(c.path);
        }
        audio.clearCalls();
        return missing;
    }

    std::ostringstream out;
    std::unique_ptr<app::HeadlessDriver> driver;
};

// A round played to its end (the server plays my turns once my clock runs
// out) settles my wealth in the simulated world, and my seat shows it; no
// sound on the way names a file that is not there.
TEST_F(TableRoadTest, ARoundToItsEndSettlesMyWealthAtMySeatAndPlaysOnlySoundsThatExist) {
    using Missing = std::set<std::string>;
    engine::AudioEngine::getInstance().clearCalls();
    ASSERT_TRUE(toTheTable());
    EXPECT_EQ(missingSounds(), Missing{});
    const int64_t me = rt().myself().GetId();
    ASSERT_EQ(r.world->wealth(me), 5000);
    EXPECT_EQ(textAt("PlayerInfoLayer/score_0"), "5000");
    ASSERT_TRUE(dealt());
    EXPECT_EQ(missingSounds(), Missing{});
    ASSERT_TRUE(drive({"wait-for GameResultLayerNew/bg_all/btn_close 1200"}));
    EXPECT_EQ(missingSounds(), Missing{});
    const auto settled = r.world->wealth(me);
    ASSERT_TRUE(settled);
    EXPECT_NE(*settled, 5000) << "a round's score is a multiple of the base, never the fee";
    EXPECT_EQ(rt().myself().GetWealth(), *settled);
    ASSERT_TRUE(drive({"tap GameResultLayerNew/bg_all/btn_close", "advance 0.5"}));
    EXPECT_EQ(textAt("PlayerInfoLayer/score_0"), hall::GameClientLibUtil::amountText(*settled));
}

// The simulated server drops the room connection in the middle of a round:
// the player is told in the box the hall gives for a lost room, OK leads back
// to the hall, and the round the player left goes on with a bot in the seat,
// as auto-play: its result is the player's all the same.
TEST_F(TableRoadTest, ARoomConnectionDroppedMidRoundLeadsThroughTheBoxToTheHall) {
    ASSERT_TRUE(toTheTable());
    ASSERT_TRUE(dealt());
    const int64_t me = rt().myself().GetId();
    const auto wealthBefore = r.world->wealth(me);
    ASSERT_TRUE(wealthBefore);
    auto session = rt().gameAppRuntime().GetRoomSession();
    ASSERT_TRUE(session);
    const int roomId = session->GetId();
    auto table = r.rooms->tables(roomId).at(0);
    ASSERT_NE(table->round().scene(), sim::scene::FREE) << "a round is under way";

    EXPECT_EQ(r.rooms->dropConnections(roomId), 1);
    EXPECT_EQ(table->clientCount(), 0);
    ASSERT_TRUE(drive({"wait-for MessageBoxLayer/ok_btn 2"}));
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), "与房间的连接已断开，请重新进入！");
    EXPECT_EQ(box->getType(), native::MSGBOX_TYPE_OK);
    // Still at the table behind the box, and nothing the table sends arrives.
    EXPECT_TRUE(rt().gameAppRuntime().IsStarted());
    ASSERT_TRUE(drive({"advance 3", "expect-absent hall_layer", "tap MessageBoxLayer/ok_btn", "wait-for hall_layer 10"}));
    EXPECT_FALSE(rt().gameAppRuntime().IsStarted());
    EXPECT_FALSE(rt().sessionMgr().find(roomId));
    EXPECT_TRUE(session->IsClosed());

    // The bots finish the round; leaving does not escape its result.
    for (int i = 0; i < 2000 && table->roundsPlayed() == 0; ++i) table->runNext();
    EXPECT_GE(table->roundsPlayed(), 1);
    const auto settled = r.world->wealth(me);
    ASSERT_TRUE(settled);
    EXPECT_NE(*settled, *wealthBefore) << "a round's score is a multiple of the base, never the fee";
    ASSERT_TRUE(drive({"advance 0.5"}));
    EXPECT_EQ(rt().myself().GetWealth(), *settled);
}

}  // namespace
