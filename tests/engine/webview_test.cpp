/*
 * Drives a WebView by hand: the tests call finishLoading or failLoading themselves, then compare
 * the notices with the history, the list of loads and the loading flag. The fixture's callbacks
 * write one string per notice into a shared vector, so one comparison checks both order and
 * address. The allow flag is the answer to the should-start question, and tests flip it between
 * loads.
 */
#include "engine/ui/WebView.h"

#include <gtest/gtest.h>

#include "engine/platform/Device.h"

namespace {

using engine::ScopedTargetPlatform;
using engine::TargetPlatform;
using engine::ui::WebView;

TEST(WebViewPlatforms, ExistsOnlyOnAndroidIphoneAndIpad) {
    const std::pair<TargetPlatform, bool> cases[] = {
        {TargetPlatform::Android, true},  {TargetPlatform::IPhone, true}, {TargetPlatform::IPad, true},
        {TargetPlatform::Windows, false}, {TargetPlatform::Mac, false},   {TargetPlatform::Linux, false},
    };
    for (const auto& [p, present] : cases) {
        ScopedTargetPlatform scoped(p);
        EXPECT_EQ(WebView::create() != nullptr, present) << engine::Device::platformName(p);
    }
}

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = WebView::create();
        // A failed assertion here ends SetUp, and gtest then skips the test body, so no test runs
        // on a null view.
        ASSERT_TRUE(view);
        view->setOnShouldStartLoading([this](WebView*, const std::string& url) {
            events.push_back("start " + url);
            return allow;
        });
        view->setOnDidFinishLoading([this](WebView*, const std::string& url) { events.push_back("finish " + url); });
        view->setOnDidFailLoading([this](WebView*, const std::string& url) { events.push_back("fail " + url); });
    }
    // The allow list is static and would outlive the view, so a list left behind would filter the
    // next test's loads.
    void TearDown() override { WebView::setAllowList({}); }

    // Set as a member so that the platform is in force before SetUp calls create(); it is also
    // destroyed after the view.
    ScopedTargetPlatform android{TargetPlatform::Android};
    std::shared_ptr<WebView> view;
    std::vector<std::string> events;
    bool allow = true;
};

TEST_F(WebViewTest, LoadsFinishOrFailAndKeepAHistory) {
    EXPECT_FALSE(view->canGoBack());
    view->loadURL("https://a/1");
    EXPECT_TRUE(view->isLoading());
    view->finishLoading();
    view->loadURL("https://a/2");
    view->failLoading();
    EXPECT_EQ(events, (std::vector<std::string>{"start https://a/1", "finish https://a/1", "start https://a/2",
                                                "fail https://a/2"}));
    EXPECT_TRUE(view->canGoBack());
    EXPECT_FALSE(view->canGoForward());

    view->goBack();
    view->finishLoading();
    EXPECT_EQ(view->currentURL(), "https://a/1");
    EXPECT_TRUE(view->canGoForward());
    // A new page drops the forward pages.
    view->loadURL("https://a/3");
    view->finishLoading();
    EXPECT_FALSE(view->canGoForward());
    // The page that failed had its place in the history until going back and loading a/3 dropped
    // it.
    EXPECT_EQ(view->history(), (std::vector<std::string>{"https://a/1", "https://a/3"}));

    view->reload();
    // Stopping gives neither a finish nor a fail notice, so the reload's start stays the last
    // event.
    view->stopLoading();
    EXPECT_FALSE(view->isLoading());
    view->finishLoading();  // nothing is loading: no notice
    EXPECT_EQ(events.back(), "start https://a/3");
    // The five are a/1, a/2, the step back to a/1, a/3 and the reload.
    EXPECT_EQ(view->loads().size(), 5u);
}

TEST_F(WebViewTest, ShouldStartAnswerDecides) {
    allow = false;
    view->loadURL("https://a/blocked");
    EXPECT_FALSE(view->isLoading());
    EXPECT_TRUE(view->history().empty());
    EXPECT_TRUE(view->loads().empty());
    allow = true;
    view->loadURL("https://a/ok");
    view->loadURL("https://a/ok2");
    view->finishLoading();
    allow = false;
    view->goBack();
    EXPECT_EQ(view->currentURL(), "https://a/ok2");  // a refused back stays put
}

TEST_F(WebViewTest, AllowListRefusesBeforeTheCallbacks) {
    // rfind with position 0 can match just at the start, so this is a prefix test.
    WebView::setAllowList([](const std::string& url) { return url.rfind("https://", 0) == 0; });
    view->loadURL("file:///etc/passwd");
    // There is no start entry: the list is asked before the should-start callback.
    EXPECT_EQ(events, std::vector<std::string>{"fail file:///etc/passwd"});
    EXPECT_TRUE(view->loads().empty());
}

TEST_F(WebViewTest, JavascriptSchemeGoesToTheJsCallback) {
    std::string js;
    view->setJavascriptInterfaceScheme("vesk");
    view->setOnJSCallback([&js](WebView*, const std::string& url) { js = url; });
    view->loadURL("vesk://close");
    EXPECT_EQ(js, "vesk://close");
    EXPECT_TRUE(view->loads().empty());
    view->setScalesPageToFit(true);
    EXPECT_TRUE(view->getScalesPageToFit());
}

TEST_F(WebViewTest, IsANodeOfThePanelItSitsIn) {
    auto panel = engine::Node::create();
    panel->setContentSize(800, 600);
    view->setContentSize(panel->getContentSize());
    view->setPosition(400, 300);
    panel->addChild(view);
    EXPECT_EQ(view->getParent(), panel.get());
    EXPECT_FLOAT_EQ(view->getAnchorPoint().x, 0.5f);
    // The left edge is 400 - 0.5 * 800 = 0.
    EXPECT_FLOAT_EQ(view->getBoundingBox().origin.x, 0.0f);
    EXPECT_FLOAT_EQ(view->getBoundingBox().size.width, 800.0f);
    view->setVisible(false);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(panel->seekByName("web"), nullptr);
    view->setName("web");
    // The name was set after addChild and the view is hidden, yet the lookup finds it.
    EXPECT_EQ(panel->seekByName("web"), view);
}

}  // namespace
