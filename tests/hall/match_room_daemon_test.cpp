// The match room daemon driven by fired room-session events.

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

// Fires room-session events at a match room daemon and checks what comes out: the daemon's state,
// the posts on the hall bus, the calls recorded in the call log, the message box and the layers
// made. A test usually builds its scene in a fixed order, with daemon() first, then match() and
// user() to fill the session, then loggedIn(), because the daemon picks the instance to follow
// when the room information arrives. The hall data, the call log, the recorded posts and the
// current message box are shared, so loops over cases reset what they count or compare before the
// next case.
TEST_F(MatchRoomDaemonTest, TheHallMakesRealDaemonsWithASessionAndItsIdentity) {
    auto d = daemon();
    ASSERT_TRUE(d);
    auto s = d->getRoomSession();
    ASSERT_TRUE(s);
    EXPECT_EQ(rt().sessionMgr().find(kRoom), s);
    EXPECT_EQ(s->clientType(), 2);
    EXPECT_EQ(s->clientId(), rt().configMgr().GetAppName() + ".mobile.release");
    EXPECT_EQ(s->deviceName(), "windows");
    EXPECT_EQ(s->appId(), rt().configMgr().GetAppId());
    EXPECT_EQ(s->osName(), engine::Device::getPlatformName());
    for (int e :
         {RS::EVENT_CONNECT_SUCCESS, RS::EVENT_CONNECT_CLOSED, RS::EVENT_CONNECT_FAILED, RS::EVENT_LOGIN_SUCCESS,
          RS::EVENT_LOGIN_ERROR, RS::EVENT_INFO_INIT_FINISHED, RS::EVENT_MATCH_STATUS}) {
        EXPECT_TRUE(s->HasScriptHandler(e)) << e;
    }
    // The rest only once the room's information is there.
    EXPECT_FALSE(s->HasScriptHandler(RS::EVENT_SIGN_MATCH));
    EXPECT_EQ(d->getSort(), -1);
}

// The login type is looked at first: third platform and mobile token win even with an empty
// password and a guest user type, as the first two rows show. After that an empty password, the
// guest user type or the guest login type each lead to SendGuestLogin, and SendLogin remains for a
// password with an ordinary user.
TEST_F(MatchRoomDaemonTest, TheRoomLoginFollowsTheLoginTypeThePasswordAndTheUserType) {
    struct Case {
        int loginType;
        bool emptyHash;
        int userType;
        const char* call;
    };
    const Case cases[] = {
        {native::GlobalDef::LOGIN_T_THIRD_PLATFORM, true, native::UserDefine::UT_GUEST, "SendThirdPlatformLogin"},
        {native::GlobalDef::LOGIN_T_MOBILE_TOKEN, true, native::UserDefine::UT_GUEST, "SendLoginWithToken"},
        {native::GlobalDef::LOGIN_T_USER_NAME, false, 0, "SendLogin"},
        {native::GlobalDef::LOGIN_T_MOBILE, false, 0, "SendLogin"},
        // Kept as the room expects it: no password means the device's guest.
        {native::GlobalDef::LOGIN_T_USER_NAME, true, 0, "SendGuestLogin"},
        {native::GlobalDef::LOGIN_T_USER_NAME, false, native::UserDefine::UT_GUEST, "SendGuestLogin"},
        {native::GlobalDef::LOGIN_T_GUEST, false, 0, "SendGuestLogin"},
    };
    const char* logins[] = {"SendThirdPlatformLogin", "SendLoginWithToken", "SendGuestLogin", "SendLogin"};
    rt().appDelegate().setDeviceId("dev-7");
    rt().plazaController().setUserId(1001);
    // The stored values carry the markers SECRET and feedface, so a plain text search can tell
    // whether one of them reached a log line or a recorded call.
    rt().plazaController().setAccessToken("tok-SECRET");
    rt().plazaController().setGuestSerialId("serial-SECRET");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The counts below expect exactly one login, so the calls recorded for the previous case
        // have to go first.
        rt().callLog().clear();
        theHallDataMgr().clean();
        rt().plazaController().setLoginType(c.loginType);
        rt().myself().SetPasswd(c.emptyHash ? "" : "feedfacefeedfacefeedfacefeedface");
        rt().myself().SetUserType(c.userType);
        auto d = daemon();
        // The capture has to exist before connect(), or lines written while connecting and logging
        // in would be missed by the search below.
        engine::LogCapture log;
        d->connect();
        fire(d, RS::EVENT_CONNECT_SUCCESS);
        EXPECT_TRUE(d->isConnect());
        // All four methods are counted, not just the expected one, so a second login sent beside
        // the right one fails as well.
        for (const char* m : logins) EXPECT_EQ(calls(m), std::string(m) == c.call ? 1u : 0u) << m;
        const auto made = rt().callLog().find("RoomSession", c.call);
        ASSERT_EQ(made.size(), 1u);
        // For the three other logins the device id is the last argument. The call log keeps
        // strings with their quotes, hence the escaped ones in the expected text.
        if (std::string(c.call) != "SendGuestLogin") {
            EXPECT_EQ(made[0].args.back(), "\"dev-7\"");
        }
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
            EXPECT_EQ(line.find("feedface"), std::string::npos) << line;
        }
        EXPECT_FALSE(rt().callLog().contains("SECRET"));
        EXPECT_FALSE(rt().callLog().contains("feedface"));
    }
}

