#include "hall/uibehave_3/ui/bank/BankRules.h"

#include <algorithm>

#include "hall/common/FormKit.h"
#include "hall/uibehave_3/ui/account/AccountRules.h"
#include "native/Defines.h"

namespace hall::BankRules {

using namespace native::UserDefine;

namespace {

int percentOf(int64_t wealth, int64_t bank) {
    const int64_t total = wealth + bank;
    if (total <= 0 || wealth <= 0) return 0;
    return static_cast<int>(std::clamp<int64_t>(100 * wealth / total, 0, kSliderMaxPercent));
}

// A carried amount within the total, the bank side taking the rest, so the
// two sides always add up to the total however the balances moved since the
// plan was made.
Split carry(int64_t wealth, int64_t total, int percent) {
    const int64_t w = std::clamp<int64_t>(wealth, 0, std::max<int64_t>(total, 0));
    return Split{w, total - w, percent};
}

int64_t shareOf(int64_t total, int percent) {
    return total * percent / 100;
}

}  // namespace

Split reset(int64_t carried, int64_t bank) {
    int percent = 0;
    if (carried <= 0)
        percent = 0;
    else if (bank <= 0)
        percent = kSliderMaxPercent;
    else
        percent = percentOf(carried, bank);
    return Split{carried, bank, percent};
}

Split plus(const Split& plan, int64_t total) {
    if (plan.bank <= kStep) {
        if (plan.percent < 90) {
            const int percent = plan.percent + 10;
            return carry(shareOf(total, percent), total, percent);
        }
        return carry(total, total, kSliderMaxPercent);
    }
    Split next = carry(plan.wealth + kStep, total, 0);
    next.percent = percentOf(next.wealth, next.bank);
    return next;
}

Split minus(const Split& plan, int64_t total) {
    if (plan.wealth <= kStep) {
        if (plan.percent > 10) {
            const int percent = plan.percent - 10;
            return carry(shareOf(total, percent), total, percent);
        }
        return carry(0, total, 0);
    }
    Split next = carry(plan.wealth - kStep, total, 0);
    next.percent = percentOf(next.wealth, next.bank);
    return next;
}

Split slide(int percent, int64_t total) {
    percent = std::clamp(percent, 0, kSliderMaxPercent);
    int64_t wealth = 0;
    if (total > kSliderGrainFrom && percent < kSliderMaxPercent)
        // Exact integer arithmetic: a binary fraction of the percent would put
        // some positions one step low.
        wealth = (total / kStep) * percent / 100 * kStep;
    else if (percent == kSliderMaxPercent)
        wealth = total;
    else if (percent == 0)
        wealth = 0;
    else
        wealth = shareOf(total, percent);
    return carry(wealth, total, percent);
}

Action actionFor(const Split& plan, int64_t carried) {
    if (plan.wealth == carried) return Action::None;
    return plan.wealth > carried ? Action::Withdraw : Action::Deposit;
}

const char* checkNewBankPassword(const std::string& oldPwd, const std::string& newPwd, const std::string& again) {
    if (oldPwd.empty()) return "STRING_ENTER_OLD_PWD";
    if (newPwd.empty()) return "STRING_ENTER_NEW_PWD";
    if (again.empty()) return "STRING_ENTER_NEW_PWD_AGAIN";
    const size_t length = FormKit::utf8Length(newPwd);
    if (length < AccountRules::kPasswordMinLength || length > AccountRules::kPasswordMaxLength)
        return "STRING_PWD_LENGTH_RANGE";
    if (newPwd != again) return "STRING_TWO_PWD_NOT_SAME";
    if (newPwd == oldPwd) return "STRING_NEW_OLD_PWD_MUST_NOT_SAME";
    if (!AccountRules::passwordCharsValid(newPwd)) return "STRING_WRONG_PWD_CHAR";
    return nullptr;
}

const char* depositToast(int64_t code) {
    switch (code) {
        case DEPOSIT_WEALTH_ERR_SUCCESS:
            return "STRING_DEPOSIT_WEALTH_ERR_SUCCESS";
        case DEPOSIT_WEALTH_ERR_LOCKED:
            return "STRING_DEPOSIT_WEALTH_ERR_LOCKED";
        case DEPOSIT_WEALTH_ERR_NOTENOUGH:
            return "STRING_DEPOSIT_WEALTH_ERR_NOTENOUGH";
        default:
            return "STRING_DEPOSIT_WEALTH_ERR_FAILED";
    }
}

const char* withdrawToast(int64_t code) {
    switch (code) {
        case WITHDRAW_WEALTH_ERR_SUCCESS:
            return "WITHDRAW_WEALTH_ERR_SUCCESS";
        case WITHDRAW_WEALTH_ERR_BANKPASS_UNINIT:
            return "STRING_WITHDRAW_WEALTH_ERR_BANKPASS_UNINIT";
        case WITHDRAW_WEALTH_ERR_PASSWORD_WRONG:
            return "STRING_WITHDRAW_BANK_PWD_ERROR";
        case WITHDRAW_WEALTH_ERR_WEALTH_NOTENOUGH:
            return "STRING_WITHDRAW_WEALTH_ERR_WEALTH_NOTENOUGH";
        case WITHDRAW_WEALTH_ERR_VERIFY_CODE_WRONG:
            return "STRING_WITHDRAW_WEALTH_ERR_VERIFY_CODE_WRONG";
        case WITHDRAW_WEALTH_ERR_VERIFY_CODE_EXPIRED:
            return "STRING_WITHDRAW_WEALTH_ERR_VERIFY_CODE_EXPIRED";
        case WITHDRAW_WEALTH_ERR_ACCESS_TOKEN_WRONG:
            return "STRING_WITHDRAW_WEALTH_ERR_ACCESS_TOKEN_WRONG";
        case WITHDRAW_WEALTH_ERR_ACCESS_TOKEN_EXPIRED:
            return "STRING_WITHDRAW_WEALTH_ERR_ACCESS_TOKEN_EXPIRED";
        default:
            return "STRING_WITHDRAW_WEALTH_ERR_FAILED";
    }
}

const char* modifyBankPassToast(int64_t code) {
    switch (code) {
        case MODIFY_BANK_PWD_ERR_SUCCESS:
            return "STRING_MODEFY_BANK_PWD_SUCCESS";
        case MODIFY_BANK_PWD_ERR_UNINIT:
            return "STRING_MODIFY_BANK_PWD_ERR_UNINIT";
        case MODIFY_BANK_PWD_ERR_INCORRECT:
            return "STRING_MODIFY_BANK_PWD_ERR_INCORRECT";
        default:
            return "STRING_MODIFY_BANK_PWD_ERR_FAILED";
    }
}

void HeldPasswords::loginAccepted(const std::string& typed, bool rememberTicked) {
    remembered = rememberTicked ? typed : std::string();
    visit = typed;
}

void HeldPasswords::passwordRefused() {
    AccountRules::wipe(remembered);
    AccountRules::wipe(visit);
}

void HeldPasswords::passwordChanged(const std::string& newPwd, bool rememberOn) {
    if (rememberOn) remembered = newPwd;
    visit = newPwd;
}

void HeldPasswords::visitEnded() {
    AccountRules::wipe(visit);
}

}  // namespace hall::BankRules
