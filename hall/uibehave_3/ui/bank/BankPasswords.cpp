#include "hall/uibehave_3/ui/bank/BankPasswords.h"

#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/account/AccountRules.h"
#include "native/ConfigMgr.h"
#include "native/Myself.h"
#include "native/PlazaController.h"
#include "native/Runtime.h"

namespace hall::BankPasswords {

BankRules::HeldPasswords load() {
    BankRules::HeldPasswords held;
    if (native::Runtime::current()) held.remembered = native::theMyself().GetBankPasswd();
    if (HallContext::current()) held.visit = theHallDataMgr().bankVisitPasswd;
    return held;
}

void store(BankRules::HeldPasswords held, bool alwaysSave) {
    if (HallContext::current()) theHallDataMgr().bankVisitPasswd = held.visit;
    if (native::Runtime::current()) {
        auto& me = native::theMyself();
        const bool changed = me.GetBankPasswd() != held.remembered;
        if (changed) me.SetBankPasswd(held.remembered);
        if (changed || alwaysSave) native::thePlazaController().saveAccount();
    }
    AccountRules::wipe(held.remembered);
    AccountRules::wipe(held.visit);
}

bool rememberOn() {
    return native::Runtime::current() &&
           native::theConfigMgr().GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_RECORD_BANK_PWD);
}

}  // namespace hall::BankPasswords