// With an empty server message the box text is chosen by the code, and a code without a text of
// its own, such as 99, is put into a general sentence. A message from the server wins over both,
// as the second LOGIN_ERR_FULL row shows.
TEST_F(MatchRoomDaemonTest, LoginErrorsShowTheirTextAndASuccessCodeConnects) {
    namespace LR = native::LoginResult;
    struct Case {
        int64_t code;
        std::string message;
        std::string box;
    };
    const Case cases[] = {
        {LR::LOGIN_ERR_PASS_WRONG, "", "用户名或密码错误，请检查后重新输入！"},
        {LR::LOGIN_ERR_FULL, "", "房间已满，请选择其他房间！"},
        {LR::LOGIN_ERR_MATCH_NOT_BEGIN, "", "比赛未开始，敬请关注！"},
        {LR::LOGIN_ERR_ACCESS_TOKEN_WRONG, "", "您的登录信息过时，请重新登录"},
        {99, "", "无法登录房间，错误号: 99，详情请咨询客服！"},
        {LR::LOGIN_ERR_FULL, "服务器的话", "服务器的话"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        theHallDataMgr().clean();
        posts.clear();
        auto d = daemon();
        // Success is listened for as well, so that the single id expected below also proves that
        // no success was posted.
        listen({HE::EVENT_ROOM_LOGIN_ERROR, HE::EVENT_ROOM_LOGIN_SUCCESS});
        d->connect();
        fire(d, RS::EVENT_CONNECT_SUCCESS);
        fire(d, RS::EVENT_LOGIN_ERROR, {c.code, c.message, int64_t(5)});
        EXPECT_FALSE(d->isConnect());
        EXPECT_EQ(boxText(), c.box);
        EXPECT_FALSE(native::WaitingLayer::isShown());
        ASSERT_EQ(postIds(), std::vector<int>{HE::EVENT_ROOM_LOGIN_ERROR});
        // The post does not carry the code. The fired arguments {99, "", 5} arrive as {"", 5,
        // kRoom}, and the message is the one from the server, even when empty, not the text shown
        // in the box.
        EXPECT_EQ(posts[0].args.get<std::string>(0), c.message);
        EXPECT_EQ(posts[0].args.get<int64_t>(1), 5);
        EXPECT_EQ(posts[0].args.get<int64_t>(2), kRoom);
        // The box is closed so that the next case reads its own one, and so that the check after
        // the loop finds none.
        native::MessageBoxLayer::current()->onOkBtnClick();
    }
    theHallDataMgr().clean();
    posts.clear();
    auto d = daemon();
    d->connect();
    // A login error event with the success code counts as a login: the daemon is connected and no
    // box appears. The error is still posted, ahead of the success.
    fire(d, RS::EVENT_LOGIN_ERROR, {int64_t(LR::LOGIN_ERR_SUCCESS), std::string(), int64_t(0)});
    EXPECT_TRUE(d->isConnect());
    EXPECT_FALSE(native::MessageBoxLayer::current());
    EXPECT_EQ(postIds(), (std::vector<int>{HE::EVENT_ROOM_LOGIN_ERROR, HE::EVENT_ROOM_LOGIN_SUCCESS}));
}

// Sign-up, quit and similar events have no handler until the room information is there, so the
// match, the user and the login come before the table is run.
TEST_F(MatchRoomDaemonTest, EverySessionEventIsPostedWithTheRoomIdAppended) {
    auto d = daemon();
    match(d, {instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN)});
    user(d);
    loggedIn(d);
    struct Case {
        int session;
        EventArgs args;
        int bus;
        // The argument count on the bus with the room id included: EVENT_ROOM_MSG is fired with
        // three arguments and arrives with four.
        size_t size;
    };
    auto someone = std::make_shared<native::SessionUser>();
    someone->id = 5;
    const Case cases[] = {
        {RS::EVENT_CONNECT_SUCCESS, {}, HE::EVENT_ROOM_CONNECT_SUCCESS, 1},
        {RS::EVENT_LOGIN_SUCCESS, {}, HE::EVENT_ROOM_LOGIN_SUCCESS, 1},
        {RS::EVENT_CONNECT_FAILED, {int64_t(-1), std::string("x")}, HE::EVENT_ROOM_CONNECT_FAILED, 3},
        {RS::EVENT_INFO_INIT_FINISHED, {}, HE::EVENT_ROOM_INFO_INIT_FINISHED, 1},
        {RS::EVENT_MATCH_STATUS, {instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN)}, HE::EVENT_ROOM_MATCH_STATUS, 2},
        {RS::EVENT_SIGN_MATCH, {int64_t(3)}, HE::EVENT_ROOM_SIGN_MATCH, 2},
        {RS::EVENT_QUIT_MATCH, {int64_t(1)}, HE::EVENT_ROOM_QUIT_MATCH, 2},
        {RS::EVENT_USER_UPDATE, {someone}, HE::EVENT_ROOM_USER_UPDATE, 2},
        {RS::EVENT_LOGIN_OTHER_WHERE, {}, HE::EVENT_ROOM_LOGIN_OTHER_WHERE, 1},
        {RS::EVENT_ROOM_MSG, {int64_t(GD::MSG_TYPE_SYSTEM), int64_t(0), std::string("hi")}, HE::EVENT_ROOM_MSG, 4},
        {RS::EVENT_MATCH_ENDED, {int64_t(7)}, HE::EVENT_ROOM_MATCH_ENDED, 2},
        {RS::EVENT_CONNECT_CLOSED, {}, HE::EVENT_ROOM_CONNECT_CLOSED, 1},
    };
    // The rows share one daemon, so what one event changes is still in force for the next. The
    // closing of the connection belongs at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bus);
        posts.clear();
        listen({c.bus});
        fire(d, c.session, c.args);
        // One session event can lead to several bus events, so the post is looked up by its id and
        // not by its position.
        const Post* p = lastPost(c.bus);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->args.size(), c.size);
        // Listeners find the room id at the last index whatever comes before it, so for a post of
        // size 4 it is argument 3.
        EXPECT_EQ(p->args.get<int64_t>(c.size - 1), kRoom);
    }
}

