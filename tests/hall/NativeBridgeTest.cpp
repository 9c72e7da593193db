/*
 * Raises events on the native runtime's objects and checks what the hall makes of them. An event
 * travels from a native object or the application delegate into the hall's handler, which passes
 * it on over the event bus, changes the shared hall data or opens a layer or scene. The tests
 * watch the far end through posts, made, scenes, the call log and replaceable hooks. A test has to
 * call listen before it fires, since a post reaches only owners registered by then, and posts pile
 * up until cleared.
 */
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <functional>

#include "BridgeFixture.h"
#include "engine/base/Log.h"
#include "hall/services/AudioBackend.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "native/MessageBoxLayer.h"

namespace hall::test {
namespace {

namespace HE = HallEventType;
using PS = native::PlazaSession;
using PC = native::PlazaController;
using RC = native::RoomController;
using GA = native::GameAppRuntime;

class NativeBridgeTest : public BridgeFixture {
protected:
    // Counts the event numbers that have a handler on the four native objects.
    size_t scriptHandlers() {
        size_t n = 0;
        auto count = [&](native::ScriptObject& o, int last) {
            // Numbers start at 1 and the type count itself is no event, so both ends of the range
            // are left out.
            for (int e = 1; e < last; ++e) n += o.HasScriptHandler(e) ? 1 : 0;
        };
        count(rt().plazaSession(), PS::EVENT_TYPE_COUNT);
        count(rt().plazaController(), PC::EVENT_TYPE_COUNT);
        count(rt().roomController(), RC::EVENT_TYPE_COUNT);
        count(rt().gameAppRuntime(), GA::EVENT_TYPE_COUNT);
        return n;
    }
    size_t connections() {
        size_t n = 0;
        for (const char* c : {"Hall:AppWillClose", "Hall:CustomFaceDownloaded", "Hall:AppDidEnterBackground",
                              "Hall:AppWillEnterForeground", "Hall:GameReplayDownloaded", "Hall:reset"}) {
            n += rt().appDelegate().hasConnection(c) ? 1 : 0;
        }
        return n;
    }
};

// The 48 are 42 script handlers on the native objects and 6 connections to the application
// delegate.
TEST_F(NativeBridgeTest, FortyEightHandlersAndTheirRemoval) {
    EXPECT_EQ(scriptHandlers(), 42u);
    EXPECT_EQ(connections(), 6u);
    // Refused on the plaza and never relayed by the hall.
    EXPECT_FALSE(rt().plazaSession().HasScriptHandler(PS::EVENT_LOGIN_ERROR));
    EXPECT_FALSE(rt().plazaSession().HasScriptHandler(PS::EVENT_CONNECT_CLOSED));

    theHallEventMgr().registPlazaHandler();  // a second registration is not made
    EXPECT_EQ(scriptHandlers(), 42u);

    theHallEventMgr().removePlazaHandler();
    EXPECT_EQ(scriptHandlers(), 0u);
    // The close connection is what runs the removal; it goes with the hall itself.
    EXPECT_EQ(connections(), 1u);
    EXPECT_TRUE(rt().appDelegate().hasConnection("Hall:AppWillClose"));
    _ctx.reset();
    EXPECT_EQ(connections(), 0u);
}

TEST_F(NativeBridgeTest, ApplicationCloseRemovesTheHandlers) {
    int stops = 0;
    // The hook takes the place of the real timer, so the count shows that closing also stops it,
    // and does so once.
    theHallEventMgr().hooks().stopPlazaSysMsgTimer = [&] { ++stops; };
    rt().appDelegate().fireAppWillClose();
    EXPECT_EQ(scriptHandlers(), 0u);
    EXPECT_EQ(stops, 1);
}

struct PassCase {
    const char* name;
    // Picks the native object that raises the event, since the rows cover the session, both
    // controllers and the game runtime.
    std::function<native::ScriptObject&(native::Runtime&)> object;
    // Native and hall events are numbered separately, and native numbers start again for each
    // object, so a row has to name both.
    int nativeEvent;
    int hallEvent;
    native::EventArgs args;
};

// A row passes when one native event gives one post with the same number of arguments, of the same
// types and in the same order. An event that is passed through unchanged needs just a new row
// here.
TEST_F(NativeBridgeTest, PassThroughEventsKeepTheirArguments) {
    auto session = [](native::Runtime& r) -> native::ScriptObject& { return r.plazaSession(); };
    auto box = std::make_shared<native::BoxInfo>();
    auto app = std::make_shared<native::GameAppInfo>();
    app->gameId = 77;
    const std::vector<PassCase> cases{
        {"user update", session, PS::EVENT_USER_UPDATE, HE::EVENT_USER_UPDATE, {}},
        {"box info", session, PS::EVENT_UPDATE_GAMEBOXINFO, HE::EVENT_UPDATE_GAMEBOXINFO, {box, false}},
        {"modify password", session, PS::EVENT_MODIFY_PASSWORD, HE::EVENT_MODIFY_PASSWORD, {int64_t{4}}},
        {"game tree", session, PS::EVENT_RECEIVE_GAME_TREE, HE::EVENT_RECEIVE_GAME_TREE, {}},
        {"bank pass init", session, PS::EVENT_CHECK_BANK_PASS_INIT, HE::EVENT_CHECK_BANK_PASS_INIT, {true}},
        {"deposit", session, PS::EVENT_DEPOSIT_WEALTH, HE::EVENT_DEPOSIT_WEALTH, {int64_t{9}}},
        {"withdraw", session, PS::EVENT_WITHDRAW_WEALTH, HE::EVENT_WITHDRAW_WEALTH, {int64_t{7}}},
        {"bank pass", session, PS::EVENT_MODIFY_BANK_PASS, HE::EVENT_MODIFY_BANK_PASS, {int64_t{0}}},
        {"query box", session, PS::EVENT_QUERY_GAMEBOXINFO, HE::EVENT_QUERY_GAMEBOXINFO, {int64_t{123456}}},
        {"plaza message",
         session,
         PS::EVENT_PLAZA_MESSAGE,
         HE::EVENT_PLAZA_MESSAGE,
         {int64_t{1}, int64_t{2}, std::string("公告")}},
        {"buy item", session, PS::EVENT_BUY_ITEM, HE::EVENT_BUY_ITEM, {int64_t{3}}},
        {"nickname", session, PS::EVENT_MODIFY_NICKNAME, HE::EVENT_MODIFY_NICKNAME, {int64_t{4}}},
        {"item update", session, PS::EVENT_ITEM_UPDATE, HE::EVENT_ITEM_UPDATE, {int64_t{27}}},
        {"mobile token",
         session,
         PS::EVENT_USER_MOBILE_LOGIN_TOKEN,
         HE::EVENT_LOGIN_MOBILE_TOKEN_CALL_BACK,
         {int64_t{1001}, std::string("tok")}},
        {"server time",
         session,
         PS::EVENT_SERVER_TIME,
         HE::EVENT_SERVER_TIME,
         {native::NativeTime::fromSeconds(1700000000)}},
        {"room info", session, PS::EVENT_ROOM_INFO_UPDATED, HE::EVENT_ROOM_INFO_UPDATED, {}},
        {"equip", session, PS::EVENT_EQUIP_SLOT_EQUIP, HE::EVENT_EQUIP_SLOT_EQUIP, {int64_t{0}}},
        {"unwield", session, PS::EVENT_EQUIP_SLOT_UNWIELD, HE::EVENT_EQUIP_SLOT_UNWIELD, {int64_t{1}}},
        {"rooms opened", session, PS::EVENT_QUERY_ROOMS_OPENED, HE::EVENT_QUERY_ROOMS_OPENED, {}},
        {"buy mall", session, PS::EVENT_BUY_MALL, HE::EVENT_BUY_MALL, {int64_t{0}}},
        {"app status",
         [](native::Runtime& r) -> native::ScriptObject& { return r.plazaController(); },
         PC::EVENT_GAMEAPP_UPDATE_STATUS_CHANGED,
         HE::EVENT_GAMEAPP_UPDATE_STATUS_CHANGED,
         {app}},
        {"box error",
         [](native::Runtime& r) -> native::ScriptObject& { return r.roomController(); },
         RC::EVENT_ENTER_GAMEBOX_ERROR,
         HE::EVENT_ENTER_GAMEBOX_ERROR,
         {std::string("满了"), true}},
        {"start app",
         [](native::Runtime& r) -> native::ScriptObject& { return r.gameAppRuntime(); },
         GA::EVENT_START_APP,
         HE::EVENT_START_APP,
         {true, int64_t{225}, int64_t{77}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so the count of one below belongs to this event alone.
        posts.clear();
        listen({c.hallEvent});
        ASSERT_TRUE(rt().fire(c.object(rt()), c.nativeEvent, c.args));
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].id, c.hallEvent);
        ASSERT_EQ(posts[0].args.size(), c.args.size());
        for (size_t i = 0; i < c.args.size(); ++i) {
            // The arguments are held as std::any, which has no comparison by value, so the loop
            // compares types and a few values are checked after it.
            EXPECT_EQ(posts[0].args.values()[i].type(), c.args[i].type());
        }
        // Takes the listener off the bus completely, so the next row listens to its own id and
        // nothing else.
        theHallEventMgr().removeUiHandler(_listener);
    }
    // Values, for the kinds of argument.
    posts.clear();
    listen({HE::EVENT_PLAZA_MESSAGE, HE::EVENT_START_APP});
    rt().fire(rt().plazaSession(), PS::EVENT_PLAZA_MESSAGE, {int64_t{1}, int64_t{2}, std::string("公告")});
    rt().fire(rt().gameAppRuntime(), GA::EVENT_START_APP, {true, int64_t{225}, int64_t{77}});
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].args.get<std::string>(2), "公告");
    EXPECT_EQ(posts[0].args.get<int64_t>(1), 2);
    EXPECT_EQ(posts[1].args.get<int64_t>(1), 225);
}

