/*
 * Drives the simulated match rooms through the client's own session API, from login and sign-up to
 * seating, play, prize and restart. The fixture builds runtime, world, plaza and rooms over one
 * temporary folder and logs alice in. Each test then enters a room, whose events are collected in
 * a shared list, and compares them with the state held by the world. Requests and answers travel
 * over the main queue, so a test sends, drains the queue and only then reads the result. Match
 * time moves only when a test advances it, which makes stage changes and notices exact to the
 * second. The last test needs no fixture and checks how match records are parsed and refused.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/MainQueue.h"
#include "native/Defines.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/room/SimRooms.h"
#include "native/sim/room/WorldLedger.h"
#include "native/table/RoomSessionTable.h"

namespace {

namespace fs = std::filesystem;
using native::eventArg;
using native::EventArgs;
using native::RoomSession;
using native::SessionUser;
namespace GD = native::GameDefine;

// The simulated plaza and rooms of res/, alice logged in, the matches on the
// test's clock. The world keeps its state in a fresh folder, so a restart
// over the same folder shows what persists.
class MatchRoomsTest : public ::testing::Test {
protected:
    MatchRoomsTest() {
        // mkdtemp writes the generated name over the X characters, so the template must be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/vesk-match-XXXXXX";
        dir = std::string(mkdtemp(tmpl)) + "/";
        start();
    }
    ~MatchRoomsTest() override {
        // Everything that works on the folder is let go before the folder is removed. The
        // error_code overload keeps a failed removal from throwing out of the destructor.
        stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Teardown goes from the users to what they use: queued tasks first, so none runs against a
    // half-dismantled fixture, then sessions, rooms, plaza, world and runtime. It may run on empty
    // members, as it does on the first start(). It leaves the recorded events in seen alone.
    void stop() {
        engine::MainQueue::instance().clear();
        sessions.clear();
        rooms.reset();
        plaza.reset();
        world.reset();
        rt.reset();
    }
    // Builds the whole setup afresh over the same folder. The constructor calls it once, and a
    // test may call it again to play a server restart: objects in memory are replaced, files in
    // dir stay. Pointers taken from the old runtime or rooms must not be used afterwards.
    void start() {
        stop();
        rt = std::make_unique<native::Runtime>();
        rt->setWritablePath(dir);
        const std::string res(VESK_SOURCE_DIR "/res/");
        world = sim::World::open(res, dir);
        plaza = sim::SimPlaza::install(*rt, res, world);
        rooms = sim::SimRooms::install(*rt, res);
        // From here match time stands still until advanceMatches() is called, so the seconds a
        // test counts do not depend on how fast it runs.
        rooms->setManualMatchClock(true);
        // A fixed seed for the tables makes the rounds played here repeatable from run to run.
        rooms->setTableOptionsHook([](sim::TableOptions& o) { o.seed = 7; });
        // Ties the rooms to the same world the plaza uses, so fees and prizes show up in alice's
        // record. The ledger gets a bare pointer to the runtime, and stop() therefore drops rooms
        // before rt.
        rooms->setLedger(std::make_shared<sim::WorldLedger>(world, rt.get()));
        plazaEvents.clear();
        // Registered before connecting, because the notice about rooms already signed up for
        // arrives during the login and would otherwise be missed.
        rt->plazaSession().RegisterScriptHandler(native::PlazaSession::EVENT_USER_MATCH_ROOM_SIGNED,
                                                 [this](const EventArgs& a) { plazaEvents.push_back(a); });
        auto& c = rt->plazaController();
        c.setUserName("alice");
        c.setUserPwd(c.getUserPassword("alice123"));
        c.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
        c.connectPlaza();
        run();
        // The tests rely on this id. When the constructor called start(), a failure here keeps the
        // test body from running; when a test called it, the failure only leaves start().
        ASSERT_EQ(rt->myself().GetId(), 10001);
    }
    // Draining can queue further tasks, so this repeats until nothing is pending. The limit of 100
    // passes keeps tasks that go on queueing each other from hanging the test.
    void run() {
        for (int n = 0; n < 100 && engine::MainQueue::instance().pending(); ++n) engine::MainQueue::instance().drain();
    }
    // Moves the match clock and then delivers the resulting events. One large step and several
    // small ones can differ in what is seen, since some changes wait for the next step.
    void advance(double seconds) {
        rooms->advanceMatches(seconds);
        run();
    }

    // One recorded room event. The arguments are kept as delivered, so shared objects inside them
    // may have changed by the time they are read.
    struct Seen {
        int event;
        EventArgs args;
    };
    // Connects and logs alice in to a room with a handler on each event from 1 up to the count,
    // set before Connect so that login events are recorded too. The queue is drained between
    // connecting and logging in, so the login goes out on a finished connection. seen is not
    // cleared here: a test can inspect the login, or must clear it before looking at later events.
    std::shared_ptr<RoomSession> enter(int roomId) {
        auto s = rt->sessionMgr().CreateRoomSession(rt->objectMgr().GetRoom(roomId));
        for (int e = 1; e < RoomSession::EVENT_TYPE_COUNT; ++e)
            s->RegisterScriptHandler(e, [this, e](const EventArgs& a) { seen.push_back({e, a}); });
        s->Connect(0);
        run();
        s->SendLogin(rt->myself().GetId(), rt->myself().GetPasswd(), "", "dev");
        run();
        // Keeps the session alive until stop(), even if the test drops its own pointer.
        sessions.push_back(s);
        return s;
    }
    // Returns copies of the matching events in order of arrival. Despite the name nothing is
    // removed from seen, so a second call finds the same events again until a test clears the
    // list.
    std::vector<Seen> take(int event) {
        std::vector<Seen> out;
        for (const auto& s : seen)
            if (s.event == event) out.push_back(s);
        return out;
    }
    // The first argument of the latest such event, or -1 if none came. A missing answer thus fails
    // a comparison with a result code instead of reading past the end.
    int64_t lastCode(int event) {
        const auto all = take(event);
        return all.empty() ? -1 : eventArg<int64_t>(all.back().args, 0);
    }
    // Clears seen first, so the code returned belongs to this request, and afterwards seen holds
    // just the events this request caused. Events a test still needs must be taken before the
    // call.
    int64_t sign(const std::shared_ptr<RoomSession>& s) {
        seen.clear();
        s->SendUserSignMatch();
        run();
        return lastCode(RoomSession::EVENT_SIGN_MATCH);
    }
    int64_t quit(const std::shared_ptr<RoomSession>& s) {
        seen.clear();
        s->SendQuitMatch();
        run();
        return lastCode(RoomSession::EVENT_QUIT_MATCH);
    }
    // A reference into the live world record, looked up anew each time because start() replaces
    // the world. To compare before and after, copy it into a value.
    sim::WorldUser& alice() { return *world->find(10001); }
    // Lists the stages behind the status events in order of arrival. The stage is read from the
    // shared instance when this is called, not when the event came, so clear seen and call it
    // again after each step of interest.
    std::vector<int> stages() {
        std::vector<int> out;
        for (const auto& s : take(RoomSession::EVENT_MATCH_STATUS))
            out.push_back(eventArg<std::shared_ptr<native::MatchInstance>>(s.args, 0)->GetMatchStage());
        return out;
    }

    std::string dir;
    std::unique_ptr<native::Runtime> rt;
    std::shared_ptr<sim::World> world;
    std::shared_ptr<sim::SimPlaza> plaza;
    std::shared_ptr<sim::SimRooms> rooms;
    std::vector<std::shared_ptr<RoomSession>> sessions;
    // Filled by the room handlers and shared by all sessions of a test.
    std::vector<Seen> seen;
    std::vector<EventArgs> plazaEvents;
};

TEST_F(MatchRoomsTest, LoginFillsTheMatchAndSignUpChargesTheFeeWhichQuittingGivesBack) {
    auto s = enter(52810);
    ASSERT_EQ(take(RoomSession::EVENT_INFO_INIT_FINISHED).size(), 1u);
    auto m = s->GetGameRoom()->GetMatch();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->GetInstanceCount(), 1u);
    EXPECT_EQ(m->GetPrepareInstance(), m->GetInstance(0));
    EXPECT_EQ(m->GetInstance(0)->GetMatchStage(), sim::match::ACCEPTSIGN);
    EXPECT_EQ(m->GetInstance(0)->GetMatchStageRemainSeconds(), 330);
    EXPECT_EQ(m->GetMinSignStageEndingMins(), 3);
    ASSERT_TRUE(s->GetMyself());
    EXPECT_EQ(s->GetMyself()->GetMatchInstIndex(), SessionUser::NO_MATCH_INSTANCE);
    // The tree shows what the server keeps.
    auto info = rt->objectMgr().GetRoom(52810);
    EXPECT_EQ(info->GetMatchFeeType(), sim::match::FEE_WEALTH);
    EXPECT_EQ(info->GetMatchFeeValue(), 500);
    EXPECT_EQ(info->GetRewardDetail(), "1 <wealth>5000 <ticket>5 <diamond>10\n2-3 <wealth>2000 <701>2\n4-5 <ticket>1");
    // The list reads the stage and the start from the room info.
    EXPECT_EQ(info->GetMatchStage(), sim::match::ACCEPTSIGN);
    // The same 330 seconds as above, now in milliseconds: start minus server time is 330 * 1000.
    EXPECT_EQ(info->GetValidTime().msec - s->GetServerTime().msec, 330000);

    auto link = native::RoomSessionTable::of(s);
    EXPECT_EQ(link->myself()->GetWealth(), 50000) << "the seat's wealth at login";
    ASSERT_EQ(sign(s), sim::match::SIGN_OK);
    EXPECT_EQ(alice().rec.wealth, 50000 - 500);
    EXPECT_EQ(link->myself()->GetWealth(), alice().rec.wealth) << "the seat shows the wealth after the fee";
    auto updates = take(RoomSession::EVENT_USER_UPDATE);
    // One update has to carry the whole sign-up; a second one for the fee alone would fail here.
    ASSERT_EQ(updates.size(), 1u);
    auto rec = eventArg<std::shared_ptr<SessionUser>>(updates[0].args, 0);
    EXPECT_TRUE(rec->IsFieldUpdate(native::UpdateDefine::USER_GAME_FIELD_MATCH_INST_INDEX));
    EXPECT_EQ(rec->GetId(), 10001);
    EXPECT_EQ(s->GetMyself()->GetMatchInstance(), m->GetInstance(0));
    EXPECT_EQ(m->GetInstance(0)->GetMatcherCount(), 1);
    EXPECT_EQ(info->GetMatcherCount(), 1);
    // The user update comes before the answer.
    EXPECT_EQ(seen.front().event, RoomSession::EVENT_USER_UPDATE);

    // The repeated request is answered with the matchers-full code and must not charge again:
    // wealth stays at 50000 - 500 = 49500.
    EXPECT_EQ(sign(s), sim::match::SIGN_MATCHERS_FULL) << "a second sign-up";
    EXPECT_EQ(alice().rec.wealth, 49500);

    ASSERT_EQ(quit(s), sim::match::QUIT_OK);
    EXPECT_EQ(alice().rec.wealth, 50000);
    EXPECT_EQ(link->myself()->GetWealth(), 50000) << "and after the refund";
    EXPECT_FALSE(s->GetMyself()->GetMatchInstance());
    EXPECT_EQ(s->GetMyself()->GetMatchInstIndex(), SessionUser::NO_MATCH_INSTANCE);
    EXPECT_EQ(m->GetInstance(0)->GetMatcherCount(), 0);
    // Without a sign-up there is no fee to return, so a second quit must not raise wealth above
    // 50000.
    EXPECT_EQ(quit(s), sim::match::QUIT_NOT_ALLOW) << "quitting what one is not signed up for";
    EXPECT_EQ(alice().rec.wealth, 50000);

    // The server time follows the match's clock.
    const auto before = s->GetServerTime();
    // Twelve seconds on the manual clock must appear as exactly 12000 ms. A server time taken from
    // the system clock would fail, as hardly any real time passes here.
    advance(12);
    s->SendSysSync();
    EXPECT_EQ(s->GetServerTime().msec - before.msec, 12000);
}

TEST_F(MatchRoomsTest, RefusalsLeaveTheWorldAsItWas) {
    // One sign-up attempt: what to change on alice beforehand, whether to lock her wealth, and the
    // answer expected. The rows share one world, so each must leave it as it found it.
    struct Case {
        const char* what;
        int roomId;
        sim::Change take;  // applied before the sign-up, given back after
        bool lockWealth;
        int code;
    };
    sim::Change allHorns;
    // Alice starts with three of item 2, so this leaves none, while the -2 below leaves exactly
    // the one the fee asks for.
    allHorns.items[2] = -3;
    sim::Change twoHornsTaken;
    twoHornsTaken.items[2] = -2;  // one left: enough
    sim::Change diamonds;
    // Of her 20 diamonds one remains, short of the fee of 2 in room 52811. In the same way the
    // first row leaves 50000 - 49600 = 400 wealth against a fee of 500.
    diamonds.diamond = -19;
    const Case cases[] = {
        {"wealth short", 52810, sim::Change::ofWealth(-49600), false, sim::match::SIGN_WEALTH_NOT_ENOUGH},
        {"wealth locked", 52810, {}, true, sim::match::SIGN_WEALTH_LOCKED},
        {"diamonds short", 52811, diamonds, false, sim::match::SIGN_DIAMOND_NOT_ENOUGH},
        {"no fee item", 52812, allHorns, false, sim::match::SIGN_HAS_NO_ITEM},
        {"invitation only", 52813, {}, false, sim::match::SIGN_NO_QUALIFICATION},
        {"continuation only", 52814, {}, false, sim::match::SIGN_NO_QUALIFICATION},
        {"one fee item is enough", 52812, twoHornsTaken, false, sim::match::SIGN_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = enter(c.roomId);
        ASSERT_TRUE(world->apply(10001, c.take));
        alice().wealthLocked = c.lockWealth;
        // A copy, not a reference, taken after the row's change and lock are in place. The
        // comparisons below therefore see only what the sign-up itself did.
        const sim::WorldUser before = alice();
        const int64_t code = sign(s);
        EXPECT_EQ(code, c.code);
        if (c.code != sim::match::SIGN_OK) {
            EXPECT_EQ(alice().rec.wealth, before.rec.wealth);
            EXPECT_EQ(alice().rec.diamond, before.rec.diamond);
            EXPECT_EQ(alice().itemCount(2), before.itemCount(2));
            EXPECT_TRUE(sim::match::signedRooms(alice()).empty());
            EXPECT_FALSE(s->GetMyself()->GetMatchInstance());
        } else {
            EXPECT_EQ(alice().itemCount(2), 0) << "the fee item is taken";
            ASSERT_EQ(quit(s), sim::match::QUIT_OK);
            EXPECT_EQ(alice().itemCount(2), 1) << "and given back";
        }
        alice().wealthLocked = false;
        sim::Change back;
        // back starts empty, so the merge makes it equal to the row's change, and flipping the
        // signs gives its inverse: -49600 wealth becomes +49600. Only wealth, diamonds and items
        // are flipped; a row that changes anything else needs its own undo.
        ASSERT_TRUE(back.merge(c.take));
        back.wealth = -back.wealth, back.diamond = -back.diamond;
        for (auto& [id, n] : back.items) n = -n;
        ASSERT_TRUE(world->apply(10001, back));
    }
}

TEST_F(MatchRoomsTest, TheSignUpWindowClosesWhenTheMatchStartsAndTheNextOneIsPreparing) {
    auto s = enter(52810);
    auto m = s->GetGameRoom()->GetMatch();
    seen.clear();
    // Exactly the whole sign-up time shown at login, so this single step reaches the start.
    advance(330);
    // Nobody signed up: the match starts, the next one prepares, and the empty match ends on the next step.
    EXPECT_EQ(stages(), (std::vector<int>{sim::match::MATCHING, sim::match::PREPARE}));
    seen.clear();
    advance(0.1);
    EXPECT_EQ(stages(), (std::vector<int>{sim::match::ENDING}));
    ASSERT_EQ(m->GetInstanceCount(), 2u);
    EXPECT_EQ(m->GetPrepareInstance(), m->GetInstance(1));
    // The instance now preparing does not take sign-ups yet, and the refusal must cost nothing.
    EXPECT_EQ(sign(s), sim::match::SIGN_PREPARE);
    EXPECT_EQ(alice().rec.wealth, 50000);
    seen.clear();
    // Together with the 0.1 above this makes ten seconds since the start. Only then does instance
    // 1 open, and the sign-up below lands there and not in the old instance 0.
    advance(9.9);
    EXPECT_EQ(stages(), (std::vector<int>{sim::match::ACCEPTSIGN})) << "instance 0 closes without an event";
    EXPECT_EQ(m->GetInstance(1)->GetMatchStage(), sim::match::ACCEPTSIGN);
    EXPECT_EQ(sign(s), sim::match::SIGN_OK);
    EXPECT_EQ(s->GetMyself()->GetMatchInstIndex(), 1);
}

TEST_F(MatchRoomsTest, NoticesThenMatchingSeatsTheMatcherAndTheEndPaysThePrize) {
    auto s = enter(52810);
    auto m = s->GetGameRoom()->GetMatch();
    ASSERT_EQ(sign(s), sim::match::SIGN_OK);
    s->SendConfirmEntryMatch();
    // Inside the entry window the game may sit down before the start: the table waits.
    seen.clear();
    // Neither a table nor a chair is named, so the room picks the place.
    s->SendSitdown(native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID, "");
    run();
    ASSERT_EQ(lastCode(RoomSession::USER_SITDOWN), 0);
    ASSERT_EQ(rooms->tables(52810).size(), 1u);
    auto table = rooms->tables(52810).front();
    // Runs whatever the table has to do until nothing is left. The loop ends because a table
    // waiting for the start deals no cards.
    while (table->runNext()) {
    }
    EXPECT_EQ(table->roundsPlayed(), 0);
    EXPECT_EQ(table->round().scene(), sim::scene::FREE) << "nothing is dealt before the start";

    seen.clear();
    // Of the 330 seconds 300 remain, which is the five minutes named in the message. The next 239
    // lead to 61 seconds left and must stay silent; one more second reaches 60 and brings the
    // second notice.
    advance(30);
    auto msgs = take(RoomSession::EVENT_ROOM_MSG);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(eventArg<int64_t>(msgs[0].args, 0), GD::MSG_TYPE_MATCH);
    EXPECT_EQ(eventArg<int64_t>(msgs[0].args, 1), GD::MSG_FLAG_SHOW_SCROLLER);
    EXPECT_NE(eventArg<std::string>(msgs[0].args, 2).find("5分钟"), std::string::npos);
    seen.clear();
    advance(239);
    EXPECT_TRUE(take(RoomSession::EVENT_ROOM_MSG).empty());
    advance(1);
    msgs = take(RoomSession::EVENT_ROOM_MSG);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(eventArg<int64_t>(msgs[0].args, 1), GD::MSG_FLAG_SHOW_INFO);
    EXPECT_EQ(m->GetInstance(0)->GetMatchStageRemainSeconds(), 60);

    seen.clear();
    advance(60);
    EXPECT_EQ(stages(), (std::vector<int>{sim::match::MATCHING, sim::match::PREPARE}));
    EXPECT_TRUE(s->GetMyself()->HasMatchFlags(GD::USER_MATCH_FLAG_MATCHER));
    // The flag is on the user before the status arrives.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().event, RoomSession::EVENT_USER_UPDATE);
    EXPECT_EQ(quit(s), sim::match::QUIT_MATCHING);

    // The round is played out (the table plays a silent client's turns when its time runs out).
    for (int n = 0; n < 200000 && table->roundsPlayed() < 1; ++n)
        if (!table->runNext()) break;
    ASSERT_EQ(table->roundsPlayed(), 1);
    auto link = native::RoomSessionTable::of(s);
    const int chair = link->myself()->GetChairId();
    const auto totals = table->totals();
    // The place is one plus the number of seats with a strictly higher total, so equal totals
    // share the better place. With totals 6, 2, 2 and -10, both seats holding 2 come second.
    int place = 1;
    for (int t : totals)
        if (t > totals[static_cast<size_t>(chair)]) ++place;
    // Read after the fee was taken and before the step that pays the prize, so the differences
    // below are the prize alone.
    const int64_t wealth = alice().rec.wealth, tickets = alice().rec.awardTicket;
    seen.clear();
    advance(0.5);
    auto ended = take(RoomSession::EVENT_MATCH_ENDED);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(eventArg<int64_t>(ended[0].args, 0), place);
    EXPECT_TRUE(s->GetMyself()->HasMatchFlags(GD::USER_MATCH_FLAG_FINISHED));
    // The amounts follow the room's reward text, and each possible place has its branch, so the
    // test does not depend on how the seeded round turns out.
    if (place == 1) {
        EXPECT_EQ(alice().rec.wealth, wealth + 5000);
        EXPECT_EQ(alice().rec.awardTicket, tickets + 5);
    } else if (place <= 3) {
        EXPECT_EQ(alice().rec.wealth, wealth + 2000);
        EXPECT_EQ(alice().itemCount(701), 2);
    } else {
        EXPECT_EQ(alice().rec.awardTicket, tickets + 1);
    }
    EXPECT_EQ(link->myself()->GetWealth(), alice().rec.wealth) << "the seat shows the prize";
    EXPECT_TRUE(sim::match::signedRooms(alice()).empty()) << "the sign-up is used up";
    EXPECT_EQ(stages(), (std::vector<int>{sim::match::ENDING}));
    // No second round at a match table.
    for (int n = 0; n < 1000 && table->runNext(); ++n) {
    }
    EXPECT_EQ(table->roundsPlayed(), 1);

    seen.clear();
    // Ten seconds on, the ended instance lets go of its players: index and finished flag are
    // reset, and the next instance is the one to sign up for.
    advance(10);
    EXPECT_EQ(s->GetMyself()->GetMatchInstIndex(), SessionUser::NO_MATCH_INSTANCE);
    EXPECT_FALSE(s->GetMyself()->HasMatchFlags(GD::USER_MATCH_FLAG_FINISHED));
    EXPECT_EQ(m->GetPrepareInstance(), m->GetInstance(1));
}

TEST_F(MatchRoomsTest, ALoopMatchTakesPlayersWhileItPlays) {
    auto s = enter(52811);
    auto m = s->GetGameRoom()->GetMatch();
    EXPECT_EQ(s->GetGameRoom()->GetRoomOption() & GD::ROOM_OPT_MATCH_TABLE_FOR_USER, GD::ROOM_OPT_MATCH_TABLE_FOR_USER);
    // Enough to bring this room into its playing stage. Unlike in the other room, the instance
    // being played remains the one that accepts sign-ups.
    advance(30);
    ASSERT_EQ(m->GetInstance(0)->GetMatchStage(), sim::match::MATCHING);
    EXPECT_EQ(m->GetPrepareInstance(), m->GetInstance(0));
    EXPECT_EQ(rt->objectMgr().GetRoom(52811)->GetValidTime().msec, 0) << "a loop match runs all day";
    ASSERT_EQ(sign(s), sim::match::SIGN_OK);
    EXPECT_EQ(alice().rec.diamond, 20 - 2);
    EXPECT_TRUE(s->GetMyself()->HasMatchFlags(GD::USER_MATCH_FLAG_MATCHER));
    // The table is looked for without draining the queue, so it must exist as soon as the request
    // returns. The sit-down that follows has to use it and not open a second one.
    s->SendMatchTable();
    ASSERT_EQ(rooms->tables(52811).size(), 1u);
    seen.clear();
    s->SendSitdown(native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID, "");
    run();
    EXPECT_EQ(lastCode(RoomSession::USER_SITDOWN), 0);
    ASSERT_EQ(rooms->tables(52811).size(), 1u) << "seated at the table asked for";
    EXPECT_EQ(native::RoomSessionTable::of(s)->table(), rooms->tables(52811).front()->table());
    EXPECT_EQ(m->GetInstance(0)->GetMatchingUserCount(), 1);

    // Played out, the player is finished and may sign up again while the match goes on.
    auto table = rooms->tables(52811).front();
    for (int n = 0; n < 200000 && table->roundsPlayed() < 1; ++n)
        if (!table->runNext()) break;
    ASSERT_EQ(table->roundsPlayed(), 1);
    seen.clear();
    advance(0.5);
    ASSERT_EQ(take(RoomSession::EVENT_MATCH_ENDED).size(), 1u);
    EXPECT_TRUE(s->GetMyself()->HasMatchFlags(GD::USER_MATCH_FLAG_FINISHED));
    EXPECT_EQ(m->GetInstance(0)->GetMatchStage(), sim::match::MATCHING) << "a loop match plays its whole time";
    // Read after the match ended for her, so a prize cannot blur the check on the second fee.
    const int64_t diamonds = alice().rec.diamond;
    ASSERT_EQ(sign(s), sim::match::SIGN_OK);
    EXPECT_EQ(alice().rec.diamond, diamonds - 2) << "each run pays its fee";
    EXPECT_TRUE(s->GetMyself()->HasMatchFlags(GD::USER_MATCH_FLAG_MATCHER));
    EXPECT_FALSE(s->GetMyself()->HasMatchFlags(GD::USER_MATCH_FLAG_FINISHED));
    seen.clear();
    s->SendSitdown(native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID, "");
    run();
    EXPECT_EQ(lastCode(RoomSession::USER_SITDOWN), 0);
    EXPECT_EQ(rooms->tables(52811).size(), 2u) << "a new table for the new run";
    // Signing up again and sitting down must also take her away from the finished table, which now
    // has no client left.
    EXPECT_EQ(table->clientCount(), 0);
}

// Being logged in to the room is not enough for a seat. The refusal must come before a table is
// opened, or an empty one would be left behind.
TEST_F(MatchRoomsTest, ASitDownOutsideAMatchIsRefused) {
    auto s = enter(52810);
    seen.clear();
    s->SendSitdown(native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID, "");
    run();
    EXPECT_EQ(lastCode(RoomSession::USER_SITDOWN), 3);
    EXPECT_TRUE(rooms->tables(52810).empty());
}

TEST_F(MatchRoomsTest, TheRoomChecksTheLoginsCredentials) {
    struct Case {
        const char* what;
        std::function<void(RoomSession&)> login;
        int64_t code;  // -1: logged in
    };
    const Case cases[] = {
        {"password", [this](RoomSession& s) { s.SendLogin(10001, rt->myself().GetPasswd(), "", "d"); }, -1},
        {"wrong password", [](RoomSession& s) { s.SendLogin(10001, std::string(32, 'a'), "", "d"); },
         native::LoginResult::LOGIN_ERR_PASS_WRONG},
        {"unknown user", [](RoomSession& s) { s.SendLogin(4242, std::string(32, 'a'), "", "d"); },
         native::LoginResult::LOGIN_ERR_USER_NOT_EXIST},
        {"unknown guest", [](RoomSession& s) { s.SendGuestLogin("no-such-serial"); },
         native::LoginResult::LOGIN_ERR_USER_NOT_EXIST},
        {"stale token", [](RoomSession& s) { s.SendLoginWithToken(10001, "not-a-token", "", "d"); },
         native::LoginResult::LOGIN_ERR_ACCESS_TOKEN_WRONG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The session is made by hand because enter() would log in with alice's valid password.
        // Only the two events that tell success from failure are recorded.
        auto s = rt->sessionMgr().CreateRoomSession(rt->objectMgr().GetRoom(52810));
        seen.clear();
        for (int e : {RoomSession::EVENT_LOGIN_ERROR, RoomSession::EVENT_INFO_INIT_FINISHED})
            s->RegisterScriptHandler(e, [this, e](const EventArgs& a) { seen.push_back({e, a}); });
        s->Connect(0);
        run();
        c.login(*s);
        run();
        // On success no error event arrives, so lastCode() gives -1, the value the first row
        // expects.
        EXPECT_EQ(lastCode(RoomSession::EVENT_LOGIN_ERROR), c.code);
        EXPECT_EQ(take(RoomSession::EVENT_INFO_INIT_FINISHED).size(), c.code < 0 ? 1u : 0u);
        // The match data is filled in by a successful login; a refused one must leave the room
        // without it.
        EXPECT_EQ(s->GetGameRoom()->GetMatch() != nullptr, c.code < 0);
    }
}

TEST_F(MatchRoomsTest, ASignUpOutlivesARestartOfTheWorld) {
    auto s = enter(52810);
    ASSERT_EQ(sign(s), sim::match::SIGN_OK);
    // Neither the first login nor a sign-up made inside the room sends the plaza notice, so the
    // one found after the restart comes from the new login.
    EXPECT_TRUE(plazaEvents.empty());

    // Reopens the world from the same folder. plazaEvents is emptied on the way, before the login.
    start();
    ASSERT_EQ(plazaEvents.size(), 1u);
    auto list = eventArg<std::shared_ptr<native::NativeList<int64_t>>>(plazaEvents[0], 0);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->at(0), 52810);
    s = enter(52810);
    // Entering is enough to get the place back, with no new sign-up. Wealth still at 49500 shows
    // that the fee was not charged a second time.
    ASSERT_TRUE(s->GetMyself()->GetMatchInstance());
    EXPECT_EQ(s->GetMyself()->GetMatchInstance(), s->GetGameRoom()->GetMatch()->GetPrepareInstance());
    EXPECT_EQ(s->GetGameRoom()->GetMatch()->GetInstance(0)->GetMatcherCount(), 1);
    EXPECT_EQ(alice().rec.wealth, 49500);
    ASSERT_EQ(quit(s), sim::match::QUIT_OK);
    EXPECT_EQ(alice().rec.wealth, 50000) << "the fee kept with the sign-up comes back";
}

TEST(MatchConfig, BadRecordsAreRefusedAndPrizesReadAsTheRewardText) {
    // In nlohmann::json a braced list becomes an object when each element is a pair starting with
    // a string, and an array otherwise. So {{"mode", 7}} is an object and {3, 2} an array. The
    // rows cover values out of range, a fee type with a zero fee, a reversed range of places, a
    // negative prize, an item key that is not a number, and a value that is no object at all.
    const nlohmann::json bad[] = {
        {{"mode", 7}},
        {{"feeType", 9}},
        {{"feeType", 2}, {"feeValue", 0}},
        {{"feeValue", -5}},
        {{"acceptSignSeconds", 0}},
        {{"rounds", 0}},
        {{"prizes", {{{"place", 6}, {"wealth", 1}}}}},
        {{"prizes", {{{"places", {3, 2}}, {"wealth", 1}}}}},
        {{"prizes", {{{"place", 1}, {"wealth", -1}}}}},
        {{"prizes", {{{"place", 1}, {"items", {{"x", 1}}}}}}},
        "not a record",
    };
    for (const auto& j : bad) EXPECT_ANY_THROW(sim::MatchConfig::parse(j)) << j.dump();
    const auto ok = sim::MatchConfig::parse(
        {{"prizes", {{{"place", 1}, {"wealth", 500}, {"ticket", 5}}, {{"places", {2, 4}}, {"items", {{"701", 2}}}}}}});
    // Each prize gives one line, a single place as "1" and a range as "2-4", with zero amounts
    // left out and items written by their id.
    EXPECT_EQ(ok.rewardText(), "1 <wealth>500 <ticket>5\n2-4 <701>2");
    // A room whose match record is broken is left out.
    const auto rooms = sim::SimRooms::parse({{"rooms", {{{"id", 1}, {"scoreType", 4}, {"match", {{"mode", 9}}}}}}});
    // The broken record does not make the whole parse throw, as it does when a match record is
    // parsed directly: the room is dropped, and here it was the only one.
    EXPECT_TRUE(rooms.empty());
}

}  // namespace
