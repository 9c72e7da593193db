// Candidate plays of the hand, hints, straight-flush cycling and arranging.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "baohuang/models/DebugLog.h"
#include "baohuang/views/CardViewExLogic.h"
#include "engine/base/Log.h"

namespace baohuang {

namespace {

using Cards = CardViewExLogic::Cards;
using Indices = CardViewExLogic::Indices;

// Jokers 94 and 95 give 14 and 15, and suited cards 1 to 13 (29 gives 13), so the tables with 16
// places below cover every result.
constexpr int face(int code) {
    return code % 16;
}
// The ace is stored as face 1 but also tops a sequence as rank 14. Counting down from 14 therefore
// reads faces 1, 13, 12, 11, 10, while counting down from 5 ends on the same ace as the low card.
constexpr int seqFace(int rank) {
    return rank == 14 ? 1 : rank;
}
// A suit base plus a face gives a card code, so 16 + 13 = 29. Jokers lie outside these four ranges
// and never match a straight flush place.
constexpr std::array<int, 4> kSuits = {16, 32, 48, 64};

// The hand read once for candidate building: cards by running index, the
// naturals of each face value and of each code, and the wildcards W.
struct HandIndex {
    Cards flat;
    std::array<Indices, 16> byFace;   // naturals only
    // Only prebombs reads this table, for the level rank, whose wildcards count as ordinary cards
    // of that rank there.
    std::array<Indices, 16> allFace;  // wildcards included
    std::array<Indices, 128> byCode;  // naturals only
    Indices wild;

    // Running indices start at 1 and follow the groups in hand order. They are valid only for the
    // hand as it stands here, so any regrouping of the cards makes them stale.
    HandIndex(const CardViewExLogic::Groups& groups, int level) {
        for (const auto& g : groups) flat.insert(flat.end(), g.begin(), g.end());
        for (int i = 1; i <= static_cast<int>(flat.size()); ++i) {
            const uint8_t c = flat[static_cast<size_t>(i - 1)];
            allFace[face(c)].push_back(i);
            if (CardViewExLogic::isSuit(c, level)) {
                wild.push_back(i);
                continue;
            }
            byFace[face(c)].push_back(i);
            // A code of 128 or more would fall outside the table. Such a card is still listed
            // under its face.
            if (c < byCode.size()) byCode[c].push_back(i);
        }
    }
    // idx must lie between 1 and the hand size; nothing is checked here.
    uint8_t code(int idx) const { return flat[static_cast<size_t>(idx - 1)]; }
};

// One candidate being filled slot by slot. A slot takes the next natural of
// its rank in hand order, and only when there is none the next wildcard, so
// where a wildcard stands inside its group changes nothing. u counts the
// wildcards consumed; once it passes |W| the candidate is lost.
struct Candidate {
    // A pointer rather than a reference keeps the struct assignable, which pre32 needs for copying
    // a finished triple into its working candidate.
    const HandIndex* hand;
    int u = 0;
    Indices out;
    // Counting the naturals already taken lets two calls for the same face go on to different
    // cards. The count per code is separate, so one candidate must be filled through rank() or
    // through exact(), not both, or a card could be taken twice.
    std::array<uint8_t, 16> faceTaken{};
    std::array<uint8_t, 128> codeTaken{};

    // Room for the longest candidate (a bomb of eight), taken once.
    explicit Candidate(const HandIndex& h) : hand(&h) { out.reserve(8); }

