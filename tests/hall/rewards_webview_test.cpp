/*
 * Checks the reward dialog, the two web page dialogs and the helpers shared by the screens, from
 * child search and grid layout to room changes and discount offers. The tests put nodes on the
 * fixture's scene, drive them with taps, keys, bus events and passing time, and read the result
 * from the node tree, the call log or the config manager. The web tests set the platform before a
 * dialog is made, since on Windows no web view exists, and where a page must load they also
 * configure the address whose host it has to match. Some tests replace a dialog's module by a fake
 * that records its arguments.
 */
#include <gtest/gtest.h>

#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/WebView.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shared/WebLayer2.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/ConfigMgr.h"
#include "native/GameAppRuntime.h"
#include "native/ObjectMgr.h"
#include "native/RoomSession.h"
#include "native/WaitingLayer.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

// The amounts run 100, 200 and so on, so the text of a cell tells which reward it shows.
nlohmann::json rewards(int n) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= n; ++i) GameClientLibUtil::rewardConfig(list, i * 100, std::nullopt, "r" + std::to_string(i));
    return list;
}

// Reads the cells on show at this moment, in child order. The dialog exchanges them when it moves
// on, so call it again after a tap.
std::vector<std::string> atlasTexts(const ReceiveRewardsLayer& l) {
    std::vector<std::string> out;
    for (auto& c : l.scrollView()->getInnerChildren())
        out.push_back(std::dynamic_pointer_cast<engine::ui::TextAtlas>(c->seekByName("wealth_atlas"))->getString());
    return out;
}

using RewardsTest = ScreenFixture;

// Rewards are shown three at a time, so four make a page of three and a page of one. A tap outside
// the panel or the back key moves on; leaving the last page closes the dialog and posts the event,
// once for the whole list.
TEST_F(RewardsTest, FourRewardsShowThreeThenOneAndPostOnceAtTheEnd) {
    watch(HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK);
    auto l = ReceiveRewardsLayer::create(std::nullopt, rewards(4));
    _scene->addChild(l);
    EXPECT_EQ(atlasTexts(*l), (std::vector<std::string>{"/100", "/200", "/300"}));
    EXPECT_FALSE(l->scrollView()->isScrollBarEnabled());
    EXPECT_FALSE(l->scrollView()->isTouchEnabled());  // one row: nothing to scroll
    // Every cell stands wholly inside the view, which clips what is outside.
    const engine::Size view = l->scrollView()->getContentSize();
    for (const auto& cell : l->scrollView()->getInnerChildren()) {
        const engine::Rect box = cell->getBoundingBox();
        EXPECT_GE(box.getMinY(), 0);
        EXPECT_LE(box.getMaxY(), view.height);
        EXPECT_GE(box.getMinX(), 0);
        EXPECT_LE(box.getMaxX(), view.width);
    }
    tap(2, 2);                                        // outside the panel
    EXPECT_EQ(atlasTexts(*l), std::vector<std::string>{"/400"});
    // Alone and centred: floor((700 - 180) / 2) = 260.
    EXPECT_FLOAT_EQ(l->scrollView()->getInnerChildren()[0]->getPositionX(), 260);
    // One tap has been made, but it only turned the page, so nothing is posted yet.
    EXPECT_EQ(busPosts(HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK), 0);
    // The back key does the same as a tap outside. This is the last page, so it closes the dialog.
    dispatcher()->dispatchBackKey();
    EXPECT_EQ(l->getParent(), nullptr);
    EXPECT_EQ(busPosts(HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK), 1);
}

// Creating the dialog is silent; the sound belongs to entering the scene. An empty list has no
// page to move on to, so the first tap closes it, and the event is still posted for whoever waits
// for it.
TEST_F(RewardsTest, AnEmptyListEndsOnTheFirstTapAndTheRewardSoundPlaysOnEnter) {
    watch(HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK);
    auto l = ReceiveRewardsLayer::create(std::nullopt, nlohmann::json::array());
    EXPECT_TRUE(audio().effects.empty());
    _scene->addChild(l);
    ASSERT_EQ(audio().effects.size(), 1u);
    EXPECT_EQ(audio().effects[0].file, "sound/rewards.mp3");
    EXPECT_FALSE(audio().effects[0].loop);
    EXPECT_TRUE(l->scrollView()->getInnerChildren().empty());
    tap(2, 2);
    EXPECT_EQ(l->getParent(), nullptr);
    EXPECT_EQ(busPosts(HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK), 1);
}

TEST_F(RewardsTest, TouchInsideThePanelDoesNothingAndMissingWealthShowsZero) {
    nlohmann::json list = nlohmann::json::array();
    // Passes a null amount, which the cell must show as zero instead of failing on it.
    GameClientLibUtil::rewardConfig(list, nullptr, std::nullopt, "x");
    auto l = ReceiveRewardsLayer::create(std::nullopt, list);
    _scene->addChild(l);
    EXPECT_EQ(atlasTexts(*l), std::vector<std::string>{"/0"});
    const auto win = director()->getWinSize();
    // The middle of the window lies inside the panel, where a tap must neither turn the page nor
    // close the dialog.
    tap(win.width / 2, win.height / 2);
    EXPECT_EQ(l->getParent(), _scene.get());
}

