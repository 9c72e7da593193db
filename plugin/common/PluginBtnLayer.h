#pragma once

#include <memory>
#include <string>

#include "engine/2d/Layer.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/core/ScreenContracts.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Widget;
}  // namespace engine::ui

namespace plugin {

// What every hall plug-in button shares: it builds itself on one of the
// shared templates under plugin/ui/, answers whether it is to be shown, and
// on a click opens its screen over the running scene.
class PluginBtnLayer : public engine::Layer, public hall::PluginButtonContract {
public:
    const std::shared_ptr<engine::ui::Button>& button() const { return _btn; }
    // The template's widget of that name (the red dot, the animated node).
    std::shared_ptr<engine::Node> part(const std::string& name) const;

protected:
    // Loads the template, takes its "btn" and, when given, sets its picture.
    void loadTemplate(const std::string& file, const std::string& picture = "");
    // Starts the animated node's own timeline from frame 0, looping.
    void playAnimation(const std::string& node = "btn_ani");

    hall::ScreenKit _kit{this};
    std::shared_ptr<engine::Node> _root;
    std::shared_ptr<engine::ui::Button> _btn;
};

// The scene screens go on: the running one, or the one replacing it at the
// end of this frame.
std::shared_ptr<engine::Scene> targetScene();
// Makes the registered screen `module` with `args` and adds it to the target
// scene; a screen that is not registered (not part of this build) is left
// out with a log line naming it.
std::shared_ptr<engine::Node> openScreen(const std::string& module, int z = 0, engine::ModuleArgs args = {});
// "hall.uibehave_3.ui." + leaf.
std::string hallScreen(const std::string& leaf);
// An analytics event of a button click.
void logClick(const char* eventId, const char* page);
// Tells the bar's more pop-up to close.
void postMoreBottomClick();
// Today as the once-a-day badges compare it: the locale's short date.
std::string today();

}  // namespace plugin

// Registers a button under both names the hall looks it up by: the plain
// module and its 64-bit build.
#define VESK_REGISTER_PLUGIN_BUTTON(NAME, CLASS)                                                        \
    static const ::engine::detail::ModuleRegistrar vesk_plugin_button_##CLASS(                          \
        "plugin.veskPlugin" NAME ".src." NAME "BtnLayer", std::type_index(typeid(engine::Node)),        \
        [](const ::engine::ModuleArgs&) -> std::shared_ptr<void> {                                      \
            return std::static_pointer_cast<engine::Node>(CLASS::create());                             \
        });                                                                                             \
    static const ::engine::detail::ModuleRegistrar vesk_plugin_button_64bit_##CLASS(                    \
        "plugin.veskPlugin" NAME ".src.64bit." NAME "BtnLayer", std::type_index(typeid(engine::Node)),  \
        [](const ::engine::ModuleArgs&) -> std::shared_ptr<void> {                                      \
            return std::static_pointer_cast<engine::Node>(CLASS::create());                             \
        })