    // With one natural and one wildcard in the hand, the first call takes the natural and the
    // second the wildcard, leaving u at 1; a third call raises u to 2 and fails. After a failure
    // out is only partly filled, so the candidate must be dropped.
    bool take(const Indices& pool, uint8_t& taken) {
        if (taken < pool.size()) {
            out.push_back(pool[taken++]);
            return true;
        }
        ++u;
        if (u > static_cast<int>(hand->wild.size())) return false;
        out.push_back(hand->wild[static_cast<size_t>(u - 1)]);
        return true;
    }
    bool rank(int f, int slots) {
        for (int i = 0; i < slots; ++i)
            if (!take(hand->byFace[f], faceTaken[f])) return false;
        return true;
    }
    bool exact(int code) { return take(hand->byCode[code], codeTaken[code]); }
};

// Each card is written as index:face/suit number, so code 29 at index 3 becomes " 3:13/1".
std::string describe(const HandIndex& h, const Indices& cand) {
    std::string s;
    for (int i : cand) {
        const uint8_t c = h.code(i);
        s += " " + std::to_string(i) + ":" + std::to_string(face(c)) + "/" + std::to_string(c / 16);
    }
    return s;
}

// The hints in offer order, each set of cards once: the same cards found by
// two readings (two wildcards standing in for every missing face) are
// offered once. The sets are kept as bit masks of the running indices; a
// candidate that cannot be one (an index past 64, or twice) is kept sorted.
class HintSet {
public:
    // The vector is held by reference and appended to directly, so it must outlive this object and
    // must not be replaced meanwhile. In preHint that means hintDatas stays put until the list is
    // finished.
    explicit HintSet(std::vector<Indices>& hints) : hints_(hints) {}

    void add(const Indices& cand) {
        uint64_t mask = 0;
        bool maskable = true;
        for (int i : cand) {
            // Index 1 maps to bit 0 and index 64 to bit 63. Anything else yields 0, which also
            // avoids an undefined shift.
            const uint64_t bit = i >= 1 && i <= 64 ? uint64_t{1} << (i - 1) : 0;
            if (!bit || (mask & bit)) {
                maskable = false;
                break;
            }
            mask |= bit;
        }
        if (maskable) {
            // Order within a candidate does not matter: {1, 3} and {3, 1} both give mask 5. The
            // first one added keeps its place in the offer order and later ones vanish.
            if (seenMasks_.insert(mask).second) hints_.push_back(cand);
            return;
        }
        // Whether a candidate fits a mask depends only on its contents, not their order, so equal
        // candidates land in the same store and neither store needs to consult the other.
        Indices key = cand;
        std::sort(key.begin(), key.end());
        if (seen_.insert(std::move(key)).second) hints_.push_back(cand);
    }

private:
    std::vector<Indices>& hints_;
    std::unordered_set<uint64_t> seenMasks_;
    std::set<Indices> seen_;
};

// Whether a candidate of running indices beats a reference read once. The
// hand is flattened once and each candidate's cards gathered into one
// reused buffer.
class Beats {
public:
    Beats(const CardViewExLogic::Groups& hand, int level) : level_(level) {
        for (const auto& g : hand) flat_.insert(flat_.end(), g.begin(), g.end());
    }

    bool operator()(const Indices& cand, const CardViewExLogic::Against& against) {
        codes_.clear();
        for (int i : cand)
            if (i >= 1 && i <= static_cast<int>(flat_.size())) codes_.push_back(flat_[static_cast<size_t>(i - 1)]);
        auto r = CardViewExLogic::cmpAgainst(codes_, against, level_);
        // No result from the comparison counts as not beating, and so does a tie.
        return r && *r > 0;
    }

private:
    int level_;
    Cards flat_;
    Cards codes_;
};

// The plays that beat any play of another type, strongest last: the small
// bombs, the straight flushes, the bombs of six or more, the four jokers.
void addStrongTail(HintSet& hints, const std::vector<Indices>& bombs, const std::vector<Indices>& ths,
                   const std::optional<Indices>& kings) {
    size_t c = 0;  // 1-based position of the weakest bomb of 6 or more
    // The bombs arrive sorted with the largest first, so walking from the back meets the weakest
    // first, and once one of six or more appears all those before it are at least as large. Sizes
    // 8, 6, 5, 4 add the 4 and the 5, stop with c = 2, and leave the 6 and the 8 for after the
    // straight flushes.
    for (size_t i = bombs.size(); i >= 1; --i) {
        if (bombs[i - 1].size() >= 6) {
            c = i;
            break;
        }
        hints.add(bombs[i - 1]);
    }
    for (auto it = ths.rbegin(); it != ths.rend(); ++it) hints.add(*it);
    // With no bomb of six or more c is still 0 and this loop does not run.
    for (size_t i = c; i >= 1; --i) hints.add(bombs[i - 1]);
    if (kings) hints.add(*kings);
}

// The selection to arrange: indices within the hand, each once.
Indices validSelection(const Indices& selection, int size) {
    Indices sel;
    std::set<int> seenIdx;
    for (int i : selection) {
        // The order of the remaining indices is kept. In a hand of 27 cards {5, 30, 5, 2} becomes
        // {5, 2}.
        if (i < 1 || i > size || !seenIdx.insert(i).second) {
            engine::cclogf("CardViewExLogic: arrange skips index %d (hand of %d cards)", i, size);
            continue;
        }
        sel.push_back(i);
    }
    return sel;
}

// A bomb found by arranging, with the rank it is ordered by.
struct ArrangedBomb {
    Indices cards;
    int rank;
};

// The arrangement of one selection: the cards it has grouped so far.
struct Arrangement {
    const CardViewExLogic& hand;
    const Indices& sel;
    int level;
    // The set is shared by all the searches and grows with each group found, so the order in which
    // they are called decides which group gets a contested card.
    std::set<int> used;