TEST_F(RewardsTest, CellsPopInOneAfterAnotherOverTheGlow) {
    auto l = ReceiveRewardsLayer::create(std::nullopt, rewards(3));
    _scene->addChild(l);
    const auto& cells = l->scrollView()->getInnerChildren();
    ASSERT_EQ(cells.size(), 3u);
    ASSERT_TRUE(cells[0]->getChildByName("reward_glow"));
    // A negative order draws the glow before the cell's own widgets, so it lies behind them.
    EXPECT_EQ(cells[0]->getChildByName("reward_glow")->getLocalZOrder(), -255);
    // The cells start one after another. At 0.4 seconds the first has its full size while the
    // third has not begun; at 1.1 seconds in total the third is done as well.
    advance(0.4);
    EXPECT_FLOAT_EQ(cells[0]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(cells[2]->getScale(), 0.0f);
    advance(0.7);
    EXPECT_FLOAT_EQ(cells[2]->getScale(), 1.0f);
}

using WebViewTest = ScreenFixture;

TEST_F(WebViewTest, BrowserButtonsFollowTheLoads) {
    engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
    // Pages load only from a configured host, so this address is set before the test loads from
    // it.
    _runtime->configMgr().setUrl(ConfigUrlIndex::CONFIG_URL_ACTIVITY, "https://act.example.com/a");
    auto l = WebViewLayer::create();
    _scene->addChild(l);
    ASSERT_TRUE(l->webView());
    EXPECT_FALSE(l->goBackBtn()->isEnabled());
    EXPECT_FALSE(l->shareBtn()->isVisible());
    l->loadURL("https://act.example.com/page1");
    // Stop and reload take turns: stop is shown while a page loads, reload once it has finished or
    // failed.
    EXPECT_TRUE(l->stopBtn()->isVisible());
    EXPECT_FALSE(l->reloadBtn()->isVisible());
    l->webView()->finishLoading();
    EXPECT_FALSE(l->stopBtn()->isVisible());
    // The first page has nothing before it to go back to.
    EXPECT_FALSE(l->goBackBtn()->isEnabled());
    l->loadURL("https://act.example.com/page2");
    l->webView()->failLoading();
    EXPECT_TRUE(l->reloadBtn()->isVisible());
    // The load of page2 failed, yet page1 still lies behind it, so going back is possible.
    EXPECT_TRUE(l->goBackBtn()->isEnabled());
    l->onGoBackBtnClick();
    l->webView()->finishLoading();
    // After going back to page1 there is a page ahead again, which enables the forward button.
    EXPECT_TRUE(l->goForwardBtn()->isEnabled());
}

// An address is allowed by its scheme and by its host, which must equal the configured one. Case
// and port do not matter, so API.example.com:8443 loads. A name that merely starts with the
// allowed host, as in api.example.com.evil.net, does not.
TEST_F(WebViewTest, OnlyHttpsPagesOfTheMakersHostsLoad) {
    engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
    _runtime->configMgr().setUrl(ConfigUrlIndex::CONFIG_URL_API_DOMAIN, "https://api.example.com");
    auto l = WebViewLayer::create();
    struct Case {
        const char* url;
        bool loads;
    } cases[] = {
        {"https://api.example.com/security/index?site=0", true},
        {"https://API.example.com:8443/x", true},
        {"http://api.example.com/x", false},
        {"https://evil.example.net/x", false},
        {"https://api.example.com.evil.net/x", false},
        {"https://api.example.com@evil.net/x", false},
        {"https://evil.net\\@api.example.com/x", false},  // a browser goes to evil.net
        {"HTTPS://api.example.com/x", true},
        {"https://api.example.com%2Eevil.net/x", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"http://127.0.0.1:8080/x", false},
    };
    for (const auto& c : cases) {
        // The list of loads grows over the rows, so each row is measured against the length just
        // before it. A refused address adds nothing.
        const auto before = l->webView()->loads().size();
        l->loadURL(c.url);
        EXPECT_EQ(l->webView()->loads().size() > before, c.loads) << c.url;
    }
    // The permission is a setting outside the dialog, so it is switched off again at the end for
    // the tests that follow.
    GameClientLibUtil::setWebPageLoopbackAllowed(true);
    // With the permission on, plain http may go to the loopback address or to localhost. The host
    // must still be exactly that: 127.evil.com only begins like it, and ftp remains refused.
    const std::pair<const char*, bool> loopback[] = {
        {"http://127.0.0.1:8080/x", true}, {"http://[::1]:8080/x", true},          {"http://localhost/x", true},
        {"http://127.evil.com/x", false},  {"http://127.0.0.1@evil.com/x", false}, {"ftp://127.0.0.1/x", false},
    };
    for (const auto& [url, allowed] : loopback) EXPECT_EQ(GameClientLibUtil::isWebPageAllowed(url), allowed) << url;
    GameClientLibUtil::setWebPageLoopbackAllowed(false);
}

TEST_F(WebViewTest, OnWindowsTheFramedPageKeepsItsIndicatorAndHasNoWebView) {
    engine::Device::setTargetPlatform(engine::TargetPlatform::Windows);
    auto browser = WebViewLayer::create();
    _scene->addChild(browser);
    // Without a web view the pointer is null, and the dialog must still open and close.
    EXPECT_FALSE(browser->webView());
    browser->onCloseBtnClick();
    EXPECT_EQ(browser->getParent(), nullptr);
    auto page = WebLayer2::show("https://api.example.com/x", 0, 0, "web2");
    EXPECT_FALSE(page->webView());
    // No load ever finishes here because there is no web view, so nothing takes the indicator
    // away, not even five seconds later.
    ASSERT_TRUE(page->waitingLayer());
    advance(5);
    EXPECT_TRUE(page->waitingLayer()->getParent());
    EXPECT_EQ(page->getParent(), _scene.get());
    EXPECT_EQ(page->getLocalZOrder(), 1000);
    page->onClose();
    EXPECT_EQ(page->getParent(), nullptr);
}

TEST_F(WebViewTest, TheFramedPageRefusesForeignPagesWithALogLine) {
    engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
    _runtime->configMgr().setUrl(ConfigUrlIndex::CONFIG_URL_API_DOMAIN, "https://api.example.com");
    // Set up before the calls, so that the refusals below are captured.
    engine::LogCapture log;
    auto page = WebLayer2::show("https://api.example.com/ok", 0, 0, "web2");
    ASSERT_TRUE(page->webView());
    for (const char* url :
         {"file:///data/data/app/shared_prefs/x.xml", "javascript:alert(1)", "https://evil.example.net/"})
        page->loadURL(url);
    // The first page is still the only load: refused addresses are stopped before they reach the
    // web view.
    EXPECT_EQ(page->webView()->loads(), std::vector<std::string>{"https://api.example.com/ok"});
    EXPECT_TRUE(log.contains("web page refused: javascript:"));
    EXPECT_TRUE(log.contains("web page refused: https://evil.example.net/"));
}

TEST_F(WebViewTest, ClosingEitherWebViewReportsItsNameToThePopUpQueue) {
    // The report ends in the user's stored configuration, so the test gives it a user folder
    // first.
    services().setCurrentUserDir(userDir("u1"));
    for (int which = 0; which < 2; ++which) {
        // Cleared in both rounds; otherwise the second dialog would pass on the date stored by the
        // first.
        theConfigMgr()._lastPopupFinishDate.clear();
        std::shared_ptr<DialogBase> view;
        if (which == 0) {
            auto browser = WebViewLayer::create();
            _scene->addChild(browser);
            browser->onCloseBtnClick();
            // Keeps the closed dialog alive, so that its missing parent can be checked after the
            // branch.
            view = browser;
        } else {
            auto page = WebLayer2::show("https://api.example.com/x", 0, 0, "web2");
            page->onClose();
            view = page;
        }
        // With no pop-up chain running, the report stores the day as done.
        EXPECT_EQ(view->getParent(), nullptr);
        EXPECT_EQ(theConfigMgr()._lastPopupFinishDate, engine::Clock::formatLocalNow("%x")) << which;
    }
}

// The size comes from the caller if given, else from cx and cy in the address, else from the
// layout, which is 900 x 600. The frame around the page is then limited by the window.
TEST_F(WebViewTest, FramedPageSizesFromTheAddressOrTheCaller) {
    engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
    _runtime->configMgr().setUrl(ConfigUrlIndex::CONFIG_URL_API_DOMAIN, "https://api.example.com");
    auto a = WebLayer2::show("https://api.example.com/p?cx=600&cy=400", 0, 0, "a");
    EXPECT_EQ(a->placeholder()->getContentSize(), engine::Size(600, 400));
    EXPECT_EQ(a->webView()->getContentSize(), engine::Size(600, 400));
    // The page is hidden behind the waiting indicator until its load ends; then the two change
    // places.
    EXPECT_FALSE(a->webView()->isVisible());
    a->webView()->finishLoading();
    EXPECT_TRUE(a->webView()->isVisible());
    EXPECT_FALSE(a->waitingLayer());
    auto b = WebLayer2::show("https://api.example.com/p?cx=600&cy=400", 500, 300, "b");
    // The caller's 500 x 300 wins over the 600 x 400 in the address.
    EXPECT_EQ(b->placeholder()->getContentSize(), engine::Size(500, 300));
    // Larger than the window in both: the layout's size stays.
    auto c = WebLayer2::show("https://api.example.com/p?cx=3000&cy=3000", 0, 0, "c");
    EXPECT_EQ(c->frame()->getContentSize(), engine::Size(900, 600));
    // Taller than the window only: cut to its height.
    auto d = WebLayer2::show("https://api.example.com/p?cx=600&cy=3000", 0, 0, "d");
    // The frame is 40 wider than the page, so cx=600 gives 640. The width fits and is kept
    // although the height is cut.
    EXPECT_EQ(d->frame()->getContentSize(), engine::Size(640, director()->getWinSize().height));
    // Values that are not plain finite numbers leave the layout's size.
    for (const char* query : {"cx=600px&cy=400", "cx=inf&cy=400", "cx=nan&cy=nan", "cx=&cy=400"}) {
        // One bad value is enough to drop both: in "cx=600px&cy=400" the height alone would be
        // usable, yet the layout's 900 x 600 stays.
        auto e = WebLayer2::show(std::string("https://api.example.com/p?") + query, 0, 0, "e");
        EXPECT_EQ(e->frame()->getContentSize(), engine::Size(900, 600)) << query;
    }
}

using HelpersTest = ScreenFixture;

// One indicator is shared by the screens. Asking twice must not add a second, and when its panel
// leaves the scene the helper has to forget it, or the next panel could not show one.
TEST_F(HelpersTest, WaitingIndicatorIsHeldOnceAndNeverDangles) {
    auto panel = engine::Node::create();
    panel->setPosition(100, 50);
    _scene->addChild(panel);
    GameClientLibUtil::showWaitingLayer(panel, true);
    GameClientLibUtil::showWaitingLayer(panel, true);
    EXPECT_EQ(panel->getChildrenCount(), 1u);
    // The native indicator, over the screen from its origin, above the panel's own widgets.
    auto shown = GameClientLibUtil::shownWaitingLayer();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getParent(), panel.get());
    EXPECT_EQ(shown->getLocalZOrder(), 10);
    // The panel stands at (100, 50), so a child at (-100, -50) starts at the screen's origin.
    EXPECT_EQ(shown->getPosition(), engine::Vec2(-100, -50));
    GameClientLibUtil::showWaitingLayer(panel, false);
    EXPECT_EQ(panel->getChildrenCount(), 0u);
    GameClientLibUtil::showWaitingLayer(panel, true);
    // The panel goes without the indicator being switched off first, as happens when a screen
    // closes during a request.
    panel->removeFromParent();
    EXPECT_FALSE(GameClientLibUtil::shownWaitingLayer());
    auto other = engine::Node::create();
    _scene->addChild(other);
    GameClientLibUtil::showWaitingLayer(other, true);
    EXPECT_EQ(other->getChildrenCount(), 1u);
    GameClientLibUtil::showWaitingLayer(other, false);
}

