/*
 * Builds the activity 1 rule page and registers that factory by module name.
 */
#include "activities/uibehave_3/src/ActivityRuleLayer1.h"

#include "engine/base/ModuleRegistry.h"

namespace activities {

std::shared_ptr<ActivityRuleLayer1> ActivityRuleLayer1::create() {
    auto page = std::make_shared<ActivityRuleLayer1>();
    // ActivityRulePage::init() returns true whatever the layout load gives, so a page may be
    // empty.
    return page->init() ? page : nullptr;
}

VESK_REGISTER_MODULE("activities.uibehave_3.src.ActivityRuleLayer1", engine::Node,
                     [](const engine::ModuleArgs&) { return ActivityRuleLayer1::create(); });

}  // namespace activities
