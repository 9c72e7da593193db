// The match list, the sign-up and prepare dialogs and the floating countdown,
// on their real layouts, driven by fired room-session and bus events.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/2d/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "hall/uibehave_3/ui/match/MatchInfoLayer.h"
#include "hall/uibehave_3/ui/match/MatchPrepareLayer.h"
#include "hall/uibehave_3/ui/match/MatchScene.h"
#include "native/Defines.h"
#include "native/GameAppRuntime.h"
#include "native/MessageBoxLayer.h"
#include "native/RoomSession.h"
#include "native/WaitingLayer.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

namespace HE = HallEventType;
namespace HC = HallConstants;
namespace GD = native::GameDefine;
using RS = native::RoomSession;
using native::EventArgs;

// Node names in the tests spell these numbers out, such as "MatchInfoLayer52810" and
// "match_item_52811", so a changed id has to be changed in those strings too.
constexpr int kRoom = 52810;
constexpr int kOther = 52811;

// A room server that keeps the session open and records what it is asked.
struct QuietRoomServer : native::RoomServer {
    // Reports nothing back, so connection and login news reaches a session when a test fires it,
    // as loggedIn() does.
    void connect(native::RoomSession&) override {}
    void request(native::RoomSession&, const std::string& what) override { requests.push_back(what); }
    std::vector<std::string> requests;
};

// Makes a new object on each call. A test that wants to change the remaining time later must keep
// the pointer it handed to loggedIn() and write to that one.
std::shared_ptr<native::MatchInstance> instance(int index, int stage, int remain = 600) {
    auto i = std::make_shared<native::MatchInstance>();
    i->index = index;
    i->matchStage = stage;
    i->remainSeconds = remain;
    return i;
}

class MatchScreensTest : public ScreenFixture {
protected:
    // The base set-up comes first because the lines after it already work on the runtime it
    // prepares.
    void SetUp() override {
        ScreenFixture::SetUp();
        // A second session for the same room replaces the map entry, and asked() then sees the new
        // server's requests without the earlier ones.
        rt().sessionMgr().setRoomServerFactory([this](const native::RoomInfo& r) {
            auto s = std::make_shared<QuietRoomServer>();
            servers[r.GetId()] = s;
            return s;
        });
        auto app = std::make_shared<native::GameAppInfo>();
        // The same gameId that room() gives its rooms; change the two together.
        app->gameId = 230;
        app->packageName = "nogame";  // no package main: starting only records the call
        rt().plazaController().addGameApp(app);
        rt().myself().SetPasswd("0123456789abcdef0123456789abcdef");
    }
    void TearDown() override {
        // Takes the waiting layer down before the base fixture clears up, so one put up by a test
        // does not reach the next.
        native::WaitingLayer::show(false);
        ScreenFixture::TearDown();
    }

