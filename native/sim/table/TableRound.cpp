/*
 * Referees a round as a state machine: _scene names the phase, choiceOf derives from it what a
 * seat may decide, and the deciding actions refuse what choiceOf does not offer. start opens the
 * ascend scene; once a seat ascends come protect and revolt, then a kick scene or play at once,
 * and the last needed card leads to finish. _step moves on when a new turn or scene opens, so a
 * decision scheduled for an earlier one can be told apart.
 */
#include "native/sim/table/TableRound.h"

#include <algorithm>
#include <numeric>

namespace sim {

namespace {

constexpr int kSeats = rules::SEATS;

bool isChair(int c) {
    return c >= 0 && c < kSeats;
}

}  // namespace

// The candidate must be a chair from 0 to 4: with any other value choiceOf offers nobody the
// ascend choice and the round stands still.
void TableRound::start(std::array<Cards, 5> hands, Cards extras, int candidate, uint32_t baseScore) {
    // Steps keep counting across rounds: a decision scheduled in the last
    // round must never match one of this round.
    const uint64_t step = _step;
    *this = TableRound(std::move(_sink));
    // The assignment above puts every other field back to its default and keeps the sink by moving
    // it through the new object.
    _step = step;
    _hands = std::move(hands);
    for (Cards& h : _hands) rules::sortCards(h);
    _extras = std::move(extras);
    _curKing = candidate;
    _baseScore = baseScore;
    _scene = scene::ASCEND;
    ++_step;
    std::array<int, 5> counts{};
    for (int c = 0; c < kSeats; ++c) counts[c] = count(c);
    // Each seat is sent its own hand only, with the card counts of all five.
    for (int c = 0; c < kSeats; ++c) emit(c, packets::gameStart(baseScore, candidate, _hands[c], counts));
    emit(-1, packets::allUseTool());
}

// The one gate for turns and roles, also used to see whether a scene still waits for somebody. An
// emperor without the guard card has nothing to decide in the protect scene, so it closes after
// four answers, and after five when he holds it.
TableRound::Choice TableRound::choiceOf(int chair) const {
    if (!isChair(chair) || _over) return Choice::NONE;
    switch (_scene) {
        case scene::ASCEND:
            return chair == _curKing ? Choice::ASCEND : Choice::NONE;
        case scene::PROTECT_REVOLT:
            if (_decided[chair]) return Choice::NONE;
            if (chair == _king) return holdsGuard(chair) ? Choice::ALONE : Choice::NONE;
            return holdsGuard(chair) ? Choice::PROTECT : Choice::REVOLT;
        case scene::KICK:
            if (_decided[chair]) return Choice::NONE;
            // The side that was challenged answers: the commoners after an open protect, the
            // emperor after a revolt.
            return (_guardProtectWay ? !royal(chair) : chair == _king) ? Choice::KICK : Choice::NONE;
        case scene::OUT_CARD:
            return chair == _cur ? Choice::PLAY : Choice::NONE;
        default:
            return Choice::NONE;
    }
}

bool TableRound::holdsGuard(int chair) const {
    const Cards& h = _hands[chair];
    return std::find(h.begin(), h.end(), rules::CARD_GUARD) != h.end();
}

std::string TableRound::ascend(int chair, bool yes) {
    if (choiceOf(chair) != Choice::ASCEND) return "not the candidate in the ascend scene";
    if (yes) {
        _king = chair;
        Cards& h = _hands[chair];
        h.insert(h.end(), _extras.begin(), _extras.end());
        rules::sortCards(h);
        _cur = chair;
        // Looked up only after the extra cards have joined the hand, since the guard card may be
        // among them; the emperor is then his own guard and alone() holds.
        for (int c = 0; c < kSeats; ++c)
            if (holdsGuard(c)) _guardHolder = c;
        openProtectRevolt();
        emit(-1, packets::ascended(chair, _extras));
        return {};
    }
    int next = NO_CHAIR;
    // Asks the other four seats in turn, from the next chair round. With candidate 3 that is 4, 0,
    // 1, 2; when all of them have abdicated, the last one must ascend. This is settled before any
    // card moves, so a refusal leaves the hand whole.
    for (int i = 1; i < kSeats && next == NO_CHAIR; ++i) {
        const int c = (chair + i) % kSeats;
        if (!_abdicated[c]) next = c;
    }
    if (next == NO_CHAIR) return "the last candidate cannot abdicate";
    // The seat gives up its best card other than the guard card, which joins
    // the extra cards of whoever ascends.
    Cards& h = _hands[chair];
    // The hand is sorted in descending order, so the first match is the best card, and erasing it
    // keeps the order.
    const auto it = std::find_if(h.begin(), h.end(), [](uint8_t c) { return c != rules::CARD_GUARD; });
    if (it == h.end()) return "no card to give up";
    const uint8_t card = *it;
    h.erase(it);
    _extras.push_back(card);
    _abdicated[chair] = true;
    _curKing = next;
    ++_step;
    emit(-1, packets::abdicated(next, chair, card));
    return {};
}

void TableRound::openProtectRevolt() {
    _scene = scene::PROTECT_REVOLT;
    _decided.fill(false);
    ++_step;
}

std::string TableRound::protectRevolt(int chair, bool flag) {
    const Choice c = choiceOf(chair);
    if (c != Choice::ALONE && c != Choice::PROTECT && c != Choice::REVOLT) return "no protect or revolt choice";
    _decided[chair] = true;
    // A revolt is announced at once, while the answer on protect or playing alone waits in
    // _openProtect until the scene closes.
    if (c == Choice::REVOLT && flag) {
        _revolt[chair] = true;
        emit(-1, packets::revoltSingle(chair));
    }
    if (c != Choice::REVOLT) _openProtect = flag;
    for (int s = 0; s < kSeats; ++s)
        if (choiceOf(s) != Choice::NONE) return {};
    closeProtectRevolt();
    return {};
}

void TableRound::closeProtectRevolt() {
    _guardProtectWay = _openProtect;
    _farmersRevolt = std::any_of(_revolt.begin(), _revolt.end(), [](bool b) { return b; });
    emit(-1, packets::protectRevoltSingle());
    // The seats must know the guard before they learn who may kick.
    if (_guardProtectWay) {
        _knownGuard = _guardHolder;
        emit(-1, packets::guardInfo(_knownGuard));
    }
    emit(-1, packets::protectRevoltResult(_guardProtectWay, _farmersRevolt));
    // Kicks follow only when exactly one of the two was declared; with both or neither, play
    // starts at once. So a round never has an open protect, a revolt and a kick together, and
    // multiplier() reaches 8 at most.
    if (_guardProtectWay != _farmersRevolt) {
        _scene = scene::KICK;
        _decided.fill(false);
        ++_step;
        return;
    }
    startPlay();
}

std::string TableRound::kick(int chair, bool yes) {
    if (choiceOf(chair) != Choice::KICK) return "no kick choice";
    _decided[chair] = true;
    _kick[chair] = yes;
    emit(-1, packets::kickResult(chair, yes));
    for (int s = 0; s < kSeats; ++s)
        if (choiceOf(s) != Choice::NONE) return {};
    startPlay();
    return {};
}

void TableRound::startPlay() {
    _scene = scene::OUT_CARD;
    _cur = _king;
    // No winner of the turn marks a free lead, which play() and pass() both test.
    _turnWin = NO_CHAIR;
    _trick = {};
    ++_step;
    emit(-1, packets::gamePlay());
}

// Rank 0 means the seat still holds cards. The search goes full circle and ends on the chair
// itself, so a seat left alone gets its own turn again.
int TableRound::nextActive(int chair) const {
    for (int i = 1; i <= kSeats; ++i) {
        const int c = (chair + i) % kSeats;
        if (_ranks[c] == 0) return c;
    }
    return NO_CHAIR;
}

int TableRound::activeExcept(int chair) const {
    int n = 0;
    for (int c = 0; c < kSeats; ++c)
        if (c != chair && _ranks[c] == 0) ++n;
    return n;
}

bool TableRound::sideDone(bool royalSide) const {
    for (int c = 0; c < kSeats; ++c)
        if (royal(c) == royalSide && _ranks[c] == 0) return false;
    return true;
}

std::string TableRound::play(int chair, const Cards& cards) {
    if (choiceOf(chair) != Choice::PLAY) return "not this seat's turn to play";
    // Works on a copy until all checks have passed, so a refused play leaves the hand as it was.
    // canBeat needs the hand before the cards leave it, as the rule for leading a six looks at the
    // whole hand.
    Cards left = _hands[chair];
    if (!rules::removeCards(left, cards)) return "a card the seat does not hold";
    PlayInfo info;
    if (!rules::classify(cards, info)) return "not a play";
    if (!rules::canBeat(cards, _hands[chair], _turnWin == NO_CHAIR, _trick)) return "does not beat the table";
    _hands[chair] = std::move(left);
    // 2 is played, 1 passed, 0 nothing yet in this trick.
    _outStatus[chair] = 2;
    _outCards[chair] = cards;
    _turnWin = chair;
    _trick = info;
    _passes = 0;
    const bool finished = _hands[chair].empty();
    if (finished) _ranks[chair] = ++_finished;
    // A side can only complete when a seat plays out. An emperor who plays alone is a side by
    // himself, so his last card ends the round.
    _over = finished && (sideDone(true) || sideDone(false));
    _cur = _over ? NO_CHAIR : nextActive(chair);
    ++_step;
    emit(-1, packets::outCard(_cur, chair, cards, _over, info));
    const bool showsGuard = std::find(cards.begin(), cards.end(), rules::CARD_GUARD) != cards.end();
    // Playing the guard card gives a secret guard away; after an open protect the seats already
    // know, and no second packet goes out.
    if (showsGuard && _knownGuard == NO_CHAIR) {
        _knownGuard = chair;
        emit(-1, packets::guardInfo(chair));
    }
    if (_over) {
        finish();
    } else if (finished) {
        // finish() sends the ranks itself once every seat has one, so they are sent here only
        // while the round goes on.
        emit(-1, packets::updateRank(_ranks));
    }
    return {};
}

std::string TableRound::pass(int chair) {
    if (choiceOf(chair) != Choice::PLAY) return "not this seat's turn to pass";
    if (_turnWin == NO_CHAIR) return "a free lead cannot be passed";
    _outCards[chair].clear();
    _outStatus[chair] = 1;
    ++_passes;
    ++_step;
    // The trick ends when all seats with cards, other than its winner, have passed in a row: four
    // passes with everyone still in, also four when the winner has just played out first, as he is
    // not counted either way.
    if (_passes < activeExcept(_turnWin)) {
        _cur = nextActive(chair);
        emit(-1, packets::pass(_cur, chair, _turnWin));
        return {};
    }
    // Everybody passed: the trick's winner leads, or the seat after it when it has played out.
    _cur = _ranks[_turnWin] == 0 ? _turnWin : nextActive(_turnWin);
    // Cleared only after _cur has been taken from it.
    _turnWin = NO_CHAIR;
    _trick = {};
    _passes = 0;
    for (int c = 0; c < kSeats; ++c) {
        _outCards[c].clear();
        _outStatus[c] = 0;
    }
    emit(-1, packets::pass(_cur, chair, NO_CHAIR));
    return {};
}

// Sets the flag and tells the seats; the turn and _step stay as they are.
std::string TableRound::tuoGuan(int chair, bool on) {
    if (!isChair(chair) || _scene != scene::OUT_CARD || _over) return "auto-play only during play";
    if (_tuoGuan[chair] == on) return "auto-play already so";
    _tuoGuan[chair] = on;
    emit(-1, packets::tuoGuan(chair, on));
    return {};
}

int TableRound::multiplier() const {
    int m = 1;
    if (alone()) m *= 2;
    if (_guardProtectWay) m *= 2;
    if (_farmersRevolt) m *= 2;
    if (std::any_of(_kick.begin(), _kick.end(), [](bool b) { return b; })) m *= 2;
    return m;
}

// Ranks the seats still holding cards, fewest first. The list starts after the last player and the
// sort is stable, so ties go to the seat nearer in turn: after chair 1, with 5, 3 and 5 cards at
// chairs 2, 3 and 4, the order is 3, 2, 4.
void TableRound::rankTheRest(int last) {
    std::vector<int> rest;
    for (int i = 1; i <= kSeats; ++i) {
        const int c = (last + i) % kSeats;
        if (_ranks[c] == 0) rest.push_back(c);
    }
    std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) { return count(a) < count(b); });
    for (const int c : rest) _ranks[c] = ++_finished;
}