TEST_F(NativeBridgeTest, DelegateEventsArePostedOnTheBus) {
    // These events come through the delegate's connections and not through script handlers, yet
    // end on the same bus.
    listen({HE::EVENT_CUSTOM_FACE_DOWNLOADED, HE::EVENT_GAME_REPLAY_DOWNLOADED, HE::EVENT_APP_RESET});
    rt().appDelegate().fireCustomFaceDownloaded("face-9");
    rt().appDelegate().fireGameReplayDownloaded("/tmp/replay.bin");
    rt().appDelegate().fireAppReset();
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].args.get<std::string>(0), "face-9");
    EXPECT_EQ(posts[1].args.get<std::string>(0), "/tmp/replay.bin");
    EXPECT_EQ(posts[2].id, HE::EVENT_APP_RESET);
}

// The order is: clean the shared data, stop the timer, load the pop-ups and both settings files,
// ask for the relief information, and post to the screens last. The checks sit inside the hooks
// because the state between two steps can be seen only there.
TEST_F(NativeBridgeTest, LoginSuccessResetsInItsOrder) {
    std::vector<std::string> steps;
    HallDataMgr& data = theHallDataMgr();
    ConfigMgr& cfg = theConfigMgr();
    data.mailCount = 5;
    rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_POPUP_HIDE);
    writeRes("config/popup.json", R"({"popups":[{"event":"guide","sortId":1}]})");
    writeRes("config/config.ini", "[Public]\nPlazaSysMsgDiffTime=45\n");
    // The per-user file of the user now logged in.
    const std::string dir = rt().configMgr().GetCurrentUserDir();
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // login reads it.
    std::ofstream(dir + "config.ini") << "[Hall]\nLastHallScene=1\n";
    auto& hooks = theHallEventMgr().hooks();
    hooks.stopPlazaSysMsgTimer = [&] {
        steps.push_back("stop timer");
        EXPECT_EQ(data.mailCount, 0) << "the shared data is cleaned first";
        // Still empty here and filled by the time of the relief request, which places the loading
        // of the pop-ups between the two hooks.
        EXPECT_TRUE(theHallEventMgr().popUpKinds().empty());
    };
    hooks.requestGetReliefWealthInfo = [&] {
        steps.push_back("relief");
        EXPECT_EQ(theHallEventMgr().popUpKinds(), std::vector<std::string>{"guide"});
        EXPECT_EQ(cfg._lastHallScene, 1) << "per-user settings loaded before the request";
        EXPECT_EQ(cfg._plazaSysMsgDiffTime, 45) << "public settings loaded before the request";
    };
    // The listener joins the same list of steps as the hooks, so a post sent too early would show
    // up out of place.
    theHallEventMgr().registerUiHandler(HE::EVENT_LOGIN_SUCCESS, _listener, [&](const HallEventArgs& a) {
        steps.push_back("posted");
        EXPECT_EQ(a.size(), 0u);
    });
    rt().fire(rt().plazaSession(), PS::EVENT_LOGIN_SUCCESS);
    EXPECT_EQ(steps, (std::vector<std::string>{"stop timer", "relief", "posted"}));
}