// The order of preference is the user's own instance if it is open, then the prepared one, then
// the first in the list. An own instance that is not open yet is passed over, which is why the
// third case ends at index 2 and not 0.
TEST_F(MatchRoomDaemonTest, TheFollowedInstanceAtInformationLoad) {
    using I = std::shared_ptr<native::MatchInstance>;
    struct Case {
        const char* what;
        int ownIndex;  // -1: none
        // Tells whether the user holds the instance itself or just its index. Both forms have to
        // lead to the same followed instance.
        bool ownAsRecord;
        int prepare;  // -1: none
        int count;
        std::optional<int> followed;
    };
    const Case cases[] = {
        {"own instance signing up", 1, true, 2, 3, 1},
        {"own instance by its index only", 1, false, 2, 3, 1},
        {"own instance not open yet: the prepared one", 0, true, 2, 3, 2},
        {"no own instance: the prepared one", -1, true, 2, 3, 2},
        {"no own, none prepared: the first", -1, true, -1, 3, 0},
        {"no instances at all", -1, true, -1, 0, std::nullopt},
    };
    // One double for all cases: doubles stacked on one name would leave one behind.
    fakeLayer(MatchRoomDaemon::kInfoLayerModule);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theHallDataMgr().clean();
        posts.clear();
        made.clear();
        auto d = daemon();
        std::vector<I> list;
        // The stage goes by position: index 0 is not open, 1 accepts sign-ups and 2 is being
        // prepared. A case may therefore ask for at most three instances.
        const int stages[] = {HC::MATCH_STATUS_STAGE_NOTOPEN, HC::MATCH_STATUS_STAGE_ACCEPTSIGN,
                              HC::MATCH_STATUS_STAGE_PREPARE};
        for (int i = 0; i < c.count; ++i) list.push_back(instance(i, stages[i]));
        // The prepared instance is taken from the same list, so its index must be below the count.
        // With -1 the match has none.
        match(d, list, c.prepare >= 0 ? list[c.prepare] : nullptr);
        auto u = user(d);
        if (c.ownIndex >= 0) {
            u->matchInstIndex = c.ownIndex;
            if (c.ownAsRecord) u->matchInstance = list[c.ownIndex];
        }
        listen({HE::EVENT_MATCH_CAN_SIGN});
        loggedIn(d, false);
        if (c.followed) {
            ASSERT_TRUE(d->getCurrentInstance());
            EXPECT_EQ(d->getCurrentInstance()->GetIndex(), *c.followed);
            EXPECT_TRUE(d->getRoomSession()->HasScriptHandler(RS::EVENT_SIGN_MATCH));
            // The post is expected for whatever instance is followed, also in the fifth case,
            // where that is index 0 and not open yet.
            EXPECT_EQ(postIds(), std::vector<int>{HE::EVENT_MATCH_CAN_SIGN});
        } else {
            EXPECT_FALSE(d->getCurrentInstance());
            EXPECT_TRUE(made.empty());  // no sign-up dialog
            EXPECT_TRUE(posts.empty());
            EXPECT_FALSE(d->getRoomSession()->HasScriptHandler(RS::EVENT_SIGN_MATCH));
        }
        _modules.clear();
    }
}

