/*
 * Builds the rule pages 225 and 230, taps their check boxes and compares the option string and
 * numbers that getCreateBoxInfo returns. Page 225 is checked for its defaults and its choices
 * within one page. Page 230 also carries choices over to later pages through a static cache and
 * the device-wide store, so the fixture empties both before each test. Tests that look at the
 * store seed it or reset the cache before they make the page that should read it.
 */
#include <gtest/gtest.h>

#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/common/ScreenKit.h"
#include "hall/screen_fixture_test.h"
#include "rules/uibehave_3/GameBoxGameList.h"
#include "rules/uibehave_3/GameBoxRuleLayer225.h"
#include "rules/uibehave_3/GameBoxRuleLayer230.h"

namespace rules::test {
namespace {

class RulePagesTest : public hall::test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Page 230 keeps its choices in the device-wide store: one in this
        // test's folder, never the user's.
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance().setWritablePath((_root / "data").string());
        auto& store = engine::UserDefault::getInstance();
        // A choice of page 230 can survive in two places, the store and the module's static cache.
        // Both are emptied, or the choices of one test would become the starting state of the
        // next.
        for (const auto& g : ruleGroups230()) store.deleteValueForKey(g.key);
        GameBoxRuleLayerTemp::boxCache() = BoxCache{};
    }
    // The store is dropped before the base class cleans up, and the file utilities last, in step
    // with the way SetUp built them.
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        ScreenFixture::TearDown();
        engine::FileUtils::destroyInstance();
    }
    // Returns the page under its own type, so callers can go on to getCreateBoxInfo without a
    // cast. The short step lets the page settle before it is tapped or read.
    template <typename Page>
    std::shared_ptr<Page> show(std::shared_ptr<Page> page) {
        _scene->addChild(page);
        advance(0.1);
        return page;
    }
    // Touches the box at its world centre like a finger would, instead of setting its state. A
    // missing box fails the test but leaves only this helper.
    void tapBox(const std::shared_ptr<engine::Node>& page, const std::string& name) {
        auto box = hall::GameClientLibUtil::seekChildByName<engine::ui::CheckBox>(page.get(), name);
        ASSERT_TRUE(box) << name;
        const auto p = box->getWorldCenter();
        tap(p.x, p.y);
    }
    // A box that is not found counts as not selected, so a false answer alone does not prove that
    // the box exists.
    bool selected(const std::shared_ptr<engine::Node>& page, const std::string& name) {
        auto box = hall::GameClientLibUtil::seekChildByName<engine::ui::CheckBox>(page.get(), name);
        return box && box->isSelected();
    }
    // The "-" stands for a key that was never written, which keeps it apart from a stored empty
    // string.
    std::string stored(const char* key) { return engine::UserDefault::getInstance().getStringForKey(key, "-"); }
};

// Every page the package registers is made by name, as the create dialog
// makes it, and finds everything its layout must hold.
TEST_F(RulePagesTest, EveryRegisteredPageBuildsWithoutALayoutFault) {
    auto& registry = engine::ModuleRegistry::instance();
    const auto list = registry.create<hall::GameBoxGameList>(hall::GameBoxModules::kGameList);
    ASSERT_TRUE(list);
    // The list offers game 225 only, although both pages are registered and checked below.
    EXPECT_EQ(list->vaildGame, std::vector<int>{225});
    EXPECT_TRUE(list->invaildGame.empty());
    std::vector<std::string> pages;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test that
    // does not search the rest of the name.
    for (const auto& name : registry.names())
        if (name.rfind(hall::GameBoxModules::kRulePagePrefix, 0) == 0) pages.push_back(name);
    EXPECT_EQ(pages, (std::vector<std::string>{"rules.uibehave_3.GameBoxRuleLayer225",
                                               "rules.uibehave_3.GameBoxRuleLayer230"}));
    for (const auto& name : pages) {
        hall::clearLayoutErrors();
        auto page = registry.create<engine::Node>(name);
        ASSERT_TRUE(page) << name;
        EXPECT_TRUE(std::dynamic_pointer_cast<hall::GameBoxRuleContract>(page)) << name;
        show(page);
        // The streamed part is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(hall::layoutErrors().empty()) << name << ": " << hall::layoutErrors().front().widget;
    }
}

TEST_F(RulePagesTest, Page225SendsItsChoicesAndStartsAtTheDefaults) {
    // Each row gives the taps in order and the result. In the third, base box 2 yields JiShu=5,
    // and spring box 2, touched twice, stays chosen and yields QuanGuan=2.
    const struct {
        std::vector<const char*> taps;
        const char* options;
        int64_t base;
    } cases[] = {
        {{}, "JiShu=1,QuanGuan=100,Cost=0,BoxRound=1", 1},
        {{"base_checkBox_1", "spring_checkBox_1"}, "JiShu=2,QuanGuan=200,Cost=0,BoxRound=1", 2},
        {{"base_checkBox_2", "spring_checkBox_2", "spring_checkBox_2"}, "JiShu=5,QuanGuan=2,Cost=0,BoxRound=1", 5},
        // A touch on the chosen box leaves it chosen.
        {{"base_checkBox_0", "spring_checkBox_0"}, "JiShu=1,QuanGuan=100,Cost=0,BoxRound=1", 1},
    };
    for (const auto& c : cases) {
        auto page = show(GameBoxRuleLayer225::create());
        for (const char* t : c.taps) tapBox(page, t);
        const auto info = page->getCreateBoxInfo();
        EXPECT_EQ(info.options, c.options);
        EXPECT_EQ(info.baseScore, c.base);
        EXPECT_EQ(info.boxRound, 1);
        EXPECT_EQ(info.payRule, 0);
        EXPECT_EQ(info.duration, 0);
        EXPECT_FALSE(info.reqChairCount);
        // selected() adds 1 for each chosen box, so a sum of 1 means that the group has neither
        // lost its choice nor kept two.
        int chosen = 0;
        for (const char* n : {"base_checkBox_0", "base_checkBox_1", "base_checkBox_2"}) chosen += selected(page, n);
        EXPECT_EQ(chosen, 1) << c.options;
        auto price = hall::GameClientLibUtil::seekChildByName<engine::ui::Text>(page.get(), "roomcard_label");
        EXPECT_EQ(price->getString(), "限时免费");
        EXPECT_FALSE(price->getChildByName("tip")->isVisible());
        // The next row adds a page with the same layout, so this one must leave the scene or the
        // taps could land on the wrong page.
        page->removeFromParent();
    }
}

