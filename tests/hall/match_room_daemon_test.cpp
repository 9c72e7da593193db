// The match room daemon driven by fired room-session events.

#include <gtest/gtest.h>

#include "BridgeFixture.h"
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

namespace HE = HallEventType;
namespace HC = HallConstants;
namespace GD = native::GameDefine;
using RS = native::RoomSession;
using native::EventArgs;

constexpr int kRoom = 52810;

// A room server that only keeps the session open and counts what it is asked.
struct QuietRoomServer : native::RoomServer {
    void connect(native::RoomSession&) override { ++connects; }
    void request(native::RoomSession&, const std::string& what) override { requests.push_back(what); }
    int connects = 0;
    std::vector<std::string> requests;
};

std::shared_ptr<native::MatchInstance> instance(int index, int stage, int remain = 600, int matchers = 0) {
    auto i = std::make_shared<native::MatchInstance>();
    i->index = index;
    i->matchStage = stage;
    i->remainSeconds = remain;
    i->matcherCount = matchers;
    return i;
}

class MatchRoomDaemonTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        rt().sessionMgr().setRoomServerFactory([this](const native::RoomInfo&) {
            auto s = std::make_shared<QuietRoomServer>();
            servers.push_back(s);
            return s;
        });
        auto app = std::make_shared<native::GameAppInfo>();
        app->gameId = 230;
        app->packageName = "nogame";  // no package main: starting only records the call
        rt().plazaController().addGameApp(app);
        rt().myself().SetPasswd("0123456789abcdef0123456789abcdef");
        // A game's exit asks for the hall scene.
        fakeScene("hall.uibehave_3.ui.HallScene");
        fakeScene("hall.uibehave_3.ui.GameBoxHallScene");
    }
    void TearDown() override {
        native::WaitingLayer::show(false);
        BridgeFixture::TearDown();
    }

    std::shared_ptr<native::RoomInfo> room(int id = kRoom, int mode = HC::MATCH_MODE_NORMAL) {
        auto r = std::make_shared<native::RoomInfo>();
        r->id = id;
        r->gameId = 230;
        r->scoreType = native::ScoreType::MATCH;
        r->matchMode = mode;
        r->matcherCount = 3;
        return r;
    }
    std::shared_ptr<MatchRoomDaemon> daemon(std::shared_ptr<native::RoomInfo> r = nullptr) {
        if (!r) r = room();
        theHallDataMgr().addMatchRoomDaemon(r, nullptr);
        return std::dynamic_pointer_cast<MatchRoomDaemon>(theHallDataMgr().matchRoomDaemonMap.at(r->GetId()));
    }
    // The user as the room sees them, and the room's match.
    std::shared_ptr<native::SessionUser> user(const std::shared_ptr<MatchRoomDaemon>& d,
                                              std::shared_ptr<native::MatchInstance> own = nullptr,
                                              uint32_t flags = 0) {
        auto u = std::make_shared<native::SessionUser>();
        u->id = 1001;
        u->matchInstance = own;
        if (own) u->matchInstIndex = own->index;
        u->matchFlags = flags;
        d->getRoomSession()->setMyself(u);
        return u;
    }
    std::shared_ptr<native::Match> match(const std::shared_ptr<MatchRoomDaemon>& d,
                                         std::vector<std::shared_ptr<native::MatchInstance>> instances,
                                         std::shared_ptr<native::MatchInstance> prepare = nullptr, int mins = 0) {
        auto m = std::make_shared<native::Match>();
        m->instances = std::move(instances);
        m->prepare = std::move(prepare);
        m->minSignStageEndingMins = mins;
        d->getRoomSession()->GetGameRoom()->match = m;
        return m;
    }
    void fire(const std::shared_ptr<MatchRoomDaemon>& d, int event, const EventArgs& args = {}) {
        rt().fire(*d->getRoomSession(), event, args);
    }
    // Connect, room login and the room's information, as a reconnect so no
    // sign-up road starts unless asked.
    void loggedIn(const std::shared_ptr<MatchRoomDaemon>& d, bool reconnect = true) {
        d->_isReConnect = reconnect;
        d->connect();
        fire(d, RS::EVENT_CONNECT_SUCCESS);
        fire(d, RS::EVENT_LOGIN_SUCCESS);
        fire(d, RS::EVENT_INFO_INIT_FINISHED);
    }
    std::vector<int> postIds() const {
        std::vector<int> ids;
        for (const auto& p : posts) ids.push_back(p.id);
        return ids;
    }
    const Post* lastPost(int id) const {
        for (auto it = posts.rbegin(); it != posts.rend(); ++it)
            if (it->id == id) return &*it;
        return nullptr;
    }
    size_t calls(const char* method) const { return _runtime->callLog().find("RoomSession", method).size(); }
    std::string boxText() const {
        auto box = native::MessageBoxLayer::current();
        return box ? box->getText() : std::string();
    }
    static std::string text(const char* key) { return ClientString::get(key); }

    std::vector<std::shared_ptr<QuietRoomServer>> servers;
};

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
    rt().plazaController().setAccessToken("tok-SECRET");
    rt().plazaController().setGuestSerialId("serial-SECRET");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        rt().callLog().clear();
        theHallDataMgr().clean();
        rt().plazaController().setLoginType(c.loginType);
        rt().myself().SetPasswd(c.emptyHash ? "" : "feedfacefeedfacefeedfacefeedface");
        rt().myself().SetUserType(c.userType);
        auto d = daemon();
        engine::LogCapture log;
        d->connect();
        fire(d, RS::EVENT_CONNECT_SUCCESS);
        EXPECT_TRUE(d->isConnect());
        for (const char* m : logins) EXPECT_EQ(calls(m), std::string(m) == c.call ? 1u : 0u) << m;
        const auto made = rt().callLog().find("RoomSession", c.call);
        ASSERT_EQ(made.size(), 1u);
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
        listen({HE::EVENT_ROOM_LOGIN_ERROR, HE::EVENT_ROOM_LOGIN_SUCCESS});
        d->connect();
        fire(d, RS::EVENT_CONNECT_SUCCESS);
        fire(d, RS::EVENT_LOGIN_ERROR, {c.code, c.message, int64_t(5)});
        EXPECT_FALSE(d->isConnect());
        EXPECT_EQ(boxText(), c.box);
        EXPECT_FALSE(native::WaitingLayer::isShown());
        ASSERT_EQ(postIds(), std::vector<int>{HE::EVENT_ROOM_LOGIN_ERROR});
        EXPECT_EQ(posts[0].args.get<std::string>(0), c.message);
        EXPECT_EQ(posts[0].args.get<int64_t>(1), 5);
        EXPECT_EQ(posts[0].args.get<int64_t>(2), kRoom);
        native::MessageBoxLayer::current()->onOkBtnClick();
    }
    theHallDataMgr().clean();
    posts.clear();
    auto d = daemon();
    d->connect();
    fire(d, RS::EVENT_LOGIN_ERROR, {int64_t(LR::LOGIN_ERR_SUCCESS), std::string(), int64_t(0)});
    EXPECT_TRUE(d->isConnect());
    EXPECT_FALSE(native::MessageBoxLayer::current());
    EXPECT_EQ(postIds(), (std::vector<int>{HE::EVENT_ROOM_LOGIN_ERROR, HE::EVENT_ROOM_LOGIN_SUCCESS}));
}