    // Builds a room open for sign-up with a fee of 500 in wealth. Tests that need another fee or
    // stage change the returned object, which is the one the daemon or the list was given.
    std::shared_ptr<native::RoomInfo> room(int id, int mode = HC::MATCH_MODE_NORMAL) {
        auto r = std::make_shared<native::RoomInfo>();
        r->id = id;
        r->gameId = 230;
        r->scoreType = native::ScoreType::MATCH;
        r->matchMode = mode;
        r->matchName = "快赛" + std::to_string(id);
        r->matchStage = HC::MATCH_STATUS_STAGE_ACCEPTSIGN;
        r->matchFeeType = HC::MATCH_FEE_TYPE_WEALTH;
        r->matchFeeValue = 500;
        // Two lines, a rank followed by entries split at spaces. Rank 1 has three tagged entries;
        // ranks 2-3 have one whose tag is no item id and one plain word. The reward test goes
        // through all five.
        r->rewardDetail = "1 <wealth>5000 <701>2 <702>1\n2-3 <../x>1 奖杯";
        r->matchDetail = "打一局按积分排名。";
        return r;
    }
    // Builds a new room info, registers it with the hall data and reads the daemon back from the
    // shared map, where the dialogs' room id is the key.
    std::shared_ptr<MatchRoomDaemon> daemon(int id = kRoom) {
        auto r = room(id);
        theHallDataMgr().addMatchRoomDaemon(r, nullptr);
        // at() throws for a room that was not registered, which stops the test here instead of at
        // a null pointer further on.
        return std::dynamic_pointer_cast<MatchRoomDaemon>(theHallDataMgr().matchRoomDaemonMap.at(id));
    }
    // The daemon logged in to its room (as a reconnect, so no sign-up road
    // starts), the user as the room sees them and the room's match.
    std::shared_ptr<native::SessionUser> loggedIn(const std::shared_ptr<MatchRoomDaemon>& d,
                                                  std::shared_ptr<native::MatchInstance> followed,
                                                  std::shared_ptr<native::MatchInstance> own = nullptr,
                                                  uint32_t flags = 0) {
        // The room lists a single instance and names the same one as its prepare instance. `own`
        // is the instance the user is signed up to, and null means she is not signed up.
        auto m = std::make_shared<native::Match>();
        m->instances = {followed};
        m->prepare = followed;
        d->getRoomSession()->GetGameRoom()->match = m;
        auto u = std::make_shared<native::SessionUser>();
        u->id = 1001;
        u->matchInstance = own;
        // Tests that sign the user up later set matchInstance alone and leave this index at its
        // default.
        if (own) u->matchInstIndex = own->index;
        u->matchFlags = flags;
        d->getRoomSession()->setMyself(u);
        // Has to be set before connect() and the events below, because it decides which way the
        // daemon goes once it is logged in.
        d->_isReConnect = true;
        d->connect();
        // The three steps of a login in their natural order. The match and the user are already in
        // the session, so a handler that reads them finds both.
        fire(d, RS::EVENT_CONNECT_SUCCESS);
        fire(d, RS::EVENT_LOGIN_SUCCESS);
        fire(d, RS::EVENT_INFO_INIT_FINISHED);
        // The session holds this same object, so a test changes what the daemon sees by writing to
        // the returned user.
        return u;
    }
    // Needs a daemon that has a session, since the pointer is dereferenced unchecked; after
    // reset() that may not be so.
    void fire(const std::shared_ptr<MatchRoomDaemon>& d, int event, const EventArgs& args = {}) {
        rt().fire(*d->getRoomSession(), event, args);
    }
    long timesAsked(int roomId, const std::string& what) {
        // Kept in a local because asked() returns a copy: begin() and end() taken from two calls
        // would belong to two different vectors.
        const auto all = asked(roomId);
        return std::count(all.begin(), all.end(), what);
    }
    // Gives an empty list for a room that no session was made for. Callers that use back() on the
    // result rely on at least one request having been made.
    std::vector<std::string> asked(int roomId) {
        const auto it = servers.find(roomId);
        return it == servers.end() ? std::vector<std::string>{} : it->second->requests;
    }

    // Searches below `under`, or the whole scene when none is given. The result is null both when
    // no node has the name and when the node found is not a T.
    template <typename T = engine::Node>
    std::shared_ptr<T> find(const std::string& name, engine::Node* under = nullptr) {
        return std::dynamic_pointer_cast<T>(GameClientLibUtil::seekChildByName(under ? under : _scene.get(), name));
    }
    void tapNode(const std::shared_ptr<engine::Node>& n) {
        // A failed ASSERT leaves this helper and not the test that called it, so the test goes on
        // and its next expectations are likely to fail as well.
        ASSERT_TRUE(n);
        auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
        ASSERT_TRUE(w);
        // The tap goes through the scene at the widget's centre instead of calling its handler, so
        // a widget that is covered or disabled does not react. The short advance gives the
        // reaction time to run.
        const auto p = w->getWorldCenter();
        tap(p.x, p.y);
        advance(0.1);
    }
    // A missing node counts as not shown, so EXPECT_FALSE(shown(x)) also passes when x was not
    // found. Where that matters, a test also checks that the same node is shown at another moment.
    bool shown(const std::shared_ptr<engine::Node>& n) { return n && n->isVisibleInTree(); }
    std::string text(const std::string& name, engine::Node* under) {
        auto t = find<engine::ui::Text>(name, under);
        // Differs from an empty text, so a failed comparison tells a missing label from a blank
        // one.
        return t ? t->getString() : "<none>";
    }

