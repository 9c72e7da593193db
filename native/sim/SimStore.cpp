/*
 * Decides how a payment attempt ends and gives the device its payment plug-ins. install reads the
 * world's stores, makes one plug-in for each and hands it a callback into answer; a sign-in then
 * adds or removes these plug-ins on the SDK agent. answer keeps a trade per order id under
 * storeTrades in the world's web data, and notify reads that trade back to send the order server
 * its notice, so a paid trade has to be stored before notify runs. The world's lock is held
 * through the whole of answer.
 */
#include "native/sim/SimStore.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/World.h"
#include "native/sim/webapi/OrderNotice.h"
#include "native/sim/webapi/WebCall.h"

namespace sim {

using native::sdk::PluginAnswer;
using nlohmann::json;

namespace {

// The pay codes the plug-ins answer with (kPay* of the hall's constants).
constexpr int kPaySuccess = 0;
constexpr int kPayFail = 1;
constexpr int kPayCancel = 2;
constexpr int kPayProductionInforIncomplete = 5;

PluginAnswer later(int code) {
    return PluginAnswer{code, "", PluginAnswer::When::Later};
}

std::string field(const json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The first package with this id decides; an id that is not a number, or that no package has,
// counts as success.
std::string storeAnswerOf(World& world, const std::string& productId) {
    const auto id = webapi::toInt(productId);
    const json& web = world.web();
    if (!id || !web.is_object()) return "success";
    for (const json& r : web.value("recharges", json::array())) {
        if (webapi::num(r, "RechargeId") == *id) return r.value("StoreAnswer", std::string("success"));
    }
    return "success";
}

// Makes the containers when they are absent. The reference points into the web data and must not
// be used after a notice, which may put that data back.
json& tradesOf(World& world) {
    if (!world.web().is_object()) world.web() = json::object();
    return webapi::objectAt(world.web(), "storeTrades");
}

// A failed save is only logged: the trade stays in memory and the payment goes on.
void keepTrades(World& world) {
    if (!world.save()) engine::cclog("sim store: its record of a payment could not be saved");
}

// The store's server notice for a paid trade; true when the order server
// has the order settled (now or before).
bool notify(World& world, const std::string& orderId, const std::string& channel) {
    // A copy, because settling may replace the data a reference would point to.
    const json trade = tradesOf(world)[orderId];
    webapi::StoreNotice n;
    n.orderId = orderId;
    n.userId = webapi::num(trade, "UserId");
    n.channel = channel;
    n.amount = trade.value("Amount", std::string());
    // A failed save of the credit puts the whole web world back: the trade is
    // looked up again afterwards.
    const webapi::NoticeOutcome out = webapi::settleStoreNotice(world, n);
    engine::cclog(std::string("sim store: the order server answers a payment's notice: ") +
                  webapi::noticeResultText(out.result));
    const bool settled =
        out.result == webapi::NoticeResult::Settled || out.result == webapi::NoticeResult::AlreadySettled;
    // A repeated notice for an order already marked writes nothing.
    if (settled && !trade.value("Notified", false)) {
        tradesOf(world)[orderId]["Notified"] = true;
        keepTrades(world);
    }
    // The world's ledger brings the changed balance to the signed-in client.
    return settled;
}

}  // namespace

PluginAnswer SimStore::answer(native::Runtime* rt, World& world, const json& record, bool redelivery,
                              const std::string& channel) {
    auto l = world.lock();
    const std::string orderId = field(record, "OrderId");
    if (orderId.empty()) return later(kPayProductionInforIncomplete);
    json& trades = tradesOf(world);
    // This holds for a repeated first delivery too: an order id is decided once, and a changed
    // StoreAnswer does not alter it.
    if (trades.contains(orderId) && trades[orderId].is_object()) {
        // A trade the store has seen: it answers from its own record.
        const std::string state = trades[orderId].value("State", std::string());
        if (state == "paid") return later(notify(world, orderId, channel) ? kPaySuccess : kPayFail);
        return later(state == "cancelled" ? kPayCancel : kPayFail);
    }
    if (redelivery) return later(kPayFail);

    const auto userId = webapi::toInt(field(record, "role_id"));
    const std::string amount = field(record, "product_price");
    if (!userId || amount.empty()) return later(kPayProductionInforIncomplete);
    const std::string how = storeAnswerOf(world, field(record, "product_id"));
    json trade{{"UserId", *userId}, {"Amount", amount}, {"Notified", false}};
    if (how == "cancel" || how == "fail") {
        trade["State"] = how == "cancel" ? "cancelled" : "failed";
        // Recorded although nothing was paid, so a re-delivery gets the same result.
        trades[orderId] = trade;
        keepTrades(world);
        return later(how == "cancel" ? kPayCancel : kPayFail);
    }
    // The paid trade is stored before the notice goes out: notify reads it, and if the run ends in
    // between, a re-delivery finds it paid and sends the notice.
    trade["State"] = "paid";
    trades[orderId] = trade;
    keepTrades(world);
    if (how == "interrupted") return PluginAnswer{kPaySuccess, "", PluginAnswer::When::Never};
    return later(notify(world, orderId, channel) ? kPaySuccess : kPayFail);
}

// A missing list gives the plain store, while an empty list gives no store at all.
std::vector<SimStore::DeviceStore> SimStore::deviceStores(const json& web) {
    std::vector<DeviceStore> out;
    const json none = json();
    const json& list = web.is_object() ? web.value("stores", none) : none;
    if (list.is_null()) return {DeviceStore{kPluginName, std::nullopt, {}}};
    if (!list.is_array()) {
        engine::cclog("sim store: the world's stores are not a list; the device has the plain store only");
        return {DeviceStore{kPluginName, std::nullopt, {}}};
    }
    auto names = [](const json& v) {
        std::set<std::string> n;
        if (v.is_array())
            for (const json& a : v)
                if (a.is_string()) n.insert(a.get<std::string>());
        return n;
    };
    for (const json& e : list) {
        const std::string name = e.is_object() ? e.value("name", std::string()) : std::string();
        // The hall makes picture paths of a plug-in's name: a plain word only.
        const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '_';
        });
        if (!plain) {
            engine::cclog("sim store: a store of the world has no plain name; it is left out");
            continue;
        }
        DeviceStore d{name, std::nullopt, names(e.value("exceptAccounts", json()))};
        // An absent key leaves the store on all phones but the excepted ones; an empty list, or a
        // value that is no list, leaves it on none.
        if (e.contains("accounts")) d.accounts = names(e["accounts"]);
        out.push_back(std::move(d));
    }
    return out;
}

