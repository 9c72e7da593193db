/*
 * Runs voice messages over the plug-in, with one static state behind static methods. initModule
 * has to come first, since it fetches the plug-in and sets the result listener; until then
 * recording and playing do nothing. An upload result puts a "/voice" chat line into the posted
 * event, and an incoming line goes through handleChatMsg and checkVoiceLine to playVoice. Play
 * results come back through onVoiceCallback, which ends the play by its id and posts the event.
 */
#include "baohuang/models/VoiceModule.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include "baohuang/models/GameEventEnum.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/network/Url.h"
#include "engine/platform/Device.h"
#include "native/Runtime.h"
#include "native/table/GameTable.h"
#include "native/table/TableUser.h"

namespace baohuang {

bool VoiceModule::_ON = true;

// As string_views the two literals are compared by content at compile time; comparing the pointers
// would test addresses.
static_assert(std::string_view(VoiceModule::Event) == std::string_view(kVoiceEvent),
              "the voice event travels under the bus's name for it");

namespace {

struct VoiceState {
    std::shared_ptr<native::VoicePlugin> voice;
    // Plays started since the last initModule and not ended, by play id.
    std::map<int, VoiceModule::PlayCallback> plays;
    // Results that arrived inside play(), before its id was known.
    std::map<int, int> early;
    bool insidePlay = false;
    // initModule moves it on; results of an older listener are stale.
    unsigned generation = 0;
};

VoiceState& state() {
    static VoiceState s;
    return s;
}

void endPlay(int playId, bool ok) {
    auto& s = state();
    auto it = s.plays.find(playId);
    if (it == s.plays.end()) return;
    // Taken out and erased before the call, because the callback may start another play or ask for
    // the count and must find this one gone.
    auto cb = std::move(it->second);
    s.plays.erase(it);
    if (cb) cb(ok);
}

std::string lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char for
    // bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

bool isSeatedAt(const native::TableUser* sender, const native::GameTable* table) {
    if (!sender || !table) return false;
    const auto onChair = table->GetChair(sender->GetChairId());
    // The same object must sit there: a user whose chair now holds someone else, or nobody, is not
    // seated.
    return onChair && onChair.get() == sender;
}

VoiceLineCheck checkVoiceLine(const std::string& text, bool senderSeated, const std::vector<std::string>& hosts) {
    VoiceLineCheck r;
    const std::string prefix = VoiceModule::cmd;
    if (text.compare(0, prefix.size(), prefix) != 0) return r;
    r.url = text.substr(prefix.size());
    r.kind = VoiceLineCheck::Rejected;
    if (!senderSeated) {
        r.reason = "sender is not seated at this table";
        return r;
    }
    // 512 bytes still pass and 513 do not; the prefix is not counted.
    if (r.url.size() > VoiceModule::MAX_URL_BYTES) {
        r.reason = "address longer than 512 bytes";
        return r;
    }
    const auto url = engine::parseUrl(r.url);
    if (!url || !url->isHttps()) {
        r.reason = "not an https address";
        return r;
    }
    // Whole host names must match, so a subdomain of a listed host fails. Just the list's side is
    // lowered here, which relies on parseUrl giving a lower-case host.
    const bool known =
        std::any_of(hosts.begin(), hosts.end(), [&](const std::string& h) { return lower(h) == url->host; });
    if (!known) {
        r.reason = "host " + url->host + " is not the voice service's";
        return r;
    }
    r.kind = VoiceLineCheck::Accepted;
    return r;
}

void VoiceModule::initModule() {
    auto& s = state();
    s.plays.clear();
    s.early.clear();
    // Moved on before the new listener captures it, so results reaching an older listener no
    // longer match. Callbacks cleared above are dropped without a call.
    ++s.generation;
    s.voice = initVoice();
    if (!s.voice) return;
    s.voice->startService();
    const unsigned gen = s.generation;
    s.voice->setResultListener([gen](int code, const std::string& msg, int playId) {
        if (gen != state().generation) {
            engine::cclogf("VoiceModule: result %d of an earlier start ignored", code);
            return;
        }
        onVoiceCallback(code, msg, playId);
    });
}

std::shared_ptr<native::VoicePlugin> VoiceModule::initVoice() {
    if (!_ON) return nullptr;
    if (engine::Device::getTargetPlatform() == engine::TargetPlatform::Windows) {
        engine::cclog("plugin in windows");
        return nullptr;
    }
    auto* rt = native::Runtime::current();
    if (!rt) return nullptr;
    auto& agent = rt->sdkAgent();
    // Logged for information; an absent user plug-in does not change what is returned.
    engine::cclog(std::string("VoiceModule: user plugin ") + (agent.getUserPlugin() ? "present" : "absent"));
    return agent.getVoicePlugin();
}

void VoiceModule::onVoiceCallback(int resultId, const std::string& msg, int playId) {
    engine::cclogf("VoiceModule: result %d %s", resultId, msg.c_str());
    auto& s = state();
    VoiceEventPayload payload{resultId, msg, std::nullopt};
    if (resultId == kVoiceUploadSuccess) payload.chat_msg = convertToChatMsg(getUrl().value_or(""));
    if (resultId == kVoicePlaySuccess || resultId == kVoicePlayFail) {
        const bool ok = resultId == kVoicePlaySuccess;
        if (s.plays.count(playId)) {
            endPlay(playId, ok);
        } else if (s.insidePlay) {
            // The id is not registered yet; playVoice picks the result up once play() returns, so
            // in this case the event goes out before the callback runs.
            s.early[playId] = resultId;
        } else {
            // A play of an earlier start, or one the plug-in ended twice.
            engine::cclogf("VoiceModule: end of unknown play %d ignored", playId);
            return;
        }
    }
    postEvent(Event, payload);
}

std::string VoiceModule::convertToChatMsg(const std::string& url) {
    return std::string(cmd) + url;
}

bool VoiceModule::handleChatMsg(const std::string& text, PlayCallback callback, const native::TableUser* sender,
                                const native::GameTable* table) {
    auto& s = state();
    // Without a plug-in the host list is empty, so a voice line is rejected but still returns
    // true.
    const auto check = checkVoiceLine(text, isSeatedAt(sender, table),
                                      s.voice ? s.voice->getServiceHosts() : std::vector<std::string>{});
    switch (check.kind) {
        case VoiceLineCheck::NotVoice:
            return false;
        case VoiceLineCheck::Rejected:
            // The address is outside input: logged by its length only.
            engine::cclogf("VoiceModule: voice line dropped (%s), %zu bytes", check.reason.c_str(), check.url.size());
            return true;
        case VoiceLineCheck::Accepted:
            engine::cclog("VoiceModule: play " + check.url);
            playVoice(check.url, std::move(callback));
            return true;
    }
    return true;
}

void VoiceModule::playVoice(const std::string& url, PlayCallback callback) {
    auto& s = state();
    if (!s.voice) return;
    // play() may report the end before it returns the id. If play 7 fails that way, early[7] holds
    // kVoicePlayFail, plays[7] then gets the callback, and endPlay(7, false) calls it.
    s.insidePlay = true;
    s.early.clear();
    const int id = s.voice->play(url);
    s.insidePlay = false;
    s.plays[id] = std::move(callback);
    auto early = s.early.find(id);
    if (early != s.early.end()) {
        const bool ok = early->second == kVoicePlaySuccess;
        s.early.clear();
        endPlay(id, ok);
    }
}

void VoiceModule::startVoice() {
    if (auto& v = state().voice) v->startRecord();
}

void VoiceModule::stopVoice() {
    if (auto& v = state().voice) v->stopRecord();
}

void VoiceModule::cancelVoice() {
    if (auto& v = state().voice) v->cancelRecord();
}

std::optional<std::string> VoiceModule::getUrl() {
    auto& v = state().voice;
    if (!v) return std::nullopt;
    return v->getLastUploadUrl();
}

bool VoiceModule::isAllVoicePlayFinished() {
    return state().plays.empty();
}

int VoiceModule::getPlayingCount() {
    return static_cast<int>(state().plays.size());
}

// The registered object carries no data: the state is static, so making a new instance resets
// nothing, and initModule is what clears the plays.
VESK_REGISTER_MODULE("baohuang.models.VoiceModule", VoiceModule,
                     [](const engine::ModuleArgs&) { return std::make_shared<VoiceModule>(); });

}  // namespace baohuang
