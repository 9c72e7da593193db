#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "native/RoomSession.h"
#include "native/sim/World.h"
#include "native/table/RoomSessionTable.h"

namespace sim {

class SimRooms;
class SimTableServer;

// What the match room server answers, as the client reads it.
namespace match {
enum Stage : int { NOTOPEN = 0, PREPARE = 1, ACCEPTSIGN = 2, MATCHING = 3, ENDING = 4 };
enum Mode : int { MODE_NONE = 0, MODE_NORMAL = 1, MODE_LOOP = 2 };
enum FeeType : int { FEE_WEALTH = 1, FEE_ITEM = 2, FEE_UNACCEPT = 3, FEE_CONTINUE = 4, FEE_DIAMOND = 5 };
enum SignCode : int {
    SIGN_OK = 0,
    SIGN_PREPARE = 1,
    SIGN_MATCHING = 2,
    SIGN_NO_QUALIFICATION = 3,
    SIGN_WEALTH_LOCKED = 4,
    SIGN_WEALTH_NOT_ENOUGH = 5,
    SIGN_ITEM_NOT_ENOUGH = 6,
    SIGN_HAS_NO_ITEM = 7,
    SIGN_ENDED = 8,
    SIGN_NO_INSTANCE = 9,
    // The room takes one matcher per client (a second sign-up), or the instance is full.
    SIGN_MATCHERS_FULL = 10,
    SIGN_DIAMOND_NOT_ENOUGH = 12,
};
enum QuitCode : int { QUIT_OK = 0, QUIT_NOT_ALLOW = 1, QUIT_MATCHING = 2, QUIT_FAILED = 3 };
// Where a user's sign-ups are kept in the world: the user's saved records
// (WorldUser::web) under this key, room id -> {"instance", "fee"}.
inline constexpr const char* kSignUpsKey = "MatchSignUps";
// The rooms the user is signed up for, from the world's records.
std::vector<int64_t> signedRooms(const WorldUser& u);
}  // namespace match

// One place's prize of a match: places first..last get the change.
struct MatchPrize {
    int firstPlace = 1;
    int lastPlace = 1;
    Change change;
};

// A match room's schedule and rules, the "match" record of a room in
// res/sim/rooms.json.
struct MatchConfig {
    int mode = match::MODE_NORMAL;
    int signMode = 2;   // 2: the match says how many players it needs
    int signValue = 5;  // the players it needs (bots fill the tables)
    int feeType = 0;    // 0: free
    int64_t feeValue = 0;
    int feeCount = 1;  // items of an item fee
    double prepareSeconds = 10;
    double acceptSignSeconds = 330;
    double matchingSeconds = 900;  // the longest a match plays; then it ends as it stands
    double endingSeconds = 10;
    int minSignStageEndingMins = 0;
    int rounds = 1;       // rounds each match table plays
    int maxMatchers = 0;  // 0: no limit
    uint32_t roomOption = 0;
    std::vector<MatchPrize> prizes;

    // Throws nlohmann::json::exception or std::invalid_argument on a bad record.
    static MatchConfig parse(const nlohmann::json& j);
    // The prizes in the match list's reward-text form: one line per place,
    // "1 <wealth>5000 <ticket>5".
    std::string rewardText() const;
    // What the fee takes (a negative change); empty for a free match.
    Change fee() const;
};

// One match room of the simulated world: its instances and their stages on
// the match's own clock, the sign-ups (kept in the world), the notices, the
// match tables and the prizes. Shared by every session of the room.
class SimMatch : public std::enable_shared_from_this<SimMatch> {
public:
    SimMatch(SimRooms& rooms, int roomId, MatchConfig config);
    ~SimMatch();

    int roomId() const { return _roomId; }
    const MatchConfig& config() const { return _cfg; }
    const std::shared_ptr<native::Match>& match() const { return _match; }
    double now() const { return _now; }
    // The server's time: the moment the match came up plus its clock.
    native::NativeTime serverTime() const;
    // The instance by index, or nullptr.
    std::shared_ptr<native::MatchInstance> instance(int index) const;

