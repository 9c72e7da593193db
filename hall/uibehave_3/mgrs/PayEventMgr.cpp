/*
 * Takes a product through order creation, plug-in payment and result, and keeps the open order in
 * the configuration store in between. payInPlugin asks for an order, onOrderAnswer saves it and
 * starts the plug-in, and the listener set by listen clears the saved order on a final result and
 * sends the outcome over the hall bus. An order left from an earlier run is picked up by
 * resolveOpenOrder at the finished plaza login and goes through replaceOrder to the same listener.
 * Callbacks may come late, so they hold the manager and the plug-in weakly and look the manager up
 * again through live().
 */
#include "hall/uibehave_3/mgrs/PayEventMgr.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;

namespace {
// The context's own, reached through it: one made outside a context is
// never the current one.
PayEventMgr* live() {
    auto* context = HallContext::current();
    return context ? context->payEventMgrIfMade() : nullptr;
}

// Strings are returned bare, because dump() would put them in quotes: "abc" stays abc, 12 becomes
// 12, true becomes true and null becomes an empty text.
std::string textOf(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_null()) return "";
    // Numbers in decimal; tables and lists in their JSON form.
    return v.dump();
}

// A null message and an empty one both end up as an empty text here; the listener sends a separate
// flag that tells them apart.
std::string messageText(const json& message) {
    return message.is_string() ? message.get<std::string>() : (message.is_null() ? "" : message.dump());
}

void createOrderOnWebApi(int64_t productId, const PayEventMgr::Plugin& plugin, PayEventMgr::OrderAnswer done) {
    if (!VeskApi::current()) {
        engine::cclog("PayEventMgr: no web API client is alive; the order is not created");
        // This answers inside the call, before payInPlugin has returned its token. The null answer
        // leads onOrderAnswer to its failure toast.
        done(false, json());
        return;
    }
    theVeskApiRequestLua().requestCreateOrder(
        productId, VeskPayPluginInfo{plugin->getPluginName(), plugin->getPlatform(), plugin->getOrderInfo()},
        std::move(done));
}

bool isWindows() {
    return engine::Device::getTargetPlatform() == engine::TargetPlatform::Windows;
}
}  // namespace

std::map<std::string, std::string> buildProductInfo(const json& product, const json& orderAnswer, const PayUser& user) {
    char price[64];
    // The price must be a number by now, since value() throws on another type; payInPlugin checks
    // it first. A price of 6 becomes 6.00.
    std::snprintf(price, sizeof price, "%.2f", product.value("price", 0.0));
    std::map<std::string, std::string> info{
        {"coin_rate", "10000"},
        {"product_count", "1"},
        {"role_grade", "1"},
        {"server_id", "1"},
        {"product_id", textOf(product.value("id", json()))},
        {"product_name", textOf(product.value("name", json("")))},
        {"product_price", price},
        {"coin_name", ClientString::get("STRING_SCORE_TYPE_WEALTH")},
        {"role_id", std::to_string(user.id)},
        {"role_name", user.nickname},
        {"role_balance", std::to_string(user.wealth)},
    };
    if (orderAnswer.is_object()) {
        // The answer is laid over the fixed fields, so an answer field of the same name, say
        // product_price, replaces the one built above.
        for (auto it = orderAnswer.begin(); it != orderAnswer.end(); ++it) info[it.key()] = textOf(it.value());
    }
    return info;
}

