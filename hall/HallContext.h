#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hall/common/LayoutError.h"
#include "hall/services/AudioBackend.h"
#include "hall/services/HallServices.h"

namespace engine {
class Texture2D;
}

namespace native {
class AppDelegateBase;
class PlazaSession;
class Runtime;
class WaitingLayer;
}  // namespace native

namespace hall {

class AudioMgr;
class ConfigMgr;
class HallDataMgr;
class HallEventMgr;
class PayEventMgr;
class VeskApi;
class VeskAppHelper;
class VeskClientLogic;

inline constexpr const char* UIBehave = "hall.uibehave_3";
// The module of the short notice; the context shows it unless given a toast of its own.
inline constexpr const char* kToastModule = "hall.uibehave_3.ui.ToastLayer";

// Owns the hall's globals for one run (or one test). Creating it makes them in
// start-up order; destroying it releases them in reverse. At most one is alive.
class HallContext {
public:
    // What a run or a test gives the context. The globals below are made by
    // the context unless given here; each is reached through the context, so
    // one a test made outside it is never picked up.
    struct Options {
        Options();
        ~Options();
        Options(Options&&) noexcept;
        Options& operator=(Options&&) noexcept;
        std::unique_ptr<HallServices> services;  // default: plain files and memory
        std::unique_ptr<AudioBackend> audio;     // default: records what it would play
        std::vector<std::string> searchPaths;
        std::shared_ptr<VeskApi> veskApi;  // default: made from the configuration store
        std::unique_ptr<VeskClientLogic> clientLogic;
        std::unique_ptr<VeskAppHelper> appHelper;
        std::unique_ptr<PayEventMgr> payEventMgr;
        // Shows a short notice (text, seconds); default: the toast module
        // over the running scene.
        std::function<void(const std::string&, float)> toast;
    };

    // What only tests and the simulated world switch on: web pages and
    // update packages served by this machine.
    struct LoopbackSwitches {
        bool webPages = false;
        std::atomic<bool> downloads{false};
    };
    // The toast's own state: the latest text it was given, and which toast
    // put the shared record's text up (only that one takes it down).
    struct ToastState {
        std::string lastText;
        uint64_t recordOwner = 0;
        uint64_t nextSerial = 0;
        // Held by the context alone: a toast still on screen after its
        // context has gone sees it expired and leaves the next one alone.
        std::shared_ptr<const int> life = std::make_shared<const int>(0);
    };
    // The blurred picture behind the full pages, made once per image and
    // window size. The source is held weakly: an image dropped from the
    // texture cache and loaded again (another file, a test's own) is blurred anew.
    struct PageBackground {
        std::string image;
        int width = 0, height = 0;
        std::weak_ptr<engine::Texture2D> source;
        std::shared_ptr<engine::Texture2D> blurred;
    };

    explicit HallContext(Options options);
    HallContext();
    ~HallContext();
    HallContext(const HallContext&) = delete;
    HallContext& operator=(const HallContext&) = delete;

    static HallContext* current();

    // The start-up steps as they ran: each global's name, plus
    // "theAudioMgr.init" and "theHallEventMgr.registPlazaHandler" at their places.
    // Screen classes are steps too: they are ready once their managers exist.
    const std::vector<std::string>& startupLog() const { return _startupLog; }

    HallServices& services() { return *_services; }
    AudioBackend& audioBackend() { return *_audio; }
    ConfigMgr& configMgr() { return *_configMgr; }
    HallDataMgr& hallDataMgr() { return *_hallDataMgr; }
    AudioMgr& audioMgr() { return *_audioMgr; }
    HallEventMgr& hallEventMgr() { return *_hallEventMgr; }
    VeskClientLogic& clientLogic() { return *_clientLogic; }
    VeskAppHelper& appHelper() { return *_appHelper; }
    PayEventMgr& payEventMgr() { return *_payEventMgr; }
    // The managers' current ones, reached through the context: null before
    // their start-up step and once the context has let them go.
    VeskClientLogic* clientLogicIfMade() const { return _clientLogic.get(); }
    VeskAppHelper* appHelperIfMade() const { return _appHelper.get(); }
    PayEventMgr* payEventMgrIfMade() const { return _payEventMgr.get(); }
    // The web API globals, shared with the modules that hand them out.
    const std::shared_ptr<VeskApi>& veskApi() const { return _veskApi; }
    // The native runtime the hall runs on: the one already current when the
    // context was made (the app's or a test's), else one the context owns.
    native::Runtime& runtime() { return *_runtime; }
    native::AppDelegateBase& appDelegate() { return *_appDelegate; }
    native::PlazaSession& plazaSession() { return *_plazaSession; }

    LoopbackSwitches& loopback() { return _loopback; }
    ToastState& toastState() { return _toastState; }
    // The maker's home page the default share links (the public setting
    // "Public.HomePageUrl"); empty: the built-in address.
    const std::string& homePageUrl() const { return _homePageUrl; }
    void setHomePageUrl(std::string url) { _homePageUrl = std::move(url); }
    // The faults of the screens' layouts while this context lives, in order.
    std::vector<LayoutError>& layoutErrors() { return _layoutErrors; }
    // The one waiting indicator the screen helpers put up. Held weakly: its
    // parent owns it, and a parent that goes away takes the indicator with it.
    std::weak_ptr<native::WaitingLayer>& waitingIndicator() { return _waitingIndicator; }
    PageBackground& pageBackground() { return _pageBackground; }
    // Shows a short notice through the toast the context was given.
    void toast(const std::string& text, float seconds = 3);

private:
    void step(std::string name);

    std::vector<std::string> _startupLog;
    std::unique_ptr<native::Runtime> _ownRuntime;
    native::Runtime* _runtime = nullptr;
    native::AppDelegateBase* _appDelegate = nullptr;
    native::PlazaSession* _plazaSession = nullptr;
    std::unique_ptr<HallServices> _services;
    std::unique_ptr<AudioBackend> _audio;
    std::unique_ptr<ConfigMgr> _configMgr;
    std::shared_ptr<VeskApi> _veskApi;
    std::unique_ptr<VeskClientLogic> _clientLogic;
    std::unique_ptr<HallDataMgr> _hallDataMgr;
    std::unique_ptr<AudioMgr> _audioMgr;
    std::unique_ptr<HallEventMgr> _hallEventMgr;
    std::unique_ptr<VeskAppHelper> _appHelper;
    std::unique_ptr<PayEventMgr> _payEventMgr;
    std::function<void(const std::string&, float)> _toast;
    LoopbackSwitches _loopback;
    ToastState _toastState;
    std::string _homePageUrl;
    std::vector<LayoutError> _layoutErrors;
    std::weak_ptr<native::WaitingLayer> _waitingIndicator;
    PageBackground _pageBackground;
};

// The globals, by their names. Each throws std::logic_error when no context is alive.
HallEventMgr& theHallEventMgr();
ConfigMgr& theConfigMgr();
HallDataMgr& theHallDataMgr();
AudioMgr& theAudioMgr();
HallServices& theHallServices();
native::AppDelegateBase& theAppDelegateBase();
native::PlazaSession& thePlazaSession();

}  // namespace hall
