/*
 * Pins the bank dialog's rules as plain functions, with no screen or server involved. A balance
 * split starts from the real amounts, is moved by the slider or the plus and minus buttons, and is
 * then compared with the live balances to choose a deposit, a withdrawal or nothing. The remaining
 * tests cover the check of a new password, the text key for a server code and the life of the held
 * passwords. Each table row is independent: a split or a set of passwords goes in, the changed
 * value comes out, and nothing is shared between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hall/uibehave_3/ui/bank/BankRules.h"
#include "native/Defines.h"

namespace hall::test {
namespace {

using namespace BankRules;
using namespace native::UserDefine;

// Folds the three fields into one text, so a single comparison covers the whole split and a
// failure prints it: {60000, 63456, 50} reads "60000/63456@50".
std::string show(const Split& s) {
    return std::to_string(s.wealth) + "/" + std::to_string(s.bank) + "@" + std::to_string(s.percent);
}

// reset leaves both amounts as they are and derives only the percent, rounded down: 50000 of
// 150000 is 33.3, so 33. A total of 0 must not divide and gives 0; a carried amount of -5 is kept
// but also shows 0.
TEST(BankSplit, ResetStartsFromTheRealBalances) {
    struct Case {
        int64_t carried, bank;
        int percent;
    };
    const std::vector<Case> cases{
        {1000000, 0, 100}, {123456, 0, 100}, {0, 100000, 0}, {0, 0, 0}, {50000, 100000, 33},  // floor of 33.3
        {-5, 0, 0},
    };
    for (const auto& c : cases) {
        const Split s = reset(c.carried, c.bank);
        EXPECT_EQ(show(s), show(Split{c.carried, c.bank, c.percent})) << c.carried << " " << c.bank;
    }
}

// Above a total of 100000 the carried side moves in whole steps of 10000: 123456 holds 12 steps,
// half is 6, so 60000 is carried and the bank takes the other 63456. The ends ignore the steps,
// otherwise 100 percent would leave 3456 behind. Up to 100000 the plain percentage is used, so 57
// percent gives 57000 and not 50000.
TEST(BankSplit, TheSliderMovesInWholeStepsAboveTheGrainAndExactly) {
    struct Case {
        int percent;
        int64_t total;
        Split want;
    };
    const std::vector<Case> cases{
        {50, 1000000, {500000, 500000, 50}},
        {50, 123456, {60000, 63456, 50}},  // half of 12 steps
        {100, 123456, {123456, 0, 100}},
        {0, 123456, {0, 123456, 0}},
        {50, 50000, {25000, 25000, 50}},  // not above the grain: any amount
        {33, 50000, {16500, 33500, 33}},
        {100, 50000, {50000, 0, 100}},
        // 0.29 as a binary fraction times 100 steps falls short of 29.
        {29, 1000000, {290000, 710000, 29}},
        {57, 100000, {57000, 43000, 57}},  // exactly 100 000 is not above it
        {150, 80000, {80000, 0, 100}},     // a percent off the bar is held to it
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(slide(c.percent, c.total)), show(c.want)) << c.percent << " of " << c.total;
}

// A press moves 10000 only when more than that is left on the giving side. With exactly 10000 left
// it moves ten points of percent instead: 80 becomes 90, and 90 percent of 50000 is 45000. From 90
// up or 10 down the last move takes everything.
TEST(BankSplit, PlusAndMinusStepOrJumpAtTheirBoundaries) {
    struct Case {
        const char* what;
        bool isPlus;
        Split plan;
        int64_t total;
        Split want;
    };
    // The ten percent moves count from the plan's percent, not from its amounts: 8000 carried at
    // 50 becomes 40 percent of 80000, which is 32000. In the last row a step would reach 50000, so
    // it is held to the total of 45000.
    const std::vector<Case> cases{
        {"plus a step", true, {20000, 30000, 40}, 50000, {30000, 20000, 60}},
        {"plus at 90 takes all", true, {72000, 8000, 90}, 80000, {80000, 0, 100}},
        {"plus below 90 by ten percent", true, {0, 8000, 0}, 8000, {800, 7200, 10}},
        {"plus with exactly one step left", true, {40000, 10000, 80}, 50000, {45000, 5000, 90}},
        {"plus at a total of 0", true, {0, 0, 0}, 0, {0, 0, 10}},
        {"minus a step", false, {30000, 20000, 60}, 50000, {20000, 30000, 40}},
        {"minus at 10 gives all to the bank", false, {5000, 45000, 10}, 50000, {0, 50000, 0}},
        {"minus above 10 by ten percent", false, {8000, 72000, 50}, 80000, {32000, 48000, 40}},
        {"minus with exactly one step carried", false, {10000, 40000, 20}, 50000, {5000, 45000, 10}},
        // The balances moved since the plan: the sides still add up to the total.
        {"plus past a shrunk total", true, {40000, 20000, 66}, 45000, {45000, 0, 100}},
    };
    for (const auto& c : cases) {
        const Split got = c.isPlus ? plus(c.plan, c.total) : minus(c.plan, c.total);
        EXPECT_EQ(show(got), show(c.want)) << c.what;
        // The sum is checked against the live total, not the plan's own sum; in the last row the
        // plan still adds up to 60000 while only 45000 exists.
        EXPECT_EQ(got.wealth + got.bank, c.total) << c.what;
    }
}

// The plan is a target, and the action is the way to it from the balance now. Carrying 1000000
// with 500000 planned means depositing 500000; carrying 400000 means withdrawing, and the amount
// then comes from the bank side: 600000 less the planned 500000 is 100000.
TEST(BankSplit, ThePlanChoosesTheActionAndItsAmount) {
    const Split half{500000, 500000, 50};
    EXPECT_EQ(actionFor(half, 1000000), Action::Deposit);
    EXPECT_EQ(depositAmount(half, 1000000), 500000);
    EXPECT_EQ(actionFor(half, 400000), Action::Withdraw);
    EXPECT_EQ(withdrawAmount(half, 600000), 100000);
    EXPECT_EQ(actionFor(half, 500000), Action::None);
    // A total of 0 plans nothing, wherever the slider stands.
    EXPECT_EQ(actionFor(plus(reset(0, 0), 0), 0), Action::None);
}

// The rows that break two rules at once fix the order: a repeat that differs is reported ahead of
// a bad character and ahead of a new password equal to the old. Lengths of 6 to 18 pass, so 5 and
// 19 are the nearest failures. Letters, digits and the underscore are accepted, the hyphen is not.
TEST(BankPasswordChange, ChecksRunInTheirOrderAndTheFirstFailureCounts) {
    struct Case {
        const char *oldPwd, *newPwd, *again, *toast;
    };
    const std::vector<Case> cases{
        {"", "", "", "STRING_ENTER_OLD_PWD"},
        {"old", "", "", "STRING_ENTER_NEW_PWD"},
        {"old", "abc123", "", "STRING_ENTER_NEW_PWD_AGAIN"},
        {"old", "abc12", "abc12", "STRING_PWD_LENGTH_RANGE"},
        {"old", "abcdefghij123456789", "abcdefghij123456789", "STRING_PWD_LENGTH_RANGE"},
        {"old", "密码密码密码", "密码密码密码", "STRING_WRONG_PWD_CHAR"},  // six characters, not bytes
        {"old", "abc-123", "abc-124", "STRING_TWO_PWD_NOT_SAME"},
        {"abc_123", "abc_123", "abc_124", "STRING_TWO_PWD_NOT_SAME"},
        {"abc_123", "abc_123", "abc_123", "STRING_NEW_OLD_PWD_MUST_NOT_SAME"},
        {"old", "abc-123", "abc-123", "STRING_WRONG_PWD_CHAR"},
        {"x", "Abc_123456", "Abc_123456", nullptr},  // the old one is not measured
        {"old", "abcdefghij12345678", "abcdefghij12345678", nullptr},
    };
    for (const auto& c : cases) {
        const char* got = checkNewBankPassword(c.oldPwd, c.newPwd, c.again);
        // A null return means that no check failed. "pass" takes its place on both sides, so a
        // failure message stays readable.
        EXPECT_STREQ(got ? got : "pass", c.toast ? c.toast : "pass") << c.oldPwd << " " << c.newPwd << " " << c.again;
    }
}

// The three functions share one signature, so a row pairs a code with the function that must read
// it. The codes 42, -7 and 3 end in the failure text of their own family.
TEST(BankAnswers, EachCodeHasItsTextAndUnknownOnesAreFailures) {
    struct Case {
        const char* (*toast)(int64_t);
        int64_t code;
        const char* want;
    };
    const std::vector<Case> cases{
        {depositToast, DEPOSIT_WEALTH_ERR_SUCCESS, "STRING_DEPOSIT_WEALTH_ERR_SUCCESS"},
        {depositToast, DEPOSIT_WEALTH_ERR_LOCKED, "STRING_DEPOSIT_WEALTH_ERR_LOCKED"},
        {depositToast, DEPOSIT_WEALTH_ERR_NOTENOUGH, "STRING_DEPOSIT_WEALTH_ERR_NOTENOUGH"},
        {depositToast, 42, "STRING_DEPOSIT_WEALTH_ERR_FAILED"},
        {withdrawToast, WITHDRAW_WEALTH_ERR_SUCCESS, "WITHDRAW_WEALTH_ERR_SUCCESS"},
        {withdrawToast, WITHDRAW_WEALTH_ERR_PASSWORD_WRONG, "STRING_WITHDRAW_BANK_PWD_ERROR"},
        {withdrawToast, WITHDRAW_WEALTH_ERR_BANKPASS_UNINIT, "STRING_WITHDRAW_WEALTH_ERR_BANKPASS_UNINIT"},
        {withdrawToast, WITHDRAW_WEALTH_ERR_ACCESS_TOKEN_EXPIRED, "STRING_WITHDRAW_WEALTH_ERR_ACCESS_TOKEN_EXPIRED"},
        {withdrawToast, -7, "STRING_WITHDRAW_WEALTH_ERR_FAILED"},
        {modifyBankPassToast, MODIFY_BANK_PWD_ERR_SUCCESS, "STRING_MODEFY_BANK_PWD_SUCCESS"},
        {modifyBankPassToast, MODIFY_BANK_PWD_ERR_INCORRECT, "STRING_MODIFY_BANK_PWD_ERR_INCORRECT"},
        {modifyBankPassToast, MODIFY_BANK_PWD_ERR_UNINIT, "STRING_MODIFY_BANK_PWD_ERR_UNINIT"},
        {modifyBankPassToast, 3, "STRING_MODIFY_BANK_PWD_ERR_FAILED"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.toast(c.code), c.want) << c.code;
}

// The remembered password outlives a visit to the bank, the visit password does not. A login or a
// change always sets the visit password, and without the tick it also empties the remembered one.
// A refusal empties both, so the next withdrawal has none to send. With no visit password, the
// withdrawal falls back to the remembered one.
TEST(BankHeldPasswords, EachEventMovesTheRememberedAndTheVisitPassword) {
    struct Case {
        const char* what;
        HeldPasswords before;
        // A plain function pointer, so the lambdas in the table cannot capture and must carry
        // their passwords as literals.
        void (*event)(HeldPasswords&);
        HeldPasswords after;
        const char* withdrawWith;
    };
    const std::vector<Case> cases{
        {"login, remember ticked",
         {"", ""},
         [](HeldPasswords& h) { h.loginAccepted("135790", true); },
         {"135790", "135790"},
         "135790"},
        {"login, remember not ticked",
         {"old", ""},
         [](HeldPasswords& h) { h.loginAccepted("135790", false); },
         {"", "135790"},
         "135790"},
        {"wrong password", {"135790", "135790"}, [](HeldPasswords& h) { h.passwordRefused(); }, {"", ""}, ""},
        {"changed, remember on",
         {"135790", ""},
         [](HeldPasswords& h) { h.passwordChanged("246800", true); },
         {"246800", "246800"},
         "246800"},
        {"changed, remember off",
         {"", "135790"},
         [](HeldPasswords& h) { h.passwordChanged("246800", false); },
         {"", "246800"},
         "246800"},
        {"bank closed", {"135790", "135790"}, [](HeldPasswords& h) { h.visitEnded(); }, {"135790", ""}, "135790"},
        {"bank closed, nothing remembered", {"", "135790"}, [](HeldPasswords& h) { h.visitEnded(); }, {"", ""}, ""},
    };
    for (const auto& c : cases) {
        // The event changes its argument, so it works on a copy and the table stays constant.
        HeldPasswords held = c.before;
        c.event(held);
        EXPECT_EQ(held.remembered, c.after.remembered) << c.what;
        EXPECT_EQ(held.visit, c.after.visit) << c.what;
        EXPECT_EQ(held.forWithdrawal(), c.withdrawWith) << c.what;
    }
}

}  // namespace
}  // namespace hall::test
