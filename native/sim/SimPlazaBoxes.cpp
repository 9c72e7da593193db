// The private rooms of the simulated plaza: creating a box, joining one by
// its code, and ending it after its last round. A box's record (owner, game,
// room, rules, rounds) is kept with its owner in the world; every member
// holds the box in his list of boxes, which is how a code is found.
#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/base/Log.h"
#include "native/Defines.h"
#include "native/PlazaController.h"
#include "native/PlazaSession.h"
#include "native/RoomController.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"

namespace sim {

using namespace native;
using json = nlohmann::json;

namespace {
// Key in the owner's web object; below it the records are keyed by the box code as decimal text,
// such as "100001".
constexpr const char* kRecords = "GameBoxes";
constexpr int kMaxRounds = 100;
constexpr int64_t kMaxBaseScore = 1000000;
constexpr int kFirstCode = 100001;

// Points into the user's own web object, so the result is good only while the caller holds the
// world's lock and leaves that object unchanged. Null stands for no record, or one that is not an
// object.
const json* boxRecord(const WorldUser& u, int code) {
    const auto it = u.web.find(kRecords);
    if (it == u.web.end() || !it->is_object()) return nullptr;
    const auto r = it->find(std::to_string(code));
    return r == it->end() || !r->is_object() ? nullptr : &*r;
}

// The json lookups below read what this file wrote; a hand-edited state with
// a wrong type is treated as no box.
std::optional<SimPlaza::OpenBox> fromRecord(int code, int64_t owner, const json& r) {
    try {
        // A closed box keeps its record with open set to false, and reads as no box here.
        if (!r.value("open", false)) return std::nullopt;
        SimPlaza::OpenBox b;
        b.boxCode = code;
        b.owner = owner;
        // The ids and the member list have no default: at() throws when one is missing and the box
        // is dropped. value() fills in a missing field but still throws on a wrong type.
        b.gameId = r.at("gameId").get<int>();
        b.roomId = r.at("roomId").get<int>();
        b.rounds = r.value("rounds", 1);
        b.played = r.value("played", 0);
        b.baseScore = r.value("baseScore", int64_t{1});
        b.options = r.value("options", std::string());
        for (const auto& m : r.at("members")) b.members.push_back(m.get<int64_t>());
        return b;
    } catch (const json::exception& e) {
        engine::cclogf("sim plaza: box %d has a broken record: %s", code, e.what());
        return std::nullopt;
    }
}
}  // namespace

// Walks the plaza tree depth first and answers the first room below a node of this game that
// carries the game-box option; empty when the game has none.
std::optional<int> SimPlaza::boxRoomOf(int gameId) const {
    std::optional<int> found;
    std::function<void(const json&, int)> walk = [&](const json& n, int game) {
        if (found || !n.is_object()) return;
        const std::string type = n.value("type", std::string());
        const int data = n.value("data", 0);
        // game is passed by value, so a game node sets it for its own subtree and its siblings
        // keep the game of their parent.
        if (type == "game") game = data;
        if (type == "room" && game == gameId && (n.value("option", 0u) & GameDefine::GT_NODE_OPT_SHOW_GAMEBOX)) {
            found = data;
            return;
        }
        if (n.contains("children") && n["children"].is_array())
            for (const auto& c : n["children"]) walk(c, game);
    };
    walk(_tree, 0);
    return found;
}

// Looks for a record first and at the users' box lists only when no user has one. A record that is
// closed or broken therefore ends the search with no box, even if a list still names the code.
std::optional<SimPlaza::OpenBox> SimPlaza::findBox(int boxCode) {
    auto l = _world->lock();
    for (const auto& [id, u] : _world->readUsers())
        if (const json* r = boxRecord(u, boxCode)) return fromRecord(boxCode, id, *r);
    // A box the world's users start with has no record: its first holder owns
    // it, for one round of base score 1.
    std::optional<OpenBox> legacy;
    for (const auto& [id, u] : _world->readUsers()) {
        for (const auto& b : u.boxes) {
            if (b.boxCode != boxCode) continue;
            if (!legacy) {
                legacy = OpenBox{boxCode, b.gameId, b.roomId, id, 1, 0, 1, "", {}};
            }
            legacy->members.push_back(id);
        }
    }
    return legacy;
}

// The box the user sits at in this room. The lock is held while findBox takes it again, so it has
// to be one the same thread can take twice.
std::optional<SimPlaza::OpenBox> SimPlaza::openBoxOf(int64_t userId, int roomId) {
    auto l = _world->lock();
    const WorldUser* u = _world->find(userId);
    if (!u) return std::nullopt;
    // The newest box first: a user in two boxes of one room sits at the last he joined.
    for (auto it = u->boxes.rbegin(); it != u->boxes.rend(); ++it) {
        if (it->roomId != roomId) continue;
        auto box = findBox(it->boxCode);
        // His list alone is not enough: the box must still be open and count him among its
        // members, or the next older one is tried.
        if (box && std::find(box->members.begin(), box->members.end(), userId) != box->members.end()) return box;
    }
    return std::nullopt;
}

// Writes the box into its owner's record and brings each member's box list in line with it. It
// does not save by itself: callers hold the lock and commit a transaction around it. With an
// unknown owner nothing is changed.
void SimPlaza::saveBox(const OpenBox& box, bool open) {
    WorldUser* owner = _world->find(box.owner);
    if (!owner) return;
    json members = json::array();
    for (int64_t m : box.members) members.push_back(m);
    // The record is replaced whole, and a closed one stays, so createGameBox still sees its code
    // as used.
    owner->web[kRecords][std::to_string(box.boxCode)] = {
        {"gameId", box.gameId},       {"roomId", box.roomId},   {"rounds", box.rounds},
        {"played", box.played},       {"baseScore", box.baseScore}, {"options", box.options},
        {"members", std::move(members)}, {"open", open}};
    for (int64_t m : box.members) {
        WorldUser* u = _world->find(m);
        if (!u) continue;
        auto& list = u->boxes;
        auto it = std::find_if(list.begin(), list.end(), [&](const BoxInfo& b) { return b.boxCode == box.boxCode; });
        if (!open) {
            if (it != list.end()) list.erase(it);
            continue;
        }
        if (it == list.end()) {
            BoxInfo b;
            b.boxCode = box.boxCode;
            b.gameId = box.gameId;
            b.roomId = box.roomId;
            b.createTime = nativeNow();
            list.push_back(b);
            // push_back may have moved the list's storage, so the iterator is taken anew.
            it = list.end() - 1;
        }
        it->userCount = static_cast<int>(box.members.size());
    }
}

void SimPlaza::refuseBox(const std::string& text) {
    later([text](SimPlaza& p) {
        p._rt.roomController().FireEvent(RoomController::EVENT_ENTER_GAMEBOX_ERROR, {text, false});
    });
}

// Seats the signed-in user at the box. The data is copied out under the lock, and the queued step
// works on its copies, so later changes to the world do not reach into it.
void SimPlaza::answerSeat(const OpenBox& box) {
    BoxInfo info;
    {
        auto l = _world->lock();
        if (const WorldUser* u = me())
            for (const auto& b : u->boxes)
                if (b.boxCode == box.boxCode) info = b;
    }
    later([info, box](SimPlaza& p) {
        auto shared = std::make_shared<BoxInfo>(info);
        p._rt.myself().setBox(shared);
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_UPDATE_GAMEBOXINFO, {shared, true});
        p._rt.plazaController().joinedBox(box.boxCode, box.roomId, box.gameId);
    });
}

