#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/ui/lobby/GuideLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

using nlohmann::json;

// Three pages; each picture turns to the next, page 3's has no action; each
// page has a button with the action under test.
std::string threePages(const json& buttonEvent, const std::string& extra = "") {
    json btn = {{"btnPath", "images/Guide3/btn_next.png"}, {"x", 0.5}, {"y", 0}, {"event", buttonEvent}};
    if (!extra.empty()) btn.update(json::parse(extra));
    json pages = json::array();
    for (int p = 1; p <= 3; ++p) {
        json page = {{"page", p}, {"imgPath", "images/Guide3/page" + std::to_string(p) + ".png"}, {"btns", {btn}}};
        if (p < 3) page["event"] = 1;
        pages.push_back(page);
    }
    return json{{"guideConfig", pages}}.dump();
}

class GuideLayerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        fakeLayer("test.Next");
        fakeLayer("test.Screen");
        rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_POPUP_HIDE);
    }
    void TearDown() override {
        guide.reset();
        ScreenFixture::TearDown();
    }
    // The guide as the daily queue shows it, with one more pop-up after it.
    void showFromQueue(const std::string& rule) {
        writeRes("config/GuideRule.json", rule);
        writeRes("config/popup.json", R"({"popups":[{"event":"guide","sortId":1},
            {"event":"next","src":"test.Next","sortId":2}]})");
        rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_LOGIN_SUCCESS);
        theConfigMgr()._firstLoginDate.clear();  // each showing is a first login
        guide.reset();
        theHallEventMgr().PopUpEvent();
        for (const auto& c : _scene->getChildren())
            if (auto g = std::dynamic_pointer_cast<GuideLayer>(c)) guide = g;
        advance(0.1);
    }
    void tapNode(const std::shared_ptr<engine::Node>& node) {
        auto n = std::dynamic_pointer_cast<engine::ui::Widget>(node);
        ASSERT_TRUE(n);
        const auto p = n->getWorldCenter();
        tap(p.x, p.y);
    }
    std::shared_ptr<engine::Node> pageButton(int page) { return guide->pages().at(page)->getChildren().front(); }
    bool queueMovedOn() { return madeNames() == std::vector<std::string>{"test.Next"}; }

    std::shared_ptr<GuideLayer> guide;
};

TEST(GuideEvent, ANumberOrATextHoldingOne) {
    EXPECT_EQ(guideEventOf({{"event", 4}}), 4);
    EXPECT_EQ(guideEventOf({{"event", "4"}}), 4);
    EXPECT_EQ(guideEventOf({{"event", 2.0}}), 2);
    for (const json& e :
         {json::object(), json{{"event", ""}}, json{{"event", "4x"}}, json{{"event", nullptr}}, json{{"event", 2.5}},
          json{{"event", json::array()}}, json{{"event", 1e300}}, json{{"event", int64_t{1} << 40}}})
        EXPECT_FALSE(guideEventOf(e)) << e.dump();
}

TEST_F(GuideLayerTest, PagesTurnOnlyOntoPagesThatWereMade) {
    showFromQueue(threePages(2));
    ASSERT_TRUE(guide);
    ASSERT_EQ(guide->pages().size(), 3u);
    EXPECT_EQ(guide->currentPage(), 1);
    EXPECT_TRUE(guide->pages().at(1)->isVisible());
    tapNode(pageButton(1));  // previous on page 1: nothing
    EXPECT_EQ(guide->currentPage(), 1);
    tapNode(guide->pages().at(1));  // the picture: next
    tapNode(guide->pages().at(2));
    EXPECT_EQ(guide->currentPage(), 3);
    EXPECT_FALSE(guide->pages().at(2)->isVisible());
    guide->onBtnClicked({{"event", 1}});  // next on the last page: nothing
    EXPECT_EQ(guide->currentPage(), 3);
    // Page 3's picture has no action and takes no taps; its button still works.
    EXPECT_FALSE(guide->pages().at(3)->isTouchEnabled());
    tapNode(pageButton(3));
    EXPECT_EQ(guide->currentPage(), 2);
    EXPECT_EQ(audio().effects.size(), 5u);
}

