#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "native/sdk/StandInPlugins.h"

namespace native {
class Runtime;
}

namespace sim {

class World;

// The payment store of the simulated device, behind a stand-in payment
// plug-in. It answers like a store: it takes the money (or the user cancels,
// or the payment fails), tells the simulated order server of a paid order as
// a store's server notice does, and then gives the plug-in its result.
//
// Like a store's sandbox, it decides by the package: the `StoreAnswer` of the
// package in the web world's `recharges` (res/sim/webapi/world.json):
//   "success" (or none)  paid; the notice settles the order; kPaySuccess
//   "cancel"             the user cancels in the store; kPayCancel
//   "fail"               the store refuses the payment; kPayFail
//   "interrupted"        paid, but the app ends before the notice and the
//                        result: no answer; a re-delivery of the saved order
//                        then sends the notice and answers kPaySuccess
// A re-delivered order is answered from the store's own record of it: paid
// (the notice goes again; the order server settles an order once), cancelled,
// failed, or unknown to the store (kPayFail). The store's records are kept in
// the world, so they outlive a run.
class SimStore {
public:
    static constexpr const char* kPluginName = "SimPay";

    // One payment app of the simulated device, from the web world's "stores"
    // (res/sim/webapi/world.json): [{"name", "accounts"?, "exceptAccounts"?}].
    // Each test player has a phone of his own: a store with "accounts" is on
    // those players' phones only, one with "exceptAccounts" on every phone
    // but theirs. Without the list the device has the one store kPluginName.
    struct DeviceStore {
        std::string name;
        std::optional<std::set<std::string>> accounts;
        std::set<std::string> except;
    };
    static std::vector<DeviceStore> deviceStores(const nlohmann::json& web);
    // Whether the store is on the phone of the account ("" for a guest);
    // nothing: no one has signed in yet, and the device shows the stores that
    // every phone has.
    static bool offers(const DeviceStore& store, const std::optional<std::string>& account);

    // Adds a stand-in payment plug-in per store to the runtime's SDK agent,
    // each answered by the store under its own name, and follows the
    // simulated plaza's logins: a sign-in leaves the player's own stores on
    // the agent. Answers the plug-in of kPluginName.
    static std::shared_ptr<native::sdk::StandInPaymentPlugin> install(native::Runtime& rt,
                                                                      std::shared_ptr<World> world);
    // The store's answer to one payment (or re-delivery) of the record, paid
    // through the plug-in of `channel`.
    static native::sdk::PluginAnswer answer(native::Runtime* rt, World& world, const nlohmann::json& record,
                                            bool redelivery, const std::string& channel = kPluginName);
};

}  // namespace sim
