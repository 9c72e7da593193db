/*
 * Carries changes in a World's user data to the client of one Runtime. amountsChanged posts to the
 * main loop, where deliver copies the user's current state under the world lock and then updates
 * the session and items.
 */
#include "native/sim/ClientFeed.h"

#include <algorithm>
#include <optional>

#include "engine/base/MainQueue.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"

namespace sim {

std::shared_ptr<ClientFeed> ClientFeed::attach(const std::shared_ptr<World>& world, native::Runtime& rt) {
    if (!world) return nullptr;
    // Held across both search and registration, so two callers cannot each add a feed.
    auto l = world->lock();
    const native::Runtime* key = &rt;
    if (auto feed = world->watcherOf<ClientFeed>([key](const ClientFeed& f) { return f.runtime() == key; }))
        return feed;
    auto feed = std::make_shared<ClientFeed>(world, rt);
    world->watch(feed);
    return feed;
}

void ClientFeed::amountsChanged(int64_t userId, const std::vector<int>& itemIds) {
    std::weak_ptr<ClientFeed> weak = weak_from_this();
    native::Runtime* rt = _rt;
    engine::MainQueue::instance().post([weak, rt, userId, itemIds] {
        auto self = weak.lock();
        // The runtime pointer is only compared until it proves to be the current one.
        if (!self || native::Runtime::current() != rt) return;
        self->deliver(userId, itemIds);
    });
}

void ClientFeed::deliver(int64_t userId, const std::vector<int>& itemIds) {
    auto world = _world.lock();
    if (!world || _rt->myself().GetId() != userId) return;
    std::optional<native::UserRecord> rec;
    std::map<int, native::UserItem> items;
    {
        auto l = world->lock();
        const WorldUser* u = world->find(userId);
        if (!u) return;
        rec = u->rec;
        // Copies let the events below fire after the lock is released.
        items = u->items;
    }
    _rt->plazaSession().deliverUserUpdate(*rec);
    if (itemIds.empty()) return;
    _rt->myself().setItems(std::move(items));
    std::vector<int> ids = itemIds;
    std::sort(ids.begin(), ids.end());
    // Touched ids 7, 3, 7 fire one event for 3 and one for 7.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int id : ids) _rt->plazaSession().FireEvent(native::PlazaSession::EVENT_ITEM_UPDATE, {int64_t(id)});
}

}  // namespace sim
