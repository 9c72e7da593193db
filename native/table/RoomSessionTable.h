#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "native/Event.h"
#include "native/table/ClientPacket.h"
#include "native/table/GameTable.h"
#include "native/table/TableServer.h"
#include "native/table/TableUser.h"

namespace native {

class GameFrame;
class RoomSession;

// The table calls of a room session: the table the local user sits at, the
// frame that listens to it and the server its requests go to. One per room
// session, made on first use and dropped with the session (the table server
// must therefore hold the session weakly).
class RoomSessionTable {
public:
    // Main loop only.
    static std::shared_ptr<RoomSessionTable> of(const std::shared_ptr<RoomSession>& session);

    explicit RoomSessionTable(std::weak_ptr<RoomSession> session) : _session(std::move(session)) {}

    std::shared_ptr<RoomSession> session() const { return _session.lock(); }
    void setServer(std::shared_ptr<TableServer> server) { _server = std::move(server); }
    TableServer* server() const { return _server.get(); }

    // The local user as the table sees them; the same object for the whole
    // session, so the seat it holds stays current in every handle.
    std::shared_ptr<TableUser> myself();
    // Null while the local user has no table.
    std::shared_ptr<GameTable> table() const { return _table; }
    void setTable(std::shared_ptr<GameTable> table) { _table = std::move(table); }

    // The frame of the running game, if any; it attaches itself.
    GameFrame* frame() const { return _frame; }
    void attach(GameFrame* frame) { _frame = frame; }
    void detach(GameFrame* frame) {
        if (_frame == frame) _frame = nullptr;
    }

    // Box figures of a private box table, as the server last sent them.
    void setBoxInfo(int currentRound, int64_t ownerUserId, std::vector<int64_t> totalResult) {
        _currentRound = currentRound;
        _ownerUserId = ownerUserId;
        _totalResult = std::move(totalResult);
    }
    int currentRound() const { return _currentRound; }
    int64_t ownerUserId() const { return _ownerUserId; }
    const std::vector<int64_t>& totalResult() const { return _totalResult; }

    // Server side: hands a table event to the frame now (nothing without one).
    void deliverGamePacket(const ClientPacket& packet);
    void deliverScenePacket(int gameScene, const ClientPacket& packet);
    void deliverEvent(int eventType, const EventArgs& args = {});

private:
    std::weak_ptr<RoomSession> _session;
    std::shared_ptr<TableServer> _server;
    std::shared_ptr<TableUser> _myself;
    std::shared_ptr<GameTable> _table;
    GameFrame* _frame = nullptr;
    int _currentRound = 0;
    int64_t _ownerUserId = 0;
    std::vector<int64_t> _totalResult;
};

}  // namespace native
