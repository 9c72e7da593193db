#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class Button;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

// What the version dialog shows of the update answer kept for the run.
enum class UpdateState { Idle, NewVersion, UpToDate };
UpdateState updateStateOf(const nlohmann::json& keptAnswer);

// "App v…  Plaza v…  Res v…"; Windows builds show their fixed shell version.
std::string versionLine(bool windows, const std::string& appVersion, const std::string& plazaVersion,
                        const std::string& resVersion);

// Where a new package may come from: https on one of the hosts, or, only
// while loopback is switched on (the simulated world, tests), http or https
// on this machine. A user part ("https://good@evil") never passes.
struct DownloadRules {
    std::vector<std::string> hosts;
    bool loopback = false;
};
bool isAllowedDownload(const std::string& url, const DownloadRules& rules);

// Whether the package's bytes match the answer's hash: its "sha256" when it
// gives one, else its "md5" (hexadecimal, any case). No hash: true.
bool matchesAnswerHash(const nlohmann::json& answer, const std::string& bytes);

// Shows the app's three versions, asks the update server for a newer app
// and starts its download (Android) or opens its page (elsewhere).
class CheckVerLayer : public DialogBase {
public:
    static std::shared_ptr<CheckVerLayer> create() { return DialogBase::create<CheckVerLayer>(std::nullopt); }
    const char* getTypeName() const override { return "CheckVerLayer"; }

    // Packages from this machine are accepted only while this is on; the
    // switch is the hall context's and ends with it (off without one).
    static void allowLoopbackDownloads(bool on);
    static bool loopbackDownloadsAllowed();
    // The rules of this run: the hosts of the update check and of the web API.
    static DownloadRules downloadRules();

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;

    void onCheckverBtnClick();
    void onUpdateBtnClick();
    void onCurrentBtnClick();

    UpdateState state() const { return _state; }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    bool isClosing() const { return _closing; }
    // Where a verified package was put before it was handed on.
    const std::string& installedFile() const { return _installedFile; }

private:
    void showState(UpdateState state);
    void onUpdateAnswer(bool ok, const nlohmann::json& answer);
    void startDownload(const nlohmann::json& answer);
    void onPackage(const nlohmann::json& answer, const std::string& url, bool ok, long status,
                   const std::string& bytes);
    void showFailure();
    void close(bool click);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Button> _checkverBtn, _updateBtn;
    std::shared_ptr<engine::ui::Text> _verInfo, _verTip;
    UpdateState _state = UpdateState::Idle;
    std::string _installedFile;
    bool _downloading = false;
    bool _closing = false;
};

}  // namespace hall
