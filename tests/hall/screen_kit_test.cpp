/*
 * Checks the shared screen bases and their layout helpers: which creations compile, how missing or
 * mistyped widgets are reported, how wired controls behave while and after their screen lives, and
 * how the blurred page background is cached. The fixture writes small layouts into a temporary
 * folder and puts that folder on the search paths, so a screen made by a test loads them by name.
 * Layout errors gather in a list shared by all screens, which the fixture empties before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hall/common/DialogBase.h"
#include "hall/common/SceneBase.h"
#include "hall/common/ScreenKit.h"
#include "hall/common/WholeSceneBase.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

struct NamedDialog : DialogBase {
    void onCreate(const std::string&) {}
};
struct NoSetUpDialog : DialogBase {};
struct NamedPage : SceneBase {
    void onCreate(int) {}
};
struct NamedScene : WholeSceneBase {
    void onCreate(bool) {}
};

// The requires expression turns a call that would not compile into false, so a refused set of
// arguments can be asserted below instead of breaking the build.
template <typename T, typename... A>
constexpr bool dialogMadeWith = requires(A... a) { DialogBase::create<T>(std::nullopt, a...); };
template <typename T, typename... A>
constexpr bool pageMadeWith = requires(A... a) { SceneBase::create<T>(a...); };
template <typename T, typename... A>
constexpr bool sceneMadeWith = requires(A... a) { WholeSceneBase::create<T>(a...); };

// A creation whose arguments the screen's onCreate cannot take does not
// compile, where it used to make a screen that skipped its set-up.
static_assert(dialogMadeWith<NamedDialog, std::string>);
static_assert(!dialogMadeWith<NamedDialog, int>);
// Leaving out an argument that onCreate needs is refused just like passing one of the wrong type.
static_assert(!dialogMadeWith<NamedDialog>);
static_assert(dialogMadeWith<NoSetUpDialog>);
// Without an onCreate there is nothing to take the int, so the creation is refused rather than the
// argument dropped.
static_assert(!dialogMadeWith<NoSetUpDialog, int>);
static_assert(pageMadeWith<NamedPage, int>);
static_assert(!pageMadeWith<NamedPage, std::string>);
static_assert(sceneMadeWith<NamedScene, bool>);
static_assert(!sceneMadeWith<NamedScene>);

// A dialog on a small layout of its own: a button and a text, wired the way
// every screen wires its controls.
struct KitDialog : DialogBase {
    void onCreate() {
        // The layout is asked for as .csb while the fixture writes kit_test.json; the test relies
        // on the loader taking one for the other.
        _rootNode = loadLayout("ui/kit_test.csb");
        addChild(_rootNode);
        ok = require<engine::ui::Button>("ok_btn");
        label = require<engine::ui::Text>("title_text");
        wrongType = require<engine::ui::Button>("title_text");
        missing = require<engine::ui::Button>("gone_btn");
        // Asks for the same absent widget a second time, to show that the repeat adds no second
        // error.
        again = require<engine::ui::Button>("gone_btn");
        wire(ok, &KitDialog::onOkBtnClick);
        // Wiring a widget that was not found must be harmless, since screens wire their controls
        // without checking them first.
        wire(missing, &KitDialog::onOkBtnClick);
    }
    void onOkBtnClick() { ++okClicks; }
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Button> ok, wrongType, missing, again;
    std::shared_ptr<engine::ui::Text> label;
    int okClicks = 0;
};

class ScreenKitTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The error list outlives the screens that filled it, so faults from an earlier test would
        // otherwise upset the counts here.
        clearLayoutErrors();
        std::filesystem::create_directories(_root / "layouts" / "ui");
        std::ofstream(_root / "layouts" / "ui" / "kit_test.json") << R"({"root": {"type": "Node", "name": "kit_test",
            "size": [400, 300], "children": [
              {"type": "Button", "name": "ok_btn", "size": [100, 60], "position": [200, 150]},
              {"type": "Text", "name": "title_text", "text": "t", "fontSize": 20, "position": [200, 250]}]}})";
        auto& fu = engine::FileUtils::getInstance();
        auto paths = fu.getSearchPaths();
        // In front, so the test's layouts are found before the project's own; the res directory
        // stays on the list for everything else.
        paths.insert(paths.begin(), (_root / "layouts").string() + "/");
        fu.setSearchPaths(paths);
    }
    void TearDown() override {
        clearLayoutErrors();
        ScreenFixture::TearDown();
    }
    void tapWidget(const std::shared_ptr<engine::ui::Widget>& w) {
        // The world centre is used because touches are dispatched in world coordinates, while a
        // widget's position is relative to its parent.
        const auto p = w->getWorldCenter();
        tap(p.x, p.y);
    }
};

TEST_F(ScreenKitTest, RequireFindsEachWidgetAndCountsEachFaultOnceWithTheLayoutsName) {
    engine::LogCapture log;
    auto d = DialogBase::create<KitDialog>(std::nullopt);
    EXPECT_EQ(d->ok->getParent()->getName(), "kit_test");
    EXPECT_EQ(d->label->getString(), "t");
    // A mistyped and a missing widget are stand-ins: usable, on no screen.
    ASSERT_TRUE(d->wrongType && d->missing && d->again);
    EXPECT_EQ(d->missing->getParent(), nullptr);
    EXPECT_EQ(d->missing->getName(), "gone_btn");
    // Three failed lookups give two errors: title_text asked for as a Button is one, gone_btn is
    // the other, and the second gone_btn adds none.
    EXPECT_EQ(d->layoutErrorCount(), 2);
    ASSERT_EQ(layoutErrors().size(), 2u);
    EXPECT_EQ(layoutErrors()[0].layout, "ui/kit_test.csb");
    EXPECT_EQ(layoutErrors()[0].widget, "title_text");
    EXPECT_EQ(layoutErrors()[1].widget, "gone_btn");
    EXPECT_TRUE(log.contains("layout ui/kit_test.csb: widget gone_btn is missing"));
    EXPECT_TRUE(log.contains("layout ui/kit_test.csb: widget title_text is a engine::ui::Text, not a engine::ui::Button"));
}

TEST_F(ScreenKitTest, AMissingLayoutIsOneErrorAndTheScreenStillOpens) {
    struct Broken : DialogBase {
        void onCreate() {
            addChild(loadLayout("ui/no_such_layout.csb"));
            require<engine::ui::Button>("a_btn");
            require<engine::ui::Button>("b_btn");
        }
    };
    auto d = DialogBase::create<Broken>(std::nullopt);
    _scene->addChild(d);
    // Both widgets are absent too, yet only the failed load counts; otherwise this would be 3.
    EXPECT_EQ(d->layoutErrorCount(), 1);
    ASSERT_EQ(layoutErrors().size(), 1u);
    EXPECT_EQ(layoutErrors()[0].layout, "ui/no_such_layout.csb");
    // An empty widget name marks a fault of the whole layout rather than of one widget.
    EXPECT_EQ(layoutErrors()[0].widget, "");
}

// A full-window screen's layout is sized to the window, laid out (a widget
// kept at the right edge moves there) and added to the screen, at once.
TEST_F(ScreenKitTest, AFullWindowLayoutFillsTheWindowLaidOutOnTheScreen) {
    std::ofstream(_root / "layouts" / "ui" / "kit_full.json") << R"({"root": {"type": "Node", "name": "kit_full",
        "size": [400, 300], "children": [
          {"type": "Button", "name": "edge_btn", "size": [100, 60], "position": [350, 150], "anchor": [1, 0.5],
           "layout": {"horizontalEdge": "right", "right": 10}}]}})";
    struct Full : DialogBase {
        void onCreate() { root = loadFullWindowLayout("ui/kit_full.csb"); }
        std::shared_ptr<engine::Node> root;
    };
    auto d = DialogBase::create<Full>(std::nullopt);
    ASSERT_TRUE(d->root);
    const auto win = director()->getWinSize();
    EXPECT_EQ(d->root->getParent(), d.get());
    EXPECT_EQ(d->root->getContentSize(), win);
    auto edge = d->root->getChildByName("edge_btn");
    ASSERT_TRUE(edge);
    // With the anchor's x at 1 the position is the button's right edge, so in a window 1000 wide
    // it lands at 990, whatever the 350 in the layout says.
    EXPECT_FLOAT_EQ(edge->getPositionX(), win.width - 10);
    EXPECT_EQ(d->layoutErrorCount(), 0);
}

TEST_F(ScreenKitTest, AWiredControlClicksOnceAndCallsItsHandlerWhileTheScreenLives) {
    auto d = DialogBase::create<KitDialog>(std::nullopt);
    _scene->addChild(d);
    tapWidget(d->ok);
    tapWidget(d->ok);
    EXPECT_EQ(d->okClicks, 2);
    EXPECT_EQ(audio().effects.size(), 2u);
    // The control outliving its screen calls nothing and plays nothing.
    auto ok = d->ok;
    // The test keeps the button but only a weak reference to the dialog, so removing the dialog
    // and resetting d must destroy it. If the wired handler kept its screen alive, the expired
    // check would fail.
    std::weak_ptr<KitDialog> weak = d;
    d->removeFromParent();
    d.reset();
    ASSERT_TRUE(weak.expired());
    // Back on the scene by itself, the button can be touched again; the effect count stays at the
    // 2 from the earlier taps.
    _scene->addChild(ok);
    tapWidget(ok);
    EXPECT_EQ(audio().effects.size(), 2u);
}

TEST_F(ScreenKitTest, AWholeSceneHasTheBasesHooksAndLetsControlsTakeTheirTouches) {
    struct Hooked : WholeSceneBase {
        std::vector<std::string> calls;
        void onCreate() {
            auto b = engine::ui::Button::create();
            b->setContentSize({100, 100});
            b->setPosition({500, 500});
            addChild(b);
            wire(b, &Hooked::onBtnClick);
        }
        void onBtnClick() { calls.push_back("button"); }
        void onClose() override { calls.push_back("close"); }
        void onTouchEnded(engine::Touch*, engine::Event*) override { calls.push_back("touch"); }
        void onEnterTransitionFinish() override { calls.push_back("transition"); }
    };
    auto scene = WholeSceneBase::create<Hooked>();
    std::shared_ptr<engine::Scene> asScene = scene;  // the director takes it as it is
    director()->replaceScene(asScene);
    // A step of zero time lets the scene replacement take effect before the running scene is
    // looked at and tapped.
    advance(0);
    ASSERT_EQ(director()->getRunningScene(), asScene);
    tap(10, 10);
    tap(500, 500);
    dispatcher()->dispatchBackKey();
    // The first tap misses the button and reaches the scene; the second is taken by the button, so
    // no second "touch" follows it. The back key arrives as onClose.
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"transition", "touch", "button", "close"}));
    // Only the wired button plays a click; the bare touch and the back key are silent.
    EXPECT_EQ(audio().effects.size(), 1u);
}

// The page's blurred background is made once per image and window size and
// shared by every page; another size, or the image loaded anew, blurs again.
TEST_F(ScreenKitTest, PagesShareOneBlurredBackgroundPerImageAndSize) {
    auto first = SceneBase::create();
    auto second = SceneBase::create();
    ASSERT_TRUE(first->background() && second->background());
    EXPECT_EQ(first->background()->getTexture(), second->background()->getTexture());
    auto shared = SceneBase::blurredBackground("images/Hall3/bg.png", 100, 50);
    EXPECT_EQ(shared, SceneBase::blurredBackground("images/Hall3/bg.png", 100, 50));
    EXPECT_NE(shared, SceneBase::blurredBackground("images/Hall3/bg.png", 100, 60));
    // Same image and size as the call after the cache is emptied, so the emptied cache is the sole
    // reason for a different result.
    auto before = SceneBase::blurredBackground("images/Hall3/bg.png", 100, 50);
    engine::TextureCache::getInstance()->removeAllTextures();
    EXPECT_NE(before, SceneBase::blurredBackground("images/Hall3/bg.png", 100, 50));
}

}  // namespace
}  // namespace hall::test
