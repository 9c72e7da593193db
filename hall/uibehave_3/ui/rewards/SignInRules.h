#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace hall {

// The daily sign-in's rules, apart from its dialog: how the five day cells
// read from the sign-in information, the amount a sign-in answer gives, and
// how the held information moves on after a sign-in.
namespace SignInRules {

inline constexpr int kCellCount = 5;
// The frame of a signed cell is drawn at this opacity (of 255).
inline constexpr uint8_t kSignedOpacity = 123;

// Signed: a day of the streak. Today: the day to sign now. Next: the day
// after today's sign-in. Later: as the layout draws it.
enum class Cell { Later, Today, Next, Signed };

struct Plan {
    std::array<Cell, kCellCount> cells{};
    // Signed in today: the button is switched off.
    bool signedToday = false;
    // From the fifth day of a streak on, the fifth cell repeats each day and
    // its label reads "5/".
    bool fifthRepeats = false;
    // The date (yyyymmdd) of the latest sign-in, when there is one.
    std::optional<int64_t> latest;
};

// The cells for the information held; `deviceToday` (yyyymmdd) stands in for
// the information's Today while none is held.
Plan planOf(const nlohmann::json& info, int64_t deviceToday);

// The digits of the reward of a sign-in answer's streak day: the Name of
// entry min(ContSignInTimes, entries) of HasGivenReward without any other
// character; nothing when that leaves none.
std::optional<std::string> rewardDigits(const nlohmann::json& answer);

// The information after a successful sign-in, by its own Today: the day
// goes on the list and the totals move on. The streak counts calendar days:
// the day after the last sign-in adds one, a later day starts it again at 1.
// Nothing when the information has no Today to go by.
std::optional<nlohmann::json> afterSignIn(const nlohmann::json& info);

// Days between two yyyymmdd dates (later minus earlier), by the calendar.
std::optional<int64_t> daysBetween(int64_t fromDay, int64_t toDay);

}  // namespace SignInRules
}  // namespace hall