// The search goes depth first and includes the node it starts from. The "t" below a is therefore
// found before b, although b is a direct child of the root. A null start or an unknown name gives
// null.
TEST_F(HelpersTest, SeekChildByNameSearchesEachChildThroughBeforeTheNext) {
    auto root = engine::Node::create();
    root->setName("root");
    auto a = engine::Node::create(), deep = engine::Node::create(), b = engine::Node::create();
    a->setName("a");
    deep->setName("t");
    b->setName("t");
    root->addChild(a);
    a->addChild(deep);
    root->addChild(b);
    EXPECT_EQ(GameClientLibUtil::seekChildByName(root.get(), "root"), root);
    EXPECT_EQ(GameClientLibUtil::seekChildByName(root.get(), "t"), deep);
    EXPECT_FALSE(GameClientLibUtil::seekChildByName(root.get(), "none"));
    EXPECT_FALSE(GameClientLibUtil::seekChildByName(nullptr, "t"));
}

TEST_F(HelpersTest, NodeEventsAndTheBackKeyReachOnlyTheHooksGivenWhileTheNodeLives) {
    auto panel = engine::Node::create();
    std::vector<std::string> seen;
    // The third hook is left empty, which is allowed: entering and leaving the scene still work.
    GameClientLibUtil::registerNodeEvent(panel,
                                         {[&] { seen.push_back("enter"); }, [&] { seen.push_back("exit"); }, {}});
    int backs = 0;
    ASSERT_TRUE(GameClientLibUtil::registerKeyBackEvent(panel, [&](engine::Event*) { ++backs; }));
    _scene->addChild(panel);
    // Two key events arrive while the panel is on the scene, and the hook must run for exactly one
    // of them.
    dispatcher()->dispatchKeyboard(engine::EventKeyboard::KeyCode::KEY_ESCAPE, false);
    dispatcher()->dispatchBackKey();
    panel->removeFromParent();
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(backs, 1);
    // With the node destroyed, its key hook must be gone too: the count stays at 1.
    panel.reset();
    dispatcher()->dispatchBackKey();
    EXPECT_EQ(backs, 1);
    // An empty hook is refused, and false tells the caller that nothing was registered.
    EXPECT_FALSE(GameClientLibUtil::registerKeyBackEvent(engine::Node::create(), {}));
}