    // The result of getByidx is dereferenced unchecked, which relies on validSelection having
    // removed indices outside the hand. The hand must also stay unchanged until the last group has
    // been turned into codes.
    uint8_t code(int idx) const { return *hand.getByidx(idx); }

    // Straight flushes, from the ace down, each with at most `allowance`
    // wildcards in its missing places.
    std::vector<Indices> straightFlushes(size_t allowance) {
        std::vector<Indices> found;
        for (int t = 14; t >= 5; --t) {
            for (int suit : kSuits) {
                std::set<int> taken;
                // Place 0 holds the top rank and place 4 the lowest. Running indices start at 1,
                // so 0 marks an empty place.
                std::array<int, 5> slot{};
                size_t empty = 0;
                for (int k = 0; k < 5; ++k) {
                    const int want = suit + seqFace(t - k);
                    for (int i : sel)
                        if (code(i) == want && !used.count(i) && !taken.count(i)) {
                            slot[static_cast<size_t>(k)] = i;
                            taken.insert(i);
                            break;
                        }
                    if (!slot[static_cast<size_t>(k)]) ++empty;
                }
                const Indices avail = hand.suits(sel, used, level, taken);
                // Nothing has been added to used yet, so skipping leaves the cards free for later
                // tries. Passing this test also guarantees enough entries in avail for the fill
                // below: four cards found and one wildcard give empty = 1, which fits an allowance
                // of 1.
                if (empty > std::min(allowance, avail.size())) continue;
                Indices group;
                size_t w = 0;
                // Running from place 4 to place 0 lists the group from its lowest rank to its
                // highest.
                for (int k = 4; k >= 0; --k)
                    group.push_back(slot[static_cast<size_t>(k)] ? slot[static_cast<size_t>(k)] : avail[w++]);
                used.insert(group.begin(), group.end());
                found.push_back(std::move(group));
            }
        }
        return found;
    }