TEST_F(NativeBridgeTest, PlazaInitAddsTheSchemeOncePerRun) {
    rt().configMgr().setUInt32Config(ConfigUInt32Values::CONFIG_UINT32_UI_BEHAVE, UIBehaveType::UI_BEHAVE_GAMEBOX);
    listen({HE::EVENT_PLAZA_INIT_FINISHED});
    rt().fire(rt().plazaSession(), PS::EVENT_PLAZA_INIT_FINISHED);
    // The login cleans the shared data between the two init events. The mark that the scheme was
    // added has to survive that, or the second init would add it again.
    rt().fire(rt().plazaSession(), PS::EVENT_LOGIN_SUCCESS);
    rt().fire(rt().plazaSession(), PS::EVENT_PLAZA_INIT_FINISHED);
    EXPECT_EQ(rt().callLog().find("theAppDelegateBase", "addNewScheme").size(), 1u);
    EXPECT_EQ(theHallDataMgr().autoEnterGameBox, true);
    // Only the scheme is limited to once; the post goes out for both init events.
    EXPECT_EQ(posts.size(), 2u);
}

// Until the message setting is on, the unread count is ignored and not posted, while a new letter
// still adds one, so 2 becomes 3. With the setting on, the event's two numbers are added and
// replace the old count: 3 + 4 = 7, not 10.
TEST_F(NativeBridgeTest, LettersAndTheMessageSetting) {
    listen({HE::EVENT_UNREAD_LETTER_COUNT});
    theHallDataMgr().mailCount = 2;
    rt().fire(rt().plazaSession(), PS::EVENT_UNREAD_LETTER_COUNT, {int64_t{3}, int64_t{4}});
    EXPECT_EQ(theHallDataMgr().mailCount, 2);
    EXPECT_TRUE(posts.empty());
    rt().fire(rt().plazaSession(), PS::EVENT_NEW_LETTER,
              {int64_t{1}, int64_t{0}, std::string("系统"), std::string("欢迎")});
    EXPECT_EQ(theHallDataMgr().mailCount, 3);
    // The new letter is announced under the id of the unread count, which is why this listener
    // hears it.
    EXPECT_EQ(posts.size(), 1u);

    rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_MESSAGE, true);
    rt().fire(rt().plazaSession(), PS::EVENT_UNREAD_LETTER_COUNT, {int64_t{3}, int64_t{4}});
    EXPECT_EQ(theHallDataMgr().mailCount, 7);
    EXPECT_EQ(posts.size(), 2u);
}