// Three levels are needed here: a helper that looked at direct children alone would miss the leaf.
TEST_F(HelpersTest, CascadeReachesEveryDescendantSoAFadeTakesTheWholeSubtree) {
    auto root = engine::Node::create(), mid = engine::Node::create(), leaf = engine::Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    GameClientLibUtil::setAllChildCascadeColorAndCascadeOpacityEnabled(root.get());
    for (auto* n : {root.get(), mid.get(), leaf.get()})
        EXPECT_TRUE(n->isCascadeColorEnabled() && n->isCascadeOpacityEnabled());
    // Opacity is handed down from parent to child and stops where cascading is off. The leaf shows
    // 100 only because the nodes between it and the root pass it on.
    root->setOpacity(100);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 100);
    // A null root is accepted and does nothing.
    GameClientLibUtil::setAllChildCascadeColorAndCascadeOpacityEnabled(nullptr);
}

// The margins and percentages have eight different values, so a setting copied into the wrong
// place shows up in the comparison.
TEST_F(HelpersTest, CopyLayoutComponentCarriesEverySetting) {
    using LC = engine::ui::LayoutComponent;
    LC source, target;
    source.setHorizontalEdge(LC::HorizontalEdge::Right);
    source.setVerticalEdge(LC::VerticalEdge::Top);
    source.setLeftMargin(1);
    source.setRightMargin(2);
    source.setTopMargin(3);
    source.setBottomMargin(4);
    source.setPositionPercentXEnabled(true);
    source.setPositionPercentX(0.25f);
    source.setPositionPercentYEnabled(true);
    source.setPositionPercentY(0.75f);
    source.setStretchWidthEnabled(true);
    source.setStretchHeightEnabled(true);
    source.setPercentWidth(0.5f);
    source.setPercentWidthEnabled(true);
    source.setPercentHeight(0.4f);
    source.setPercentHeightEnabled(true);
    GameClientLibUtil::copyLayoutComponent(&target, &source);
    EXPECT_EQ(target.getHorizontalEdge(), LC::HorizontalEdge::Right);
    EXPECT_EQ(target.getVerticalEdge(), LC::VerticalEdge::Top);
    EXPECT_EQ((std::vector<float>{target.getLeftMargin(), target.getRightMargin(), target.getTopMargin(),
                                  target.getBottomMargin(), target.getPositionPercentX(), target.getPositionPercentY(),
                                  target.getPercentWidth(), target.getPercentHeight()}),
              (std::vector<float>{1, 2, 3, 4, 0.25f, 0.75f, 0.5f, 0.4f}));
    EXPECT_TRUE(target.isPositionPercentXEnabled() && target.isPositionPercentYEnabled() &&
                target.isStretchWidthEnabled() && target.isStretchHeightEnabled() && target.isPercentWidthEnabled() &&
                target.isPercentHeightEnabled());
    // Nothing happens when either is missing.
    GameClientLibUtil::copyLayoutComponent(nullptr, &source);
    GameClientLibUtil::copyLayoutComponent(&target, nullptr);
}

