// The match room daemon against the simulated plaza and match rooms, with the
// real card game: sign-up, entry, the game on the daemon's own session, and
// the reconnect of a signed-up player at the next login.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "native/Defines.h"
#include "native/GameAppRuntime.h"
#include "native/MessageBoxLayer.h"
#include "native/RoomSession.h"
#include "native/Runtime.h"
#include "native/sim/World.h"
#include "native/sim/room/SimRooms.h"
#include "native/sim/table/SimTableServer.h"
#include "native/table/RoomSessionTable.h"
#include "support/AppStartTest.h"

namespace {

namespace HE = hall::HallEventType;
namespace GD = native::GameDefine;
// Both tests use this one room. Its number is also written out in the timer name the first test
// expects, "MatchTimerLayer52810", so the two change together.
constexpr int kRoom = 52810;

// Time runs on two hands here: frames() steps the main loop, and advance() moves the match clock
// and then steps the loop so the client can take in what changed. Events are noted in posts, and
// calls into the native objects are counted from the runtime's call log.
class MatchDaemonRoadTest : public apptest::AppStartTest {
protected:
    MatchDaemonRoadTest() : AppStartTest("vesk_mdaemon_") {}
    void SetUp() override {
        AppStartTest::SetUp();
        start();
        ASSERT_TRUE(r.loginSceneShown) << r.error;
        r.rooms->setManualMatchClock(true);
    }
    // gtest runs this even when an ASSERT in SetUp failed, so a hall context may not exist. The
    // handlers capture this fixture and have to go before the base class takes the client down.
    void TearDown() override {
        if (hall::HallContext::current()) hall::theHallEventMgr().removeUiHandler(_owner);
        AppStartTest::TearDown();
    }
    native::Runtime& rt() { return *r.runtime; }
    // A few frames of the main loop.
    void frames(int n = 10, float dt = 0.05f) {
        // The defaults give 10 * 0.05 = 0.5 seconds of loop time. The match clock is moved
        // separately.
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->step(dt);
    }
    void loginAlice() {
        auto& c = rt().plazaController();
        c.setUserName("alice");
        c.setUserPwd(c.getUserPassword("alice123"));
        c.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
        c.connectPlaza();
        ASSERT_TRUE(pump([this] { return rt().myself().GetId() == 10001; }));
        frames();
    }
    void advance(double seconds) {
        r.rooms->advanceMatches(seconds);
        frames();
    }
    void listen(int id) {
        hall::theHallEventMgr().registerUiHandler(id, _owner,
                                                  [this, id](const hall::HallEventArgs&) { posts.push_back(id); });
    }
    // Null means either no entry for the room or an entry of another daemon type.
    std::shared_ptr<hall::MatchRoomDaemon> daemonOf(int roomId) {
        auto& map = hall::theHallDataMgr().matchRoomDaemonMap;
        auto it = map.find(roomId);
        return it == map.end() ? nullptr : std::dynamic_pointer_cast<hall::MatchRoomDaemon>(it->second);
    }
    // The match list's road to a daemon.
    std::shared_ptr<hall::MatchRoomDaemon> listed(int roomId) {
        hall::theHallDataMgr().addMatchRoomDaemon(rt().objectMgr().GetRoom(roomId), nullptr);
        return daemonOf(roomId);
    }
    size_t calls(const char* object, const char* method) { return rt().callLog().find(object, method).size(); }
    // Nothing empties posts during a test, so counts are totals: a second event of the same kind
    // gives 2, not 1.
    size_t count(int id) const { return static_cast<size_t>(std::count(posts.begin(), posts.end(), id)); }
    // The current box is asked for anew each round, since one click can uncover or open another.
    // Five rounds bound the loop.
    void closeBoxes() {
        for (int i = 0; i < 5; ++i)
            if (auto box = native::MessageBoxLayer::current()) box->onOkBtnClick();
    }