    // Bombs, largest and strongest first; the level rank's wildcards count
    // among its own cards and the ones left over join the first bomb.
    std::vector<ArrangedBomb> bombs() {
        std::vector<ArrangedBomb> found;
        for (int f : {1, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}) {
            Indices cards;
            for (int i : sel)
                if (cards.size() < 8 && face(code(i)) == f && !used.count(i)) cards.push_back(i);
            const std::set<int> taken(cards.begin(), cards.end());
            // A rank with one to three cards is topped up to exactly four. A rank with no cards is
            // left out, so wildcards alone do not form a bomb here.
            if (cards.size() < 4 && !cards.empty()) {
                const Indices avail = hand.suits(sel, used, level, taken);
                const size_t need = 4 - cards.size();
                if (avail.size() >= need)
                    cards.insert(cards.end(), avail.begin(), avail.begin() + static_cast<std::ptrdiff_t>(need));
            }
            if (cards.size() >= 4) {
                used.insert(cards.begin(), cards.end());
                // The level rank must sort above the ace: level 2 gives 18 against 17 for the ace.
                // With level 1 the ace is the level rank itself and gets 17.
                const int rank = f == level ? f + 16 : (f == 1 ? 17 : f);
                found.push_back({std::move(cards), rank});
            }
            // Fewer than four ungrouped cards cannot hold another bomb.
            if (sel.size() - used.size() < 4) break;
        }
        std::stable_sort(found.begin(), found.end(), [](const ArrangedBomb& a, const ArrangedBomb& b) {
            if (a.cards.size() != b.cards.size()) return a.cards.size() > b.cards.size();
            return a.rank > b.rank;
        });
        // This has to follow the sort, so that the spare wildcards strengthen the bomb that
        // already leads and the order stays right.
        if (!found.empty())
            for (int w : hand.suits(sel, used, level, {})) {
                found.front().cards.push_back(w);
                used.insert(w);
            }
        return found;
    }

    Cards codesOf(const Indices& idx) const {
        Cards out;
        for (int i : idx) out.push_back(code(i));
        return out;
    }
};


}  // namespace

void CardViewExLogic::logCandidates(const char* title, const std::vector<Indices>& list) const {
    if (!debugLogging()) return;
    const HandIndex h(cardDatas, levelRank);
    engine::cclogf("CardViewExLogic %s: %zu", title, list.size());
    for (const auto& c : list) engine::cclog("  " + describe(h, c));
}

// Candidates run from weakest to strongest, one card per rank. The level rank is skipped in the
// loop and placed after the ace: for level 5 the order is 2, 3, 4, 6 up to king, ace, 5, then the
// jokers.
std::vector<Indices> CardViewExLogic::pre1(int level) const {
    const HandIndex h(cardDatas, level);
    std::vector<Indices> out;
    for (int f : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1}) {
        if (f == level || h.byFace[f].empty()) continue;
        out.push_back({h.byFace[f].front()});
    }
    // One wildcard stands for the whole level rank; a natural of that rank is offered only when
    // there is no wildcard.
    if (!h.wild.empty())
        out.push_back({h.wild.front()});
    else if (level >= 1 && level <= 13 && !h.byFace[level].empty())
        out.push_back({h.byFace[level].front()});
    for (int joker : {94, 95})
        if (!h.byCode[joker].empty()) out.push_back({h.byCode[joker].front()});
    return out;
}

std::vector<Indices> CardViewExLogic::pre2(int level) const {
    const HandIndex h(cardDatas, level);
    std::vector<Indices> out;
    for (int f : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
        Candidate c(h);
        // With two wildcards, every rank without naturals yields the same pair of wildcards. The
        // repeats are left in this list and dropped later by HintSet.
        if (c.rank(f, 2)) out.push_back(std::move(c.out));
    }
    // Joker pairs need two of the same code; wildcards do not complete them here.
    for (int joker : {94, 95})
        if (h.byCode[joker].size() >= 2) out.push_back({h.byCode[joker][0], h.byCode[joker][1]});
    return out;
}

std::vector<Indices> CardViewExLogic::pre3(int level) const {
    const HandIndex h(cardDatas, level);
    std::vector<Indices> out;
    for (int f : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1}) {
        Candidate c(h);
        if (c.rank(f, 3)) out.push_back(std::move(c.out));
    }
    return out;
}

std::vector<Indices> CardViewExLogic::pre32(int level) const {
    const HandIndex h(cardDatas, level);
    std::vector<Indices> out;
    for (int t : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1}) {
        Candidate triple(h);
        if (!triple.rank(t, 3)) continue;
        Candidate c(h);
        for (int p : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
            if (p == t) continue;
            // Too few naturals of p and wildcards left for the pair: no copy.
            const size_t left = h.byFace[p].size() - triple.faceTaken[p] + h.wild.size() - static_cast<size_t>(triple.u);
            if (left < 2) continue;
            c = triple;  // keeps c's room
            if (c.rank(p, 2)) out.push_back(c.out);
        }
    }
    return out;
}