TEST_F(NativeBridgeTest, WrongBankPasswordClearsItAndReopensTheBankLogin) {
    fakeLayer("hall.uibehave_3.ui.BankLoginLayer");
    native::AccountRecord acc;
    acc.userId = 1001;
    acc.userName = "alice";
    acc.bankPasswd = "1234";
    rt().configMgr().SaveAccount(acc);
    // The password is stored twice, in the saved account and in the live user, and a wrong one
    // must be cleared in both. Otherwise the next login could pick it up again.
    rt().myself().SetBankPasswd("1234");
    listen({HE::EVENT_LOGIN_BANK});

    rt().fire(rt().plazaSession(), PS::EVENT_LOGIN_BANK,
              {int64_t{native::UserDefine::LOGIN_BANK_ERR_PASSWORD_WRONG}, int64_t{500}});
    EXPECT_EQ(rt().myself().GetBankPasswd(), "");
    EXPECT_EQ(rt().callLog().find("thePlazaController", "saveAccount").size(), 1u);
    EXPECT_EQ(rt().configMgr().FindAccount(int64_t{1001})->bankPasswd, "");
    // The amount is taken over from the event even though the login failed.
    EXPECT_EQ(theHallDataMgr().BankWealth, 500);
    // Posted while the box is still open.
    ASSERT_EQ(posts.size(), 1u);
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), ClientString::get("STRING_BANK_PWD_ERROR"));
    // The login layer waits for the OK button; showing the box alone opens nothing.
    EXPECT_TRUE(made.empty());
    box->onOkBtnClick();
    EXPECT_EQ(madeNames(), std::vector<std::string>{"hall.uibehave_3.ui.BankLoginLayer"});
    EXPECT_EQ(made[0]->getParent(), _scene.get());
}

// The hall hands the amount over through BankLayerContract, so a plain FakeScreen would not do
// here.
struct FakeBank : FakeScreen, BankLayerContract {
    using FakeScreen::FakeScreen;
    void setBankWealth(int64_t a) override { wealth = a; }
    // Starts at -1, so a call that passes 0 can be told from no call.
    int64_t wealth = -1;
};

