/*
 * Walks the hall's update check from the button press to the downloaded package, once with
 * loopback downloads allowed and once without. Both tests start the hall, attach a version layer
 * to the running scene and pump until the layer leaves Idle, since the answer arrives later. The
 * loopback switch is static state of the layer class, so it must be set before the download starts
 * and put back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/HallStartup.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/StaticCalls.h"
#include "engine/text/Codecs.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/lobby/CheckVerLayer.h"
#include "native/sim/webapi/WebApiServer.h"
#include "support/AppStartTest.h"

namespace {

namespace fs = std::filesystem;

// The version check on an Android phone against the simulated world: the
// update server offers a newer version, the package comes from the
// simulated web API over loopback and is handed on once its hash matches.
class UpdateDownloadTest : public apptest::AppStartTest {
protected:
    UpdateDownloadTest() : AppStartTest("vesk_update_") {}
    void SetUp() override {
        AppStartTest::SetUp();
        // Earlier recorded platform calls are dropped, so the search for the hand-over sees those
        // made from here on.
        engine::PlatformCalls::instance().clearCalls();
        engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
    }
    void TearDown() override {
        // The switch outlives the layer. This also runs when an ASSERT ends a test early; left on,
        // the switch would let the refusal test download.
        hall::CheckVerLayer::allowLoopbackDownloads(false);
        AppStartTest::TearDown();
    }

};

TEST_F(UpdateDownloadTest, TheNewPackageComesFromTheSimulatedWorldAndIsHandedOnVerified) {
    r = app::runHallStartup(app::defaultSearchPaths());
    ASSERT_TRUE(r.webApi);
    // As vesk-hall does when it runs on the simulated world.
    hall::CheckVerLayer::allowLoopbackDownloads(true);
    auto layer = hall::CheckVerLayer::create();
    engine::Director::getInstance()->getRunningScene()->addChild(layer);
    engine::Director::getInstance()->step(1.0);

    layer->onCheckverBtnClick();
    ASSERT_TRUE(pump([&] { return layer->state() != hall::UpdateState::Idle; }));
    ASSERT_EQ(layer->state(), hall::UpdateState::NewVersion);
    // A copy, so the hash compared after the download is the one this answer gave.
    const auto answer = hall::theHallDataMgr().updateJson;
    EXPECT_EQ(answer["version"], "3.4.0");

    layer->onUpdateBtnClick();  // Wi-Fi: at once
    // A path in installedFile marks the end of the download, so the wait is on that.
    ASSERT_TRUE(pump([&] { return !layer->installedFile().empty(); }));
    const auto bytes = engine::readWholeFile(layer->installedFile());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(engine::sha256Hex(*bytes), answer["sha256"]);
    EXPECT_EQ(fs::path(layer->installedFile()).filename(), "vesk-hall-3.4.0.apk");
    auto tip = hall::GameClientLibUtil::seekChildByName<engine::ui::Text>(layer->rootNode().get(), "ver_tip");
    EXPECT_EQ(tip->getString(), hall::ClientString::get("STRING_UPDATE_DOWNLOADED"));
    // The whole argument array is compared, so the path must be the sole argument; other recorded
    // calls are passed over.
    bool handedOn = false;
    for (const auto& c : engine::PlatformCalls::instance().calls())
        handedOn =
            handedOn || (c.method == "statrDownloadApk" && c.args == nlohmann::json::array({layer->installedFile()}));
    EXPECT_TRUE(handedOn);
}

TEST_F(UpdateDownloadTest, WithoutTheLoopbackSwitchTheSimulatedPackageIsRefused) {
    r = app::runHallStartup(app::defaultSearchPaths());
    auto layer = hall::CheckVerLayer::create();
    engine::Director::getInstance()->getRunningScene()->addChild(layer);
    layer->onCheckverBtnClick();
    ASSERT_TRUE(pump([&] { return layer->state() != hall::UpdateState::Idle; }));
    layer->onUpdateBtnClick();
    // No pumping before this: the refusal is expected within the click itself.
    auto tip = hall::GameClientLibUtil::seekChildByName<engine::ui::Text>(layer->rootNode().get(), "ver_tip");
    EXPECT_EQ(tip->getString(), hall::ClientString::get("STRING_UPDATE_DOWNLOAD_FAILED"));
    EXPECT_TRUE(layer->installedFile().empty());
}

}  // namespace
