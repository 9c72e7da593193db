#include "native/sim/room/WorldLedger.h"

#include <ctime>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "native/Defines.h"
#include "native/Runtime.h"
#include "native/sim/ClientFeed.h"
#include "native/sim/World.h"
#include "native/sim/webapi/WebCall.h"

namespace sim {

namespace {

// The progress of the user's round quests, to the user's session of that room.
void postQuestProgress(native::Runtime* rt, int roomId, int64_t userId, std::vector<webapi::QuestProgress> moved) {
    engine::MainQueue::instance().post([rt, roomId, userId, moved = std::move(moved)] {
        if (native::Runtime::current() != rt || rt->myself().GetId() != userId) return;
        auto session = rt->sessionMgr().find(roomId);
        if (!session) return;
        // One counted event per quest: objCount 1, the event's count so far.
        for (const auto& q : moved)
            session->FireEvent(native::RoomSession::EVENT_UPDATE_QUEST_PROGRESS,
                               {q.questId, q.status, int64_t{1}, q.count});
    });
}

// A new account's first finished round brings the world's welcome gift (the
// guided first game's three big horns), once; inside the round's transaction.
void giveNoviceGift(World& world, WorldUser& u) {
    if (!u.web.is_object() || !u.web.value("NoviceGift", false)) return;
    u.web.erase("NoviceGift");
    const nlohmann::json gift = world.web().is_object() ? world.web().value("noviceGift", nlohmann::json()) : nlohmann::json();
    if (!gift.is_object()) return;
    if (const LedgerResult kept = world.apply(u.rec.id, webapi::changeOf(gift)); !kept)
        engine::cclogf("sim ledger: the welcome gift of user %lld was refused: %s", static_cast<long long>(u.rec.id),
                       kept.reason.c_str());
}

}  // namespace

WorldLedger::WorldLedger(std::shared_ptr<World> world, native::Runtime* rt)
    : _world(std::move(world)), _rt(rt), _feed(rt ? ClientFeed::attach(_world, *rt) : nullptr) {}

SettleResult WorldLedger::settle(const RoundSettlement& round) {
    SettleResult out;
    if (!_world) return out;
    const bool wealth = round.scoreType == native::ScoreType::WEALTH;
    for (size_t c = 0; c < round.userIds.size(); ++c) {
        if (round.bots[c]) continue;
        const int64_t userId = round.userIds[c];
        const int64_t delta = int64_t{round.scores[c]} - int64_t{round.fee};
        std::vector<webapi::QuestProgress> moved;
        {
            auto l = _world->lock();
            World::Transaction t(*_world);
            // A refused wealth change refuses the whole round of that seat:
            // nothing of it is kept, not even its quests.
            const bool applied = !wealth || _world->apply(userId, Change::ofWealth(delta));
            if (!applied) {
                engine::cclogf("sim ledger: room %d table %d: wealth %lld for user %lld refused", round.roomId,
                               round.tableId, static_cast<long long>(delta), static_cast<long long>(userId));
                t.rollback();
            } else if (WorldUser* u = _world->find(userId)) {
                moved = webapi::countRound(_world->web(), *u, round.scores[c] > 0);
                giveNoviceGift(*_world, *u);
                // The day's game score, which the score rank list ranks.
                webapi::addDayScore(*u, round.scores[c], std::time(nullptr));
            }
            if (!applied || !t.commit()) {
                if (applied)
                    engine::cclogf("sim ledger: room %d table %d: the round of user %lld could not be kept; refused",
                                   round.roomId, round.tableId, static_cast<long long>(userId));
                out.refused[c] = true;
                moved.clear();
            }
            if (wealth) out.wealth[c] = _world->wealth(userId);
        }
        if (_rt && !moved.empty()) postQuestProgress(_rt, round.roomId, userId, std::move(moved));
    }
    return out;
}

int WorldLedger::chargeThrow(int64_t userId, int itemId, int64_t price, bool payWithWealth) {
    if (!_world) return THROW_CHARGED;
    if (payWithWealth && price < 0) return THROW_NO_WEALTH;
    Change change;
    if (payWithWealth)
        change.wealth = -price;
    else
        change.items[itemId] = -1;
    // The ledger keeps the charge and brings it to the signed-in client.
    const LedgerResult kept = _world->apply(userId, change);
    if (kept) return THROW_CHARGED;
    engine::cclogf("sim ledger: item %d thrown by user %lld refused: %s", itemId, static_cast<long long>(userId),
                   kept.reason.c_str());
    return payWithWealth ? THROW_NO_WEALTH : THROW_NOT_OWNED;
}

}  // namespace sim