TEST_F(NativeBridgeTest, BankLoginSuccessOpensTheBank) {
    std::shared_ptr<FakeBank> bank;
    // The module is registered by hand because the layer has to be a FakeBank. Its function also
    // stores the new layer in bank, where the checks find it.
    engine::ScopedModule m("hall.uibehave_3.ui.BankLayer",
                           std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>(
                               [&](const engine::ModuleArgs& a) { return bank = std::make_shared<FakeBank>("", a); }));
    rt().fire(rt().plazaSession(), PS::EVENT_LOGIN_BANK, {int64_t{0}, int64_t{8800}});
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->wealth, 8800);
    EXPECT_EQ(bank->getParent(), _scene.get());
    // Any other code opens nothing; a missing bank module is skipped.
    bank.reset();
    rt().fire(rt().plazaSession(), PS::EVENT_LOGIN_BANK, {int64_t{-1}, int64_t{0}});
    // The pointer was emptied above, so it would be set again if the layer had been made.
    EXPECT_FALSE(bank);
}

TEST_F(NativeBridgeTest, BoxJoinWaitsForTheUpdateCheck) {
    auto room = std::make_shared<native::RoomInfo>();
    room->id = 225;
    room->gameId = 77;
    // The room has to be in the game tree, because the join event carries just its id.
    rt().objectMgr().setGameTree(nullptr, {}, {{225, room}});
    auto app = std::make_shared<native::GameAppInfo>();
    app->gameId = 77;
    // An app not yet checked makes the join wait: the check is requested and the room is not
    // entered for now.
    app->updateChecked = false;
    rt().plazaController().addGameApp(app);
    listen({HE::EVENT_USER_JOIN_BOX});

    rt().fire(rt().plazaSession(), PS::EVENT_USER_JOIN_BOX, {int64_t{123456}, int64_t{225}, int64_t{77}});
    EXPECT_EQ(rt().callLog().find("thePlazaController", "checkUpdateGame").size(), 1u);
    EXPECT_TRUE(rt().callLog().find("theRoomController", "EnterRoom").empty());
    // The screens hear of the join at once and do not wait for the check.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].args.get<int64_t>(0), 123456);
    // The check reports back: the remembered join is completed once.
    engine::MainQueue::instance().drain();
    // The result of the check arrives through the main queue, so the room is entered after the
    // queue has run and not inside the event.
    EXPECT_EQ(rt().callLog().find("theRoomController", "EnterRoom").size(), 1u);
    // The join was forgotten when it was completed, so a further status event finds nothing to
    // enter and the count stays at 1.
    rt().fire(rt().plazaController(), PC::EVENT_GAMEAPP_UPDATE_STATUS_CHANGED, {app});
    EXPECT_EQ(rt().callLog().find("theRoomController", "EnterRoom").size(), 1u);
}

TEST_F(NativeBridgeTest, BoxJoinBehindTheUpdateGateShowsTheDownload) {
    fakeLayer("hall.uibehave_3.ui.DownloadProgressLayer");
    auto room = std::make_shared<native::RoomInfo>();
    room->id = 225;
    rt().objectMgr().setGameTree(nullptr, {}, {{225, room}});
    auto app = std::make_shared<native::GameAppInfo>();
    app->gameId = 77;
    rt().plazaController().addGameApp(app);
    // The app keeps its default updateChecked here, so it is this hook's refusal that leads to the
    // download layer instead of the room.
    theHallEventMgr().hooks().checkUpdateGame = [](int) { return false; };
    rt().fire(rt().plazaSession(), PS::EVENT_USER_JOIN_BOX, {int64_t{1}, int64_t{225}, int64_t{77}});
    ASSERT_EQ(made.size(), 1u);
    // The layer takes the colour first and the game id second. The alpha of 0 makes the colour
    // fully transparent.
    EXPECT_EQ(engine::moduleArg<int>(made[0]->args, 1), 77);
    EXPECT_EQ(engine::moduleArg<engine::Color4B>(made[0]->args, 0).a, 0);
    EXPECT_TRUE(rt().callLog().find("theRoomController", "EnterRoom").empty());
    // A room that is not known: nothing but the post.
    listen({HE::EVENT_USER_JOIN_BOX});
    rt().fire(rt().plazaSession(), PS::EVENT_USER_JOIN_BOX, {int64_t{1}, int64_t{999}, int64_t{77}});
    // Still the one layer from the first join; the unknown room added none.
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(posts.size(), 1u);
}

