// The rounds of SimTableServer: readiness, the deal, decisions of bots and
// clients, time-outs, client packets and the settlement.
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "native/Defines.h"
#include "native/sim/table/SimTableServer.h"
#include "native/sim/table/TableBot.h"
#include "native/sim/table/TableMoney.h"
#include "native/sim/table/TableRules.h"
#include "native/table/ByteArchive.h"
#include "native/table/GameFrame.h"

namespace sim {

using native::ByteArchive;
using native::ClientPacket;
using native::GameFrame;
using native::TableUser;
using Choice = TableRound::Choice;

namespace {
constexpr int kSeats = rules::SEATS;
// Told to a seat whose round the ledger refused.
constexpr const char* kRoundNotKeptText = "本局结算未能保存，您的金蛋没有变化，请稍后再试！";
}  // namespace

// Counts a seat as ready only between rounds and while the box is still open; a repeated ready has
// no effect. The last seat to get ready queues the deal instead of dealing inside this call, so
// startRound checks everything again when it runs.
void SimTableServer::markReady(int chair) {
    Seat& s = _seats[chair];
    if (_finished || s.ready || _round.scene() != scene::FREE) return;
    s.ready = true;
    s.user->SetUserState(TableUser::US_READY);
    deliverEvent(GameFrame::EVENT_USER_READY, {s.user});
    if (std::all_of(_seats.begin(), _seats.end(), [](const Seat& x) { return x.ready; }))
        later(0, [](SimTableServer& t) { t.startRound(); });
}

// A negative limit means no limit. The deal is tried again because a full, ready table may be
// waiting on the old limit: with 2 rounds played and a limit of 2 nothing is dealt, and raising it
// to 3 lets the next round start.
void SimTableServer::setRoundLimit(int limit) {
    _roundLimit = limit;
    later(0, [](SimTableServer& t) { t.startRound(); });
}

// Deals a round if the table can still play one. It may be called when there is nothing to do,
// since a running round, a reached limit or a seat not ready simply ends the call.
void SimTableServer::startRound() {
    if (_round.scene() != scene::FREE) return;
    if (_roundLimit >= 0 && _rounds >= _roundLimit) return;
    if (!std::all_of(_seats.begin(), _seats.end(), [](const Seat& x) { return x.ready; })) return;
    // A kicked seat's bot gets ready on its own; the deal waits for it.
    if (!dealOutPoorSeats()) return;
    for (int c = 0; c < kSeats; ++c) {
        // Records who holds each seat at the deal. endRound compares these with the holders at the
        // end to find the seats that changed hands.
        _dealtIds[c] = _seats[c].user->GetId();
        _dealtWealth[c] = _seats[c].user->GetWealth();
        _dealtClient[c] = _seats[c].client;
    }
    Cards deck = rules::deck();
    // Fisher-Yates on the table's own generator, so a seed gives the same deal everywhere.
    for (size_t i = deck.size() - 1; i > 0; --i) std::swap(deck[i], deck[_rng() % (i + 1)]);
    _dealt = deck;
    std::array<Cards, 5> hands;
    // Deals one card to each chair in turn, so card 7 of the shuffled deck goes to chair 2. The
    // cards left after the full hands become the extras.
    for (int i = 0; i < kSeats * rules::HAND_CARDS; ++i) hands[i % kSeats].push_back(deck[i]);
    Cards extras(deck.begin() + kSeats * rules::HAND_CARDS, deck.end());
    // The first round draws the candidate at random and later rounds move it one chair on,
    // wrapping from 4 to 0. The draw comes after the shuffle on the same generator, so changing
    // the order changes what a seed gives.
    _candidate = _candidate < 0 ? static_cast<int>(_rng() % kSeats) : (_candidate + 1) % kSeats;
    for (Seat& s : _seats) {
        // Cleared at the deal, so the next round needs every seat to get ready again.
        s.ready = false;
        s.user->SetUserState(TableUser::US_PLAY);
    }
    // The seats read the box's new round when they hear of the deal.
    shareBoxInfo(_rounds + 1);
    _round.start(std::move(hands), std::move(extras), _candidate, _opt.baseScore);
    // Remembers the step that follows the deal; bots and the ascend choice get the extra dealing
    // time only in that step.
    _dealStep = _round.step();
    afterChange();
}

// Closes a round in a fixed order: cap the losses, settle with the ledger, cancel refused seats,
// add the totals, send the result, then update the users. Later stages read _settled, so a change
// to the scores belongs before the totals.
void SimTableServer::endRound() {
    const bool wealth = _opt.scoreType == native::ScoreType::WEALTH;
    _settled = _round.scores();
    if (wealth) {
        std::array<int64_t, 5> stake{};
        for (int c = 0; c < kSeats; ++c) {
            const bool same = _dealtIds[c] == _seats[c].user->GetId();
            // A client who left mid-round stakes what it had at the deal; a seat
            // taken over mid-round stakes what its new holder has.
            const int64_t now = !same && _dealtClient[c] ? _dealtWealth[c] : _seats[c].user->GetWealth();
            const int64_t atDeal = same ? _dealtWealth[c] : now;
            stake[c] = money::atStake(atDeal, now, _opt.fee);
        }
        _settled = money::capScores(_round.scores(), stake);
        if (_settled != _round.scores())
            engine::cclogf("sim table %d: losses cut to the seats' wealth: %d %d %d %d %d", _opt.tableId, _settled[0],
                           _settled[1], _settled[2], _settled[3], _settled[4]);
    }
    // The round is kept before anyone is told of it. A client who left mid-round
    // was played by a bot to the end and answers for the round as dealt.
    RoundSettlement settlement{_opt.roomId, _opt.tableId, _opt.scoreType, _opt.fee, {}, {}, _settled};
    for (int c = 0; c < kSeats; ++c) {
        // If client 42 was dealt in and bot 7 holds the seat now, the settlement names 42 and does
        // not mark it a bot, so the ledger still charges 42. A client who took over a bot's seat
        // answers under its own id.
        const bool leaver = _dealtClient[c] && _dealtIds[c] != _seats[c].user->GetId();
        settlement.userIds[c] = leaver ? _dealtIds[c] : _seats[c].user->GetId();
        settlement.bots[c] = !leaver && !_seats[c].client;
    }
    SettleResult kept;
    if (_ledger) kept = _ledger->settle(settlement);
    for (int c = 0; c < kSeats; ++c) {
        if (!kept.refused[c]) continue;
        engine::cclogf("sim table %d: the round of chair %d was not kept; it counts nothing", _opt.tableId, c);
        // Zeroed before the totals and the result packet are made, so both show nothing for this
        // seat. The other seats keep their scores.
        _settled[c] = 0;
    }
    const auto& scores = _settled;
    for (int c = 0; c < kSeats; ++c) _totals[c] += scores[c];
    std::array<Cards, 5> remaining;
    for (int c = 0; c < kSeats; ++c) remaining[c] = _round.hand(c);
    shareBoxInfo(_rounds + 1);
    deliver(-1, packets::gameEnd(0, remaining, scores, _totals));
    // Raised only after shareBoxInfo, which passes _rounds + 1 as the number of the round just
    // ended.
    ++_rounds;
    for (int c = 0; c < kSeats; ++c) {
        Seat& s = _seats[c];
        // False where a leaver was settled: the bot now in the seat must not take on the leaver's
        // result.
        const bool sameHolder = settlement.userIds[c] == s.user->GetId();
        if (wealth) {
            // The ledger's own figure wins when there is one. Without it, as for bots under
            // WorldLedger, the sum is done here: wealth 1000, score 50 and fee 10 give 1040. A
            // refused seat without a figure keeps what it had.
            if (kept.wealth[c] && sameHolder)
                s.user->SetWealth(*kept.wealth[c]);
            else if (!kept.refused[c] && sameHolder)
                s.user->SetWealth(s.user->GetWealth() + scores[c] - _opt.fee);
            s.user->SetUpdatedFields(native::UserGameFields::WEALTH | native::UserGameFields::STATUS);
        } else {
            if (sameHolder) s.user->SetScore(s.user->GetScore() + scores[c]);
            s.user->SetUpdatedFields(native::UserGameFields::SCORE | native::UserGameFields::STATUS);
        }
        s.user->SetUserState(TableUser::US_SIT);
        if (!kept.refused[c] || !s.client) continue;
        if (auto l = s.link.lock())
            l->deliverEvent(GameFrame::EVENT_SYS_MSG, {int64_t{0}, int64_t{0}, std::string(kRoundNotKeptText)});
    }
    // A loop of its own, so all seats have their new figures and state before the first update
    // goes out.
    for (int c = 0; c < kSeats; ++c) deliverEvent(GameFrame::EVENT_USER_UPDATE, {_seats[c].user});
    if (_roundObserver) _roundObserver(*this);
    // Told at once, under the round's result, rather than at a ready that cannot be dealt.
    dealOutPoorSeats();
    // Bots get ready by themselves after the pause; clients have to ask. The seat is checked again
    // when the timer fires, because a client may have sat down meanwhile and must not be made
    // ready unasked.
    for (int c = 0; c < kSeats; ++c) {
        if (_seats[c].client) continue;
        later(_opt.roundPauseSeconds + _opt.botThinkSeconds, [c](SimTableServer& t) {
            if (!t._seats[c].client) t.markReady(c);
        });
    }
}

// Has to follow each change to the round, from a packet, a bot or a time-out. It either settles a
// finished round or sets the timers for whoever must decide next; without it the table would stand
// still.
void SimTableServer::afterChange() {
    if (_round.over() && _round.scene() == scene::FREE) {
        endRound();
        return;
    }
    scheduleDecisions();
}

double SimTableServer::decisionSeconds(Choice c) const {
    switch (c) {
        case Choice::ASCEND:
            // The first ascend choice also covers the dealing: with 10 seconds to choose and 3 for
            // the deal, the seat has 13.
            return _opt.ascendTime + (_round.step() == _dealStep ? _opt.dealSeconds : 0.0);
        case Choice::ALONE:
        case Choice::PROTECT:
        case Choice::REVOLT:
            return _opt.protectRevoltTime;
        case Choice::KICK:
            return _opt.kickTime;
        case Choice::PLAY:
            return _opt.outCardTime;
        default:
            return 0;
    }
}

// Whole seconds left, rounded up and never negative: a 15-second step begun at 100 shows 3 at
// 112.4 and 0 from 115 on.
int SimTableServer::leftTime() const {
    const double left = _stepStarted + _stepSeconds - _now;
    return std::max(0, static_cast<int>(std::ceil(left)));
}

void SimTableServer::scheduleDecisions() {
    // A client whose session is gone leaves its seat to a bot.
    for (int c = 0; c < kSeats; ++c) {
        const auto l = _seats[c].link.lock();
        // Done before the timers are set, because the loop below reads the client flag to choose
        // between a bot's move and a client's time-out.
        if (_seats[c].client && (!l || !l->session())) seatBot(c);
    }
    if (_round.scene() == scene::FREE) return;
    const uint64_t step = _round.step();
    for (int c = 0; c < kSeats; ++c) {
        const Choice choice = _round.choiceOf(c);
        if (choice == Choice::NONE) continue;
        // The clock starts once per step. Calling this again within the same step, say after a
        // seat switches auto-play, does not give the players more time.
        if (step != _lastStep) {
            _lastStep = step;
            _stepStarted = _now;
            _stepSeconds = decisionSeconds(choice);
        }
        Seat& s = _seats[c];
        const bool byBot = !s.client || (choice == Choice::PLAY && _round.tuoGuanOf(c));
        // Keeps one bot timer per seat and step. The mark is the step plus one, so it is never 0,
        // even for step 0.
        if (byBot && s.botStep != step + 1) {
            s.botStep = step + 1;
            const double think = _opt.botThinkSeconds + (step == _dealStep ? _opt.dealSeconds : 0.0);
            later(think, [c, step](SimTableServer& t) { t.botAct(c, step); });
        }
        // The grace comes on top of the time shown: with 15 seconds and a grace of 2 the time-out
        // fires at 17, though leftTime reads 0 from 15. A client on auto-play has this timer as
        // well as the bot's.
        if (s.client && s.timeoutStep != step + 1) {
            s.timeoutStep = step + 1;
            later(decisionSeconds(choice) + _opt.graceSeconds, [c, step](SimTableServer& t) { t.timeOut(c, step); });
        }
    }
}

// Plays one decision for a bot, or for a client on auto-play. The step given when the timer was
// set must still be the current one, so a late timer cannot act on a newer decision.
void SimTableServer::botAct(int chair, uint64_t step) {
    const Choice choice = _round.choiceOf(chair);
    if (_round.step() != step || choice == Choice::NONE) return;
    const Seat& s = _seats[chair];
    // A client who turned auto-play off while the bot was thinking makes the move itself.
    if (s.client && !(choice == Choice::PLAY && _round.tuoGuanOf(chair))) return;
    const Cards& hand = _round.hand(chair);
    std::string why;
    switch (choice) {
        case Choice::ASCEND:
            why = _round.ascend(chair, bot::ascend(hand, _rng));
            // If the round refuses the bot's chosen answer, true is tried instead, the same answer
            // a time-out gives.
            if (!why.empty()) why = _round.ascend(chair, true);
            break;
        case Choice::ALONE:
        case Choice::PROTECT:
            why = _round.protectRevolt(chair, bot::openly(_rng));
            break;
        case Choice::REVOLT:
            why = _round.protectRevolt(chair, bot::revolt(hand, _rng));
            break;
        case Choice::KICK:
            why = _round.kick(chair, bot::kick(_rng));
            break;
        case Choice::PLAY: {
            // The second argument tells the bot whether it leads, which is when no chair holds the
            // trick. An empty answer means it has nothing to put down and passes.
            const Cards cards = bot::play(hand, _round.turnWin() == NO_CHAIR, _round.trick());
            why = cards.empty() ? _round.pass(chair) : _round.play(chair, cards);
            break;
        }
        default:
            break;
    }
    if (!why.empty()) engine::cclogf("sim table %d: bot of chair %d failed: %s", _opt.tableId, chair, why.c_str());
    afterChange();
}

// Decides for a client who let the time run out: true for ascend and false for the other yes-or-no
// choices. It does nothing if the step has moved on or a bot has taken the seat.
void SimTableServer::timeOut(int chair, uint64_t step) {
    const Choice choice = _round.choiceOf(chair);
    if (_round.step() != step || choice == Choice::NONE || !_seats[chair].client) return;
    engine::cclogf("sim table %d: chair %d ran out of time", _opt.tableId, chair);
    switch (choice) {
        case Choice::ASCEND:
            _round.ascend(chair, true);
            break;
        case Choice::ALONE:
        case Choice::PROTECT:
        case Choice::REVOLT:
            _round.protectRevolt(chair, false);
            break;
        case Choice::KICK:
            _round.kick(chair, false);
            break;
        case Choice::PLAY:
            // As the client does it: a seat that could have beaten the table
            // (a lead always can) goes to auto-play; one that could not only
            // passes.
            if (_round.turnWin() != NO_CHAIR && rules::hints(_round.hand(chair), _round.trick()).empty()) {
                _round.pass(chair);
                break;
            }
            // Auto-play must be on before botAct is called, which otherwise turns away a client's
            // seat. botAct calls afterChange itself, hence the return instead of a break.
            if (!_round.tuoGuanOf(chair)) _round.tuoGuan(chair, true);
            return botAct(chair, step);
        default:
            return;
    }
    afterChange();
}

// Reads a 16-bit count and then one byte per card, each a position in the seat's hand. Count 2
// with positions 0 and 3 plays the first and fourth cards. The result is empty on success,
// otherwise the reason for refusal.
std::string SimTableServer::outCard(int chair, const ClientPacket& p) {
    ByteArchive ar(p, ByteArchive::ENCODE_GB2312);
    const uint16_t n = ar.ReadUInt16();
    const Cards& hand = _round.hand(chair);
    std::vector<bool> taken(hand.size(), false);
    Cards cards;
    for (uint16_t i = 0; i < n && ar.ok(); ++i) {
        const uint8_t pos = ar.ReadUInt8();
        if (!ar.ok()) break;
        // Checks the position against the hand before it is used as an index, and stops one card
        // from being played twice in a packet.
        if (pos >= hand.size() || taken[pos]) return "position " + std::to_string(pos) + " names no card of the hand";
        taken[pos] = true;
        cards.push_back(hand[pos]);
    }
    // A count larger than the bytes sent fails the read, and a smaller one leaves bytes over;
    // either way no card is played.
    if (!ar.ok() || ar.remaining() != 0) return "malformed play";
    return _round.play(chair, cards);
}

std::string SimTableServer::flagPacket(int chair, const ClientPacket& p) {
    ByteArchive ar(p, ByteArchive::ENCODE_GB2312);
    const bool flag = ar.ReadBoolean();
    // Nothing is applied from a packet that is too short or too long.
    if (!ar.ok() || ar.remaining() != 0) return "malformed packet";
    switch (p.GetSubOpcode()) {
        case opcode::SUB_C_DELEGATE:
            return _round.tuoGuan(chair, flag);
        case opcode::SUB_C_ASCEND:
            return _round.ascend(chair, flag);
        case opcode::SUB_C_PROTECT_REVOLT:
            return _round.protectRevolt(chair, flag);
        // Stands for SUB_C_KICK, the only other opcode handlePacket sends here. A new flag opcode
        // needs a case of its own, or it would be taken as a kick.
        default:
            return _round.kick(chair, flag);
    }
}

// Sends each packet to its reader and collects the reason for a refusal, where empty means the
// round accepted it. A refused packet returns before afterChange, so no timers are set for it.
void SimTableServer::handlePacket(int chair, const ClientPacket& p) {
    const int sub = p.GetSubOpcode();
    std::string why;
    switch (sub) {
        case opcode::SUB_C_SHORT_MSG: {
            ByteArchive ar(p, ByteArchive::ENCODE_GB2312);
            const int n = ar.ReadUInt8();
            if (!ar.ok() || n < 1 || n > 16) return refuse(chair, sub, "no such emoticon");
            // An emoticon numbered 1 to 16 is passed on without touching the round, so it returns
            // without afterChange.
            deliver(-1, packets::shortMsg(chair, n));
            return;
        }
        case opcode::SUB_C_DELEGATE:
        case opcode::SUB_C_ASCEND:
        case opcode::SUB_C_PROTECT_REVOLT:
        case opcode::SUB_C_KICK:
            why = flagPacket(chair, p);
            break;
        case opcode::SUB_C_OUT_CARD:
            why = outCard(chair, p);
            break;
        case opcode::SUB_C_PASS:
            // A pass has no content, so a body of any length makes it malformed.
            why = p.size() == 0 ? _round.pass(chair) : "malformed packet";
            break;
        default:
            why = "unknown packet";
    }
    if (!why.empty()) return refuse(chair, sub, why);
    afterChange();
}

}  // namespace sim
