// The private-room side of SimTableServer: the box figures the seats read and
// the players' vote to dismiss the box before its last round.
#include <algorithm>

#include "engine/base/Log.h"
#include "native/sim/table/SimTableServer.h"
#include "native/table/GameFrame.h"

namespace sim {

using native::GameFrame;
using native::RoomSessionTable;
using native::TableUser;

namespace {
constexpr int kSeats = rules::SEATS;
// The card game's kick reason for a box its players dismissed early; the
// dismissal notice carries the same reason.
constexpr int64_t kKickBoxPredismiss = 15;
// An answer as the card game reads it.
constexpr int64_t kAnswerAgreed = 0;
constexpr int64_t kAnswerRefused = 1;
}  // namespace

// Finished games plus the one under way: after 3 finished games this gives 3 between games and 4
// while the next is played. It is 0 until the first deal, which startVote relies on to turn down
// an early request.
int SimTableServer::currentRound() const {
    return _rounds + (_round.scene() != scene::FREE ? 1 : 0);
}

// The round is passed in rather than read from currentRound, because startRound calls this before
// the new game has started and endRound before _rounds goes up. A box code of 0 marks an ordinary
// table, which has no box figures to share.
void SimTableServer::shareBoxInfo(int round) {
    if (_opt.boxCode == 0) return;
    const std::vector<int64_t> totals(_totals.begin(), _totals.end());
    for (const Seat& s : _seats)
        if (auto l = s.client ? s.link.lock() : nullptr) l->setBoxInfo(round, _opt.boxOwner, totals);
}

void SimTableServer::standUpReq(RoomSessionTable& link, const std::string& text) {
    // The text is captured by value, since the queued call may outlive the caller's string. The
    // chair may arrive negative, which startVote turns down.
    enqueue(link, [text](SimTableServer& t, int chair) { t.startVote(chair, text); });
}

void SimTableServer::standUpAns(RoomSessionTable& link, int requesterChair, bool agree) {
    enqueue(link, [requesterChair, agree](SimTableServer& t, int chair) {
        if (chair < 0) return;
        if (!t._vote) {
            engine::cclogf("sim table %d: an answer from chair %d with no dismissal asked for, ignored",
                           t._opt.tableId, chair);
            return;
        }
        // The answer must name the chair that asked in the present vote, so an answer meant for an
        // earlier request by another chair is not counted in this one.
        if (requesterChair != t._vote->requester) {
            engine::cclogf("sim table %d: chair %d answers a request of chair %d, but chair %d asked; ignored",
                           t._opt.tableId, chair, requesterChair, t._vote->requester);
            return;
        }
        t.answerVote(chair, agree, t._vote->id, false);
    });
}

// Opens a vote in which the requester already counts as agreeing, so with five seats four more
// agreements are needed. Each other seat gets a timer that ends in answerVote, so silence cannot
// hold the vote open.
void SimTableServer::startVote(int chair, const std::string& text) {
    const auto ignore = [&](const char* why) {
        engine::cclogf("sim table %d: a request to dismiss from chair %d %s; ignored", _opt.tableId, chair, why);
    };
    if (chair < 0) return ignore("that holds no seat");
    if (_opt.boxCode == 0) return ignore("at a table that is no private room");
    if (_finished) return ignore("after the box ended");
    if (currentRound() < 1) return ignore("before the box's first game");
    if (_vote) return ignore("while a vote is under way");
    Vote vote;
    // Each vote has a fresh number, and the timers below carry it. A timer left over from vote 1
    // then finds vote 2 under way and does nothing.
    vote.id = ++_voteSeq;
    vote.requester = chair;
    vote.agreed[chair] = true;
    _vote = vote;
    engine::cclogf("sim table %d: chair %d asks to dismiss box %d", _opt.tableId, chair, _opt.boxCode);
    const auto requester = _seats[chair].user;
    const uint64_t id = vote.id;
    for (int c = 0; c < kSeats; ++c) {
        if (c == chair) continue;
        if (!_seats[c].client) {
            // A bot at a friends' table always agrees.
            later(_opt.botThinkSeconds, [c, id](SimTableServer& t) { t.answerVote(c, true, id, false); });
            continue;
        }
        if (auto l = _seats[c].link.lock()) l->deliverEvent(GameFrame::EVENT_STAND_UP_REQ, {requester, text});
        later(_opt.voteSeconds, [c, id](SimTableServer& t) { t.answerVote(c, true, id, true); });
    }
}

// Common end of players' answers, bots' answers and silence timers. An answer to a closed vote, or
// a second one from the same chair, changes nothing; so the silence timer of a seat that has
// already answered needs no cancelling.
void SimTableServer::answerVote(int chair, bool agree, uint64_t vote, bool bySilence) {
    if (!_vote || _vote->id != vote || chair == _vote->requester || _vote->agreed[chair]) return;
    const auto user = _seats[chair].user;
    if (!agree) {
        engine::cclogf("sim table %d: chair %d refuses to dismiss box %d", _opt.tableId, chair, _opt.boxCode);
        // One refusal ends the whole vote, whatever the others said, and a new request may follow
        // at once. The refusal event names the user who refused, while the agreement event below
        // carries an empty user.
        _vote.reset();
        deliverEvent(GameFrame::EVENT_STAND_UP_ANS, {kAnswerRefused, user});
        return;
    }
    if (bySilence) engine::cclogf("sim table %d: chair %d did not answer; counted as agreeing", _opt.tableId, chair);
    _vote->agreed[chair] = true;
    deliverEvent(GameFrame::EVENT_STAND_UP_ANS, {kAnswerAgreed, std::shared_ptr<TableUser>()});
    if (std::all_of(_vote->agreed.begin(), _vote->agreed.end(), [](bool a) { return a; })) dismissBox();
}

void SimTableServer::dismissBox() {
    _vote.reset();
    // Set before anyone is told: from here markReady takes no seat and startVote no request.
    _finished = true;
    _dismissed = true;
    engine::cclogf("sim table %d: every seat agreed; box %d is dismissed after %d games", _opt.tableId,
                   _opt.boxCode, _rounds);
    if (_round.scene() != scene::FREE) {
        // The game under way counts for nobody: nothing is settled of it.
        engine::cclogf("sim table %d: the game under way is void", _opt.tableId);
        // Replacing the round drops its hands and scores without passing through endRound, so
        // neither the totals nor _rounds change.
        _round = TableRound([this](int c, const native::ClientPacket& p) { deliver(c, p); });
        for (Seat& s : _seats) {
            s.ready = false;
            s.user->SetUserState(TableUser::US_SIT);
        }
    }
    deliverEvent(GameFrame::EVENT_GAME_DISMISS, {kKickBoxPredismiss});
    if (_dismissObserver) _dismissObserver(*this);
    // Kicks come last, so the notice and the observer still find the clients in their seats. Bots
    // are not kicked.
    for (int c = 0; c < kSeats; ++c)
        if (_seats[c].client) kick(c, kKickBoxPredismiss);
}

}  // namespace sim
