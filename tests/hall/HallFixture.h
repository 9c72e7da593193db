/*
 * Gives each test its own HallContext over a temporary folder and removes both afterwards. SetUp
 * creates the folders first and then calls makeContext, which is virtual so that a derived fixture
 * can build its context differently and which a test can call again to imitate a restart. The
 * helpers put files below that folder and reach into the current context, so references they
 * return end with it.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "hall/HallContext.h"
#include "hall/services/AudioBackend.h"
#include "hall/services/HallServices.h"

namespace hall::test {

// A fresh hall context per test, with a private resource folder and user folders.
class HallFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        _root =
            std::filesystem::temp_directory_path() / ("vesk_hall_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that died before TearDown may have left files under the same name.
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "res");
        makeContext({(_root / "res").string()});
    }
    void TearDown() override {
        // The context goes before its folder, so its destructor still finds the files.
        _ctx.reset();
        std::filesystem::remove_all(_root);
    }

    virtual ~HallFixture() = default;
    // A fresh context, as a new run makes one.
    virtual void makeContext(std::vector<std::string> searchPaths) {
        // The old context is destroyed before the new one is built. Assigning alone would build
        // the new one while the old still lived.
        _ctx.reset();
        HallContext::Options o;
        o.searchPaths = std::move(searchPaths);
        _ctx = std::make_unique<HallContext>(std::move(o));
    }

    void writeRes(const std::string& rel, const std::string& text) {
        const auto p = _root / "res" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    std::string userDir(const std::string& name) {
        const auto p = _root / "users" / name;
        std::filesystem::create_directories(p);
        return p.string() + "/";
    }
    HallServices& services() { return _ctx->services(); }
    AudioBackend& audio() { return _ctx->audioBackend(); }

    std::filesystem::path _root;
    std::unique_ptr<HallContext> _ctx;
};

}  // namespace hall::test