std::vector<Indices> CardViewExLogic::pre222(int level) const {
    const HandIndex h(cardDatas, level);
    std::vector<Indices> out;
    // t is the top rank: 3 gives 3, 2, ace and 14 gives ace, king, queen. Only the top can be 14,
    // so the lower two ranks need no conversion.
    for (int t = 3; t <= 14; ++t) {
        Candidate c(h);
        if (c.rank(seqFace(t), 2) && c.rank(t - 1, 2) && c.rank(t - 2, 2)) out.push_back(std::move(c.out));
    }
    return out;
}

std::vector<Indices> CardViewExLogic::pre33(int level) const {
    const HandIndex h(cardDatas, level);
    std::vector<Indices> out;
    // The lowest pair of triples is 2 over ace and the highest is ace over king.
    for (int t = 2; t <= 14; ++t) {
        Candidate c(h);
        if (c.rank(seqFace(t), 3) && c.rank(t - 1, 3)) out.push_back(std::move(c.out));
    }
    return out;
}

std::vector<Indices> CardViewExLogic::preSz(int level) const {
    const HandIndex h(cardDatas, level);
    std::vector<Indices> out;
    for (int t = 5; t <= 14; ++t) {
        Candidate c(h);
        bool ok = true;
        for (int r = t; ok && r > t - 5; --r) ok = c.rank(seqFace(r), 1);
        if (ok) out.push_back(std::move(c.out));
    }
    return out;
}

// The list runs from ace high down to five high, strongest first, so preHint walks it backwards.
// Besides returning it, the call replaces the cached list that nextThs steps through, but leaves
// thsIdx alone.
std::vector<Indices> CardViewExLogic::preths(int level) {
    const HandIndex h(cardDatas, level);
    std::vector<Indices> out;
    for (int t = 14; t >= 5; --t) {
        for (int suit : kSuits) {
            Candidate c(h);
            bool ok = true;
            for (int r = t; ok && r > t - 5; --r) ok = c.exact(suit + seqFace(r));
            if (ok) out.push_back(std::move(c.out));
        }
    }
    thsDatas = out;
    logCandidates("straight flushes", out);
    return out;
}

std::vector<Indices> CardViewExLogic::prebombs(int level) const {
    const HandIndex h(cardDatas, level);
    struct Bomb {
        Indices cards;
        int rank;
    };
    std::vector<Bomb> bombs;
    for (int f : {1, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}) {
        // The level rank's own wildcards are already among its cards.
        const Indices& pool = f == level ? h.allFace[f] : h.byFace[f];
        // The cut at eight matches the largest bomb that offer() accepts.
        Indices cards(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(pool.size(), 8)));
        const int rank = f == level ? 100 : (f == 1 ? 14 : f);
        auto offer = [&](const Indices& b) {
            if (b.size() >= 4 && b.size() <= 8) bombs.push_back({b, rank});
        };
        offer(cards);
        if (f == level) continue;
        // Each added wildcard is offered as a separate bomb: three nines and two wildcards give a
        // bomb of four and one of five, so the player can hold a wildcard back.
        for (int w : h.wild) {
            cards.push_back(w);
            offer(cards);
        }
    }
    std::stable_sort(bombs.begin(), bombs.end(), [](const Bomb& a, const Bomb& b) {
        if (a.cards.size() != b.cards.size()) return a.cards.size() > b.cards.size();
        return a.rank > b.rank;
    });
    std::vector<Indices> out;
    out.reserve(bombs.size());
    for (auto& b : bombs) out.push_back(std::move(b.cards));
    return out;
}

std::optional<Indices> CardViewExLogic::pre4king() const {
    Indices out;
    int idx = 0;
    for (const auto& g : cardDatas)
        for (uint8_t c : g) {
            ++idx;
            if (c == 94 || c == 95) out.push_back(idx);
        }
    // Anything but exactly four jokers gives no play.
    if (out.size() != 4) return std::nullopt;
    return out;
}

