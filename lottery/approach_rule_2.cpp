/*
 * Answers approachTo() in one of two ways: a message box if a mobile number is already bound,
 * otherwise a new binding dialog added to a scene. Without a current hall context it does nothing.
 */
#include "lottery/approach_rule_2.h"

#include <memory>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/ui/account/BindMobileLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"

namespace lottery {

void ApproachRule2::approachTo() {
    if (!hall::HallContext::current()) return;
    if (native::theMyself().IsBindMobile()) {
        native::MessageBoxLayer::show(hall::ClientString::get("STRING_BINDED"));
        return;
    }
    auto* director = engine::Director::getInstance();
    // During a scene change the incoming scene is chosen, since a dialog added to the outgoing one
    // would disappear with it.
    auto scene = director->getNextScene() ? director->getNextScene() : director->getRunningScene();
    if (!scene) {
        engine::cclog("lottery.approach_rule_2: no running scene for the binding dialog");
        return;
    }
    if (auto dlg = hall::BindMobileLayer::create()) scene->addChild(dlg);
}

VESK_REGISTER_MODULE(ApproachRule2::kModule, hall::LotteryApproachModule,
                     [](const engine::ModuleArgs&) { return std::make_shared<ApproachRule2>(); });

}  // namespace lottery
