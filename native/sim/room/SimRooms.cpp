/*
 * Reads the simulated world's rooms from JSON and gives each session a room server: plain rooms
 * get the one defined here, match rooms one that shares the room's SimMatch. The plain server
 * passes connects, logins and sit-downs to the shared SimRooms and posts the answers as session
 * events on a later main-loop step. SimRooms holds what sessions share: room configs, tables by
 * room id, matches and connection records. Sitting down picks a table or creates one. A new table
 * takes the current ledger, and a ledger set later is handed on to the existing tables.
 */
#include "native/sim/room/SimRooms.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"
#include "native/Defines.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/room/WorldLedger.h"
#include "native/sim/table/TableMoney.h"
#include "native/table/RoomSessionTable.h"

namespace sim {

namespace {
constexpr size_t kBoxSeats = SimPlaza::kBoxSeats;
}  // namespace

using native::RoomSession;

namespace {

// Sit-down refusals, as the play layer turns them into texts.
constexpr int SIT_OK = 0;
// Stands for every negative answer of seatClient, whatever the table's reason was.
constexpr int SIT_SEAT_TAKEN = 1;
// The user's wealth is outside the room's range; this has nothing to do with table or chair
// numbers.
constexpr int SIT_OUT_OF_RANGE = 2;
// Also the answer for an unknown room, for a user in no open box, and for a box whose table has
// finished.
constexpr int SIT_NO_TABLE = 3;

// Runs fn on a later main-loop step while the session is alive.
void later(RoomSession& session, std::function<void(RoomSession&)> fn) {
    // Held weakly so that a queued step does not keep a closed session alive. Posting also lets
    // the caller's own call return before any event handler runs.
    std::weak_ptr<RoomSession> weak = session.shared_from_this();
    engine::MainQueue::instance().post([weak, fn = std::move(fn)] {
        if (auto s = weak.lock()) fn(*s);
    });
}

// The room server of one session.
class SimRoomServer : public native::RoomServer {
public:
    SimRoomServer(std::shared_ptr<SimRooms> rooms, int roomId) : _rooms(std::move(rooms)), _roomId(roomId) {}

    void connect(RoomSession& session) override {
        // Recorded before the success event is queued, so a dropConnections call in between
        // already finds the session. Connecting again also clears an earlier drop.
        _rooms->connected(session);
        later(session, [](RoomSession& s) { s.FireEvent(RoomSession::EVENT_CONNECT_SUCCESS); });
    }

    void login(RoomSession& session, int kind, const std::vector<std::string>& args) override {
        // A dropped session gets no answer at all, neither success nor error, until it connects
        // again.
        if (_rooms->dropped(session)) return;
        native::Runtime& rt = _rooms->runtime();
        const SimRoomConfig* room = _rooms->room(_roomId);
        if (!room) return refuseLogin(session, native::LoginResult::LOGIN_ERR_NOT_ALLOWED, "no such room");
        // SimRooms::sitDown makes the same check again, because the wealth can change between
        // login and sitting down.
        if (!_rooms->admits(*room, rt.myself().GetWealth()))
            return refuseLogin(session, native::LoginResult::LOGIN_ERR_NO_RIGHT, "wealth outside the room's range");
        auto me = std::make_shared<native::SessionUser>();
        me->id = rt.myself().GetId();
        session.setMyself(me);
        const int64_t wealth = rt.myself().GetWealth();
        const std::string name = rt.myself().GetNickname();
        later(session, [wealth, name](RoomSession& s) {
            // The user's wealth and name are filled in before the events fire, so a handler of the
            // login success already reads them.
            auto link = native::RoomSessionTable::of(s.shared_from_this());
            link->myself()->SetWealth(wealth);
            link->myself()->SetNickName(name);
            s.FireEvent(RoomSession::EVENT_LOGIN_SUCCESS);
            s.FireEvent(RoomSession::EVENT_INFO_INIT_FINISHED);
        });
    }