TEST_F(MatchRoomDaemonTest, EverySessionEventIsPostedWithTheRoomIdAppended) {
    auto d = daemon();
    match(d, {instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN)});
    user(d);
    loggedIn(d);
    struct Case {
        int session;
        EventArgs args;
        int bus;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bus);
        posts.clear();
        listen({c.bus});
        fire(d, c.session, c.args);
        const Post* p = lastPost(c.bus);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->args.size(), c.size);
        EXPECT_EQ(p->args.get<int64_t>(c.size - 1), kRoom);
    }
}

TEST_F(MatchRoomDaemonTest, TheFollowedInstanceAtInformationLoad) {
    using I = std::shared_ptr<native::MatchInstance>;
    struct Case {
        const char* what;
        int ownIndex;  // -1: none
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
        const int stages[] = {HC::MATCH_STATUS_STAGE_NOTOPEN, HC::MATCH_STATUS_STAGE_ACCEPTSIGN,
                              HC::MATCH_STATUS_STAGE_PREPARE};
        for (int i = 0; i < c.count; ++i) list.push_back(instance(i, stages[i]));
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
        auto next = instance(1, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, 130);
        match(d, {ending, next}, next, 3);
        user(d, c.ownIndex < 0 ? nullptr : (c.ownIndex == 0 ? ending : next), c.flags);
        loggedIn(d);
        EXPECT_EQ(d->getCurrentInstance(), next);
        EXPECT_EQ(!made.empty(), c.opens);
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
    match(d, {instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, 600)});
    user(d);
    loggedIn(d);
    listen({HE::EVENT_ROOM_SIGN_MATCH, HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO, HE::EVENT_MATCH_SIGN_SUCCESS,
            HE::EVENT_MATCH_SIGN_FAILED});
    for (const auto& [code, key] : cases) {
        SCOPED_TRACE(code);
        posts.clear();
        EXPECT_TRUE(d->sign());
        EXPECT_FALSE(d->sign());  // one request at a time
        fire(d, RS::EVENT_SIGN_MATCH, {code});
        EXPECT_FALSE(d->_signing);
        EXPECT_EQ(boxText(), text(key));
        EXPECT_EQ(postIds(), (std::vector<int>{HE::EVENT_ROOM_SIGN_MATCH, HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO,
                                               HE::EVENT_MATCH_SIGN_FAILED}));
        native::MessageBoxLayer::current()->onOkBtnClick();
    }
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

TEST_F(MatchRoomDaemonTest, ALoopMatchWithTablesForUsersAsksForOneBeforeConfirming) {
    auto r = room(kRoom, HC::MATCH_MODE_LOOP);
    r->roomOption = GD::ROOM_OPT_MATCH_TABLE_FOR_USER;
    auto d = daemon(r);
    match(d, {instance(0, HC::MATCH_STATUS_STAGE_MATCHING, 30)});
    user(d);
    loggedIn(d);
    rt().callLog().clear();
    d->sign();
    fire(d, RS::EVENT_SIGN_MATCH, {int64_t(0)});
    std::vector<std::string> order;
    for (const auto& c : rt().callLog().calls()) {
        if (c.method == "SendMatchTable" || c.method == "SendConfirmEntryMatch" || c.method == "StartAppFormLua")
            order.push_back(c.method);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"SendMatchTable", "SendConfirmEntryMatch", "StartAppFormLua"}));
}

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
        match(d, {inst}, inst);
        // A matcher flag would start the game; the rule is about sign-up only.
        user(d, c.ownInstance ? inst : nullptr);
        EXPECT_FALSE(d->canSignMatch());  // not connected, nothing followed yet
        loggedIn(d);
        EXPECT_EQ(d->canSignMatch(), c.can);
        d->getRoomSession()->setClosed(true);
        EXPECT_FALSE(d->canSignMatch());
    }
}

