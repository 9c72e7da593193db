/*
 * Checks the hall's plug-in bars from the bare rules up to the finished layers. The rule tests
 * call plain functions for scenes, splits and widths; the fixture tests register fake button
 * modules, create a bar or a "more" button, and read back the buttons standing in it. A fake takes
 * its answer and width from maps in the fixture at the moment it is made, so a test can change an
 * answer between building a bar and opening a pop-up. For the bars, modules and list file are set
 * up before the layer is created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/2d/Layer.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/ui/plugin/PluginBarRules.h"
#include "hall/uibehave_3/ui/plugin/PluginBottomLayer.h"
#include "hall/uibehave_3/ui/plugin/PluginBottomMoreLayer.h"
#include "hall/uibehave_3/ui/plugin/PluginMoreLayer.h"
#include "hall/uibehave_3/ui/plugin/PluginTopLayer.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

namespace R = PluginBarRules;

// The value has to be a number from 0 to 2. The text "2", a missing key and 3 allow neither hall,
// so a malformed entry stays hidden instead of showing everywhere.
TEST(PluginBarRulesTest, SceneRule) {
    const struct {
        nlohmann::json entry;
        bool hall, gameBoxHall;
    } cases[] = {
        {{{"pluginScene", 0}}, true, false},
        {{{"pluginScene", 1}}, false, true},
        {{{"pluginScene", 2}}, true, true},
        {nlohmann::json::object(), false, false},
        {{{"pluginScene", "2"}}, false, false},
        {{{"pluginScene", 3}}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(R::sceneAllows(c.entry, R::kHallScene), c.hall) << c.entry;
        EXPECT_EQ(R::sceneAllows(c.entry, R::kGameBoxHallScene), c.gameBoxHall) << c.entry;
    }
}

// Six is the boundary: six buttons all stand directly, while at seven the sixth place goes to the
// more button and the direct count drops back to 5.
TEST(PluginBarRulesTest, BottomSplitMarginAndPopupWidth) {
    EXPECT_EQ(R::splitBottom(0).direct, 0u);
    EXPECT_FALSE(R::splitBottom(6).more);
    EXPECT_EQ(R::splitBottom(6).direct, 6u);
    EXPECT_TRUE(R::splitBottom(7).more);
    EXPECT_EQ(R::splitBottom(7).direct, 5u) << "five buttons and a more button";

    // With W = 1364, 0.7 * W is 954.8. Three cells give 954.8 - 110 - 18 = 826.8 and six give
    // 954.8 / 4 - 128 = 110.7. The divisors fit the cell count less two, which would be zero for
    // two cells, so the result there is no margin at all.
    const float W = 1364, w = 110;
    EXPECT_FALSE(R::bottomItemsMargin(1, W, w));
    EXPECT_FALSE(R::bottomItemsMargin(2, W, w)) << "two cells keep the list's own margin";
    EXPECT_FLOAT_EQ(*R::bottomItemsMargin(3, W, w), 0.7f * W - w - 18);
    EXPECT_FLOAT_EQ(*R::bottomItemsMargin(6, W, w), 0.7f * W / 4 - w - 18);

    // One button takes 110 + 20 plus 25 of padding, 155; three take 390 + two gaps of 4 + 25 =
    // 423. With no button the gap count must not go negative: the width is 25, not 21.
    EXPECT_FLOAT_EQ(R::morePopupWidth(1, 110, 4), 110 + 20 + 25);
    EXPECT_FLOAT_EQ(R::morePopupWidth(3, 110, 4), 3 * 130 + 2 * 4 + 25);
    EXPECT_FLOAT_EQ(R::morePopupWidth(0, 110, 4), 25) << "nothing left to show: only the padding";
}

// A plug-in button double that answers what the test tells it to.
struct FakeButton : engine::Layer, PluginButtonContract {
    // The answer is fixed here. A later change in the fixture's map reaches only the buttons made
    // after it.
    explicit FakeButton(std::string n, bool show) : name(std::move(n)), show(show) {}
    bool isShowBtn() override {
        ++asked;
        return show;
    }
    std::string name;
    bool show;
    int asked = 0;
};

class PluginBarsTest : public ScreenFixture {
protected:
    // The module names built in button() carry the 64bit part. On a build that answers otherwise
    // no fake would be found, so the test stops here rather than fail later on empty bars.
    void SetUp() override {
        ScreenFixture::SetUp();
        // The hall looks plug-ins up under their 64-bit names on this build.
        ASSERT_TRUE(rt().plazaController().is64bit());
    }

    // Registers the button of plug-in `name` (the plain module, or the Ex one).
    void button(const std::string& name, bool show = true, bool ex = false) {
        // The suffix goes on the plug-in part and not on the layer: "A" with ex gives
        // plugin.veskPluginAEx.src.64bit.ABtnLayer.
        const std::string module = "plugin.veskPlugin" + name + (ex ? "Ex" : "") + ".src.64bit." + name + "BtnLayer";
        // The scoped registration is kept in _modules so that it outlives this call. The factory
        // holds copies of the name and the flag but a bare this, so it must not run once the
        // fixture is gone.
        _modules.push_back(std::make_unique<engine::ScopedModule>(
            module, std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>(
                        [this, name, ex](const engine::ModuleArgs&) {
                            // The map is read when the button is made, not when it is registered.
                            // The plain and the Ex module of one name share the entry.
                            auto b = std::make_shared<FakeButton>(name + (ex ? "Ex" : ""), _show[name]);
                            b->init();
                            if (auto w = _width.find(name); w != _width.end())
                                b->setContentSize(engine::Size(w->second, 100));
                            // Kept in order of creation, which lets a test pair buttons with cells
                            // by index.
                            buttons.push_back(b);
                            return b;
                        })));
        _show[name] = show;
    }
    // Both lists live in one file, so each call replaces both; a test passes an empty array for
    // the bar it does not use.
    void lists(const nlohmann::json& top, const nlohmann::json& bottom) {
        writeRes("plugin/pluginlist.json", nlohmann::json{{"top", top}, {"bottom", bottom}}.dump());
    }
    // Passing nullopt leaves the scene key out altogether, which is not the same as 0: such an
    // entry is allowed in neither hall.
    static nlohmann::json entry(const std::string& name, int pos, std::optional<int> scene = 0) {
        nlohmann::json e = {{"pluginName", name}, {"pluginPositionId", pos}};
        if (scene) e["pluginScene"] = *scene;
        return e;
    }
    // The names of the buttons standing in the list's cells, in order.
    static std::vector<std::string> cells(engine::ui::ListView& list) {
        std::vector<std::string> out;
        for (const auto& cell : list.getItems()) {
            // A cell holding neither a fake nor a more layer adds nothing, so the blank lead cell
            // of the top bar does not appear in the result.
            for (const auto& child : cell->getChildren()) {
                if (auto b = std::dynamic_pointer_cast<FakeButton>(child)) out.push_back(b->name);
                if (std::dynamic_pointer_cast<PluginMoreLayer>(child)) out.push_back("more");
            }
        }
        return out;
    }

    std::map<std::string, bool> _show;
    std::map<std::string, float> _width;
    std::vector<std::shared_ptr<FakeButton>> buttons;
};

TEST_F(PluginBarsTest, TopBarKeepsTheQualifyingButtonsInListOrder) {
    for (auto n : {"A", "B", "C", "D", "E"}) button(n);
    _show["C"] = false;
    lists({entry("E", 5, 1), entry("B", 2, 2), entry("A", 1), entry("C", 3), entry("D", 4, std::nullopt),
           entry("Missing", 0)},
          nlohmann::json::array());
    auto bar = PluginTopLayer::create(PluginBarRules::kHallScene);
    EXPECT_EQ(cells(*bar->list()), (std::vector<std::string>{"A", "B"}))
        << "sorted by position; C answered false, D has no scene, E is for the box hall, Missing is not registered";
    EXPECT_FLOAT_EQ(bar->list()->getItemsMargin(), 10);

    // The same file read for the other scene: B has scene 2 and stands in both bars, E has scene 1
    // and stands only here.
    auto boxBar = PluginTopLayer::create(PluginBarRules::kGameBoxHallScene);
    EXPECT_EQ(cells(*boxBar->list()), (std::vector<std::string>{"B", "E"}));
}

// Six buttons, one of them wider than a cell: they shrink together to fit
// the bar after its blank lead, each cell as wide as its button, so no button
// reaches over its neighbour.
TEST_F(PluginBarsTest, ACrowdedTopBarShrinksItsButtonsWithoutOverlap) {
    for (auto n : {"A", "B", "C", "D", "E", "F"}) {
        button(n);
        _width[n] = 100;
    }
    _width["B"] = 150;  // as wide as the first-recharge template
    lists({entry("A", 1), entry("B", 2), entry("C", 3), entry("D", 4), entry("E", 5), entry("F", 6)},
          nlohmann::json::array());
    auto bar = PluginTopLayer::create(PluginBarRules::kHallScene);
    auto& list = *bar->list();
    const auto& items = list.getItems();
    // The lead and six buttons. Both sizes are fatal checks because the loop below reads buttons[i
    // - 1] for item i, which also needs one button per cell, made in list order.
    ASSERT_EQ(items.size(), 7u);
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_EQ(items[0]->getName(), "lead");
    // Holds the right edge of the item before, beginning with the lead, so that each button is
    // measured against its left neighbour.
    float right = items[0]->getBoundingBox().getMaxX();
    for (size_t i = 1; i < items.size(); ++i) {
        const auto box = items[i]->getBoundingBox();
        EXPECT_GE(box.getMinX(), right) << i;
        right = box.getMaxX();
        const auto& b = buttons[i - 1];
        EXPECT_LT(b->getScale(), 1.0f);
        EXPECT_NEAR(b->getContentSize().width * b->getScale(), box.size.width, 0.01f) << i;
    }
    EXPECT_LE(right, list.getContentSize().width + 0.01f);
}

// A is registered both ways and B only as the plain module, so one list covers the preference and
// the fallback.
TEST_F(PluginBarsTest, BottomBarPrefersTheExModuleAndFallsBackOnThePlainOne) {
    button("A");
    button("A", true, true);
    button("B");
    lists(nlohmann::json::array(), {entry("A", 1), entry("B", 2)});
    auto bar = PluginBottomLayer::create(PluginBarRules::kHallScene);
    EXPECT_EQ(cells(*bar->list()), (std::vector<std::string>{"AEx", "B"}));
}

TEST_F(PluginBarsTest, SevenQualifyingButtonsGiveFiveAndAMoreButtonForTheRest) {
    nlohmann::json bottom = nlohmann::json::array();
    for (int i = 1; i <= 7; ++i) {
        button("P" + std::to_string(i));
        bottom.push_back(entry("P" + std::to_string(i), i));
    }
    // Position 0 puts this one ahead of all the others. If it took a cell, P5 would be pushed
    // behind the more button.
    button("Hidden", false);
    bottom.push_back(entry("Hidden", 0));
    lists(nlohmann::json::array(), bottom);
    auto bar = PluginBottomLayer::create(PluginBarRules::kHallScene);
    EXPECT_EQ(cells(*bar->list()), (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "more"}))
        << "a button that answers false takes no cell and is not counted";
    auto more = std::dynamic_pointer_cast<PluginMoreLayer>(bar->list()->getItem(5)->getChildren().front());
    ASSERT_TRUE(more);
    ASSERT_EQ(more->entries().size(), 2u);
    EXPECT_EQ(more->entries()[0]["pluginName"], "P6");
    EXPECT_EQ(more->entries()[1]["pluginName"], "P7");
    // The rule's margin would carry the sixth cell past the 1000-point list
    // (under the game-box button); the bar keeps all six cells inside it.
    const float W = director()->getVisibleSize().width;
    // Six cells of 100 in a list of 1000 leave (1000 - 600) / 5 = 80 a gap. This first makes sure
    // that the rule asks for more than 80 at this window width; otherwise the cap would not be
    // what the next check sees.
    ASSERT_GT(0.7f * W / 4 - 100 - 18, 80.0f);
    EXPECT_FLOAT_EQ(bar->list()->getItemsMargin(), (1000.0f - 6 * 100) / 5);
    const auto* last = bar->list()->getItem(5).get();
    // The position is that of the anchor point, so the right edge lies width * (1 - anchor)
    // further on: 50 for a width of 100 anchored at its middle.
    EXPECT_LE(last->getPositionX() + last->getContentSize().width * (1 - last->getAnchorPoint().x), 1000.0f);
}

TEST_F(PluginBarsTest, ExactlySixButtonsNeedNoMoreButton) {
    nlohmann::json bottom = nlohmann::json::array();
    for (int i = 1; i <= 6; ++i) {
        button("P" + std::to_string(i));
        bottom.push_back(entry("P" + std::to_string(i), i));
    }
    lists(nlohmann::json::array(), bottom);
    auto bar = PluginBottomLayer::create(PluginBarRules::kHallScene);
    EXPECT_EQ(cells(*bar->list()), (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5", "P6"}));
}

// The margin rule gives nothing for two cells, and the bar must then leave the layout's value
// alone.
TEST_F(PluginBarsTest, TwoCellsKeepTheListsOwnMargin) {
    button("A");
    button("B");
    lists(nlohmann::json::array(), {entry("A", 1), entry("B", 2)});
    auto bar = PluginBottomLayer::create(PluginBarRules::kHallScene);
    EXPECT_FLOAT_EQ(bar->list()->getItemsMargin(), 20) << "the layout's own margin";
}

// Puts a more button straight on the scene, with its entries handed over directly, so no bar and
// no list file are needed.
class MorePopupTest : public PluginBarsTest {
protected:
    void SetUp() override {
        PluginBarsTest::SetUp();
        button("X");
        button("Y");
        more = PluginMoreLayer::create({entry("X", 1), entry("Y", 2)}, PluginBarRules::kHallScene);
        // The pop-up's expected place is reckoned from this point: 800 - 460 = 340 and 60 + 45 =
        // 105.
        more->setPosition(engine::Vec2(800, 60));
        _scene->addChild(more);
        advance(0);
    }
    // The same call opens the pop-up and, when one is open, closes it.
    void click() {
        more->onMoreBtnClick();
        advance(0);
    }
    std::shared_ptr<PluginMoreLayer> more;
};

TEST_F(MorePopupTest, ASecondTapClosesThePopupAndItsTimerWithIt) {
    click();
    // Holding the pop-up here keeps it alive after closing, so its missing parent can still be
    // checked.
    auto popup = more->popup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->buttons().size(), 2u);
    EXPECT_EQ(popup->getPosition(), engine::Vec2(340, 105)) << "460 left of and 45 above the button";
    // Two buttons: 2 * 130 + 4 + 25 = 289.
    EXPECT_FLOAT_EQ(popup->background()->getContentSize().width, PluginBarRules::morePopupWidth(2, 110, 4));
    click();
    EXPECT_FALSE(more->popup());
    EXPECT_FALSE(popup->getParent());
}

TEST_F(MorePopupTest, ThePopupClosesByItselfAfterFourSeconds) {
    click();
    advance(3.9);
    EXPECT_TRUE(more->popup());
    advance(0.2);
    EXPECT_FALSE(more->popup());
}

// The first pop-up opens at 0 s and would end at 4; the second opens at 2. At 4.5 s it must still
// stand, and at 6.1 s, 4.1 s after its own opening, it must be gone.
TEST_F(MorePopupTest, ThePopupReopenedSoonAfterTheBusClosedItGetsItsOwnFourSeconds) {
    click();
    advance(2);
    theHallEventMgr().send(HallEventType::EVENT_MORE_BOTTOM_BTN_CLICK);
    advance(0);
    EXPECT_FALSE(more->popup()) << "the bus event closes the pop-up";
    click();
    advance(2.5);
    EXPECT_TRUE(more->popup()) << "the first pop-up's timer would have fired by now; it died with that pop-up";
    advance(1.6);
    EXPECT_FALSE(more->popup());
}

TEST_F(MorePopupTest, BackFoldsThePopupBeforeTheScreenBelowHearsIt) {
    // Stands for the hall, whose back key asks to quit.
    auto below = engine::Layer::create();
    _scene->addChild(below);
    int quitAsked = 0;
    // Registered before the pop-up opens, so the pop-up has to come first although its own
    // handling of the key starts later.
    GameClientLibUtil::registerKeyBackEvent(below, [&](engine::Event*) { ++quitAsked; });
    click();
    auto popup = more->popup();
    ASSERT_TRUE(popup);
    engine::Director::getInstance()->getEventDispatcher()->dispatchBackKey();
    advance(0);
    EXPECT_FALSE(more->popup());
    EXPECT_FALSE(popup->getParent());
    EXPECT_EQ(quitAsked, 0);
    engine::Director::getInstance()->getEventDispatcher()->dispatchBackKey();
    EXPECT_EQ(quitAsked, 1) << "with the row gone, back reaches the screen below";
}

// Opening makes the buttons anew, so the changed entry is read then; a list remembered from the
// setup would still show two.
TEST_F(MorePopupTest, ThePopupAsksTheButtonsAgainWhenItOpens) {
    _show["Y"] = false;
    click();
    ASSERT_TRUE(more->popup());
    EXPECT_EQ(more->popup()->buttons().size(), 1u) << "Y stopped qualifying after the bar was built";
}

}  // namespace
}  // namespace hall::test