void CardViewExLogic::resetHint() {
    // An unset list means not built yet, while an empty one means built with nothing to offer.
    // nextHint builds only in the first case.
    hintDatas.reset();
    hintIdx = 1;
}

void CardViewExLogic::resetThs() {
    thsDatas.reset();
    thsIdx = 1;
}

void CardViewExLogic::preHint(const std::optional<Cards>& reference, int level, int typeHint) {
    // Without a reference the list is left as it was, so an unset one stays unset and nextHint
    // tries again on its next call.
    if (!reference) return;
    hintDatas = std::vector<Indices>{};
    hintIdx = 1;
    if (debugLogging()) {
        std::string s;
        for (uint8_t c : *reference) s += " " + std::to_string(c);
        engine::cclog("CardViewExLogic hints against:" + s);
    }
    // No candidate is offered against four jokers. The list is already set and empty, so nextHint
    // does not rebuild it.
    if (isFourKing(*reference)) return;

    const std::vector<Indices> ths = preths(level);
    const std::vector<Indices> bombs = prebombs(level);
    const std::optional<Indices> kings = pre4king();
    HintSet hints(*hintDatas);
    auto strongTail = [&] { addStrongTail(hints, bombs, ths, kings); };
    // The reference is read once for the whole list.
    const Typed ref = classify(*reference, level);
    Beats beats(cardDatas, level);
    auto beating = [&](const std::vector<Indices>& list, int type, const Cards& reference) {
        const Against against = readReference(reference, type, level);
        for (const auto& cand : list)
            if (beats(cand, against)) hints.add(cand);
    };

    switch (ref.type) {
        case Card_0:
            // Nothing is compared here: every candidate is offered, in the order of these lists,
            // before the strong plays.
            for (const auto& list :
                 {pre1(level), pre2(level), pre222(level), pre3(level), pre32(level), pre33(level), preSz(level)})
                for (const auto& cand : list) hints.add(cand);
            strongTail();
            break;
        case Card_1:
            beating(pre1(level), Card_1, ref.play);
            strongTail();
            break;
        case Card_Ths:
            {
                const Against against = readReference(ref.play, Card_Ths, level);
                for (auto it = ths.rbegin(); it != ths.rend(); ++it)
                    if (beats(*it, against)) hints.add(*it);
            }
            // Bombs of four or five are left out, in line with addStrongTail, which ranks them
            // below straight flushes. Larger ones need no comparison.
            for (auto it = bombs.rbegin(); it != bombs.rend(); ++it)
                if (it->size() >= 6) hints.add(*it);
            if (kings) hints.add(*kings);
            break;
        case Card_Bomb:
            {
                const Against against = readReference(ref.play, Card_Bomb, level);
                for (auto it = bombs.rbegin(); it != bombs.rend(); ++it)
                    if (beats(*it, against)) hints.add(*it);
            }
            // Any straight flush beats a bomb of four or five but not one of six or more.
            if (ref.play.size() <= 5)
                for (auto it = ths.rbegin(); it != ths.rend(); ++it) hints.add(*it);
            if (kings) hints.add(*kings);
            break;
        case Card_Sz:
            beating(preSz(level), Card_Sz, ref.play);
            strongTail();
            break;
        case Card_33:
            // Six cards can fit both shapes: two sevens, two eights and two wildcards read as
            // 777888 or as 778899. The hint picks the pairs reading; if is222 finds none, control
            // falls through to the triples below.
            if (typeHint == Card_222) {
                if (auto pairs = is222(ref.play, level)) {
                    beating(pre222(level), Card_222, *pairs);
                    strongTail();
                    break;
                }
            }
            beating(pre33(level), Card_33, ref.play);
            strongTail();
            break;
        case Card_32:
            beating(pre32(level), Card_32, ref.play);
            strongTail();
            break;
        case Card_3:
            beating(pre3(level), Card_3, ref.play);
            strongTail();
            break;
        case Card_222:
            beating(pre222(level), Card_222, ref.play);
            strongTail();
            break;
        case Card_2:
            beating(pre2(level), Card_2, ref.play);
            strongTail();
            break;
        // Other types leave the list empty, without even the strong plays.
        default:
            break;
    }
    logCandidates("hints", *hintDatas);
}

