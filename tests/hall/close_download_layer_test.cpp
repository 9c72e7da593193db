#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/2d/Scene.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/ui/lobby/CloseLayer.h"
#include "hall/uibehave_3/ui/lobby/DownloadProgressLayer.h"
#include "hall/uibehave_3/ui/lobby/LoadingScene.h"
#include "native/MessageBoxLayer.h"
#include "native/Records.h"
#include "web_screen_fixture.h"

namespace hall::test {
namespace {

// --- The exit question ----------------------------------------------------------------

class CloseLayerTest : public WebScreenFixture {
protected:
    void SetUp() override {
        WebScreenFixture::SetUp();
        // As the native request and the settings' exit button show it.
        theHallEventMgr().onAddCloseLayer();
        advance(1.0);
        for (const auto& child : _scene->getChildren())
            if (auto l = std::dynamic_pointer_cast<CloseLayer>(child)) layer = l;
    }
    void TearDown() override {
        layer.reset();
        WebScreenFixture::TearDown();
    }

public:
    using ScreenFixture::dispatcher;
    void press(const char* name) { tapIn(layer->rootNode().get(), name); }
    std::shared_ptr<CloseLayer> layer;
};

TEST_F(CloseLayerTest, OkEndsTheProgramWithoutAClick) {
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getLocalZOrder(), 10000);
    press("ok_btn");
    EXPECT_TRUE(director()->isEnded());
    EXPECT_TRUE(audio().effects.empty());
}

struct CloseWay {
    const char* name;
    std::function<void(CloseLayerTest&)> act;
};

class CloseLayerWayTest : public CloseLayerTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CloseLayerWayTest, EveryOtherWayOnlyClosesTheQuestion) {
    ASSERT_TRUE(layer);
    GetParam().act(*this);
    EXPECT_TRUE(layer->isClosing());
    advance(1.0);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_FALSE(director()->isEnded());
    EXPECT_TRUE(audio().effects.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseLayerWayTest,
                         ::testing::Values(CloseWay{"Cancel", [](CloseLayerTest& t) { t.press("cancel_btn"); }},
                                           CloseWay{"Close", [](CloseLayerTest& t) { t.press("close_btn"); }},
                                           CloseWay{"BackKey",
                                                    [](CloseLayerTest& t) { t.dispatcher()->dispatchBackKey(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The download dialogs ---------------------------------------------------------------

class DownloadProgressTest : public WebScreenFixture {
protected:
    std::shared_ptr<DownloadProgressLayer> open(int gameId) {
        auto made = engine::ModuleRegistry::instance().create<engine::Node>("hall.uibehave_3.ui.DownloadProgressLayer",
                                                                            engine::Color4B(0, 0, 0, 0), gameId);
        auto layer = std::dynamic_pointer_cast<DownloadProgressLayer>(made);
        _scene->addChild(made);
        return layer;
    }
    // The native runtime's status event, as the bridge relays it.
    void status(int gameId, int updateStatus, int percent) {
        auto app = std::make_shared<native::GameAppInfo>();
        app->gameId = gameId;
        app->updateStatus = updateStatus;
        app->updatePercent = percent;
        rt().fire(rt().plazaController(), native::PlazaController::EVENT_GAMEAPP_UPDATE_STATUS_CHANGED, {app});
    }
    static bool shown(const std::shared_ptr<DownloadProgressLayer>& l) { return l->getParent() && !l->isClosing(); }
};

TEST_F(DownloadProgressTest, TwoDialogsEachFollowTheirOwnGame) {
    auto a = open(528), b = open(301);
    ASSERT_TRUE(a && b);
    advance(1.0);
    EXPECT_EQ(a->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_EQ(a->percent(), 0);  // until the first status
    // A post of the id without a game-app object is not read as one.
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_GAMEAPP_UPDATE_STATUS_CHANGED,
                                    HallEventArgs::of(int64_t{528}));
    EXPECT_TRUE(shown(a));
    status(528, 1, 40);
    EXPECT_EQ(a->percent(), 40);
    EXPECT_EQ(b->percent(), 0);
    status(301, 1, 75);
    status(999, 1, 10);
    EXPECT_EQ(a->percent(), 40);
    EXPECT_EQ(b->percent(), 75);
    status(528, 3, 100);
    EXPECT_FALSE(shown(a));
    EXPECT_TRUE(shown(b));
    EXPECT_EQ(native::MessageBoxLayer::current(), nullptr);
    status(301, 2, 75);
    EXPECT_FALSE(shown(b));
    ASSERT_TRUE(native::MessageBoxLayer::current());
    EXPECT_EQ(native::MessageBoxLayer::current()->getText(), ClientString::get("STRING_GAMEAPP_UPDATE_STATUS_ERROR"));
    advance(1.0);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);
    // Gone dialogs hear nothing more.
    status(301, 2, 0);
    EXPECT_EQ(theHallEventMgr().sendUiHandler(HallEventType::EVENT_CANCEL_DOWNLOAD_WHILE_IN_LTE), false);
}

TEST_F(DownloadProgressTest, ADeclinedMobileDownloadAndCancelCloseWithoutStoppingTheDownload) {
    auto a = open(528), b = open(301);
    advance(1.0);
    tapIn(b->rootNode().get(), "cancel_btn");  // the front one
    EXPECT_FALSE(shown(b));
    EXPECT_TRUE(shown(a));
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_CANCEL_DOWNLOAD_WHILE_IN_LTE);
    EXPECT_FALSE(shown(a));
    EXPECT_FALSE(rt().callLog().contains("updateGameApp"));
}

TEST_F(DownloadProgressTest, TheEmptyLoadingSceneIsAScene) {
    auto made = engine::ModuleRegistry::instance().create<engine::Scene>("hall.uibehave_3.ui.LoadingScene");
    EXPECT_TRUE(std::dynamic_pointer_cast<LoadingScene>(made));
}

}  // namespace
}  // namespace hall::test