TEST_F(GuideLayerTest, AButtonAtHalfAndZeroSitsOnThePicturesBottomEdge) {
    showFromQueue(threePages(0));
    const auto pic = guide->pages().at(1);
    const auto btn = pageButton(1);
    EXPECT_FLOAT_EQ(btn->getPositionX(), pic->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(btn->getPositionY(), 0);
    EXPECT_EQ(btn->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

TEST_F(GuideLayerTest, ActionsThatCloseRunFirstThenCloseAndMoveTheQueueOn) {
    struct Case {
        const char* what;
        json event;
        std::string extra;
        bool closes;
        const char* shown;  // a module made besides the queue's next, or empty
    };
    const Case cases[] = {
        {"0 closes", 0, "", true, ""},
        {"3 opens a module", 3, R"({"srcPath":"test.Screen"})", true, "test.Screen"},
        {"3 with no such module stays", 3, R"({"srcPath":"test.Missing"})", false, ""},
        {"3 with a name that is no module name stays", 3, R"({"srcPath":"../test/Screen"})", false, ""},
        {"4 runs the app URL", "4", R"({"url":"vedadiri://goto_game?gameid=528"})", true, ""},
        {"5 opens the web page", 5, R"({"url":"https://www.example.com/guide"})", true, ""},
        {"9 does nothing", 9, "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        made.clear();
        _scene->removeAllChildren();
        std::vector<std::string> urls;
        VeskClientLogic::current()->setGameProcessAppUrlCallFunc([&](const std::string& url) {
            urls.push_back(url);
            EXPECT_TRUE(guide->getParent());  // the URL runs before the guide goes
        });
        showFromQueue(threePages(c.event, c.extra));
        ASSERT_TRUE(guide);
        tapNode(pageButton(1));
        VeskClientLogic::current()->setGameProcessAppUrlCallFunc({});
        EXPECT_EQ(!guide->getParent(), c.closes);
        std::vector<std::string> expected;
        if (*c.shown) expected.push_back(c.shown);
        if (c.closes) expected.push_back("test.Next");
        EXPECT_EQ(madeNames(), expected);
        EXPECT_EQ(urls.size(), guideEventOf({{"event", c.event}}) == 4 ? 1u : 0u);
        bool web = false;
        for (const auto& child : _scene->getChildren()) web = web || std::dynamic_pointer_cast<WebViewLayer>(child);
        EXPECT_EQ(web, guideEventOf({{"event", c.event}}) == 5);
    }
}

TEST_F(GuideLayerTest, AGuideWithNoFirstPageClosesAtOnceAndMovesTheQueueOn) {
    const char* const rules[] = {
        "",
        "{ broken",
        R"({"other":[]})",
        R"({"guideConfig":[{"page":2,"imgPath":"images/Guide3/page2.png"}]})",
        R"({"guideConfig":[{"page":1,"imgPath":"images/Guide3/no_such_page.png"}]})",
    };
    for (const char* rule : rules) {
        SCOPED_TRACE(rule);
        made.clear();
        _scene->removeAllChildren();
        showFromQueue(rule);
        advance(0.1);
        ASSERT_TRUE(guide);
        EXPECT_FALSE(guide->getParent());
        EXPECT_TRUE(queueMovedOn());
    }
}

TEST_F(GuideLayerTest, TheBackKeyClosesAndATouchOutsideThePicturesDoesNothing) {
    showFromQueue(threePages(1));
    tap(3, 3);
    EXPECT_TRUE(guide->getParent());
    dispatcher()->dispatchBackKey();
    EXPECT_FALSE(guide->getParent());
    EXPECT_TRUE(queueMovedOn());
}

}  // namespace
}  // namespace hall::test
