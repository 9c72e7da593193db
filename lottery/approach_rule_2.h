#pragma once

#include "hall/uibehave_3/core/LotteryModules.h"

namespace lottery {

// The way "bind a mobile number": the binding dialog, or a box saying the
// number is bound already.
class ApproachRule2 : public hall::LotteryApproachModule {
public:
    static constexpr const char* kModule = "lottery.approach_rule_2";
    void approachTo() override;
};

}  // namespace lottery
