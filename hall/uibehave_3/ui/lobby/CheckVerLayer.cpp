#include "hall/uibehave_3/ui/lobby/CheckVerLayer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/network/HttpClient.h"
#include "engine/network/Url.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/VeskAppHelper.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"

namespace hall {

using nlohmann::json;

namespace {

// A package is an app, not a page: it may take a while on a slow line.
constexpr double kDownloadTimeoutSeconds = 300.0;
// The most a package may weigh when the update answer announces no "size".
constexpr std::uint64_t kMaxPackageBytes = 256ull * 1024 * 1024;

// The announced size of the package (a whole number of bytes above 0), else the most a package may weigh.
std::uint64_t packageCap(const nlohmann::json& answer) {
    const auto it = answer.find("size");
    if (it != answer.end() && it->is_number_integer() && it->get<int64_t>() > 0)
        return std::min<std::uint64_t>(static_cast<std::uint64_t>(it->get<int64_t>()), kMaxPackageBytes);
    return kMaxPackageBytes;
}

std::string textField(const json& answer, const char* key) {
    if (!answer.is_object()) return "";
    const auto it = answer.find(key);
    return it != answer.end() && it->is_string() ? it->get<std::string>() : "";
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The last segment of the address, kept only from safe characters, so the
// answer can never choose where in the writable folder the file lands.
std::string packageFileName(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::string safe;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-') safe += c;
    }
    if (safe.empty() || safe.front() == '.') safe = "update.apk";
    return safe;
}

}  // namespace

UpdateState updateStateOf(const json& kept) {
    if (kept.is_null()) return UpdateState::Idle;
    return textField(kept, "version").empty() ? UpdateState::UpToDate : UpdateState::NewVersion;
}

std::string versionLine(bool windows, const std::string& appVersion, const std::string& plazaVersion,
                        const std::string& resVersion) {
    const std::string app = windows ? std::string("App v3.3.4") : "App v" + appVersion;
    return app + "  Plaza v" + plazaVersion + "  Res v" + resVersion;
}

bool isAllowedDownload(const std::string& url, const DownloadRules& rules) {
    const auto u = engine::parseUrl(url);
    if (!u || !u->isWeb() || u->host.empty()) return false;
    if (u->isLoopback()) return rules.loopback;
    if (!u->isHttps()) return false;
    return std::find(rules.hosts.begin(), rules.hosts.end(), u->host) != rules.hosts.end();
}

bool matchesAnswerHash(const json& answer, const std::string& bytes) {
    if (const std::string sha = textField(answer, "sha256"); !sha.empty()) {
        return lower(sha) == engine::sha256Hex(bytes);
    }
    if (const std::string md5 = textField(answer, "md5"); !md5.empty()) return lower(md5) == engine::md5Hex(bytes);
    return true;
}

void CheckVerLayer::allowLoopbackDownloads(bool on) {
    if (auto* context = HallContext::current()) context->loopback().downloads = on;
}

bool CheckVerLayer::loopbackDownloadsAllowed() {
    auto* context = HallContext::current();
    return context && context->loopback().downloads;
}

DownloadRules CheckVerLayer::downloadRules() {
    DownloadRules rules;
    rules.loopback = loopbackDownloadsAllowed();
    if (auto* rt = native::Runtime::current()) {
        for (int id : {ConfigUrlIndex::CONFIG_URL_AUTOUPDATE_CHECK, ConfigUrlIndex::CONFIG_URL_API_DOMAIN}) {
            const auto u = engine::parseUrl(rt->configMgr().GetUrl(id, true));
            if (u && u->isHttps() && !u->isLoopback()) rules.hosts.push_back(u->host);
        }
    }
    return rules;
}

void CheckVerLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/checkver_layer.csb");
    require<engine::ui::Widget>("bg_img");
    _checkverBtn = require<engine::ui::Button>("checkver_btn");
    _updateBtn = require<engine::ui::Button>("update_btn");
    _updateBtn->setVisible(false);
    _verInfo = require<engine::ui::Text>("ver_info");
    _verTip = require<engine::ui::Text>("ver_tip");

