/*
 * Registers the activity 1 rule page under its 64bit module name, through the same create().
 */
#include "activities/uibehave_3/src/ActivityRuleLayer1.h"
#include "engine/base/ModuleRegistry.h"

namespace activities {

VESK_REGISTER_MODULE("activities.uibehave_3.src.64bit.ActivityRuleLayer1", engine::Node,
                     [](const engine::ModuleArgs&) { return ActivityRuleLayer1::create(); });

}  // namespace activities
