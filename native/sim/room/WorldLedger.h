#pragma once

#include <memory>

#include "native/sim/table/SimTableServer.h"

namespace native {
class Runtime;
}

namespace sim {

class ClientFeed;
class World;

// Settles the rounds of the simulated tables into the world: each player's
// score less the room fee, as the table applied it to its own seat, goes
// through the world's ledger (wealth rooms only), and every round counts for
// the player's round quests (played, and won when the score is above 0).
// Bots are nobody in the world and settle nothing. When the runtime is given,
// the signed-in user's new amounts reach the hall through the runtime's
// client feed, and the progress of a round quest reaches the user's room
// session as EVENT_UPDATE_QUEST_PROGRESS, both on the main loop.
class WorldLedger : public WealthLedger {
public:
    explicit WorldLedger(std::shared_ptr<World> world, native::Runtime* rt = nullptr);
    // Each seat's round in a transaction of its own; a seat whose wealth change
    // is refused, or whose save fails, keeps nothing of the round.
    SettleResult settle(const RoundSettlement& round) override;
    // A throw paid with wealth takes the price through World::addWealth; one
    // paid with an owned item takes one of them. Either reaches the hall.
    int chargeThrow(int64_t userId, int itemId, int64_t price, bool payWithWealth) override;
    const std::shared_ptr<World>& world() const { return _world; }

private:
    std::shared_ptr<World> _world;
    native::Runtime* _rt;
    std::shared_ptr<ClientFeed> _feed;
};

}  // namespace sim