TEST_F(NativeBridgeTest, SystemMessagesReplaceTheList) {
    native::PlazaSysMsg live{"欢迎来到大厅", 3, {}};
    // No date stands on either side of the separator, so the range is open at both ends and the
    // message counts as valid.
    live.validTimeRange.Parse("~", false);
    native::PlazaSysMsg over{"昨天的活动", 0, {}};
    over.validTimeRange.Parse("2000-01-01 00:00:00~2000-01-02 00:00:00", false);
    // Its range is never parsed, and such a message is kept like an open one. Of the three, the
    // one that ended in 2000 is dropped.
    native::PlazaSysMsg unparsed{"无期限", 0, {}};
    rt().objectMgr().setPlazaSysMsgs({live, over, unparsed});
    int starts = 0;
    theHallEventMgr().hooks().startPlazaSysMsgTimer = [&] { ++starts; };
    rt().fire(rt().plazaSession(), PS::EVENT_PLAZA_SYS_MSGS);
    rt().fire(rt().plazaSession(), PS::EVENT_PLAZA_SYS_MSGS);  // a reconnection sends them again
    const auto& list = theHallDataMgr().plazaSysMessage;
    // Two and not four: the second delivery replaces the list instead of adding to it.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["content"], "欢迎来到大厅");
    EXPECT_EQ(list[0]["repeatTimes"], 3);
    EXPECT_EQ(list[0]["playedTimes"], 0);
    EXPECT_EQ(list[1]["content"], "无期限");
    // The timer is started for each delivery, also when the list has the same content as before.
    EXPECT_EQ(starts, 2);
}

// Meets the daemon interface with empty bodies and counts connects, so the signed rooms can be
// tested without a room session.
struct CountingDaemon : MatchRoomDaemonBase {
    explicit CountingDaemon(int64_t id) : id(id) {}
    int64_t id;
    int connects = 0;
    int64_t roomId() const override { return id; }
    void setMatchName(const std::string&) override {}
    void setSort(int) override {}
    void connect() override { ++connects; }
    std::optional<std::string> getMatchTimer() const override { return std::nullopt; }
    void addMatchTimer() override {}
    void reset() override {}
};

TEST_F(NativeBridgeTest, SignedMatchRoomsGetDaemonsAndReconnect) {
    auto room = std::make_shared<native::RoomInfo>();
    room->id = 31;
    room->scoreType = native::ScoreType::MATCH;
    rt().objectMgr().setGameTree(nullptr, {}, {{31, room}});
    theHallDataMgr().setDaemonFactory(
        [](std::shared_ptr<native::RoomInfo> r) { return std::make_shared<CountingDaemon>(r->GetId()); });
    listen({HE::EVENT_USER_MATCH_ROOM_SIGNED});
    // Room 32 is not in the game tree, so it is passed over and one daemon is made.
    auto ids = std::make_shared<native::NativeList<int64_t>>(std::vector<int64_t>{31, 32});
    rt().fire(rt().plazaSession(), PS::EVENT_USER_MATCH_ROOM_SIGNED, {ids});
    ASSERT_EQ(theHallDataMgr().matchRoomDaemonList.size(), 1u);
    // The unchecked cast is right because the factory above makes nothing but CountingDaemon.
    auto d = std::static_pointer_cast<CountingDaemon>(theHallDataMgr().matchRoomDaemonList[0]);
    EXPECT_EQ(d->connects, 1);
    // The user was signed up already, so the daemon is marked as reconnecting.
    EXPECT_TRUE(d->_isReConnect);
    // The waiting ids are used up, including the one without a room.
    EXPECT_TRUE(theHallDataMgr().matchRoomsSigned.empty());
    EXPECT_EQ(posts.size(), 1u);
}