    // Filled by the factory set in SetUp(). Sharing ownership keeps the recorded requests readable
    // after a session has let go of its server.
    std::map<int, std::shared_ptr<QuietRoomServer>> servers;
};

// ---- the sign-up dialog

TEST_F(MatchScreensTest, TheSignUpDialogShowsSignOrQuitByItsOwnDaemonWhateverMatchSentTheEvent) {
    auto d = daemon();
    auto other = daemon(kOther);
    auto open = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN);
    auto u = loggedIn(d, open);
    loggedIn(other, instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN));
    d->openMatchInfoLayer();
    // Lets the pop-in end before the buttons are looked at.
    advance(1);
    auto layer = find<MatchInfoLayer>("MatchInfoLayer52810");
    ASSERT_TRUE(layer);
    EXPECT_EQ(text("title_text", layer.get()), "快赛52810");
    auto sign = find<engine::ui::Button>("sign_btn", layer.get());
    auto quit = find<engine::ui::Button>("quit_btn", layer.get());
    EXPECT_TRUE(shown(sign) && sign->isEnabled());
    EXPECT_FALSE(shown(quit));

    // Signed up: the other match says "can sign" on the bus, and this dialog
    // still shows what its own daemon says.
    u->matchInstance = open;
    // The user object was changed directly, so the dialog learns of it through this event. Its
    // argument, true, contradicts the quit button expected next, which shows that the argument
    // does not decide.
    theHallEventMgr().send(HE::EVENT_MATCH_CAN_SIGN, true);
    EXPECT_FALSE(shown(sign));
    EXPECT_TRUE(shown(quit));

    // Played to its end: nothing to quit, and no sign-up while the room still
    // holds the finished instance.
    u->matchFlags = GD::USER_MATCH_FLAG_FINISHED | GD::USER_MATCH_FLAG_MATCHER;
    // The instance is still set and the flags alone have changed. That is enough to take the quit
    // button away and bring the sign button back, greyed.
    theHallEventMgr().send(HE::EVENT_MATCH_CAN_SIGN, false);
    EXPECT_TRUE(shown(sign));
    EXPECT_FALSE(sign->isEnabled());
    EXPECT_FALSE(shown(quit));

    // Opening it again reuses the open one.
    d->openMatchInfoLayer();
    int dialogs = 0;
    // Adds one for each direct child with the name. A lookup by name would stop at the first and
    // could not tell one dialog from two.
    for (const auto& c : _scene->getChildren()) dialogs += c->getName() == "MatchInfoLayer52810";
    EXPECT_EQ(dialogs, 1);
}

