#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/2d/Scene.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "native/Records.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

// The arguments each screen's callers pass; a screen not listed is made
// with none, so a new screen is covered from the day it is registered.
const std::map<std::string, engine::ModuleArgs>& callerArgs() {
    static const std::map<std::string, engine::ModuleArgs> args{
        {"hall.uibehave_3.ui.ReceiveRewardsLayer",
         {std::optional<engine::Color4B>{},
          nlohmann::json::array({{{"img", "items/img/002.png"}, {"wealth", 3}, {"name", "horn"}}})}},
        {"hall.uibehave_3.ui.ToastLayer", {std::string("hello"), 3.0f}},
        {"hall.uibehave_3.ui.DownloadProgressLayer", {engine::Color4B(0, 0, 0, 0), 528}},
        {"hall.uibehave_3.ui.PropDetailsLayer",
         {native::ItemPrototype{2, "大喇叭", "全服广播一条消息", 2, 0, true, 2000, 2, 1002, true, 1}}},
        {"hall.uibehave_3.ui.GameBoxMiniHallLayer", {225}},
        {"hall.uibehave_3.ui.PreferentialRechargeLayer",
         {nlohmann::json{{"sortId", 1}, {"img", "images/PreRecharge3/offer1.png"}, {"id", 401}, {"name", "特惠礼包"},
                         {"price", 1}, {"wealth", 20000}}}},
        {"hall.uibehave_3.ui.MatchInfoLayer", {std::shared_ptr<MatchRoomDaemon>()}},
        {"hall.uibehave_3.ui.MatchPrepareLayer", {std::shared_ptr<MatchRoomDaemon>()}},
        {"hall.uibehave_3.ui.MatchTimerLayer", {std::shared_ptr<MatchRoomDaemon>()}},
    };
    return args;
}

// The hall's screens: its modules the core makes as nodes or scenes (the
// web API tables are modules too, but no screens).
std::vector<std::string> hallScreens() {
    auto& registry = engine::ModuleRegistry::instance();
    std::vector<std::string> out;
    for (const auto& name : registry.names()) {
        const auto type = registry.typeOf(name);
        const bool screen = type && (*type == std::type_index(typeid(engine::Node)) ||
                                     *type == std::type_index(typeid(engine::Scene)));
        if (name.rfind("hall.", 0) == 0 && screen) out.push_back(name);
    }
    return out;
}

class ScreenModulesTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        clearLayoutErrors();
    }
    void TearDown() override {
        clearLayoutErrors();
        ScreenFixture::TearDown();
    }

    // Makes the module as its callers do, shows it, and answers what went
    // wrong: nothing made, or each layout error with its layout and widget.
    std::string faultsOf(const std::string& name) {
        clearLayoutErrors();
        auto& registry = engine::ModuleRegistry::instance();
        const auto it = callerArgs().find(name);
        const engine::ModuleArgs args = it == callerArgs().end() ? engine::ModuleArgs{} : it->second;
        const auto type = registry.typeOf(name);
        if (!type) return "not registered";
        std::string faults;
        if (*type == std::type_index(typeid(engine::Scene))) {
            auto scene = std::static_pointer_cast<engine::Scene>(registry.createRaw(name, *type, args));
            if (!scene) return "nothing made";
            director()->replaceScene(scene);
        } else {
            auto node = std::static_pointer_cast<engine::Node>(registry.createRaw(name, *type, args));
            if (!node) return "nothing made";
            _scene->addChild(node);
        }
        advance(1.0);
        for (const auto& e : layoutErrors())
            faults += e.layout + (e.widget.empty() ? "" : ": " + e.widget) + " " + e.problem + "; ";
        return faults;
    }
};

TEST_F(ScreenModulesTest, EveryRegisteredHallScreenLoadsItsLayoutWithoutAFault) {
    const auto names = hallScreens();
    for (const char* expected : {"ShareSelectLayer", "ReceiveRewardsLayer", "TrumpetLayer", "ToastLayer",
                                 "WebViewLayer", "WebLayer2"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), std::string("hall.uibehave_3.ui.") + expected), names.end())
            << expected;
    }
    std::string listed;
    for (const auto& name : names) {
        EXPECT_EQ(faultsOf(name), "") << name;
        listed += (listed.empty() ? "" : " ") + name;
    }
    RecordProperty("screens", listed);
}

// The check is only worth something if it fails: the chooser on a copy of
// its layout without one button is reported with that button's name.
TEST_F(ScreenModulesTest, AScreenWhoseLayoutLacksAWidgetFailsWithTheWidgetsName) {
    const auto dir = _root / "layouts" / "ui" / "ui_3";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "share_layer.json") << R"({"root": {"type": "Node", "name": "share_layer",
        "size": [1364, 768], "children": [
          {"type": "ImageView", "name": "bg_img", "size": [560, 300], "position": [682, 384], "children": [
            {"type": "Button", "name": "close_btn", "size": [60, 60], "position": [540, 280]},
            {"type": "Button", "name": "wechat_btn", "size": [120, 120], "position": [160, 140]}]}]}})";
    auto& fu = engine::FileUtils::getInstance();
    auto paths = fu.getSearchPaths();
    paths.insert(paths.begin(), (_root / "layouts").string() + "/");
    fu.setSearchPaths(paths);
    EXPECT_EQ(faultsOf("hall.uibehave_3.ui.ShareSelectLayer"),
              "ui/ui_3/share_layer.csb: wechat_moments_btn is missing; ");
}

}  // namespace
}  // namespace hall::test