TEST_F(NativeBridgeTest, SceneSwitches) {
    fakeScene("hall.uibehave_3.ui.HallScene");
    fakeScene("hall.uibehave_3.ui.GameBoxHallScene");
    fakeScene("hall.uibehave_3.ui.LoginScene");
    fakeLayer("hall.uibehave_3.ui.LoginLayer");
    rt().fire(rt().plazaController(), PC::EVENT_SWITCH_HALL_SCENE);
    std::ofstream(rt().configMgr().GetCurrentUserDir() + "config.ini") << "[Hall]\nLastHallScene=1\n";
    // The file has no effect until it is loaded. A login does that by itself, but none takes place
    // here.
    theConfigMgr().loadUserConfigValue();
    rt().fire(rt().plazaController(), PC::EVENT_SWITCH_HALL_SCENE);
    ASSERT_EQ(scenes.size(), 2u);
    // The first switch came before the setting was loaded and gives the ordinary hall; the second
    // follows LastHallScene=1 to the game box hall.
    EXPECT_EQ(scenes[0]->module, "hall.uibehave_3.ui.HallScene");
    EXPECT_EQ(scenes[1]->module, "hall.uibehave_3.ui.GameBoxHallScene");
    // The director holds the latest switch as its next scene.
    EXPECT_EQ(engine::Director::getInstance()->getNextScene(), scenes[1]);

    rt().plazaController().setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
    rt().fire(rt().plazaController(), PC::EVENT_SWITCH_LOGIN_SCENE);
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(engine::moduleArg<bool>(scenes[2]->args, 0), true);
    ASSERT_EQ(made.size(), 1u);
    // The login layer is attached to the scene being switched to, not to the one still running.
    EXPECT_EQ(made[0]->getParent(), scenes[2].get());
}

TEST_F(NativeBridgeTest, CloseRechargeAndToast) {
    fakeLayer("hall.uibehave_3.ui.CloseLayer");
    fakeLayer("hall.uibehave_3.ui.RechargeScene");
    rt().fire(rt().plazaController(), PC::EVENT_ADD_CLOSE_LAYER);
    rt().fire(rt().plazaController(), PC::EVENT_ADD_RECHARGE_LAYER);
    ASSERT_EQ(made.size(), 2u);
    // Siblings are drawn by z-order, so this value puts the layer above those with a lower one.
    EXPECT_EQ(made[0]->getLocalZOrder(), 10000);
    EXPECT_EQ(made[1]->getParent(), _scene.get());

    std::string shown;
    double secs = 0;
    // The time is sent as an int64_t and reaches the hook as a double, so 2 arrives as 2.0.
    theHallEventMgr().hooks().showToast = [&](const std::string& t, double s) {
        shown = t;
        secs = s;
    };
    rt().fire(rt().plazaController(), PC::EVENT_SHOW_TOAST_LAYER, {std::string("已保存"), int64_t{2}});
    EXPECT_EQ(shown, "已保存");
    EXPECT_EQ(secs, 2.0);
}

// The hall does nothing for these, and says so, and nothing else happens.
TEST_F(NativeBridgeTest, TheTwoIgnoredRoomEventsAreLogged) {
    struct Row {
        int event;
        const char* line;
    };
    for (const Row& r :
         {Row{RC::EVENT_ADD_UPDATA_ACCOUNT_LAYER, "HallEventMgr: EVENT_ADD_UPDATA_ACCOUNT_LAYER is ignored"},
          Row{RC::EVENT_SWITCH_TABLE_SCENE, "HallEventMgr: EVENT_SWITCH_TABLE_SCENE is ignored"}}) {
        // A new capture for each row, so the first row's line cannot satisfy the second.
        engine::LogCapture log;
        const size_t children = _scene->getChildrenCount();
        rt().fire(rt().roomController(), r.event);
        EXPECT_TRUE(log.contains(r.line)) << r.line;
        EXPECT_EQ(_scene->getChildrenCount(), children);
        // One of the two events is named as a scene switch, so a pending scene is ruled out as
        // well as a new child.
        EXPECT_FALSE(engine::Director::getInstance()->getNextScene());
    }
}

// Records that the diamond form was asked for, which sets it apart from merely opening the layer.
struct FakeRecharge : FakeScreen, RechargeLayerContract {
    using FakeScreen::FakeScreen;
    void showWithDiamond() override { diamond = true; }
    bool diamond = false;
};

TEST_F(NativeBridgeTest, RechargeQuestionOpensTheDiamondPanelOnOk) {
    // Hides the fixture's member of the same name, because the checks need elements of type
    // FakeRecharge.
    std::vector<std::shared_ptr<FakeRecharge>> made;
    engine::ScopedModule m(
        "hall.uibehave_3.ui.RechargeLayer",
        std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>([&](const engine::ModuleArgs& a) {
            made.push_back(std::make_shared<FakeRecharge>("", a));
            return made.back();
        }));
    rt().fire(rt().roomController(), RC::EVENT_ADD_RECHARGE_MESSAGE_LAYER);
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getType(), native::MSGBOX_TYPE_OK_CANCEL);
    // The refusal is tried first, while the list is still empty, so a layer opened by mistake
    // would show.
    box->onCancelBtnClick();
    EXPECT_TRUE(made.empty());
    // The first box has been answered, so the event is raised again to get a new one.
    rt().fire(rt().roomController(), RC::EVENT_ADD_RECHARGE_MESSAGE_LAYER);
    native::MessageBoxLayer::current()->onOkBtnClick();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->diamond);
}

