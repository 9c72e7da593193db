#include <gtest/gtest.h>

#include "engine/base/ModuleRegistry.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/lobby/NoviceBootLayer.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/Records.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

constexpr double kDay1 = 1767261600;  // 2026-01-01 10:00 UTC

class NoviceGuideTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_POPUP_HIDE);
        writeRes("config/popup.json", R"({"popups":[{"event":"notice","src":"test.NoticeLayer","sortId":1}]})");
        fakeLayer("test.NoticeLayer");
        rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_LOGIN_SUCCESS);
    }

    std::shared_ptr<engine::ui::Button> button(NoviceBootLayer& layer, const char* name) {
        return GameClientLibUtil::seekChildByName<engine::ui::Button>(layer.rootNode().get(), name);
    }
    void tapButton(NoviceBootLayer& layer, const char* name) {
        auto b = button(layer, name);
        ASSERT_TRUE(b) << name;
        const auto p = b->getWorldCenter();
        tap(p.x, p.y);
    }
    std::shared_ptr<NoviceBootLayer> shownGuide() {
        for (const auto& c : _scene->getChildren())
            if (auto g = std::dynamic_pointer_cast<NoviceBootLayer>(c)) return g;
        return nullptr;
    }

    engine::ScopedFixedClock _clock{kDay1};
};

TEST(NoviceGuideDecision, TheSwitchTheFirstEntryAndTheFinishedGuidedGame) {
    struct Case {
        const char* what;
        NoviceGuideFacts facts;
        NoviceGuideStep step;
    };
    const Case cases[] = {
        {"switched off wins over a first entry", {true, "", true, true}, NoviceGuideStep::PopUps},
        {"first entry", {false, "", true, true}, NoviceGuideStep::FirstPage},
        {"back from the guided game", {false, "01/01/26", true, false}, NoviceGuideStep::SecondPage},
        {"back with the horns", {false, "01/01/26", true, true}, NoviceGuideStep::SecondPageWithRewards},
        {"a reward flag alone is nothing", {false, "01/01/26", false, true}, NoviceGuideStep::PopUps},
        {"otherwise", {false, "01/01/26", false, false}, NoviceGuideStep::PopUps},
    };
    for (const auto& c : cases) EXPECT_EQ(decideNoviceGuide(c.facts), c.step) << c.what;
}

// The hall's call, by what shows: the guide page or the queue's head, the
// date stored and the flags used up.
TEST_F(NoviceGuideTest, StartShowsThePageOrTheQueueAndStoresWhatItUsed) {
    struct Case {
        const char* what;
        bool switchedOff;
        std::string date;
        bool finish, rewarded;
        int page;  // 0: no guide
        bool rewards;
        bool queueShown;
    };
    const std::string today = engine::Clock::formatLocalNow("%x");
    const Case cases[] = {
        {"switch", true, "", false, false, 0, false, true},
        {"empty date", false, "", false, false, 1, false, false},
        {"finished with reward", false, "12/31/25", true, true, 2, true, false},
        {"finished without reward", false, "12/31/25", true, false, 2, false, false},
        {"otherwise", false, "12/31/25", false, false, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        made.clear();
        _scene->removeAllChildren();
        rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_LOGIN_SUCCESS);
        theConfigMgr()._lastPopupFinishDate.clear();
        rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_POPUP_HIDE |
                                          (c.switchedOff ? HallConstants::SWITCH_OPT_NOVICE_BOOT : 0u));
        theConfigMgr()._firstNoviceBootDate = c.date;
        theHallDataMgr().extra["bNoviceBootFinish"] = c.finish;
        theHallDataMgr().extra["bNoviceBootRewarded"] = c.rewarded;

        auto guide = startNoviceGuide();
        advance(0.5);
        EXPECT_EQ(made.size(), c.queueShown ? 1u : 0u);
        ASSERT_EQ(guide != nullptr, c.page != 0);
        if (guide) {
            EXPECT_EQ(shownGuide(), guide);
            auto p1 = GameClientLibUtil::seekChildByName(guide->rootNode().get(), "panel_1");
            auto p2 = GameClientLibUtil::seekChildByName(guide->rootNode().get(), "panel_2");
            EXPECT_EQ(p1->isVisible(), c.page == 1);
            EXPECT_EQ(p2->isVisible(), c.page == 2);
            EXPECT_EQ(button(*guide, "start_btn")->isVisible(), c.page == 1);
            EXPECT_EQ(button(*guide, "again_btn")->isVisible(), c.page == 2);
            bool rewardsShown = false;
            for (const auto& child : guide->getChildren())
                rewardsShown = rewardsShown || std::dynamic_pointer_cast<ReceiveRewardsLayer>(child) != nullptr;
            EXPECT_EQ(rewardsShown, c.rewards);
        }
        // Page 1 stores its day and drops this entry's chain; page 2 uses up the flags.
        EXPECT_EQ(theConfigMgr()._firstNoviceBootDate, c.page == 1 ? today : c.date);
        if (c.page == 1) {
            EXPECT_TRUE(theHallEventMgr().popUpKinds().empty());
        }
        if (c.page == 2) {
            EXPECT_FALSE(theHallDataMgr().extra["bNoviceBootFinish"].get<bool>());
            EXPECT_FALSE(theHallDataMgr().extra["bNoviceBootRewarded"].get<bool>());
        }
    }
}

