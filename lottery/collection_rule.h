#pragma once

#include <string>

#include "hall/uibehave_3/core/LotteryModules.h"

namespace lottery {

// The rule text of the collection lottery.
class CollectionRule : public hall::LotteryRuleModule {
public:
    static constexpr const char* kModule = "lottery.collection_rule";
    std::string info() const override;
};

}  // namespace lottery
