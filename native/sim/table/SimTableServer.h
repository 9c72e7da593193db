#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "native/sim/table/TableRound.h"
#include "native/table/GameTable.h"
#include "native/table/RoomSessionTable.h"
#include "native/table/TableServer.h"
#include "native/table/TableUser.h"

namespace sim {

struct TableOptions {
    int roomId = 0;
    int tableId = 1;
    int scoreType = 0;  // native::ScoreType
    uint32_t baseScore = 1;
    uint32_t fee = 0;  // taken from each seat's wealth per round in a wealth room
    // The room's entry range (maxScore 0: no upper bound); the bots bring
    // wealth within it, as any player who got in would.
    int64_t minScore = 0;
    int64_t maxScore = 0;
    int readyTime = 30;
    int outCardTime = 30;
    int ascendTime = 10;
    int protectRevoltTime = 10;
    int kickTime = 10;
    double botThinkSeconds = 1.0;
    // From a round's end until the bots get ready again.
    double roundPauseSeconds = 3.0;
    // The client deals its cards before it shows the first ascend choice.
    double dealSeconds = 4.2;
    // A client's own clock runs out first; then the server decides for it.
    double graceSeconds = 2.0;
    bool lookOnAllowed = false;
    // Fixed for tests; random otherwise.
    std::optional<uint64_t> seed;
    // The private room (game box) whose table this is; 0: a room's open table.
    int boxCode = 0;
    // The box's owner, as the table tells its seats.
    int64_t boxOwner = 0;
    // How long a seat may leave a request to dismiss the box unanswered;
    // silence counts as agreement.
    double voteSeconds = 300.0;
};

// One finished round, for the world's user store.
struct RoundSettlement {
    int roomId = 0;
    int tableId = 0;
    int scoreType = 0;
    uint32_t fee = 0;
    std::array<int64_t, 5> userIds{};
    std::array<bool, 5> bots{};
    std::array<int32_t, 5> scores{};
};

// What the ledger kept of a round, seat by seat: a refused seat kept nothing
// of it; the wealth a seat holds now, where the ledger keeps the user.
struct SettleResult {
    std::array<bool, 5> refused{};
    std::array<std::optional<int64_t>, 5> wealth{};
};

// Where the table settles wealth and scores; the simulated world plugs its
// user store in here and keeps what changed.
class WealthLedger {
public:
    // What a thrown item's charge comes to, as the card game reads an item result.
    enum ThrowCharge : int { THROW_CHARGED = 0, THROW_NO_WEALTH = 2, THROW_NOT_OWNED = 3 };

    virtual ~WealthLedger() = default;
    // Keeps the round before any seat is told of it.
    virtual SettleResult settle(const RoundSettlement& round) = 0;
    // The thrower pays for a throw: the price in wealth, or one item of its
    // own. A ledger that keeps no users lets every throw through.
    virtual int chargeThrow(int64_t userId, int itemId, int64_t price, bool payWithWealth) {
        (void)userId, (void)itemId, (void)price, (void)payWithWealth;
        return THROW_CHARGED;
    }
};

// The simulated card table: five seats held by local clients (through their
// room sessions' table parts, held weakly) or by bots, rounds refereed by
// TableRound. Every request is queued and handled on the table's own clock,
// which the main loop advances (attachToMainLoop) or a test steps; answers
// reach the clients at once when a request is handled, one change at a time.
// A client seat on auto-play, or one whose time ran out in play, is played by
// a bot until it asks to play again; a role choice that runs out takes the
// cautious answer.
class SimTableServer : public native::TableServer, public std::enable_shared_from_this<SimTableServer> {
public:
    using Observer = std::function<void(int chair, const native::ClientPacket&)>;

    explicit SimTableServer(TableOptions options);
    ~SimTableServer() override;