TEST_F(MatchScreensTest, TheRewardLinesComeFromTheRewardTextAfterThePopInAndTheTabsSwap) {
    auto d = daemon();
    loggedIn(d, instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN));
    d->openMatchInfoLayer();
    // Looked up with no time advanced since the opening, so the empty list below is seen while the
    // pop-in is still to run.
    auto layer = find<MatchInfoLayer>("MatchInfoLayer52810");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->rewardList()->getItemCount(), 0u) << "nothing is filled before the pop-in ends";
    advance(1);
    ASSERT_EQ(layer->rewardList()->getItemCount(), 2u);
    auto first = find("reward_line_1", layer.get());
    auto second = find("reward_line_2", layer.get());
    // The table below takes raw pointers from both lines, so they must exist, and these two locals
    // keep them alive while it is used.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(text("number_text", first.get()), "1");
    EXPECT_EQ(text("number_text", second.get()), "2-3");

    struct Entry {
        engine::Node* line;
        const char* name;
        const char* count;
        const char* picture;  // nullptr: the template's picture stays
    };
    const std::string templatePicture = "images/Match3/reward_default.png";  // the layout's
    // The tag picks the picture and the number behind it is the count: <wealth>5000 gives the
    // wealth picture and "5000", <701>2 gives 701.png and "2". For <702>1 there is no picture, so
    // the count itself reads "1奖励".
    const Entry entries[] = {
        {first.get(), "reward_item_1", "5000", "images/Misc3/wealth_img.png"},
        {first.get(), "reward_item_2", "2", "images/addin/package/701.png"},
        // An item without a picture says it is a reward.
        {first.get(), "reward_item_3", "1奖励", nullptr},
        // A tag that is no item id is text, never part of a picture path.
        {second.get(), "reward_item_1", "<../x>1", nullptr},
        {second.get(), "reward_item_2", "奖杯", nullptr},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        auto entry = find(e.name, e.line);
        ASSERT_TRUE(entry);
        EXPECT_EQ(text("reward_count", entry.get()), e.count);
        auto image = find<engine::ui::ImageView>("reward_img", entry.get());
        ASSERT_TRUE(image);
        if (e.picture) {
            EXPECT_EQ(image->getTextureFile(), e.picture);
        } else {
            EXPECT_EQ(image->getTextureFile(), templatePicture);
        }
    }

    // The rewards are the tab shown first. Each tap must both show its own page and hide the
    // other, hence the checks in pairs.
    auto detail = find<engine::ui::Text>("match_detail", layer.get());
    EXPECT_FALSE(shown(detail));
    tapNode(find("match_info_btn", layer.get()));
    EXPECT_TRUE(shown(detail));
    EXPECT_EQ(detail->getString(), "打一局按积分排名。");
    EXPECT_FALSE(shown(layer->rewardList()));
    tapNode(find("reward_btn", layer.get()));
    EXPECT_FALSE(shown(detail));
    EXPECT_TRUE(shown(layer->rewardList()));
}

TEST_F(MatchScreensTest, SignAndQuitAskTheRoomAndCloseAndARefusedSignUpSaysSo) {
    auto d = daemon();
    auto open = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN);
    auto u = loggedIn(d, open);
    d->openMatchInfoLayer();
    advance(1);
    // The layer found here is a temporary that lives to the end of the statement, which is as long
    // as the inner lookup needs its raw pointer.
    tapNode(find("sign_btn", find("MatchInfoLayer52810").get()));
    EXPECT_EQ(timesAsked(kRoom, "SendUserSignMatch"), 1);
    // Closing is animated, so the dialog is looked for after a second has passed.
    advance(1);
    EXPECT_FALSE(find("match_info_layer"));

    // The sign-up under way: a second one is refused, with a word.
    d->openMatchInfoLayer();
    advance(1);
    // The quiet server has not answered the first request, so that sign-up is still pending. The
    // total stays at 1 because this tap sends nothing.
    tapNode(find("sign_btn", find("MatchInfoLayer52810").get()));
    EXPECT_EQ(timesAsked(kRoom, "SendUserSignMatch"), 1);
    auto toast = find<engine::ui::Text>("toast_text");
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->getString(), ClientString::get("STRING_SIGN_MATCH_ERR_NO_INSTANCE"));
    advance(1);
    EXPECT_FALSE(find("match_info_layer"));

    // Does what a successful sign-up would have done to the user, so the reopened dialog offers
    // quitting.
    u->matchInstance = open;
    d->openMatchInfoLayer();
    advance(1);
    tapNode(find("quit_btn", find("MatchInfoLayer52810").get()));
    EXPECT_EQ(timesAsked(kRoom, "SendQuitMatch"), 1);
    advance(1);
    EXPECT_FALSE(find("match_info_layer"));
}

