#include "native/AppDelegateBase.h"

#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "native/Runtime.h"

namespace native {

std::string AppDelegateBase::loadFace(const std::string& customFaceId, int faceId) const {
    // A custom face is shown once it has been downloaded into the user folder;
    // otherwise the built-in face of that number.
    if (!customFaceId.empty() && !_rt.writablePath().empty()) {
        std::string p = _rt.writablePath() + "faces/" + customFaceId + ".png";
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p;
    }
    if (faceId <= 0) return "";
    return "faces/" + std::to_string(faceId) + ".png";
}

void AppDelegateBase::addNewScheme() {
    _rt.callLog().record("theAppDelegateBase", "addNewScheme");
    _schemeAdded = true;
}

void AppDelegateBase::login() {
    _rt.callLog().record("theAppDelegateBase", "login");
}
// A plug-in that has logged in carries on to the plaza login with what it
// was given; without one there is nothing to log in with.
void AppDelegateBase::thirdPlatformLogin() {
    _rt.callLog().record("theAppDelegateBase", "thirdPlatformLogin");
    auto plugin = _rt.sdkAgent().getUserPlugin();
    const auto given = plugin && plugin->isLogined() ? plugin->credentials() : std::nullopt;
    if (!given) return;
    auto& plaza = _rt.plazaController();
    plaza.setLoginType(GlobalDef::LOGIN_T_THIRD_PLATFORM);
    plaza.setThirdPlatform(0, given->openId, given->accessToken, false);
    plaza.connectPlaza();
}

void AppDelegateBase::logout() {
    _rt.callLog().record("theAppDelegateBase", "logout");
    if (auto* s = _rt.plazaServer()) s->logout();
    _rt.plazaSession().setConnected(false);
}

void AppDelegateBase::tryClose() {
    _rt.callLog().record("theAppDelegateBase", "tryClose");
    _rt.plazaController().PostEvent(PlazaController::EVENT_ADD_CLOSE_LAYER);
}

void AppDelegateBase::openWebDlg(const std::string& url, int kind) {
    _rt.callLog().record("theAppDelegateBase", "openWebDlg", {textArg(url), std::to_string(kind)});
}

void AppDelegateBase::copyToClipboard(const std::string& text) {
    _rt.callLog().record("theAppDelegateBase", "copyToClipboard", {textArg(text)});
    // The platform's one clipboard, which paste reads too.
    engine::Device::setClipboardText(text);
}

std::string AppDelegateBase::clipboard() const {
    return engine::Device::getClipboardText();
}

std::string AppDelegateBase::replaceUrl(const std::string& url) const {
    auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
        for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
            s.replace(p, from.size(), to);
        return s;
    };
    std::string out = replaceAll(url, "$UserId$", std::to_string(_rt.myself().GetId()));
    out = replaceAll(out, "$SessionKey$", _rt.myself().GetSessionKey());
    out = replaceAll(out, "$AppId$", std::to_string(_rt.configMgr().GetAppId()));
    out = replaceAll(out, "$DeviceId$", _deviceId);
    return out;
}

void AppDelegateBase::loadGameReplay(int gameId, const std::string& saveId) {
    _rt.callLog().record("theAppDelegateBase", "loadGameReplay", {std::to_string(gameId), textArg(saveId)});
    // The configured replay address (the hall's CONFIG_URL_GAMEREPLAY_DOWNLOAD)
    // followed by "<game id>/<save id>.wrp"; the file lands at the same place
    // below the writable folder. A save id that could leave that folder, or a
    // missing address, fails at once: the callback hears an empty path.
    constexpr int kReplayUrlIndex = 8;
    static const std::regex kSaveId("[A-Za-z0-9_-]{1,64}");
    std::string base = _rt.configMgr().GetUrl(kReplayUrlIndex, true);
    const bool web = base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0;
    if (gameId <= 0 || !std::regex_match(saveId, kSaveId) || !web) {
        engine::cclogf("theAppDelegateBase: no replay download for game %d (%s)", gameId,
                       web ? "a bad save id" : "no replay address");
        fireGameReplayDownloaded("");
        return;
    }
    if (base.back() != '/') base += '/';
    const std::string name = std::to_string(gameId) + "/" + saveId + ".wrp";
    std::string dir = _rt.writablePath();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const std::string path = dir + "GameReplay/" + name;
    Runtime* rt = &_rt;
    engine::HttpClient::getInstance().get(base + name, [rt, path](const engine::HttpResponse& r) {
        if (Runtime::current() != rt) return;
        auto& self = rt->appDelegate();
        if (!r.succeed || r.status != 200 || r.body.empty()) {
            engine::cclogf("theAppDelegateBase: the replay download failed (%ld %s)", r.status, r.error.c_str());
            self.fireGameReplayDownloaded("");
            return;
        }
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        // Written beside and moved into place, so a cut write leaves no half file.
        const std::string part = path + ".part";
        bool written = false;
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
            written = static_cast<bool>(out);
        }
        if (written) std::filesystem::rename(part, path, ec);
        if (!written || ec) {
            std::filesystem::remove(part, ec);
            engine::cclog("theAppDelegateBase: the replay file could not be written");
            self.fireGameReplayDownloaded("");
            return;
        }
        engine::cclogf("theAppDelegateBase: replay downloaded to %s", path.c_str());
        self.fireGameReplayDownloaded(path);
    });
}

bool AppDelegateBase::isItemEquiped(int itemId, int slotId) const {
    return _rt.myself().IsItemEquiped(itemId, slotId);
}

void AppDelegateBase::removeConnection(const std::string& name) {
    for (auto& [k, m] : _cb0) m.erase(name);
    for (auto& [k, m] : _cb1) m.erase(name);
}

bool AppDelegateBase::hasConnection(const std::string& name) const {
    for (const auto& [k, m] : _cb0)
        if (m.count(name)) return true;
    for (const auto& [k, m] : _cb1)
        if (m.count(name)) return true;
    return false;
}

void AppDelegateBase::fire0(const std::string& kind) {
    auto it = _cb0.find(kind);
    if (it == _cb0.end()) return;
    auto copy = it->second;
    for (auto& [name, fn] : copy)
        if (fn) fn();
}

void AppDelegateBase::fire1(const std::string& kind, const std::string& v) {
    auto it = _cb1.find(kind);
    if (it == _cb1.end()) return;
    auto copy = it->second;
    for (auto& [name, fn] : copy)
        if (fn) fn(v);
}

}  // namespace native
