#pragma once

#include <string>

#include "hall/uibehave_3/core/LotteryModules.h"

namespace lottery {

// The rule text of the daily lottery, shown in the wheel's rule panel.
class Rule : public hall::LotteryRuleModule {
public:
    static constexpr const char* kModule = "lottery.rule";
    std::string info() const override;
};

}  // namespace lottery
