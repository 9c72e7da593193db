/*
 * Turns quest, claim and sign-in JSON into plain values: row kinds and order, bar fractions,
 * reward lists and day numbers. The functions keep no state between calls, so the same input and
 * the same service lookups give the same result. Numeric fields are read through one tolerant
 * reader, which lets a missing or mistyped field fall back to a default instead of throwing. Quest
 * status and the rewarded flag feed the row kind, which in turn feeds the row order. The two
 * reward builders share the icon paths and the item lookup, but one lists a single answer while
 * the other adds up many.
 */
#include "hall/uibehave_3/ui/rewards/TaskRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/text/Clock.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/services/HallServices.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "native/Defines.h"

namespace hall::TaskRules {

using nlohmann::json;

namespace {

// Whole numbers from a server answer; anything else (a text, a fraction that
// overflows) counts as the fallback.
int64_t whole(const json& obj, const char* key, int64_t fallback = 0) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    // Booleans are not numbers in this JSON library, so true and false give the fallback rather
    // than 1 and 0.
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) {
        const double d = it->get<double>();
        // The limit sits just below 2^63 (about 9.22e18), because casting a double outside the
        // int64_t range is undefined. The cast cuts towards zero, so 12.9 gives 12.
        if (std::isfinite(d) && std::fabs(d) < 9.0e18) return static_cast<int64_t>(d);
    }
    return fallback;
}

constexpr const char* kWealthIcon = "images/Task3/wealth.png";
constexpr const char* kDiamondIcon = "images/Task3/diamond.png";
constexpr const char* kTicketIcon = "images/Task3/ticket.png";
constexpr const char* kStarIcon = "images/Task3/star.png";

// An unknown item gets both the default icon and the generic reward name. A known item whose
// picture file is absent loses only the picture and keeps its own name. Image 7 is looked up as
// items/img/007.png.
std::pair<std::string, std::string> itemIconAndName(int64_t itemId, const HallServices& services) {
    const auto proto = services.findItemPrototype(itemId);
    if (!proto) return {GameClientLibUtil::DEFAULT_REWARD_ICON, ClientString::get("STRING_SCORE_TYPE_REWARD")};
    char buf[64];
    std::snprintf(buf, sizeof buf, "items/img/%03d.png", proto->imageId);
    return {services.isFileExist(buf) ? std::string(buf) : std::string(GameClientLibUtil::DEFAULT_REWARD_ICON),
            proto->name};
}

void addEntry(json& list, int64_t amount, const std::string& icon, const std::string& name) {
    GameClientLibUtil::rewardConfig(list, amount, icon, name);
}

}  // namespace

bool isFinished(const json& quest) {
    return whole(quest, "Status") > native::QuestDefine::QUEST_STATUS_ACCEPT;
}

bool isRewarded(const json& quest) {
    // The object test has to come first, since value() throws on anything but an object. Only a
    // real JSON true counts: a number 1 or the text "true" compares unequal.
    return quest.is_object() && quest.value("Rewarded", json(false)) == json(true);
}

bool isLiveness(const json& quest) {
    return whole(quest, "QuestType") == kLivenessQuestType;
}

int64_t questId(const json& quest) {
    return whole(quest, "QuestId");
}

// Returns 0 when the quest has no Category object, so 0 also stands for "no group".
int64_t groupOf(const json& quest) {
    if (!quest.is_object()) return 0;
    auto it = quest.find("Category");
    if (it == quest.end() || !it->is_object()) return 0;
    return whole(*it, "Id");
}

// Only the first event of a quest counts; later ones are ignored. The braces fill Progress by
// position, so reordering its members would swap the two counts without an error.
Progress progressOf(const json& quest) {
    if (!quest.is_object()) return {};
    auto it = quest.find("Events");
    if (it == quest.end() || !it->is_array() || it->empty()) return {};
    const json& first = it->front();
    return {whole(first, "EventCount"), whole(first, "CurrentCount")};
}

// The target is tested first, so a zero target gives a full bar even with no progress, and the
// division never sees zero. 3 of 4 gives 0.75, and 7 of 5 is capped at 1.
float barFraction(const Progress& p) {
    if (p.target <= 0) return 1.0f;
    if (p.current <= 0) return 0.0f;
    return static_cast<float>(std::min<double>(1.0, static_cast<double>(p.current) / static_cast<double>(p.target)));
}

RowKind rowKind(const json& quest) {
    // Status decides before the rewarded flag, so an unfinished quest stays in progress even if it
    // is marked as rewarded.
    if (!isFinished(quest)) return RowKind::InProgress;
    return isRewarded(quest) ? RowKind::Claimed : RowKind::Claimable;
}

