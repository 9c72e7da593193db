/*
 * Simulates user, share and payment plug-ins whose answers a caller plans ahead. Share and payment
 * requests are recorded first and then go to an AnswerQueue, which picks the planned answer and
 * delivers it now, on the main loop, on release, or not at all. A payment store, when set,
 * supplies the answer instead of the plan but uses the same delivery.
 */
#include "native/sdk/StandInPlugins.h"

#include <algorithm>

#include "engine/base/MainQueue.h"
#include "native/AppDelegateBase.h"
#include "native/Runtime.h"

namespace native::sdk {

void StandInUserPlugin::login() {
    ++_logins;
    // Only a weak pointer goes into the posted step, so a plug-in destroyed before the drain is
    // skipped.
    std::weak_ptr<StandInUserPlugin> weak = weak_from_this();
    engine::MainQueue::instance().post([weak] {
        auto self = weak.lock();
        if (!self || !self->_setup.acceptsLogin) return;
        self->_loggedIn = true;
        if (auto* rt = Runtime::current()) rt->appDelegate().thirdPlatformLogin();
    });
}

void AnswerQueue::setAnswers(std::vector<PluginAnswer> answers) {
    // An empty list becomes one default answer, as answerRequest computes size() - 1 and needs at
    // least one entry.
    _plan = answers.empty() ? std::vector<PluginAnswer>{PluginAnswer{}} : std::move(answers);
    _next = 0;
}

void AnswerQueue::answerRequest() {
    // With two answers the requests use index 0, 1, 1 and so on.
    const PluginAnswer a = _plan[std::min(_next, _plan.size() - 1)];
    if (_next < _plan.size()) ++_next;
    answer(a);
}

void AnswerQueue::answer(const PluginAnswer& a) {
    switch (a.when) {
        case PluginAnswer::When::Now:
            deliver(a.code, a.message);
            break;
        case PluginAnswer::When::Later:
            // The raw this is touched only after the flag shows that the queue still exists.
            engine::MainQueue::instance().post([this, alive = std::weak_ptr<bool>(_alive), a] {
                auto on = alive.lock();
                if (on && *on) deliver(a.code, a.message);
            });
            break;
        case PluginAnswer::When::Held:
            _held.push_back(a);
            break;
        case PluginAnswer::When::Never:
            break;
    }
}

bool AnswerQueue::answerHeld() {
    if (_held.empty()) return false;
    // Copied and removed before delivery, so a listener that releases the next answer meets a
    // consistent queue.
    const PluginAnswer a = _held.front();
    _held.pop_front();
    deliver(a.code, a.message);
    return true;
}

bool AnswerQueue::answerHeldWith(int code, const std::string& message) {
    if (_held.empty()) return false;
    _held.pop_front();
    deliver(code, message);
    return true;
}

void AnswerQueue::deliver(int code, const std::string& message) {
    // A copy: the listener may replace itself while it runs.
    if (auto cb = _listener) cb(code, nlohmann::json(message));
}

void StandInSharePlugin::share(const std::map<std::string, std::string>& record) {
    _shares.push_back(record);
    // Noted before answering, because an immediate answer may run a listener that replaces itself.
    _listenerAtShare.push_back(_answers.hasListener());
    _answers.answerRequest();
}

void StandInSharePlugin::setResultListener(ResultCallback cb) {
    ++_listenerSets;
    _answers.setListener(std::move(cb));
}

StandInPaymentPlugin::StandInPaymentPlugin(std::string name, std::string platform, std::string orderInfo)
    : _name(std::move(name)), _platform(std::move(platform)), _orderInfo(std::move(orderInfo)) {}

void StandInPaymentPlugin::payForProduct(const std::map<std::string, std::string>& product) {
    _payments.push_back(product);
    if (_store) {
        nlohmann::json record = nlohmann::json::object();
        for (const auto& [k, v] : product) record[k] = v;
        _answers.answer(_store(record, false));
    } else {
        _answers.answerRequest();
    }
}

void StandInPaymentPlugin::redeliver(const nlohmann::json& saved) {
    _redeliveries.push_back(saved);
    if (_store) {
        _answers.answer(_store(saved, true));
    } else {
        _answers.answerRequest();
    }
}

}  // namespace native::sdk