TEST_F(MatchRoomDaemonTest, MatchStatusMovesAFreeUserOnAndStartsAMatcher) {
    auto d = daemon();
    auto first = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN);
    auto next = instance(1, HC::MATCH_STATUS_STAGE_PREPARE);
    auto m = match(d, {first, next}, first);
    auto u = user(d);
    loggedIn(d);
    listen({HE::EVENT_ROOM_MATCH_STATUS, HE::EVENT_MATCH_CAN_SIGN});
    // The first instance ends: a user free of any instance moves to the prepared one.
    m->prepare = next;
    fire(d, RS::EVENT_MATCH_STATUS, {instance(0, HC::MATCH_STATUS_STAGE_ENDING)});
    ASSERT_TRUE(d->getCurrentInstance());
    EXPECT_EQ(d->getCurrentInstance()->GetIndex(), 1);
    // A signed-up user ignores other instances.
    u->matchInstance = next;
    u->matchInstIndex = 1;
    posts.clear();
    fire(d, RS::EVENT_MATCH_STATUS, {instance(0, HC::MATCH_STATUS_STAGE_MATCHING)});
    EXPECT_EQ(postIds(), std::vector<int>{HE::EVENT_ROOM_MATCH_STATUS});
    // Its own instance opens, then plays: the countdown goes and the matcher starts.
    fire(d, RS::EVENT_MATCH_STATUS, {instance(1, HC::MATCH_STATUS_STAGE_ACCEPTSIGN)});
    EXPECT_EQ(posts.back().id, HE::EVENT_MATCH_CAN_SIGN);
    EXPECT_FALSE(posts.back().args.get<bool>(0));  // already signed up
    d->setMatchTimerName();
    u->matchFlags = GD::USER_MATCH_FLAG_MATCHER;
    fire(d, RS::EVENT_MATCH_STATUS, {instance(1, HC::MATCH_STATUS_STAGE_MATCHING)});
    EXPECT_FALSE(d->getMatchTimer());
    EXPECT_EQ(rt().callLog().find("GameAppInfo", "StartAppFormLua").size(), 1u);
    // Ending drops the instance.
    fire(d, RS::EVENT_MATCH_STATUS, {instance(1, HC::MATCH_STATUS_STAGE_ENDING)});
    EXPECT_FALSE(d->getCurrentInstance());
}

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
    EXPECT_TRUE(d->confirmEntryMatch());
    d->startApp();
    EXPECT_EQ(calls("SendConfirmEntryMatch"), 1u);
    EXPECT_EQ(rt().callLog().find("GameAppInfo", "StartAppFormLua").size(), 1u);
    // The start result of another room changes nothing; this room's clears it.
    theHallEventMgr().send(HE::EVENT_START_APP, true, int64_t(1), int64_t(230));
    EXPECT_TRUE(d->_isStarting);
    theHallEventMgr().send(HE::EVENT_START_APP, true, int64_t(kRoom), int64_t(230));
    EXPECT_FALSE(d->_isStarting);
    d->startApp();
    EXPECT_EQ(rt().callLog().find("GameAppInfo", "StartAppFormLua").size(), 2u);
    // A failed start says so.
    rt().gameAppRuntime()._Reset();
    theHallEventMgr().send(HE::EVENT_START_APP, false, int64_t(kRoom), int64_t(230));
    EXPECT_EQ(boxText(), text("STRING_START_GAME_FAILD"));
    EXPECT_FALSE(d->_isStarting);
}