std::optional<int64_t> productIdOf(const json& product) {
    if (!product.is_object()) return std::nullopt;
    auto it = product.find("id");
    if (it == product.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (!it->is_string()) return std::nullopt;
    const std::string t = it->get<std::string>();
    // Eighteen digits at most: 999999999999999999 still fits in an int64_t, so the loop can't
    // overflow.
    if (t.empty() || t.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "105" the value goes 1, 10, 105. A sign, a space or a decimal point makes the whole
        // text invalid.
        v = v * 10 + (c - '0');
    }
    return v;
}

bool isFinalPayResult(int code) {
    return code == HallConstants::kPaySuccess || code == HallConstants::kPayFail || code == HallConstants::kPayCancel;
}

PayEventMgr::PayEventMgr(CreateOrderFunc createOrder)
    : _createOrder(createOrder ? std::move(createOrder) : CreateOrderFunc(createOrderOnWebApi)) {
    // Made by the hall context after its bus; a bridge made before any
    // context is not told of logins.
    if (HallContext::current()) {
        _busOwner = std::make_shared<int>(0);
        // The handler captures nothing and finds the manager when the event comes; _busOwner
        // serves just as the key for removing it.
        theHallEventMgr().registerUiHandler(HallEventType::EVENT_PLAZA_INIT_FINISHED, _busOwner,
                                            [](const HallEventArgs&) {
                                                if (live()) live()->resolveOpenOrder();
                                            });
    }
}

PayEventMgr::~PayEventMgr() {
    if (_busOwner && HallContext::current())
        theHallEventMgr().removeUiHandler(_busOwner);
}

PayEventMgr* PayEventMgr::current() {
    return live();
}

PayEventMgr& thePayEventMgr() {
    if (!live()) throw std::logic_error("no PayEventMgr is alive");
    return *live();
}

void PayEventMgr::toast(const std::string& text) const {
    if (_toast) {
        _toast(text);
    } else {
        engine::cclog("PayEventMgr: toast " + text);
    }
}

bool PayEventMgr::iosPayment() const {
    return engine::Device::getPlatformName() == "ios" && _payingPluginName == "iOS";
}

void PayEventMgr::loadIAPPlugins() {
    if (isWindows()) return;
    // A fill starts from an empty list: plug-ins of an earlier fill that are
    // gone now (or black-listed since) must not stay offered.
    _iaps.clear();
    _iapCount = 0;
    const auto& plugins = native::theSdkAgent().getIAPPlugin();
    if (plugins.empty()) return;
    if (!native::theConfigMgr().IsAppVerified() && _strPluginList.empty()) return;

    std::vector<std::string> black;
    const json& doc = theConfigMgr().getBlackPayChannelJson();
    if (doc.is_object()) {
        // A document without a proper list blocks no plug-in.
        if (auto it = doc.find("BlackPayChannel"); it != doc.end() && it->is_array()) {
            for (const auto& n : *it) {
                if (n.is_string()) black.push_back(n.get<std::string>());
            }
        }
    }
    for (const auto& [key, plugin] : plugins) {
        if (!plugin) continue;
        const std::string name = plugin->getPluginName();
        if (std::find(black.begin(), black.end(), name) != black.end()) continue;
        _iaps.push_back(plugin);
    }
    _iapCount = static_cast<int>(_iaps.size());
}

// A return of 0 means that no order was asked for and no token was used up. A token means that the
// order request went out, not that the payment began: when the order fails later, the user gets at
// most a toast and no EVENT_IAP_PLUGIN_CALL_BACK follows for that token.
int64_t PayEventMgr::payInPlugin(const json& product, const Plugin& plugin) {
    if (product.is_null() || !plugin) return 0;
    const auto productId = productIdOf(product);
    if (!productId || !product.value("price", json()).is_number()) {
        engine::cclog("PayEventMgr.payInPlugin: the product has no numeric id or price; nothing is paid");
        toast(ClientString::get("STRING_FAILED_TO_GET_DATA"));
        return 0;
    }
    native::WaitingLayer::show(true);
    plugin->resetPayState();
    // From here on the name is non-empty, which also keeps resolveOpenOrder from handing over a
    // saved order for as long as this manager lives.
    _payingPluginName = plugin->getPluginName();
    if (!_createOrder) {
        engine::cclog("PayEventMgr.payInPlugin: no order request is available");
        native::WaitingLayer::show(false);
        toast(ClientString::get("STRING_FAILED_TO_GET_DATA"));
        return 0;
    }
    // Taken before the request, because the answer may arrive inside _createOrder.
    const int64_t token = ++_lastToken;
    std::weak_ptr<int> life = _life;
    std::weak_ptr<native::PaymentPlugin> weakPlugin = plugin;
    _createOrder(*productId, plugin, [life, product, weakPlugin, token](bool ok, const json& answer) {
        if (!life.lock() || !live()) return;
        auto p = weakPlugin.lock();
        if (!p) {
            // With the plug-in gone nobody else would take the indicator down.
            native::WaitingLayer::show(false);
            return;
        }
        live()->onOrderAnswer(product, p, ok, answer, token);
    });
    return token;
}

void PayEventMgr::onOrderAnswer(const json& product, const Plugin& plugin, bool ok, const json& answer,
                                int64_t token) {
    if (!ok || answer.is_null()) {
        native::WaitingLayer::show(false);
        toast(ClientString::get("STRING_FAILED_TO_GET_DATA"));
        return;
    }
    bool paying = false;
    // Just a JSON true counts as success; 1 or the text "true" compares unequal.
    if (answer.is_object() && answer.value("IsSuccess", json(false)) == json(true)) {
        PayUser user;
        if (native::Runtime::current()) {
            const auto& me = native::theMyself();
            user = PayUser{me.GetId(), me.GetNickname(), me.GetWealth()};
        }
        const auto info = buildProductInfo(product, answer, user);
        // Saved before the plug-in is asked: a plug-in that is charged and
        // then killed leaves an order that can be handed over again.
        theConfigMgr().writePayOrderInfo(json(info));
        // The listener has to be in place before the payment starts, as the plug-in may report its
        // result from within payForProduct.
        listen(plugin, false, token);
        plugin->payForProduct(info);
        paying = true;
    } else if (answer.is_object()) {
        if (auto m = answer.find("Message"); m != answer.end() && m->is_string() && !m->get<std::string>().empty()) {
            native::WaitingLayer::show(false);
            toast(m->get<std::string>());
        }
    }
    // With the iOS plug-in the indicator stays up; the shop hides it on the result.
    if (!(paying && iosPayment())) native::WaitingLayer::show(false);
}

void PayEventMgr::listen(const Plugin& plugin, bool replaced, int64_t token) {
    std::weak_ptr<int> life = _life;
    // The plug-in holds its listener, so the listener holds the plug-in weakly.
    std::weak_ptr<native::PaymentPlugin> weakPlugin = plugin;
    plugin->setResultListener([life, weakPlugin, replaced, token](int code, const json& message) {
        if (!life.lock() || !HallContext::current()) return;
        auto p = weakPlugin.lock();
        // The flag, the saved order and replaceOrder are all settled before the event goes out, so
        // a handler that reads them, or starts the next payment, finds the new state. A code that
        // isn't final leaves the saved order for a later re-delivery. The plug-in passed along is
        // null if it has gone meanwhile.
        if (live()) live()->_resolving = false;
        if (isFinalPayResult(code)) theConfigMgr().writePayOrderInfo(json::object());
        theHallDataMgr().replaceOrder = replaced;
        theHallEventMgr().send(HallEventType::EVENT_IAP_PLUGIN_CALL_BACK, code, messageText(message), p, token,
                               !message.is_null());
    });
}

void PayEventMgr::resolveOpenOrder() {
    if (!HallContext::current() || !_payingPluginName.empty() || _resolving) return;
    const json saved = theConfigMgr().loadPayOrderInfoJson();
    if (!saved.is_object() || saved.empty()) return;
    loadIAPPlugins();
    // The type is tested first, because value() with a text default throws when the field holds
    // something else. The field isn't among those buildProductInfo sets itself, so it is there
    // just when the order answer carried it.
    const std::string channel = saved.value("Channel", json("")).is_string() ? saved.value("Channel", "") : "";
    Plugin chosen;
    for (const auto& p : _iaps) {
        if (p && p->getPluginName() == channel) chosen = p;
    }
    // An order that names no channel is handed over when a single plug-in is offered; with two or
    // more the choice would be a guess.
    if (!chosen && channel.empty() && _iapCount == 1) chosen = _iaps[0];
    if (!chosen) {
        engine::cclog("PayEventMgr: an open order waits for a payment plug-in that is not offered now; it is kept");
        return;
    }
    engine::cclog("PayEventMgr: an open order of an earlier run goes to its payment plug-in again");
    // Set before the hand-over: a plug-in that answers at once clears the flag inside
    // replaceOrder, and setting it afterwards would leave it up for good.
    _resolving = true;
    replaceOrder(chosen);
}

int64_t PayEventMgr::replaceOrder(const Plugin& plugin) {
    if (!plugin) return 0;
    const json saved = theConfigMgr().loadPayOrderInfoJson();
    // After a payment through the iOS plug-in, re-delivery is asked for even when nothing is
    // saved; otherwise an empty store ends here with a toast and 0.
    if (iosPayment()) {
        toast(ClientString::get("STRING_REPLACING_ORDER"));
    } else if (!saved.is_object() || saved.empty()) {
        toast(ClientString::get("STRING_REPLACE_ORDER_ERROR"));
        return 0;
    }
    const int64_t token = ++_lastToken;
    listen(plugin, true, token);
    plugin->redeliver(saved);
    return token;
}

}  // namespace hall
