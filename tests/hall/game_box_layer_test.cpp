#include <climits>

#include "engine/2d/Layer.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/GameBoxContracts.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rooms/GameBoxLayer.h"
#include "hall/uibehave_3/ui/rooms/GameBoxMiniHallLayer.h"
#include "hall/uibehave_3/ui/rooms/GameBoxRules.h"
#include "native/PlazaController.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

// A rule page that hands out what the test set.
class FakeRulePage : public engine::Layer, public GameBoxRuleContract {
public:
    CreateBoxInfo getCreateBoxInfo() override { return info; }
    CreateBoxInfo info{1, 2, "JiShu=2,QuanGuan=200,Cost=0,BoxRound=1", 0, 0, {}, {}};
};

class GameBoxLayerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        auto app = std::make_shared<native::GameAppInfo>();
        app->gameId = 225;
        rt().plazaController().addGameApp(app);
    }
    void TearDown() override {
        dialog.reset();
        ScreenFixture::TearDown();
    }
    void open(int page) {
        dialog = GameBoxLayer::createWithData(page);
        _scene->addChild(dialog);
        advance(1.0);
    }
    void tapNamed(const std::string& name) {
        auto w = GameClientLibUtil::seekChildByName<engine::ui::Widget>(dialog.get(), name);
        ASSERT_TRUE(w) << name;
        const auto p = w->getWorldCenter();
        tap(p.x, p.y);
    }
    std::vector<native::NativeCall> joins() { return rt().callLog().find("thePlazaController", "tryEnterGameBox"); }
    std::vector<native::NativeCall> creates() {
        return rt().callLog().find("thePlazaController", "tryCreateGameBox");
    }

    // Game 225 has a page; 226 is offered but has none; 240 is shown disabled.
    engine::ScopedModule list{GameBoxModules::kGameList, std::function<std::shared_ptr<GameBoxGameList>(
                                                             const engine::ModuleArgs&)>([](const engine::ModuleArgs&) {
                                  return std::make_shared<GameBoxGameList>(GameBoxGameList{{225, 226}, {240}});
                              })};
    engine::ScopedModule page225{"rules.uibehave_3.GameBoxRuleLayer225",
                                 std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>(
                                     [this](const engine::ModuleArgs&) {
                                         auto p = std::make_shared<FakeRulePage>();
                                         p->init();
                                         ++pagesMade;
                                         return p;
                                     })};
    engine::ScopedModuleAbsence no226{"rules.uibehave_3.GameBoxRuleLayer226"};
    int pagesMade = 0;
    std::shared_ptr<GameBoxLayer> dialog;
};