// Makes a box with the caller as owner and first member. Refusals go out as events; nothing is
// written before both checks have passed.
void SimPlaza::createGameBox(const CreateGameBoxRequest& req) {
    auto l = _world->lock();
    User* u = me();
    const auto room = boxRoomOf(req.gameId);
    if (!u || !room) {
        engine::cclogf("sim plaza: no box can be made for game %d", req.gameId);
        return refuseBox("该游戏暂不支持创建房间");
    }
    if (req.boxRound < 1 || req.boxRound > kMaxRounds || req.baseScore < 1 || req.baseScore > kMaxBaseScore) {
        engine::cclogf("sim plaza: box rules out of range: %d rounds, base score %lld", req.boxRound,
                       static_cast<long long>(req.baseScore));
        return refuseBox("创建房间失败");
    }
    // One above the highest code in any list or record, closed boxes included. With 100004 in a
    // list and a closed record 100007 the new code is 100008. A key that is not a number reads as
    // 0 and changes nothing.
    int code = kFirstCode;
    for (const auto& [id, x] : _world->readUsers()) {
        for (const auto& b : x.boxes) code = std::max(code, b.boxCode + 1);
        if (auto it = x.web.find(kRecords); it != x.web.end() && it->is_object())
            for (const auto& [key, rec] : it->items()) code = std::max(code, std::atoi(key.c_str()) + 1);
    }
    OpenBox box{code, req.gameId, *room, u->rec.id, req.boxRound, 0, req.baseScore, req.options, {u->rec.id}};
    World::Transaction t(*_world);
    saveBox(box, true);
    if (!t.commit()) return refuseBox("创建房间失败");
    engine::cclogf("sim plaza: box %d made for game %d in room %d: %s", code, req.gameId, *room, req.options.c_str());
    answerSeat(box);
}

// A member who comes back is seated again without a write, even in a full box; only a newcomer
// needs a free seat and a transaction. A box without a record gets one, under its first holder,
// when the first newcomer joins.
void SimPlaza::joinGameBox(int boxCode) {
    auto l = _world->lock();
    User* u = me();
    auto box = u ? findBox(boxCode) : std::nullopt;
    if (!box) return refuseBox("房间不存在");
    if (std::find(box->members.begin(), box->members.end(), u->rec.id) == box->members.end()) {
        if (box->members.size() >= kBoxSeats) return refuseBox("房间已满");
        box->members.push_back(u->rec.id);
        World::Transaction t(*_world);
        saveBox(*box, true);
        if (!t.commit()) return refuseBox("加入房间失败");
    }
    engine::cclogf("sim plaza: user %lld joins box %d", static_cast<long long>(u->rec.id), boxCode);
    answerSeat(*box);
}

