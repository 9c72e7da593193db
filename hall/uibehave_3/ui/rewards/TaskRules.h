#pragma once

#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace hall {

class HallServices;

// The task centre's rules, apart from the dialog: how a quest record reads,
// the order of the rows, the reward lists of the pop-ups and the liveness bar.
namespace TaskRules {

inline constexpr int64_t kLivenessQuestType = 7;
inline constexpr int64_t kDefaultFullBar = 150;
inline constexpr int kChestCount = 5;
inline constexpr float kBarStep = 0.05f;

// Status above "accepted".
bool isFinished(const nlohmann::json& quest);
bool isRewarded(const nlohmann::json& quest);
bool isLiveness(const nlohmann::json& quest);
int64_t questId(const nlohmann::json& quest);
// Category Id, 0 when the quest has none.
int64_t groupOf(const nlohmann::json& quest);

struct Progress {
    int64_t target = 0;
    int64_t current = 0;
};
// The first entry of Events; zeros when there is none.
Progress progressOf(const nlohmann::json& quest);
// The share of the bar: progress over target, within 0..1. A target of 0 or
// less counts as reached, so a quest that needs nothing never divides by 0.
float barFraction(const Progress& p);

enum class RowKind { Claimable, InProgress, Claimed };
RowKind rowKind(const nlohmann::json& quest);

// Row order of a group's records (indices into it): the claimable ones, the
// last of the answer first; the ones in progress, likewise; then the claimed
// ones in answer order.
std::vector<size_t> rowOrder(const nlohmann::json& records);

// One entry of a quest's Package.PackageItem, as a row or a chest shows it.
struct RewardShown {
    std::string icon;
    std::string name;
    int64_t amount = 0;
};
RewardShown packageReward(const nlohmann::json& item, const HallServices& services);
// The quest's package items (empty when it has none).
nlohmann::json packageItems(const nlohmann::json& quest);

// The entries of the reward pop-up for one claim answer: diamonds, wealth,
// tickets, liveness (each above 0 only), then the items in list order.
nlohmann::json singleRewardList(const nlohmann::json& answer, const HallServices& services);
// The one-key pop-up: the answers' wealth, diamonds, tickets and liveness
// added up (each listed when some answer has it above 0), then each item id
// with its counts added up.
nlohmann::json oneKeyRewardList(const nlohmann::json& answers, const HallServices& services);

// Chests reached by a score: none for a score of 0 or less, else the
// thresholds not above it. Without thresholds the defaults 30..150 count.
int reachedCount(std::vector<int64_t> thresholds, int64_t score);
// Score over the full-bar value, within 0..1.
float livenessFraction(int64_t score, int64_t fullBar);
// The widths the bar passes on its way from current to target, one per tick
// after the first 0.5 s; the last is the target.
std::vector<float> barTicks(float current, float target);

// A day as yyyymmdd: a text's first eight digits, or a number of seconds in
// the device's time zone; nothing when it reads as neither.
std::optional<int64_t> dayOf(const nlohmann::json& value);
// Signed in today: SignInDates holds an entry and Today is not after its last.
bool signedInToday(const nlohmann::json& signInInfo);

}  // namespace TaskRules
}  // namespace hall
