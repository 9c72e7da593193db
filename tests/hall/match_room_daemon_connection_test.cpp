// The match room daemon's connection: retries, resets, a second login, and
// what the room sends a signed-up user.

#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "MatchRoomDaemonFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "native/Defines.h"
#include "native/GameAppRuntime.h"
#include "native/MessageBoxLayer.h"
#include "native/RoomSession.h"
#include "native/WaitingLayer.h"

namespace hall::test {
namespace {

using namespace match_room;

// The user holds a match instance, which is what makes the daemon reconnect by itself. The test
// follows the connect count through two runs of retries.
TEST_F(MatchRoomDaemonTest, AClosedConnectionOfASignedUpUserRetriesWithOneBox) {
    auto d = daemon();
    auto inst = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN);
    match(d, {inst});
    user(d, inst);
    loggedIn(d, false);
    listen({HE::EVENT_CONNECT_CLOSED});
    auto& server = *servers.back();
    ASSERT_EQ(server.connects, 1);
    ASSERT_TRUE(d->sign());  // its answer is lost with the connection
    // The close must also end the sign-up under way. Its answer can no longer arrive, and a flag
    // left set would keep the daemon waiting for it.
    fire(d, RS::EVENT_CONNECT_CLOSED);
    EXPECT_FALSE(d->_signing);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].args.get<std::shared_ptr<native::RoomInfo>>(0), d->geRoomInfo());
    EXPECT_EQ(boxText(), text("STRING_ROOM_CONNECT_CLOSED2"));
    auto box = native::MessageBoxLayer::current();
    EXPECT_TRUE(d->_isReConnect);
    EXPECT_EQ(server.connects, 2);  // at once
    EXPECT_TRUE(native::WaitingLayer::isShown());
    // The room stays away: later tries, further apart, and no second box.
    auto* director = engine::Director::getInstance();
    // This failure would leave a retry due in about two seconds. The close that follows connects
    // at once and starts counting afresh, and the old retry must not add a connect of its own.
    fire(d, RS::EVENT_CONNECT_FAILED, {int64_t(-1), std::string("down")});
    fire(d, RS::EVENT_CONNECT_CLOSED);
    EXPECT_EQ(native::MessageBoxLayer::current(), box);
    EXPECT_EQ(server.connects, 3);  // the close starts a run of its own
    fire(d, RS::EVENT_CONNECT_FAILED, {int64_t(-1), std::string("down")});
    // Each wait is tested from just below to just above its length. The waits after a failure are
    // 2, 4 and 8 seconds, so the run consists of connects 3, 4, 5 and 6.
    director->step(1.9);
    EXPECT_EQ(server.connects, 3);
    director->step(0.2);
    EXPECT_EQ(server.connects, 4);
    fire(d, RS::EVENT_CONNECT_FAILED, {int64_t(-1), std::string("down")});
    director->step(3.9);
    EXPECT_EQ(server.connects, 4);
    director->step(0.2);
    EXPECT_EQ(server.connects, 5);
    fire(d, RS::EVENT_CONNECT_FAILED, {int64_t(-1), std::string("down")});
    director->step(8.1);
    EXPECT_EQ(server.connects, 6);
    engine::LogCapture log;
    fire(d, RS::EVENT_CONNECT_FAILED, {int64_t(-1), std::string("down")});
    // Far longer than the earlier waits, so a retry still pending would show as a seventh connect.
    // Giving up also has to take the waiting indicator away.
    director->step(60);
    EXPECT_EQ(server.connects, 6);
    EXPECT_TRUE(log.contains("did not come back after 4 tries"));
    EXPECT_FALSE(native::WaitingLayer::isShown());
}

TEST_F(MatchRoomDaemonTest, AClosedConnectionUnderTheMatchGameLeadsBackToTheHall) {
    auto d = daemon();
    match(d, {instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN)});
    user(d);
    loggedIn(d);
    // The game runs on the daemon's own room session, so losing that session takes the game's
    // connection with it. The user has no match instance here, which rules out the reconnect of
    // the test above.
    rt().gameAppRuntime().startApp(rt().plazaController().getGameAppInfo(230), d->getRoomSession());
    fire(d, RS::EVENT_CONNECT_CLOSED);
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), text("STRING_ROOM_CONNECT_CLOSED2"));
    EXPECT_EQ(servers.back()->connects, 1);  // not signed up: no reconnect
    // The way back to the hall hangs on the box's OK button.
    box->onOkBtnClick();
    EXPECT_EQ(rt().callLog().find("thePlazaController", "swithToHallScene").size(), 1u);
}