TEST_F(NativeBridgeTest, ReturnFromAGameRestoresTheHallSound) {
    AudioMgr& a = theAudioMgr();
    a.setBGMSwitch(true);
    a.setEffectSwitch(false);
    // Shows that the return goes by the switches and not by the volume: music is on and goes to
    // 100 although 30 was set, effects are off and go to 0.
    a.setBGMVolume(30);
    // A looping effect left over from the game would go on in the hall, so the return has to stop
    // it.
    audio().playEffect("sound/table.mp3", true);
    rt().fire(rt().gameAppRuntime(), GA::EVENT_EXIT_APP);
    EXPECT_EQ(services().getIntegerForKey("sound-bg", -1), 100);
    EXPECT_EQ(services().getIntegerForKey("sound-ef", -1), 0);
    // The stored settings run from 0 to 100 and the backend from 0 to 1, so 100 becomes 1.0.
    EXPECT_FLOAT_EQ(audio().musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(audio().effectsVolume, 0.0f);
    EXPECT_TRUE(a.getBGMSwitch());
    EXPECT_FALSE(a.getEffectSwitch());
    EXPECT_FALSE(audio().effects.back().playing);
}

TEST_F(NativeBridgeTest, BackgroundStopsAndForegroundRestartsStartedMusic) {
    theAudioMgr().setBGMSwitch(true);
    // Switching music on does not start it, so there is nothing to remember or stop yet.
    rt().appDelegate().fireAppDidEnterBackground();  // never started: nothing
    EXPECT_FALSE(audio().musicPlaying);
    theAudioMgr().playBGM();
    EXPECT_TRUE(audio().musicPlaying);
    rt().appDelegate().fireAppDidEnterBackground();
    EXPECT_FALSE(audio().musicPlaying);
    rt().appDelegate().fireAppWillEnterForeground();
    EXPECT_TRUE(audio().musicPlaying);
}

// Whatever was playing when the application left comes back, and nothing
// else: at the card table the hall's music must not start over the table's.
TEST_F(NativeBridgeTest, ForegroundResumesTheMusicOfTheRunningScene) {
    // Each row starts the hall's music and then lets the scene change it; what counts afterwards
    // is the state on leaving, not the hall's switch.
    struct Case {
        const char* what;
        std::function<void(AudioBackend&)> scene;  // what the running scene plays, after the hall's music
        std::string expected;                      // music playing after coming back ("" for none)
    };
    const Case cases[] = {
        {"hall", [](AudioBackend&) {}, AudioMgr::Sound::BGM},
        {"table with its own music",
         [](AudioBackend& a) {
             // The hall's track is stopped before the table's own begins, as the running game
             // would do.
             a.stopMusic();
             a.playMusic("baohuang/sound/table.mp3", true);
         },
         "baohuang/sound/table.mp3"},
        {"table with its music stopped", [](AudioBackend& a) { a.stopMusic(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one audio backend, so music resumed by the row before is stopped first.
        audio().stopMusic();
        theAudioMgr().setBGMSwitch(true);
        theAudioMgr().playBGM();
        c.scene(audio());
        rt().appDelegate().fireAppDidEnterBackground();
        EXPECT_FALSE(audio().musicPlaying);
        // The second call finds silence. If it stored that, the remembered track would be lost and
        // nothing would resume.
        rt().appDelegate().fireAppDidEnterBackground();  // told twice: still the same music
        rt().appDelegate().fireAppWillEnterForeground();
        EXPECT_EQ(audio().playingMusic(), c.expected);
        if (!c.expected.empty()) {
            // The loop flag has to be remembered with the track; without it the music would end
            // after one pass.
            EXPECT_TRUE(audio().musicLooped);
        }
        // A second return without a stay in the background starts nothing.
        audio().stopMusic();
        // The first return used up what was remembered. The switch is still on, yet that alone
        // must not start the hall's track.
        rt().appDelegate().fireAppWillEnterForeground();
        EXPECT_FALSE(audio().musicPlaying);
    }
}

}  // namespace
}  // namespace hall::test
