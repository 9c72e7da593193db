#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "baohuang/support/TableLayerFixture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "hall/common/ScreenKit.h"
#include "native/Records.h"
#include "support/CallerArgs.h"

namespace hall::test {
namespace {

// Registered screens this test does not make, each with its reason.
const std::map<std::string, std::string>& notMade() {
    static const std::map<std::string, std::string> reasons{};
    return reasons;
}

// A table visit (the card game's screens read its core) on the project's own
// resources, with a signed-in user (the hall's screens read the user).
class ScreenModulesTest : public testsupport::TableLayerFixture {
protected:
    void SetUp() override {
        TableLayerFixture::SetUp();
        auto& fu = engine::FileUtils::getInstance();
        _savedPaths = fu.getSearchPaths();
        fu.setSearchPaths({std::string(VESK_SOURCE_DIR "/res/")});
        engine::TextureCache::getInstance()->removeAllTextures();
        // The user's files go to this test's folder, not to the checkout.
        rt->setWritablePath((_root / "data").string());
        native::UserRecord me;
        me.id = 1001;
        rt->myself().setRecord(me);
        clearLayoutErrors();
    }
    void TearDown() override {
        clearLayoutErrors();
        engine::FileUtils::getInstance().setSearchPaths(_savedPaths);
        TableLayerFixture::TearDown();
    }
    engine::Director* director() { return engine::Director::getInstance(); }

    // Makes the module as its callers do, shows it, and answers what went
    // wrong: nothing made, or each layout error with its layout and widget.
    std::string faultsOf(const std::string& name) {
        clearLayoutErrors();
        auto& registry = engine::ModuleRegistry::instance();
        const auto it = testsupport::callerArgs().find(name);
        const engine::ModuleArgs args = it == testsupport::callerArgs().end() ? engine::ModuleArgs{} : it->second;
        const auto type = registry.typeOf(name);
        if (!type) return "not registered";
        std::string faults;
        engine::LogCapture log;
        std::shared_ptr<engine::Node> made;
        if (*type == std::type_index(typeid(engine::Scene))) {
            auto scene = std::static_pointer_cast<engine::Scene>(registry.createRaw(name, *type, args));
            if (!scene) return "nothing made";
            director()->replaceScene(scene);
            made = scene;
        } else {
            auto node = std::static_pointer_cast<engine::Node>(registry.createRaw(name, *type, args));
            if (!node) return "nothing made";
            scene->addChild(node);
            made = node;
        }
        advance(1.0);
        for (const auto& e : layoutErrors())
            faults += e.layout + (e.widget.empty() ? "" : ": " + e.widget) + " " + e.problem + "; ";
        // The card game's layer base logs what it cannot find.
        for (const auto& line : log.lines()) {
            for (const char* sign : {"layout error", "No file found"}) {
                if (line.find(sign) != std::string::npos) faults += line + "; ";
            }
        }
        if (made->getParent() == scene.get()) made->removeFromParent();
        director()->replaceScene(scene);
        advance(0);
        return faults;
    }

    std::vector<std::string> _savedPaths;
};

TEST_F(ScreenModulesTest, EveryRegisteredScreenOfEveryPackageLoadsItsLayoutWithoutAFault) {
    const auto names = testsupport::registeredScreens();
    for (const char* expected :
         {"hall.uibehave_3.ui.ShareSelectLayer", "hall.uibehave_3.ui.ToastLayer", "hall.uibehave_3.ui.WebLayer2",
          "baohuang.views.GameInfoLayer", "baohuang.views.GameChatLayer", "plugin.veskPluginShop.src.ShopBtnLayer",
          "plugin.veskPluginMonthCard.src.MonthCardLayer", "activities.uibehave_3.src.ActivityRuleLayer1",
          "rules.uibehave_3.GameBoxRuleLayer225"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
    std::string listed;
    for (const auto& name : names) {
        if (notMade().contains(name)) continue;
        EXPECT_EQ(faultsOf(name), "") << name;
        listed += (listed.empty() ? "" : " ") + name;
    }
    for (const auto& [name, reason] : notMade()) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is no longer registered";
    }
    RecordProperty("screens", listed);
}

// Removes every node of that name below a layout node.
bool dropWidget(nlohmann::json& node, const std::string& name) {
    bool dropped = false;
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        auto& kids = *it;
        for (auto k = kids.begin(); k != kids.end();) {
            if (k->value("name", "") == name) {
                k = kids.erase(k);
                dropped = true;
            } else {
                dropped = dropWidget(*k, name) || dropped;
                ++k;
            }
        }
    }
    return dropped;
}

// The check is only worth something if it fails: a screen of the hall and
// one of the card game, each on a copy of its layout without one widget, are
// reported with that widget's name.
TEST_F(ScreenModulesTest, AScreenWhoseLayoutLacksAWidgetFailsWithTheWidgetsName) {
    struct Case {
        const char* module;
        const char* layout;  // below res/
        const char* widget;
    } cases[] = {
        {"hall.uibehave_3.ui.ShareSelectLayer", "ui/ui_3/share_layer.json", "wechat_moments_btn"},
        {"baohuang.views.GameBoxExitLayer", "baohuang/ui/GameBoxExitLayer.json", "btn_reject"},
    };
    auto& fu = engine::FileUtils::getInstance();
    auto paths = fu.getSearchPaths();
    paths.insert(paths.begin(), (_root / "layouts").string() + "/");
    fu.setSearchPaths(paths);
    for (const auto& c : cases) {
        nlohmann::json layout = nlohmann::json::parse(std::ifstream(std::string(VESK_SOURCE_DIR "/res/") + c.layout));
        ASSERT_TRUE(dropWidget(layout["root"], c.widget)) << c.layout;
        const auto copy = _root / "layouts" / c.layout;
        std::filesystem::create_directories(copy.parent_path());
        std::ofstream(copy) << layout.dump();
        const std::string faults = faultsOf(c.module);
        EXPECT_NE(faults.find(c.widget), std::string::npos) << c.module << ": " << faults;
        std::string stem = c.layout;
        stem = stem.substr(0, stem.rfind('.'));
        EXPECT_NE(faults.find(stem), std::string::npos) << c.module << ": " << faults;
        std::filesystem::remove(copy);
    }
}

}  // namespace
}  // namespace hall::test