// ---- the prepare dialog and the countdown

TEST_F(MatchScreensTest, ThePrepareDialogCountsDownAndWaitingLeavesTheCountdownNamedByTheRoom) {
    auto d = daemon();
    auto open = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN);
    loggedIn(d, open, open);
    // Set after the login, on the same object the daemon follows, so the dialog opens with 45
    // seconds to go.
    open->remainSeconds = 45;
    // Gives the countdown its name without putting one on the scene. The waiting button further
    // down is what brings it up.
    d->setMatchTimerName();
    d->openMatchPrepareLayer();
    EXPECT_EQ(asked(kRoom).back(), "SendSysSync");
    auto layer = find<MatchPrepareLayer>("MatchPrepareLayer52810");
    ASSERT_TRUE(layer);
    EXPECT_EQ(text("match_name", layer.get()), "快赛52810");
    advance(0.5);
    advance(0.6);
    // 1.1 seconds have passed, one whole second, so 45 has become 44. After one more second, at
    // 2.1, it is 43.
    EXPECT_EQ(text("time", layer.get()), "44");
    advance(1.0);
    EXPECT_EQ(text("time", layer.get()), "43");

    tapNode(find("wait_moment_btn", layer.get()));
    advance(1);
    EXPECT_FALSE(find("match_prepare_layer"));
    auto timer = find<MatchTimerLayer>("MatchTimerLayer52810");
    ASSERT_TRUE(timer);
    // The dialog had counted down to 43 or less by itself, but the countdown reads the instance,
    // whose remainSeconds is still 45.
    EXPECT_EQ(timer->timerText()->getString(), "00.45");
    open->remainSeconds = 75;
    advance(1.0);
    // 75 seconds are 1 minute and 15 seconds, shown as "01.15". The new value is picked up within
    // a second, with no event fired.
    EXPECT_EQ(timer->timerText()->getString(), "01.15");
}

TEST_F(MatchScreensTest, JoinNowStartsTheGameOnlyWithALiveSessionAndTheEndOfTheCountClosesTheDialog) {
    auto d = daemon();
    auto open = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN);
    loggedIn(d, open, open);
    open->remainSeconds = 2;
    d->setMatchTimerName();
    d->openMatchPrepareLayer();
    advance(0.5);
    tapNode(find("just_join_btn", find("MatchPrepareLayer52810").get()));
    EXPECT_EQ(asked(kRoom).back(), "SendConfirmEntryMatch");
    // The log counts from the start of the test, so the same check near the end, still 1, shows
    // that the tap without a session started nothing.
    EXPECT_EQ(rt().callLog().find("GameAppInfo", "StartAppFormLua").size(), 1u);
    EXPECT_FALSE(d->getMatchTimer()) << "joining takes the countdown away";
    // Starting the game may leave a message box open, which would take the touches of the taps
    // that follow.
    if (auto box = native::MessageBoxLayer::current()) box->onOkBtnClick();

    // The count runs out: the dialog goes, and no countdown is left.
    d->setMatchTimerName();
    auto layer = find<MatchPrepareLayer>("MatchPrepareLayer52810");
    ASSERT_TRUE(layer);
    // Two seconds were left on the count, so four steps of one second carry it well past zero.
    advance(1.0);
    advance(1.0);
    advance(1.0);
    advance(1.0);
    EXPECT_TRUE(layer->isClosing());
    EXPECT_FALSE(d->getMatchTimer());

    // Without a session there is nothing to join: the dialog only closes.
    advance(1);
    d->openMatchPrepareLayer();
    advance(0.5);
    // Another live session holds the room: the daemon gets none.
    d->reset();
    auto holder = rt().sessionMgr().CreateRoomSession(d->geRoomInfo());
    ASSERT_TRUE(holder);
    holder->Connect(0);
    // Checked before the tap, since the rest of the test proves nothing if the daemon has got
    // itself a session after all.
    ASSERT_FALSE(d->getRoomSession());
    tapNode(find("just_join_btn", find("MatchPrepareLayer52810").get()));
    EXPECT_EQ(rt().callLog().find("GameAppInfo", "StartAppFormLua").size(), 1u);
    advance(1);
    EXPECT_FALSE(find("match_prepare_layer"));
}

