#pragma once

#include <memory>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/ModuleRegistry.h"

namespace engine {
class Scene;
}

namespace hall {

class DialogBase;
class ScreenKit;

// What the hall scene and the box hall scene build alike: the background,
// the plug-in bars in place of their markers, the entry mask, and the screens
// they open by module name. `who` names the scene in the log lines.
namespace HallSceneFrame {

// The bars' modules; each is made with the number of the scene it serves.
inline constexpr const char* kTopBarModule = "hall.uibehave_3.ui.plugin.PluginTopLayer";
inline constexpr const char* kBottomBarModule = "hall.uibehave_3.ui.plugin.PluginBottomLayer";

// A screen by its registered name. One that is not there is logged
// ("<who>: <name> is not there"); when the player asked for it, the tap is
// answered with the toast of a feature still to come.
std::shared_ptr<engine::Node> makeModule(const std::string& who, const std::string& name,
                                         const engine::ModuleArgs& args = {}, bool asked = false);
// A scene the player asked for, by its registered name; nothing (and the
// toast) when it is not there.
std::shared_ptr<engine::Scene> makeScene(const std::string& who, const std::string& name);

// Puts the content in place of the placeholder node below root, which goes.
// The marker may sit in a sub-panel: its place is taken over in the space of
// the parent the content joins. Without a content (or a parent) only the
// marker goes. Answers the content placed, nothing when there is no marker.
std::shared_ptr<engine::Node> replacePlaceholder(engine::Node* root, const std::string& placeholder,
                                                 const std::shared_ptr<engine::Node>& content, engine::Node* parent);

// Loops the node's own timeline at half speed.
void playTimeline(const std::shared_ptr<engine::Node>& node);

// The moving background ("bg_ani", scaled to the window's width), or the
// still picture ("bg_img") when animations are off; "game_box_ani" moves
// either way.
void showBackground(ScreenKit& kit);

// The top bar, turned to face down from the panel, in place of
// "top_btns_node"; the bottom bar in place of "bottom_btns_node".
void placeTopBar(const std::string& who, engine::Node* root, int scene, engine::Node* upperPanel);
void placeBottomBar(const std::string& who, engine::Node* root, int scene, engine::Node* belowPanel);

// A clear dialog over the scene that keeps taps off it until its entry
// animation has ended; the back key still reaches the scene.
std::shared_ptr<DialogBase> addEntryMask(engine::Node& scene);

}  // namespace HallSceneFrame
}  // namespace hall
