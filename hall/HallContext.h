#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hall/common/AudioBackend.h"
#include "hall/common/HallServices.h"

namespace native {
class AppDelegateBase;
class PlazaSession;
class Runtime;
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

// Owns the hall's globals for one run (or one test). Creating it makes them in
// start-up order; destroying it releases them in reverse. At most one is alive.
class HallContext {
public:
    // What a run or a test gives the context. The globals below are made by
    // the context unless given here; one already alive that was not given is
    // refused, so no test can leave a global of its own behind for the next
    // context to pick up.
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
    // The web API globals, shared with the modules that hand them out.
    const std::shared_ptr<VeskApi>& veskApi() const { return _veskApi; }
    // The native runtime the hall runs on: the one already current when the
    // context was made (the app's or a test's), else one the context owns.
    native::Runtime& runtime() { return *_runtime; }
    native::AppDelegateBase& appDelegate() { return *_appDelegate; }
    native::PlazaSession& plazaSession() { return *_plazaSession; }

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