void TableRound::finish() {
    // Must be read before rankTheRest, which gives every seat a rank and would make both sides
    // look done.
    const bool royalWon = sideDone(true);
    rankTheRest(_turnWin);
    // Base 10 with an open protect makes a stake of 20: a winning emperor gets 40, the guard 20,
    // and three commoners lose 20 each. Alone and undeclared the stake is 20 too, with 80 against
    // four times 20.
    const int64_t stake = int64_t{_baseScore} * multiplier();
    for (int c = 0; c < kSeats; ++c) {
        int share = 1;
        if (c == _king) share = alone() ? 4 : 2;
        const bool won = royal(c) == royalWon;
        _scores[c] = static_cast<int32_t>((won ? stake : -stake) * share);
    }
    emit(-1, packets::updateRank(_ranks));
    _scene = scene::FREE;
}

SceneRound TableRound::sceneFor(int chair, int leftTime) const {
    SceneRound r;
    r.tuoGuan = _tuoGuan;
    r.curKing = _curKing;
    r.cur = _cur;
    r.king = _king;
    r.turnWin = _turnWin;
    // The guard as publicly known, not _guardHolder, which would reveal a secret guard.
    r.guard = _knownGuard;
    r.trick = _trick;
    // One who looks on gets an empty hand, but still the counts of all seats.
    if (isChair(chair)) r.myHand = _hands[chair];
    for (int c = 0; c < kSeats; ++c) r.counts[c] = count(c);
    r.outCards = _outCards;
    r.ranks = _ranks;
    r.outStatus = _outStatus;
    r.guardProtectWay = _guardProtectWay;
    r.farmersRevolt = _farmersRevolt;
    r.leftTime = leftTime;
    r.revolt = _revolt;
    r.kick = _kick;
    return r;
}

}  // namespace sim
