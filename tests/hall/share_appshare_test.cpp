/*
 * Checks sharing through the app's share plugin: the defaults used without a record, the image
 * path made full, and when the caller's callback is heard. A recording plugin keeps each share it
 * is given, and its answers can be set to come at once or later through the main queue.
 */
#include <gtest/gtest.h>

#include "hall/common/AppShare.h"
#include "tests/hall/clientlogic_fixture_test.h"

namespace hall::test {
namespace {

using native::sdk::PluginAnswer;
using nlohmann::json;

class AppShareTest : public LogicFixture {
protected:
    void SetUp() override {
        LogicFixture::SetUp();
        // Sharing is not offered on Windows, so the tests start on Android; the last one switches
        // to show the difference.
        engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
        writeRes("images/addin/game/logo/icon.png", "png");
        writeRes("share/a.png", "png");
        plugin = std::make_shared<native::sdk::StandInSharePlugin>();
        _rt->sdkAgent().setSharePlugin(plugin);
    }
    std::shared_ptr<native::sdk::StandInSharePlugin> plugin;
};

TEST_F(AppShareTest, WithoutARecordTheDefaultIsShared) {
    std::vector<int> codes;
    AppShare::share(nullptr, [&](int c, const std::string&) { codes.push_back(c); });
    ASSERT_EQ(plugin->shares().size(), 1u);
    const auto& r = plugin->shares()[0];
    EXPECT_EQ(r.at("title"), "Vesk游戏中心");
    EXPECT_EQ(r.at("content"), "Vesk游戏中心");
    EXPECT_EQ(r.at("url"), AppShare::homePageUrl());
    EXPECT_EQ(r.at("siteUrl"), AppShare::homePageUrl());
    EXPECT_EQ(r.at("imagePath"), (_root / "res/images/addin/game/logo/icon.png").string());
    // Without a record no platform is passed on at all, rather than an empty one.
    EXPECT_EQ(r.count("platform"), 0u);
    EXPECT_EQ(codes, std::vector<int>{AppShare::kShareSuccess});
}

TEST_F(AppShareTest, TheCallersImagePathBecomesFull) {
    json info = {{"title", "t"}, {"imagePath", "share/a.png"}, {"platform", "1"}};
    // The record goes in by pointer because share writes the full path back into it, which the
    // caller then sees.
    AppShare::share(&info);
    EXPECT_EQ(info["imagePath"], (_root / "res/share/a.png").string());
    EXPECT_EQ(plugin->shares()[0].at("imagePath"), info["imagePath"]);
}

TEST_F(AppShareTest, TheListenerIsSetFirstAndAShareWithoutOneClearsIt) {
    std::vector<int> first;
    // The answer comes during the share call itself, so a listener set only afterwards would miss
    // it.
    plugin->answers().setAnswer({AppShare::kShareCancel, "", PluginAnswer::When::Now});
    AppShare::share(nullptr, [&](int c, const std::string&) { first.push_back(c); });
    EXPECT_EQ(plugin->listenerAtShare(), std::vector<bool>{true});
    EXPECT_EQ(first, std::vector<int>{AppShare::kShareCancel});

    AppShare::share(nullptr);
    EXPECT_EQ(plugin->listenerAtShare(), (std::vector<bool>{true, false}));
    EXPECT_EQ(first.size(), 1u);  // the earlier caller hears nothing of a later share
}

TEST_F(AppShareTest, LaterAndTimedOutAnswersArriveOnTheMainLoop) {
    std::vector<int> codes;
    plugin->answers().setAnswer({AppShare::kShareTimeOut, "", PluginAnswer::When::Later});
    AppShare::share(nullptr, [&](int c, const std::string&) { codes.push_back(c); });
    EXPECT_TRUE(codes.empty());
    // A later answer waits on the main queue; the callback runs when the queue is drained, not
    // inside share.
    engine::MainQueue::instance().drain();
    EXPECT_EQ(codes, std::vector<int>{AppShare::kShareTimeOut});
}

TEST_F(AppShareTest, NothingOnWindowsOrWithoutAPlugin) {
    bool called = false;
    engine::Device::setTargetPlatform(engine::TargetPlatform::Windows);
    EXPECT_FALSE(AppShare::hasAppShare());
    AppShare::share(nullptr, [&](int, const std::string&) { called = true; });
    EXPECT_TRUE(plugin->shares().empty());

    engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
    EXPECT_TRUE(AppShare::hasAppShare());
    _rt->sdkAgent().setSharePlugin(nullptr);
    EXPECT_FALSE(AppShare::hasAppShare());
    AppShare::share(nullptr, [&](int, const std::string&) { called = true; });
    // One flag covers both refused shares: neither the Windows call nor the one without a plugin
    // reaches its callback.
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace hall::test
