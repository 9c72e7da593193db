#pragma once

#include <cstdint>
#include <string>

// The bank's rules, apart from its screens: how the plan splits the user's
// whole wealth between the carried side and the bank side, which of the
// two actions the plan asks for, the order of the password-change checks,
// the texts of the answers, and what becomes of the bank password the user
// typed or remembered.
namespace hall::BankRules {

// --- The split ----------------------------------------------------------------

// The step of the plus and minus buttons, and the slider's grain above a
// total of kSliderGrainFrom.
inline constexpr int64_t kStep = 10000;
inline constexpr int64_t kSliderGrainFrom = 100000;
inline constexpr int kSliderMaxPercent = 100;

// A planned split: `wealth` carried, `bank` in the bank, `percent` the carried
// share of the total (0..100) the slider shows. wealth + bank is the total.
struct Split {
    int64_t wealth = 0;
    int64_t bank = 0;
    int percent = 0;
    bool operator==(const Split&) const = default;
};

// The real balances.
Split reset(int64_t carried, int64_t bank);
// Plus moves money to the carried side, minus to the bank side; both keep the
// split's total (the caller's total, read afresh, is what they spread).
Split plus(const Split& plan, int64_t total);
Split minus(const Split& plan, int64_t total);
// The slider moved to `percent`; above kSliderGrainFrom the carried side
// moves in whole steps and the bank side takes the remainder.
Split slide(int percent, int64_t total);

// What the plan asks of the real balances: nothing (only the cancel button),
// a withdrawal (more carried than now) or a deposit.
enum class Action { None, Deposit, Withdraw };
Action actionFor(const Split& plan, int64_t carried);
// The amounts a deposit and a withdrawal move; either may come out as 0 or
// less when the plan asks for the other, and such an amount is never sent.
inline int64_t depositAmount(const Split& plan, int64_t carried) {
    return carried - plan.wealth;
}
inline int64_t withdrawAmount(const Split& plan, int64_t confirmedBank) {
    return confirmedBank - plan.bank;
}

// --- The password change -----------------------------------------------------------

// The toast (a ClientString key) of the first failed check of the bank
// password change, or nullptr when all pass. The old password is only
// checked for being there.
const char* checkNewBankPassword(const std::string& oldPwd, const std::string& newPwd, const std::string& again);

// --- Answer texts -------------------------------------------------------------------

// The toast key of each answer; a code the table does not know is a failure.
const char* depositToast(int64_t code);
const char* withdrawToast(int64_t code);
const char* modifyBankPassToast(int64_t code);

// --- The bank password held on the device and for the visit -----------------------

// Two passwords are in play: the remembered one, which the local user holds
// and every saveAccount writes to the secret store, and the one typed at the
// bank login for this bank visit only, which stays in memory. A withdrawal
// carries the visit's password when there is one, else the remembered one.
struct HeldPasswords {
    std::string remembered;
    std::string visit;

    // The bank login from the dialog was accepted with `typed`.
    void loginAccepted(const std::string& typed, bool rememberTicked);
    // The plaza refused a bank login or a withdrawal for a wrong password.
    void passwordRefused();
    // The bank password was changed; the remembered one follows only while
    // the user asked to remember it.
    void passwordChanged(const std::string& newPwd, bool rememberOn);
    // The bank closed or the user logged in again.
    void visitEnded();

    const std::string& forWithdrawal() const { return visit.empty() ? remembered : visit; }
    bool operator==(const HeldPasswords&) const = default;
};

}  // namespace hall::BankRules
