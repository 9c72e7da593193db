/*
 * Drives one table visit from outside and checks what the core makes of it: native frame, room
 * session and hall events go in, game events and exit requests come out. The fixture supplies
 * client, table, session and core; game events the core posts are collected in posted, and exits()
 * tells how often the runtime was asked to close. Most tests clear posted right before the step
 * they judge, so set-up noise does not count. Core state carries over between steps of one test,
 * such as the dealt round, the system kick and the held client, so the order of steps inside a
 * test matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "baohuang/views/GameItems.h"
#include "baohuang/views/GameTaskMgr.h"
#include "baohuang/views/GameTip.h"
#include "engine/base/Log.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/HallContext.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "native/RoomSession.h"
#include "support/PacketBuilder.h"
#include "support/TableVisitFixture.h"

namespace {

using namespace baohuang;
using Frame = native::GameFrame;
using native::EventArgs;
using nlohmann::json;
using testsupport::Body;

class GameCoreTest : public testsupport::TableVisitFixture {
protected:
    // Sends through the client rather than calling the core, so the registration and the error
    // handling around each handler are exercised too.
    void fire(int frameEvent, const EventArgs& args = {}) { client->FireEvent(frameEvent, args); }
    // Only the part of a scene packet a free table carries; box mode as given.
    void enterScene(bool boxMode) {
        // The field order is the wire layout the scene handler reads, so fields can't be moved or
        // dropped. Only the flag in the middle varies between tests.
        Body b;
        b.u32(5).u16(20).u32(7).u16(25).b(boxMode).u32(600).u32(2).u16(11).u16(12).u16(13).i32x5({});
        client->DeliverScenePacket(0, b.packet(0));
        // Whatever entering the scene posted is dropped, so a test sees just the events of its own
        // next step.
        posted.clear();
    }
    void leaveMySeat() {
        // The user is fetched before the chair is emptied and travels in the event, because the
        // handler runs when the table no longer has anyone on chair 2.
        auto me = client->GetMyself();
        table->ClearChair(2);
        fire(Frame::EVENT_USER_LEFT, {me});
    }
};

// Compares the registration tables with what was really registered, then sends one real packet
// through the whole chain.
TEST_F(GameCoreTest, EveryRegistrationTableRowHearsItsEventFromItsSource) {
    using R = GameCore::Registration;
    const auto frame = core->GetFrameReg();
    // The row counts make an added or removed registration show up here even when the sampled rows
    // below still match.
    EXPECT_EQ(frame.size(), 24u);
    EXPECT_EQ(frame.front(), (R{Frame::FRAME_INIT_COMPLETE, "handleFrameInitComplete"}));
    EXPECT_EQ(frame.back(), (R{Frame::EVENT_FRAME_REINIT, "handleReInit"}));
    const auto clientReg = core->GetClientReg();
    // An ASSERT, since the fixed indexes 7 and 8 below would read out of bounds in a shorter
    // table.
    ASSERT_EQ(clientReg.size(), 14u);
    EXPECT_EQ(clientReg[7], (R{GameClient::GAME_EVENT_DENGJI, "handleDengJi"}));
    EXPECT_EQ(clientReg[8], (R{GameClient::GAME_EVENT_GUARD_INFO, "handleGuardInfo"}));
    EXPECT_EQ(core->GetRoomReg(),
              (std::vector<R>{{native::RoomSession::USER_SITDOWN, "handleUserSitRet"},
                              {native::RoomSession::EVENT_UPDATE_QUEST_PROGRESS, "handleUpdateQuestProgress"},
                              {native::RoomSession::EVENT_CONNECT_CLOSED, "handleConnectClosed"}}));
    // The two short tables are compared whole, so their row order is pinned as well as their
    // content.
    EXPECT_EQ(core->GetHallReg(), (std::vector<R>{{hall::HallEventType::EVENT_TASK, "handleTask"},
                                                  {hall::HallEventType::EVENT_TASK_ONE_KEY_COLLECTION,
                                                   "handleTaskOneKeyCollection"}}));
    // The tables only say what should be registered; this map holds what the core did register per
    // source, and the sizes must agree: 24, 14, 3 and 2.
    const auto& reg = core->registrations();
    EXPECT_EQ(reg.at(GameCore::_GameFrame).size(), 24u);
    EXPECT_EQ(reg.at(GameCore::_GameClient).size(), 14u);
    EXPECT_EQ(reg.at(GameCore::_RoomSession).size(), 3u);
    EXPECT_EQ(reg.at(GameCore::_Hall).size(), 2u);
    EXPECT_TRUE(client->HasScriptHandler(Frame::FRAME_INIT_COMPLETE));
    EXPECT_TRUE(session->HasScriptHandler(native::RoomSession::USER_SITDOWN));

    // A deal reaches the core through the client's own packet handler.
    client->FireEvent(Frame::EVENT_GAME_OPCODE,
                      {std::make_shared<native::ClientPacket>(testsupport::gameStart(5, 1, {0x11}, {33, 33, 33, 33, 33}))});
    // One deal packet gives exactly one game event. The round flag set here is what later decides
    // whether a box result is shown.
    EXPECT_EQ(names(), std::vector<std::string>{GameEvents::E_GAME_START});
    EXPECT_TRUE(core->isRoundStarted());
}

// Table-driven mapping from incoming event to posted game event. Rows calling core->handle...
// directly skip the client's packet decoding and test only the handler.
TEST_F(GameCoreTest, NativeAndClientEventsBecomeTheirGameEvents) {
    auto other = seat(4, 77);
    // One row: how to send, which event name must come out, and an optional look at its payload.
    // An empty check means the name alone is compared.
    struct Case {
        const char* what;
        std::function<void()> send;
        const char* expected;  // nullptr: nothing is posted
        std::function<void(const testsupport::Posted&)> check;
    };
    // The lambdas capture by reference, so the rows depend on the seated user and the fixture and
    // must be run within this test, as the loop below does.
    const Case cases[] = {
        {"init", [&] { fire(Frame::FRAME_INIT_COMPLETE); }, GameEvents::E_GAME_INIT,
         [](const auto& p) { EXPECT_FALSE(p.payload.has_value()); }},
        {"come", [&] { fire(Frame::EVENT_USER_COME, {other}); }, GameEvents::E_GAME_USER_COME,
         [&](const auto& p) { EXPECT_EQ(p.template as<UserPayload>(), other); }},
        {"sit", [&] { fire(Frame::EVENT_USER_SIT, {other}); }, nullptr, {}},
        {"ready", [&] { fire(Frame::EVENT_USER_READY, {other}); }, GameEvents::E_GAME_USER_READY, {}},
        {"lookon", [&] { fire(Frame::EVENT_USER_LOOKON, {other}); }, nullptr, {}},
        {"play", [&] { fire(Frame::EVENT_USER_PLAY, {other}); }, nullptr, {}},
        {"player call", [&] { fire(Frame::EVENT_PLAYER_CALL, {int64_t{1}}); }, nullptr, {}},
        {"kicked by master", [&] { fire(Frame::EVENT_KICKED_BY_MASTER); }, nullptr, {}},
        {"kicked by user", [&] { fire(Frame::EVENT_KICKED_BY_USER); }, nullptr, {}},
        {"complaint", [&] { fire(Frame::EVENT_COMPLAIN); }, nullptr, {}},
        {"offline", [&] { fire(Frame::EVENT_USER_OFFLINE, {other}); }, GameEvents::E_USER_OFFLINE,
         [](const auto& p) { EXPECT_EQ(p.template as<ChairPayload>().chair, 4); }},
        {"reconnected", [&] { fire(Frame::EVENT_USER_RECONNECTED, {other}); }, GameEvents::E_USER_RECCONNECT,
         [](const auto& p) { EXPECT_EQ(p.template as<ChairPayload>().chair, 4); }},
        {"stand-up request", [&] { fire(Frame::EVENT_STAND_UP_REQ, {other, std::string("dismiss?")}); },
         GameEvents::E_STAND_UP_REQ,
         [&](const auto& p) {
             // The checks are generic lambdas, so p has a dependent type and as<...> needs the
             // template keyword to parse.
             EXPECT_EQ(p.template as<StandUpReqPayload>().user, other);
             EXPECT_EQ(p.template as<StandUpReqPayload>().msg, "dismiss?");
         }},
        {"stand-up answer", [&] { fire(Frame::EVENT_STAND_UP_ANS, {int64_t{1}, other}); }, GameEvents::E_STAND_UP_ANS,
         [&](const auto& p) {
             // The answer comes first and the user second here, the reverse of the request above,
             // where the user leads.
             EXPECT_EQ(p.template as<StandUpAnsPayload>().answer, 1);
             EXPECT_EQ(p.template as<StandUpAnsPayload>().disagreeUser, other);
         }},
        {"system message", [&] { fire(Frame::EVENT_SYS_MSG, {int64_t{1}, int64_t{2}, std::string("hi")}); }, nullptr, {}},
        {"sit-down answer", [&] { session->FireEvent(native::RoomSession::USER_SITDOWN, {int64_t{3}}); },
         GameEvents::E_EVENT_USER_SITDOWN, [](const auto& p) { EXPECT_EQ(p.template as<SitDownPayload>().code, 3); }},
        {"tuoguan", [&] { core->handleTuoGuan({int64_t{3}, true}); }, GameEvents::E_TUOGUAN,
         [](const auto& p) {
             EXPECT_EQ(p.template as<TuoGuanPayload>().chairId, 3);
             EXPECT_TRUE(p.template as<TuoGuanPayload>().tuoGuan);
         }},
        {"short message", [&] { core->handleShortMsg({int64_t{1}, int64_t{6}}); }, GameEvents::E_SHORTMSG,
         [](const auto& p) { EXPECT_EQ(p.template as<ShortMsgPayload>().msgType, 6); }},
        {"rank", [&] { core->handleUserRank({}); }, GameEvents::E_USERRANK, {}},
        {"pass", [&] { core->handlePass({int64_t{0}, int64_t{4}}); }, GameEvents::E_PASS,
         [](const auto& p) {
             // Two different chairs, 0 and 4, make a swap of the two arguments visible.
             EXPECT_EQ(p.template as<PassPayload>().curChairID, 0);
             EXPECT_EQ(p.template as<PassPayload>().chairiD, 4);
         }},
        {"out card", [&] { core->handleOutCard({int64_t{2}, CardList{0x11, 0x12}, true}); }, GameEvents::E_OUTCARD,
         [](const auto& p) {
             EXPECT_EQ(p.template as<OutCardPayload>().cardList, (CardList{0x11, 0x12}));
             EXPECT_TRUE(p.template as<OutCardPayload>().gameEnd);
         }},
        {"game end", [&] { core->handleGameEnd({int64_t{1}, std::vector<int64_t>{1, 2, 3, 4, -10}}); },
         GameEvents::E_GAME_RESULT,
         [](const auto& p) { EXPECT_EQ(p.template as<GameResultPayload>().scores.back(), -10); }},
        {"deng ji", [&] { core->handleDengJi({std::any(), true}); }, GameEvents::E_DENG_JI,
         [](const auto& p) { EXPECT_TRUE(p.template as<DengJiPayload>().ascended); }},
        {"guard", [&] { core->handleGuardInfo({}); }, GameEvents::E_GUARD, {}},
        {"protect revolt", [&] { core->handleProtectRevoltResult({true, false}); }, GameEvents::E_PROTECT_REVOLT_RESULT,
         [](const auto& p) {
             // One flag is true and the other false for the same reason: equal values would hide
             // an exchange of the two.
             EXPECT_TRUE(p.template as<ProtectRevoltResultPayload>().guardProtectsOpenly);
             EXPECT_FALSE(p.template as<ProtectRevoltResultPayload>().commonersRevolt);
         }},
        {"kick", [&] { core->handleKick({int64_t{1}, true}); }, GameEvents::E_KICK,
         [](const auto& p) { EXPECT_EQ(p.template as<KickPayload>().chair, 1); }},
        {"protect single", [&] { core->handleProtectRevoltSingle({}); }, GameEvents::E_PROTECT_REVOLT_SINGLE, {}},
        {"game play", [&] { core->handleGamePlay({}); }, GameEvents::E_GAMEPLAY, {}},
        {"revolt single", [&] { core->handleRevoltSingle({int64_t{3}}); }, GameEvents::E_REVOLT_SINGLE,
         [](const auto& p) { EXPECT_EQ(p.template as<RevoltSinglePayload>().chair, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty record, otherwise the count of one below would include the
        // rows before it.
        posted.clear();
        c.send();
        // Rows with nullptr are events the core hears but passes on to no view; they must leave
        // the loop before posted[0] is touched.
        if (!c.expected) {
            EXPECT_TRUE(posted.empty());
            continue;
        }
        // Exactly one event per row, and an ASSERT because posted[0] is read next. A failure here
        // ends the whole test, so the remaining rows do not run.
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].name, c.expected);
        // An empty std::function is false in a condition, and calling it would throw
        // std::bad_function_call.
        if (c.check) c.check(posted[0]);
    }
}

// Walks the roads of an ordinary table within a single visit; the box table has its own tests
// below. The road that leaves comes last because it drops the client, after which the core has
// nothing to work with.
TEST_F(GameCoreTest, MyOwnSeatVacatedTakesOneOfFourRoads) {
    // Changing table: nothing at all.
    client->setIsChangeTable(true);
    // The changing-table flag wins over everything else: the seat is emptied, yet no event is
    // posted and no exit is asked.
    leaveMySeat();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(exits(), 0);

    // After a system kick at an ordinary table: the scene shows the message.
    client->setIsChangeTable(false);
    table->SetChair(2, client->GetMyself());
    // The kick arrives before the seat is vacated. It only stores the flag and the result code,
    // and the later EVENT_USER_LEFT decides what to show.
    fire(Frame::EVENT_KICKED_BY_SYSTEM, {int64_t{1}});
    EXPECT_TRUE(core->isKickedBySystem());
    EXPECT_EQ(core->resultId(), 1);
    leaveMySeat();
    EXPECT_EQ(names(), std::vector<std::string>{GameEvents::E_EVENT_KICKED_BY_SYS});
    // No exit yet: the scene still has to show the message, and leaving is left to it.
    EXPECT_EQ(exits(), 0);
    core->kickedBySystem();
    EXPECT_FALSE(core->isKickedBySystem());
    // kickedBySystem() consumes the flag but keeps the result code, so the reason can still be
    // read after the kick was handled.
    EXPECT_EQ(core->resultId(), 1);

    // Otherwise: straight out.
    posted.clear();
    // The previous road emptied chair 2, so the user has to be seated again before the seat can be
    // vacated once more.
    table->SetChair(2, client->GetMyself());
    leaveMySeat();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(exits(), 1);
    // Leaving straight away also lets go of the client, unlike gameExit(), which keeps it.
    EXPECT_FALSE(core->hasClient());
}

TEST_F(GameCoreTest, MyOwnSeatVacatedAtABoxTableShowsTheResultOnceARoundWasDealt) {
    enterScene(true);
    // Empty arguments are enough to mark a round as dealt. This is the condition for the box
    // result below.
    core->handleGameStart({});
    posted.clear();
    leaveMySeat();
    // The order counts: the dismiss request comes first, then the result. With a result on screen
    // the table must stay open, hence no exit.
    EXPECT_EQ(names(), (std::vector<std::string>{GameEvents::E_REQ_SHOWDISMISS, GameEvents::E_BOX_RESULT}));
    EXPECT_EQ(exits(), 0);
}

TEST_F(GameCoreTest, MyOwnSeatVacatedAtABoxTableBeforeAnyRoundLeaves) {
    // Same table but no deal, so there is no result to show and the core leaves after the dismiss
    // request.
    enterScene(true);
    leaveMySeat();
    EXPECT_EQ(names(), std::vector<std::string>{GameEvents::E_REQ_SHOWDISMISS});
    EXPECT_EQ(exits(), 1);
}

// Taken off a box table by the system (the box dismissed early, ...): the
// reason is shown and its OK leaves, whether or not a round was dealt.
TEST_F(GameCoreTest, MyOwnSeatVacatedAtABoxTableByTheSystemShowsWhy) {
    namespace E = GameEvents;
    // dealt and dismissedFirst choose which set-up steps run before the kick; expected lists only
    // what vacating the seat posts afterwards.
    struct Case {
        const char* what;
        bool dealt;
        bool dismissedFirst;
        std::vector<std::string> expected;
    };
    // In the third row the dismissal has already posted the box result and ended the round, so
    // vacating the seat must not post it again, while the kick reason still follows.
    const Case cases[] = {
        {"before any round", false, false, {E::E_REQ_SHOWDISMISS, E::E_EVENT_KICKED_BY_SYS}},
        {"after a round", true, false, {E::E_REQ_SHOWDISMISS, E::E_BOX_RESULT, E::E_EVENT_KICKED_BY_SYS}},
        {"dismissed after a round", true, true, {E::E_REQ_SHOWDISMISS, E::E_EVENT_KICKED_BY_SYS}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene is entered anew for each row, but the core and the visit are the same, so
        // every row must put back what it changed.
        enterScene(true);
        if (c.dealt) core->handleGameStart({});
        if (c.dismissedFirst) fire(Frame::EVENT_GAME_DISMISS, {int64_t{15}});
        fire(Frame::EVENT_KICKED_BY_SYSTEM, {int64_t{15}});
        // Cleared after the dismissal and the kick. Otherwise the box result of the third row's
        // dismissal would be counted among the events of leaving.
        posted.clear();
        leaveMySeat();
        EXPECT_EQ(names(), c.expected);
        // Even before any round there is no direct exit here, in contrast to the same table
        // without a system kick.
        EXPECT_EQ(exits(), 0);
        EXPECT_TRUE(core->isKickedBySystem());
        EXPECT_EQ(core->resultId(), 15);
        // Clears the kick flag, and the next line fills chair 2 again, so the following row starts
        // without leftovers.
        core->kickedBySystem();
        table->SetChair(2, client->GetMyself());
    }
}

TEST_F(GameCoreTest, AnotherUserLeavingABoxTableShowsTheBoxResultOnlyOnce) {
    enterScene(true);
    core->handleGameStart({});
    auto other = seat(4, 77);
    // Two departures after one deal. The first ends the round and shows the result, the second
    // finds no round and goes without it.
    for (int i = 0; i < 2; ++i) {
        posted.clear();
        table->ClearChair(4);
        fire(Frame::EVENT_USER_LEFT, {other});
        // Puts the user back so that the second pass, and the ordinary table after the loop, have
        // somebody to lose.
        table->SetChair(4, other);
        if (i == 0) {
            EXPECT_EQ(names(), (std::vector<std::string>{GameEvents::E_REQ_SHOWDISMISS, GameEvents::E_BOX_RESULT,
                                                         GameEvents::E_GAME_USER_LEFT}));
            // Chair 4 is already empty when the event arrives, and the payload must still name it
            // for the views to clear the right seat.
            EXPECT_EQ(posted[2].as<ChairPayload>().chair, 4);
        } else {
            EXPECT_EQ(names(), (std::vector<std::string>{GameEvents::E_REQ_SHOWDISMISS, GameEvents::E_GAME_USER_LEFT}));
        }
    }
    // Posting the box result ends the round, and that is what keeps the result from being shown
    // twice.
    EXPECT_FALSE(core->isRoundStarted());
    // At an ordinary table only the chair is passed on.
    enterScene(false);
    table->ClearChair(4);
    fire(Frame::EVENT_USER_LEFT, {other});
    EXPECT_EQ(names(), std::vector<std::string>{GameEvents::E_GAME_USER_LEFT});
}

// The same handler runs twice with only a deal in between, so the extra E_BOX_RESULT can come from
// nothing but the dealt round.
TEST_F(GameCoreTest, DismissPostsTheBoxResultOnlyAfterARound) {
    fire(Frame::EVENT_GAME_DISMISS, {int64_t{0}});
    EXPECT_EQ(names(), std::vector<std::string>{GameEvents::E_REQ_SHOWDISMISS});
    core->handleGameStart({});
    posted.clear();
    fire(Frame::EVENT_GAME_DISMISS, {int64_t{0}});
    EXPECT_EQ(names(), (std::vector<std::string>{GameEvents::E_REQ_SHOWDISMISS, GameEvents::E_BOX_RESULT}));
    // The dismissal uses up the round, which is why a seat vacated after it brings no second
    // result.
    EXPECT_FALSE(core->isRoundStarted());
}

// Wealth matters for everyone seated, score only for the own user. The changed fields are a bit
// mask, so one update can cause two events.
TEST_F(GameCoreTest, WealthOfAnyoneAtMyTableAndOnlyMyOwnScoreArePassedOn) {
    auto onFour = seat(4, 77);
    // Created but never put on a chair, so the update is about somebody outside this table.
    auto stranger = std::make_shared<native::TableUser>(99);
    auto me = client->GetMyself();
    struct Case {
        std::shared_ptr<native::TableUser> user;
        uint32_t fields;
        std::vector<std::string> expected;
    };
    // The last row sets both bits and gives two events, wealth before score. The third row shows
    // that another player's score alone is dropped.
    const Case cases[] = {
        {onFour, native::UserGameFields::WEALTH, {GameEvents::E_EVENT_UPDATE_WEALTH}},
        {stranger, native::UserGameFields::WEALTH, {}},
        {onFour, native::UserGameFields::SCORE, {}},
        {me, native::UserGameFields::SCORE | native::UserGameFields::WEALTH,
         {GameEvents::E_EVENT_UPDATE_WEALTH, GameEvents::E_EVENT_UPDATE_SCORE}},
    };
    for (const auto& c : cases) {
        posted.clear();
        // Replaces the mask for this row; the handler reads it from the user, not from the event's
        // arguments.
        c.user->SetUpdatedFields(c.fields);
        fire(Frame::EVENT_USER_UPDATE, {c.user});
        // The user id is printed on failure, since the rows carry no name of their own.
        EXPECT_EQ(names(), c.expected) << c.user->GetId();
    }
}

TEST_F(GameCoreTest, VoiceLinesNeverBecomeChatText) {
    auto other = seat(4, 77);
    auto chat = [&](const std::string& text) {
        posted.clear();
        fire(Frame::EVENT_USER_CHAT, {std::make_shared<Frame::UserChat>(Frame::UserChat{text, other})});
    };
    // A line starting with the voice marker is swallowed even without a voice handler, so the raw
    // address never appears as chat.
    chat("/voicehttp://voice/1.amr");
    EXPECT_TRUE(posted.empty());
    // Shares only the first five characters with the marker. It must pass as normal text and
    // arrive uncut, with the sender's chair 4.
    chat("/voic hello");
    ASSERT_EQ(names(), std::vector<std::string>{GameEvents::E_GAME_USER_CHAT});
    EXPECT_EQ(posted[0].as<UserChatPayload>().text, "/voic hello");
    EXPECT_EQ(posted[0].as<UserChatPayload>().chair, 4);

    // A voice module decides, and gets the callback that resumes the music.
    std::vector<std::string> played;
    // Once a handler is set, its return value decides: true means the line was taken as voice and
    // no text is posted.
    core->setVoiceChatHandler([&](const std::string& t, std::function<void()> done, const native::TableUser* sender,
                                  const native::GameTable*) {
        played.push_back(t);
        EXPECT_TRUE(static_cast<bool>(done));
        EXPECT_EQ(sender, other.get()) << "the voice rules need to know who sent the line";
        return true;
    });
    chat("anything");
    // This text has no voice marker, so it is the handler's true that keeps it out of the chat.
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(played, std::vector<std::string>{"anything"});
}

// The model builds no view: an item used on nobody asks for the tip by an
// event, and nothing lands in the scene from here.
TEST_F(GameCoreTest, AnItemUseWithoutTargetAsksForTheTipAndOthersCarryDataOnlyWhenDone) {
    auto other = seat(4, 77);
    auto me = client->GetMyself();
    std::vector<std::string> tips;
    // Tips travel under their own event name, so a separate listener collects them. It is tied to
    // the recorder node like any other listener.
    addEvent(kShowTipEvent, recorder.get(), [&tips](engine::EventCustom* e) {
        if (const auto* p = e->getUserDataAs<ShowTipPayload>()) tips.push_back(p->text);
    });
    // Counted before the event, so the comparison below proves that the core itself added no node
    // to the scene.
    const size_t children = scene->getChildren().size();
    // Arguments are result, sender, target and item. The target is a typed but empty pointer,
    // which is the case that asks for the tip.
    fire(Frame::EVENT_INTERACTIVE_ITEM2, {int64_t{1}, me, std::shared_ptr<native::TableUser>(), int64_t{1011}});
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(tips, std::vector<std::string>{GameCore::kItemUseFailed});
    EXPECT_EQ(scene->getChildren().size(), children);

    // A nonzero result with a target is still posted, so that views learn the code, but data_
    // stays empty and must be tested before use.
    fire(Frame::EVENT_INTERACTIVE_ITEM2, {int64_t{2}, me, other, int64_t{1011}});
    ASSERT_EQ(names(), std::vector<std::string>{GameEvents::E_EVENT_INTERACTIVE_ITEM2});
    EXPECT_EQ(posted[0].as<InteractiveItem2Payload>().result_, 2);
    EXPECT_FALSE(posted[0].as<InteractiveItem2Payload>().data_);
    posted.clear();
    fire(Frame::EVENT_INTERACTIVE_ITEM2, {int64_t{0}, me, other, int64_t{1013}});
    // at(0) throws instead of reading past an empty vector. The reference points into posted, so
    // posted must not be cleared until the checks are done.
    const auto& data = posted.at(0).as<InteractiveItem2Payload>().data_;
    ASSERT_TRUE(data);
    // With result 0 the two users become chair numbers: sender on 2, target on 4, next to item
    // 1013.
    EXPECT_EQ(data->fromChair, 2);
    EXPECT_EQ(data->toChair, 4);
    EXPECT_EQ(data->itemId, 1013);
}

TEST_F(GameCoreTest, QuestProgressIsDroppedWhileTheFrameIsReset) {
    // Quest 5 is known and merely accepted, so any completed task found later can only come from
    // the progress message.
    GameTaskMgr::getInstance()->AnalyseTask(json::array(
        {{{"QuestId", 5}, {"Status", native::QuestDefine::QUEST_STATUS_ACCEPT}, {"Events", json::array()}}}));
    // One step past accepted counts as complete. It is an int64_t because native event arguments
    // are checked for their type.
    const int64_t finished = native::QuestDefine::QUEST_STATUS_ACCEPT + 1;
    fire(Frame::EVENT_FRAME_RESET);
    EXPECT_TRUE(core->isFrameReset());
    posted.clear();
    // This message and the one after the re-init are identical; only the reset state between them
    // differs.
    session->FireEvent(native::RoomSession::EVENT_UPDATE_QUEST_PROGRESS,
                       {int64_t{5}, finished, int64_t{1}, int64_t{1}});
    EXPECT_TRUE(posted.empty());
    // A dropped message must not touch the task list either, not just stay silent.
    EXPECT_TRUE(GameTaskMgr::getInstance()->GetCompleteTasks().empty());
    fire(Frame::EVENT_FRAME_REINIT);
    EXPECT_FALSE(core->isFrameReset());
    posted.clear();
    session->FireEvent(native::RoomSession::EVENT_UPDATE_QUEST_PROGRESS,
                       {int64_t{5}, finished, int64_t{1}, int64_t{1}});
    EXPECT_EQ(names(), std::vector<std::string>{GameEvents::E_EVENT_UPDATE_QUEST_PROGRESS});
    // The list is updated along with the event, so a view that reads the tasks on hearing it finds
    // quest 5 complete.
    EXPECT_EQ(GameTaskMgr::getInstance()->GetCompleteTasks().size(), 1u);
}

TEST_F(GameCoreTest, TaskAnswersAreTakenOnlyWhenSuccessfulAndAList) {
    const json task = json::array({{{"QuestId", 9}, {"Status", native::QuestDefine::QUEST_STATUS_ACCEPT + 1},
                                    {"Rewarded", false}}});
    struct Case {
        const char* what;
        bool ok;
        // Held as std::any so that a row can also carry something that is no JSON at all.
        std::any answer;
        bool taken;
    };
    // Only the last row passes all conditions: success flag set, the answer is JSON, it is a list,
    // and the list is not empty.
    const Case cases[] = {
        {"failed", false, task, false},
        {"absent", true, json(), false},
        {"empty list", true, json::array(), false},
        {"refused", true, json{{"IsSuccess", false}, {"Message", "no"}}, false},
        {"wrong JSON type", true, json("text"), false},
        {"not JSON at all", true, std::any(int64_t{3}), false},
        {"a task list", true, task, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The task manager is a shared instance, so it is emptied per row; the count of 0 or 1
        // below then belongs to this row alone.
        GameTaskMgr::getInstance()->Init();
        posted.clear();
        engine::LogCapture log;
        // The wrongly typed answer makes the handler fail inside, and that failure must end in the
        // log and not travel up through the hall bus to the sender.
        EXPECT_NO_THROW(hall::theHallEventMgr().sendUiHandler(
            hall::HallEventType::EVENT_TASK, hall::HallEventArgs::fromValues({c.ok, c.answer, json()})));
        EXPECT_EQ(!posted.empty(), c.taken);
        EXPECT_EQ(GameTaskMgr::getInstance()->GetCompleteTasks().size(), c.taken ? 1u : 0u);
        // Two kinds of bad answer leave different traces: JSON of the wrong shape is recognised
        // and reported, a non-JSON value fails the type cast and is logged with handler and event
        // number.
        if (std::string(c.what) == "wrong JSON type") {
            EXPECT_TRUE(log.contains("not a list"));
        }
        if (std::string(c.what) == "not JSON at all") {
            EXPECT_TRUE(log.contains("handleTask of event 1008 failed"));
        }
    }
}

// Both conditions are tested apart: success with an empty list, then a filled list without
// success. Neither may open a reward.
TEST_F(GameCoreTest, AnEmptyCollectionAnswerPostsNothing) {
    hall::theHallEventMgr().send(hall::HallEventType::EVENT_TASK_ONE_KEY_COLLECTION, true, json::array());
    hall::theHallEventMgr().send(hall::HallEventType::EVENT_TASK_ONE_KEY_COLLECTION, false, json::array({1}));
    EXPECT_TRUE(posted.empty());
    const json answer = json::array({{{"DiamondCount", 1}, {"WealthCount", 2}}});
    hall::theHallEventMgr().send(hall::HallEventType::EVENT_TASK_ONE_KEY_COLLECTION, true, answer);
    ASSERT_EQ(names(), std::vector<std::string>{GameEvents::E_EVENT_WEB_TASK_REWARD});
    // The answer is handed on unchanged; nothing is added up or filtered on the way.
    EXPECT_EQ(posted[0].as<WebTaskRewardPayload>().answer, answer);
}

TEST_F(GameCoreTest, HandlerFailuresAreLoggedWithTheEventAndTheMessage) {
    engine::LogCapture log;
    // A string where a user is expected makes the argument access throw. The core catches it,
    // posts nothing and logs handler, event number and argument index.
    fire(Frame::EVENT_USER_COME, {std::string("not a user")});
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(log.contains("GameCore: handleUserCome of event " + std::to_string(Frame::EVENT_USER_COME) +
                             " failed: native event argument 0 has another type"));
}

TEST_F(GameCoreTest, EveryWayOutAsksTheRuntimeOnceAndLeavesTheHallBus) {
    // The granted stand-up is the trigger here; the checks below cover everything the core must
    // undo when it leaves.
    fire(Frame::EVENT_SAFE_STAND_UP);
    EXPECT_EQ(exits(), 1);
    EXPECT_TRUE(client->IsPurged());
    EXPECT_FALSE(core->hasClient());
    // The session handlers must go too, or a later room event would reach a core without a client.
    EXPECT_FALSE(session->HasScriptHandler(native::RoomSession::USER_SITDOWN));
    // The scene's close and a second stand-up answer find the exit asked.
    core->deletIntance();
    client->FireEvent(Frame::EVENT_SAFE_STAND_UP);
    EXPECT_EQ(exits(), 1);
    // Zero repeats shows that the core did not ask again at all, rather than the runtime ignoring
    // a second request.
    EXPECT_EQ(rt->gameAppRuntime().exitRepeats(), 0);
    // A task answer no longer reaches this visit.
    EXPECT_FALSE(hall::theHallEventMgr().send(hall::HallEventType::EVENT_TASK, true,
                                              json::array({{{"QuestId", 1}, {"Status", 9}}})));
    // send returns false because no listener took the event, so the core is off the bus for both
    // of its hall events.
    EXPECT_FALSE(hall::theHallEventMgr().send(hall::HallEventType::EVENT_TASK_ONE_KEY_COLLECTION, true,
                                              json::array({1})));
    EXPECT_TRUE(posted.empty());
}

// gameExit() asks for the exit and purges the client but keeps holding it; deletIntance()
// afterwards lets it go without a second request.
TEST_F(GameCoreTest, GameExitKeepsTheClientAndNeedsOne) {
    core->gameExit();
    EXPECT_EQ(exits(), 1);
    EXPECT_TRUE(core->hasClient());
    EXPECT_TRUE(client->IsPurged());
    core->deletIntance();
    EXPECT_EQ(exits(), 1);
    core->gameExit();  // no client any more: nothing
    EXPECT_EQ(exits(), 1);
}

// The room connection closing under the table: one box however often it is
// reported, and its OK leaves; a table already leaving shows none.
TEST_F(GameCoreTest, ALostRoomConnectionShowsOneBoxWhoseOkLeaves) {
    // No user action is involved: the session reports the closed connection and the core reacts by
    // itself.
    session->FireEvent(native::RoomSession::EVENT_CONNECT_CLOSED);
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), "与房间的连接已断开，请重新进入！");
    // With OK as the only button, the box cannot be dismissed without leaving the table.
    EXPECT_FALSE(box->hasCancelButton());
    session->FireEvent(native::RoomSession::EVENT_CONNECT_CLOSED);
    // The pointer is the same, so the second report neither replaced the box nor stacked another
    // one on it.
    EXPECT_EQ(native::MessageBoxLayer::current(), box);
    // The exit waits for the button; showing the box alone must not close the table.
    EXPECT_EQ(exits(), 0);
    box->onOkBtnClick();
    EXPECT_EQ(exits(), 1);
    EXPECT_TRUE(client->IsPurged());
}

// A table on a match daemon's session borrows the session's handlers for the
// visit and gives them back when it lets the session go.
TEST_F(GameCoreTest, TheSessionsOwnHandlersComeBackWhenTheTableLetsGo) {
    // The fixture has already registered the core. Its handlers must come off first, so that the
    // daemon's handler is in place before the table borrows the session.
    core->UnRegisterAllHandle();
    int daemonHeard = 0;
    session->RegisterScriptHandler(native::RoomSession::EVENT_CONNECT_CLOSED,
                                   [&](const EventArgs&) { ++daemonHeard; });
    core->RegisterAllHandle();
    // The danger in a second call is saving the core's own handler as the previous one, which
    // would lose the daemon's for good.
    core->RegisterAllHandle();  // again within the visit: still the daemon's handler kept
    session->FireEvent(native::RoomSession::EVENT_CONNECT_CLOSED);
    // While the table holds the session the daemon hears nothing, and the box shows that the core
    // took the event instead.
    EXPECT_EQ(daemonHeard, 0);
    ASSERT_TRUE(native::MessageBoxLayer::current());
    core->UnRegisterAllHandle();
    session->FireEvent(native::RoomSession::EVENT_CONNECT_CLOSED);
    // The count goes from 0 to 1 only after the release, so the very handler that was there before
    // is back.
    EXPECT_EQ(daemonHeard, 1);
    // Events no one had before the table stay without a handler.
    EXPECT_FALSE(session->HasScriptHandler(native::RoomSession::USER_SITDOWN));
}

TEST_F(GameCoreTest, ATableAlreadyLeavingShowsNoBoxForTheClosedConnection) {
    // The exit is asked before the connection closes, so a box would ask the player to leave a
    // table that is already going.
    core->gameExit();
    session->FireEvent(native::RoomSession::EVENT_CONNECT_CLOSED);
    EXPECT_FALSE(native::MessageBoxLayer::current());
    EXPECT_EQ(exits(), 1);
}

// Works on the runtime alone, without the core: the first call closes the game, the second is
// counted and logged. This counter is what the exit test above relies on.
TEST_F(GameCoreTest, TheRuntimeCountsAnExitAskedAgainWhileClosing) {
    engine::LogCapture log;
    rt->gameAppRuntime().Exit();
    rt->gameAppRuntime().Exit();
    EXPECT_EQ(rt->gameAppRuntime().exitRepeats(), 1);
    EXPECT_TRUE(log.contains("Exit while no game runs (1 so far)"));
}

}  // namespace

namespace {

TEST_F(GameCoreTest, HeadFramesOfOtherSeatsAreReadFromTheVisitsTable) {
    // Without a packet the question is answered with false rather than failing, so views may ask
    // early.
    EXPECT_FALSE(GameItems::isUseItem(3, 2201, GameItems::kHeadFrameSlot));  // nothing arrived yet
    Body b;
    // Five item counts, one per chair, each followed by its items. Chairs 0 to 2 have none, chair
    // 3 has one made of slot, id 2201 and a zero, and chair 4 has none.
    b.u16(0).u16(0).u16(0).u16(1).u32(GameItems::kHeadFrameSlot).u32(2201).u32(0).u16(0);
    client->HandleGameOpcode(b.packet(216));
    EXPECT_TRUE(GameItems::isUseItem(3, 2201, GameItems::kHeadFrameSlot));
    // Same chair and slot but another id: the item itself must match, not merely the slot being
    // filled.
    EXPECT_FALSE(GameItems::isUseItem(3, 2202, GameItems::kHeadFrameSlot));
}

}  // namespace