TEST_F(MatchRoomDaemonTest, OneIndicatorForAllConnectingDaemonsAndACancelResetsThemAll) {
    auto a = daemon(room(52810));
    auto b = daemon(room(52811));
    a->connect();
    b->connect();
    auto shown = native::WaitingLayer::shared();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isCancellable());
    EXPECT_EQ(shown->timeout(), 0);
    // The indicator is shared, so a daemon that fails may not hide it while another is still
    // connecting.
    fire(a, RS::EVENT_CONNECT_FAILED, {int64_t(-1), std::string("no")});
    EXPECT_EQ(native::WaitingLayer::shared(), shown);  // b still connects
    a->connect();
    EXPECT_EQ(native::WaitingLayer::shared(), shown);
    // Holding the old sessions keeps them alive past the reset. Their addresses cannot be reused,
    // so the comparison with the fresh ones means something, and their closed state can still be
    // read.
    auto oldA = a->getRoomSession(), oldB = b->getRoomSession();
    rt().callLog().clear();
    // One cancel reaches both daemons. Each closes its session and gets a new one with handlers
    // and client type already set, so a later connect needs no further setup.
    shown->onCancel();
    EXPECT_FALSE(native::WaitingLayer::isShown());
    for (const auto& [d, old] : {std::pair{a, oldA}, std::pair{b, oldB}}) {
        auto fresh = d->getRoomSession();
        ASSERT_TRUE(fresh);
        EXPECT_NE(fresh, old);
        EXPECT_TRUE(old->IsClosed());
        EXPECT_FALSE(d->isConnect());
        EXPECT_TRUE(fresh->HasScriptHandler(RS::EVENT_INFO_INIT_FINISHED));
        EXPECT_EQ(fresh->clientType(), 2);
    }
    // The log was cleared before the cancel, so this shows that the reset prepares the sessions
    // but does not connect them.
    EXPECT_EQ(rt().callLog().find("RoomSession", "Connect").size(), 0u);
    // The fresh sessions connect and hide the indicator once both are in.
    a->connect();
    b->connect();
    fire(a, RS::EVENT_INFO_INIT_FINISHED);
    EXPECT_TRUE(native::WaitingLayer::isShown());
    fire(b, RS::EVENT_INFO_INIT_FINISHED);
    EXPECT_FALSE(native::WaitingLayer::isShown());
}

TEST_F(MatchRoomDaemonTest, ResetAndTheNextLoginLeaveNoSessionAndNoBusHandler) {
    auto d = daemon();
    auto s = d->getRoomSession();
    d->connect();
    fire(d, RS::EVENT_CONNECT_SUCCESS);
    EXPECT_TRUE(theHallEventMgr().isRegistered(d.get()));
    // The test drops its own reference next, which leaves those held by the data manager and the
    // event bus. The weak pointer expires only if both let go, so a forgotten bus handler would
    // show up here.
    std::weak_ptr<MatchRoomDaemon> weak = d;
    d.reset();
    theHallDataMgr().clean();  // the next login
    EXPECT_TRUE(s->IsClosed());
    EXPECT_FALSE(rt().sessionMgr().find(kRoom));
    EXPECT_FALSE(s->HasScriptHandler(RS::EVENT_CONNECT_CLOSED));
    EXPECT_TRUE(weak.expired());  // the bus let it go too
    EXPECT_FALSE(native::WaitingLayer::isShown());

    // An app reset leaves the daemon without both; asked to connect it starts over.
    auto again = daemon();
    // The daemon object outlives this reset because the test holds it. It loses its session and
    // its bus registration, and connect has to restore both before it can reach the room.
    theHallEventMgr().send(HE::EVENT_APP_RESET);
    EXPECT_FALSE(theHallEventMgr().isRegistered(again.get()));
    EXPECT_FALSE(rt().sessionMgr().find(kRoom));
    again->connect();
    ASSERT_TRUE(rt().sessionMgr().find(kRoom));
    EXPECT_TRUE(theHallEventMgr().isRegistered(again.get()));
    EXPECT_EQ(servers.back()->connects, 1);
}

