/*
 * Hands a fixed in-app URL to the client logic when approachTo() is called, and does nothing when
 * there is no current hall context.
 */
#include "lottery/approach_rule_1.h"

#include <memory>

#include "engine/base/ModuleRegistry.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"

namespace lottery {

void ApproachRule1::approachTo() {
    if (!hall::HallContext::current()) return;
    hall::theVeskClientLogic().processAppUrl(kAppUrl);
}

VESK_REGISTER_MODULE(ApproachRule1::kModule, hall::LotteryApproachModule,
                     [](const engine::ModuleArgs&) { return std::make_shared<ApproachRule1>(); });

}  // namespace lottery