TEST(BoxCodeTest, ParsesDigitsIntoTheRangeOfTheNativeCall) {
    const struct {
        const char* digits;
        std::optional<int> code;
    } cases[] = {
        {"000123", 123},         {"2147483647", INT_MAX}, {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},           {"", std::nullopt},
        {"12a4", std::nullopt},  {"000000", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(parseBoxCode(c.digits), c.code) << c.digits;
}

TEST(BoxCodePadTest, KeySequences) {
    const struct {
        const char* name;
        std::vector<int> keys;
        std::vector<std::string> codes;  // every completed code, in order
        size_t next;                     // inputNumCount afterwards
    } cases[] = {
        {"leading zeros", {0, 0, 1, 2, 3, 4}, {"001234"}, 1},
        {"too many digits", {1, 2, 3, 4, 5, 6, 7}, {"123456"}, 2},
        {"11 on empty", {11, 11}, {}, 1},
        {"11 takes back the last", {1, 2, 11, 3, 4, 5, 6, 7}, {"134567"}, 1},
        {"10 midway", {1, 2, 10, 3, 4, 5, 6, 7, 8}, {"345678"}, 1},
        {"10 on empty", {10, 9}, {}, 2},
    };
    for (const auto& c : cases) {
        BoxCodePad pad(6);
        std::vector<std::string> got;
        for (int k : c.keys)
            if (auto code = pad.press(k)) got.push_back(*code);
        EXPECT_EQ(got, c.codes) << c.name;
        EXPECT_EQ(pad.inputNumCount(), c.next) << c.name;
    }
}

TEST_F(GameBoxLayerTest, TheLastDigitJoinsOnceAndEmptiesThePad) {
    open(1);
    for (const char* key : {"num_0_btn", "num_0_btn", "num_8_btn", "num_0_btn", "num_8_btn"}) tapNamed(key);
    EXPECT_TRUE(joins().empty());
    EXPECT_EQ(dialog->boxIdvec().at(4)->getString(), "8");
    tapNamed("num_1_btn");
    ASSERT_EQ(joins().size(), 1u);
    EXPECT_EQ(joins()[0].args, std::vector<std::string>{"8081"});
    for (const auto& label : dialog->boxIdvec()) EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(dialog->inputNumCount(), 1u);
    // The join page collects as many digit labels as the layout holds.
    EXPECT_EQ(dialog->boxIdvec().size(), 6u);
}

TEST_F(GameBoxLayerTest, OnlyClosingPlaysTheClickSound) {
    open(1);
    tapNamed("num_3_btn");
    tapNamed("join_box_label");
    tapNamed("create_box_label");
    EXPECT_TRUE(audio().effects.empty());
    tapNamed("back_btn");
    EXPECT_EQ(audio().effects.size(), 1u);
    advance(1.0);
    EXPECT_FALSE(dialog->getParent());
}

TEST_F(GameBoxLayerTest, TabsSwitchPagesAndKeepWhatWasTyped) {
    open(0);
    auto join = GameClientLibUtil::seekChildByName<engine::Node>(dialog.get(), "join_panel");
    auto create = GameClientLibUtil::seekChildByName<engine::Node>(dialog.get(), "create_panel");
    EXPECT_TRUE(create->isVisible());
    EXPECT_FALSE(join->isVisible());
    tapNamed("join_box_label");
    EXPECT_TRUE(join->isVisible());
    EXPECT_FALSE(create->isVisible());
    tapNamed("num_5_btn");
    tapNamed("create_box_label");
    tapNamed("join_box_label");
    EXPECT_EQ(dialog->boxIdvec().at(0)->getString(), "5");
}

TEST_F(GameBoxLayerTest, AGameWithoutAPageShowsNoneAndCreateSendsNothing) {
    open(0);
    auto first = dialog->ruleLayer();
    ASSERT_TRUE(first);
    EXPECT_EQ(dialog->currentGameId(), 225);
    tapNamed("game_item_226");
    EXPECT_EQ(dialog->currentGameId(), 226);
    EXPECT_FALSE(dialog->ruleLayer());
    EXPECT_FALSE(first->isVisible());
    tapNamed("create_btn");
    EXPECT_TRUE(creates().empty());
    EXPECT_EQ(theHallDataMgr().toastMsg, ClientString::get("STRING_GAMEBOX_NO_RULE"));
    // Back to 225: the same page, built once.
    tapNamed("game_item_225");
    EXPECT_EQ(dialog->ruleLayer(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(pagesMade, 1);
}

TEST_F(GameBoxLayerTest, TheGameListOffersItsGamesThenTheDisabledOnes) {
    open(0);
    auto& items = dialog->gameListView()->getItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->getName(), "game_item_225");
    EXPECT_FALSE(items[0]->isEnabled());  // selected
    EXPECT_TRUE(items[1]->isEnabled());
    EXPECT_FALSE(items[2]->isEnabled());
    dialog->setGameList({230});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getName(), "game_item_230");
    EXPECT_EQ(dialog->currentGameId(), 230);
    EXPECT_EQ(items[1]->getName(), "game_item_240");
}

TEST_F(GameBoxLayerTest, CreateSendsThePagesRecordAndWaitsForTheSeat) {
    open(0);
    watch(HallEventType::EVENT_USER_JOIN_BOX);
    tapNamed("create_btn");
    ASSERT_EQ(creates().size(), 1u);
    EXPECT_EQ(creates()[0].args, (std::vector<std::string>{"225", "1", "2", "\"JiShu=2,QuanGuan=200,Cost=0,BoxRound=1\"",
                                                           "0", "0", "0", "false"}));
    EXPECT_TRUE(rt().callLog().contains("thePlazaController.setSelectGameId(225)"));
    EXPECT_FALSE(dialog->createButton()->isEnabled());
    tapNamed("create_btn");
    EXPECT_EQ(creates().size(), 1u);
    theHallEventMgr().send(HallEventType::EVENT_USER_JOIN_BOX, int64_t{808081}, int64_t{22520}, int64_t{225});
    EXPECT_TRUE(dialog->createButton()->isEnabled());
    // Without an answer the button comes back after the time-out.
    tapNamed("create_btn");
    EXPECT_FALSE(dialog->createButton()->isEnabled());
    advance(GameBoxLayer::kCreateTimeout + 0.5);
    EXPECT_TRUE(dialog->createButton()->isEnabled());
}

TEST_F(GameBoxLayerTest, ARefusedJoinIsShown) {
    open(1);
    theHallEventMgr().send(HallEventType::EVENT_ENTER_GAMEBOX_ERROR, std::string("房间不存在"), false);
    EXPECT_EQ(theHallDataMgr().toastMsg, "房间不存在");
}

TEST_F(GameBoxLayerTest, TheMiniHallOpensItsGamesCreatePageOnTheSceneAndCloses) {
    auto mini = GameBoxMiniHallLayer::createWithData(225);
    _scene->addChild(mini);
    advance(1.0);
    engine::LogCapture log;
    auto button = GameClientLibUtil::seekChildByName<engine::ui::Widget>(mini.get(), "create_game_box_btn");
    tap(button->getWorldCenter().x, button->getWorldCenter().y);
    advance(1.0);
    EXPECT_FALSE(mini->getParent());
    std::shared_ptr<GameBoxLayer> made;
    for (const auto& c : _scene->getChildren())
        if (auto d = std::dynamic_pointer_cast<GameBoxLayer>(c)) made = d;
    ASSERT_TRUE(made);
    EXPECT_EQ(made->currentGameId(), 225);
    EXPECT_EQ(made->gameListView()->getItems().size(), 2u);  // 225 and the disabled 240
    EXPECT_TRUE(log.contains("analytics create_box_btn_clicked page=game_box_hall_scene"));
}

TEST_F(GameBoxLayerTest, TheMiniHallsBoxListButtonsWaitForTheListScreen) {
    engine::ScopedModuleAbsence noList{"hall.uibehave_3.ui.GameBoxListLayer"};
    auto mini = GameBoxMiniHallLayer::createWithData(225);
    _scene->addChild(mini);
    advance(1.0);
    engine::LogCapture log;
    mini->onRecordBtnClick();
    EXPECT_TRUE(log.contains("hall.uibehave_3.ui.GameBoxListLayer is not part of this build"));
    EXPECT_FALSE(mini->isClosing());
}

}  // namespace
}  // namespace hall::test
