#pragma once

#include <memory>

#include "native/sim/table/SimTableServer.h"

namespace native {
class Runtime;
}

namespace sim {

class World;

// Settles the wealth rounds of the simulated tables into the world's user
// store: each player's score less the room fee, as the table applied it to
// its own seat. Bots are nobody in the world and settle nothing. When the
// runtime is given and the player is the signed-in user, the new wealth is
// pushed to the hall the way the plaza pushes a balance change.
class WorldLedger : public WealthLedger {
public:
    explicit WorldLedger(std::shared_ptr<World> world, native::Runtime* rt = nullptr);
    void settle(const RoundSettlement& round) override;
    // A throw paid with wealth takes the price through World::addWealth; one
    // paid with an owned item takes one of them. Either reaches the hall.
    int chargeThrow(int64_t userId, int itemId, int64_t price, bool payWithWealth) override;

private:
    std::shared_ptr<World> _world;
    native::Runtime* _rt;
};

}  // namespace sim