    const TableOptions& options() const { return _opt; }
    void setLedger(std::shared_ptr<WealthLedger> ledger) { _ledger = std::move(ledger); }
    // Told of every packet the table sends, before the clients get it.
    void setObserver(Observer f) { _observer = std::move(f); }
    // Told after each round has been settled.
    void setRoundObserver(std::function<void(SimTableServer&)> f) { _roundObserver = std::move(f); }
    // No round is dealt any more (a private room after its last round).
    void finish() { _finished = true; }
    bool finished() const { return _finished; }
    // Told once when the players of a private room agreed to dismiss it,
    // after the seats heard of it and before they are taken off the table.
    void setDismissObserver(std::function<void(SimTableServer&)> f) { _dismissObserver = std::move(f); }
    bool dismissed() const { return _dismissed; }
    // A request to dismiss the box is waiting for answers.
    bool voting() const { return _vote.has_value(); }
    // The box's round as its seats count it: the games dealt so far, the one
    // under way included (0 before the first).
    int currentRound() const;

    // Seats a client at that chair (any chair a bot holds when chair is
    // INVALID_CHAIR_ID); answers the chair, or -1 when there is none.
    int seatClient(const std::shared_ptr<native::RoomSessionTable>& link, int chair);
    // The client's seat goes back to a bot (which plays on any round under way).
    void vacate(const std::shared_ptr<native::RoomSessionTable>& link);
    // The client's connection is gone: a bot takes the seat as with vacate,
    // the others hear that the user left, and the client hears nothing more
    // (its requests have nowhere to go).
    void dropClient(const std::shared_ptr<native::RoomSessionTable>& link);
    int chairOf(const native::RoomSessionTable& link) const;
    int clientCount() const;
    bool hasBotSeat() const;
    const std::shared_ptr<native::GameTable>& table() const { return _table; }
    // Who holds a chair now (a bot's user when no client does), and whether a client does.
    std::shared_ptr<native::TableUser> seatUser(int chair) const;
    bool seatIsClient(int chair) const;

    // TableServer: each request is queued for the next turn of the clock.
    void frameInit(native::RoomSessionTable& link, bool lookon, const native::ClientPacket& packet) override;
    void gamePacket(native::RoomSessionTable& link, const native::ClientPacket& packet) override;
    void getReady(native::RoomSessionTable& link) override;
    void safeStandUp(native::RoomSessionTable& link) override;
    // A private room after its first game: the request to dismiss it goes to
    // the other seats; a bot agrees at once, a client answers (silence past
    // voteSeconds agrees). Every answer is told to the table; one refusal
    // ends the vote, and when every seat agreed the box is dismissed: the
    // game under way is void, the seats hear EVENT_GAME_DISMISS and each
    // client is taken off the table with the pre-dismissal kick. Elsewhere
    // (an open table, before the first game, a vote already running) the
    // request is logged and ignored.
    void standUpReq(native::RoomSessionTable& link, const std::string& text) override;
    void standUpAns(native::RoomSessionTable& link, int requesterChair, bool agree) override;
    void userChat(native::RoomSessionTable& link, int target, const std::string& text, int flags) override;
    // A thrown item changes the target's charm (a paid one costs the thrower
    // its price first) and every seat is told; a refusal goes to the thrower.
    void useInteractiveItem(native::RoomSessionTable& link, int itemId, int64_t targetUserId,
                            bool payWithWealth) override;

    // The clock. update runs what falls due within dt; runNext jumps to the
    // next pending task and runs it (false when nothing is pending).
    void update(double dt);
    bool runNext();
    double now() const { return _now; }
    size_t pending() const { return _tasks.size(); }
    void attachToMainLoop();

