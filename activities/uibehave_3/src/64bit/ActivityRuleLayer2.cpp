// The 64-bit build looks for rule pages only in its own folder; the page of
// activity 2 is the same there.

#include "activities/uibehave_3/src/ActivityRuleLayer2.h"
#include "engine/base/ModuleRegistry.h"

namespace activities {

VESK_REGISTER_MODULE("activities.uibehave_3.src.64bit.ActivityRuleLayer2", engine::Node,
                     [](const engine::ModuleArgs&) { return ActivityRuleLayer2::create(); });

}  // namespace activities
