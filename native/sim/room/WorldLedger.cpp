#include "native/sim/room/WorldLedger.h"

#include <optional>

#include "engine/base/Log.h"
#include "native/Runtime.h"
#include "native/sim/World.h"
#include "native/Defines.h"

namespace sim {

WorldLedger::WorldLedger(std::shared_ptr<World> world, native::Runtime* rt) : _world(std::move(world)), _rt(rt) {}

void WorldLedger::settle(const RoundSettlement& round) {
    if (!_world || round.scoreType != native::ScoreType::WEALTH) return;
    for (size_t c = 0; c < round.userIds.size(); ++c) {
        if (round.bots[c]) continue;
        const int64_t userId = round.userIds[c];
        const int64_t delta = int64_t{round.scores[c]} - int64_t{round.fee};
        std::optional<native::UserRecord> rec;
        {
            auto l = _world->lock();
            if (!_world->addWealth(userId, delta)) {
                engine::cclogf("sim ledger: room %d table %d: wealth %lld for user %lld refused", round.roomId,
                               round.tableId, static_cast<long long>(delta), static_cast<long long>(userId));
                continue;
            }
            if (_rt && _rt->myself().GetId() == userId)
                if (const WorldUser* u = _world->find(userId)) rec = u->rec;
        }
        if (rec) _rt->plazaSession().deliverUserUpdate(*rec);
    }
}

int WorldLedger::chargeThrow(int64_t userId, int itemId, int64_t price, bool payWithWealth) {
    if (!_world) return THROW_CHARGED;
    std::optional<native::UserRecord> rec;
    {
        auto l = _world->lock();
        WorldUser* u = _world->find(userId);
        if (!u) {
            engine::cclogf("sim ledger: item %d thrown by user %lld, who is not in the world", itemId,
                           static_cast<long long>(userId));
            return payWithWealth ? THROW_NO_WEALTH : THROW_NOT_OWNED;
        }
        if (payWithWealth) {
            if (price < 0 || !_world->addWealth(userId, -price)) return THROW_NO_WEALTH;
        } else {
            if (!u->addItems(itemId, -1)) return THROW_NOT_OWNED;
            if (!_world->save()) {
                u->addItems(itemId, 1);
                return THROW_NOT_OWNED;
            }
        }
        if (_rt && _rt->myself().GetId() == userId)
            if (const WorldUser* now = _world->find(userId)) rec = now->rec;
    }
    if (rec) _rt->plazaSession().deliverUserUpdate(*rec);
    return THROW_CHARGED;
}

}  // namespace sim