TEST_F(MatchRoomDaemonTest, AnotherRunningGameIsEndedOnlyAfterOkAndTheMatchStartsWhenItHasGone) {
    auto d = daemon();
    match(d, {instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, 30)});
    user(d);
    loggedIn(d);
    auto otherRoom = std::make_shared<native::RoomInfo>();
    otherRoom->id = 52801;
    auto other = rt().sessionMgr().CreateRoomSession(otherRoom);
    rt().gameAppRuntime().startApp(rt().plazaController().getGameAppInfo(230), other);
    d->startApp();
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), text("STRING_SWITCH_OTHER_GAMEROOM"));
    d->startApp();
    EXPECT_EQ(native::MessageBoxLayer::current(), box);  // one question at a time
    box->onCancelBtnClick();
    EXPECT_TRUE(rt().gameAppRuntime().IsStarted());
    d->startApp();
    native::MessageBoxLayer::current()->onOkBtnClick();
    EXPECT_FALSE(rt().gameAppRuntime().IsStarted());
    EXPECT_TRUE(d->_isSwitchGameApp);
    rt().callLog().clear();
    // The game's exit reaches the bus; the switch acts without a hall scene.
    engine::MainQueue::instance().drain();
    engine::MainQueue::instance().drain();
    EXPECT_FALSE(d->_isSwitchGameApp);
    const auto starts = rt().callLog().find("GameAppInfo", "StartAppFormLua");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args[0], std::to_string(kRoom));
    theHallEventMgr().send(HE::EVENT_SWITCH_HALL_SCENE);
    EXPECT_EQ(rt().callLog().find("GameAppInfo", "StartAppFormLua").size(), 1u);
}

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
    EXPECT_FALSE(d->getRoomSession());
    d->connect();
    EXPECT_FALSE(theirs->IsClosed());
    EXPECT_FALSE(native::WaitingLayer::isShown());
    // Once it is gone the daemon takes a session of its own again.
    theirs->Close();
    rt().sessionMgr().RemoveRoomSession(kRoom);
    ASSERT_TRUE(d->getRoomSession());
    EXPECT_NE(d->getRoomSession(), mine);
}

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
    fire(d, RS::EVENT_CONNECT_FAILED, {int64_t(-1), std::string("down")});
    fire(d, RS::EVENT_CONNECT_CLOSED);
    EXPECT_EQ(native::MessageBoxLayer::current(), box);
    EXPECT_EQ(server.connects, 3);  // the close starts a run of its own
    fire(d, RS::EVENT_CONNECT_FAILED, {int64_t(-1), std::string("down")});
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
    rt().gameAppRuntime().startApp(rt().plazaController().getGameAppInfo(230), d->getRoomSession());
    fire(d, RS::EVENT_CONNECT_CLOSED);
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), text("STRING_ROOM_CONNECT_CLOSED2"));
    EXPECT_EQ(servers.back()->connects, 1);  // not signed up: no reconnect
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
    fire(a, RS::EVENT_CONNECT_FAILED, {int64_t(-1), std::string("no")});
    EXPECT_EQ(native::WaitingLayer::shared(), shown);  // b still connects
    a->connect();
    EXPECT_EQ(native::WaitingLayer::shared(), shown);
    auto oldA = a->getRoomSession(), oldB = b->getRoomSession();
    rt().callLog().clear();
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
    theHallEventMgr().send(HE::EVENT_APP_RESET);
    EXPECT_FALSE(theHallEventMgr().isRegistered(again.get()));
    EXPECT_FALSE(rt().sessionMgr().find(kRoom));
    again->connect();
    ASSERT_TRUE(rt().sessionMgr().find(kRoom));
    EXPECT_TRUE(theHallEventMgr().isRegistered(again.get()));
    EXPECT_EQ(servers.back()->connects, 1);
}

