#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace native {

enum : int { kShareSuccess = 0, kShareFail = 1, kShareCancel = 2, kShareTimeOut = 3 };
// Payment results as the plug-ins report them. The hall's constant table is
// the definition; these match it value for value (the hall checks at build time).
enum : int {
    kPaySuccess = 0,
    kPayFail = 1,
    kPayCancel = 2,
    kPayTimeOut = 3,
    kPayNetworkError = 4,
    kPayProductionInforIncomplete = 5,
    kPayInitSuccess = 6,
    kPayInitFail = 7,
    kPayNowPaying = 8,
    kPayRechargeSuccess = 9,
};
enum : int {
    kVoiceInitSuccess = 0,
    kVoiceInitFail = 1,
    kVoiceLoginSuccess = 2,
    kVoiceLoginFail = 3,
    kVoiceReconnectSuccess = 4,
    kVoiceRecordError = 5,
    kVoiceUploadSuccess = 6,
    kVoiceUploadFail = 7,
    kVoicePlaySuccess = 8,
    kVoicePlayFail = 9,
    kVoiceExtension = 90000,
};

using ResultCallback = std::function<void(int code, const nlohmann::json& message)>;

// What a logged-in user plug-in hands the runtime for the plaza login.
struct ThirdPlatformCredentials {
    std::string openId;
    std::string accessToken;
};

class UserPlugin {
public:
    virtual ~UserPlugin() = default;
    // Nothing until the plug-in has logged in.
    virtual std::optional<ThirdPlatformCredentials> credentials() const { return std::nullopt; }
    virtual std::string getPluginName() const = 0;
    virtual bool isFunctionSupported(const std::string& fn) const { return true; }
    virtual bool callBoolFuncWithParam(const std::string& fn) const { return false; }
    virtual bool isLogined() const = 0;
    // The result goes to the runtime, which carries it on to the plaza login.
    virtual void login() = 0;
};

class CustomerServicePlugin {
public:
    virtual ~CustomerServicePlugin() = default;
    virtual void start() = 0;
};

class SharePlugin {
public:
    virtual ~SharePlugin() = default;
    // Fields: title, text, imagePath, url, titleUrl, site, siteUrl, imageUrl,
    // description, content, type, platform.
    virtual void share(const std::map<std::string, std::string>& record) = 0;
    virtual void setResultListener(ResultCallback cb) = 0;
};

class PaymentPlugin {
public:
    virtual ~PaymentPlugin() = default;
    virtual std::string getPluginName() const = 0;
    virtual std::string getPlatform() const = 0;
    virtual std::string getOrderInfo() const = 0;
    virtual void resetPayState() = 0;
    virtual void setResultListener(ResultCallback cb) = 0;
    virtual void payForProduct(const std::map<std::string, std::string>& product) = 0;
    virtual void redeliver(const nlohmann::json& saved) = 0;
};

class VoicePlugin {
public:
    virtual ~VoicePlugin() = default;
    virtual void startService() = 0;
    // Results arrive on the main loop. A play's result (8 or 9) carries the id
    // that play() answered, so each play can be told apart; every other result
    // carries 0.
    virtual void setResultListener(std::function<void(int code, const std::string& msg, int playId)> cb) = 0;
    virtual void startRecord() = 0;
    virtual void stopRecord() = 0;    // exactly one of 6 or 7 follows
    virtual void cancelRecord() = 0;  // no upload result follows
    virtual std::string getLastUploadUrl() const = 0;
    // The hosts the service keeps recordings on; an address elsewhere is not
    // one of its recordings.
    virtual std::vector<std::string> getServiceHosts() const = 0;
    // The play's id (above 0); exactly one of 8 or 9 follows with it.
    virtual int play(const std::string& url) = 0;
};

// The SDK agent. On a desktop build it has no plug-ins; a port (or a test)
// installs them.
class SdkAgent {
public:
    std::shared_ptr<UserPlugin> getUserPlugin() const { return _user; }
    std::shared_ptr<CustomerServicePlugin> getCustomerServicePlugin() const { return _service; }
    std::shared_ptr<SharePlugin> getSharePlugin() const { return _share; }
    const std::map<std::string, std::shared_ptr<PaymentPlugin>>& getIAPPlugin() const { return _pay; }
    std::shared_ptr<VoicePlugin> getVoicePlugin() const { return _voice; }

    void setUserPlugin(std::shared_ptr<UserPlugin> p) { _user = std::move(p); }
    void setCustomerServicePlugin(std::shared_ptr<CustomerServicePlugin> p) { _service = std::move(p); }
    void setSharePlugin(std::shared_ptr<SharePlugin> p) { _share = std::move(p); }
    void addPaymentPlugin(const std::string& key, std::shared_ptr<PaymentPlugin> p) { _pay[key] = std::move(p); }
    void removeAllPaymentPlugins() { _pay.clear(); }
    void removePaymentPlugin(const std::string& key) { _pay.erase(key); }
    void setVoicePlugin(std::shared_ptr<VoicePlugin> p) { _voice = std::move(p); }

private:
    std::shared_ptr<UserPlugin> _user;
    std::shared_ptr<CustomerServicePlugin> _service;
    std::shared_ptr<SharePlugin> _share;
    std::map<std::string, std::shared_ptr<PaymentPlugin>> _pay;
    std::shared_ptr<VoicePlugin> _voice;
};

}  // namespace native
