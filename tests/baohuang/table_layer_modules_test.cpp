#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "baohuang/views/CCSLayerLoaderBase.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "hall/common/ScreenKit.h"
#include "support/TableLayerFixture.h"

namespace {

using testsupport::TableLayerFixture;

// The arguments each card-game screen's callers pass; a screen not listed is
// made with none, so a new screen is covered from the day it is registered.
const std::map<std::string, engine::ModuleArgs>& callerArgs() {
    static const std::map<std::string, engine::ModuleArgs> args{
        {"baohuang.views.item.ItemAniBase", {1011}},  // the seat layer passes an interactive item's id
    };
    return args;
}

// The card game's screens: its modules made as nodes (the rules,
// constants and card views are modules too, but no screens).
std::vector<std::string> cardGameScreens() {
    auto& registry = engine::ModuleRegistry::instance();
    std::vector<std::string> out;
    for (const auto& name : registry.names()) {
        const auto type = registry.typeOf(name);
        const bool screen = type && *type == std::type_index(typeid(engine::Node));
        if (name.rfind("baohuang.", 0) == 0 && screen) out.push_back(name);
    }
    return out;
}

class TableLayerModules : public TableLayerFixture {
protected:
    void SetUp() override {
        TableLayerFixture::SetUp();
        hall::clearLayoutErrors();
    }
    void TearDown() override {
        hall::clearLayoutErrors();
        TableLayerFixture::TearDown();
    }

    // Makes the module as its callers do and shows it on the table; answers
    // what went wrong: nothing made, each layout error, and each loader
    // complaint in the log.
    std::string faultsOf(const std::string& name) {
        hall::clearLayoutErrors();
        engine::LogCapture log;
        const auto it = callerArgs().find(name);
        const engine::ModuleArgs args = it == callerArgs().end() ? engine::ModuleArgs{} : it->second;
        auto node = std::static_pointer_cast<engine::Node>(
            engine::ModuleRegistry::instance().createRaw(name, std::type_index(typeid(engine::Node)), args));
        if (!node) return "nothing made";
        mount(node);
        std::ostringstream faults;
        for (const auto& e : hall::layoutErrors()) faults << e.layout << " " << e.widget << " " << e.problem << "; ";
        for (const auto& line : log.lines()) {
            if (line.find("faild") != std::string::npos || line.find("No file found") != std::string::npos)
                faults << line << "; ";
        }
        if (auto layer = std::dynamic_pointer_cast<baohuang::CCSLayerLoaderBase>(node); layer && !layer->rootNode())
            faults << "no layout root; ";
        node->removeFromParent();
        return faults.str();
    }
};

// Every registered screen of the card game comes from its module with every
// widget its code looks up, as the table scene or its caller makes it.
TEST_F(TableLayerModules, EveryScreenIsMadeWithEveryWidgetItNeeds) {
    const auto screens = cardGameScreens();
    ASSERT_GE(screens.size(), 15u) << "the card game's screens are registered";
    for (const auto& name : screens) EXPECT_EQ(faultsOf(name), "") << name;
}

// A widget missing from a shipped layout is reported by name, and the layer
// still opens with a stand-in in its place.
TEST_F(TableLayerModules, AWidgetMissingFromALayoutIsALayoutErrorNotACrash) {
    const std::filesystem::path planted = _root / "planted";
    std::filesystem::create_directories(planted / "baohuang/ui");
    std::ifstream in(std::string(VESK_SOURCE_DIR "/res/baohuang/ui/GameBoxLayer.json"));
    std::stringstream text;
    text << in.rdbuf();
    std::string layout = text.str();
    const std::string widget = "\"text_roundnum\"";
    const size_t at = layout.find(widget);
    ASSERT_NE(at, std::string::npos);
    layout.replace(at, widget.size(), "\"text_roundnum_gone\"");
    std::ofstream(planted / "baohuang/ui/GameBoxLayer.json") << layout;
    auto& files = engine::FileUtils::getInstance();
    const auto saved = files.getSearchPaths();
    files.addSearchPath(planted.string() + "/", true);
    const std::string faults = faultsOf("baohuang.views.GameBoxLayer");
    files.setSearchPaths(saved);
    EXPECT_NE(faults.find("text_roundnum is missing"), std::string::npos) << faults;
}

}  // namespace