TEST_F(MatchRoomDaemonTest, ASecondLoginOfASignedUpUserReconnectsWithoutTheSignUpDialog) {
    fakeLayer(MatchRoomDaemon::kInfoLayerModule);
    auto r = room();
    r->matchName = "保皇快赛";
    rt().objectMgr().setGameTree(nullptr, {}, {{kRoom, r}});
    listen({HE::EVENT_MATCH_LOGIN_SUCCESS});
    auto ids = std::make_shared<native::NativeList<int64_t>>(std::vector<int64_t>{kRoom});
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
    msg(GD::MSG_TYPE_MATCH, GD::MSG_FLAG_SHOW_INFO);
    msg(GD::MSG_TYPE_MATCH, GD::MSG_FLAG_SHOW_SCROLLER);
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(posts.empty());
    u->matchInstance = inst;
    msg(GD::MSG_TYPE_SYSTEM, GD::MSG_FLAG_SHOW_INFO);
    msg(GD::MSG_TYPE_MATCH, GD::MSG_FLAG_SHOW_INFO | GD::MSG_FLAG_SHOW_SCROLLER);
    EXPECT_TRUE(made.empty() && posts.empty());
    msg(GD::MSG_TYPE_MATCH, GD::MSG_FLAG_SHOW_SCROLLER);
    ASSERT_EQ(posts.size(), 1u);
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
    theHallDataMgr().checkMatchRoomTimerLayer();
    theHallDataMgr().checkMatchRoomTimerLayer();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getName(), "MatchTimerLayer52810");
    EXPECT_EQ(made[0]->getParent(), _scene.get());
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
    auto update = std::make_shared<native::SessionUser>(*u);
    update->updatedFields = {native::UpdateDefine::USER_GAME_FIELD_MATCH_INST_INDEX};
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
    fire(d, RS::EVENT_LOGIN_OTHER_WHERE);
    EXPECT_EQ(boxText(), text("STRING_LOGIN_OTHER_WHERE"));
    EXPECT_TRUE(d->sign());
    fire(d, RS::EVENT_LOGIN_OTHER_WHERE);
    EXPECT_EQ(postIds(), (std::vector<int>{HE::EVENT_MATCH_CLOSED, HE::EVENT_MATCH_SIGN_ERROR}));
    EXPECT_FALSE(d->_signing);
    EXPECT_EQ(calls("Close"), 0u);
}

}  // namespace
}  // namespace hall::test
