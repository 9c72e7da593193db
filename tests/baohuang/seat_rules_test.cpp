/*
 * Pins down the rules that turn table state into what a seat or the result popup shows, without a
 * scene or a server. The calls take plain values such as chairs, flags, card counts and scores,
 * and the answers are compared with literal expectations. Rules with several inputs run through
 * tables of named cases, so a failure names its row. No state passes between the tests, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "baohuang/views/SeatRules.h"

namespace {

using namespace baohuang::seat;
// Stands for a chair not known yet. It has to differ from 0, because chair 0 is a real seat in the
// cases below.
constexpr int N = kNoChair;

TEST(SeatRules, SeatNamesKeepNineUnitsOfWidth) {
    // A letter takes one unit and a Chinese character two, so 保皇高手a is 4 * 2 + 1 = 9 and fits. One
    // more letter makes 10, and the name is cut to six units plus two dots.
    EXPECT_EQ(seatName("abcdefghi"), "abcdefghi");
    EXPECT_EQ(seatName("abcdefghij"), "abcdef..");
    EXPECT_EQ(seatName("保皇高手a"), "保皇高手a");
    EXPECT_EQ(seatName("保皇高手ab"), "保皇高..");
}

TEST(SeatRules, RoleMarksFollowTheOrderedRules) {
    using R = Role;
    using B = Badge;
    const struct {
        const char* name;
        // Equal king and guard chairs mean that the emperor plays alone. While guard is N, another
        // seat gets only the first of its two role marks.
        int chair, king, guard;
        // A kick hides either of the other two badges, and a revolt flag counts only for a
        // commoner.
        bool revolt, kick;
        RoleMarks marks;
    } cases[] = {
        {"nobody known", 1, N, N, false, false, {}},
        {"emperor, no guard yet", 0, 0, N, false, false, {R::Emperor, R::Emperor, B::None}},
        {"other seat, no guard yet: portrait only", 1, 0, N, false, false, {R::Commoner, R::None, B::None}},
        {"emperor with a guard", 0, 0, 3, false, false, {R::Emperor, R::Emperor, B::None}},
        {"the guard", 3, 0, 3, false, false, {R::Guard, R::Guard, B::None}},
        {"a commoner beside a guard", 1, 0, 3, false, false, {R::Commoner, R::Commoner, B::None}},
        {"emperor playing alone", 0, 0, 0, false, false, {R::Emperor, R::Emperor, B::PlayAlone}},
        {"a commoner beside a lone emperor", 2, 0, 0, false, false, {R::Commoner, R::Commoner, B::None}},
        {"a revolting commoner", 1, 0, 3, true, false, {R::Commoner, R::Commoner, B::Revolt}},
        {"a revolt flag on the guard shows nothing", 3, 0, 3, true, false, {R::Guard, R::Guard, B::None}},
        {"revolt before the guard is known", 1, 0, N, true, false, {R::Commoner, R::None, B::Revolt}},
        {"kick replaces revolt", 1, 0, 3, true, true, {R::Commoner, R::Commoner, B::Kick}},
        {"kick replaces playing alone", 0, 0, 0, false, true, {R::Emperor, R::Emperor, B::Kick}},
        {"a guard known without an emperor", 2, N, 2, false, false, {R::Guard, R::Guard, B::None}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roleMarksFor(c.chair, c.king, c.guard, c.revolt, c.kick), c.marks) << c.name;
    }
}

TEST(SeatRules, PicturesOfRolesBadgesAndRanks) {
    EXPECT_EQ(portraitImage(Role::Emperor), "baohuang/images/juese/tou_huangdi.png");
    EXPECT_EQ(captionImage(Role::Guard), "baohuang/images/juese/juese_shiwei.png");
    EXPECT_EQ(flashImage(Role::Commoner), "baohuang/images/juese/big_pingmin.png");
    EXPECT_EQ(portraitImage(Role::None), "");
    EXPECT_EQ(badgeImage(Badge::PlayAlone), "baohuang/images/juese/state_du.png");
    EXPECT_EQ(badgeImage(Badge::Kick), "baohuang/images/juese/state_ti.png");
    // The index is the rank. The empty strings at 0 and 6 are the neighbours of the valid range 1
    // to 5, where no picture is expected.
    const char* ranks[] = {"", "touyou", "eryou", "sanyou", "siyou", "moyou", ""};
    for (int r = 0; r <= 6; ++r) {
        const std::string want = *ranks[r] ? std::string("baohuang/images/newresult/") + ranks[r] + ".png" : "";
        EXPECT_EQ(rankImage(r), want) << r;
    }
    EXPECT_EQ(rankImage(-1), "");
}

TEST(SeatRules, TheRemainingCardBadgeShowsFromTenCardsToTheLast) {
    // An empty optional is a third answer beside true and false: above ten cards the rule gives no
    // verdict, while at zero cards it says hidden.
    EXPECT_EQ(remainBadgeVisible(33), std::nullopt);
    EXPECT_EQ(remainBadgeVisible(11), std::nullopt);
    EXPECT_EQ(remainBadgeVisible(10), true);
    EXPECT_EQ(remainBadgeVisible(1), true);
    EXPECT_EQ(remainBadgeVisible(0), false);
}

TEST(SeatRules, ProtectAndRevoltChoicesByRole) {
    // Seats with a choice to make get a clock, one second under the 12 passed in. The waiting
    // emperor gets none.
    const struct {
        const char* name;
        bool emperor, guardCard;
        RoleStep step;
    } cases[] = {
        {"emperor holding the guard card", true, true, {Panel::PlayAlone, Tip::Hide, 11}},
        {"emperor without it", true, false, {Panel::None, Tip::WaitChoose, std::nullopt}},
        {"holder of the guard card", false, true, {Panel::Protect, Tip::Hide, 11}},
        {"any other seat", false, false, {Panel::Revolt, Tip::Hide, 11}},
    };
    for (const auto& c : cases) EXPECT_EQ(protectRevoltStep(c.emperor, c.guardCard, 12), c.step) << c.name;
}

TEST(SeatRules, TheKickSideFollowsTheResultOfTheSecondStep) {
    // With exactly one of open and revolt set, one side may kick: the commoners after an open
    // protect, the emperor's side after a revolt. With both set nobody may, yet the clock still
    // runs. With neither, the tip is left as it is.
    const struct {
        const char* name;
        bool open, revolt, emperorSide;
        RoleStep step;
    } cases[] = {
        {"open protect, commoner", true, false, false, {Panel::Kick, Tip::Hide, 9}},
        {"open protect, emperor side", true, false, true, {Panel::None, Tip::WaitChoose, std::nullopt}},
        {"revolt, emperor side", false, true, true, {Panel::Kick, Tip::Hide, 9}},
        {"revolt, commoner", false, true, false, {Panel::None, Tip::WaitChoose, std::nullopt}},
        {"both, commoner", true, true, false, {Panel::None, Tip::Hide, 9}},
        {"both, emperor side", true, true, true, {Panel::None, Tip::Hide, 9}},
        {"neither", false, false, false, {Panel::None, Tip::Keep, std::nullopt}},
        {"neither, emperor side", false, false, true, {Panel::None, Tip::Keep, std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(kickStep(c.open, c.revolt, c.emperorSide, 10), c.step) << c.name;
    EXPECT_EQ(roleClockSeconds(10), 9);
    // The second taken off must not push the clock below zero.
    EXPECT_EQ(roleClockSeconds(0), 0);
}

TEST(SeatRules, ResultScoresRowsAndHighlights) {
    // Zero is written in the plus style although its outcome is a draw, so the text style alone
    // does not tell a win.
    EXPECT_EQ(scoreText(0), (ScoreText{true, ":0"}));
    EXPECT_EQ(scoreText(120), (ScoreText{true, ":120"}));
    EXPECT_EQ(scoreText(-45), (ScoreText{false, ";-45"}));
    EXPECT_EQ(outcomeOf(0), Outcome::Draw);
    EXPECT_EQ(outcomeOf(3), Outcome::Win);
    EXPECT_EQ(outcomeOf(-3), Outcome::Lose);
    EXPECT_EQ(highlightImage(Outcome::Lose), "baohuang/images/newresult/new/lose_dk.png");
    // The input is ranks by chair and the output is chairs by row. Chair 1 has rank 1, chair 3
    // rank 2, chair 0 rank 3, chair 4 rank 4 and chair 2 rank 5.
    EXPECT_EQ(resultOrder({3, 1, 5, 2, 4}), (std::vector<int>{1, 3, 0, 4, 2}));
    // Unranked chairs first, equal ranks in chair order.
    EXPECT_EQ(resultOrder({2, 0, 1, 0, 2}), (std::vector<int>{1, 3, 2, 0, 4}));
}

}  // namespace
