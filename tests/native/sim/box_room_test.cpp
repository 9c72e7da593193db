#include <gtest/gtest.h>

#include <memory>

#include "engine/base/MainQueue.h"
#include "native/RoomController.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/World.h"
#include "native/sim/room/SimRooms.h"
#include "native/table/GameFrame.h"
#include "native/table/RoomSessionTable.h"

namespace {

using native::RoomSession;

// A box room's tables: one per box, where its members sit in the order they
// came and bots fill the other seats; after the box's last round the table
// deals no more and the box is gone.
class BoxRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainQueue::instance().clear();
        const std::string res = VESK_SOURCE_DIR "/res";
        auto world = std::make_shared<sim::World>(res + "/sim/users.json", "");
        plaza = sim::SimPlaza::install(rt, res, world);
        nlohmann::json rooms = {{"rooms", {{{"id", 22520}, {"scoreType", 0}, {"baseScore", 1}, {"box", true}}}}};
        box = std::make_shared<sim::SimRooms>(rt, rooms);
        box->setTableOptionsHook([](sim::TableOptions& o) { o.seed = 3; });
        rt.sessionMgr().setRoomServerFactory([this](const native::RoomInfo& i) { return box->serverFor(i); });
        auto& c = rt.plazaController();
        c.setUserName("alice");
        c.setUserPwd(c.getUserPassword("alice123"));
        c.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
        c.connectPlaza();
        drain();
    }
    void TearDown() override { engine::MainQueue::instance().clear(); }
    void drain() {
        for (int i = 0; i < 50 && engine::MainQueue::instance().pending(); ++i) engine::MainQueue::instance().drain();
    }
    std::shared_ptr<RoomSession> enterAndSit(int64_t& code) {
        auto info = std::make_shared<native::RoomInfo>();
        info->id = 22520;
        auto s = rt.sessionMgr().CreateRoomSession(info);
        s->RegisterScriptHandler(RoomSession::USER_SITDOWN,
                                 [this](const native::EventArgs& a) { sat = native::eventArg<int64_t>(a, 0); });
        s->Connect(0);
        drain();
        s->SendLogin(rt.myself().GetId(), "x", "", "dev");
        drain();
        s->SendSitdown(native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID, "");
        drain();
        code = rt.plazaController().getBoxId().value_or(0);
        return s;
    }

    native::Runtime rt;
    std::shared_ptr<sim::SimPlaza> plaza;
    std::shared_ptr<sim::SimRooms> box;
    int64_t sat = -1;
};

TEST_F(BoxRoomTest, OnlyAMemberSitsAndTheTableStopsAfterTheBoxsLastRound) {
    int64_t code = 0;
    // Not in a box of this room: no table.
    auto outsider = enterAndSit(code);
    EXPECT_EQ(sat, 3);
    outsider.reset();
    rt.plazaController().tryCreateGameBox(225, 1, 2, "JiShu=2,QuanGuan=200,Cost=0,BoxRound=1", 0, 0, 0, false);
    drain();
    auto s = enterAndSit(code);
    ASSERT_EQ(sat, 0);
    ASSERT_EQ(box->tables(22520).size(), 1u);
    auto table = box->tables(22520).at(0);
    EXPECT_EQ(table->options().boxCode, code);
    EXPECT_EQ(table->options().baseScore, 2u);
    auto link = native::RoomSessionTable::of(s);
    EXPECT_EQ(table->chairOf(*link), 0);
    // One round of the box is five games.
    for (int game = 0; game < 5; ++game) {
        ASSERT_FALSE(table->finished()) << game;
        table->getReady(*link);
        for (int n = 0; n < 200000 && table->roundsPlayed() == game && table->runNext(); ++n) {
        }
        ASSERT_EQ(table->roundsPlayed(), game + 1);
    }
    EXPECT_TRUE(table->finished());
    EXPECT_FALSE(plaza->findBox(static_cast<int>(code)));
    table->getReady(*link);
    for (int n = 0; n < 1000 && table->runNext(); ++n) {
    }
    EXPECT_EQ(table->roundsPlayed(), 5);
}

// The players agree to dismiss the box after its first game (the bots always
// agree): the member is taken off with the pre-dismissal kick, the box is
// closed in the world, its code finds nothing, and a new box can be made.
// Nothing is paid or settled twice on the way.
TEST_F(BoxRoomTest, ABoxDismissedByItsPlayersIsGoneAndANewOneCanBeMade) {
    std::vector<std::string> errors;
    rt.roomController().RegisterScriptHandler(native::RoomController::EVENT_ENTER_GAMEBOX_ERROR,
                                              [&](const native::EventArgs& a) {
                                                  errors.push_back(native::eventArg<std::string>(a, 0));
                                              });
    const int64_t me = rt.myself().GetId();
    const auto wealth = plaza->world().wealth(me);
    rt.plazaController().tryCreateGameBox(225, 1, 2, "JiShu=2,QuanGuan=200,Cost=0,BoxRound=1", 0, 0, 0, false);
    drain();
    int64_t code = 0;
    auto s = enterAndSit(code);
    ASSERT_EQ(sat, 0);
    auto table = box->tables(22520).at(0);
    auto link = native::RoomSessionTable::of(s);
    native::GameFrame frame(s);
    std::vector<int64_t> kicks;
    frame.RegisterScriptHandler(native::GameFrame::EVENT_KICKED_BY_SYSTEM,
                                [&](const native::EventArgs& a) { kicks.push_back(native::eventArg<int64_t>(a, 0)); });
    EXPECT_EQ(frame.GetOwnerUserId(), me);
    frame.SendGetReady();
    for (int n = 0; n < 200000 && table->roundsPlayed() == 0 && table->runNext(); ++n) {
    }
    ASSERT_EQ(table->roundsPlayed(), 1);
    const auto totals = table->totals();

    frame.SendStandUpReq("玩家alice申请解散包厢");
    for (int n = 0; n < 1000 && !table->dismissed() && table->runNext(); ++n) {
    }
    ASSERT_TRUE(table->dismissed());
    drain();
    EXPECT_EQ(kicks, std::vector<int64_t>{15});
    EXPECT_EQ(table->chairOf(*link), -1);
    EXPECT_FALSE(plaza->findBox(static_cast<int>(code)));
    EXPECT_FALSE(plaza->openBoxOf(me, 22520));
    EXPECT_FALSE(rt.myself().FindGameBoxInfo(static_cast<int>(code)));
    EXPECT_EQ(table->totals(), totals);
    EXPECT_EQ(plaza->world().wealth(me), wealth);
    // Sitting down again finds no box; the code finds no room.
    s->SendSitdown(native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID, "");
    drain();
    EXPECT_EQ(sat, 3);
    rt.plazaController().tryEnterGameBox(static_cast<int>(code));
    drain();
    EXPECT_EQ(errors, std::vector<std::string>{"房间不存在"});

    // A new box: a new code and a table of its own.
    rt.plazaController().tryCreateGameBox(225, 1, 2, "JiShu=2,QuanGuan=200,Cost=0,BoxRound=1", 0, 0, 0, false);
    drain();
    const auto fresh = rt.plazaController().getBoxId().value_or(0);
    EXPECT_NE(fresh, code);
    ASSERT_TRUE(plaza->findBox(static_cast<int>(fresh)));
    s->SendSitdown(native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID, "");
    drain();
    EXPECT_EQ(sat, 0);
    ASSERT_EQ(box->tables(22520).size(), 2u);
    EXPECT_EQ(box->tables(22520).at(1)->chairOf(*link), 0);
    EXPECT_EQ(plaza->world().wealth(me), wealth);
}

}  // namespace