    // Check and update make no click sound; close does.
    std::weak_ptr<CheckVerLayer> weak = std::static_pointer_cast<CheckVerLayer>(shared_from_this());
    _checkverBtn->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) self->onCheckverBtnClick();
    });
    _updateBtn->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) self->onUpdateBtnClick();
    });
    require<engine::ui::Button>("current_btn")->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) self->onCurrentBtnClick();
    });

    if (auto* rt = native::Runtime::current()) {
        auto app = rt->plazaController().getPlazaAppInfo();
        _verInfo->setString(versionLine(engine::Device::getTargetPlatform() == engine::TargetPlatform::Windows,
                                        rt->appDelegate().getVersion(), rt->plazaController().getVersion(),
                                        app ? app->GetAppVersion() : std::string()));
    }
    showState(HallContext::current() ? updateStateOf(theHallDataMgr().updateJson) : UpdateState::Idle);
}

void CheckVerLayer::showState(UpdateState state) {
    _state = state;
    switch (state) {
        case UpdateState::Idle:
            _checkverBtn->setVisible(true);
            _checkverBtn->setEnabled(true);
            _updateBtn->setVisible(false);
            _verTip->setVisible(false);
            break;
        case UpdateState::NewVersion:
            _verTip->setVisible(true);
            _verTip->setString(ClientString::get("STRING_NEW_VERSION"));
            _verTip->setTextColor(engine::Color4B(255, 0, 0, 255));
            _checkverBtn->setVisible(false);
            _updateBtn->setVisible(true);
            break;
        case UpdateState::UpToDate:
            _verTip->setVisible(true);
            _verTip->setString(ClientString::get("STRING_CHECK_VERSION"));
            _verTip->setTextColor(engine::Color4B(63, 205, 119, 255));
            _checkverBtn->setEnabled(false);
            break;
    }
}

void CheckVerLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
    if (!HallContext::current()) return;
    std::weak_ptr<CheckVerLayer> weak = std::static_pointer_cast<CheckVerLayer>(shared_from_this());
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_CHECK_UPDATE, weak.lock(), [weak](const HallEventArgs& a) {
        auto self = weak.lock();
        if (!self) return;
        const bool ok = a.has(0) && a.get<bool>(0);
        self->onUpdateAnswer(ok, ok && a.has(1) ? a.get<json>(1) : json());
    });
}

void CheckVerLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    DialogBase::onExit();
}

void CheckVerLayer::onCheckverBtnClick() {
    if (HallContext::current()) theVeskApiRequestLua().requestCheckAppUpdate();
}

void CheckVerLayer::onUpdateAnswer(bool ok, const json& answer) {
    if (ok && answer.is_object() && !textField(answer, "version").empty()) {
        theHallDataMgr().updateJson = answer;
        showState(UpdateState::NewVersion);
    } else {
        showState(UpdateState::UpToDate);
    }
}

void CheckVerLayer::onUpdateBtnClick() {
    if (_downloading || !HallContext::current()) return;
    const json answer = theHallDataMgr().updateJson;
    const std::string address = textField(answer, "path");
    if (!isAllowedDownload(address, downloadRules())) {
        engine::cclog("CheckVerLayer: the update address " + engine::maskUrl(address) +
                      " is not https on an allowed host; nothing is downloaded");
        showFailure();
        return;
    }
    if (!engine::Device::isAndroid()) {
        engine::cclog("CheckVerLayer: the new version's page opens in the browser: " + engine::maskUrl(address));
        engine::Device::openURL(address);
        return;
    }
    auto* rt = native::Runtime::current();
    if (rt && rt->appDelegate().getNetWorkStatus() == 1) {
        startDownload(answer);
        return;
    }
    const std::string text =
        ClientString::replacePlaceholder(ClientString::get("STRING_NETWORK_STATE"), "NetworkStatus", "3G/4G") +
        ",确认更新?";
    std::weak_ptr<CheckVerLayer> weak = std::static_pointer_cast<CheckVerLayer>(shared_from_this());
    native::MessageBoxLayer::show(text, HallConstants::MSGBOX_TYPE_OK_CANCEL,
                                  [weak, answer](native::MessageBoxLayer& box) {
                                      auto self = weak.lock();
                                      if (self && box.getResult() == HallConstants::MSGBOX_RESULT_OK)
                                          self->startDownload(answer);
                                  });
}

