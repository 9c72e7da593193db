/*
 * Turns the server's sign-in information into the look of the five cells, a reward amount and the
 * state after a sign-in, without touching a dialog or shared data. Days are read through
 * TaskRules::dayOf and counters through count, so a malformed counter becomes 0. afterSignIn works
 * on a copy and leaves it to the caller to store the result.
 */
#include "hall/uibehave_3/ui/rewards/SignInRules.h"

#include <algorithm>
#include <cmath>

#include "hall/uibehave_3/ui/rewards/TaskRules.h"

namespace hall::SignInRules {

using nlohmann::json;

namespace {

// A count of the answer; a text, a fraction out of range or a missing field
// counts as 0, a negative one too.
int64_t count(const json& obj, const char* key) {
    if (!obj.is_object()) return 0;
    auto it = obj.find(key);
    if (it == obj.end()) return 0;
    int64_t v = 0;
    if (it->is_number_integer()) {
        v = it->get<int64_t>();
    } else if (it->is_number_float()) {
        const double d = it->get<double>();
        // The bound keeps the cast defined, since a double beyond the range of int64_t has no
        // valid conversion. 3.7 becomes 3, while 1e20 stays 0.
        if (std::isfinite(d) && std::fabs(d) < 9.0e15) v = static_cast<int64_t>(d);
    }
    return std::max<int64_t>(v, 0);
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::optional<int64_t> civilDays(int64_t yyyymmdd) {
    const int64_t y0 = yyyymmdd / 10000;
    const int64_t m = (yyyymmdd / 100) % 100;
    const int64_t d = yyyymmdd % 100;
    if (yyyymmdd < 0 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    // Years run from March here, which puts the leap day at the very end: 20240229 is day 365,
    // counted from 0, of year 2023.
    const int64_t y = m <= 2 ? y0 - 1 : y0;
    const int64_t era = y / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and the last figure moves day 0 to 1970-01-01.
    // For that date era is 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// An empty list reads as no list, so callers may use back() on the result. The pointer leads into
// info and lives no longer than it.
const json* datesOf(const json& info) {
    if (!info.is_object()) return nullptr;
    auto it = info.find("SignInDates");
    return it != info.end() && it->is_array() && !it->empty() ? &*it : nullptr;
}

}  // namespace

// Day numbers get month ends right: 20240228 to 20240301 gives 2, where subtracting the figures
// would give 73. A reversed pair gives a negative number.
std::optional<int64_t> daysBetween(int64_t fromDay, int64_t toDay) {
    const auto a = civilDays(fromDay);
    const auto b = civilDays(toDay);
    if (!a || !b) return std::nullopt;
    return *b - *a;
}

Plan planOf(const json& info, int64_t deviceToday) {
    Plan p;
    const auto told = info.is_object() ? TaskRules::dayOf(info.value("Today", json())) : std::nullopt;
    const int64_t today = told.value_or(deviceToday);
    if (const json* dates = datesOf(info)) p.latest = TaskRules::dayOf(dates->back());
    // The same test as the task centre's sign-in row, so the two never disagree.
    p.signedToday = p.latest && today <= *p.latest;
    const int64_t streak = count(info, "ContSignInTimes");
    const int c = static_cast<int>(std::min<int64_t>(streak, kCellCount));
    for (int i = 0; i < c; ++i) p.cells[static_cast<size_t>(i)] = Cell::Signed;
    // c is both the number of signed cells and the index of the one after them: a streak of 2
    // signs cells 0 and 1, and cell 2 becomes Next or Today.
    if (c < kCellCount) p.cells[static_cast<size_t>(c)] = p.signedToday ? Cell::Next : Cell::Today;
    if (streak >= kCellCount) {
        p.fifthRepeats = true;
        // At a streak of 5 or more the loop has signed all the cells, so the fifth is set back to
        // Today until today's sign-in is made.
        p.cells[kCellCount - 1] = p.signedToday ? Cell::Signed : Cell::Today;
    }
    return p;
}

std::optional<std::string> rewardDigits(const json& answer) {
    if (!answer.is_object()) return std::nullopt;
    auto given = answer.find("HasGivenReward");
    if (given == answer.end() || !given->is_array() || given->empty()) return std::nullopt;
    // A streak beyond the list takes the last entry: 8 days with 5 entries read entry 5, at index
    // 4.
    const int64_t n = std::min<int64_t>(count(answer, "ContSignInTimes"), static_cast<int64_t>(given->size()));
    if (n <= 0) return std::nullopt;
    const json& entry = (*given)[static_cast<size_t>(n - 1)];
    const json name = entry.is_object() ? entry.value("Name", json()) : json();
    if (!name.is_string()) return std::nullopt;
    std::string digits;
    for (char ch : name.get<std::string>())
        if (ch >= '0' && ch <= '9') digits.push_back(ch);
    if (digits.empty()) return std::nullopt;
    return digits;
}

std::optional<json> afterSignIn(const json& info) {
    if (!info.is_object()) return std::nullopt;
    const json todayValue = info.value("Today", json());
    const auto today = TaskRules::dayOf(todayValue);
    if (!today) return std::nullopt;
    json out = info;
    const json* dates = datesOf(info);
    int64_t streak = 1;
    if (dates) {
        const auto last = TaskRules::dayOf(dates->back());
        if (last && *today <= *last) return out;  // signed already: nothing moves
        const auto gap = last ? daysBetween(*last, *today) : std::nullopt;
        // From 20240131 to 20240201 the gap is 1, so a streak of 3 becomes 4. A longer gap, or a
        // last date that cannot be read, leaves it at 1.
        if (gap && *gap == 1) streak = count(info, "ContSignInTimes") + 1;
    } else {
        // Also replaces a SignInDates of another type, such as a text, on which push_back would
        // throw.
        out["SignInDates"] = json::array();
    }
    out["SignInDates"].push_back(todayValue);
    out["TotalSignInTimes"] = count(info, "TotalSignInTimes") + 1;
    out["ContSignInTimes"] = streak;
    out["MaxContSignInTimes"] = std::max(count(info, "MaxContSignInTimes"), streak);
    return out;
}

}  // namespace hall::SignInRules
