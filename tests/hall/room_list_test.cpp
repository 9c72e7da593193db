/*
 * Checks how a game's rooms are turned into buttons and what a tap on one leads to. The first two
 * tests feed tables of inputs to the static rules and need no scene. The others build a small game
 * tree through one fixture, put a real RoomScene on the screen, and then drive it with taps,
 * direct calls or hall events. Results are read from the scene's widgets, from the shared hall
 * data manager and from the runtime's call log. The tree has to be in place before the scene is
 * created, and balances before the tap that depends on them.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/rooms/RoomRules.h"
#include "hall/uibehave_3/ui/rooms/RoomScene.h"
#include "native/Defines.h"
#include "native/Myself.h"
#include "native/ObjectMgr.h"
#include "native/Records.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

namespace GD = native::GameDefine;

// The user's wealth and bank balance are added before they are compared with the fund's "Wealth"
// line: 800 + 100 = 900 is below 1000, so the offer is made. The comparison is strict. An empty
// object and a null value both count as having no line, so neither brings up an offer.
TEST(RoomRulesTest, TheReliefOfferTakesThePlaceOfARoomOnlyBelowBothLines) {
    const nlohmann::json info = {{"Wealth", 1000}};
    const struct {
        bool switchedOff;
        nlohmann::json info;
        int64_t wealth, bank, min;
        bool offer;
    } cases[] = {
        {false, info, 800, 100, 1000, true},
        {false, info, 800, 200, 1000, false},  // 1000 is not below 1000
        {true, info, 800, 100, 1000, false},   // the fund is switched off
        {false, nlohmann::json::object(), 800, 100, 1000, false},  // no information yet
        {false, nlohmann::json(), 800, 100, 1000, false},
        {false, info, 800, 100, 500, false},  // the room takes the user
        {false, {{"Wealth", 500}}, 800, 100, 1000, false},
    };
    // The streamed values identify the failing row, since every row runs through the same
    // expectation.
    for (const auto& c : cases) {
        EXPECT_EQ(RoomRules::reliefOfferInstead(c.switchedOff, c.info, c.wealth, c.bank, c.min), c.offer)
            << c.wealth << "+" << c.bank << " min " << c.min << " info " << c.info;
    }
}

TEST(RoomRulesTest, WhichChildrenGetAButton) {
    auto node = [](int type, std::optional<uint32_t> option) {
        native::GameTreeNode n;
        n.type = type;
        n.option = option;
        return n;
    };
    native::RoomInfo wealthRoom, matchRoom;
    wealthRoom.scoreType = native::ScoreType::WEALTH;
    matchRoom.scoreType = native::ScoreType::MATCH;
    using B = RoomRules::RoomButton;
    // A room needs three things to get a button: a RoomInfo, a score type of WEALTH and being
    // shown. The game box option only changes its kind to FriendRoom. A station also needs the
    // fast start flag, and without it gets None even when its info is a wealth room.
    const struct {
        native::GameTreeNode n;
        const native::RoomInfo* room;
        bool shown;
        B kind;
    } cases[] = {
        {node(GD::GTI_ROOM, std::nullopt), &wealthRoom, true, B::Room},
        {node(GD::GTI_ROOM, GD::GT_NODE_OPT_SHOW_GAMEBOX), &wealthRoom, true, B::FriendRoom},
        {node(GD::GTI_ROOM, std::nullopt), &matchRoom, true, B::None},
        {node(GD::GTI_ROOM, std::nullopt), nullptr, true, B::None},
        {node(GD::GTI_ROOM, std::nullopt), &wealthRoom, false, B::None},
        {node(GD::GTI_STATION, GD::GT_NODE_OPT_FLAG_FAST_START), &wealthRoom, true, B::Station},
        {node(GD::GTI_STATION, std::nullopt), &wealthRoom, true, B::None},
        {node(GD::GTI_STATION, GD::GT_NODE_OPT_FLAG_FAST_START), nullptr, true, B::None},
        {node(GD::GTI_GAME, std::nullopt), &wealthRoom, true, B::None},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(RoomRules::roomButtonKind(cases[i].n, cases[i].room, cases[i].shown), cases[i].kind) << i;
    // The path is built from the room id and then the option, so 12 and 3 give option_12_3. Zero
    // and a missing option both mean no badge and yield an empty path.
    EXPECT_EQ(RoomRules::roomBadge(12, 3), "images/Room3/option_12_3.png");
    EXPECT_EQ(RoomRules::roomBadge(12, 0), "");
    EXPECT_EQ(RoomRules::roomBadge(12, std::nullopt), "");
    // The first argument is a comma-separated list of names for which the node stays visible. An
    // empty list therefore hides it, and "mi" does not match the entry "xiaomi".
    EXPECT_TRUE(RoomScene::isGameTreeHide("", "xiaomi"));
    EXPECT_FALSE(RoomScene::isGameTreeHide("huawei,xiaomi", "xiaomi"));
    EXPECT_TRUE(RoomScene::isGameTreeHide("xiaomi", "mi")) << "names, not parts of names";
}

// A game of `rooms` wealth rooms (ids 1..n, minimum 1000 each) under game 528.
class RoomListTest : public ScreenFixture {
protected:
    // Match and station entries use the fixed ids 90 and 91, so `rooms` must stay below 90 or
    // infos would be overwritten. They are added after the ordinary rooms and so follow them among
    // the game's children.
    void makeGame(int rooms, bool withMatch = false, bool withStation = false) {
        game = std::make_shared<native::GameTreeNode>();
        game->id = 528;
        game->type = GD::GTI_GAME;
        game->data = 528;
        std::map<int, std::shared_ptr<native::RoomInfo>> infos;
        auto addRoom = [&](int id, int type, int scoreType, std::optional<uint32_t> option = std::nullopt) {
            auto n = std::make_shared<native::GameTreeNode>();
            // The node id is the room id plus 1000, while `data` keeps the plain room id that also
            // keys `infos`. Entering a room is logged with the node id, so room 1 appears as 1001
            // and station 91 as 1091.
            n->id = 1000 + id;
            n->type = type;
            n->data = id;
            n->uiBehaveId = 528;
            n->option = option;
            game->addChild(n);
            auto info = std::make_shared<native::RoomInfo>();
            info->id = id;
            info->gameId = 528;
            info->scoreType = scoreType;
            info->minScore = 1000;
            info->displayField1 = "room " + std::to_string(id);
            info->displayField2 = "base " + std::to_string(id);
            infos[id] = info;
        };
        // Only the first room gets a non-zero option, 4, which makes it the one room with a badge
        // path.
        for (int i = 1; i <= rooms; ++i) addRoom(i, GD::GTI_ROOM, native::ScoreType::WEALTH, i == 1 ? 4u : 0u);
        if (withMatch) addRoom(90, GD::GTI_ROOM, native::ScoreType::MATCH);
        if (withStation) addRoom(91, GD::GTI_STATION, native::ScoreType::WEALTH, GD::GT_NODE_OPT_FLAG_FAST_START);
        auto root = std::make_shared<native::GameTreeNode>();
        root->addChild(game);
        auto info = std::make_shared<native::GameInfo>();
        info->id = 528;
        info->node = game;
        // `infos` is passed here, so every addRoom call has to come before this line.
        rt().objectMgr().setGameTree(root, {{528, info}}, infos);
        list = RoomScene::create();
        list->setGameTreeNodeInfo(528, game);
        _scene->addChild(list);
        advance(0);
    }
    // Children that are not buttons are skipped and child order is kept, so index 0 is room 1. The
    // list is read afresh on each call.
    std::vector<std::shared_ptr<engine::ui::Button>> buttons() {
        std::vector<std::shared_ptr<engine::ui::Button>> out;
        for (const auto& c : list->roomScrollView()->getInnerContainer()->getChildren())
            if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(c)) out.push_back(b);
        return out;
    }
    void tapRoom(size_t i) {
        auto b = buttons().at(i);
        // The middle of the button is taken in its own coordinates and converted, because tap()
        // works with world positions. An index past the last button throws from at().
        const auto p = b->convertToWorldSpace(engine::Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2));
        tap(p.x, p.y);
        advance(0);
    }
    void setWealth(int64_t wealth) {
        native::UserRecord u;
        u.id = 1001;
        u.wealth = wealth;
        rt().myself().setRecord(u);
    }

    std::shared_ptr<native::GameTreeNode> game;
    std::shared_ptr<RoomScene> list;
};

TEST_F(RoomListTest, MatchRoomsGetNoButtonAndSixRoomsDoNotScroll) {
    makeGame(6, true);
    EXPECT_EQ(buttons().size(), 6u) << "the match room is the match list's";
    EXPECT_FALSE(list->roomScrollView()->isTouchEnabled());
    // The list records where the user is as soon as it is shown; closing it sets this back to
    // null, as later tests check.
    EXPECT_EQ(theHallDataMgr().lastRoom, nlohmann::json::array({528, 528}));
    auto text = GameClientLibUtil::seekChildByName<engine::ui::Text>(buttons()[1].get(), "text");
    ASSERT_TRUE(text);
    // The "text" child shows displayField2; displayField1 would have read "room 2".
    EXPECT_EQ(text->getString(), "base 2");
    // Each cell is named by its room.
    EXPECT_EQ(buttons()[0]->getName(), "room_btn_example_1");
    EXPECT_EQ(buttons()[5]->getName(), "room_btn_example_6");
}

TEST_F(RoomListTest, SevenRoomsScrollAndAMissingBadgeStaysHidden) {
    makeGame(7);
    EXPECT_EQ(buttons().size(), 7u);
    EXPECT_TRUE(list->roomScrollView()->isTouchEnabled());
    // Room 1 has option 4, so a badge path exists for it, but the image does not. The widget must
    // still be found and merely be invisible.
    auto badge = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(buttons()[0].get(), "activity_img");
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->isVisible()) << "images/Room3/option_1_4.png is not there";
}

TEST_F(RoomListTest, APoorUserGetsTheDiscountOfferInsteadOfTheRoom) {
    fakeLayer("hall.uibehave_3.ui.PreferentialRechargeLayer");
    writeRes("recharge/activity_recharge.json", R"({"acRecharge": [{"id": 1, "sortId": 1}]})");
    makeGame(2);
    theHallDataMgr().reliefWealthInfo = {{"Wealth", 1000}};
    // 800 + 100 stays under both the fund's 1000 and the room's minimum of 1000, so the tap leads
    // to the offer and no attempt to enter is logged.
    theHallDataMgr().BankWealth = 100;
    setWealth(800);
    tapRoom(0);
    EXPECT_FALSE(rt().callLog().contains("TryEnterRoom")) << rt().callLog().dump();

    EXPECT_EQ(madeNames(), (std::vector<std::string>{"hall.uibehave_3.ui.PreferentialRechargeLayer"}));

    // The total is now exactly 1000, which is no longer below the line. The balance is changed
    // after the list was built, so it has to be read at the time of the tap. The user's own 800 is
    // still under the minimum, yet the entry call is made.
    theHallDataMgr().BankWealth = 200;
    tapRoom(0);
    EXPECT_TRUE(rt().callLog().contains("TryEnterRoom(1001)")) << rt().callLog().dump();
}

TEST_F(RoomListTest, AFastStartStationEntersItsRoomAndIsNeverADeadButton) {
    makeGame(1, false, true);
    ASSERT_EQ(buttons().size(), 2u);
    setWealth(5000);
    // Index 1 is the station, as it was added after the single room.
    tapRoom(1);
    EXPECT_TRUE(rt().callLog().contains("TryEnterRoom(1091)")) << rt().callLog().dump();
}

TEST_F(RoomListTest, QuickStartAndCloseOnce) {
    makeGame(2);
    setWealth(5000);
    list->onQuickStartBtnClickEvent();
    EXPECT_TRUE(rt().callLog().contains("setSelectGameId(528)"));
    EXPECT_TRUE(rt().callLog().contains("FastStartGame(528)"));

    list->onKeyBack(nullptr);
    // The second call must do no harm while the first close is still under way. The button is
    // disabled and lastRoom cleared at once, whereas the list leaves its parent only after time
    // has advanced.
    list->onKeyBack(nullptr);
    EXPECT_FALSE(list->backBtn()->isEnabled());
    EXPECT_TRUE(theHallDataMgr().lastRoom.is_null());
    advance(0.1);
    EXPECT_FALSE(list->getParent()) << "without a hall under it the list just goes";
}

TEST_F(RoomListTest, RoomsOpenedBeforeAnyRoomWasChosenEnterNothing) {
    makeGame(1);
    // The capture has to exist before the event is sent, or the message would be missed. No room
    // was tapped, so the handler has nothing to enter and only logs that.
    engine::LogCapture log;
    theHallEventMgr().send(HallEventType::EVENT_QUERY_ROOMS_OPENED);
    EXPECT_FALSE(rt().callLog().contains("TryEnterRoom"));
    EXPECT_TRUE(log.contains("no room was chosen"));
}

TEST_F(RoomListTest, ANewGameTreeClosesTheList) {
    makeGame(1);
    theHallEventMgr().send(HallEventType::EVENT_RECEIVE_GAME_TREE_BEFORE);
    // No frame is advanced in between, so the event itself must start the close and clear
    // lastRoom.
    EXPECT_TRUE(list->isClosing());
    EXPECT_TRUE(theHallDataMgr().lastRoom.is_null());
}

}  // namespace
}  // namespace hall::test