// Returns indexes into records, not copies: claimable first, then in progress, then claimed. The
// first two groups are built by inserting at the front and so come out reversed, while claimed
// rows keep their order. Claimable, in progress, claimable, claimed, in progress at 0 to 4 gives
// 2, 0, 4, 1, 3.
std::vector<size_t> rowOrder(const json& records) {
    std::vector<size_t> claimable, progress, claimed;
    if (records.is_array()) {
        for (size_t i = 0; i < records.size(); ++i) {
            switch (rowKind(records[i])) {
                case RowKind::Claimable:
                    claimable.insert(claimable.begin(), i);
                    break;
                case RowKind::InProgress:
                    progress.insert(progress.begin(), i);
                    break;
                case RowKind::Claimed:
                    claimed.push_back(i);
                    break;
            }
        }
    }
    std::vector<size_t> out = claimable;
    out.insert(out.end(), progress.begin(), progress.end());
    out.insert(out.end(), claimed.begin(), claimed.end());
    return out;
}

json packageItems(const json& quest) {
    if (!quest.is_object()) return json::array();
    auto pkg = quest.find("Package");
    if (pkg == quest.end() || !pkg->is_object()) return json::array();
    auto items = pkg->find("PackageItem");
    if (items == pkg->end() || !items->is_array()) return json::array();
    return *items;
}

RewardShown packageReward(const json& item, const HallServices& services) {
    const int64_t p1 = whole(item, "Param1"), p2 = whole(item, "Param2");
    // The fallback is -1 because 0 is a real package type; a missing type must reach the default
    // branch, not the wealth one.
    switch (whole(item, "PackageType", -1)) {
        case 0:
            return {kWealthIcon, ClientString::get("STRING_SCORE_TYPE_WEALTH"), p1};
        // Here Param1 is the item id and Param2 the amount, whereas the currency cases carry the
        // amount in Param1.
        case 2: {
            auto [icon, name] = itemIconAndName(p1, services);
            return {icon, name, p2};
        }
        case 4:
            return {kTicketIcon, ClientString::get("STRING_SCORE_TYPE_TICKET"), p1};
        case 11:
            return {kDiamondIcon, ClientString::get("STRING_SCORE_TYPE_DIAMOND"), p1};
        case 13:
            return {kStarIcon, ClientString::get("STRING_SCORE_TYPE_ACTIVITYSCORE"), p1};
        default:
            return {GameClientLibUtil::DEFAULT_REWARD_ICON, ClientString::get("STRING_SCORE_TYPE_REWARD"), p2};
    }
}

json singleRewardList(const json& answer, const HallServices& services) {
    json list = json::array();
    const struct {
        const char* key;
        const char* icon;
        const char* name;
    } kinds[] = {{"DiamondCount", kDiamondIcon, "STRING_SCORE_TYPE_DIAMOND"},
                 {"WealthCount", kWealthIcon, "STRING_SCORE_TYPE_WEALTH"},
                 {"TicketCount", kTicketIcon, "STRING_SCORE_TYPE_TICKET"},
                 {"ActiveScore", kStarIcon, "STRING_SCORE_TYPE_ACTIVITYSCORE"}};
    for (const auto& k : kinds) {
        const int64_t n = whole(answer, k.key);
        if (n > 0) addEntry(list, n, k.icon, ClientString::get(k.name));
    }
    if (answer.is_object() && answer.contains("Items") && answer["Items"].is_array()) {
        // Items are added as they come: a repeated id gives separate entries, and unlike the
        // currencies above, a zero count is not filtered out.
        for (const json& it : answer["Items"]) {
            auto [icon, name] = itemIconAndName(whole(it, "ItemId"), services);
            addEntry(list, whole(it, "ItemCount"), icon, name);
        }
    }
    return list;
}