    // Serves only as the identity under which handlers are registered and removed; the number in
    // it is never read.
    std::shared_ptr<int> _owner = std::make_shared<int>(0);
    std::vector<int> posts;
};

TEST_F(MatchDaemonRoadTest, ASignedUpPlayerIsTakenToAMatchTableOnTheDaemonsSession) {
    loginAlice();
    auto d = listed(kRoom);
    ASSERT_TRUE(d);
    listen(HE::EVENT_ROOM_INFO_INIT_FINISHED);
    // Into the entry window first (three minutes before the start).
    advance(160);
    // Takes the ordinary sign-up road; the second test covers the reconnect, where a login sets
    // this flag.
    d->_isReConnect = false;
    d->signMatch();
    frames();
    ASSERT_TRUE(d->isConnect());
    ASSERT_EQ(count(HE::EVENT_ROOM_INFO_INIT_FINISHED), 1u);
    ASSERT_TRUE(d->getCurrentInstance());
    EXPECT_TRUE(d->isEnterRoom());
    // The sign-up dialog's button.
    ASSERT_TRUE(d->sign());
    // Sign-up, entry confirmation, game start and sitting down all have to happen within these 40
    // frames, 2 seconds of loop time.
    frames(40);
    auto session = d->getRoomSession();
    ASSERT_TRUE(session);
    EXPECT_TRUE(d->isSignedMatch());
    EXPECT_EQ(calls("RoomSession", "SendConfirmEntryMatch"), 1u);
    EXPECT_EQ(calls("GameAppInfo", "StartAppFormLua"), 1u);
    ASSERT_TRUE(rt().gameAppRuntime().IsStarted());
    EXPECT_EQ(rt().gameAppRuntime().GetRoomSession(), session);
    // The table sat down on that session, at a table of the match.
    ASSERT_EQ(r.rooms->tables(kRoom).size(), 1u);
    auto link = native::RoomSessionTable::of(session);
    ASSERT_TRUE(link && link->myself());
    EXPECT_EQ(link->table(), r.rooms->tables(kRoom).front()->table());

    // The notices and the start: no second confirm, no second start.
    advance(110);
    // The clock stands at 160 + 110 = 270 seconds and the timer still shows; 60 seconds later the
    // match has started and it is gone.
    EXPECT_EQ(d->getMatchTimer(), "MatchTimerLayer52810");
    advance(60);
    ASSERT_TRUE(session->GetMyself()->HasMatchFlags(GD::USER_MATCH_FLAG_MATCHER));
    EXPECT_FALSE(d->getMatchTimer());
    EXPECT_EQ(calls("RoomSession", "SendConfirmEntryMatch"), 1u);
    EXPECT_EQ(calls("GameAppInfo", "StartAppFormLua"), 1u);

    // The round is played out; the match ends for her.
    auto table = r.rooms->tables(kRoom).front();
    // The table is driven by hand. One frame of zero length every 50 steps lets the client keep up
    // without loop time passing, and the step limit turns a stuck game into a failure at the next
    // ASSERT instead of a hang.
    for (int n = 0; n < 200000 && table->roundsPlayed() < 1; ++n) {
        if (!table->runNext()) break;
        if (n % 50 == 0) frames(1, 0);
    }
    ASSERT_EQ(table->roundsPlayed(), 1);
    advance(0.5);
    EXPECT_TRUE(session->GetMyself()->HasMatchFlags(GD::USER_MATCH_FLAG_FINISHED));

    // Leaving the table closes the session under the daemon, which takes a
    // fresh one and still hears its room.
    rt().gameAppRuntime().Exit();
    frames();
    closeBoxes();
    EXPECT_FALSE(rt().gameAppRuntime().IsStarted());
    auto fresh = d->getRoomSession();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, session);
    EXPECT_EQ(rt().sessionMgr().find(kRoom), fresh);
    d->connect();
    frames();
    EXPECT_TRUE(d->isConnect());
    // The count going from 1 to 2 shows that the daemon's listening moved to the fresh session.
    EXPECT_EQ(count(HE::EVENT_ROOM_INFO_INIT_FINISHED), 2u);
}

// The match clock is never advanced here, so signing up starts no game and the second login meets
// a player who is signed up but not seated.
TEST_F(MatchDaemonRoadTest, TheNextLoginOfASignedUpPlayerReconnectsWithoutTheSignUpDialog) {
    loginAlice();
    auto d = listed(kRoom);
    ASSERT_TRUE(d);
    d->_isReConnect = false;
    d->signMatch();
    frames();
    ASSERT_TRUE(d->sign());
    frames();
    ASSERT_TRUE(d->isSignedMatch());
    EXPECT_EQ(calls("GameAppInfo", "StartAppFormLua"), 0u) << "outside the entry window";
    closeBoxes();
    // Kept so that the old session can still be asked whether it closed once its daemon is
    // replaced.
    auto first = d->getRoomSession();

    // Registered after the first sign-up, so the single event expected below belongs to the second
    // login.
    listen(HE::EVENT_MATCH_LOGIN_SUCCESS);
    engine::LogCapture log;
    loginAlice();
    frames(20);
    EXPECT_TRUE(first->IsClosed()) << "the first login's daemon is reset";
    auto again = daemonOf(kRoom);
    ASSERT_TRUE(again);
    // The test still holds the old daemon, so a new one cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(again, d);
    EXPECT_TRUE(again->_isReConnect);
    EXPECT_TRUE(again->_isRestartApp);
    EXPECT_TRUE(again->isConnect());
    EXPECT_TRUE(again->isSignedMatch());
    EXPECT_EQ(count(HE::EVENT_MATCH_LOGIN_SUCCESS), 1u);
    EXPECT_FALSE(log.contains("no sign-up dialog opens"));
}

}  // namespace
