#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "native/sim/World.h"

namespace native {
class Runtime;
}

namespace sim {

// Brings the world's kept changes of the signed-in user's amounts to the
// client the way the plaza sends them: the new record as the runtime's user
// update (EVENT_USER_UPDATE for the fields that differ) and, for each item
// touched, the new item list with EVENT_ITEM_UPDATE. The news may come from
// any thread; it is always handed over on the main loop, and only when the
// user it concerns is the one signed in then. One feed per runtime and world.
class ClientFeed : public WorldWatcher, public std::enable_shared_from_this<ClientFeed> {
public:
    // The runtime's feed over the world, made and registered on first use.
    static std::shared_ptr<ClientFeed> attach(const std::shared_ptr<World>& world, native::Runtime& rt);

    ClientFeed(const std::shared_ptr<World>& world, native::Runtime& rt) : _world(world), _rt(&rt) {}
    void amountsChanged(int64_t userId, const std::vector<int>& itemIds) override;
    const native::Runtime* runtime() const { return _rt; }

private:
    void deliver(int64_t userId, const std::vector<int>& itemIds);

    std::weak_ptr<World> _world;
    native::Runtime* _rt;
};

}  // namespace sim