// The window is the given number of minutes, and 0 minutes stands for 60 seconds. With 3 minutes
// 180 seconds are still inside and 181 are not; with 0 the limit lies between 60 and 61.
TEST_F(MatchRoomDaemonTest, TheEntryWindowIncludesItsLimit) {
    struct Case {
        int remain;
        int mins;
        bool open;
    };
    const Case cases[] = {{60, 0, true}, {61, 0, false}, {0, 0, true}, {180, 3, true}, {181, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.remain) + "/" + std::to_string(c.mins));
        theHallDataMgr().clean();
        auto d = daemon();
        match(d, {instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, c.remain)}, nullptr, c.mins);
        user(d);
        loggedIn(d);
        EXPECT_EQ(d->isEnterRoom(), c.open);
    }
    // Without an instance: the room's start time against the server's clock.
    theHallDataMgr().clean();
    auto r = room();
    // The start lies 60 seconds after the first server time set below and 61 seconds after the
    // second, so this path keeps the same inclusive limit of one minute.
    r->validTime = native::NativeTime::fromSeconds(1'000'060);
    auto d = daemon(r);
    d->getRoomSession()->setServerTime(native::NativeTime::fromSeconds(1'000'000));
    EXPECT_TRUE(d->isEnterRoom());
    d->getRoomSession()->setServerTime(native::NativeTime::fromSeconds(999'999));
    EXPECT_FALSE(d->isEnterRoom());
}

TEST_F(MatchRoomDaemonTest, ThePrepareDialogOpensAtLoginOnlyForASignUpOfTheInstanceAboutToStart) {
    struct Case {
        const char* what;
        int ownIndex;  // -1: none
        // Read just for ownIndex 0. The other rows leave it without effect, since the first
        // instance is then made in the ending stage anyway.
        int ownStage;
        uint32_t flags;
        bool opens;
    };
    const Case cases[] = {
        {"signed up for it, inside the window", 1, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, 0, true},
        {"not signed up", -1, 0, 0, false},
        {"her last match finished and ending", 0, HC::MATCH_STATUS_STAGE_ENDING,
         GD::USER_MATCH_FLAG_MATCHER | GD::USER_MATCH_FLAG_FINISHED, false},
    };
    fakeLayer(MatchRoomDaemon::kPrepareLayerModule);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theHallDataMgr().clean();
        made.clear();
        auto d = daemon();
        auto ending = instance(0, c.ownIndex == 0 ? c.ownStage : HC::MATCH_STATUS_STAGE_ENDING);
        // 130 seconds are inside the 3 minutes passed to match(), which allow 180. The window is
        // therefore open in every case, and what differs is the user's sign-up.
        auto next = instance(1, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, 130);
        match(d, {ending, next}, next, 3);
        user(d, c.ownIndex < 0 ? nullptr : (c.ownIndex == 0 ? ending : next), c.flags);
        loggedIn(d);
        // The prepared instance is followed in all three cases, even when the user's own one is
        // the ending instance. Following it is not enough to open the dialog.
        EXPECT_EQ(d->getCurrentInstance(), next);
        EXPECT_EQ(!made.empty(), c.opens);
        // Dialog and countdown go together: where no dialog is made, no match timer may be left
        // either.
        EXPECT_EQ(d->getMatchTimer().has_value(), c.opens);
    }
}

