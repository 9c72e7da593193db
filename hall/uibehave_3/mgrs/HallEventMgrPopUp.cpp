// The daily pop-up queue of theHallEventMgr: the chain of dialogs shown after
// a login, each kind at most once a day.

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/text/Clock.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/Runtime.h"

namespace hall {

namespace {

struct DailyKind {
    const char* kind;
    std::string ConfigMgr::*date;
    int id;
};

// The kinds shown at most once a day, with the date that remembers the day.
constexpr DailyKind kDaily[] = {
    {"signIn", &ConfigMgr::_lastLoginDate, ConfigStringValues::CONFIG_STRING_LAST_LOGIN_DATE},
    {"activity", &ConfigMgr::_lastActivityDate, ConfigStringValues::CONFIG_STRING_LAST_ACTIVITY_DATE},
    {"task", &ConfigMgr::_lastTaskDate, ConfigStringValues::CONFIG_STRING_LAST_TASK_DATE},
    {"lottery", &ConfigMgr::_lastLotteryDate, ConfigStringValues::CONFIG_STRING_LAST_LOTTERY_DATE},
};

std::string today() {
    return engine::Clock::formatLocalNow("%x");
}

std::string textField(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

std::string defaultModule(const std::string& kind) {
    const std::string ui = std::string(UIBehave) + ".ui.";
    if (kind == "signIn") {
        return native::thePlazaController().is64bit() ? "plugin.veskPluginSignIn2.src.64bit.SignInLayer"
                                                      : "plugin.veskPluginSignIn2.src.SignInLayer";
    }
    if (kind == "activity") return ui + "ActivityLayer";
    if (kind == "task") return ui + "TaskLayer";
    if (kind == "lottery") return ui + "LotteryLayer";
    if (kind == "guide") return ui + "GuideLayer";
    return {};
}

void storeFinishDate() {
    ConfigMgr& cfg = theConfigMgr();
    cfg._lastPopupFinishDate = today();
    cfg.writeStringUserConfig(ConfigStringValues::CONFIG_STRING_LAST_POPUP_FINISH_DATE);
}

}  // namespace

void HallEventMgr::cleanAllPopUpHandler() {
    _popUps = nlohmann::json::array();
    _shown.reset();
}

void HallEventMgr::registerPopUpHandler() {
    native::ConfigMgr& nat = native::theConfigMgr();
    if (!nat.HasSwitchOption(HallConstants::SWITCH_OPT_POPUP_HIDE)) return;
    for (const auto& entry : theConfigMgr().getPopupJson()) {
        if (!entry.is_object()) continue;
        const std::string kind = textField(entry, "event");
        if (kind == "activity" && !nat.GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ACTIVITY)) continue;
        if (kind == "task" && !nat.GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_TASK)) continue;
        if (kind == "lottery" && !nat.GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_LOTTERY)) continue;
        _popUps.push_back(entry);
        engine::cclog("popup_event:" + kind);
    }
}

std::vector<std::string> HallEventMgr::popUpKinds() const {
    std::vector<std::string> kinds;
    for (const auto& e : _popUps) kinds.push_back(textField(e, "event"));
    return kinds;
}

std::optional<std::string> HallEventMgr::shownPopUp() const {
    if (!_shown) return std::nullopt;
    return _shown->kind;
}

bool HallEventMgr::openPopUp(const std::string& name, const std::string& kind) {
    auto& registry = engine::ModuleRegistry::instance();
    std::shared_ptr<engine::Node> dialog;
    if (!name.empty() && registry.exists(name)) dialog = registry.create<engine::Node>(name);
    engine::Director* director = engine::Director::getInstance();
    auto scene = director->getNextScene() ? director->getNextScene() : director->getRunningScene();
    if (!dialog || !scene) {
        engine::cclog("HallEventMgr.PopUpEvent: cannot show the pop-up '" + kind + "' (module '" + name +
                      "'); it is dropped");
        return false;
    }
    _shown = Shown{kind, dialog, dialog.get()};
    scene->addChild(dialog);
    return true;
}

void HallEventMgr::PopUpEvent() {
    // Loops instead of recursing: every entry already shown today, or that
    // cannot be shown, moves the chain on at once.
    while (!_popUps.empty() && !_shown) {
        const nlohmann::json head = _popUps.front();
        const std::string kind = textField(head, "event");
        const std::string src = textField(head, "src");
        const std::string date = today();
        ConfigMgr& cfg = theConfigMgr();

        bool show = false;
        bool handled = false;
        for (const DailyKind& d : kDaily) {
            if (kind != d.kind) continue;
            handled = true;
            if (cfg.*(d.date) != date) {
                cfg.*(d.date) = date;
                cfg.writeStringUserConfig(d.id);
                show = true;
            }
        }
        if (!handled && kind == "guide") {
            handled = true;
            if (cfg._firstLoginDate.empty()) {
                cfg._firstLoginDate = date;
                cfg.writeStringUserConfig(ConfigStringValues::CONFIG_STRING_FIRST_LOGIN_DATE);
                show = true;
            }
        }
        if (!handled) show = date != cfg._lastPopupFinishDate && !src.empty();

        if (show && openPopUp(src.empty() ? defaultModule(kind) : src, kind)) return;
        advancePopUp(kind);
    }
}

void HallEventMgr::advancePopUp(const std::string& name) {
    _shown.reset();
    if (_popUps.empty()) {
        storeFinishDate();
        return;
    }
    if (name.empty()) {
        _popUps.erase(_popUps.begin());
    } else {
        for (auto it = _popUps.begin(); it != _popUps.end(); ++it) {
            if (textField(*it, "event") == name) {
                _popUps.erase(it);
                break;
            }
        }
    }
    if (_popUps.empty()) storeFinishDate();
}

void HallEventMgr::removePopUpHandler(const std::string& name, const void* closing) {
    if (_popUps.empty()) {
        storeFinishDate();
        return;
    }
    // Only the dialog the queue put on screen moves it on. A web view, or the
    // task centre opened from its button, also reports its close here; taking
    // that for the queue's dialog would show the head twice or drop it unseen.
    if (!_shown) return;
    // The dialog itself is the surest sign; its node name need not be the
    // kind (every dialog is named "DialogBase"), so the name is only weighed
    // when the caller does not say which dialog closed.
    if (closing) {
        if (closing != _shown->address) return;
    } else if (!name.empty() && name != _shown->kind) {
        return;
    }
    advancePopUp(_shown->kind);
    PopUpEvent();
}

}  // namespace hall
