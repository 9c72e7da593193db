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

private:
    std::shared_ptr<World> _world;
    native::Runtime* _rt;
};

}  // namespace sim
