/*
 * Makes the activity 2 rule page and registers its factory by module name.
 */
#include "activities/uibehave_3/src/ActivityRuleLayer2.h"

#include "engine/base/ModuleRegistry.h"

namespace activities {

std::shared_ptr<ActivityRuleLayer2> ActivityRuleLayer2::create() {
    auto page = std::make_shared<ActivityRuleLayer2>();
    // init() runs only after the constructor has stored the layout and image paths it reads.
    return page->init() ? page : nullptr;
}

VESK_REGISTER_MODULE("activities.uibehave_3.src.ActivityRuleLayer2", engine::Node,
                     [](const engine::ModuleArgs&) { return ActivityRuleLayer2::create(); });

}  // namespace activities
