#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "native/sim/table/TablePackets.h"
#include "native/sim/table/TableRules.h"

namespace sim {

// One round at a five-seat table, refereed: the deal, the role phase
// (ascend, protect and revolt, kick), the play and the result. Every action
// is checked against the rules first; a refused action changes nothing and
// answers why. Each change is told to the seats as the packets the protocol
// client decodes, through the sink, after the state has changed.
//
// The seats' hand lists are kept exactly as each client keeps its own: dealt
// in the rules' order, played cards removed first-equal-code first, and the
// emperor's extra cards added and the whole hand sorted again, so the card
// positions a client sends name the same cards here.
//
// Scores: the stake is the base score, doubled for an emperor who plays
// alone, for an open protect or open play alone, for a revolt and for a
// kick. The side whose seats have all played out first wins; each commoner
// wins or loses one stake, the emperor two (four alone) and the guard one,
// so a round's scores always add up to 0.
class TableRound {
public:
    // chair 0..4: that seat only; -1: every seat.
    using Sink = std::function<void(int chair, const native::ClientPacket&)>;

    enum class Choice { NONE, ASCEND, ALONE, PROTECT, REVOLT, KICK, PLAY };

    explicit TableRound(Sink sink) : _sink(std::move(sink)) {}

    // Deals: hands of 33 cards, the emperor's extra cards, the first candidate.
    void start(std::array<Cards, 5> hands, Cards extras, int candidate, uint32_t baseScore);

    // Actions of a seat; an empty answer when applied, else the reason.
    std::string ascend(int chair, bool yes);
    // Protect (the guard), play alone (the emperor holding the guard card) or
    // revolt (every other seat); the flag's meaning follows the seat's role.
    std::string protectRevolt(int chair, bool flag);
    std::string kick(int chair, bool yes);
    std::string play(int chair, const Cards& cards);
    std::string pass(int chair);
    std::string tuoGuan(int chair, bool on);

    // What the seat has to decide now, NONE when nothing.
    Choice choiceOf(int chair) const;
    // Changes whenever the seats that must decide change.
    uint64_t step() const { return _step; }

    int scene() const { return _scene; }
    bool over() const { return _over; }
    const Cards& hand(int chair) const { return _hands[chair]; }
    const Cards& extras() const { return _extras; }
    int count(int chair) const { return static_cast<int>(_hands[chair].size()); }
    int curKing() const { return _curKing; }
    int king() const { return _king; }
    // The holder of the guard card (the emperor himself when he holds it).
    int guardHolder() const { return _guardHolder; }
    // The guard as the seats know it: NO_CHAIR while kept secret.
    int knownGuard() const { return _knownGuard; }
    int cur() const { return _cur; }
    int turnWin() const { return _turnWin; }
    const PlayInfo& trick() const { return _trick; }
    const Cards& outCards(int chair) const { return _outCards[chair]; }
    int outStatus(int chair) const { return _outStatus[chair]; }
    int rank(int chair) const { return _ranks[chair]; }
    bool tuoGuanOf(int chair) const { return _tuoGuan[chair]; }
    bool revoltOf(int chair) const { return _revolt[chair]; }
    bool kickOf(int chair) const { return _kick[chair]; }
    bool guardProtectWay() const { return _guardProtectWay; }
    bool farmersRevolt() const { return _farmersRevolt; }
    bool alone() const { return _guardHolder == _king && _king != NO_CHAIR; }
    bool royal(int chair) const { return chair == _king || chair == _guardHolder; }
    int multiplier() const;
    uint32_t baseScore() const { return _baseScore; }
    const std::array<int32_t, 5>& scores() const { return _scores; }

    // The round as that seat sees it; -1 for one who looks on.
    SceneRound sceneFor(int chair, int leftTime) const;

private:
    void emit(int chair, const native::ClientPacket& p) { _sink(chair, p); }
    int nextActive(int chair) const;
    int activeExcept(int chair) const;
    bool sideDone(bool royalSide) const;
    void openProtectRevolt();
    void closeProtectRevolt();
    void startPlay();
    void finish();
    void rankTheRest(int last);
    bool holdsGuard(int chair) const;

    Sink _sink;
    int _scene = scene::FREE;
    bool _over = false;
    uint64_t _step = 0;
    uint32_t _baseScore = 1;
    std::array<Cards, 5> _hands;
    Cards _extras;
    std::array<bool, 5> _abdicated{};
    std::array<bool, 5> _decided{};
    int _curKing = NO_CHAIR, _king = NO_CHAIR, _guardHolder = NO_CHAIR, _knownGuard = NO_CHAIR;
    int _cur = NO_CHAIR, _turnWin = NO_CHAIR;
    PlayInfo _trick;
    std::array<Cards, 5> _outCards;
    std::array<int, 5> _outStatus{};
    std::array<int, 5> _ranks{};
    std::array<bool, 5> _tuoGuan{};
    std::array<bool, 5> _revolt{};
    std::array<bool, 5> _kick{};
    bool _openProtect = false;
    bool _guardProtectWay = false, _farmersRevolt = false;
    int _passes = 0;
    int _finished = 0;
    std::array<int32_t, 5> _scores{};
};

}  // namespace sim
