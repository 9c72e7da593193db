/*
 * Takes a client's room session through connecting, logging in, sitting down, changing table and
 * losing the connection, all against simulated rooms in the same process. The fixture builds the
 * rooms from a small JSON world and gives the runtime a factory, so that a session finds its
 * server there. Answers travel through the main queue, which the tests drain by hand after a
 * request. Handlers write what they hear into one shared list of numbers, and the tests compare
 * that list or the result code the seat helper reads from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/MainQueue.h"
#include "native/Runtime.h"
#include "native/sim/room/SimRooms.h"
#include "native/table/RoomSessionTable.h"

namespace {

using native::RoomSession;

class SimRoomsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is one for the whole process, so steps left by an earlier test would otherwise
        // run inside this one.
        engine::MainQueue::instance().clear();
        nlohmann::json world = {{"rooms",
                                 {{{"id", 52801},
                                   {"scoreType", 2},
                                   {"minScore", 1000},
                                   {"maxScore", 100000},
                                   {"baseScore", 200},
                                   {"fee", 60}},
                                  {{"id", 52803}, {"scoreType", 1}, {"baseScore", 100}, {"lookOn", true}}}}};
        // The first room's range of 1000 to 100000 brackets the 5000 the user gets below; the
        // second room states no range.
        rooms = std::make_shared<sim::SimRooms>(rt, world);
        rooms->setTableOptionsHook([](sim::TableOptions& o) { o.seed = 1; });
        // The factory holds a pointer to the fixture, so it may be called only while the fixture
        // lives.
        rt.sessionMgr().setRoomServerFactory([this](const native::RoomInfo& i) { return rooms->serverFor(i); });
        native::UserRecord me;
        me.id = 10001;
        me.wealth = 5000;
        me.nickname = "alice";
        rt.myself().setRecord(me);
    }
    // Runs before the members are destroyed, so a step still queued cannot reach a runtime that is
    // gone.
    void TearDown() override { engine::MainQueue::instance().clear(); }

    // Connects first and logs in second, draining after each so that the login goes out on an open
    // connection. The event list is not cleared: a second call adds to what the first one heard,
    // which is why a test that enters twice looks at the last entry.
    std::shared_ptr<RoomSession> enter(int roomId) {
        auto info = std::make_shared<native::RoomInfo>();
        info->id = roomId;
        auto s = rt.sessionMgr().CreateRoomSession(info);
        for (int e : {RoomSession::EVENT_CONNECT_SUCCESS, RoomSession::EVENT_LOGIN_SUCCESS,
                      RoomSession::EVENT_LOGIN_ERROR, RoomSession::USER_SITDOWN}) {
            s->RegisterScriptHandler(e, [this, e](const native::EventArgs& a) {
                // A seat answer is stored as 100 plus its result code, so result 3 becomes 103;
                // the other events keep their own number.
                events.push_back(e == RoomSession::USER_SITDOWN ? 100 + int(native::eventArg<int64_t>(a, 0)) : e);
            });
        }
        s->Connect(0);
        engine::MainQueue::instance().drain();
        s->SendLogin(10001, "x", "", "dev");
        engine::MainQueue::instance().drain();
        return s;
    }
    // Returns the result code of the last seat answer, for example 103 - 100 = 3, or -1 when the
    // drain brought no event. The list is cleared first so that an old answer is not taken for a
    // new one.
    int sit(const std::shared_ptr<RoomSession>& s, int table, int chair) {
        events.clear();
        s->SendSitdown(table, chair, "");
        engine::MainQueue::instance().drain();
        return events.empty() ? -1 : events.back() - 100;
    }

    // Declared before the rooms that are built on it, so it is destroyed after them.
    native::Runtime rt;
    std::shared_ptr<sim::SimRooms> rooms;
    std::vector<int> events;
};

TEST_F(SimRoomsTest, EnterSitAnywhereChangeTableAndAChosenSeat) {
    auto s = enter(52801);
    EXPECT_EQ(events, (std::vector<int>{RoomSession::EVENT_CONNECT_SUCCESS, RoomSession::EVENT_LOGIN_SUCCESS}));
    auto link = native::RoomSessionTable::of(s);
    // An invalid table together with an invalid chair leaves the choice of seat to the room.
    ASSERT_EQ(sit(s, native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID), 0);
    ASSERT_TRUE(link->table());
    EXPECT_EQ(link->table()->GetTableId(), 1);
    EXPECT_EQ(link->table()->GetChair(link->myself()->GetChairId()), link->myself());
    EXPECT_EQ(link->myself()->GetId(), 10001);
    EXPECT_EQ(rooms->tables(52801).at(0)->options().fee, 60u);
    // Asking again while seated changes table.
    ASSERT_EQ(sit(s, native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID), 0);
    EXPECT_EQ(link->table()->GetTableId(), 2);
    EXPECT_EQ(rooms->tables(52801).at(0)->clientCount(), 0);
    // A chosen table and chair; a table that does not exist is refused.
    ASSERT_EQ(sit(s, 1, 3), 0);
    EXPECT_EQ(link->table()->GetTableId(), 1);
    EXPECT_EQ(link->myself()->GetChairId(), 3);
    EXPECT_EQ(sit(s, 9, 0), 3);
}

TEST_F(SimRoomsTest, WealthOutsideTheRoomsRangeIsRefused) {
    native::UserRecord poor;
    poor.id = 10001;
    poor.wealth = 10;
    rt.myself().setRecord(poor);
    auto s = enter(52801);
    // 10 is below the room's minimum of 1000. The login fails, and a seat asked for anyway is
    // refused with code 2 rather than left unanswered.
    EXPECT_EQ(events.back(), RoomSession::EVENT_LOGIN_ERROR);
    EXPECT_EQ(sit(s, native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID), 2);
    // The practice room counts no wealth.
    auto p = enter(52803);
    EXPECT_EQ(events.back(), RoomSession::EVENT_LOGIN_SUCCESS);
    EXPECT_EQ(sit(p, native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID), 0);
    EXPECT_TRUE(rooms->tables(52803).at(0)->options().lookOnAllowed);
}

// The runtime logs in to the room it enters, so the seat is the plaza user's
// with the wealth the player has; the bots bring wealth from the room's range.
TEST_F(SimRoomsTest, EnteringThroughTheControllerSeatsTheUserWithTheirWealth) {
    auto info = std::make_shared<native::RoomInfo>();
    info->id = 52801;
    rt.roomController().EnterRoom(info);
    auto s = rt.sessionMgr().find(52801);
    ASSERT_TRUE(s);
    s->RegisterScriptHandler(RoomSession::USER_SITDOWN, [this](const native::EventArgs& a) {
        events.push_back(100 + int(native::eventArg<int64_t>(a, 0)));
    });
    engine::MainQueue::instance().drain();
    ASSERT_EQ(sit(s, native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID), 0);
    auto link = native::RoomSessionTable::of(s);
    const auto table = link->table();
    ASSERT_TRUE(table);
    const auto me = table->GetChair(link->myself()->GetChairId());
    ASSERT_EQ(me, link->myself());
    EXPECT_EQ(me->GetId(), 10001);
    EXPECT_EQ(me->GetWealth(), 5000);
    EXPECT_EQ(me->GetNickName(), "alice");
    for (int c = 0; c < 5; ++c) {
        const auto u = table->GetChair(c);
        ASSERT_TRUE(u);
        if (u == me) continue;
        // Bots are held to at least 2000, above the room's own minimum of 1000.
        EXPECT_GE(u->GetWealth(), 2000) << c;
        EXPECT_LE(u->GetWealth(), 100000) << c;
    }
}

// The test hook drops every connection of one room: a bot takes the seat,
// the session hears the close, and the room answers nothing more until the
// session connects again. Other rooms keep theirs.
TEST_F(SimRoomsTest, DroppedConnectionsHearTheCloseAndGetNoFurtherAnswers) {
    auto s = enter(52801);
    auto other = enter(52803);
    ASSERT_EQ(sit(s, native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID), 0);
    auto link = native::RoomSessionTable::of(s);
    // Kept separately, because the link no longer leads to the table once the connection is
    // dropped.
    auto table = rooms->tables(52801).at(0);
    const int chair = link->myself()->GetChairId();
    int closed = 0, otherClosed = 0;
    s->RegisterScriptHandler(RoomSession::EVENT_CONNECT_CLOSED, [&](const native::EventArgs&) { ++closed; });
    other->RegisterScriptHandler(RoomSession::EVENT_CONNECT_CLOSED, [&](const native::EventArgs&) { ++otherClosed; });

    EXPECT_EQ(rooms->dropConnections(52801), 1);
    EXPECT_EQ(rooms->dropConnections(52801), 0) << "already dropped";
    EXPECT_EQ(table->clientCount(), 0);
    ASSERT_TRUE(table->table()->GetChair(chair));
    EXPECT_LT(table->table()->GetChair(chair)->GetId(), 0) << "a bot holds the seat";
    EXPECT_FALSE(link->table());
    EXPECT_FALSE(link->server());
    EXPECT_EQ(closed, 0) << "heard on a later step";
    engine::MainQueue::instance().drain();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(otherClosed, 0);
    // -1 means that no answer came at all, unlike the refusal codes 2 and 3.
    EXPECT_EQ(sit(s, native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID), -1);

    // Connecting again is a new connection.
    events.clear();
    s->Connect(0);
    engine::MainQueue::instance().drain();
    EXPECT_EQ(events, (std::vector<int>{RoomSession::EVENT_CONNECT_SUCCESS}));
    // No second login is sent; the new connection is enough to be given a seat.
    EXPECT_EQ(sit(s, native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID), 0);
}

TEST_F(SimRoomsTest, AnUnknownRoomHasNoServer) {
    native::RoomInfo info;
    info.id = 30101;
    EXPECT_EQ(rooms->serverFor(info), nullptr);
}

}  // namespace
