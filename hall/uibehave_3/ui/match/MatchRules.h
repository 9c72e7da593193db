#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hall::MatchRules {

// The fee of a match row. An item fee names its item by prototype; without
// one (nullopt) the row keeps the text it had.
std::optional<std::string> feeText(int feeType, int feeValue, int feeCount,
                                   const std::optional<std::string>& itemName);

// The date of a row: the valid time's date ("今天" on the reference day), or
// the stage's text without one; nullopt keeps the text as it was. Times are
// epoch seconds, 0 for none.
std::optional<std::string> dateText(int64_t validTime, int64_t invalidTime, int stage, int mode, int64_t today);
// The start condition: the players needed for a match that starts when
// full, else the valid time's time of day, else nothing.
std::string conditionText(int signMode, int signValue, int64_t validTime);

enum class SignPicture { Sign, Signed, Matched };
SignPicture signPicture(int stage, int mode, bool signedUp);
const char* signPicturePath(SignPicture p);

// The list's order: lower sort first; then a match that starts when full;
// then the later valid time. A stable sort keeps equal rows as they were.
struct SortKey {
    int sort = 0;
    bool matchers = false;
    int64_t validTime = 0;
};
bool sortsBefore(const SortKey& a, const SortKey& b);

// One reward of a place: the count shown and its tag ("wealth", "ticket",
// "diamond", an item id, or empty).
struct Reward {
    std::string count;
    std::string tag;
    bool operator==(const Reward&) const = default;
};
struct RewardLine {
    std::string place;
    std::vector<Reward> rewards;
    bool operator==(const RewardLine&) const = default;
};
std::vector<RewardLine> parseRewards(const std::string& text);
// The picture of a reward's tag; empty for no tag (the template's stays).
std::string rewardPicture(const std::string& tag);
bool isItemTag(const std::string& tag);

// How far a reward strip scrolls: its whole content (every entry's width and
// the margins between them) less the list's width; nullopt when it fits.
std::optional<float> scrollDistance(const std::vector<float>& entryWidths, float margin, float listWidth);

// The floating countdown's text: "00.SS" below a minute, "MM.SS" above.
std::string countdownText(int seconds);

// Where the floating countdown's lower-left corner goes when a touch ends at
// (x, y): flush with the nearer edge, and always inside the screen.
std::pair<float, float> snapToEdge(float x, float y, float screenW, float screenH, float w, float h);

}  // namespace hall::MatchRules