TEST_F(MatchRoomDaemonTest, ASecondLoginOfASignedUpUserReconnectsWithoutTheSignUpDialog) {
    // With the dialog's module faked, a dialog opened by mistake would land in the list of made
    // layers. The empty list checked further down is therefore a real result.
    fakeLayer(MatchRoomDaemon::kInfoLayerModule);
    auto r = room();
    r->matchName = "保皇快赛";
    rt().objectMgr().setGameTree(nullptr, {}, {{kRoom, r}});
    listen({HE::EVENT_MATCH_LOGIN_SUCCESS});
    auto ids = std::make_shared<native::NativeList<int64_t>>(std::vector<int64_t>{kRoom});
    // The signed rooms arrive as a list of ids. The daemon is not made by the test but by the
    // handling of this event, which also marks it as reconnecting and connects it.
    rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_USER_MATCH_ROOM_SIGNED, {ids});
    auto d = std::dynamic_pointer_cast<MatchRoomDaemon>(theHallDataMgr().matchRoomDaemonMap.at(kRoom));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->_isReConnect);
    EXPECT_TRUE(d->_isRestartApp);
    // No tree node names it: its dialogs show the room's match name.
    EXPECT_EQ(d->getMatchName(), "保皇快赛");
    EXPECT_EQ(servers.back()->connects, 1);
    auto inst = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, 600);
    match(d, {inst});
    user(d, inst);
    fire(d, RS::EVENT_CONNECT_SUCCESS);
    fire(d, RS::EVENT_INFO_INIT_FINISHED);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].args.get<std::shared_ptr<native::RoomInfo>>(0), r);
    EXPECT_TRUE(made.empty());
    // The list's tap clears the mark; the next road signs up.
    d->_isReConnect = false;
    // The user is still the signed-up one from above. The test changed nothing but the mark, so
    // the mark is what held the dialog back.
    d->signMatch();
    EXPECT_EQ(madeNames(), std::vector<std::string>{MatchRoomDaemon::kInfoLayerModule});
}

TEST_F(MatchRoomDaemonTest, RoomMessagesOfTheMatchActOnlyForASignedUpUser) {
    fakeLayer(MatchRoomDaemon::kPrepareLayerModule);
    auto d = daemon();
    auto inst = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN);
    match(d, {inst});
    auto u = user(d);
    loggedIn(d);
    listen({HE::EVENT_PLAZA_MESSAGE});
    const auto msg = [&](int64_t type, int64_t flags) {
        fire(d, RS::EVENT_ROOM_MSG, {type, flags, std::string("五分钟后开赛")});
    };
    // Neither message may act yet, since the user has no match instance.
    msg(GD::MSG_TYPE_MATCH, GD::MSG_FLAG_SHOW_INFO);
    msg(GD::MSG_TYPE_MATCH, GD::MSG_FLAG_SHOW_SCROLLER);
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(posts.empty());
    // The daemon's user object is shared with the test, so setting the instance here signs the
    // user up without a further event.
    u->matchInstance = inst;
    msg(GD::MSG_TYPE_SYSTEM, GD::MSG_FLAG_SHOW_INFO);
    // Both flags together do nothing, although each alone does. The flags are compared as a whole
    // value, not tested bit by bit. The system message before it fails on its type.
    msg(GD::MSG_TYPE_MATCH, GD::MSG_FLAG_SHOW_INFO | GD::MSG_FLAG_SHOW_SCROLLER);
    EXPECT_TRUE(made.empty() && posts.empty());
    msg(GD::MSG_TYPE_MATCH, GD::MSG_FLAG_SHOW_SCROLLER);
    ASSERT_EQ(posts.size(), 1u);
    // The text is passed on to the plaza as a system message, so the type differs from the one the
    // room sent while flag and text stay the same.
    EXPECT_EQ(posts[0].args.get<int64_t>(0), GD::MSG_TYPE_SYSTEM);
    EXPECT_EQ(posts[0].args.get<int64_t>(1), GD::MSG_FLAG_SHOW_SCROLLER);
    EXPECT_EQ(posts[0].args.get<std::string>(2), "五分钟后开赛");
    rt().callLog().clear();
    msg(GD::MSG_TYPE_MATCH, GD::MSG_FLAG_SHOW_INFO);
    EXPECT_EQ(madeNames(), std::vector<std::string>{MatchRoomDaemon::kPrepareLayerModule});
    EXPECT_EQ(made[0]->getParent(), _scene.get());
    EXPECT_EQ(engine::moduleArg<std::shared_ptr<MatchRoomDaemon>>(made[0]->args, 0), d);
    EXPECT_EQ(calls("SendSysSync"), 1u);
    EXPECT_EQ(d->getMatchTimer(), "MatchTimerLayer52810");
}