TEST_F(MatchScreensTest, AStatusThatLeavesTheDaemonWithoutAnInstanceClosesTheDialogAndTheCountdown) {
    auto d = daemon();
    auto open = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN);
    loggedIn(d, open, open);
    open->remainSeconds = 50;
    d->setMatchTimerName();
    // Countdown and dialog are put up together so that a single status can be seen to leave both
    // alone or take both away.
    d->addMatchTimer();
    d->openMatchPrepareLayer();
    advance(0.5);
    ASSERT_TRUE(find("MatchTimerLayer52810"));
    // Another instance's news changes nothing while the daemon follows its own.
    fire(d, RS::EVENT_MATCH_STATUS, {instance(1, HC::MATCH_STATUS_STAGE_PREPARE)});
    advance(0.1);
    EXPECT_TRUE(find("MatchTimerLayer52810"));
    EXPECT_TRUE(find("match_prepare_layer"));
    // Its own instance ends and the daemon lets go of it; the next status
    // finds it following none.
    fire(d, RS::EVENT_MATCH_STATUS, {instance(0, HC::MATCH_STATUS_STAGE_ENDING)});
    // The ending status carried a new object with index 0, the index of `open`. The daemon lets go
    // at once, while the countdown and dialog are checked after the next status.
    EXPECT_FALSE(d->getCurrentInstance());
    // The same news that changed nothing above. This time the daemon follows no instance, so it
    // clears the countdown and the dialog.
    fire(d, RS::EVENT_MATCH_STATUS, {instance(1, HC::MATCH_STATUS_STAGE_PREPARE)});
    advance(1);
    EXPECT_FALSE(find("MatchTimerLayer52810"));
    EXPECT_FALSE(find("match_prepare_layer"));
    EXPECT_FALSE(d->getMatchTimer());
}

TEST_F(MatchScreensTest, TheCountdownSnapsInsideTheScreenAndATapTakesItOffForThePrepareDialog) {
    auto d = daemon();
    auto open = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN);
    loggedIn(d, open, open);
    open->remainSeconds = 50;
    d->setMatchTimerName();
    d->addMatchTimer();
    auto timer = find<MatchTimerLayer>("MatchTimerLayer52810");
    ASSERT_TRUE(timer);
    const auto win = director()->getWinSize();
    const auto size = timer->getContentSize();

    // Dragged past the top right corner: it ends flush inside the screen.
    auto start = timer->getPosition() + engine::Vec2(size.width / 2, size.height / 2);
    // Starts the touch at the middle of the countdown, half its size up and right of its position,
    // which is the lower left corner.
    dispatcher()->dispatchTouch(engine::EventTouch::EventCode::BEGAN, start);
    dispatcher()->dispatchTouch(engine::EventTouch::EventCode::MOVED, {win.width + 50, win.height + 50});
    dispatcher()->dispatchTouch(engine::EventTouch::EventCode::ENDED, {win.width + 50, win.height + 50});
    advance(0.1);
    // Left edge plus width equals the screen width, so the right edge touches the border exactly.
    // The height only has to lie within the screen.
    EXPECT_FLOAT_EQ(timer->getPosition().x + size.width, win.width);
    EXPECT_LE(timer->getPosition().y + size.height, win.height);
    EXPECT_GE(timer->getPosition().y, 0.0f);
    EXPECT_FALSE(find("match_prepare_layer")) << "the drag's own touch opens nothing";

    tapNode(find("timer_bg", timer.get()));
    // The local pointer still holds the object, so it is the missing parent that shows the
    // countdown has left the scene.
    EXPECT_FALSE(timer->getParent());
    EXPECT_TRUE(find("match_prepare_layer"));
    EXPECT_TRUE(d->getMatchTimer()) << "the name stays, so waiting again brings a countdown back";
    // The daemon let go of the old one: a new countdown goes up.
    d->addMatchTimer();
    auto again = find<MatchTimerLayer>("MatchTimerLayer52810");
    ASSERT_TRUE(again);
    // `timer` keeps the old object alive, so a new one cannot have its address and the comparison
    // really tells them apart.
    EXPECT_NE(again, timer);
}

