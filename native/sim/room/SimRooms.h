#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "native/RoomSession.h"
#include "native/sim/room/SimMatch.h"
#include "native/sim/table/SimTableServer.h"

namespace native {
class Runtime;
}

namespace sim {

// A room of the simulated world as res/sim/rooms.json gives it.
struct SimRoomConfig {
    int roomId = 0;
    int scoreType = 0;
    int64_t minScore = 0;  // entry range of a wealth room; maxScore 0: no upper bound
    int64_t maxScore = 0;
    uint32_t baseScore = 1;
    uint32_t fee = 0;
    bool lookOn = false;
    double botThinkSeconds = 1.0;
    // A private-room room: each box of the plaza has a table of its own,
    // where only the box's members sit.
    bool box = false;
    // A match room's schedule and rules; none for a table room.
    std::optional<MatchConfig> match;
};

// The simulated rooms: their tables (made as seats are asked for, filled with
// bots) and a room server for each room session. Installed as the session
// manager's room-server factory.
class SimRooms : public std::enable_shared_from_this<SimRooms> {
public:
    // Reads the rooms; a missing or broken file gives no rooms and a log line.
    explicit SimRooms(native::Runtime& rt, const nlohmann::json& world);
    static std::shared_ptr<SimRooms> install(native::Runtime& rt, const std::string& resDir);
    // The rooms of a rooms file's JSON, by id; a room with a wrong field is
    // left out with a log line. The plaza's room list reads its stakes from
    // the same records, so what a room shows is what its tables play.
    static std::map<int, SimRoomConfig> parse(const nlohmann::json& world);
    // The same from a file (res/sim/rooms.json); missing or broken: no rooms.
    static std::map<int, SimRoomConfig> load(const std::string& path);

    // Where finished rounds settle; the world's user store plugs in here.
    // A WorldLedger's world is also where the match rooms keep their
    // sign-ups and pay their fees and prizes.
    void setLedger(std::shared_ptr<WealthLedger> ledger);
    void setWorld(std::shared_ptr<World> world) { _world = std::move(world); }
    const std::shared_ptr<World>& world() const { return _world; }
    // The match of a match room (made on first use), or nullptr.
    std::shared_ptr<SimMatch> match(int roomId);
    // Matches made from now on run on the caller's clock (advanceMatches)
    // instead of the main loop's, for tests.
    void setManualMatchClock(bool manual) { _manualMatchClock = manual; }
    void advanceMatches(double seconds);
    // A new table of the room (a match table: no fee, the match's score).
    std::shared_ptr<SimTableServer> addTable(int roomId);
    const SimRoomConfig* room(int roomId) const;
    std::shared_ptr<native::RoomServer> serverFor(const native::RoomInfo& info);

    // Tables fixed to a seed and to the table's own clock, for tests.
    void setTableOptionsHook(std::function<void(TableOptions&)> hook) { _hook = std::move(hook); }
    // Repeatable deals on the main loop's tables: the n-th table of a room
    // shuffles from seed + n - 1, so two tables do not deal alike.
    void setTableSeed(std::optional<uint64_t> seed) { _seed = seed; }

    // Seats the session's user; answers the sit-down code (0 seated).
    int sitDown(native::RoomSession& session, int tableId, int chairId);
    bool admits(const SimRoomConfig& room, int64_t wealth) const;
    const std::vector<std::shared_ptr<SimTableServer>>& tables(int roomId) { return _tables[roomId]; }

    // Test hook: the server drops every connection to the room, as a lost
    // network would. Each seat goes to a bot, which plays the round on; each
    // session hears EVENT_CONNECT_CLOSED on a later main-loop step and gets
    // no answer to anything it asks until it connects again. Answers how
    // many connections were dropped.
    int dropConnections(int roomId);

    // The room servers' side: a connection opened, and whether it was dropped.
    void connected(native::RoomSession& session);
    bool dropped(const native::RoomSession& session) const;
    native::Runtime& runtime() { return _rt; }

private:
    std::shared_ptr<SimTableServer> newTable(const SimRoomConfig& room, int boxCode = 0, uint32_t baseScore = 0,
                                             int64_t boxOwner = 0);
    // Seats the session's user at the table of his box in that room.
    int sitDownInBox(native::RoomSession& session, const SimRoomConfig& room);
    std::shared_ptr<SimTableServer> tableOf(native::RoomSessionTable& link, int roomId) const;

    native::Runtime& _rt;
    std::map<int, SimRoomConfig> _rooms;
    std::map<int, std::vector<std::shared_ptr<SimTableServer>>> _tables;
    std::shared_ptr<WealthLedger> _ledger;
    std::shared_ptr<World> _world;
    std::map<int, std::shared_ptr<SimMatch>> _matches;
    bool _manualMatchClock = false;
    std::function<void(TableOptions&)> _hook;
    std::optional<uint64_t> _seed;
    struct Connection {
        std::weak_ptr<native::RoomSession> session;
        bool dropped = false;
    };
    std::vector<Connection> _connections;
};

}  // namespace sim