// Counts one finished game and closes the box at its limit; the client is told only after the
// commit.
void SimPlaza::boxRoundPlayed(int boxCode) {
    auto l = _world->lock();
    auto box = findBox(boxCode);
    if (!box) return;
    ++box->played;
    // The limit is one game per seat in each round: with 2 rounds and kBoxSeats at 4, the eighth
    // game would end the box.
    const bool over = box->played >= box->rounds * static_cast<int>(kBoxSeats);
    World::Transaction t(*_world);
    saveBox(*box, !over);
    if (!t.commit()) return;
    if (!over) return;
    engine::cclogf("sim plaza: box %d ended after %d rounds", boxCode, box->played);
    tellBoxGone(*box);
}

void SimPlaza::dismissBox(int boxCode) {
    auto l = _world->lock();
    auto box = findBox(boxCode);
    if (!box) return;
    World::Transaction t(*_world);
    saveBox(*box, false);
    if (!t.commit()) {
        engine::cclogf("sim plaza: box %d could not be closed", boxCode);
        return;
    }
    engine::cclogf("sim plaza: box %d dismissed by its players after %d games", boxCode, box->played);
    tellBoxGone(*box);
}

void SimPlaza::tellBoxGone(const OpenBox& box) {
    const bool mine = std::find(box.members.begin(), box.members.end(), _current) != box.members.end();
    if (!mine) return;
    const int boxCode = box.boxCode;
    later([boxCode](SimPlaza& p) {
        // Looked up when the step runs, as the box may be gone by then; the pointer is fetched
        // before removeBox because the event still carries the box.
        auto gone = p._rt.myself().FindGameBoxInfo(boxCode);
        if (!gone) return;
        p._rt.myself().removeBox(boxCode);
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_UPDATE_GAMEBOXINFO, {gone, false});
    });
}

// Adds one finished game to the box's entry in the shared round logs. The box must still be open,
// so for its last game this has to run before boxRoundPlayed, which closes it.
void SimPlaza::recordBoxRound(int boxCode, const std::vector<BoxSeat>& seats) {
    auto l = _world->lock();
    const auto box = findBox(boxCode);
    if (!box) return;
    World::Transaction t(*_world);
    json& web = _world->web();
    if (!web.is_object()) web = json::object();
    json& logs = web["roundLogs"];
    if (!logs.is_array()) logs = json::array();
    // The round-log cursor only grows: after every record kept so far.
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    int64_t stamp = nowMs;
    json* record = nullptr;
    for (json& r : logs) {
        if (!r.is_object()) continue;
        // With a clock at 5000 and a kept record stamped 5200, the new stamp is 5201.
        stamp = std::max(stamp, r.value("TimeStamp", int64_t{0}) + 1);
        if (r.value("BoxCode", 0) == boxCode) record = &r;
    }
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    if (!record) {
        logs.push_back({{"BoxCode", boxCode},
                        {"BeginTime", now},
                        {"GameId", box->gameId},
                        {"Players", json::array()},
                        {"GameRounds", json::array()},
                        {"PlayerIds", json::array()}});
        record = &logs.back();
    }
    json& players = (*record)["Players"];
    json& ids = (*record)["PlayerIds"];
    json roundPlayers = json::array();
    // Players are matched by their place in seats, not by user id, so the order has to stay the
    // same from game to game. Only PlayerIds goes by id, without bots or repeats.
    for (size_t i = 0; i < seats.size(); ++i) {
        const BoxSeat& seat = seats[i];
        if (players.size() <= i) players.push_back({{"Nickname", seat.nickname}, {"ScoreDiff", 0}});
        players[i]["Nickname"] = seat.nickname;
        // The player's entry holds the running total, the round's own entry just this score: 30
        // and then -10 leave 20 here.
        players[i]["ScoreDiff"] = players[i].value("ScoreDiff", int64_t{0}) + seat.score;
        roundPlayers.push_back({{"ScoreDiff", seat.score}});
        if (!seat.bot && std::find(ids.begin(), ids.end(), json(seat.userId)) == ids.end()) ids.push_back(seat.userId);
    }
    json& rounds = (*record)["GameRounds"];
    // Numbered from the rounds already kept: after two, box 100001 gets round 3 and the save id
    // 100001-3.
    const int current = static_cast<int>(rounds.size()) + 1;
    rounds.push_back({{"CurrentRound", current},
                      {"BeginTime", now},
                      {"GameSaveId", std::to_string(boxCode) + "-" + std::to_string(current)},
                      {"GameRoundsPlayers", std::move(roundPlayers)}});
    (*record)["TimeStamp"] = stamp;
    if (t.commit()) engine::cclogf("sim plaza: round %d of box %d is in the round logs", current, boxCode);
}

}  // namespace sim
