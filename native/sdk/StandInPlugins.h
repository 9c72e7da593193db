#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "native/SdkAgent.h"

namespace native::sdk {

// How a stand-in plug-in answers the next request. `Now` answers inside the
// request, `Later` on the next drain of the main loop, `Held` only when the
// test (or the simulated world) calls answerHeld(); `Never` drops it, like a
// payment app that was killed.
struct PluginAnswer {
    enum class When { Now, Later, Held, Never };
    int code = 0;
    std::string message;
    When when = When::Now;
};

// Shared by the stand-ins: the answer plan and the listener.
class AnswerQueue {
public:
    AnswerQueue() = default;
    ~AnswerQueue() { *_alive = false; }
    AnswerQueue(const AnswerQueue&) = delete;
    AnswerQueue& operator=(const AnswerQueue&) = delete;

    // Answers used in order; the last one stays for every further request.
    void setAnswers(std::vector<PluginAnswer> answers);
    void setAnswer(PluginAnswer a) { setAnswers({std::move(a)}); }
    void setListener(ResultCallback cb) { _listener = std::move(cb); }
    bool hasListener() const { return static_cast<bool>(_listener); }
    // Called for each request; delivers per the plan.
    void answerRequest();
    // Delivers this answer by its own timing, outside the plan.
    void answer(const PluginAnswer& a);
    // Delivers the oldest held answer; false when none is held.
    bool answerHeld();
    // Delivers a held answer with another result (a payment that ends otherwise).
    bool answerHeldWith(int code, const std::string& message);
    size_t heldCount() const { return _held.size(); }

private:
    void deliver(int code, const std::string& message);

    std::vector<PluginAnswer> _plan{PluginAnswer{}};
    size_t _next = 0;
    std::deque<PluginAnswer> _held;
    ResultCallback _listener;
    // Later answers go through the main loop and must not outlive the plug-in.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// A user plug-in (a WeChat-like third-platform login) that logs in on the
// next drain of the main loop and then hands its credentials to the runtime,
// which carries on to the plaza login. It records every login asked.
class StandInUserPlugin : public UserPlugin, public std::enable_shared_from_this<StandInUserPlugin> {
public:
    struct Setup {
        std::string name = "Weixin";
        bool isThirdLogin = true;
        // false: the plug-in cannot be asked "isThirdLogin" (a store channel's own login).
        bool answersThirdLoginQuestion = true;
        ThirdPlatformCredentials credentials;
        bool acceptsLogin = true;  // false: the user cancels the plug-in's login
    };
    explicit StandInUserPlugin(Setup setup) : _setup(std::move(setup)) {}

    std::string getPluginName() const override { return _setup.name; }
    bool isFunctionSupported(const std::string& fn) const override {
        return fn != "isThirdLogin" || _setup.answersThirdLoginQuestion;
    }
    bool callBoolFuncWithParam(const std::string& fn) const override {
        return fn == "isThirdLogin" && _setup.isThirdLogin;
    }
    bool isLogined() const override { return _loggedIn; }
    void login() override;
    std::optional<ThirdPlatformCredentials> credentials() const override {
        return _loggedIn ? std::optional<ThirdPlatformCredentials>(_setup.credentials) : std::nullopt;
    }

    void setLoggedIn(bool on) { _loggedIn = on; }
    int loginsAsked() const { return _logins; }

private:
    Setup _setup;
    bool _loggedIn = false;
    int _logins = 0;
};

// A share plug-in whose answers are set from outside. It records every share.
class StandInSharePlugin : public SharePlugin {
public:
    void share(const std::map<std::string, std::string>& record) override;
    void setResultListener(ResultCallback cb) override;

    AnswerQueue& answers() { return _answers; }
    const std::vector<std::map<std::string, std::string>>& shares() const { return _shares; }
    // Whether a listener was in place when each share was asked for.
    const std::vector<bool>& listenerAtShare() const { return _listenerAtShare; }
    int listenerSets() const { return _listenerSets; }

private:
    AnswerQueue _answers;
    std::vector<std::map<std::string, std::string>> _shares;
    std::vector<bool> _listenerAtShare;
    int _listenerSets = 0;
};

// A payment plug-in whose answers are set from outside. It records every
// payment and re-delivery.
class StandInPaymentPlugin : public PaymentPlugin {
public:
    // The store behind the plug-in, when one is set: it is handed each product
    // record (or saved order) and decides the answer, in place of the plan.
    using Store = std::function<PluginAnswer(const nlohmann::json& record, bool redelivery)>;

    explicit StandInPaymentPlugin(std::string name, std::string platform = "android", std::string orderInfo = "");

    std::string getPluginName() const override { return _name; }
    std::string getPlatform() const override { return _platform; }
    std::string getOrderInfo() const override { return _orderInfo; }
    void resetPayState() override { ++_resets; }
    void setResultListener(ResultCallback cb) override { _answers.setListener(std::move(cb)); }
    void payForProduct(const std::map<std::string, std::string>& product) override;
    void redeliver(const nlohmann::json& saved) override;

    AnswerQueue& answers() { return _answers; }
    void setStore(Store store) { _store = std::move(store); }
    const std::vector<std::map<std::string, std::string>>& payments() const { return _payments; }
    const std::vector<nlohmann::json>& redeliveries() const { return _redeliveries; }
    int resets() const { return _resets; }

private:
    std::string _name, _platform, _orderInfo;
    AnswerQueue _answers;
    Store _store;
    std::vector<std::map<std::string, std::string>> _payments;
    std::vector<nlohmann::json> _redeliveries;
    int _resets = 0;
};

}  // namespace native::sdk