// Horizontally fills row by row, three to a row here, so the fourth child opens the second row.
// The returned size holds the height the content needs; an unknown direction returns nothing.
TEST_F(HelpersTest, GridLayoutHorizontally) {
    auto view = engine::Node::create();
    view->setContentSize(engine::Size(300, 200));
    auto cell = engine::Node::create();
    // With the spacing of 10 a row takes 110 + 10 = 120, the figure used in the positions below.
    cell->setContentSize(engine::Size(90, 110));
    for (int i = 0; i < 4; ++i) view->addChild(engine::Node::create());
    auto inner = GameClientLibUtil::alignItemsWithAverage(view.get(), cell.get(), "Horizontally", 3, 10.0f);
    ASSERT_TRUE(inner);
    // column gap (300 - 270) / 3 = 10; 2 rows of 120 -> max(200, 240) * 1.05 = 252
    EXPECT_FLOAT_EQ(inner->height, 252);
    // Rows count down from the top: 252 + 5 - 120 = 137 for the first and 252 + 5 - 240 = 17 for
    // the second, one row lower.
    EXPECT_EQ(view->getChildren()[0]->getPosition(), engine::Vec2(10.0f / 3, 252 + 5 - 120));
    EXPECT_EQ(view->getChildren()[3]->getPosition(), engine::Vec2(10.0f / 3, 252 + 5 - 240));
    // One column further is the cell's width of 90 plus the gap of 10.
    EXPECT_FLOAT_EQ(view->getChildren()[1]->getPositionX(), 10.0f / 3 + 100);
    EXPECT_FALSE(GameClientLibUtil::alignItemsWithAverage(view.get(), cell.get(), "Diagonally", 3));
}

