// The bank of the simulated plaza: its password, the log-in to it, and
// wealth moved in and out.

#include "native/Defines.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/World.h"

namespace sim {

using namespace native;

// Answers true only when the given id is the signed-in user's and a bank password is stored. With
// nobody signed in, or with another user's id, the answer is false, the same as for a password not
// yet set.
void SimPlaza::checkBankPassInit(int64_t userId) {
    auto l = _world->lock();
    auto* u = me();
    const bool set = u && u->rec.id == userId && !u->bankPasswd.empty();
    later([set](SimPlaza& p) { p._rt.plazaSession().FireEvent(PlazaSession::EVENT_CHECK_BANK_PASS_INIT, {set}); });
}

void SimPlaza::loginBank(const std::string& password, int verifyType) {
    using namespace UserDefine;
    auto l = _world->lock();
    auto* u = me();
    // Failure is the starting value, so a missing user or any other verify type falls through to
    // it with a wealth of 0.
    int64_t code = LOGIN_BANK_ERR_FAILED, wealth = 0;
    if (u && verifyType == BANK_VERIFY_TYPE_PWD) {
        if (u->bankPasswd.empty())
            code = LOGIN_BANK_ERR_BANKPASS_UNINIT;
        else if (!passwordMatches(u->bankPasswd, MD5String(password)))
            code = LOGIN_BANK_ERR_PASSWORD_WRONG;
        else {
            code = LOGIN_BANK_ERR_SUCCESS;
            wealth = u->bankWealth;
            _bankLoggedIn = true;
        }
    }
    // Code and wealth are captured as copies because this runs on a later main-loop step, after
    // the lock taken above is released; the user pointer must not be carried into it.
    later([code, wealth](SimPlaza& p) {
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_LOGIN_BANK, {code, wealth});
    });
}

namespace {
// Wealth into the bank (a negative amount takes it out); the plaza's own
// answer brings the new amounts to the client.
Change bankMove(int64_t amount) {
    // The two sides cancel out: bankMove(300) gives wealth -300 and bank +300, bankMove(-300) the
    // reverse, so the user's total stays the same.
    Change c;
    c.wealth = -amount;
    c.bank = amount;
    c.announce = false;
    return c;
}
}  // namespace

void SimPlaza::depositWealth(int64_t amount) {
    using namespace UserDefine;
    auto l = _world->lock();
    auto* u = me();
    int64_t code = DEPOSIT_WEALTH_ERR_SUCCESS;
    // The null test must come first, as the later branches read through u. Refusing amounts of
    // zero or less keeps a negative deposit from turning into a withdrawal that asks for no
    // password.
    if (!u || amount <= 0)
        code = DEPOSIT_WEALTH_ERR_FAILED;
    else if (u->wealthLocked)
        code = DEPOSIT_WEALTH_ERR_LOCKED;
    else if (amount > u->rec.wealth)
        code = DEPOSIT_WEALTH_ERR_NOTENOUGH;
    else if (!_world->apply(u->rec.id, bankMove(amount)))
        code = DEPOSIT_WEALTH_ERR_FAILED;
    // Read after the move, so the answer carries the balance that follows it.
    const int64_t bank = u ? u->bankWealth : 0;
    later([code, bank](SimPlaza& p) {
        auto& s = p._rt.plazaSession();
        s.FireEvent(PlazaSession::EVENT_DEPOSIT_WEALTH, {code});
        if (code != DEPOSIT_WEALTH_ERR_SUCCESS) return;
        s.FireEvent(PlazaSession::EVENT_USER_GET_BANK_WEALTH, {bank});
        p.sendUserUpdate();
    });
}

void SimPlaza::withdrawWealth(const std::string& bankPassword, int64_t amount, int verifyType) {
    using namespace UserDefine;
    auto l = _world->lock();
    auto* u = me();
    int64_t code = WITHDRAW_WEALTH_ERR_SUCCESS;
    // Only a positive amount gets as far as the negation below: withdrawing 200 calls
    // bankMove(-200), which adds 200 to wealth and takes 200 from the bank.
    if (!u || verifyType != BANK_VERIFY_TYPE_PWD || amount <= 0)
        code = WITHDRAW_WEALTH_ERR_FAILED;
    else if (u->bankPasswd.empty())
        code = WITHDRAW_WEALTH_ERR_BANKPASS_UNINIT;
    else if (!passwordMatches(u->bankPasswd, MD5String(bankPassword)))
        code = WITHDRAW_WEALTH_ERR_PASSWORD_WRONG;
    else if (amount > u->bankWealth)
        code = WITHDRAW_WEALTH_ERR_WEALTH_NOTENOUGH;
    else if (!_world->apply(u->rec.id, bankMove(-amount)))
        code = WITHDRAW_WEALTH_ERR_FAILED;
    const int64_t bank = u ? u->bankWealth : 0;
    later([code, bank](SimPlaza& p) {
        auto& s = p._rt.plazaSession();
        s.FireEvent(PlazaSession::EVENT_WITHDRAW_WEALTH, {code});
        // A refusal sends its code alone; the balance and user update follow only a success.
        if (code != WITHDRAW_WEALTH_ERR_SUCCESS) return;
        s.FireEvent(PlazaSession::EVENT_USER_GET_BANK_WEALTH, {bank});
        p.sendUserUpdate();
    });
}

void SimPlaza::modifyBankPass(const std::string& oldPass, const std::string& newPass) {
    using namespace UserDefine;
    auto l = _world->lock();
    auto* u = me();
    int64_t code = MODIFY_BANK_PWD_ERR_SUCCESS;
    // An empty new password is refused because an empty stored one means that none is set.
    if (!u || newPass.empty())
        code = MODIFY_BANK_PWD_ERR_FAILED;
    else if (u->bankPasswd.empty() && !oldPass.empty())
        code = MODIFY_BANK_PWD_ERR_UNINIT;
    else if (!u->bankPasswd.empty() && !passwordMatches(u->bankPasswd, MD5String(oldPass)))
        code = MODIFY_BANK_PWD_ERR_INCORRECT;
    else {
        // An empty old password with no bank password yet sets the first one.
        const User before = *u;
        // The MD5 text is what gets hashed, matching what the password checks pass to
        // passwordMatches; change both together or stored passwords stop matching.
        u->bankPasswd = hashPassword(MD5String(newPass));
        if (!keep(*u, before)) code = MODIFY_BANK_PWD_ERR_FAILED;
    }
    later([code](SimPlaza& p) { p._rt.plazaSession().FireEvent(PlazaSession::EVENT_MODIFY_BANK_PASS, {code}); });
}

}  // namespace sim
