/*
 * Runs HallScene in the screen fixture over a game tree that the test builds, then taps widgets,
 * sends hall events and advances the clock to see what the hall shows. Nodes go in through add,
 * which keeps the game and category tables in step with the tree; show installs them, creates the
 * scene and moves past its entry animation. Since pictures are named by icon id, the checks read
 * file names to learn which node an entry stands for. Switches and ads are set before show so that
 * the hall finds them while it builds. A derived fixture registers doubles for the room list and
 * the recharge scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WebView.h"
#include "hall/HallContext.h"
#include "hall/common/DialogBase.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/lobby/HallScene.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/Defines.h"
#include "native/WaitingLayer.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

namespace GD = native::GameDefine;
using NodePtr = std::shared_ptr<native::GameTreeNode>;
constexpr int64_t kSub = 100000000;

// A hall over a game tree the test builds. Node ids double as icon ids, so
// every picture names its node: main entries are below 100, sub entries
// (icon id + 100000000) from 101.
class HallSceneTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        root = std::make_shared<native::GameTreeNode>();
        root->id = 1;
        root->type = GD::GTI_STATION;
        setWealth(5000);
        // Logged in: the hall shows no waiting indicator over its pages.
        rt().plazaController().setPlazaInitFinished(true);
        // A user who has seen the novice guide: no guide page over the hall.
        theConfigMgr()._firstNoviceBootDate = "01/01/26";
    }
    void TearDown() override {
        // Without this reset the member would keep the scene alive until the fixture object is
        // destroyed, which happens after the base TearDown.
        hall.reset();
        ScreenFixture::TearDown();
    }

    // The returned pointer is the node in the tree, so a test may still set its range, black
    // channel or option before show. Games and categories also get a record under the same id;
    // other types, such as a station, have only the node.
    NodePtr add(const NodePtr& parent, int id, int type = GD::GTI_GAME) {
        auto n = std::make_shared<native::GameTreeNode>();
        n->id = id;
        n->type = type;
        n->data = id;
        // Ids above 100 become sub entries: 101 is stored as 100000101, while 31 stays 31 and is a
        // main entry.
        n->uiBehaveId = id > 100 ? kSub + id : id;
        parent->addChild(n);
        if (type == GD::GTI_GAME) {
            auto g = std::make_shared<native::GameInfo>();
            g->id = id;
            g->node = n;
            games[id] = g;
        } else if (type == GD::GTI_CATEGORY) {
            auto c = std::make_shared<native::CategoryInfo>();
            c->id = id;
            cats[id] = c;
        }
        return n;
    }
    // Hands over the tree and tables as they are at this moment, so it has to follow the calls to
    // add.
    void install() {
        rt().objectMgr().setGameTree(root, games, {});
        rt().scriptMgr().setCategories(cats);
    }
    void setWealth(int64_t wealth, int64_t gold = 0) {
        // Starts from the current record so that fields not named here keep their values. Gold is
        // always overwritten and falls to 0 when the caller leaves it out.
        native::UserRecord u = rt().myself().record();
        u.id = 1001;
        u.wealth = wealth;
        u.gold = gold;
        rt().myself().setRecord(u);
    }
    void setSwitches(uint32_t bits) { rt().configMgr().setSwitchOptions(bits); }

    // Shown and past its entry animation.
    void show() {
        install();
        hall = HallScene::create();
        director()->replaceScene(hall);
        // The zero step lets the new scene enter without moving the clock. The half second after
        // it carries the hall past its entry, when the mask is gone and taps get through.
        advance(0);
        advance(0.5);
    }
    // Names such as main_btn and sub_btn_1 occur in several panels, so pass the panel as under
    // when the name alone is not unique.
    std::shared_ptr<engine::Node> find(const std::string& name, engine::Node* under = nullptr) {
        return GameClientLibUtil::seekChildByName(under ? under : hall.get(), name);
    }
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    void tapNode(const std::shared_ptr<engine::Node>& n) {
        ASSERT_TRUE(n);
        auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n);
        ASSERT_TRUE(w);
        const auto p = w->getWorldCenter();
        tap(p.x, p.y);
        // Half a second covers the whole panel transition, which has finished 0.45 seconds after
        // it starts.
        advance(0.5);
    }
    // The node id a picture names ("…/main/3.png" -> 3); 0 for a layout picture.
    static int idOf(const std::string& file) {
        const auto slash = file.find_last_of('/');
        const auto dot = file.rfind(".png");
        // Pictures from other folders return before the conversion, so stoi sees only the digits
        // of an icon file name.
        if (file.find("/gametree/uibehave/") == std::string::npos || dot == std::string::npos) return 0;
        // The remainder drops the sub offset if a name still carries it: 100000101 % 1000 is 101.
        // This holds for test ids below 1000.
        return std::stoi(file.substr(slash + 1, dot - slash - 1)) % 1000;
    }
    // Returns -1 when the panel or its image is not found. It does not ask whether the panel is
    // visible; a caller who cares has to check that.
    int slotId(const char* slot, const char* img = "img") {
        auto panel = find(slot);
        if (!panel) return -1;
        auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(find(img, panel.get()));
        return image ? idOf(image->getTextureFile()) : -1;
    }
    // The ids on the list page shown now, in the order of its entries.
    std::vector<int> listIds() {
        std::vector<int> out;
        if (!hall->pageViewList()) return out;
        auto view =
            std::dynamic_pointer_cast<engine::ui::ScrollView>(find("game_ScrollView", hall->pageViewList().get()));
        if (!view) return out;
        for (const auto& entry : view->getInnerChildren()) {
            // A cell holds either one main button or up to two sub buttons, so reading the names
            // in this order gives the entries in reading order. Buttons not visible in the tree
            // are skipped, which leaves out the unused half of a pair.
            for (const char* name : {"main_btn", "sub_btn_0", "sub_btn_1"}) {
                auto b = std::dynamic_pointer_cast<engine::ui::Button>(find(name, entry.get()));
                if (b && b->isVisibleInTree()) out.push_back(idOf(b->getNormalFile()));
            }
        }
        return out;
    }
    // Call it only while a list page is open, since it goes straight to the page's scroll view. An
    // id that is not listed gives null, which tapNode then reports.
    std::shared_ptr<engine::Node> listButtonOf(int id) {
        auto view =
            std::dynamic_pointer_cast<engine::ui::ScrollView>(find("game_ScrollView", hall->pageViewList().get()));
        for (const auto& entry : view->getInnerChildren())
            for (const char* name : {"main_btn", "sub_btn_0", "sub_btn_1"}) {
                auto b = std::dynamic_pointer_cast<engine::ui::Button>(find(name, entry.get()));
                if (b && b->isVisibleInTree() && idOf(b->getNormalFile()) == id) return b;
            }
        return nullptr;
    }
    // A node that does not exist counts as not visible.
    bool visible(const std::string& name) {
        auto n = find(name);
        return n && n->isVisibleInTree();
    }
    // Has to run before show. With a count of 0 the file still exists and holds an empty list.
    void writeAds(int count) {
        nlohmann::json ads = nlohmann::json::array();
        for (int i = 0; i < count; ++i)
            ads.push_back({{"sortId", i}, {"imgName", "ad" + std::to_string(i) + ".png"}, {"channels", "all"}});
        writeRes("hallAds/ads.json", nlohmann::json{{"ads", ads}}.dump());
        // Turning time in seconds, matched by the advance(10) steps in the ad tests.
        theConfigMgr()._hallAdRepeatTime = 10;
    }
    // One value per dot, in page order; the disabled dot is the current page. No list at all gives
    // an empty vector.
    std::vector<bool> dotsEnabled() {
        std::vector<bool> out;
        auto list = std::dynamic_pointer_cast<engine::ui::ListView>(find("point_list"));
        for (size_t i = 0; list && i < list->getItemCount(); ++i)
            out.push_back(list->getItem(static_cast<int>(i))->isEnabled());
        return out;
    }

    NodePtr root;
    // Filled by add and handed over by install, keyed by the same ids as the nodes.
    std::map<int, std::shared_ptr<native::GameInfo>> games;
    std::map<int, std::shared_ptr<native::CategoryInfo>> cats;
    std::shared_ptr<HallScene> hall;
};

// Describes a tree by its number of main and sub entries, together with what the three slots and
// the more list should then hold.
struct SlotCase {
    const char* what;
    int mains, subs;
    bool boxHallHidden;
    int slot1, slot2;       // -1: hidden; 0: the layout's picture
    const char* third;      // "box", "hidden" or the id shown
    std::vector<int> more;  // empty: no more button
};

void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << c.what;
}

class HallPageSlots : public HallSceneTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(HallPageSlots, TakeTheFirstEntriesAndTheMoreListHoldsTheRest) {
    const auto& c = GetParam();
    for (int i = 1; i <= c.mains; ++i) add(root, i);
    for (int i = 101; i < 101 + c.subs; ++i) add(root, i);
    if (c.boxHallHidden) setSwitches(HallConstants::SWITCH_OPT_GAME_BOX_HALL_HIDE);
    show();
    EXPECT_EQ(slotId("fGame_panel"), c.slot1) << c.what;
    // slotId would also read the picture of a hidden panel, so visibility is asked first and
    // mapped to -1.
    EXPECT_EQ(visible("sGame_panel") ? slotId("sGame_panel") : -1, c.slot2) << c.what;
    // Copied into a string so that the comparisons below test the text and not the address of a
    // literal.
    const std::string third = c.third;
    if (third == "hidden") {
        EXPECT_FALSE(visible("sub_btn_0")) << c.what;
    } else {
        EXPECT_TRUE(visible("sub_btn_0")) << c.what;
        EXPECT_EQ(slotId("tGame_panel", "img_0"), third == "box" ? 0 : std::stoi(third)) << c.what;
    }
    // Searched inside the third slot's panel, because list cells use the name sub_btn_1 as well.
    auto more = find("sub_btn_1", find("tGame_panel").get());
    EXPECT_EQ(more->isVisibleInTree(), !c.more.empty()) << c.what;
    if (c.more.empty()) return;
    tapNode(more);
    EXPECT_EQ(hall->_treeDeep, 1);
    EXPECT_EQ(listIds(), c.more) << c.what;
}

// With the box hall shown, the third slot is taken and only two entries leave the lists: from 1,
// 2, 101, 102, 103 the more list keeps the three sub entries. Without it 101 moves into the third
// slot and 102 and 103 remain. When nothing remains the more button is hidden, as with three games
// and no box hall.
INSTANTIATE_TEST_SUITE_P(
    Table, HallPageSlots,
    ::testing::Values(SlotCase{"no tree", 0, 0, false, 0, 0, "box", {}},
                      SlotCase{"one game, box hall", 1, 0, false, 1, -1, "box", {}},
                      SlotCase{"one game, no box hall", 1, 0, true, 1, -1, "hidden", {}},
                      SlotCase{"three games, box hall", 3, 0, false, 1, 2, "box", {3}},
                      SlotCase{"three games, no box hall", 3, 0, true, 1, 2, "3", {}},
                      SlotCase{"two main and three sub, no box hall", 2, 3, true, 1, 2, "101", {102, 103}},
                      SlotCase{"two main and three sub, box hall", 2, 3, false, 1, 2, "box", {101, 102, 103}}));

// Trimming clears positions in place, so the hall page has to work on lists of its own. If it
// trimmed the shared ones, 1 and 2 would be missing here.
TEST_F(HallSceneTest, TheTrimLeavesTheSharedListsWhole) {
    for (int i = 1; i <= 3; ++i) add(root, i);
    add(root, 101);
    show();
    // The hall page trimmed its own lists; the game picker's still hold all.
    EXPECT_EQ(theHallDataMgr().hallMainGame, nlohmann::json({1, 2, 3}));
    EXPECT_EQ(theHallDataMgr().hallSubGame, nlohmann::json({101}));
}

TEST_F(HallSceneTest, DownThroughTheMoreListAndACategoryAndBackAgain) {
    add(root, 1);
    add(root, 2);
    // The first two games and the box hall fill the slots, so this category lands in the more list
    // beside 104.
    auto cat = add(root, 3, GD::GTI_CATEGORY);
    add(root, 104);
    add(cat, 31);
    add(cat, 132);
    show();

    tapNode(find("sub_btn_1", find("tGame_panel").get()));
    // Kept to compare with the list after coming back from the category.
    const auto moreList = listIds();
    EXPECT_EQ(moreList, (std::vector<int>{3, 104}));
    EXPECT_EQ(hall->_treeDeep, 1);
    EXPECT_FALSE(visible("head_info_layer"));
    EXPECT_TRUE(visible("back_btn"));

    // The category opens one level deeper, so the first back tap below returns to the more list
    // and only the second to the hall page.
    tapNode(listButtonOf(3));
    EXPECT_EQ(hall->_treeDeep, 2);
    EXPECT_EQ(listIds(), (std::vector<int>{31, 132}));

    tapNode(find("back_btn"));
    EXPECT_EQ(hall->_treeDeep, 1);
    EXPECT_EQ(listIds(), moreList) << "back shows the more-games list exactly as it was";
    EXPECT_TRUE(visible("back_btn"));

    tapNode(find("back_btn"));
    EXPECT_EQ(hall->_treeDeep, 0);
    EXPECT_TRUE(visible("hall_panel"));
    EXPECT_TRUE(visible("head_info_layer"));
    EXPECT_FALSE(visible("back_btn"));
}

// The more list is skipped on this way in, so the category is at depth 1 and not 2, and a single
// back tap is enough.
TEST_F(HallSceneTest, ACategoryInAHallSlotOpensAtDepthOneAndBackGoesHome) {
    auto cat = add(root, 1, GD::GTI_CATEGORY);
    add(root, 2);
    add(cat, 11);
    show();
    tapNode(find("main_btn", find("fGame_panel").get()));
    EXPECT_EQ(hall->_treeDeep, 1);
    EXPECT_EQ(listIds(), (std::vector<int>{11}));
    tapNode(find("back_btn"));
    EXPECT_EQ(hall->_treeDeep, 0);
    EXPECT_TRUE(visible("hall_panel"));
}

TEST_F(HallSceneTest, EachListCellIsNamedByItsRecordAndAPairByItsFirstGame) {
    auto cat = add(root, 1, GD::GTI_CATEGORY);
    add(root, 2);
    // 11 and 12 are main entries with a cell each. The sub entries are laid out in pairs: 113 and
    // 114 share the cell named after 113, and 115 is left alone in its own. Five games therefore
    // give four cells.
    for (int id : {11, 12, 113, 114, 115}) add(cat, id);
    show();
    tapNode(find("main_btn", find("fGame_panel").get()));
    auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(find("game_ScrollView", hall->pageViewList().get()));
    ASSERT_TRUE(view);
    std::vector<std::string> names;
    for (const auto& entry : view->getInnerChildren()) names.push_back(entry->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"list_example_11", "list_example_12", "list_example_113",
                                               "list_example_115"}));
    // A road by name reaches the game it names.
    auto pair = find("list_example_113", view.get());
    ASSERT_TRUE(pair);
    auto second = std::dynamic_pointer_cast<engine::ui::Button>(find("sub_btn_1", pair.get()));
    ASSERT_TRUE(second);
    EXPECT_EQ(idOf(second->getNormalFile()), 114);
}

TEST_F(HallSceneTest, TheWealthFilterReadsTheWealthOfEachBuild) {
    auto rich = add(root, 1);
    rich->validWealthRange = "1000~5000";
    add(root, 2);
    setWealth(999);
    show();
    EXPECT_EQ(slotId("fGame_panel"), 2) << "999 is below the range";

    // Changing the record alone does not redraw anything. The tree event rebuilds the page, and
    // the filter then reads 2000, which lies inside 1000~5000.
    setWealth(2000);
    theHallEventMgr().send(HallEventType::EVENT_RECEIVE_GAME_TREE);
    EXPECT_EQ(slotId("fGame_panel"), 1) << "the user's wealth of now opens the game";
}

TEST_F(HallSceneTest, ABlackChannelHidesItsNodeOnlyForThatWholeName) {
    // The list of the first node contains the whole name "release" and hides it. The second has
    // only "prerelease", which merely ends in that name, so 2 and 3 move up into the first two
    // slots.
    add(root, 1)->blackChannel = "xiaomi,release";
    add(root, 2)->blackChannel = "prerelease,huawei";
    add(root, 3);
    show();
    // The app channel here is "release".
    EXPECT_EQ(slotId("fGame_panel"), 2);
    EXPECT_EQ(slotId("sGame_panel"), 3);
}

TEST_F(HallSceneTest, TheEntryMaskLiftsAfterTheAnimationAndTheHallKindIsSaved) {
    add(root, 1);
    // The steps of show are written out because the mask has to be looked at between the entry and
    // the end of the animation.
    install();
    // Starts from the other hall kind, so that the saved value below can only come from this
    // scene's entry.
    theConfigMgr()._lastHallScene = ConfigHallSceneType::GAME_BOX_HALL_SCENE;
    listen({HallEventType::EVENT_SWITCH_HALL_SCENE});
    hall = HallScene::create();
    director()->replaceScene(hall);
    advance(0);
    EXPECT_EQ(hall->maskLayer()->getParent(), hall.get()) << "no tap reaches the hall during its entry";
    advance(0.5);
    EXPECT_EQ(hall->maskLayer()->getParent(), nullptr);
    EXPECT_EQ(theConfigMgr()._lastHallScene, ConfigHallSceneType::NORMAL_HALL_SCENE);
    EXPECT_EQ(posts.size(), 1u);
}

// Samples the transition at three times. At 0.1 seconds the panels are on their way out and
// nothing is swapped; at 0.25 the nodes have been swapped while the panels are away; at 0.45 the
// panels are back exactly where they started and the callback has run once.
TEST_F(HallSceneTest, TheTransitionSlidesThePanelsOutSwapsAndSlidesThemBack) {
    show();
    auto upper = find("upper_panel");
    auto below = find("below_panel");
    const auto up0 = upper->getPosition(), below0 = below->getPosition();
    auto shown = engine::Node::create(), hidden = engine::Node::create();
    shown->setVisible(false);
    hall->addChild(shown);
    hall->addChild(hidden);
    int done = 0;
    // The null beside shown is part of the test: a missing node in the list must not stop the
    // transition.
    hall->runUpDownAniAndAddChild({shown, nullptr}, {hidden}, nullptr, nullptr, [&] { ++done; });
    advance(0.1);
    EXPECT_GT(upper->getPosition().y, up0.y);
    EXPECT_LT(below->getPosition().y, below0.y);
    EXPECT_FALSE(shown->isVisible());
    advance(0.15);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(done, 0);
    advance(0.2);
    EXPECT_EQ(upper->getPosition(), up0);
    EXPECT_EQ(below->getPosition(), below0);
    EXPECT_EQ(done, 1);
}

TEST_F(HallSceneTest, ThreeAdsTurnEveryTenSecondsAndWrap) {
    writeAds(3);
    show();
    auto* page = hall->adsPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getCurrentPageIndex(), 0);
    EXPECT_EQ(dotsEnabled(), (std::vector<bool>{false, true, true})) << "the disabled dot marks the page";
    // Starting from page 0 the third turn wraps, so four turns give 1, 2, 0, 1.
    for (int want : {1, 2, 0, 1}) {
        advance(10);
        EXPECT_EQ(page->getCurrentPageIndex(), want);
        EXPECT_EQ(hall->currentAdIndex(), want);
    }
    EXPECT_EQ(dotsEnabled(), (std::vector<bool>{true, false, true}));
}

TEST_F(HallSceneTest, OneAdHasNoTimerAndNoAdHidesThePanel) {
    writeAds(1);
    show();
    // The turning timer runs as an action on the page view, so a count of 0 means that there is no
    // timer.
    EXPECT_EQ(hall->adsPage()->getNumberOfRunningActions(), 0u);
    advance(30);
    EXPECT_EQ(hall->adsPage()->getCurrentPageIndex(), 0);
    EXPECT_EQ(dotsEnabled(), (std::vector<bool>{false}));
}

TEST_F(HallSceneTest, NoAdHidesTheAdPanel) {
    writeAds(0);
    show();
    EXPECT_FALSE(visible("ad_panel"));
}

TEST_F(HallSceneTest, ARebuiltHallPageShowsEachAdOnceWithOneTimer) {
    writeAds(3);
    // With three games the third goes to the more list, which gives the test a page to leave and
    // return from.
    for (int i = 1; i <= 3; ++i) add(root, i);
    show();
    tapNode(find("sub_btn_1", find("tGame_panel").get()));
    tapNode(find("back_btn"));
    // A further rebuild after the return from the list. Pages, dots or timers that were added
    // again instead of replaced would show up in the counts below.
    theHallEventMgr().send(HallEventType::EVENT_RECEIVE_GAME_TREE);
    auto* page = hall->adsPage();
    EXPECT_EQ(page->getPages().size(), 3u);
    EXPECT_EQ(dotsEnabled().size(), 3u);
    EXPECT_EQ(page->getNumberOfRunningActions(), 1u);
    advance(10);
    // A second timer left over from an earlier build would have turned the page to 2.
    EXPECT_EQ(page->getCurrentPageIndex(), 1) << "one timer turns one page";
}

TEST_F(HallSceneTest, AnAdEventMakesOnlyARegisteredHallScreen) {
    show();
    // Only this module is registered; "Nowhere" would lead to a module name that nobody provides.
    fakeLayer("hall.uibehave_3.ui.TaskLayer");
    hall->onAdClicked({{"event", "Task"}});
    EXPECT_EQ(madeNames(), (std::vector<std::string>{"hall.uibehave_3.ui.TaskLayer"}));
    engine::LogCapture log;
    hall->onAdClicked({{"event", "Nowhere"}});
    // The dots make this name unusable as a screen name, so it does not get as far as a module
    // lookup. The count below stays at the one layer made before.
    hall->onAdClicked({{"event", "plugin.x.Evil"}});
    EXPECT_EQ(made.size(), 1u);
    EXPECT_TRUE(log.contains("Nowhere"));
}

TEST_F(HallSceneTest, AnAdWebPageFillsTheUserButNeverTheSessionKeyAndOnlyOnAllowedHosts) {
    engine::ScopedTargetPlatform android(engine::TargetPlatform::Android);
    // The host of this configured address is the one that an ad page may use below; the page on
    // the other host opens no web view.
    rt().configMgr().setUrl(ConfigUrlIndex::CONFIG_URL_CUSTOMFACE_DOWNLOAD, "https://maker.example/face");
    rt().myself().setSessionKey("sekrit-key");
    show();
    // Counts only direct children of the hall, looked up anew at each call, so it follows pages as
    // they are opened.
    auto webViews = [&] {
        std::vector<std::shared_ptr<WebViewLayer>> out;
        for (const auto& c : hall->getChildren())
            if (auto w = std::dynamic_pointer_cast<WebViewLayer>(c)) out.push_back(w);
        return out;
    };
    hall->onAdClicked({{"webUrl", "https://evil.example/e?uid=$UserId$"}});
    EXPECT_TRUE(webViews().empty());
    hall->onAdClicked({{"webUrl", "https://maker.example/e?uid=$UserId$&k=$SessionKey$"}});
    ASSERT_EQ(webViews().size(), 1u);
    ASSERT_TRUE(webViews()[0]->webView());
    const auto& loaded = webViews()[0]->webView()->history();
    ASSERT_EQ(loaded.size(), 1u);
    // The user id comes from the record written by setWealth. The key's parameter stays in the
    // address with an empty value, even though a session key is set.
    EXPECT_EQ(loaded[0], "https://maker.example/e?uid=1001&k=");
}

TEST_F(HallSceneTest, OneUserUpdateRefreshesEveryAmountThatChanged) {
    show();
    // Both panels have a wealth_atlas, so the panel decides which amount is meant.
    auto wealth = std::dynamic_pointer_cast<engine::ui::TextAtlas>(find("wealth_atlas", find("wealth_panel").get()));
    auto vb = std::dynamic_pointer_cast<engine::ui::TextAtlas>(find("wealth_atlas", find("vb_panel").get()));
    native::UserRecord u = rt().myself().record();
    // Large enough to be shown in the shortened form with its unit picture, while 77 is written
    // out in full without one.
    u.wealth = 123456;
    u.gold = 77;
    rt().plazaSession().deliverUserUpdate(u);
    EXPECT_EQ(wealth->getString(), GameClientLibUtil::wealthConvertion(123456).value);
    EXPECT_TRUE(find("wan_img", find("wealth_panel").get())->isVisible());
    EXPECT_EQ(vb->getString(), "77");
    EXPECT_FALSE(find("wan_img", find("vb_panel").get())->isVisible());
    // Only the gold differs from the last update, to show that the second amount does not depend
    // on a change of the first.
    u.gold = 88;
    rt().plazaSession().deliverUserUpdate(u);
    EXPECT_EQ(vb->getString(), "88");
}

// Two dialogs wait in the queue and the first is open when the plaza finishes its initialisation.
// The sweep takes that dialog off the screen and must move the queue on by exactly one: moving
// twice would lose promoB, not moving would leave the queue stuck at promoA.
TEST_F(HallSceneTest, ThePlazaInitSweepMovesTheDailyQueueOnOnce) {
    std::vector<std::shared_ptr<DialogBase>> dialogs;
    auto dialogModule = [&](const char* name) {
        return std::make_unique<engine::ScopedModule>(
            name,
            std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>([&](const engine::ModuleArgs&) {
                auto d = DialogBase::create();
                dialogs.push_back(d);
                return d;
            }));
    };
    auto a = dialogModule("hall.uibehave_3.ui.PromoALayer");
    auto b = dialogModule("hall.uibehave_3.ui.PromoBLayer");
    writeRes("config/popup.json", R"({"popups":[
        {"event": "promoA", "src": "hall.uibehave_3.ui.PromoALayer", "sortId": 1},
        {"event": "promoB", "src": "hall.uibehave_3.ui.PromoBLayer", "sortId": 2}]})");
    // Pop-ups do appear with this bit set, as the check for promoA after show confirms.
    setSwitches(HallConstants::SWITCH_OPT_POPUP_HIDE);
    theHallEventMgr().registerPopUpHandler();
    show();
    ASSERT_EQ(theHallEventMgr().shownPopUp(), std::optional<std::string>("promoA"));
    ASSERT_EQ(dialogs.size(), 1u);

    rt().plazaController().setPlazaInitFinished(true);
    theHallEventMgr().send(HallEventType::EVENT_PLAZA_INIT_FINISHED);
    EXPECT_EQ(dialogs[0]->getParent(), nullptr);
    EXPECT_EQ(theHallEventMgr().shownPopUp(), std::optional<std::string>("promoB"));
    EXPECT_EQ(theHallEventMgr().popUpKinds(), (std::vector<std::string>{"promoB"}));
    // The first dialog's own exit report, arriving late, changes nothing.
    theHallEventMgr().removePopUpHandler({}, dialogs[0].get());
    EXPECT_EQ(theHallEventMgr().shownPopUp(), std::optional<std::string>("promoB"));
}

TEST_F(HallSceneTest, SingleGameModeWithoutItsGameStillLiftsTheMask) {
    add(root, 1);
    // Names 528 as the app's only game, which the tree does not contain, so there is no node to
    // open a room list for.
    rt().configMgr().setAppFacts(1001, 528, "vesk", 0, /*onlyGame=*/true, true);
    show();
    EXPECT_EQ(hall->maskLayer()->getParent(), nullptr) << "the hall must not freeze behind its mask";
}