    // The clock: runs every stage change and notice due within dt.
    void update(double dt);
    void attachToMainLoop();

    // Sessions (the room server's side).
    void join(native::RoomSession& session, int64_t userId);
    void leave(native::RoomSession& session);
    int sign(native::RoomSession& session);
    int quit(native::RoomSession& session);
    void confirmEntry(native::RoomSession& session);
    void matchTable(native::RoomSession& session);
    // Seats a matcher at a table of the match; answers the sit-down code.
    int sitDown(native::RoomSession& session);

    // The users signed up for an instance, and those who play it.
    std::set<int64_t> signedUsers(int index) const;
    std::set<int64_t> matchers(int index) const;

private:
    struct Inst {
        std::shared_ptr<native::MatchInstance> pub;
        double stageEnds = 0;
        std::set<int64_t> signedUp, matchers, finished, confirmed;
        bool notice5 = false, notice1 = false;
        bool closed = false;
        std::map<int64_t, int> chairs;  // the chair each matcher last sat at
        std::map<int64_t, std::weak_ptr<native::RoomSessionTable>> links;
        std::map<int64_t, std::shared_ptr<SimTableServer>> tables;  // by matcher
    };
    struct Member {
        std::weak_ptr<native::RoomSession> session;
        int64_t userId = 0;
    };

    Inst* inst(int index);
    Inst* newest();
    Inst& open(int stage, double seconds);
    void restoreSignUps();
    void runDue();
    double nextDue() const;
    void enterStage(Inst& i, int stage, double seconds);
    void startMatching(Inst& i);
    void endMatching(Inst& i);
    void closeInstance(Inst& i);
    void checkTables(Inst& i);
    void finish(Inst& i, int64_t userId, int place);
    void makeMatcher(Inst& i, int64_t userId);
    std::shared_ptr<SimTableServer> tableFor(Inst& i, int64_t userId);
    void refreshPrepare();
    void refreshRoomInfo(bool announce);
    void refreshRemain();
    // The session user of every session of that user, and what they hear.
    void updateUser(int64_t userId, const std::function<void(native::SessionUser&)>& change);
    void notify(int64_t userId, int event, const native::EventArgs& args);
    // The wealth the world now keeps for the user, on the table user of each
    // of the user's sessions (the seat the match table shows), after a fee,
    // a refund or a prize went through the ledger.
    void syncWealth(int64_t userId);
    void broadcastStatus(const Inst& i);
    void sendNotice(Inst& i, int minutes, uint32_t flags);
    // The world's record of the user's sign-up here; null without one.
    nlohmann::json* keptSignUp(WorldUser& u);
    std::shared_ptr<World> world() const;

    SimRooms& _rooms;
    int _roomId;
    MatchConfig _cfg;
    std::shared_ptr<native::Match> _match;
    std::deque<Inst> _insts;  // by index; a deque keeps references as it grows
    std::vector<Member> _members;
    double _now = 0;
    native::NativeTime _startedAt;
    bool _restored = false;
    bool _attached = false;
    std::weak_ptr<native::RoomInfo> _shownInfo;
};

// The room server of one session of a match room.
class SimMatchServer : public native::RoomServer {
public:
    SimMatchServer(std::shared_ptr<SimRooms> rooms, std::shared_ptr<SimMatch> match);
    void connect(native::RoomSession& session) override;
    void close(native::RoomSession& session) override;
    void login(native::RoomSession& session, int kind, const std::vector<std::string>& args) override;
    void request(native::RoomSession& session, const std::string& what) override;
    void sitDown(native::RoomSession& session, int tableId, int chairId, const std::string& password) override;

private:
    std::shared_ptr<SimRooms> _rooms;
    std::shared_ptr<SimMatch> _match;
};

}  // namespace sim
