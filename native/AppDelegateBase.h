#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace native {

class Runtime;

// The application shell: device facts, the life-cycle callbacks and a few
// platform services.
class AppDelegateBase {
public:
    using Callback0 = std::function<void()>;
    using Callback1 = std::function<void(const std::string&)>;

    explicit AppDelegateBase(Runtime& rt) : _rt(rt) {}
    static AppDelegateBase& getInstance();

    std::string getDeviceId() const { return _deviceId; }
    std::string getVersion() const { return _version; }
    int getNetWorkStatus() const { return _netStatus; }  // 1 Wi-Fi, 2 mobile data, 0 none
    // The path of a face image to show now, or "" when there is none yet.
    std::string loadFace(const std::string& customFaceId, int faceId) const;
    void addNewScheme();
    void login();
    void thirdPlatformLogin();
    void logout();
    void tryClose();
    void openWebDlg(const std::string& url, int kind);
    void copyToClipboard(const std::string& text);
    std::string replaceUrl(const std::string& url) const;
    void loadGameReplay(int gameId, const std::string& saveId);
    int getBatteryLevel() const { return _battery; }
    bool isItemEquiped(int itemId, int slotId) const;

    void setCloseCallback(Callback0 fn, const std::string& name) { _cb0["close"][name] = std::move(fn); }
    void setCustomFaceDownloadedCallback(Callback1 fn, const std::string& name) { _cb1["face"][name] = std::move(fn); }
    void setAppDidEnterBackgroundCallback(Callback0 fn, const std::string& name) {
        _cb0["background"][name] = std::move(fn);
    }
    void setAppWillEnterForegroundCallback(Callback0 fn, const std::string& name) {
        _cb0["foreground"][name] = std::move(fn);
    }
    void setGameReplayDownloadedCallback(Callback1 fn, const std::string& name) {
        _cb1["replay"][name] = std::move(fn);
    }
    void setAppResetCallback(Callback0 fn, const std::string& name) { _cb0["reset"][name] = std::move(fn); }
    void removeConnection(const std::string& name);
    bool hasConnection(const std::string& name) const;

    // Runtime and tests: the life-cycle moments, delivered now.
    void fireAppWillClose() { fire0("close"); }
    void fireCustomFaceDownloaded(const std::string& faceId) { fire1("face", faceId); }
    void fireAppDidEnterBackground() { fire0("background"); }
    void fireAppWillEnterForeground() { fire0("foreground"); }
    void fireGameReplayDownloaded(const std::string& path) { fire1("replay", path); }
    void fireAppReset() { fire0("reset"); }

    void setDeviceId(std::string id) { _deviceId = std::move(id); }
    void setVersion(std::string v) { _version = std::move(v); }
    void setNetWorkStatus(int s) { _netStatus = s; }
    void setBatteryLevel(int b) { _battery = b; }
    std::string clipboard() const;
    bool newSchemeAdded() const { return _schemeAdded; }

private:
    void fire0(const std::string& kind);
    void fire1(const std::string& kind, const std::string& v);
    Runtime& _rt;
    std::string _deviceId = "vesk-device-0001";
    std::string _version = "1.0.0";
    int _netStatus = 1;
    int _battery = 100;
    bool _schemeAdded = false;
    std::map<std::string, std::map<std::string, Callback0>> _cb0;
    std::map<std::string, std::map<std::string, Callback1>> _cb1;
};

}  // namespace native