TEST_F(HallSceneTest, TheBackKeyClosesTheAppUnlessARoomListHasIt) {
    show();
    // The value 2 gives the back key to a room list, and 1 returns it to the hall. Only then does
    // the key reach tryClose.
    theHallEventMgr().send(HallEventType::EVENT_ROOM_BACK_HALL, int64_t{2});
    dispatcher()->dispatchBackKey();
    EXPECT_FALSE(rt().callLog().contains("tryClose"));
    theHallEventMgr().send(HallEventType::EVENT_ROOM_BACK_HALL, int64_t{1});
    dispatcher()->dispatchBackKey();
    EXPECT_TRUE(rt().callLog().contains("tryClose"));
}

TEST_F(HallSceneTest, TapsTowardsATableLeaveTheHallAsItIsAndTheBoxCategoryOpensTheBoxHall) {
    add(root, 1);
    auto box = add(root, 2, GD::GTI_CATEGORY);
    // This option is what makes the category lead to the box hall instead of opening as a list.
    box->option = GD::GT_NODE_OPT_SHOW_GAMEBOX;
    add(root, 103, GD::GTI_STATION);
    show();
    engine::LogCapture log;
    tapNode(find("main_btn", find("fGame_panel").get()));
    EXPECT_TRUE(log.contains("GameBtnClicked 1"));
    ASSERT_TRUE(hall->_roomScene) << "the game's room list opens over the hall";
    // The room list lies over the hall and is not a level of the game tree, so the depth does not
    // change.
    EXPECT_EQ(hall->_treeDeep, 0);
    // Its back key brings the hall page back.
    dispatcher()->dispatchBackKey();
    advance(1);
    EXPECT_FALSE(hall->_roomScene);
    // With the private-room behaviour the box category opens the box hall.
    rt().configMgr().setUInt32Config(ConfigUInt32Values::CONFIG_UINT32_UI_BEHAVE, UIBehaveType::UI_BEHAVE_LUA);
    // The scene's module has to be registered before the tap that creates it.
    fakeScene("hall.uibehave_3.ui.GameBoxHallScene");
    tapNode(find("main_btn", find("sGame_panel").get()));
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(director()->getRunningScene(), scenes[0]);
}