TEST_F(NoviceGuideTest, PageOneIsShownOncePerUserAndTheNextEntryShowsTheChain) {
    ASSERT_TRUE(startNoviceGuide());
    EXPECT_TRUE(made.empty());
    // The date went to the user's own file: the next login of this user reads it.
    rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_LOGIN_SUCCESS);
    EXPECT_FALSE(theConfigMgr()._firstNoviceBootDate.empty());
    _scene->removeAllChildren();
    EXPECT_FALSE(startNoviceGuide());
    EXPECT_EQ(madeNames(), std::vector<std::string>{"test.NoticeLayer"});

    // Another user on the device gets his own first page.
    login(1002);
    rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_LOGIN_SUCCESS);
    EXPECT_TRUE(theConfigMgr()._firstNoviceBootDate.empty());
    EXPECT_TRUE(startNoviceGuide());
}

TEST_F(NoviceGuideTest, TheGuideSwallowsTouchesMeantForTheHallBeneath) {
    auto hallButton = engine::ui::Button::create();
    hallButton->setContentSize({200, 200});
    hallButton->setPosition(100, 100);
    int pressed = 0;
    hallButton->addClickEventListener([&](engine::ui::Widget*) { ++pressed; });
    _scene->addChild(hallButton);
    tap(100, 100);
    ASSERT_EQ(pressed, 1);
    auto guide = startNoviceGuide();
    advance(0.5);
    tap(100, 100);
    EXPECT_EQ(pressed, 1);
    // The back key is not the guide's: it stays.
    dispatcher()->dispatchBackKey();
    EXPECT_TRUE(guide->getParent());
}

TEST_F(NoviceGuideTest, EachButtonDoesItsJobAndRemovesTheGuide) {
    // The app's own game in the tree, so a fast start has a node to start.
    auto node = std::make_shared<native::GameTreeNode>();
    node->type = native::GameDefine::GTI_GAME;
    node->data = 528;
    auto game = std::make_shared<native::GameInfo>();
    game->id = 528;
    game->node = node;
    rt().configMgr().setAppFacts(1001, 528, "vesk", 0, false, true);
    rt().objectMgr().setGameTree(node, {{528, game}}, {});

    struct Case {
        const char* button;
        int page;
        const char* call;  // expected in the native call log, or empty
    };
    const Case cases[] = {
        {"goto_hall_btn", 1, ""},
        {"start_btn", 1, "thePlazaController.setSelectGameId(528)"},
        {"again_btn", 2, "thePlazaController.setSelectGameId(528)"},
        {"start_game_btn", 2, "theRoomController.FastStartGame("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        rt().callLog().clear();
        audio().effects.clear();
        auto guide = NoviceBootLayer::create();
        c.page == 1 ? guide->showWithFirstPage() : guide->showWithSecondPage();
        _scene->addChild(guide);
        advance(0.1);
        tapButton(*guide, c.button);
        EXPECT_FALSE(guide->getParent());
        EXPECT_EQ(audio().effects.size(), 1u);
        if (*c.call) {
            EXPECT_TRUE(rt().callLog().contains(c.call)) << rt().callLog().dump();
        }
        // The fast start's own box (too little wealth) is not this test's.
        advance(0.1);
        if (auto box = native::MessageBoxLayer::current()) box->onCancelBtnClick();
        advance(0.1);
    }
}

TEST_F(NoviceGuideTest, StartGameWithoutTheGameInTheTreeOnlyCloses) {
    auto guide = NoviceBootLayer::create();
    guide->showWithSecondPage();
    _scene->addChild(guide);
    advance(0.1);
    rt().callLog().clear();
    tapButton(*guide, "start_game_btn");
    EXPECT_FALSE(guide->getParent());
    EXPECT_FALSE(rt().callLog().contains("FastStartGame"));
}

TEST_F(NoviceGuideTest, TheTextsStandThirtyPointsAboveTheirPlaceholders) {
    auto guide = NoviceBootLayer::create();
    EXPECT_EQ(guide->layoutErrorCount(), 0);
    for (const char* panel : {"panel_1", "panel_2"}) {
        auto p = GameClientLibUtil::seekChildByName(guide->rootNode().get(), panel);
        EXPECT_FALSE(GameClientLibUtil::seekChildByName(p.get(), "boot_text")) << panel;
        auto rich = GameClientLibUtil::seekChildByName<engine::ui::RichText>(p.get(), "boot_rich_text");
        ASSERT_TRUE(rich) << panel;
        EXPECT_FLOAT_EQ(rich->getPositionY(), 220 + NoviceBootLayer::kTextRise);
        EXPECT_FALSE(rich->getPlainText().empty());
    }
}

}  // namespace
}  // namespace hall::test
