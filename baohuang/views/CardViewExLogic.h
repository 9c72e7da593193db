#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace baohuang {

// The hand model shared by every hand view, and the level-card pattern
// engine that works on it.
//
// The model keeps the cards in groups of one rank key, highest group first;
// a card's "index" is its 1-based running position when the groups are read
// in order. The pattern engine belongs to a two-deck game in which the heart
// of the level rank is a wildcard. Its classification and comparison are
// pure: they take plays by value and hand back the play rewritten into slot
// order instead of rewriting the caller's list.
class CardViewExLogic {
public:
    using Cards = std::vector<uint8_t>;
    using Indices = std::vector<int>;
    using Groups = std::vector<Cards>;

    // Type codes of a play.
    static constexpr int Card_None = -1;
    static constexpr int Card_4King = 0;
    static constexpr int Card_Ths = 1;
    static constexpr int Card_Sz = 2;
    static constexpr int Card_Bomb = 3;
    static constexpr int Card_33 = 4;
    static constexpr int Card_32 = 5;
    static constexpr int Card_222 = 6;
    static constexpr int Card_2 = 7;
    static constexpr int Card_1 = 8;
    static constexpr int Card_3 = 9;
    static constexpr int Card_0 = 10;

    // A play with its type, the cards in the slot order of the reading that
    // classified it.
    struct Typed {
        int type = Card_None;
        Cards play;
    };

    // The table visit's model, through the package loader.
    static CardViewExLogic& instance();

    // ---- The hand model ----

    Groups cardDatas;
    // The level rank the hand views use; 2 unless a view was told otherwise.
    int levelRank = 2;

    static int rankKey(int code, int level);
    static int nums(const Cards& list) { return static_cast<int>(list.size()); }

    void normalise(const Cards& cards, int level);
    int getCardSize() const;
    std::optional<uint8_t> getByidx(int i) const;
    Cards getByIndices(const Indices& indices) const;
    Indices getCardsIndices(const Cards& cards) const;
    void rmByCard(uint8_t card);
    void rmByCards(const Cards& cards);
    void rmByIdx(int i);
    // Removes every listed card at once, each index read against the model
    // as it was before the call; the caller's list is left as it was.
    void rmByIndices(const Indices& indices);
    // Every running index of each group that holds one of the indices, each
    // group once, in hand order.
    std::vector<Indices> getVerticalHits(const Indices& indices) const;
    // For exactly one index: up to three neighbours before it (nearest
    // first) and up to three after it.
    std::optional<std::pair<Indices, Indices>> getHorizontalHits(const Indices& indices) const;
    Indices suitsAll(int value, const std::set<int>& used) const;
    Indices suits(const Indices& indices, const std::set<int>& used, int value, const std::set<int>& taken) const;
    // The model, one line per group; debug output only, like every line
    // that shows the hand's cards.
    void dumpInfo(const std::string& title = "hand") const;

    // ---- Classification and comparison (pure) ----

    static bool isSuit(int card, int level) { return card % 16 == level && card / 16 == 3; }
    static Typed classify(const Cards& play, int level);
    static int cardsType(const std::optional<Cards>& play, int level);
    static bool isCardType(const Cards& play, int type, int level);
    static bool isMaxThs(const Cards& play, int level);
    // Each answers the play rewritten into slot order when it is of the type.
    static std::optional<Cards> isFourKing(const Cards& play);
    static std::optional<Cards> isThs(const Cards& play, int level);
    static std::optional<Cards> isSz(const Cards& play, int level);
    static std::optional<Cards> isBomb(const Cards& play, int level);
    static std::optional<Cards> is33(const Cards& play, int level);
    static std::optional<Cards> is32(const Cards& play, int level);
    static std::optional<Cards> is3(const Cards& play, int level);
    static std::optional<Cards> is222(const Cards& play, int level);
    static std::optional<Cards> is2(const Cards& play, int level);
    static const char* typeName(int type);

    // Sign of c1 against c2, in game order (levelRule) or sequence order.
    static int cmpCard(int c1, int c2, int level, bool levelRule);
    // Candidate against reference for plays of one type; absent for a type
    // that has no such comparison.
    static std::optional<int> cmpCardCodes(const Cards& candidate, const Cards& reference, int type, int level);
    // A reference read once, for comparing many candidates of one type
    // against it: the value candidates are ranked by, and its size.
    struct Against {
        int type = Card_None;
        bool empty = true;
        std::optional<int> key;
        size_t size = 0;
    };
    static Against readReference(const Cards& reference, int type, int level);
    // cmpCardCodes against a reference read once.
    static std::optional<int> cmpAgainst(const Cards& candidate, const Against& against, int level);
    // The same with the candidate as running indices of this hand.
    std::optional<int> cmpCards(const Indices& candidate, const Cards& reference, int type, int level) const;
    // Positive when first beats second, 0 when equal, negative when it
    // loses; absent when either is no play or they cannot be compared.
    static std::optional<int> compareCards(const std::optional<Cards>& first, const std::optional<Cards>& second,
                                           int level);

    // ---- Candidates, hints and arrangement ----

    std::optional<std::vector<Indices>> thsDatas;
    int thsIdx = 1;
    std::optional<std::vector<Indices>> hintDatas;
    int hintIdx = 1;

    std::vector<Indices> pre1(int level) const;
    std::vector<Indices> pre2(int level) const;
    std::vector<Indices> pre3(int level) const;
    std::vector<Indices> pre32(int level) const;
    std::vector<Indices> pre222(int level) const;
    std::vector<Indices> pre33(int level) const;
    std::vector<Indices> preSz(int level) const;
    std::vector<Indices> prebombs(int level) const;
    std::optional<Indices> pre4king() const;
    // Lists the hand's straight flushes and keeps them in thsDatas.
    std::vector<Indices> preths(int level);

    void preHint(const std::optional<Cards>& reference, int level, int typeHint);
    Indices nextHint(const std::optional<Cards>& reference, int level, int typeHint);
    void resetHint();
    Indices nextThs(int level);
    void resetThs();

    // Regroups the selected cards into four jokers, straight flushes and
    // bombs at the front of the hand, or else into one group at the end.
    void arrange(const Indices& selection, int level);
    static int overlappedCard(const Indices& list);

private:
    void dropCaches();
    void logCandidates(const char* title, const std::vector<Indices>& list) const;
};

}  // namespace baohuang