void CheckVerLayer::startDownload(const json& answer) {
    const std::string address = textField(answer, "path");
    const bool hashed = !textField(answer, "sha256").empty() || !textField(answer, "md5").empty();
    if (!hashed) {
        // Nothing to check the file against: the platform downloads it itself.
        if (VeskAppHelper::current()) VeskAppHelper::current()->statrDownloadApk(address);
        return;
    }
    // With a hash the hall fetches the package, so that only bytes that match
    // it are ever handed to the installer.
    _downloading = true;
    _verTip->setVisible(true);
    _verTip->setString(ClientString::get("STRING_UPDATE_DOWNLOADING"));
    _verTip->setTextColor(engine::Color4B(255, 255, 255, 255));
    engine::HttpRequest request;
    request.url = address;
    request.timeoutSeconds = kDownloadTimeoutSeconds;
    // Past the size it announced the transfer stops and the download fails.
    request.maxBodyBytes = packageCap(answer);
    // Redirects are held to the same rules (checked on the client's thread,
    // hence the copy).
    request.allowAddress = [rules = downloadRules()](const std::string& url) { return isAllowedDownload(url, rules); };
    std::weak_ptr<CheckVerLayer> weak = std::static_pointer_cast<CheckVerLayer>(shared_from_this());
    engine::HttpClient::getInstance().send(std::move(request), [weak, answer, address](const engine::HttpResponse& r) {
        if (auto self = weak.lock()) self->onPackage(answer, address, r.succeed, r.status, r.body);
    });
}

void CheckVerLayer::onPackage(const json& answer, const std::string& url, bool ok, long status,
                              const std::string& bytes) {
    _downloading = false;
    if (!ok || status < 200 || status > 206) {
        engine::cclog("CheckVerLayer: the new package could not be downloaded (status " + std::to_string(status) + ")");
        return showFailure();
    }
    if (!matchesAnswerHash(answer, bytes)) {
        engine::cclog("CheckVerLayer: the downloaded package does not match the update answer's hash; it is dropped");
        return showFailure();
    }
    auto& files = engine::FileUtils::getInstance();
    auto* rt = native::Runtime::current();
    std::string folder = rt && !rt->writablePath().empty() ? rt->writablePath() : files.getWritablePath();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    folder += "update/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string file = folder + packageFileName(url);
    if (!engine::atomicWriteFile(file, bytes)) {
        engine::cclog("CheckVerLayer: the new package cannot be saved to " + file);
        return showFailure();
    }
    _installedFile = file;
    _verTip->setString(ClientString::get("STRING_UPDATE_DOWNLOADED"));
    engine::cclog("CheckVerLayer: the new package is verified and handed on");
    if (VeskAppHelper::current()) VeskAppHelper::current()->statrDownloadApk(file);
}

void CheckVerLayer::showFailure() {
    _verTip->setVisible(true);
    _verTip->setString(ClientString::get("STRING_UPDATE_DOWNLOAD_FAILED"));
    _verTip->setTextColor(engine::Color4B(255, 0, 0, 255));
}

void CheckVerLayer::onCurrentBtnClick() {
    close(true);
}

void CheckVerLayer::onClose() {
    close(true);
}

void CheckVerLayer::close(bool click) {
    if (_closing) return;
    _closing = true;
    if (click) playClickSound();
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    runCloseAnimationAndRemove(_rootNode);
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.CheckVerLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return CheckVerLayer::create(); });

}  // namespace hall