// For a scroll view the helper also sets the inner container, so the content can be scrolled. The
// same view is laid out twice, and the second call has to replace the size left by the first.
TEST_F(HelpersTest, GridLayoutSizesTheScrollViewsInnerContainer) {
    auto cell = engine::Node::create();
    cell->setContentSize(engine::Size(110, 80));
    auto view = engine::ui::ScrollView::create();
    view->setContentSize(engine::Size(300, 200));
    for (int i = 0; i < 5; ++i) view->addChild(engine::Node::create());
    // Vertically, one per column: gap 10, five columns of 120 -> 600 wide.
    auto inner = GameClientLibUtil::alignItemsWithAverage(view.get(), cell.get(), "Vertically", 1);
    ASSERT_TRUE(inner);
    EXPECT_EQ(view->getInnerContainerSize(), engine::Size(600, 200));
    // The fifth column starts at 4 * 120 = 480. Above the cell 200 - 80 = 120 remain, and 0.7 of
    // that is 84.
    EXPECT_EQ(view->getInnerChildren()[4]->getPosition(), engine::Vec2(480, 0.7f * 120));
    // Horizontally, two per row: 3 rows of (80 + 80 / 11) -> 261.8 * 1.05.
    inner = GameClientLibUtil::alignItemsWithAverage(view.get(), cell.get(), "Horizontally", 2);
    ASSERT_TRUE(inner);
    // The width returns from the 600 of the first layout to the view's own 300.
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().width, 300);
    // Three rows of 87.27 make 261.8, more than the view's 200, so the height becomes 261.8 * 1.05
    // = 274.9.
    EXPECT_NEAR(view->getInnerContainerSize().height, 3 * (80 + 80.0f / 11) * 1.05f, 0.01);
}

// Pixels given row by row from the bottom, as sprites draw a texture.
std::shared_ptr<engine::Texture2D> image(int w, int h, const std::vector<engine::Color4B>& px) {
    std::vector<uint8_t> rgba;
    // Four bytes per pixel in the order red, green, blue, alpha. The caller has to give w * h
    // colours.
    for (const auto& c : px) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    return std::make_shared<engine::Texture2D>(w, h, std::move(rgba));
}

// The mask sets the size and the alpha, the face the colour. Each face pixel covers 2 x 2 mask
// pixels, so the rows 0 and 1 show red and green, while blue and white fall under the empty upper
// rows and disappear.
TEST_F(HelpersTest, CircleSpriteIsTheImageTimesTheMaskAlphaAtTheMasksSize) {
    const engine::Color4B red(200, 0, 0, 255), green(0, 100, 0, 255), blue(0, 0, 250, 255), white(255, 255, 255, 255);
    // A 2 x 2 face stretched over a 4 x 4 mask: opaque in the bottom row,
    // half in the second, one coloured but clear pixel above, empty elsewhere.
    auto* cache = engine::TextureCache::getInstance();
    // Put in the cache by name, so the helper finds the pictures without any files.
    cache->addTexture("face.png", image(2, 2, {red, green, blue, white}));
    // The mask has greys of 9 and 90 instead of plain white, so any of its colour reaching the
    // result would be seen.
    const engine::Color4B full(9, 9, 9, 255), half(9, 9, 9, 128), clear(90, 90, 90, 0), none(0, 0, 0, 0);
    cache->addTexture(
        "mask.png",
        image(4, 4, {full, full, full, full, half, half, half, half, clear, none, none, none, none, none, none, none}));
    auto sprite = GameClientLibUtil::createCircleSprite("face.png", "mask.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(4, 4));
    // Shown as the head panel shows a face: the target's texture on a sprite
    // flipped vertically, which gives the face the right way up.
    auto face = engine::Sprite::createWithTexture(sprite->getTexture());
    face->setFlippedY(true);
    face->setAnchorPoint(engine::Vec2::ZERO);
    // With blending off the pixels are copied as they are, alpha included, so the reads below give
    // the sprite's own values.
    face->setBlendFunc(engine::BlendFunc::DISABLE);
    auto screen = engine::RenderTexture::create(4, 4);
    screen->beginWithClear(0, 0, 0, 0);
    screen->drawNode(*face);
    screen->end();
    auto at = [&](int x, int y) { return screen->getPixel(x, y); };
    // Under half alpha the colour is scaled as well: 200 * 128 / 255 = 100.4 is stored as 100
    // beside alpha 128, and the green 100 becomes 50 in the same way.
    struct Case {
        int x, y;
        engine::Color4B expect;
    } cases[] = {
        {0, 0, red},
        {3, 0, green},
        {1, 1, engine::Color4B(100, 0, 0, 128)},
        {2, 1, engine::Color4B(0, 50, 0, 128)},
        // The mask's own colour never shows: a clear mask pixel cuts it away.
        {0, 2, none},
        {3, 3, none},
    };
    for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.expect) << c.x << "," << c.y;
    // A missing image or mask gives nothing.
    EXPECT_FALSE(GameClientLibUtil::createCircleSprite("images/none.png", "mask.png"));
    EXPECT_FALSE(GameClientLibUtil::createCircleSprite("face.png", "images/none.png"));
}