    void sitDown(RoomSession& session, int tableId, int chairId, const std::string&) override {
        if (_rooms->dropped(session)) return;
        // The queued step does not keep the rooms alive; if they are gone by then, the request
        // ends without an event.
        std::weak_ptr<SimRooms> weak = _rooms;
        later(session, [weak, tableId, chairId](RoomSession& s) {
            auto rooms = weak.lock();
            if (!rooms) return;
            const int code = rooms->sitDown(s, tableId, chairId);
            s.FireEvent(RoomSession::USER_SITDOWN, {int64_t{code}});
        });
    }

private:
    void refuseLogin(RoomSession& session, int code, const std::string& text) {
        engine::cclogf("sim room %d: login refused: %s", _roomId, text.c_str());
        later(session, [code, text](RoomSession& s) {
            s.FireEvent(RoomSession::EVENT_LOGIN_ERROR, {int64_t{code}, text, int64_t{0}});
        });
    }

    std::shared_ptr<SimRooms> _rooms;
    int _roomId;
};

}  // namespace

std::map<int, SimRoomConfig> SimRooms::parse(const nlohmann::json& world) {
    std::map<int, SimRoomConfig> out;
    // Reading a missing key with [] on a const json is undefined, so contains() has to come first.
    if (!world.is_object() || !world.contains("rooms") || !world["rooms"].is_array()) {
        engine::cclog("sim rooms: no rooms in the world");
        return out;
    }
    for (const auto& r : world["rooms"]) {
        if (!r.is_object()) continue;
        SimRoomConfig c;
        // Any wrong type or bad match record throws out of this block, and only that room is left
        // out; the others still load.
        try {
            c.roomId = r.value("id", 0);
            c.scoreType = r.value("scoreType", 0);
            c.minScore = r.value("minScore", int64_t{0});
            c.maxScore = r.value("maxScore", int64_t{0});
            c.baseScore = r.value("baseScore", 1u);
            c.fee = r.value("fee", 0u);
            c.lookOn = r.value("lookOn", false);
            c.botThinkSeconds = r.value("botThinkSeconds", 1.0);
            c.box = r.value("box", false);
            if (r.contains("match")) c.match = MatchConfig::parse(r["match"]);
        } catch (const std::exception& e) {
            engine::cclog(std::string("sim rooms: a room with a wrong field is left out: ") + e.what());
            continue;
        }
        // A maxScore of 0 means no upper limit, so the range is compared only when it is above 0.
        // With minScore 5000, a maxScore of 1000 drops the room and 0 keeps it.
        if (c.roomId <= 0 || c.baseScore == 0 || c.minScore < 0 || c.maxScore < 0 ||
            (c.maxScore > 0 && c.maxScore < c.minScore)) {
            engine::cclogf("sim rooms: room %d has no id, no base score or an empty range; left out", c.roomId);
            continue;
        }
        // If two records have the same id, the later one replaces the earlier.
        out[c.roomId] = c;
    }
    return out;
}

namespace {
// A file that can't be read and one that can't be parsed both end as an empty object, so parse()
// returns no rooms instead of failing. Only the second case is logged here.
nlohmann::json readRooms(const std::string& path) {
    const auto text = engine::readWholeFile(path);
    if (!text) return nlohmann::json::object();
    auto world = engine::parseJson(*text);
    if (!world) {
        engine::cclog("sim rooms: " + path + " is broken");
        return nlohmann::json::object();
    }
    return *world;
}
}  // namespace

std::map<int, SimRoomConfig> SimRooms::load(const std::string& path) {
    return parse(readRooms(path));
}

SimRooms::SimRooms(native::Runtime& rt, const nlohmann::json& world) : _rt(rt), _rooms(parse(world)) {}

std::shared_ptr<SimRooms> SimRooms::install(native::Runtime& rt, const std::string& resDir) {
    // The path is joined as it stands, so resDir must end with a slash. The object has to be owned
    // by a shared_ptr because serverFor calls shared_from_this.
    auto rooms = std::make_shared<SimRooms>(rt, readRooms(resDir + "sim/rooms.json"));
    // The factory's copy of the pointer keeps the rooms alive as long as the factory is installed.
    rt.sessionMgr().setRoomServerFactory([rooms](const native::RoomInfo& info) { return rooms->serverFor(info); });
    return rooms;
}

void SimRooms::setLedger(std::shared_ptr<WealthLedger> ledger) {
    _ledger = std::move(ledger);
    // The world comes from the first WorldLedger seen; a later ledger changes where money goes but
    // not _world.
    if (auto worldLedger = std::dynamic_pointer_cast<WorldLedger>(_ledger); worldLedger && !_world)
        _world = worldLedger->world();
    // Each table is given the ledger separately, so those already made must be told; newTable
    // covers the later ones.
    for (const auto& [id, tables] : _tables)
        for (const auto& t : tables) t->setLedger(_ledger);
}

const SimRoomConfig* SimRooms::room(int roomId) const {
    const auto it = _rooms.find(roomId);
    return it == _rooms.end() ? nullptr : &it->second;
}

std::shared_ptr<native::RoomServer> SimRooms::serverFor(const native::RoomInfo& info) {
    const SimRoomConfig* r = room(info.GetId());
    if (!r) return nullptr;
    if (r->match) return std::make_shared<SimMatchServer>(shared_from_this(), match(info.GetId()));
    return std::make_shared<SimRoomServer>(shared_from_this(), info.GetId());
}

// The match is created on first request and then kept, so every session of the room gets the same
// one. Rooms without a match record give null.
std::shared_ptr<SimMatch> SimRooms::match(int roomId) {
    const SimRoomConfig* r = room(roomId);
    if (!r || !r->match) return nullptr;
    auto& m = _matches[roomId];
    if (!m) {
        m = std::make_shared<SimMatch>(*this, roomId, *r->match);
        // With the manual clock set, the match is left off the main loop and moves through
        // advanceMatches.
        if (!_manualMatchClock) m->attachToMainLoop();
    }
    return m;
}

// Reaches only matches that have been requested before; a room nobody asked for has no entry yet.
void SimRooms::advanceMatches(double seconds) {
    for (const auto& [id, m] : _matches) m->update(seconds);
}

std::shared_ptr<SimTableServer> SimRooms::addTable(int roomId) {
    const SimRoomConfig* r = room(roomId);
    return r ? newTable(*r) : nullptr;
}

// The range matters only for rooms scored in wealth. The upper bound is inclusive, and 0 switches
// it off: with maxScore 1000, a wealth of 1000 gets in and 1001 does not.
bool SimRooms::admits(const SimRoomConfig& room, int64_t wealth) const {
    if (room.scoreType != native::ScoreType::WEALTH) return true;
    // Nobody sits down who would be dealt out at once.
    return wealth >= money::dealMinimum(room.minScore, room.fee) && (room.maxScore <= 0 || wealth <= room.maxScore);
}

std::shared_ptr<SimTableServer> SimRooms::newTable(const SimRoomConfig& room, int boxCode, uint32_t baseScore,
                                                   int64_t boxOwner) {
    TableOptions o;
    o.roomId = room.roomId;
    // Ids count from 1 in the order of creation, so table n lies at index n - 1. sitDown finds
    // tables by that rule; removing or reordering entries would break it.
    o.tableId = static_cast<int>(_tables[room.roomId].size()) + 1;
    o.scoreType = room.scoreType;
    // A base score of 0 means the room's own; a box passes its own value.
    o.baseScore = baseScore > 0 ? baseScore : room.baseScore;
    o.boxCode = boxCode;
    o.boxOwner = boxOwner;
    // Tables of a match room take no table fee, whatever the room's record says.
    o.fee = room.match ? 0 : room.fee;
    o.minScore = room.minScore;
    o.maxScore = room.maxScore;
    o.lookOnAllowed = room.lookOn;
    o.botThinkSeconds = room.botThinkSeconds;
    // Each table of a room gets its own repeatable seed: with a seed of 100, table 1 uses 100 and
    // table 3 uses 102.
    if (_seed) o.seed = *_seed + static_cast<uint64_t>(o.tableId - 1);
    if (_hook) _hook(o);
    auto table = std::make_shared<SimTableServer>(o);
    table->setLedger(_ledger);
    // With a hook set, the table is not driven by the main loop.
    if (!_hook) table->attachToMainLoop();
    _tables[room.roomId].push_back(table);
    return table;
}

// Looks the room up with find, so asking about a room without tables adds no empty entry. Null
// means the link has no chair in this room.
std::shared_ptr<SimTableServer> SimRooms::tableOf(native::RoomSessionTable& link, int roomId) const {
    const auto it = _tables.find(roomId);
    if (it == _tables.end()) return nullptr;
    for (const auto& t : it->second)
        if (t->chairOf(link) >= 0) return t;
    return nullptr;
}

void SimRooms::connected(RoomSession& session) {
    // Clears records of sessions that are gone along with this session's old one, so a session has
    // at most one record and starts out as not dropped.
    std::erase_if(_connections, [&](const Connection& c) {
        const auto s = c.session.lock();
        return !s || s.get() == &session;
    });
    _connections.push_back({session.weak_from_this(), false});
}

// Sessions are compared by address; one without a record counts as not dropped.
bool SimRooms::dropped(const RoomSession& session) const {
    for (const auto& c : _connections)
        if (c.session.lock().get() == &session) return c.dropped;
    return false;
}

// Returns how many connections this call dropped. Those dropped before are skipped, so a second
// call in a row returns 0.
int SimRooms::dropConnections(int roomId) {
    int count = 0;
    for (auto& c : _connections) {
        const auto session = c.session.lock();
        if (!session || c.dropped || session->GetId() != roomId) continue;
        c.dropped = true;
        ++count;
        engine::cclogf("sim room %d: connection dropped", roomId);
        const auto link = native::RoomSessionTable::of(session);
        // Seated or looking on, at whichever table of the room.
        for (const auto& table : _tables[roomId]) table->dropClient(link);
        // Posted and not fired here: a handler that reconnects at once would reach connected(),
        // which changes _connections while this loop still walks it.
        later(*session, [](RoomSession& s) { s.FireEvent(RoomSession::EVENT_CONNECT_CLOSED); });
    }
    return count;
}

int SimRooms::sitDown(RoomSession& session, int tableId, int chairId) {
    const SimRoomConfig* room = this->room(session.GetId());
    if (!room) return SIT_NO_TABLE;
    if (!admits(*room, _rt.myself().GetWealth())) return SIT_OUT_OF_RANGE;
    if (room->box) return sitDownInBox(session, *room);
    auto link = native::RoomSessionTable::of(session.shared_from_this());
    // A seated user asking again changes table: any other table of the room.
    const auto old = tableOf(*link, room->roomId);
    // The old chair is given up before a new one is sought, so the user does not hold two in the
    // room at once.
    if (old) old->vacate(link);
    auto& tables = _tables[room->roomId];
    // INVALID_CHAIR_ID doubles as "any table" for the table id. Otherwise the id must exist
    // already: with three tables, 1 to 3 are accepted and 3 is the entry at index 2.
    if (tableId != native::GameTable::INVALID_CHAIR_ID) {
        if (tableId < 1 || tableId > static_cast<int>(tables.size())) return SIT_NO_TABLE;
        return tables[tableId - 1]->seatClient(link, chairId) >= 0 ? SIT_OK : SIT_SEAT_TAKEN;
    }
    for (const auto& t : tables) {
        // Only a table with a bot's seat and no round under way will do. Skipping the old table
        // makes sure that a change of table really leads to another one.
        if (t == old || !t->hasBotSeat() || t->round().scene() != scene::FREE) continue;
        return t->seatClient(link, native::GameTable::INVALID_CHAIR_ID) >= 0 ? SIT_OK : SIT_SEAT_TAKEN;
    }
    // No table fits, so a new one is opened. It is appended to the very list the loop walked,
    // which is why this comes after the loop.
    return newTable(*room)->seatClient(link, native::GameTable::INVALID_CHAIR_ID) >= 0 ? SIT_OK : SIT_SEAT_TAKEN;
}

// The box decides both table and chair, so the ids of the sit-down request play no part here. If
// the runtime's plaza server is not a SimPlaza, no box can be found and the answer is
// SIT_NO_TABLE.
int SimRooms::sitDownInBox(RoomSession& session, const SimRoomConfig& room) {
    auto* plaza = dynamic_cast<SimPlaza*>(_rt.plazaServer());
    const int64_t me = _rt.myself().GetId();
    const auto box = plaza ? plaza->openBoxOf(me, room.roomId) : std::nullopt;
    if (!box) {
        engine::cclogf("sim room %d: user %lld is in no open box here", room.roomId, static_cast<long long>(me));
        return SIT_NO_TABLE;
    }
    auto link = native::RoomSessionTable::of(session.shared_from_this());
    std::shared_ptr<SimTableServer> table;
    for (const auto& t : _tables[room.roomId])
        if (t->options().boxCode == box->boxCode) table = t;
    if (!table) {
        // Clamped before the cast to 32 bits: 0 becomes 1, since newTable would take 0 as the
        // room's own base score, and 5000000 becomes 1000000.
        const auto base = static_cast<uint32_t>(std::clamp<int64_t>(box->baseScore, 1, 1000000));
        table = newTable(room, box->boxCode, base, box->owner);
        // The table stores the observers and the rooms own the table, so a strong pointer in them
        // would form a cycle that is never freed.
        std::weak_ptr<SimRooms> weak = shared_from_this();
        const int code = box->boxCode;
        // The plaza counts the box's rounds and ends it after the last.
        table->setRoundObserver([weak, code](SimTableServer& t) {
            auto self = weak.lock();
            auto* p = self ? dynamic_cast<SimPlaza*>(self->_rt.plazaServer()) : nullptr;
            if (!p) return;
            std::vector<SimPlaza::BoxSeat> seats;
            for (int c = 0; c < static_cast<int>(kBoxSeats); ++c) {
                // Empty chairs are skipped, so a position in seats need not match the chair
                // number; the score is therefore looked up by chair.
                auto user = t.seatUser(c);
                if (!user) continue;
                seats.push_back({user->GetId(), !t.seatIsClient(c), user->GetNickName(),
                                 t.settledScores()[static_cast<size_t>(c)]});
            }
            // The round is recorded before it is counted, because counting the last round ends the
            // box.
            p->recordBoxRound(code, seats);
            p->boxRoundPlayed(code);
            // Once the plaza no longer knows the box, the table is finished too, and later
            // sit-downs there get SIT_NO_TABLE.
            if (!p->findBox(code)) t.finish();
        });
        // Dismissed by its players: the plaza ends the box, as after its last round.
        table->setDismissObserver([weak, code](SimTableServer&) {
            auto self = weak.lock();
            if (auto* p = self ? dynamic_cast<SimPlaza*>(self->_rt.plazaServer()) : nullptr) p->dismissBox(code);
        });
    }
    // A finished table stays in the room's list and is still found by its box code, so it has to
    // be refused here.
    if (table->finished()) return SIT_NO_TABLE;
    // Asking again while seated succeeds and leaves the user in his chair.
    if (table->chairOf(*link) >= 0) return SIT_OK;
    // Each member has his own chair: his place in the order the box was joined.
    const auto at = std::find(box->members.begin(), box->members.end(), me);
    // With members 70, 42 and 15, user 42 gets chair 1, and gets it again whenever he returns
    // while that order stands.
    const int chair = static_cast<int>(at - box->members.begin());
    const int seated = table->seatClient(link, chair);
    engine::cclogf("sim room %d: user %lld sits at the table of box %d, chair %d", room.roomId,
                   static_cast<long long>(me), box->boxCode, seated);
    return seated >= 0 ? SIT_OK : SIT_SEAT_TAKEN;
}

}  // namespace sim