TEST_F(RulePagesTest, Page230StartsFreshAtItsDefaults) {
    auto page = show(GameBoxRuleLayerTemp::create());
    const auto info = page->getCreateBoxInfo();
    EXPECT_EQ(info.boxRound, 12);
    EXPECT_EQ(info.payRule, 1);
    EXPECT_EQ(info.baseScore, 1);
    EXPECT_EQ(info.options, "chaoDiMode=0,mainCardMode=0,playShulffCard=0,PayRule=1");
    // These boxes match the values above: round box 3 goes with 12 rounds and fee box 1 with
    // PayRule=1, while main box 0 and model box 1 both stand for mode 0.
    for (const char* n : {"main_checkBox_0", "model_checkBox_1", "round_checkBox_3", "fee_checkBox_1"})
        EXPECT_TRUE(selected(page, n)) << n;
    EXPECT_FALSE(selected(page, "play_checkBox"));
}

TEST_F(RulePagesTest, Page230KeepsItsChoicesForTheNextPage) {
    auto page = show(GameBoxRuleLayerTemp::create());
    // Round box 1 is tapped twice on purpose: the second touch must leave it chosen and stored.
    for (const char* t : {"main_checkBox_2", "model_checkBox_2", "round_checkBox_1", "fee_checkBox_2", "play_checkBox",
                          "round_checkBox_1"})
        tapBox(page, t);
    auto price = hall::GameClientLibUtil::seekChildByName<engine::ui::Text>(page.get(), "gem_label");
    EXPECT_EQ(price->getString(), "限时免费");
    EXPECT_EQ(stored("MAIN_CARD"), "main_checkBox_2");
    EXPECT_EQ(stored("MODEL"), "model_checkBox_2");
    EXPECT_EQ(stored("ROUND"), "round_checkBox_1");
    // The play box is stored as "2" when ticked and "1" when cleared, while the option string uses
    // 1 and 0.
    EXPECT_EQ(stored("SHULFF_CARD"), "2");
    EXPECT_EQ(stored("PAY"), "fee_checkBox_2");
    page->removeFromParent();
    // A later dialog's page, after the module's cache is gone (a restart).
    GameBoxRuleLayerTemp::boxCache() = BoxCache{};
    // With the cache reset, the new page can only know the choices from the store: main box 2
    // comes back as mainCardMode=3, model box 2 as chaoDiMode=1 and round box 1 as 4 rounds.
    auto again = show(GameBoxRuleLayerTemp::create());
    const auto info = again->getCreateBoxInfo();
    EXPECT_EQ(info.boxRound, 4);
    EXPECT_EQ(info.payRule, 0);
    EXPECT_EQ(info.options, "chaoDiMode=1,mainCardMode=3,playShulffCard=1,PayRule=0");
    EXPECT_TRUE(selected(again, "round_checkBox_1"));
    EXPECT_FALSE(selected(again, "round_checkBox_3"));
    EXPECT_TRUE(selected(again, "play_checkBox"));
    // Clearing the box must reach the store at once, without getCreateBoxInfo being called in
    // between.
    tapBox(again, "play_checkBox");
    EXPECT_EQ(stored("SHULFF_CARD"), "1");
}

TEST_F(RulePagesTest, Page230FallsBackToTheDefaultForAStoredValueThatNamesNoChoice) {
    // The bad values differ in kind: a number outside the group, a box name of another group, an
    // empty string and a flag that is neither "1" nor "2".
    const struct {
        const char* key;
        const char* bad;
        const char* fallback;
    } cases[] = {
        {"MAIN_CARD", "main_checkBox_7", "main_checkBox_0"},
        {"MODEL", "round_checkBox_1", "model_checkBox_1"},
        {"ROUND", "", "round_checkBox_3"},
        {"SHULFF_CARD", "3", "1"},
        {"PAY", "fee_checkBox_0", "fee_checkBox_1"},
    };
    auto& store = engine::UserDefault::getInstance();
    for (const auto& c : cases) store.setStringForKey(c.key, c.bad);
    auto page = show(GameBoxRuleLayerTemp::create());
    // The default is also written back, so the store no longer holds the bad value once the page
    // has been made.
    for (const auto& c : cases) EXPECT_EQ(stored(c.key), c.fallback) << c.key;
    EXPECT_EQ(page->getCreateBoxInfo().options, "chaoDiMode=0,mainCardMode=0,playShulffCard=0,PayRule=1");
    EXPECT_TRUE(selected(page, "round_checkBox_3"));
}

}  // namespace
}  // namespace rules::test
