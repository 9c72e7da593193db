#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Node.h"
#include "hall/common/AppShare.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/lobby/CheckVerLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "screen_fixture_test.h"

// The hall's state lives in its context: what one run (or one test) set is
// gone when the next context is made.
namespace hall::test {
namespace {

class ContextStateTest : public ScreenFixture {
protected:
    // Everything the hall keeps for a run, as the next context should find it.
    struct Seen {
        bool webPageLoopback, downloadLoopback;
        std::string homePage;
        size_t layoutErrors;
        std::string toastText;
        uint64_t toastOwner;
    };
    static Seen seen() {
        auto& state = HallContext::current()->toastState();
        return {GameClientLibUtil::isWebPageAllowed("http://127.0.0.1:8080/page"),
                CheckVerLayer::loopbackDownloadsAllowed(),
                AppShare::homePageUrl(),
                layoutErrors().size(),
                state.lastText,
                state.recordOwner};
    }
    size_t toastsOnScreen() const {
        size_t n = 0;
        for (auto& c : _scene->getChildren()) {
            if (std::dynamic_pointer_cast<ToastLayer>(c)) {
                ++n;
                EXPECT_EQ(c->getLocalZOrder(), ToastLayer::kZOrder);
            }
        }
        return n;
    }
};

TEST_F(ContextStateTest, ASecondContextSeesNothingOfTheFirst) {
    const Seen fresh = seen();
    EXPECT_FALSE(fresh.webPageLoopback);
    EXPECT_FALSE(fresh.downloadLoopback);
    EXPECT_EQ(fresh.layoutErrors, 0u);
    EXPECT_EQ(fresh.toastText, "");

    // The first run switches loopback on, links another home page, loads a
    // layout that is not there and shows a toast.
    GameClientLibUtil::setWebPageLoopbackAllowed(true);
    CheckVerLayer::allowLoopbackDownloads(true);
    AppShare::setHomePageUrl("https://home.example.org/first");
    auto owner = engine::Node::create();
    ScreenKit kit(owner.get());
    kit.loadLayout("ui/no_such_layout.csb");
    ASSERT_TRUE(ToastLayer::show(std::string("from the first run")));
    const Seen first = seen();
    EXPECT_TRUE(first.webPageLoopback);
    EXPECT_TRUE(first.downloadLoopback);
    EXPECT_EQ(first.homePage, "https://home.example.org/first");
    EXPECT_EQ(first.layoutErrors, 1u);
    EXPECT_EQ(first.toastText, "from the first run");
    EXPECT_NE(first.toastOwner, 0u);

    makeContext({(_root / "res").string()});
    const Seen second = seen();
    EXPECT_FALSE(second.webPageLoopback);
    EXPECT_FALSE(second.downloadLoopback);
    EXPECT_EQ(second.homePage, fresh.homePage);
    EXPECT_EQ(second.layoutErrors, 0u);
    EXPECT_EQ(second.toastText, "");
    EXPECT_EQ(second.toastOwner, 0u);

    // Without a context the switches are off and errors are only logged.
    _ctx.reset();
    EXPECT_FALSE(CheckVerLayer::loopbackDownloadsAllowed());
    CheckVerLayer::allowLoopbackDownloads(true);
    EXPECT_FALSE(CheckVerLayer::loopbackDownloadsAllowed());
    kit.loadLayout("ui/no_such_layout.csb");
    EXPECT_TRUE(layoutErrors().empty());
}

// A toast still on screen when its run's context has gone does not clear
// the next run's shown text when it ends.
TEST_F(ContextStateTest, AToastOfAnEarlierContextLeavesTheNextOnesRecordAlone) {
    ASSERT_TRUE(ToastLayer::show(std::string("first run"), 1));
    makeContext({(_root / "res").string()});
    ASSERT_TRUE(ToastLayer::show(std::string("second run"), 3));
    advance(2.2);  // the first run's toast has ended
    EXPECT_EQ(theHallDataMgr().toastMsg, "second run");
    EXPECT_FALSE(ToastLayer::show(std::string("second run")));
    advance(2.0);
    EXPECT_FALSE(theHallDataMgr().toastMsg.has_value());
}

// The notices of the managers go to the toast the context was given.
TEST_F(ContextStateTest, TheManagersToastThroughTheInjectedToast) {
    std::vector<std::pair<std::string, float>> shown;
    _ctx.reset();
    HallContext::Options o;
    o.searchPaths = {(_root / "res").string()};
    o.toast = [&shown](const std::string& text, float seconds) { shown.emplace_back(text, seconds); };
    _ctx = std::make_unique<HallContext>(std::move(o));
    theHallEventMgr().hooks().showToast("from the bridge", 5);
    _ctx->toast("plain");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(std::string("from the bridge"), 5.0f));
    EXPECT_EQ(shown[1], std::make_pair(std::string("plain"), 3.0f));
    EXPECT_EQ(toastsOnScreen(), 0u);

    // By default the toast module shows it over the running scene, at its z-order.
    makeContext({(_root / "res").string()});
    theHallEventMgr().hooks().showToast("on the scene", 2);
    ASSERT_EQ(toastsOnScreen(), 1u);
}

}  // namespace
}  // namespace hall::test