// Merges many claim answers into one list. WealthCount 100 and 50 become one entry of 150, and
// item 7 with counts 2 and 3 becomes one entry of 5. The map also fixes the item order as
// ascending id.
json oneKeyRewardList(const json& answers, const HallServices& services) {
    const struct {
        const char* key;
        const char* icon;
        const char* name;
    } kinds[] = {{"WealthCount", kWealthIcon, "STRING_SCORE_TYPE_WEALTH"},
                 {"DiamondCount", kDiamondIcon, "STRING_SCORE_TYPE_DIAMOND"},
                 {"TicketCount", kTicketIcon, "STRING_SCORE_TYPE_TICKET"},
                 {"ActiveScore", kStarIcon, "STRING_SCORE_TYPE_ACTIVITYSCORE"}};
    int64_t sums[4] = {0, 0, 0, 0};
    bool seen[4] = {false, false, false, false};
    std::map<int64_t, int64_t> items;
    if (answers.is_array()) {
        for (const json& a : answers) {
            for (size_t k = 0; k < 4; ++k) {
                const int64_t n = whole(a, kinds[k].key);
                // A currency gets an entry once at least one answer holds a positive amount of it.
                // The indexes of sums and seen follow kinds, so a new currency means enlarging
                // both arrays and the loop limits of 4.
                if (n > 0) seen[k] = true;
                sums[k] += n;
            }
            if (a.is_object() && a.contains("Items") && a["Items"].is_array())
                for (const json& it : a["Items"]) items[whole(it, "ItemId")] += whole(it, "ItemCount");
        }
    }
    json list = json::array();
    for (size_t k = 0; k < 4; ++k)
        if (seen[k]) addEntry(list, sums[k], kinds[k].icon, ClientString::get(kinds[k].name));
    for (const auto& [id, count] : items) {
        auto [icon, name] = itemIconAndName(id, services);
        addEntry(list, count, icon, name);
    }
    return list;
}

// Takes the thresholds by value so the default steps can replace an empty list locally. The order
// does not matter, and reaching a threshold exactly counts: with the defaults, 90 gives 3 and 89
// gives 2.
int reachedCount(std::vector<int64_t> thresholds, int64_t score) {
    if (score <= 0) return 0;
    if (thresholds.empty()) thresholds = {30, 60, 90, 120, 150};
    return static_cast<int>(
        std::count_if(thresholds.begin(), thresholds.end(), [score](int64_t t) { return t <= score; }));
}

float livenessFraction(int64_t score, int64_t fullBar) {
    // Without a usable full-bar value, any positive score shows a full bar and everything else an
    // empty one.
    if (score <= 0 || fullBar <= 0) return score > 0 ? 1.0f : 0.0f;
    return static_cast<float>(std::min<double>(1.0, static_cast<double>(score) / static_cast<double>(fullBar)));
}

// Lists the bar positions from current to target, rising or falling, with target always last, so
// the result is never empty. A distance of five steps gives four loop values plus the target.
std::vector<float> barTicks(float current, float target) {
    const float from = std::round(current * 100.0f) / 100.0f;
    // The small addition keeps a quotient such as 4.99999, left by float division, from being
    // floored one step short.
    const int n = static_cast<int>(std::floor(std::fabs(from - target) / kBarStep + 1e-4f));
    std::vector<float> out;
    float at = from;
    for (int i = 1; i < n; ++i) {
        // Snapping within the last step prevents overshooting and swinging around the target.
        if (std::fabs(target - at) <= kBarStep) {
            at = target;
        } else {
            at += target > at ? kBarStep : -kBarStep;
        }
        out.push_back(at);
    }
    out.push_back(target);
    return out;
}

// Reduces a time to a number such as 20240305, which sorts in calendar order. Numbers are read as
// seconds and turned into a local day; texts give their first eight digits, so "2024-03-05 10:00"
// also yields 20240305.
std::optional<int64_t> dayOf(const json& value) {
    if (value.is_number_integer() || value.is_number_float()) {
        const double secs = value.get<double>();
        if (!std::isfinite(secs) || secs < 0 || secs > 3.0e11) return std::nullopt;
        const std::string text = engine::Clock::formatLocal("%Y%m%d", static_cast<std::time_t>(secs));
        // Years past 9999 lie within the limit above but print as nine characters, and are dropped
        // here.
        if (text.size() != 8) return std::nullopt;
        return std::stoll(text);
    }
    if (!value.is_string()) return std::nullopt;
    std::string digits;
    for (char c : value.get<std::string>()) {
        if (c >= '0' && c <= '9') digits.push_back(c);
        if (digits.size() == 8) break;
    }
    if (digits.size() != 8) return std::nullopt;
    return std::stoll(digits);
}

bool signedInToday(const json& signInInfo) {
    if (!signInInfo.is_object()) return false;
    auto dates = signInInfo.find("SignInDates");
    if (dates == signInInfo.end() || !dates->is_array() || dates->empty()) return false;
    const auto today = dayOf(signInInfo.value("Today", json()));
    // Only the last entry is looked at, so the list must run from oldest to newest. If either day
    // cannot be read, the answer is false.
    const auto last = dayOf(dates->back());
    return today && last && *today <= *last;
}

}  // namespace hall::TaskRules
