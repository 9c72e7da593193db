#include <gtest/gtest.h>

#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/common/AppShare.h"
#include "hall/uibehave_3/ui/shared/ShareSelectLayer.h"
#include "native/sdk/StandInPlugins.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

using nlohmann::json;

// The chooser on the project's own layout, with a share plug-in that answers
// at once.
class ShareSelectTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
        plugin = std::make_shared<native::sdk::StandInSharePlugin>();
        _runtime->sdkAgent().setSharePlugin(plugin);
        layer = ShareSelectLayer::create();
        _scene->addChild(layer);
        advance(1.0);  // past the pop-in
    }
    void TearDown() override {
        // The fixture's own reference is dropped before the base class takes its screen down, so
        // the layer is not kept alive past it.
        layer.reset();
        ScreenFixture::TearDown();
    }

public:
    using ScreenFixture::dispatcher;
    using ScreenFixture::tap;
    // Taps the centre of the named button, converted from the button's own space to world space. A
    // missing button fails here, but ASSERT_TRUE returns from this helper alone and the calling
    // test runs on.
    void tapButton(const char* name) {
        auto b = GameClientLibUtil::seekChildByName<engine::ui::Button>(layer->rootNode().get(), name);
        ASSERT_TRUE(b) << name;
        const auto size = b->getContentSize();
        const auto p = b->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(p.x, p.y);
    }

protected:
    // A closing layer keeps its parent until the pop-out ends, so having a parent does not by
    // itself mean open.
    bool open() const { return layer->getParent() != nullptr && !layer->isClosing(); }

    std::shared_ptr<native::sdk::StandInSharePlugin> plugin;
    std::shared_ptr<ShareSelectLayer> layer;
};

TEST_F(ShareSelectTest, EachTargetSharesItsOwnRecordAndTheChooserStaysOpen) {
    std::vector<std::string> heard;
    layer->setWechatShareInfo({{"title", "t"}, {"platform", "1"}},
                              [&](int code, const std::string&) { heard.push_back("chat" + std::to_string(code)); });
    layer->setWCMomentsShareInfo({{"title", "t"}, {"platform", "2"}}, [&](int code, const std::string&) {
        heard.push_back("moments" + std::to_string(code));
    });
    tapButton("wechat_btn");
    tapButton("wechat_btn");
    tapButton("wechat_moments_btn");
    ASSERT_EQ(plugin->shares().size(), 3u);
    EXPECT_EQ(plugin->shares()[0].at("platform"), "1");
    EXPECT_EQ(plugin->shares()[1].at("platform"), "1");
    EXPECT_EQ(plugin->shares()[2].at("platform"), "2");
    EXPECT_EQ(heard, (std::vector<std::string>{"chat0", "chat0", "moments0"}));
    EXPECT_TRUE(open());
    EXPECT_EQ(audio().effects.size(), 3u);  // a click for each press
}

TEST_F(ShareSelectTest, ATargetWithoutARecordSharesNothing) {
    layer->setWCMomentsShareInfo({{"platform", "2"}});
    // The record was set for the other target, so this press must not borrow it.
    tapButton("wechat_btn");
    EXPECT_TRUE(plugin->shares().empty());  // not even the default record
    EXPECT_TRUE(open());
}

struct CloseCase {
    const char* name;
    // The action gets the fixture from outside the class, which is why the fixture makes tap,
    // tapButton and dispatcher public.
    std::function<void(ShareSelectTest&)> act;
};

class ShareSelectCloseTest : public ShareSelectTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ShareSelectCloseTest, ClosesOnceAndIsRemovedAfterThePopOut) {
    GetParam().act(*this);
    EXPECT_TRUE(layer->isClosing());
    // A second request during the pop-out changes nothing.
    dispatcher()->dispatchBackKey();
    advance(1.0);
    // The fixture's shared pointer keeps the layer alive after the scene lets go of it, so its
    // parent can still be read.
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_TRUE(plugin->shares().empty());
    EXPECT_EQ(audio().effects.size(), 1u);  // one close, one click
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ShareSelectCloseTest,
    ::testing::Values(CloseCase{"CloseButton", [](ShareSelectTest& t) { t.tapButton("close_btn"); }},
                      CloseCase{"TouchOutsideThePanel", [](ShareSelectTest& t) { t.tap(2, 2); }},
                      CloseCase{"BackKey", [](ShareSelectTest& t) { t.dispatcher()->dispatchBackKey(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShareSelectTest, ATouchInsideThePanelKeepsItOpen) {
    const auto win = director()->getWinSize();
    tap(win.width / 2, win.height / 2 + 100);  // the panel, away from the buttons
    EXPECT_TRUE(open());
}

// Creators load the chooser by its module name.
TEST_F(ShareSelectTest, TheModuleIsMadeByName) {
    auto made = engine::ModuleRegistry::instance().create<engine::Node>("hall.uibehave_3.ui.ShareSelectLayer");
    auto chooser = std::dynamic_pointer_cast<ShareSelectLayer>(made);
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->rootNode() && chooser->panel());
}

}  // namespace
}  // namespace hall::test