TEST_F(MatchRoomDaemonTest, SignUpAnswersShowTheirTextAndASuccessConfirmsEntry) {
    const std::pair<int64_t, const char*> cases[] = {
        {1, "STRING_MATCH_NOT_START"},
        {2, "STRING_SIGN_MATCH_ERR_MATCHING"},
        {3, "STRING_SIGN_MATCH_ERR_NO_QUALIFICATION"},
        {4, "STRING_SIGN_MATCH_ERR_WEALTH_LOCKED"},
        {5, "STRING_SIGN_MATCH_ERR_WEALTH_NOT_ENOUGH"},
        {6, "STRING_SIGN_MATCH_ERR_ITEM_NOT_ENOUGH"},
        {7, "STRING_SIGN_MATCH_ERR_HAS_NO_ITEM"},
        {8, "STRING_SIGN_MATCH_ERR_ENDED"},
        {9, "STRING_SIGN_MATCH_ERR_NO_INSTANCE"},
        {10, "STRING_SIGN_MATCH_ERR_CLIENT_MATCHER_FULL"},
        {11, "STRING_SIGN_MATCH_ERR_FAILED"},
        {12, "STRING_SIGN_MATCH_ERR_DIAMOND_NOT_ENOUGH"},
        {99, "STRING_SIGN_MATCH_ERR_FAILED"},
    };
    auto d = daemon();
    // At 600 seconds before the start the entry window is shut, so an accepted sign-up at the end
    // of this test does not go on to confirm the entry.
    match(d, {instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, 600)});
    user(d);
    loggedIn(d);
    listen({HE::EVENT_ROOM_SIGN_MATCH, HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO, HE::EVENT_MATCH_SIGN_SUCCESS,
            HE::EVENT_MATCH_SIGN_FAILED});
    for (const auto& [code, key] : cases) {
        SCOPED_TRACE(code);
        posts.clear();
        EXPECT_TRUE(d->sign());
        // The first call marks the request as under way, and the second is refused until the
        // answer comes. Any answer, also a refusal, has to clear the mark, or the next round could
        // not sign up.
        EXPECT_FALSE(d->sign());  // one request at a time
        fire(d, RS::EVENT_SIGN_MATCH, {code});
        EXPECT_FALSE(d->_signing);
        EXPECT_EQ(boxText(), text(key));
        // The order is part of the check: the raw session event first, then the room update, then
        // the verdict. A listener for the failure can count on the other two having gone out.
        EXPECT_EQ(postIds(), (std::vector<int>{HE::EVENT_ROOM_SIGN_MATCH, HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO,
                                               HE::EVENT_MATCH_SIGN_FAILED}));
        native::MessageBoxLayer::current()->onOkBtnClick();
    }
    // One request per row, although sign() was called twice in each round: the refused calls sent
    // nothing.
    EXPECT_EQ(calls("SendUserSignMatch"), std::size(cases));

    // Accepted, outside the entry window: the box, no entry yet.
    posts.clear();
    d->sign();
    fire(d, RS::EVENT_SIGN_MATCH, {int64_t(0)});
    EXPECT_EQ(boxText(), text("STRING_MATCH_SIGN_SUCCESS"));
    EXPECT_EQ(postIds(), (std::vector<int>{HE::EVENT_ROOM_SIGN_MATCH, HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO,
                                           HE::EVENT_MATCH_SIGN_SUCCESS}));
    EXPECT_EQ(calls("SendConfirmEntryMatch"), 0u);
    EXPECT_EQ(calls("SendMatchTable"), 0u);  // not a loop match
}

// The room mode and the room option are both set here, and the 30 seconds left put the match
// inside the entry window. The accepted sign-up therefore runs through to the start of the game.
TEST_F(MatchRoomDaemonTest, ALoopMatchWithTablesForUsersAsksForOneBeforeConfirming) {
    auto r = room(kRoom, HC::MATCH_MODE_LOOP);
    r->roomOption = GD::ROOM_OPT_MATCH_TABLE_FOR_USER;
    auto d = daemon(r);
    match(d, {instance(0, HC::MATCH_STATUS_STAGE_MATCHING, 30)});
    user(d);
    loggedIn(d);
    // Drops what the login recorded, so that the order below holds just what the sign-up caused.
    rt().callLog().clear();
    d->sign();
    fire(d, RS::EVENT_SIGN_MATCH, {int64_t(0)});
    std::vector<std::string> order;
    // Other calls are recorded too, so the three that matter are picked out by name and compared
    // as one sequence.
    for (const auto& c : rt().callLog().calls()) {
        if (c.method == "SendMatchTable" || c.method == "SendConfirmEntryMatch" || c.method == "StartAppFormLua")
            order.push_back(c.method);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"SendMatchTable", "SendConfirmEntryMatch", "StartAppFormLua"}));
}