// ---- the match list

class MatchListTest : public MatchScreensTest {
protected:
    // A category node with one room node per room, in that order and sort.
    std::shared_ptr<MatchScene> openList(const std::vector<std::pair<std::shared_ptr<native::RoomInfo>, int>>& rooms) {
        // Root and room nodes are built and handed to the object manager before the scene gets the
        // root, so the rooms can already be found by id when the rows are made.
        auto root = std::make_shared<native::GameTreeNode>();
        root->id = 1;
        root->type = GD::GTI_CATEGORY;
        std::map<int, std::shared_ptr<native::RoomInfo>> byId;
        for (const auto& [r, sort] : rooms) {
            auto n = std::make_shared<native::GameTreeNode>();
            n->id = r->id;
            n->type = GD::GTI_ROOM;
            // Node id and data both carry the room id here, so these tests do not show which of
            // the two the list reads.
            n->data = r->id;
            n->name = r->matchName;
            n->sort = sort;
            root->addChild(n);
            // Shares the tests' own room objects, so a later change to one, such as a new
            // matchStage, is seen by the list without another tree.
            byId[r->id] = r;
        }
        rt().objectMgr().setGameTree(root, {}, byId);
        auto list = MatchScene::create();
        _scene->addChild(list);
        list->setTreeNodeInfo(root);
        advance(0.1);
        return list;
    }
    std::string picture(const std::shared_ptr<MatchScene>& list, int roomId) {
        auto row = list->rowOf(roomId);
        auto b = row ? find<engine::ui::Button>("sign_btn", row.get()) : nullptr;
        return b ? b->getNormalFile() : "<none>";
    }
    std::shared_ptr<MatchRoomDaemon> daemonOf(int roomId) {
        // Call it after openList(). The list tests register no daemon themselves, and at() throws
        // for a room that has none.
        return std::dynamic_pointer_cast<MatchRoomDaemon>(theHallDataMgr().matchRoomDaemonMap.at(roomId));
    }
};

TEST_F(MatchListTest, RowsAreNamedAndTappedByTheirRoomWhateverTheirPlace) {
    auto a = room(kRoom);
    auto b = room(kOther);
    b->matchFeeType = HC::MATCH_FEE_TYPE_DIAMOND;
    b->matchFeeValue = 2;
    // b sorts first though listed second.
    auto list = openList({{a, 2}, {b, 1}});
    ASSERT_EQ(list->matchList()->getItemCount(), 2u);
    EXPECT_EQ(list->matchList()->getItems()[0]->getName(), "match_item_52811");
    EXPECT_EQ(list->matchList()->getItems()[1]->getName(), "match_item_52810");
    // The fee is the number with the currency word directly behind it, and the two rooms cover one
    // currency each.
    EXPECT_EQ(text("fee_text", list->rowOf(kRoom).get()), "500" + ClientString::get("STRING_SCORE_TYPE_WEALTH"));
    EXPECT_EQ(text("fee_text", list->rowOf(kOther).get()), "2" + ClientString::get("STRING_SCORE_TYPE_DIAMOND"));
    EXPECT_EQ(text("match_title", list->rowOf(kRoom).get()), "快赛52810");

    loggedIn(daemonOf(kRoom), instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN));
    loggedIn(daemonOf(kOther), instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN));
    // The shared list is sorted again by another list: a tap still reaches the row's own room.
    auto& shared = theHallDataMgr().matchRoomDaemonList;
    std::reverse(shared.begin(), shared.end());
    // Counted after both logins, so that requests made while logging in do not blur the one the
    // tap should add.
    const auto mine = asked(kRoom).size();
    const auto others = asked(kOther).size();
    tapNode(find("sign_btn", list->rowOf(kRoom).get()));
    // Asserted before back() is used, which needs a list that is not empty.
    ASSERT_EQ(asked(kRoom).size(), mine + 1);
    EXPECT_EQ(asked(kRoom).back(), "SendSysSync");
    EXPECT_EQ(asked(kOther).size(), others);
}