// A tap towards a table plays one click: the tap's own, none from the road.
TEST_F(HallSceneTest, EachTapTowardsATablePlaysOneClick) {
    add(root, 1);
    auto box = add(root, 2, GD::GTI_CATEGORY);
    box->option = GD::GT_NODE_OPT_SHOW_GAMEBOX;
    show();
    auto& audio = HallContext::current()->audioBackend();
    // Counts the click sound alone, so other effects played on the way do not disturb the result.
    auto clicks = [&] {
        int n = 0;
        for (const auto& e : audio.effects)
            if (e.file == AudioMgr::Sound::CLICK) ++n;
        return n;
    };
    // The button is kept as a function and looked up just before its tap, since a tap may change
    // the hall's pages in between.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<engine::Node>()> button;
    };
    const Case cases[] = {
        {"a game", [&] { return find("main_btn", find("fGame_panel").get()); }},
        {"the box category", [&] { return find("main_btn", find("sGame_panel").get()); }},
        {"the box button", [&] { return find("gamebox_btn"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tap on the game opens a room list over the hall. It has to be closed before the next
        // button can be tapped.
        if (hall->_roomScene) {
            dispatcher()->dispatchBackKey();
            advance(1);
        }
        // Cleared after closing the room list, so that the count covers the one tap that follows.
        audio.effects.clear();
        tapNode(c.button());
        EXPECT_EQ(clicks(), 1);
    }
}

// The room list and the recharge scene come with later screens; these
// doubles take what the hall hands them.
struct RoomListDouble : engine::Node, RoomSceneContract {
    // Records what the hall passes, so that a test can check the game id and the node apart from
    // each other.
    void setGameTreeNodeInfo(int id, std::shared_ptr<native::GameTreeNode> n) override {
        gameId = id;
        node = std::move(n);
    }
    void hideBackBtn() override { backHidden = true; }
    int gameId = 0;
    NodePtr node;
    bool backHidden = false;
};
struct RechargeDouble : engine::Node, RechargeSceneContract {
    void showVBPanel() override { vbPanel = true; }
    bool vbPanel = false;
};

// Registers factories for the two overlay modules, so that the hall creates the doubles in the
// usual way. Each created double is also kept in a vector, which lets a test look at it even after
// the hall has dropped it.
class HallSceneOverlayTest : public HallSceneTest {
protected:
    void SetUp() override {
        HallSceneTest::SetUp();
        _rooms = std::make_unique<engine::ScopedModule>(
            HallScene::kRoomListModule,
            std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>([this](const engine::ModuleArgs&) {
                auto r = std::make_shared<RoomListDouble>();
                roomLists.push_back(r);
                return r;
            }));
        _recharge = std::make_unique<engine::ScopedModule>(
            "hall.uibehave_3.ui.RechargeScene",
            std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>([this](const engine::ModuleArgs&) {
                auto r = std::make_shared<RechargeDouble>();
                recharges.push_back(r);
                return r;
            }));
    }
    void TearDown() override {
        // Both registrations end before the base TearDown, which releases the hall.
        _rooms.reset();
        _recharge.reset();
        HallSceneTest::TearDown();
    }
    std::vector<std::shared_ptr<RoomListDouble>> roomLists;
    std::vector<std::shared_ptr<RechargeDouble>> recharges;
    std::unique_ptr<engine::ScopedModule> _rooms, _recharge;
};

TEST_F(HallSceneOverlayTest, BackFromATableTheHallOpensOnTheLastRoomList) {
    add(root, 1);
    auto game = add(root, 2);
    // Game id first, then node id; add gives both the same number. It has to be set before show,
    // because the hall looks at it when it opens.
    theHallDataMgr().lastRoom = nlohmann::json::array({2, game->GetId()});
    show();
    ASSERT_EQ(roomLists.size(), 1u);
    EXPECT_EQ(roomLists[0]->gameId, 2);
    EXPECT_EQ(roomLists[0]->node, game);
    EXPECT_EQ(hall->_roomScene, roomLists[0]);
    EXPECT_TRUE(roomLists[0]->isVisibleInTree());
    EXPECT_FALSE(visible("game_list_panel"));
    EXPECT_FALSE(visible("head_info_layer"));
    EXPECT_EQ(hall->maskLayer()->getParent(), nullptr) << "the entry animation still ends";
}

TEST_F(HallSceneOverlayTest, SingleGameModeShowsItsOwnGamesRoomListWithoutItsBackButton) {
    add(root, 1);
    auto own = add(root, 7);
    // Game 7 is the app's own game and, unlike 528 in the test above, is in the tree, so its room
    // list replaces the hall's pages.
    rt().configMgr().setAppFacts(1001, 7, "vesk", 0, /*onlyGame=*/true, true);
    show();
    ASSERT_EQ(roomLists.size(), 1u);
    EXPECT_EQ(roomLists[0]->node, own);
    EXPECT_TRUE(roomLists[0]->backHidden);
    EXPECT_EQ(hall->_onlyroomScene, roomLists[0]);
    EXPECT_FALSE(hall->_treeDeep.has_value()) << "single-game mode has no tree depth";
    EXPECT_FALSE(visible("game_list_panel"));
    EXPECT_EQ(hall->maskLayer()->getParent(), nullptr);
    // A new tree builds the room list again, once.
    theHallEventMgr().send(HallEventType::EVENT_RECEIVE_GAME_TREE);
    ASSERT_EQ(roomLists.size(), 2u);
    // The old list is taken off before the new one counts. The vector still holds it, which is why
    // its parent can be asked.
    EXPECT_EQ(roomLists[0]->getParent(), nullptr);
    EXPECT_EQ(hall->_onlyroomScene, roomLists[1]);
}

TEST_F(HallSceneOverlayTest, AGameTapOpensTheGamesRoomListOverTheHall) {
    add(root, 1);
    auto game = add(root, 2);
    show();
    // The second slot, so that the id 2 checked below cannot be confused with a default or with
    // the first game.
    tapNode(find("main_btn", find("sGame_panel").get()));
    ASSERT_EQ(roomLists.size(), 1u);
    EXPECT_EQ(roomLists[0]->gameId, 2);
    EXPECT_EQ(roomLists[0]->node, game);
    EXPECT_EQ(hall->_roomScene, roomLists[0]);
    EXPECT_TRUE(rt().callLog().contains("setSelectGameId(2)"));
    EXPECT_FALSE(visible("head_info_layer"));
    EXPECT_FALSE(visible("game_list_panel"));
}

TEST_F(HallSceneOverlayTest, ThePlusButtonsOpenTheRechargeSceneOnItsTabs) {
    // Without this setting the wealth button is hidden and could not be tapped.
    rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_RECHARGE, true);
    show();
    tapNode(find("add_wealth_btn"));
    ASSERT_EQ(recharges.size(), 1u);
    EXPECT_FALSE(recharges[0]->vbPanel);
    EXPECT_EQ(recharges[0]->getParent(), hall.get());
    ASSERT_EQ(rt().analyticsMgr().entries().size(), 1u);
    EXPECT_EQ(rt().analyticsMgr().entries()[0].event, "rechage_btn_clicked");
    tapNode(find("add_vb_btn"));
    ASSERT_EQ(recharges.size(), 2u);
    // Only this button asks for the VB panel; the scene opened by the wealth button stays on its
    // first tab.
    EXPECT_TRUE(recharges[1]->vbPanel);
    EXPECT_EQ(rt().analyticsMgr().entries().size(), 1u) << "the VB button logs nothing";
    // One effect for each of the two taps.
    EXPECT_EQ(audio().effects.size(), 2u);
}

TEST_F(HallSceneTest, TheWealthPlusButtonFollowsTheRechargeSettingAndTheSpeakerBarItsSwitch) {
    // Setting this bit takes the speaker bar away. The recharge setting is left alone, which hides
    // the wealth button but not the VB one.
    setSwitches(HallConstants::SWITCH_OPT_PLAZA_MSG_BAR);
    show();
    EXPECT_FALSE(visible("add_wealth_btn"));
    EXPECT_TRUE(visible("add_vb_btn"));
    EXPECT_FALSE(visible("trumpet_panel"));
}

TEST_F(HallSceneTest, BeforeThePlazaInitTheWaitingIndicatorShowsAndTheInitSweepsIt) {
    // Undoes the value from SetUp, so the hall opens while the plaza is still starting.
    rt().plazaController().setPlazaInitFinished(false);
    show();
    EXPECT_TRUE(native::WaitingLayer::shared());
    rt().plazaController().setPlazaInitFinished(true);
    // Changes the record without an update message, so the new amount can only appear through the
    // event that follows.
    setWealth(40000);
    theHallEventMgr().send(HallEventType::EVENT_PLAZA_INIT_FINISHED);
    EXPECT_FALSE(native::WaitingLayer::shared());
    auto wealth = std::dynamic_pointer_cast<engine::ui::TextAtlas>(find("wealth_atlas", find("wealth_panel").get()));
    EXPECT_EQ(wealth->getString(), GameClientLibUtil::wealthConvertion(40000).value);
}

TEST_F(HallSceneTest, AListThatFitsIsACentredStillRowAndALongerOneScrollsSideways) {
    struct Case {
        int subs;
        bool scrolls;
    };
    // The first two games and the box hall fill the slots, so every sub entry goes to the more
    // list, two to a cell: 4 give two cells, which fit, and 12 give six, which do not.
    for (const Case c : {Case{4, false}, Case{12, true}}) {
        // A fresh root drops the nodes of the previous round. It has to be in place before add,
        // which attaches to the root it is given.
        root = std::make_shared<native::GameTreeNode>();
        root->id = 1;
        add(root, 1);
        add(root, 2);
        for (int i = 0; i < c.subs; ++i) add(root, 101 + i);
        show();
        tapNode(find("sub_btn_1", find("tGame_panel").get()));
        auto view =
            std::dynamic_pointer_cast<engine::ui::ScrollView>(find("game_ScrollView", hall->pageViewList().get()));
        ASSERT_TRUE(view);
        const auto& entries = view->getInnerChildren();
        ASSERT_EQ(entries.size(), static_cast<size_t>(c.subs / 2));
        EXPECT_EQ(view->isTouchEnabled(), c.scrolls) << c.subs;
        EXPECT_EQ(view->getInnerContainerSize().width > view->getContentSize().width, c.scrolls) << c.subs;
        if (!c.scrolls) {
            const float w = entries[0]->getContentSize().width;
            const float n = static_cast<float>(entries.size());
            EXPECT_FLOAT_EQ(entries[0]->getPosition().x,
                            std::floor((view->getContentSize().width - n * w - (n - 1) * 25) / 2));
            EXPECT_FLOAT_EQ(entries[1]->getPosition().x - entries[0]->getPosition().x, w + 25);
        }
    }
}

TEST_F(HallSceneTest, AUsersFirstEntryShowsTheNoviceGuideInsteadOfTheDailyPopUps) {
    writeRes("config/popup.json", R"({"popups":[{"event": "task", "sortId": 1}]})");
    rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_TASK, true);
    setSwitches(HallConstants::SWITCH_OPT_POPUP_HIDE);
    theHallEventMgr().registerPopUpHandler();
    // SetUp fills this date to keep the guide away. An empty one marks the user's first entry.
    theConfigMgr()._firstNoviceBootDate.clear();
    show();
    EXPECT_TRUE(find("novice_boot_layer"));
    // The pop-up was registered and its setting is on, so an empty queue means that the guide has
    // cleared it.
    EXPECT_TRUE(theHallEventMgr().popUpKinds().empty()) << "the first entry belongs to the guide";
}

TEST_F(HallSceneTest, ItsLayoutHasEveryNamedNode) {
    show();
    // Counts what the layout itself reported as wrong; the loop below then looks for the named
    // nodes one at a time, so a failure tells which is absent.
    EXPECT_EQ(hall->layoutErrorCount(), 0);
    for (const char* name : {"upper_panel", "below_panel", "game_list_panel", "trumpet_panel", "ad_panel", "ad_page",
                             "point_list", "wealth_panel", "vb_panel", "gamebox_btn", "head_info_layer"})
        EXPECT_TRUE(find(name)) << name;
    EXPECT_FALSE(find("head_info_node")) << "the placeholder gives way to the head panel";
}

}  // namespace
}  // namespace hall::test