// An account named in both lists does not get the store, as the exception is checked first.
// Without an account the exceptions do not count.
bool SimStore::offers(const DeviceStore& store, const std::optional<std::string>& account) {
    // Before anyone signs in, the device shows the stores every phone has.
    if (!account) return !store.accounts;
    if (store.except.count(*account)) return false;
    return !store.accounts || store.accounts->count(*account) != 0;
}

std::shared_ptr<native::sdk::StandInPaymentPlugin> SimStore::install(native::Runtime& rt,
                                                                     std::shared_ptr<World> world) {
    std::vector<DeviceStore> stores;
    {
        auto l = world->lock();
        stores = deviceStores(world->web());
    }
    // The plug-ins do not keep the world alive; once it is gone they answer kPayFail. The runtime
    // is held as a plain pointer and has to outlive them.
    std::weak_ptr<World> weak = world;
    native::Runtime* runtime = &rt;
    // Holds the plug-ins that are off the agent as well, so a later sign-in can bring the same
    // object back.
    std::vector<std::pair<DeviceStore, std::shared_ptr<native::sdk::StandInPaymentPlugin>>> plugins;
    for (const auto& store : stores) {
        auto plugin = std::make_shared<native::sdk::StandInPaymentPlugin>(store.name);
        const std::string channel = store.name;
        plugin->setStore([weak, runtime, channel](const json& record, bool redelivery) {
            auto w = weak.lock();
            if (!w) return PluginAnswer{kPayFail, "", PluginAnswer::When::Later};
            return answer(runtime, *w, record, redelivery, channel);
        });
        plugins.emplace_back(store, plugin);
    }
    auto plugIn = [runtime, plugins](const std::optional<std::string>& account) {
        for (const auto& [store, plugin] : plugins) {
            if (offers(store, account)) {
                runtime->sdkAgent().addPaymentPlugin(store.name, plugin);
            } else {
                runtime->sdkAgent().removePaymentPlugin(store.name);
            }
        }
    };
    plugIn(std::nullopt);
    // The device follows the player who signs in on it: his phone's stores.
    if (auto* plaza = dynamic_cast<SimPlaza*>(rt.plazaServer()))
        plaza->addSignInListener([plugIn](const WorldUser& u) { plugIn(u.rec.account); });
    // Chosen by name whether or not the store is on the agent just now; without that name the
    // first store's plug-in stands in, and an empty list gives null.
    for (const auto& [store, plugin] : plugins)
        if (store.name == kPluginName) return plugin;
    return plugins.empty() ? nullptr : plugins.front().second;
}

}  // namespace sim
