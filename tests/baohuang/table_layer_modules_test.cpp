#include <gtest/gtest.h>

#include <string>

#include "baohuang/views/CCSLayerLoaderBase.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "support/TableLayerFixture.h"

namespace {

using testsupport::TableLayerFixture;
using TableLayerModules = TableLayerFixture;

// Every widget these layers look up is in their layouts, and each layer
// comes from its module as the table scene makes it.
TEST_F(TableLayerModules, EachLayerLoadsItsLayoutWithEveryNamedWidget) {
    const char* modules[] = {"GameChatLayer",    "UserInfoLayer",      "ItemAnimLayer", "GameRewardLayer",
                             "GameSetLayer",     "SettingLayer",       "GameBgLayer",   "GameBoxExitLayer",
                             "GameBoxLayer",     "GameBoxResultLayer", "GameResultLayer"};
    for (const char* m : modules) {
        const std::string name = std::string("baohuang.views.") + m;
        engine::LogCapture log;
        auto node = engine::ModuleRegistry::instance().create<engine::Node>(name);
        ASSERT_TRUE(node) << name;
        auto layer = std::dynamic_pointer_cast<baohuang::CCSLayerLoaderBase>(node);
        ASSERT_TRUE(layer && layer->rootNode()) << name;
        mount(node);
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.find("layout error"), std::string::npos) << name << ": " << line;
            EXPECT_EQ(line.find("faild"), std::string::npos) << name << ": " << line;
            EXPECT_EQ(line.find("No file found"), std::string::npos) << name << ": " << line;
        }
        node->removeFromParent();
    }
}

}  // namespace
