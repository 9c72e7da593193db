/*
 * Builds hall buttons from a layout template and opens the screens they lead to. A subclass calls
 * loadTemplate first, since wiring, part and playAnimation work on what it loads; a click handler
 * then uses logClick and openScreen. logClick and postMoreBottomClick do nothing when the runtime
 * or the hall context they need is absent.
 */
#include "plugin/common/PluginBtnLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/AnalyticsMgr.h"
#include "native/Runtime.h"

namespace plugin {

void PluginBtnLayer::loadTemplate(const std::string& file, const std::string& picture) {
    // Named after its class, so that a driver script finds each button.
    setName(getTypeName());
    _root = _kit.loadLayout(file);
    addChild(_root);
    setContentSize(_root->getContentSize());
    _btn = _kit.require<engine::ui::Button>("btn");
    if (!picture.empty()) _btn->loadTextureNormal(picture);
}

std::shared_ptr<engine::Node> PluginBtnLayer::part(const std::string& name) const {
    return _root ? engine::ui::Helper::seekNodeByName(_root.get(), name) : nullptr;
}

void PluginBtnLayer::playAnimation(const std::string& node) {
    auto ani = _kit.require<engine::Node>(node);
    // The timeline is looked up as the action that carries the node's own tag; an action of
    // another type counts as missing and is only logged.
    auto timeline = std::dynamic_pointer_cast<engine::cocostudio::timeline::ActionTimeline>(ani->getActionByTag(ani->getTag()));
    if (!timeline) {
        engine::cclog("plug-in button: " + node + " of " + _kit.layoutName() + " has no timeline");
        return;
    }
    timeline->gotoFrameAndPlay(0, true);
}

std::shared_ptr<engine::Scene> targetScene() {
    auto* d = engine::Director::getInstance();
    // A pending scene wins, because a screen added to the outgoing one would go away with it.
    if (auto next = d->getNextScene()) return next;
    return d->getRunningScene();
}

std::shared_ptr<engine::Node> openScreen(const std::string& module, int z, engine::ModuleArgs args) {
    auto& registry = engine::ModuleRegistry::instance();
    auto scene = targetScene();
    if (!registry.exists(module)) {
        hall::GameClientLibUtil::reportUnavailableScreen("plug-in button: " + module + " is not part of this build; nothing opens");
        return nullptr;
    }
    // Checked before creation, so that no screen is built without a scene to hold it.
    if (!scene) return nullptr;
    const auto type = registry.typeOf(module);
    auto node = std::static_pointer_cast<engine::Node>(registry.createRaw(module, *type, args));
    // createRaw hands back an untyped pointer, so the cast holds only for modules registered as
    // engine::Node; the type is compared before the node is used.
    if (!node || *type != std::type_index(typeid(engine::Node))) {
        hall::GameClientLibUtil::reportUnavailableScreen("plug-in button: " + module + " made no screen");
        return nullptr;
    }
    scene->addChild(node, z);
    return node;
}

std::string hallScreen(const std::string& leaf) { return std::string(hall::UIBehave) + ".ui." + leaf; }

void logClick(const char* eventId, const char* page) {
    if (native::Runtime::current()) native::theAnalyticsMgr().LogEvent(eventId, page, 0);
}

void postMoreBottomClick() {
    if (hall::HallContext::current()) hall::theHallEventMgr().send(hall::HallEventType::EVENT_MORE_BOTTOM_BTN_CLICK);
}

std::string today() { return engine::Clock::formatLocalNow("%x"); }

}  // namespace plugin
