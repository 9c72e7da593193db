#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/HallStartup.h"
#include "baohuang/Loader.h"
#include "engine/base/Director.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace apptest {

// Each test starts the client on its own data folder (named after the test,
// so parallel runs never share one), with a fresh director and main queue,
// and leaves nothing behind: no loaded game package, no web client, no folder.
class AppStartTest : public ::testing::Test {
protected:
    explicit AppStartTest(std::string folderPrefix) : _prefix(std::move(folderPrefix)) {}

    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               (_prefix + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        engine::FileUtils::getInstance().setWritablePath(_dir.string() + "/");
        engine::Director::resetInstance();
        engine::MainQueue::instance().clear();
        baohuang::vesk().release();
    }
    void TearDown() override {
        baohuang::vesk().release();
        baohuang::vesk().gameInstance.reset();
        r = app::StartupResult();
        engine::HttpClient::destroyInstance();
        engine::MainQueue::instance().drain();
        engine::Director::destroyInstance();
        engine::Device::resetTargetPlatform();
        std::filesystem::remove_all(_dir);
    }

    void start() { r = app::runHallStartup(app::defaultSearchPaths()); }

    // Frames of the main loop until `done`, for at most a few seconds of real
    // time: web answers come from a server thread.
    bool pump(const std::function<bool()>& done, float step = 0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            engine::Director::getInstance()->step(step);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::filesystem::path _dir;
    app::StartupResult r;

private:
    std::string _prefix;
};

}  // namespace apptest
