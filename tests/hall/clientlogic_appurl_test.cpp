/*
 * Feeds app URLs, package states and room lists to the client logic and checks the native calls,
 * toasts and events that come out. The parser tests need no fixture; the rest build on
 * LogicFixture, whose call log is the main evidence. URL tests share one small game tree, which
 * the share and update tests inherit. The fast start tests build a tree for each case and look at
 * the returned room instead.
 */
#include <gtest/gtest.h>

#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/common/AppShare.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "tests/hall/clientlogic_fixture_test.h"

namespace hall::test {
namespace {

using native::GameDefine::GTI_GAME;
using native::GameDefine::GTI_ROOM;

// One game (id 225, the hall's own, tree node 10) and one practice room (id 7)
// of it. The room stays out of the tree: only the commands are under test.
class AppUrlTest : public LogicFixture {
protected:
    // The base set-up must run first, since it creates the runtime and the context used here. Node
    // id 10 and game id 225 differ, so the log shows which of the two a call was given:
    // FastStartGame takes 10, setSelectGameId takes 225.
    void SetUp() override {
        LogicFixture::SetUp();
        auto root = std::make_shared<native::GameTreeNode>();
        game = std::make_shared<native::GameTreeNode>();
        game->id = 10;
        game->type = GTI_GAME;
        game->data = 225;
        root->addChild(game);
        auto info = std::make_shared<native::GameInfo>();
        info->id = 225;
        info->node = game;
        auto room = std::make_shared<native::RoomInfo>();
        room->id = 7;
        room->gameId = 225;
        room->scoreType = native::ScoreType::PRACTICE;
        _rt->objectMgr().setGameTree(root, {{225, info}}, {{7, room}});
        _rt->configMgr().setAppFacts(1, 225, "vesk", 0, false, true);
        // Drops whatever the set-up itself logged, so a test sees just its own calls.
        calls().clear();
    }
    std::shared_ptr<native::GameTreeNode> game;
};

// The command is the text between the scheme and the question mark. The mark is required even when
// no parameters follow, and a single leading space or an outer web address is enough to reject the
// text.
TEST(AppUrlParse, SchemeMustOpenTheTextAndTheQueryFollowsIt) {
    struct Case {
        const char* url;
        bool ok;
        const char* command;
    };
    const Case cases[] = {
        {"vedadiri://goto_bootroom?", true, "goto_bootroom"},
        {"vedadiri://goto_bootroom", false, ""},
        {"?vedadiri://goto_bootroom", false, ""},
        {"https://evil.example/?x=vedadiri://goto_game?gameid=1", false, ""},
        {" vedadiri://goto_bootroom?", false, ""},
        {"vedadiri://entergamebox?boxid=5&x=1", true, "entergamebox"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        auto u = parseAppUrl(c.url);
        EXPECT_EQ(u.has_value(), c.ok) << c.url;
        if (u) {
            EXPECT_EQ(u->command, c.command) << c.url;
        }
    }
    EXPECT_EQ(parseAppUrl("vedadiri://entergamebox?boxid=5&x=1")->params.at("boxid"), "5");
}

// Nine digits pass and ten do not. The limit is tighter than a 32-bit int, which could hold
// 1234567890, so an accepted id cannot overflow one. Signs, spaces, exponents and hex prefixes
// leave the result empty.
TEST(AppUrlParse, IdsAreBoundedDecimalNumbers) {
    EXPECT_EQ(parseAppUrlId("0"), 0);
    EXPECT_EQ(parseAppUrlId("123456789"), 123456789);
    for (const char* bad : {"", "-1", "+1", "12a", "1 ", " 1", "1234567890", "1e3", "0x10"}) {
        EXPECT_FALSE(parseAppUrlId(bad).has_value()) << bad;
    }
}

TEST_F(AppUrlTest, EachCommandReachesItsNativeCall) {
    struct Case {
        const char* url;
        std::vector<const char*> expected;  // fragments of the call log, in order
        std::vector<const char*> absent;
    };
    // Room 7 leads to game 225 through its gameId, so that game is selected before the room is
    // entered. Room 8 is well formed but unknown, and stops before any selection. Room -7 fails as
    // a number, before even getGameAppInfo is called. A bare name among the absent fragments rules
    // the call out whatever its arguments.
    const Case cases[] = {
        {"vedadiri://entergamebox?boxid=123456", {"tryEnterGameBox(123456)"}, {}},
        {"vedadiri://entergamebox?boxid=12a", {}, {"tryEnterGameBox"}},
        {"vedadiri://entergamebox?boxid=99999999999", {}, {"tryEnterGameBox"}},
        {"vedadiri://entergamebox?", {}, {"tryEnterGameBox"}},
        {"vedadiri://goto_room?roomid=7", {"setSelectGameId(225)", "EnterRoom(7)"}, {}},
        {"vedadiri://goto_room?roomid=8", {}, {"setSelectGameId", "EnterRoom"}},
        {"vedadiri://goto_room?roomid=-7", {}, {"getGameAppInfo", "EnterRoom"}},
        {"vedadiri://goto_game?gameid=225", {"FastStartGame(10)"}, {"setSelectGameId"}},
        {"vedadiri://goto_game?gameid=abc", {}, {"FastStartGame"}},
        {"vedadiri://goto_bootroom?", {"setSelectGameId(225)", "FastStartGame(10)"}, {}},
        {"vedadiri://goto_bootroom", {}, {"FastStartGame"}},
        {"vedadiri://open_shop?", {}, {"FastStartGame", "EnterRoom", "tryEnterGameBox"}},
    };
    for (const auto& c : cases) {
        calls().clear();
        _logic->processAppUrl(c.url);
        const std::string log = calls().dump();
        // Each search starts where the last match began, so the fragments must appear in the
        // listed order. A missing one fails the test but leaves the position alone, and the later
        // ones are still checked.
        size_t at = 0;
        for (const char* f : c.expected) {
            const size_t p = log.find(f, at);
            EXPECT_NE(p, std::string::npos) << c.url << " lacks " << f << "\n" << log;
            if (p != std::string::npos) at = p;
        }
        for (const char* f : c.absent) EXPECT_EQ(log.find(f), std::string::npos) << c.url << " made " << f;
    }
}

TEST_F(AppUrlTest, BootRoomMarksTheGuideScene) {
    _logic->processAppUrl("vedadiri://goto_bootroom?");
    EXPECT_EQ(_ctx->hallDataMgr().extra.value("isEnterGuideScene", false), true);
}

// The hook gets the whole unparsed URL, and processAppUrl then returns false without starting the
// game.
TEST_F(AppUrlTest, TheTableHookTakesEveryUrlWhileInstalled) {
    std::vector<std::string> seen;
    _logic->setGameProcessAppUrlCallFunc([&](const std::string& u) { seen.push_back(u); });
    EXPECT_FALSE(_logic->processAppUrl("vedadiri://goto_game?gameid=225"));
    EXPECT_EQ(seen, std::vector<std::string>{"vedadiri://goto_game?gameid=225"});
    EXPECT_FALSE(calls().contains("FastStartGame"));

    _logic->setGameProcessAppUrlCallFunc({});
    _logic->processAppUrl("vedadiri://goto_game?gameid=225");
    EXPECT_TRUE(calls().contains("FastStartGame(10)"));
}

class ShareUrlTest : public AppUrlTest {
protected:
    // Android is set after the base set-up because that one sets Windows.
    void SetUp() override {
        AppUrlTest::SetUp();
        engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
        plugin = std::make_shared<native::sdk::StandInSharePlugin>();
        _rt->sdkAgent().setSharePlugin(plugin);
    }
    std::shared_ptr<native::sdk::StandInSharePlugin> plugin;
};

TEST_F(ShareUrlTest, MomentsShareReportsTheQuestOnSuccess) {
    plugin->answers().setAnswer({AppShare::kShareSuccess, "ok"});
    _logic->processAppUrl("vedadiri://share?platform=wechatmoments&questId=12");
    ASSERT_EQ(plugin->shares().size(), 1u);
    const auto& rec = plugin->shares()[0];
    EXPECT_EQ(rec.at("platform"), "2");
    EXPECT_EQ(rec.at("type"), "2");
    EXPECT_EQ(rec.at("title"), "Vesk游戏中心");
    EXPECT_EQ(rec.at("text"), "");
    EXPECT_EQ(toasts, std::vector<std::string>{ClientString::get("STRING_SHARE_SUCCEED")});
    EXPECT_TRUE(calls().contains("SendQuestShareWechat(12)"));
}

TEST_F(ShareUrlTest, ResultsBecomeToastsAndOnlySuccessReportsTheQuest) {
    const std::pair<int, const char*> cases[] = {
        {AppShare::kShareFail, "STRING_SHARE_FAIL"},
        {AppShare::kShareCancel, "STRING_SHARE_CANCEL"},
        {AppShare::kShareTimeOut, "STRING_SHARE_NETWORK_REEOR"},
    };
    // Toasts are emptied for each code, so the comparison below demands exactly one. The call log
    // is left to grow, which lets the single check after the loop cover the three results.
    for (const auto& [code, key] : cases) {
        toasts.clear();
        plugin->answers().setAnswer({code, ""});
        _logic->processAppUrl("vedadiri://share?questId=3");
        EXPECT_EQ(toasts, std::vector<std::string>{ClientString::get(key)}) << code;
        // Shares pile up over the loop, so the last record belongs to this case. With no platform
        // in the URL the plugin is given 1, against 2 for wechatmoments.
        EXPECT_EQ(plugin->shares().back().at("platform"), "1");
    }
    EXPECT_FALSE(calls().contains("SendQuestShareWechat"));
}

TEST_F(ShareUrlTest, ABadQuestIdIgnoresTheUrl) {
    _logic->processAppUrl("vedadiri://share?questId=12x");
    EXPECT_TRUE(plugin->shares().empty());
}

// ---- Update gate ----

class UpdateGateTest : public AppUrlTest {
protected:
    std::shared_ptr<native::GameAppInfo> app(bool builtIn, bool checked, int status, bool installed, bool update) {
        auto a = std::make_shared<native::GameAppInfo>();
        a->gameId = 225;
        a->builtIn = builtIn;
        a->updateChecked = checked;
        a->updateStatus = status;
        a->installed = installed;
        a->hasUpdate = update;
        _rt->plazaController().addGameApp(a);
        return a;
    }
};

// The rows show the precedence. Built in wins even with status 1, no installation and an update
// waiting. Next, an unfinished check or a running download answers false and starts nothing. Only
// then does a missing package or an update start a download, still answering false; an installed,
// current package answers true.
TEST_F(UpdateGateTest, DecidesByPackageState) {
    struct Case {
        const char* what;
        bool builtIn, checked;
        int status;
        bool installed, update;
        bool result, downloads;
    };
    const Case cases[] = {
        {"built in", true, false, 1, false, true, true, false},
        {"check not finished", false, false, 0, false, true, false, false},
        {"download running", false, true, 1, false, true, false, false},
        {"not installed", false, true, 0, false, false, false, true},
        {"has update", false, true, 0, true, true, false, true},
        {"current", false, true, 0, true, false, true, false},
    };
    for (const auto& c : cases) {
        app(c.builtIn, c.checked, c.status, c.installed, c.update);
        calls().clear();
        EXPECT_EQ(_logic->checkUpdateGame(225), c.result) << c.what;
        EXPECT_EQ(calls().contains("updateGameApp"), c.downloads) << c.what;
    }
    EXPECT_FALSE(_logic->checkUpdateGame(999));
}

TEST_F(UpdateGateTest, MobileDataAsksFirst) {
    listen(HallEventType::EVENT_CANCEL_DOWNLOAD_WHILE_IN_LTE);
    // This status is what brings up the question: the same package state downloads at once in the
    // table above.
    _rt->appDelegate().setNetWorkStatus(2);
    app(false, true, 0, false, false);

    EXPECT_FALSE(_logic->checkUpdateGame(225));
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box) << calls().dump();
    EXPECT_TRUE(box->hasCancelButton());
    EXPECT_FALSE(calls().contains("updateGameApp"));
    box->onCancelBtnClick();
    EXPECT_FALSE(calls().contains("updateGameApp"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].args.size(), 0u);

    // The refusal is not remembered, so a second try asks again. Accepting starts the download and
    // posts no further cancel event, hence the count stays at one.
    EXPECT_FALSE(_logic->checkUpdateGame(225));
    native::MessageBoxLayer::current()->onOkBtnClick();
    EXPECT_TRUE(calls().contains("updateGameApp(225)")) << calls().dump();
    EXPECT_EQ(events.size(), 1u);
}

// ---- Fast start ----

struct RoomSpec {
    int scoreType;
    int64_t min = 0, max = 0;
};

class FastStartTest : public LogicFixture {
protected:
    // Children in tree order get room ids 1, 2, 3, ...
    std::shared_ptr<native::GameTreeNode> gameWith(const std::vector<RoomSpec>& specs) {
        auto node = std::make_shared<native::GameTreeNode>();
        node->type = GTI_GAME;
        std::map<int, std::shared_ptr<native::RoomInfo>> rooms;
        int id = 0;
        for (const auto& s : specs) {
            ++id;
            auto child = std::make_shared<native::GameTreeNode>();
            child->type = GTI_ROOM;
            // The node's data is the key into the room map; this is the one link between a tree
            // child and its room.
            child->data = id;
            node->addChild(child);
            auto r = std::make_shared<native::RoomInfo>();
            r->id = id;
            r->scoreType = s.scoreType;
            r->minScore = s.min;
            r->maxScore = s.max;
            rooms[id] = r;
        }
        _rt->objectMgr().setGameTree(node, {}, rooms);
        return node;
    }
    void setWealth(int64_t w) {
        native::UserRecord u;
        u.wealth = w;
        _rt->myself().setRecord(u);
    }
};

// The last wealth room whose range holds the wealth wins, even over a later practice room. Failing
// that, the last room of another type is taken, and failing that the first room in the tree. With
// wealth 10, rooms practice, 1000 to 5000, practice give room 3; a lone 1000 to 5000 room is still
// returned, as room 1.
TEST_F(FastStartTest, ChoosesByWealthThenFallback) {
    using native::ScoreType::HAPPYBEAN;
    using native::ScoreType::PRACTICE;
    using native::ScoreType::WEALTH;
    struct Case {
        const char* what;
        std::vector<RoomSpec> rooms;
        int64_t wealth;
        int expected;  // room id, 0 for nothing
    };
    const Case cases[] = {
        {"practice, unaffordable wealth, practice", {{PRACTICE}, {WEALTH, 1000, 5000}, {PRACTICE}}, 10, 3},
        {"unaffordable wealth alone", {{WEALTH, 1000, 5000}}, 10, 1},
        {"minimum included", {{PRACTICE}, {WEALTH, 1000, 5000}}, 1000, 2},
        {"maximum included", {{PRACTICE}, {WEALTH, 1000, 5000}}, 5000, 2},
        {"above maximum", {{HAPPYBEAN}, {WEALTH, 1000, 5000}}, 5001, 1},
        {"latest fitting wealth room", {{WEALTH, 0, 100}, {WEALTH, 0, 100}, {PRACTICE}}, 50, 2},
        {"two unaffordable: first in tree order", {{WEALTH, 1000, 5000}, {WEALTH, 1000, 5000}}, 10, 1},
    };
    for (const auto& c : cases) {
        setWealth(c.wealth);
        auto room = _logic->fastStartGame(gameWith(c.rooms));
        // Room ids start at 1 in gameWith, so 0 is free to stand for a null result.
        EXPECT_EQ(room ? room->GetId() : 0, c.expected) << c.what;
    }
    EXPECT_EQ(_logic->fastStartGame(nullptr), nullptr);
    EXPECT_EQ(_logic->fastStartGame(gameWith({})), nullptr);
}

}  // namespace
}  // namespace hall::test