// Only code 0 counts as a quit: it posts the success and removes the countdown. The refusals, and
// an unknown code such as 99, show a text and leave the countdown running.
TEST_F(MatchRoomDaemonTest, QuitAnswersShowTheirText) {
    const std::pair<int64_t, const char*> cases[] = {{0, "STRING_QUIT_MATCH_SUCCESS"},
                                                     {1, "STRING_QUIT_MATCH_NOT_ALLOW"},
                                                     {2, "STRING_QUIT_MATCH_MATCHING"},
                                                     {99, "STRING_QUIT_MATCH_FAILED"}};
    auto d = daemon();
    match(d, {instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN)});
    user(d);
    loggedIn(d);
    listen({HE::EVENT_MATCH_QUIT_SUCCESS});
    for (const auto& [code, key] : cases) {
        SCOPED_TRACE(code);
        posts.clear();
        // Puts a countdown in place for each round. The first round removes it, and without a new
        // one the later rounds could not show that a refusal keeps it.
        d->setMatchTimerName();
        d->quit();
        fire(d, RS::EVENT_QUIT_MATCH, {code});
        EXPECT_EQ(boxText(), text(key));
        EXPECT_EQ(posts.size(), code == 0 ? 1u : 0u);
        EXPECT_EQ(d->getMatchTimer().has_value(), code != 0);
        native::MessageBoxLayer::current()->onOkBtnClick();
    }
    EXPECT_EQ(calls("SendQuitMatch"), 4u);
}

// A normal match takes sign-ups in the accepting stage alone, while a loop match also takes them
// while it is being played. A user who already has an instance cannot sign up in either mode, and
// the elite mode does not share the loop's exception.
TEST_F(MatchRoomDaemonTest, CanSignByModeStageAndInstance) {
    struct Case {
        int mode;
        int stage;
        bool ownInstance;
        bool can;
    };
    const Case cases[] = {
        {HC::MATCH_MODE_NORMAL, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, false, true},
        {HC::MATCH_MODE_NORMAL, HC::MATCH_STATUS_STAGE_MATCHING, false, false},
        {HC::MATCH_MODE_NORMAL, HC::MATCH_STATUS_STAGE_PREPARE, false, false},
        {HC::MATCH_MODE_NORMAL, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, true, false},
        {HC::MATCH_MODE_LOOP, HC::MATCH_STATUS_STAGE_MATCHING, false, true},
        {HC::MATCH_MODE_LOOP, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, false, true},
        {HC::MATCH_MODE_LOOP, HC::MATCH_STATUS_STAGE_ENDING, false, false},
        {HC::MATCH_MODE_LOOP, HC::MATCH_STATUS_STAGE_MATCHING, true, false},
        {HC::MATCH_MODE_ELITE, HC::MATCH_STATUS_STAGE_MATCHING, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.stage) + "/" + std::to_string(c.ownInstance));
        theHallDataMgr().clean();
        auto d = daemon(room(kRoom, c.mode));
        auto inst = instance(0, c.stage);
        // The instance is passed as the prepared one too, so that it is the one followed for a
        // user without an instance of her own.
        match(d, {inst}, inst);
        // A matcher flag would start the game; the rule is about sign-up only.
        user(d, c.ownInstance ? inst : nullptr);
        EXPECT_FALSE(d->canSignMatch());  // not connected, nothing followed yet
        loggedIn(d);
        EXPECT_EQ(d->canSignMatch(), c.can);
        // A closed session forbids the sign-up even in the cases that allowed it a moment before.
        d->getRoomSession()->setClosed(true);
        EXPECT_FALSE(d->canSignMatch());
    }
}