TEST_F(MatchRoomDaemonTest, TheCountdownComesBackInTheHallAndIsLoggedWhileItsScreenIsMissing) {
    auto d = daemon();
    {
        // Both modules are missing until the end of this block. Asking for their layers must then
        // leave a log line and not fail.
        engine::ScopedModuleAbsence noTimer(MatchRoomDaemon::kTimerLayerModule);
        engine::ScopedModuleAbsence noInfo(MatchRoomDaemon::kInfoLayerModule);
        engine::LogCapture log;
        d->setMatchTimerName();
        theHallDataMgr().checkMatchRoomTimerLayer();
        EXPECT_TRUE(log.contains("MatchRoomDaemon: hall.uibehave_3.ui.MatchTimerLayer is not part of this build"));
        d->openMatchInfoLayer();
        EXPECT_TRUE(log.contains("hall.uibehave_3.ui.MatchInfoLayer is not part of this build; no sign-up dialog"));
    }
    fakeLayer(MatchRoomDaemon::kTimerLayerModule);
    // The timer's name was set inside the block and is not set again. It has to survive the
    // attempt without a screen, or nothing could be built now.
    theHallDataMgr().checkMatchRoomTimerLayer();
    // The second check finds the countdown already in the scene and must not add another.
    theHallDataMgr().checkMatchRoomTimerLayer();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getName(), "MatchTimerLayer52810");
    EXPECT_EQ(made[0]->getParent(), _scene.get());
    // Removing it takes the layer off the scene and clears the name as well; with the name kept,
    // the next check would bring the countdown back.
    d->removeMatchTimer();
    EXPECT_FALSE(made[0]->getParent());
    EXPECT_FALSE(d->getMatchTimer());
}

TEST_F(MatchRoomDaemonTest, TheSignedCountShownIsTheLastOneTheRoomSent) {
    auto d = daemon();
    auto inst = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, 600, 3);
    match(d, {inst});
    auto u = user(d);
    loggedIn(d);
    listen({HE::EVENT_MATCHER_COUNT_CHANGED});
    // A copy of the user stands for the room's update and names just the match instance field as
    // changed. The count itself is read from the instance, which the test alters in place.
    auto update = std::make_shared<native::SessionUser>(*u);
    update->updatedFields = {native::UpdateDefine::USER_GAME_FIELD_MATCH_INST_INDEX};
    // The count starts at 3. The first 4 is a change and is posted, the second 4 is not, and the
    // return to 3 is posted again. The comparison is thus with the last count sent; against the
    // first one, the final 3 would be lost.
    const int counts[] = {4, 4, 3};
    for (int n : counts) {
        inst->matcherCount = n;
        fire(d, RS::EVENT_USER_UPDATE, {update});
    }
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].args.get<int64_t>(1), 4);
    EXPECT_EQ(posts[1].args.get<int64_t>(1), 3);  // back to the room's first count, still shown
    EXPECT_EQ(d->getMatcherCount(), 3);
}

TEST_F(MatchRoomDaemonTest, ALoginElsewhereClosesTheMatchOrTheSignUpUnderWay) {
    auto d = daemon();
    match(d, {instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN)});
    user(d);
    loggedIn(d);
    listen({HE::EVENT_MATCH_CLOSED, HE::EVENT_MATCH_SIGN_ERROR});
    // The same event has two outcomes. With no sign-up under way it reports the match as closed;
    // after sign() it reports a sign-up error and clears the flag, so the order of these steps
    // decides the order of the posts.
    fire(d, RS::EVENT_LOGIN_OTHER_WHERE);
    EXPECT_EQ(boxText(), text("STRING_LOGIN_OTHER_WHERE"));
    EXPECT_TRUE(d->sign());
    fire(d, RS::EVENT_LOGIN_OTHER_WHERE);
    EXPECT_EQ(postIds(), (std::vector<int>{HE::EVENT_MATCH_CLOSED, HE::EVENT_MATCH_SIGN_ERROR}));
    EXPECT_FALSE(d->_signing);
    // The daemon does not close the session itself in either case.
    EXPECT_EQ(calls("Close"), 0u);
}

}  // namespace
}  // namespace hall::test
