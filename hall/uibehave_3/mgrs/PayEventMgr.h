#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "native/SdkAgent.h"

namespace hall {

// What the plug-in is given for a product: the fixed and product fields, then
// every top-level field of the order answer as text.
struct PayUser {
    int64_t id = 0;
    std::string nickname;
    int64_t wealth = 0;
};
std::map<std::string, std::string> buildProductInfo(const nlohmann::json& product, const nlohmann::json& orderAnswer,
                                                    const PayUser& user);
// A product id: a whole number, or a text of decimal digits.
std::optional<int64_t> productIdOf(const nlohmann::json& product);
// Whether a payment result ends the payment. A pending, timed-out or
// network-failed payment may still be charged, so its order is kept.
bool isFinalPayResult(int code);

// The hall's only bridge to the SDK agent's payment plug-ins.
class PayEventMgr {
public:
    using Plugin = std::shared_ptr<native::PaymentPlugin>;
    using OrderAnswer = std::function<void(bool ok, const nlohmann::json& answer)>;
    // Creates the order on the web API; by default requestCreateOrder of the
    // request table that is alive.
    using CreateOrderFunc = std::function<void(int64_t productId, const Plugin& plugin, OrderAnswer done)>;
    using ToastFunc = std::function<void(const std::string& text)>;

    explicit PayEventMgr(CreateOrderFunc createOrder = {});
    ~PayEventMgr();
    PayEventMgr(const PayEventMgr&) = delete;
    PayEventMgr& operator=(const PayEventMgr&) = delete;

    static PayEventMgr* current();

    void loadIAPPlugins();
    const std::vector<Plugin>& getIAPPlugins() const { return _iaps; }
    int getIAPCount() const { return _iapCount; }

    // Each payment and re-delivery gets a request token, carried by its
    // EVENT_IAP_PLUGIN_CALL_BACK as (code, message, plug-in, token, whether
    // the plug-in gave a message), so a screen answers only its own request.
    // 0 when nothing was asked of the plug-in.
    int64_t payInPlugin(const nlohmann::json& product, const Plugin& plugin);
    int64_t replaceOrder(const Plugin& plugin);
    // The token the next payment or re-delivery gets: a plug-in may answer
    // before payInPlugin returns, so a screen notes it first.
    int64_t nextToken() const { return _lastToken + 1; }
    // An order that an earlier run saved and whose result never came goes to
    // the plug-in of its channel again, which answers it from the store's
    // record of it. Done at each finished plaza login; nothing when no order
    // is open, when this run has started a payment, or when the channel's
    // plug-in is not offered (the order is kept then).
    void resolveOpenOrder();

    void setCreateOrderFunc(CreateOrderFunc f) { _createOrder = std::move(f); }
    void setToastFunc(ToastFunc f) { _toast = std::move(f); }
    // The plug-in list text; a non-empty one admits the plug-ins of an app
    // that the configuration store does not report verified.
    void setPluginListText(std::string text) { _strPluginList = std::move(text); }

    std::vector<Plugin> _iaps;
    int _iapCount = 0;
    std::string _payingPluginName;

private:
    void onOrderAnswer(const nlohmann::json& product, const Plugin& plugin, bool ok, const nlohmann::json& answer,
                       int64_t token);
    void listen(const Plugin& plugin, bool replaced, int64_t token);
    bool iosPayment() const;
    void toast(const std::string& text) const;

    CreateOrderFunc _createOrder;
    ToastFunc _toast;
    std::string _strPluginList;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    // An open order handed over at a login whose result has not come: a
    // second notice of the login must not hand it over twice.
    bool _resolving = false;
    int64_t _lastToken = 0;
    // Owner of the bus handler for the finished plaza login.
    std::shared_ptr<int> _busOwner;
};

// The alive instance; throws std::logic_error when there is none.
PayEventMgr& thePayEventMgr();

}  // namespace hall
