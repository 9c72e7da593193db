#pragma once

#include "hall/uibehave_3/core/LotteryModules.h"

namespace lottery {

// The way "play a game": sends the player to the game that earns draws.
class ApproachRule1 : public hall::LotteryApproachModule {
public:
    static constexpr const char* kModule = "lottery.approach_rule_1";
    static constexpr const char* kAppUrl = "vedadiri://goto_game?gameid=225";
    void approachTo() override;
};

}  // namespace lottery