TEST_F(MatchRoomDaemonTest, MatchStatusMovesAFreeUserOnAndStartsAMatcher) {
    auto d = daemon();
    auto first = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN);
    auto next = instance(1, HC::MATCH_STATUS_STAGE_PREPARE);
    // The match record is kept so that its prepared instance can be changed later, as the server
    // would do between two events.
    auto m = match(d, {first, next}, first);
    auto u = user(d);
    loggedIn(d);
    listen({HE::EVENT_ROOM_MATCH_STATUS, HE::EVENT_MATCH_CAN_SIGN});
    // The first instance ends: a user free of any instance moves to the prepared one.
    m->prepare = next;
    // The event brings a new object with index 0, not the pointer from the list. The daemon has to
    // recognise the instance it follows by its index. The prepared instance is set beforehand
    // because it is read while this event is handled.
    fire(d, RS::EVENT_MATCH_STATUS, {instance(0, HC::MATCH_STATUS_STAGE_ENDING)});
    ASSERT_TRUE(d->getCurrentInstance());
    EXPECT_EQ(d->getCurrentInstance()->GetIndex(), 1);
    // A signed-up user ignores other instances.
    u->matchInstance = next;
    u->matchInstIndex = 1;
    posts.clear();
    fire(d, RS::EVENT_MATCH_STATUS, {instance(0, HC::MATCH_STATUS_STAGE_MATCHING)});
    // The session event is still passed on to the bus, but no sign-up offer follows for an
    // instance that is not the user's.
    EXPECT_EQ(postIds(), std::vector<int>{HE::EVENT_ROOM_MATCH_STATUS});
    // Its own instance opens, then plays: the countdown goes and the matcher starts.
    fire(d, RS::EVENT_MATCH_STATUS, {instance(1, HC::MATCH_STATUS_STAGE_ACCEPTSIGN)});
    EXPECT_EQ(posts.back().id, HE::EVENT_MATCH_CAN_SIGN);
    EXPECT_FALSE(posts.back().args.get<bool>(0));  // already signed up
    d->setMatchTimerName();
    // The flag has to be set before the next event, since the daemon starts the game for a matcher
    // as soon as her instance goes into play.
    u->matchFlags = GD::USER_MATCH_FLAG_MATCHER;
    fire(d, RS::EVENT_MATCH_STATUS, {instance(1, HC::MATCH_STATUS_STAGE_MATCHING)});
    EXPECT_FALSE(d->getMatchTimer());
    EXPECT_EQ(rt().callLog().find("GameAppInfo", "StartAppFormLua").size(), 1u);
    // Ending drops the instance.
    fire(d, RS::EVENT_MATCH_STATUS, {instance(1, HC::MATCH_STATUS_STAGE_ENDING)});
    EXPECT_FALSE(d->getCurrentInstance());
}

// The user has the instance but no matcher flag, so the login does not start the game by itself.
// The first start is then the one made by confirmEntryMatch().
TEST_F(MatchRoomDaemonTest, AStartUnderWayIsNotAskedTwiceAndEntryIsConfirmedOncePerInstance) {
    auto d = daemon();
    auto inst = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, 30);
    match(d, {inst});
    user(d, inst);
    loggedIn(d);
    // Shut the started game down at once so only the start's bookkeeping is left.
    EXPECT_TRUE(d->confirmEntryMatch());
    EXPECT_TRUE(d->_isStarting);
    rt().gameAppRuntime()._Reset();
    // The second call still returns true, though it sends nothing: the entry is already confirmed
    // for this instance. The startApp() after it is held back by the start under way, so both
    // counts stay at 1.
    EXPECT_TRUE(d->confirmEntryMatch());
    d->startApp();
    EXPECT_EQ(calls("SendConfirmEntryMatch"), 1u);
    EXPECT_EQ(rt().callLog().find("GameAppInfo", "StartAppFormLua").size(), 1u);
    // The start result of another room changes nothing; this room's clears it.
    theHallEventMgr().send(HE::EVENT_START_APP, true, int64_t(1), int64_t(230));
    EXPECT_TRUE(d->_isStarting);
    theHallEventMgr().send(HE::EVENT_START_APP, true, int64_t(kRoom), int64_t(230));
    EXPECT_FALSE(d->_isStarting);
    // With the flag cleared a new start goes through. It sets the flag again, which gives the
    // failed result further down something to clear.
    d->startApp();
    EXPECT_EQ(rt().callLog().find("GameAppInfo", "StartAppFormLua").size(), 2u);
    // A failed start says so.
    rt().gameAppRuntime()._Reset();
    theHallEventMgr().send(HE::EVENT_START_APP, false, int64_t(kRoom), int64_t(230));
    EXPECT_EQ(boxText(), text("STRING_START_GAME_FAILD"));
    EXPECT_FALSE(d->_isStarting);
}