TEST_F(MatchListTest, TheButtonPictureFollowsSignUpQuitCloseAndAFinishedMatch) {
    auto a = room(kRoom);
    auto list = openList({{a, 1}});
    auto d = daemonOf(kRoom);
    auto open = instance(0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN);
    auto u = loggedIn(d, open);
    EXPECT_EQ(picture(list, kRoom), "images/Match3/sign_btn.png");

    u->matchInstance = open;
    // The user got her instance first, so this event and the room update after it must agree on
    // the signed picture.
    theHallEventMgr().send(HE::EVENT_MATCH_SIGN_SUCCESS, a);
    EXPECT_EQ(picture(list, kRoom), "images/Match3/signed_btn.png");
    theHallEventMgr().send(HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO, a);
    EXPECT_EQ(picture(list, kRoom), "images/Match3/signed_btn.png");

    // Her match is over while the room still holds the instance: not signed up.
    u->matchFlags = GD::USER_MATCH_FLAG_MATCHER | GD::USER_MATCH_FLAG_FINISHED;
    theHallEventMgr().send(HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO, a);
    EXPECT_EQ(picture(list, kRoom), "images/Match3/sign_btn.png");

    u->matchFlags = 0;
    theHallEventMgr().send(HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO, a);
    EXPECT_EQ(picture(list, kRoom), "images/Match3/signed_btn.png");
    // Each pass signs up first, so there is a signed picture to lose. The user still holds `open`
    // all along, so it is the event that brings the sign picture back.
    for (int event : {HE::EVENT_MATCH_QUIT_SUCCESS, HE::EVENT_CONNECT_CLOSED}) {
        theHallEventMgr().send(HE::EVENT_MATCH_SIGN_SUCCESS, a);
        theHallEventMgr().send(event, a);
        EXPECT_EQ(picture(list, kRoom), "images/Match3/sign_btn.png") << event;
    }

    a->matchStage = HC::MATCH_STATUS_STAGE_MATCHING;
    theHallEventMgr().send(HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO, a);
    // A running match outranks the sign-up: the user still has her instance, yet the picture is
    // the matched one.
    EXPECT_EQ(picture(list, kRoom), "images/Match3/matched_btn.png");
    // An event of a room without a row changes nothing.
    theHallEventMgr().send(HE::EVENT_MATCH_SIGN_SUCCESS, room(kOther));
    EXPECT_EQ(picture(list, kRoom), "images/Match3/matched_btn.png");
}

TEST_F(MatchListTest, BackRemovesTheListOnceAndTheCountOfPlayersFollowsItsEvent) {
    auto a = room(kRoom);
    auto list = openList({{a, 1}});
    // The type is spelled out because a bare 4 would go into the event as an int.
    theHallEventMgr().send(HE::EVENT_MATCHER_COUNT_CHANGED, a, int64_t{4});
    EXPECT_EQ(text("mather_count_text", list->rowOf(kRoom).get()), "4");
    list->onKeyBack(nullptr);
    // A second press while the list is already closing must do no harm.
    list->onKeyBack(nullptr);
    EXPECT_TRUE(list->isClosing());
    advance(0.1);
    advance(0.1);
    EXPECT_FALSE(list->getParent()) << "without a hall scene the list removes itself";
}

}  // namespace
}  // namespace hall::test