Indices CardViewExLogic::nextHint(const std::optional<Cards>& reference, int level, int typeHint) {
    // The arguments matter only when the list is built. Later calls step through the same list
    // whatever they pass, so a new reference takes effect only after resetHint.
    if (!hintDatas) preHint(reference, level, typeHint);
    if (!hintDatas || hintDatas->empty()) return {};
    if (hintIdx < 1 || hintIdx > static_cast<int>(hintDatas->size())) hintIdx = 1;
    Indices out = (*hintDatas)[static_cast<size_t>(hintIdx - 1)];
    // The position wraps round: with three hints it goes 1, 2, 3, 1.
    hintIdx = hintIdx % static_cast<int>(hintDatas->size()) + 1;
    return out;
}

Indices CardViewExLogic::nextThs(int level) {
    if (!thsDatas) preths(level);
    if (thsDatas->empty()) return {};
    // preHint can replace the list with a shorter one without resetting thsIdx, so the position is
    // checked before use.
    if (thsIdx < 1 || thsIdx > static_cast<int>(thsDatas->size())) thsIdx = 1;
    Indices out = (*thsDatas)[static_cast<size_t>(thsIdx - 1)];
    thsIdx = thsIdx % static_cast<int>(thsDatas->size()) + 1;
    return out;
}

// Equal pairs are counted, not repeated values: {4, 4, 7} gives 1 and {4, 4, 4} gives 3.
int CardViewExLogic::overlappedCard(const Indices& list) {
    int n = 0;
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (list[i] == list[j]) ++n;
    return n;
}

void CardViewExLogic::arrange(const Indices& selection, int level) {
    resetHint();
    const Indices sel = validSelection(selection, getCardSize());
    if (sel.empty()) return;
    Arrangement a{*this, sel, level, {}};

    // Four jokers.
    Indices kings;
    for (int i : sel)
        if (a.code(i) == 94 || a.code(i) == 95) kings.push_back(i);
    // Any other number of jokers stays ungrouped. Neither the flush nor the bomb search looks for
    // their faces, so the selection then ends up as one sorted group.
    if (kings.size() == 4)
        a.used.insert(kings.begin(), kings.end());
    else
        kings.clear();

    // Straight flushes, first with at most one wildcard each, then two.
    const std::vector<Indices> ths1 = a.straightFlushes(1);
    const std::vector<Indices> ths2 = a.straightFlushes(2);
    const std::vector<ArrangedBomb> bombs = a.bombs();

    // The groups found are used only if they cover the whole selection. A single card left over
    // discards them all, and the selection becomes one group at the end of the hand.
    if (a.used.size() == sel.size()) {
        Groups front;
        if (!kings.empty()) front.push_back(a.codesOf(kings));
        for (const auto& b : bombs)
            if (b.cards.size() >= 6) front.push_back(a.codesOf(b.cards));
        for (const auto& g : ths2) front.push_back(a.codesOf(g));
        for (const auto& g : ths1) front.push_back(a.codesOf(g));
        for (const auto& b : bombs)
            if (b.cards.size() < 6) front.push_back(a.codesOf(b.cards));
        // Every group must be turned into codes before this call, because removing cards shifts
        // the running indices that the groups are made of.
        rmByIndices(sel);
        front.insert(front.end(), cardDatas.begin(), cardDatas.end());
        cardDatas = std::move(front);
    } else {
        Cards group = a.codesOf(sel);
        std::stable_sort(group.begin(), group.end(),
                         [level](uint8_t x, uint8_t y) { return rankKey(x, level) < rankKey(y, level); });
        // The codes are already copied into group, so removing the cards loses nothing.
        rmByIndices(sel);
        cardDatas.push_back(std::move(group));
    }
    // Cached plays are lists of running indices into the old order and would now point at other
    // cards.
    dropCaches();
    dumpInfo("arranged");
}

}  // namespace baohuang