    // How many rounds the table deals in all (a match table's); -1: no limit.
    // A table at its limit takes ready seats but deals no more; raising the
    // limit deals at once when every seat is ready.
    void setRoundLimit(int limit);
    const TableRound& round() const { return _round; }
    int roundsPlayed() const { return _rounds; }
    const std::array<int32_t, 5>& totals() const { return _totals; }
    // The last round's scores as settled: the referee's, with each loss cut
    // to what the seat had at stake in a wealth room (money::capScores).
    const std::array<int32_t, 5>& settledScores() const { return _settled; }
    // Cards dealt in the current round (hands and extra cards), for checks.
    const Cards& dealt() const { return _dealt; }

private:
    struct Seat {
        std::weak_ptr<native::RoomSessionTable> link;
        bool client = false;
        std::shared_ptr<native::TableUser> user;
        bool ready = false;
        uint64_t botStep = 0;      // round step + 1 a bot decision is pending for
        uint64_t timeoutStep = 0;  // round step + 1 a time-out is pending for
    };

    void later(double delay, std::function<void(SimTableServer&)> fn);
    void enqueue(native::RoomSessionTable& link, std::function<void(SimTableServer&, int chair)> fn);
    void deliver(int chair, const native::ClientPacket& p);
    void deliverEvent(int eventType, const native::EventArgs& args);
    std::vector<std::shared_ptr<native::RoomSessionTable>> links() const;

    void seatBot(int chair);
    void markReady(int chair);
    // Wealth rooms: every seat below the deal's minimum is dealt out. A
    // client is kicked (the low-wealth reason) and a bot takes its seat; a
    // bot is topped up again. False when a seat changed hands.
    bool dealOutPoorSeats();
    void kick(int chair, int64_t reason);
    void startRound();
    void endRound();
    void afterChange();
    void scheduleDecisions();
    double decisionSeconds(TableRound::Choice c) const;
    int leftTime() const;
    void botAct(int chair, uint64_t step);
    void timeOut(int chair, uint64_t step);
    void handlePacket(int chair, const native::ClientPacket& p);
    std::string outCard(int chair, const native::ClientPacket& p);
    std::string flagPacket(int chair, const native::ClientPacket& p);
    void answerInit(native::RoomSessionTable& link, int chair);
    void refuse(int chair, int sub, const std::string& why) const;
    // Private rooms: the box figures every client seat reads from its frame.
    void shareBoxInfo(int round);
    void shareBoxInfo() { shareBoxInfo(currentRound()); }
    void startVote(int chair, const std::string& text);
    void answerVote(int chair, bool agree, uint64_t vote, bool bySilence);
    void dismissBox();

    TableOptions _opt;
    std::mt19937_64 _rng;
    TableRound _round;
    std::shared_ptr<native::GameTable> _table;
    std::array<Seat, 5> _seats;
    std::vector<std::weak_ptr<native::RoomSessionTable>> _lookers;
    std::shared_ptr<WealthLedger> _ledger;
    Observer _observer;
    std::array<int32_t, 5> _totals{};
    std::array<int32_t, 5> _settled{};
    // Each seat's user and wealth when the round was dealt, for the cap.
    std::array<int64_t, 5> _dealtIds{};
    std::array<int64_t, 5> _dealtWealth{};
    std::array<bool, 5> _dealtClient{};
    Cards _dealt;
    int _rounds = 0;
    int _candidate = -1;
    int64_t _botIds = 0;
    // Ordered by due time, then by the order they were queued.
    std::map<std::pair<double, uint64_t>, std::function<void(SimTableServer&)>> _tasks;
    uint64_t _taskSeq = 0;
    double _now = 0;
    uint64_t _lastStep = 0;
    double _stepStarted = 0;
    double _stepSeconds = 0;
    uint64_t _dealStep = 0;
    bool _attached = false;
    std::function<void(SimTableServer&)> _roundObserver;
    bool _finished = false;
    int _roundLimit = -1;
    struct Vote {
        uint64_t id = 0;
        int requester = -1;
        std::array<bool, 5> agreed{};
    };
    std::optional<Vote> _vote;
    uint64_t _voteSeq = 0;
    bool _dismissed = false;
    std::function<void(SimTableServer&)> _dismissObserver;
};

}  // namespace sim