// The switch takes two steps. OK ends the running game at once and sets _isSwitchGameApp, and the
// match is started later, when the exit of the old game has come through the main queue.
TEST_F(MatchRoomDaemonTest, AnotherRunningGameIsEndedOnlyAfterOkAndTheMatchStartsWhenItHasGone) {
    auto d = daemon();
    match(d, {instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, 30)});
    user(d);
    loggedIn(d);
    auto otherRoom = std::make_shared<native::RoomInfo>();
    otherRoom->id = 52801;
    auto other = rt().sessionMgr().CreateRoomSession(otherRoom);
    // Starts a game on the session of another room, so the runtime is busy with something other
    // than this daemon's match.
    rt().gameAppRuntime().startApp(rt().plazaController().getGameAppInfo(230), other);
    d->startApp();
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), text("STRING_SWITCH_OTHER_GAMEROOM"));
    d->startApp();
    EXPECT_EQ(native::MessageBoxLayer::current(), box);  // one question at a time
    // Cancel leaves the other game running and leaves the question free to be asked again by the
    // next startApp().
    box->onCancelBtnClick();
    EXPECT_TRUE(rt().gameAppRuntime().IsStarted());
    d->startApp();
    native::MessageBoxLayer::current()->onOkBtnClick();
    EXPECT_FALSE(rt().gameAppRuntime().IsStarted());
    EXPECT_TRUE(d->_isSwitchGameApp);
    // The match must not have started yet at this point, so the log is emptied and the start
    // counted below has to come from the queue.
    rt().callLog().clear();
    // The game's exit reaches the bus; the switch acts without a hall scene.
    engine::MainQueue::instance().drain();
    engine::MainQueue::instance().drain();
    EXPECT_FALSE(d->_isSwitchGameApp);
    const auto starts = rt().callLog().find("GameAppInfo", "StartAppFormLua");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args[0], std::to_string(kRoom));
    // The flag is already down, so a later scene switch finds nothing to do. Were it still set,
    // the match would be started a second time.
    theHallEventMgr().send(HE::EVENT_SWITCH_HALL_SCENE);
    EXPECT_EQ(rt().callLog().find("GameAppInfo", "StartAppFormLua").size(), 1u);
}

// A matcher whose instance is in play is started by the login itself, so no startApp() is needed
// here. The game runs on the daemon's own session, which is lost when the game exits, and the
// daemon then has to get a new one with its handlers attached.
TEST_F(MatchRoomDaemonTest, AGameOnTheDaemonsSessionLeavesItAFreshOne) {
    auto d = daemon();
    auto inst = instance(0, HC::MATCH_STATUS_STAGE_MATCHING, 30);
    match(d, {inst});
    auto u = user(d, inst, GD::USER_MATCH_FLAG_MATCHER);
    loggedIn(d);
    auto played = d->getRoomSession();
    ASSERT_TRUE(rt().gameAppRuntime().IsStarted());
    EXPECT_EQ(rt().gameAppRuntime().GetRoomSession(), played);
    EXPECT_FALSE(d->getRoomSession()->IsClosed());
    // The match is over for this user; leaving the table closes the session.
    u->matchFlags = GD::USER_MATCH_FLAG_FINISHED;
    rt().gameAppRuntime().Exit();
    engine::MainQueue::instance().drain();
    auto fresh = d->getRoomSession();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, played);
    EXPECT_EQ(rt().sessionMgr().find(kRoom), fresh);
    EXPECT_TRUE(fresh->HasScriptHandler(RS::EVENT_CONNECT_CLOSED));
    EXPECT_FALSE(d->_isStarting);
    EXPECT_EQ(servers.back()->connects, 0);  // not signed up any more: nothing to go back to

    // A user still in the match is taken back to it.
    auto inst2 = instance(0, HC::MATCH_STATUS_STAGE_MATCHING, 30);
    // The new session starts without match or user, so both are set again before the second login.
    // This time the matcher flag stays on through the exit, and the daemon connects again.
    match(d, {inst2});
    user(d, inst2, GD::USER_MATCH_FLAG_MATCHER);
    loggedIn(d);
    ASSERT_TRUE(rt().gameAppRuntime().IsStarted());
    rt().gameAppRuntime().Exit();
    engine::MainQueue::instance().drain();
    EXPECT_TRUE(d->_isReConnect);
    EXPECT_EQ(servers.back()->connects, 1);
}

TEST_F(MatchRoomDaemonTest, ADaemonStaysOffASessionOfItsRoomThatIsInUse) {
    auto d = daemon();
    auto mine = d->getRoomSession();
    // The room controller enters the same room: the manager closes ours.
    auto theirs = rt().sessionMgr().CreateRoomSession(d->geRoomInfo());
    theirs->Connect(0);
    // While the manager holds a session that is not the daemon's, the daemon reports none instead
    // of handing out the foreign one.
    EXPECT_FALSE(d->getRoomSession());
    // Has to do nothing at all here: it may neither close the session in use nor leave a waiting
    // layer on the screen.
    d->connect();
    EXPECT_FALSE(theirs->IsClosed());
    EXPECT_FALSE(native::WaitingLayer::isShown());
    // Once it is gone the daemon takes a session of its own again.
    theirs->Close();
    rt().sessionMgr().RemoveRoomSession(kRoom);
    // Asking for the session is enough to have a new one made once the room has none. It must not
    // be the old one, which was closed when the other took its place.
    ASSERT_TRUE(d->getRoomSession());
    EXPECT_NE(d->getRoomSession(), mine);
}

}  // namespace
}  // namespace hall::test
