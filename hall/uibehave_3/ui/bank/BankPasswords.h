#pragma once

#include "hall/uibehave_3/ui/bank/BankRules.h"

// Where the bank's two passwords live: the remembered one with the local
// user (saveAccount writes it to the secret store with the account), the
// visit's one in the shared hall data, in memory only.
namespace hall::BankPasswords {

BankRules::HeldPasswords load();
// Writes both back. The local user's copy is replaced, and the account
// saved, only when it changed, unless `alwaysSave` asks for the save anyway.
void store(BankRules::HeldPasswords held, bool alwaysSave = false);
// Whether the user asked to remember the bank password on this device.
bool rememberOn();

}  // namespace hall::BankPasswords
