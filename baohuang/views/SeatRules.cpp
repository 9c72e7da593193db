/*
 * Turns plain game facts (chairs, flags, times, scores) into what the seats, the role phase and
 * the result rows display. The functions hold no state and touch no widget, so they may be called
 * in any order and the same input gives the same answer. A caller first asks for marks or a step,
 * then passes the role or badge to the picture functions for a file path. An empty path or an
 * empty optional means that there is nothing to show or change.
 */
#include "baohuang/views/SeatRules.h"

#include <algorithm>
#include <numeric>

#include "baohuang/models/utility.h"

namespace baohuang::seat {

namespace {

constexpr const char* kRoleDir = "baohuang/images/juese/";
constexpr const char* kResultDir = "baohuang/images/newresult/";

const char* roleStem(Role r) {
    switch (r) {
        case Role::Emperor:
            return "huangdi";
        case Role::Guard:
            return "shiwei";
        case Role::Commoner:
            return "pingmin";
        case Role::None:
            break;
    }
    return nullptr;
}

std::string rolePicture(const char* prefix, Role r) {
    const char* stem = roleStem(r);
    return stem ? std::string(kRoleDir) + prefix + stem + ".png" : std::string();
}

}  // namespace

std::string seatName(std::string_view nickName) {
    return utility::GetShortName(nickName, 9);
}

// Works from what is known so far, with kNoChair standing for a role not yet revealed. With king 2
// and guard unknown, chair 2 is the emperor and chair 0 gets a commoner portrait without a
// caption; once the guard is known to be 4, chair 0 gets the caption as well.
RoleMarks roleMarksFor(int chair, int king, int guard, bool revoltFlag, bool kickFlag) {
    RoleMarks m;
    const bool kingKnown = king != kNoChair;
    const bool guardKnown = guard != kNoChair;
    if (kingKnown && chair == king) {
        m.portrait = m.caption = Role::Emperor;
    } else if (guardKnown && chair == guard) {
        m.portrait = m.caption = Role::Guard;
    }
    if (guardKnown && chair != guard && chair != king) m.portrait = m.caption = Role::Commoner;
    if (!guardKnown && kingKnown && chair != king) m.portrait = Role::Commoner;
    // The order is the priority: a later line overwrites an earlier one, so a kick hides a revolt
    // and a revolt hides playing alone. The guard never carries the revolt badge.
    if (guardKnown && guard == king && chair == king) m.state = Badge::PlayAlone;
    if (revoltFlag && chair != guard) m.state = Badge::Revolt;
    if (kickFlag) m.state = Badge::Kick;
    return m;
}

std::string portraitImage(Role r) {
    return rolePicture("tou_", r);
}
std::string captionImage(Role r) {
    return rolePicture("juese_", r);
}
std::string flashImage(Role r) {
    return rolePicture("big_", r);
}

std::string badgeImage(Badge b) {
    switch (b) {
        case Badge::PlayAlone:
            return std::string(kRoleDir) + "state_du.png";
        case Badge::Revolt:
            return std::string(kRoleDir) + "state_fan.png";
        case Badge::Kick:
            return std::string(kRoleDir) + "state_ti.png";
        case Badge::None:
            break;
    }
    return {};
}

std::string rankImage(int rank) {
    static const char* const names[] = {"touyou", "eryou", "sanyou", "siyou", "moyou"};
    // The check protects the table lookup: rank 1 reads index 0, rank 5 index 4, while 0 and 6
    // give "".
    if (rank < 1 || rank > 5) return {};
    return std::string(kResultDir) + names[rank - 1] + ".png";
}

std::optional<bool> remainBadgeVisible(int count) {
    if (count > 10) return std::nullopt;
    return count > 0;
}

int roleClockSeconds(int stepTime) {
    return std::max(0, stepTime - 1);
}

RoleStep protectRevoltStep(bool iAmEmperor, bool iHoldGuardCard, int protectRevoltTime) {
    RoleStep s;
    s.tip = Tip::Hide;
    // An emperor without the guard card has nothing to decide here, so he only waits and gets no
    // clock.
    if (iAmEmperor && !iHoldGuardCard) {
        s.tip = Tip::WaitChoose;
        return s;
    }
    s.panel = iHoldGuardCard ? (iAmEmperor ? Panel::PlayAlone : Panel::Protect) : Panel::Revolt;
    s.clockSeconds = roleClockSeconds(protectRevoltTime);
    return s;
}

RoleStep kickStep(bool guardProtectsOpenly, bool commonersRevolt, bool iAmEmperorOrGuard, int kickTime) {
    RoleStep s;
    if (guardProtectsOpenly && commonersRevolt) {
        // Nobody may kick, yet every seat gets the clock.
        s.tip = Tip::Hide;
        s.clockSeconds = roleClockSeconds(kickTime);
        return s;
    }
    // With neither a protect nor a revolt there is no kick to offer: the default step has no panel
    // or clock and keeps the present tip.
    if (!guardProtectsOpenly && !commonersRevolt) return s;
    // After an open protect the commoners may kick; after a revolt the
    // emperor's side may.
    const bool mayKick = guardProtectsOpenly ? !iAmEmperorOrGuard : iAmEmperorOrGuard;
    if (mayKick) {
        s.panel = Panel::Kick;
        s.tip = Tip::Hide;
        s.clockSeconds = roleClockSeconds(kickTime);
    } else {
        s.tip = Tip::WaitChoose;
    }
    return s;
}

Outcome outcomeOf(int64_t myScore) {
    if (myScore > 0) return Outcome::Win;
    if (myScore < 0) return Outcome::Lose;
    return Outcome::Draw;
}

std::string highlightImage(Outcome o) {
    const char* name = o == Outcome::Win ? "win_dk.png" : o == Outcome::Lose ? "lose_dk.png" : "ping_dk.png";
    return std::string(kResultDir) + "new/" + name;
}

ScoreText scoreText(int64_t score) {
    // A negative number keeps its own minus sign after the mark: 0 gives ":0" and -5 gives ";-5".
    if (score >= 0) return {true, ":" + std::to_string(score)};
    return {false, ";" + std::to_string(score)};
}

// Sorts chair numbers, not ranks. Ranks {2, 0, 1, 3, 0} give the chairs {1, 4, 2, 0, 3}; the
// stable sort is what keeps chair 1 ahead of chair 4.
std::vector<int> resultOrder(const std::array<int, 5>& ranks) {
    std::vector<int> order(5);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ranks[a] < ranks[b]; });
    return order;
}

}  // namespace baohuang::seat
