/*
 * Keeps one table object per room session and passes the server's packets and events on to the
 * attached frame. The registry owns the tables but holds the sessions weakly, so it does not keep
 * a session alive. Deliveries made while no frame is attached are dropped, not queued.
 */
#include "native/table/RoomSessionTable.h"

#include <map>

#include "native/RoomSession.h"
#include "native/table/GameFrame.h"

namespace native {

namespace {

using Registry = std::map<std::weak_ptr<RoomSession>, std::shared_ptr<RoomSessionTable>, std::owner_less<>>;

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

std::shared_ptr<RoomSessionTable> RoomSessionTable::of(const std::shared_ptr<RoomSession>& session) {
    if (!session) return nullptr;
    Registry& r = registry();
    // Entries of expired sessions are removed only here, at the next lookup; owner_less orders
    // keys by control block, so expiry leaves the map order intact.
    for (auto it = r.begin(); it != r.end();) {
        it = it->first.expired() ? r.erase(it) : std::next(it);
    }
    auto& slot = r[std::weak_ptr<RoomSession>(session)];
    if (!slot) slot = std::make_shared<RoomSessionTable>(session);
    return slot;
}

std::shared_ptr<TableUser> RoomSessionTable::myself() {
    if (!_myself) _myself = std::make_shared<TableUser>();
    // The session learns who I am only at login; the handle stays the same.
    if (_myself->GetId() == 0) {
        // Tried again on each call while the id is still 0.
        auto s = session();
        if (const auto me = s ? s->GetMyself() : nullptr) _myself->SetId(me->GetId());
    }
    return _myself;
}

void RoomSessionTable::deliverGamePacket(const ClientPacket& packet) {
    if (_frame) _frame->DeliverGamePacket(packet);
}

void RoomSessionTable::deliverScenePacket(int gameScene, const ClientPacket& packet) {
    if (_frame) _frame->DeliverScenePacket(gameScene, packet);
}

void RoomSessionTable::deliverEvent(int eventType, const EventArgs& args) {
    if (_frame) _frame->FireEvent(eventType, args);
}

}  // namespace native
