#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules the seat panels, the role phase and the round result follow,
// apart from the widgets, so that each can be checked on its own.
namespace baohuang::seat {

inline constexpr int kNoChair = 65535;

// The nickname as a seat shows it (display width 9).
std::string seatName(std::string_view nickName);

enum class Role { None, Emperor, Guard, Commoner };
enum class Badge { None, PlayAlone, Revolt, Kick };

// What a seat shows while a round is under way; None hides the mark.
struct RoleMarks {
    Role portrait = Role::None;
    Role caption = Role::None;
    Badge state = Badge::None;
    friend bool operator==(const RoleMarks&, const RoleMarks&) = default;
};
RoleMarks roleMarksFor(int chair, int king, int guard, bool revoltFlag, bool kickFlag);

// Pictures of the roles and badges; "" for None.
std::string portraitImage(Role r);
std::string captionImage(Role r);
std::string flashImage(Role r);
std::string badgeImage(Badge b);
// The finishing-rank badge of ranks 1 to 5, "" for any other rank.
std::string rankImage(int rank);

// The remaining-card badge of a seat with that many cards: shown, hidden, or
// left as it is (above 10 cards).
std::optional<bool> remainBadgeVisible(int count);

// The seconds of a protect, revolt or kick clock: the step's time less the
// one second the clock starts late.
int roleClockSeconds(int stepTime);

enum class Panel { None, Ascend, PlayAlone, Protect, Revolt, Kick };
enum class Tip { Keep, Hide, WaitAscend, WaitChoose };
inline constexpr const char* kWaitAscend = "等待其他玩家登基中...";
inline constexpr const char* kWaitChoose = "等待其他玩家选择中...";

// What one seat is given at a step of the role phase. A clock of the
// protect, revolt and kick steps runs at the own ready mark.
struct RoleStep {
    Panel panel = Panel::None;
    Tip tip = Tip::Keep;
    std::optional<int> clockSeconds;
    friend bool operator==(const RoleStep&, const RoleStep&) = default;
};
RoleStep protectRevoltStep(bool iAmEmperor, bool iHoldGuardCard, int protectRevoltTime);
RoleStep kickStep(bool guardProtectsOpenly, bool commonersRevolt, bool iAmEmperorOrGuard, int kickTime);

// Result rows.
enum class Outcome { Draw, Win, Lose };
Outcome outcomeOf(int64_t myScore);
std::string highlightImage(Outcome o);
// ":" before a score of 0 or more (the plus label), ";" before a negative
// one (the minus label), as the digit sheets read them.
struct ScoreText {
    bool plus = true;
    std::string text;
    friend bool operator==(const ScoreText&, const ScoreText&) = default;
};
ScoreText scoreText(int64_t score);
// The chairs in the order of their finishing ranks, a chair without a rank
// first; equal ranks keep the chair order.
std::vector<int> resultOrder(const std::array<int, 5>& ranks);

}  // namespace baohuang::seat