// A game with one room in the plaza's tree, a room session on another room of
// it, and the update check the client logic answers.
class ExchangeRoomTest : public ScreenFixture {
protected:
    // The game has the id 7 and its tree node the id 40. As the numbers differ, a test can tell
    // whether a call was given the game or the node.
    void SetUp() override {
        ScreenFixture::SetUp();
        auto root = std::make_shared<native::GameTreeNode>();
        _gameNode = std::make_shared<native::GameTreeNode>();
        _gameNode->id = 40;
        _gameNode->type = native::GameDefine::GTI_GAME;
        _gameNode->data = 7;
        root->addChild(_gameNode);
        auto game = std::make_shared<native::GameInfo>();
        game->id = 7;
        game->node = _gameNode;
        // Both rooms belong to game 7, but only room 11 is entered in the object manager below.
        // Room 12 can be a session's room and still be unknown there.
        for (int id : {11, 12}) {
            auto r = std::make_shared<native::RoomInfo>();
            r->id = id;
            r->gameId = 7;
            _rooms[id] = r;
        }
        rt().objectMgr().setGameTree(root, {{7, game}}, {{11, _rooms[11]}});
        // Notes which game was asked about and answers with current, which a test sets to false
        // for an outdated game.
        theHallEventMgr().hooks().checkUpdateGame = [this](int gameId) {
            checked.push_back(gameId);
            return current;
        };
        // Replaces the download dialog by a fake; the ones created are collected in made together
        // with their arguments.
        fakeLayer("hall.uibehave_3.ui.DownloadProgressLayer");
    }
    // Starts a session on the given room, whether or not the object manager knows it.
    void inRoom(int id) {
        rt().gameAppRuntime().startApp(nullptr, std::make_shared<native::RoomSession>(rt(), _rooms[id]));
    }
    // Counts logged calls of one method, so 0 shows that a step was not reached.
    int calls(std::string_view object, std::string_view method) {
        return static_cast<int>(rt().callLog().find(object, method).size());
    }

    std::shared_ptr<native::GameTreeNode> _gameNode;
    std::map<int, std::shared_ptr<native::RoomInfo>> _rooms;
    std::vector<int> checked;
    bool current = true;
};

// A room found in the object manager is entered directly: no session is needed, and the update
// check is not asked.
TEST_F(ExchangeRoomTest, AKnownRoomIsEnteredThroughTheObjectManager) {
    EXPECT_TRUE(GameClientLibUtil::ExchangeGameRoom(11));
    ASSERT_EQ(calls("theRoomController", "EnterRoom"), 1);
    EXPECT_TRUE(rt().callLog().contains("EnterRoom(11)"));
    EXPECT_TRUE(checked.empty());
}

TEST_F(ExchangeRoomTest, WithoutTheRoomTheCurrentGameIsFastStartedWhenUpToDate) {
    inRoom(12);
    // Room 12 is not in the tree: the session's game is restarted instead.
    EXPECT_TRUE(GameClientLibUtil::ExchangeGameRoom(12));
    // The update check is given the game's id 7, while the fast start below is given the node's id
    // 40.
    EXPECT_EQ(checked, std::vector<int>{7});
    EXPECT_EQ(calls("theGameAppRuntime", "_Reset"), 1);
    EXPECT_TRUE(rt().callLog().contains("FastStartGame(40)"));
    EXPECT_TRUE(made.empty());
}

TEST_F(ExchangeRoomTest, AnOutdatedGameOpensItsDownloadDialogAndFails) {
    inRoom(12);
    current = false;
    // Without a room id the helper goes straight to the game of the running session.
    EXPECT_FALSE(GameClientLibUtil::ExchangeGameRoom(std::nullopt));
    // The update comes first: the running game is neither reset nor started again while it is
    // outdated.
    EXPECT_EQ(calls("theGameAppRuntime", "_Reset"), 0);
    EXPECT_EQ(calls("theRoomController", "FastStartGame"), 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getParent(), _scene.get());
    // The dialog gets a fully transparent colour first and the id of the game to download second.
    EXPECT_EQ(engine::moduleArg<engine::Color4B>(made[0]->args, 0), engine::Color4B(0, 0, 0, 0));
    EXPECT_EQ(engine::moduleArg<int>(made[0]->args, 1), 7);
}

TEST_F(ExchangeRoomTest, EachMissingPieceEndsWithFalseAndNoChange) {
    // No session at all.
    EXPECT_FALSE(GameClientLibUtil::ExchangeGameRoom(99));
    // A session on a room of a game the plaza does not know.
    auto stray = std::make_shared<native::RoomInfo>();
    stray->id = 13;
    // Game 8 is missing from the table given in SetUp, which knows game 7 alone.
    stray->gameId = 8;
    rt().gameAppRuntime().startApp(nullptr, std::make_shared<native::RoomSession>(rt(), stray));
    EXPECT_FALSE(GameClientLibUtil::ExchangeGameRoom(std::nullopt));
    // The search for the game fails before the update check, so nothing was asked and nothing was
    // reset.
    EXPECT_TRUE(checked.empty());
    EXPECT_EQ(calls("theRoomController", "EnterRoom"), 0);
    EXPECT_EQ(calls("theGameAppRuntime", "_Reset"), 0);
    EXPECT_TRUE(made.empty());
}

// Takes the place of the offer dialog. It is a node, so it can be put on the scene, and it has the
// contract through which the in-game flag arrives; both values are kept for the test to read.
struct FakeOffer : engine::Node, PreferentialRechargeLayerContract {
    explicit FakeOffer(nlohmann::json o) : offer(std::move(o)) {}
    void setInGame(bool v) override { inGame = v; }
    nlohmann::json offer;
    bool inGame = false;
};

TEST_F(HelpersTest, DiscountOffersRotateOnePerCallAndStayOnTheLast) {
    // The file lists id 2 first, so offer 1 coming up first proves that sortId gives the order.
    writeRes("recharge/activity_recharge.json", R"({"acRecharge": [{"id": 2, "sortId": 2}, {"id": 1, "sortId": 1}]})");
    services().setCurrentUserDir(userDir("u1"));
    // Declared before the module, so it outlives the factory that holds a reference to it.
    std::vector<std::shared_ptr<FakeOffer>> made;
    // Replaces the module for as long as this object lives, which limits the fake to this test.
    engine::ScopedModule m(
        "hall.uibehave_3.ui.PreferentialRechargeLayer",
        std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>([&made](const engine::ModuleArgs& a) {
            made.push_back(std::make_shared<FakeOffer>(engine::moduleArg<nlohmann::json>(a, 0)));
            return made.back();
        }));
    GameClientLibUtil::showPreRechargeLayer();
    GameClientLibUtil::showPreRechargeLayer(true);
    GameClientLibUtil::showPreRechargeLayer();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->offer["id"], 1);
    // The second call moves on to the next offer. The third has none after it and shows id 2
    // again.
    EXPECT_EQ(made[1]->offer["id"], 2);
    EXPECT_EQ(made[2]->offer["id"], 2);
    EXPECT_TRUE(made[1]->inGame);
    // The flag belongs to the single call: the third one, made without it, is not in game.
    EXPECT_FALSE(made[2]->inGame);
    EXPECT_EQ(made[0]->getLocalZOrder(), 3);
    EXPECT_EQ(theConfigMgr()._preferentialRechargeCount, 2);
}


// Three offers over five showings a day, the next day, and a day with no
// offers at all: the count is the user's and grows on every showing.
TEST_F(HelpersTest, DiscountOffersRestartEachDayAndCountEvenWithoutOffers) {
    // Again not in order in the file: sorted by sortId the offers run 1, 2, 3.
    writeRes("recharge/activity_recharge.json",
             R"({"acRecharge": [{"id": 3, "sortId": 3}, {"id": 1, "sortId": 1}, {"id": 2, "sortId": 2}]})");
    services().setCurrentUserDir(userDir("u2"));
    theConfigMgr().loadUserConfigValue();
    std::vector<int> shown;
    engine::ScopedModule m(
        "hall.uibehave_3.ui.PreferentialRechargeLayer",
        std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>([&shown](const engine::ModuleArgs& a) {
            shown.push_back(engine::moduleArg<nlohmann::json>(a, 0).value("id", 0));
            return std::make_shared<FakeOffer>(nlohmann::json());
        }));
    const double day1 = 1767225600 + 10 * 3600;  // 2026-01-01 10:00 UTC
    struct Row {
        double at;
        std::vector<int> offers;
    };
    // On the first day the fourth and fifth showings stay on offer 3. A day is 86400 seconds, so
    // the second row falls on the next date and starts again with offer 1.
    const std::vector<Row> rows = {
        {day1, {1, 2, 3, 3, 3}},
        {day1 + 86400, {1, 2}},
    };
    for (const Row& r : rows) {
        // Holds the time still for one row and lets it go at the end of the round.
        engine::ScopedFixedClock clock(r.at);
        shown.clear();
        // The helper is called once for each expected offer, so the length of the row sets the
        // number of showings.
        for (size_t i = 0; i < r.offers.size(); ++i) GameClientLibUtil::showPreRechargeLayer();
        EXPECT_EQ(shown, r.offers);
    }
    // The two showings of the second day; the five of the day before no longer count.
    EXPECT_EQ(theConfigMgr()._preferentialRechargeCount, 2);

    // A fresh context over a resource folder with no offers: nothing shows,
    // and the stored count still grows, from the same day's 2.
    writeRes("recharge/activity_recharge.json", R"({"acRecharge": []})");
    makeContext({(_root / "res").string()});
    services().setCurrentUserDir(userDir("u2"));
    theConfigMgr().loadUserConfigValue();
    // One minute after the second day's time, so the date is the same and the count goes on from 2
    // instead of starting over.
    engine::ScopedFixedClock clock(day1 + 86400 + 60);
    shown.clear();
    GameClientLibUtil::showPreRechargeLayer();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(theConfigMgr()._preferentialRechargeCount, 3);
    // Loads the value again from the user's configuration, which tells a stored 3 from one held in
    // memory alone.
    theConfigMgr().loadUserConfigValue();
    EXPECT_EQ(theConfigMgr()._preferentialRechargeCount, 3) << "saved";
}

}  // namespace
}  // namespace hall::test
