/*
 * Makes the hall's managers in a fixed order, wires them together and takes them apart again. The
 * constructor publishes the context through one global pointer before it makes the managers, takes
 * each replaceable part from the options or builds a default, and logs the steps. Callbacks handed
 * to the managers look their target up when they run, so they hold no pointer to an object that
 * may be gone. The accessors at the end go through the same pointer, and each is usable only
 * between its manager's start-up step and its release. The destructor cuts the wiring that leads
 * into the managers, then releases them from last to first.
 */
#include "hall/HallContext.h"

#include <stdexcept>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/common/AppShare.h"
#include "hall/services/AudioBackend.h"
#include "hall/services/HallServices.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/VeskAppHelper.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "native/Config.h"
#include "native/Runtime.h"

namespace hall {

namespace {
// Not an owner: the constructor sets it and the destructor clears it.
HallContext* g_current = nullptr;

// Checks that a context exists, not that the wanted manager has been made, so code running during
// start-up may ask only for what earlier steps produced.
HallContext& need() {
    if (!g_current) throw std::logic_error("no hall context is alive");
    return *g_current;
}

// The SDK plug-ins and the hall read one table of result codes.
static_assert(native::kPaySuccess == HallConstants::kPaySuccess && native::kPayFail == HallConstants::kPayFail &&
              native::kPayCancel == HallConstants::kPayCancel && native::kPayTimeOut == HallConstants::kPayTimeOut &&
              native::kPayNetworkError == HallConstants::kPayNetworkError &&
              native::kPayProductionInforIncomplete == HallConstants::kPayProductionInforIncomplete &&
              native::kPayInitSuccess == HallConstants::kPayInitSuccess &&
              native::kPayInitFail == HallConstants::kPayInitFail &&
              native::kPayNowPaying == HallConstants::kPayNowPaying &&
              native::kPayRechargeSuccess == HallConstants::kPayRechargeSuccess);
// Both codes convert to int on the way in, so they may come from two different enum types.
constexpr bool sameCode(int a, int b) {
    return a == b;
}
// Changing a share code on one side alone stops the build here.
static_assert(sameCode(native::kShareSuccess, AppShare::kShareSuccess) &&
              sameCode(native::kShareFail, AppShare::kShareFail) &&
              sameCode(native::kShareCancel, AppShare::kShareCancel) &&
              sameCode(native::kShareTimeOut, AppShare::kShareTimeOut));

// Reads and parses the file anew on each call. A missing file counts as empty text, so callers get
// the same empty string for a missing file and a missing key.
std::string publicSetting(const HallServices& services, const char* name) {
    native::Config pub;
    pub.LoadText(services.readResource("config/config.ini").value_or(""));
    return pub.GetStringDefault(name, "");
}

// The toast module over the running scene, at the z-order the toast gives itself.
void showToastModule(const std::string& text, float seconds) {
    auto scene = engine::Director::getInstance()->getRunningScene();
    // With no scene running there is nothing to attach to, and the notice is dropped without a log
    // line.
    if (!scene) return;
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(kToastModule)) {
        engine::cclog(std::string("HallContext: no toast module; not shown: ") + text);
        return;
    }
    if (auto toast = registry.create<engine::Node>(kToastModule, std::string(text), seconds))
        scene->addChild(toast, toast->getLocalZOrder());
}

// Finds the context at the moment of the call, so a stored callback that fires after the hall has
// gone does nothing.
void showToast(const std::string& text, float seconds = 3) {
    if (auto* context = HallContext::current()) context->toast(text, seconds);
}

// The request table's values, with those that live in the hall: the
// promotion code of the app helper and the signature constant of the settings.
VeskApiEnv hallApiEnv(const HallServices& services) {
    VeskApiEnv env = VeskApiEnv::defaults();
    // The app helper is made several steps after the web API, so it is looked up per call; until
    // it exists the code is empty.
    env.getSpm = [] { return VeskAppHelper::current() ? VeskAppHelper::current()->getSpm() : std::string(); };
    std::string sign = publicSetting(services, "Public.WebApiSignConstant");
    if (sign.empty()) engine::cclog("HallContext: Public.WebApiSignConstant is not set");
    // The lambda owns the text read above, so the services are not needed later, and a change to
    // the file does not reach this table.
    env.signConstant = [sign = std::move(sign)] { return sign; };
    return env;
}
}  // namespace

// Defined here because the header only forward-declares the types these pointers own, and deleting
// them needs the full types.
HallContext::Options::Options() = default;
HallContext::Options::~Options() = default;
HallContext::Options::Options(Options&&) noexcept = default;
HallContext::Options& HallContext::Options::operator=(Options&&) noexcept = default;

HallContext* HallContext::current() {
    return g_current;
}

HallContext::HallContext() : HallContext(Options{}) {}

void HallContext::toast(const std::string& text, float seconds) {
    if (_toast) _toast(text, seconds);
}

void HallContext::step(std::string name) {
    _startupLog.push_back(std::move(name));
}

HallContext::HallContext(Options options) {
    // Tested before anything is made, so a refused second context leaves the live one untouched.
    if (g_current) throw std::logic_error("a hall context is already alive");
    _services = options.services ? std::move(options.services) : std::make_unique<HallServices>();
    _audio = options.audio ? std::move(options.audio) : std::make_unique<AudioBackend>();
    // Must come before the first setting is read, since config.ini is looked up through the
    // services. An empty list keeps the paths they already have.
    if (!options.searchPaths.empty()) _services->setSearchPaths(std::move(options.searchPaths));
    // A runtime that is already current is borrowed and outlives the context; only one made here
    // is released by the destructor. The next line counts on a new runtime having made itself
    // current.
    if (!native::Runtime::current()) _ownRuntime = std::make_unique<native::Runtime>();
    _runtime = native::Runtime::current();
    _toast = options.toast ? std::move(options.toast) : showToastModule;
    // Set before the managers are made, because the steps below already use lookups such as
    // VeskClientLogic::current().
    g_current = this;

    // Each later global relies on the earlier ones. Globals whose packages are
    // not built yet take their place in this order when they are. Only steps
    // that make or wire something are logged: the constant tables, texts and
    // dialog classes of the same order need nothing made.
    _appDelegate = &native::AppDelegateBase::getInstance();
    step("theAppDelegateBase");
    _plazaSession = &native::theGameAppRuntime().GetPlazaSession();
    step("thePlazaSession");
    _configMgr = std::make_unique<ConfigMgr>(*_services);
    step("theConfigMgr");
    // The web API globals read the configuration store when they are made.
    if (options.veskApi) {
        // A given API is used as it is: the sign constant is neither read nor reported as unset.
        _veskApi = std::move(options.veskApi);
    } else {
        _veskApi = std::make_shared<VeskApi>(hallApiEnv(*_services));
    }
    step("theVeskApiClientLua");
    // One VeskApi object stands behind both names, so this step only logs.
    step("theVeskApiRequestLua");
    if (options.clientLogic) {
        _clientLogic = std::move(options.clientLogic);
    } else {
        _clientLogic = std::make_unique<VeskClientLogic>();
    }
    step("theVeskClientLogic");
    // Needs the client logic in place, and runs for a given one as well as for the default.
    VeskClientLogic::current()->moveGuestSerialToSecretStore();
    _hallDataMgr = std::make_unique<HallDataMgr>();
    _hallDataMgr->setDaemonFactory(MatchRoomDaemon::factory());
    step("theHallDataMgr");
    _audioMgr = std::make_unique<AudioMgr>(*_services, *_audio);
    step("theAudioMgr");
    // Kept apart from the making so that theAudioMgr() already works while init runs.
    _audioMgr->init();
    step("theAudioMgr.init");
    _hallEventMgr = std::make_unique<HallEventMgr>();
    step("theHallEventMgr");
    _hallEventMgr->registPlazaHandler();
    step("theHallEventMgr.registPlazaHandler");
    if (options.appHelper) {
        _appHelper = std::move(options.appHelper);
    } else {
        _appHelper = std::make_unique<VeskAppHelper>();
    }
    step("theVeskAppHelper");
    _services->setAppChannelSource(
        [] { return VeskAppHelper::current() ? VeskAppHelper::current()->getAppChannel() : std::string("release"); });
    if (options.payEventMgr) {
        // A given manager keeps its own toast and plug-in list; the two settings below go to the
        // default one only.
        _payEventMgr = std::move(options.payEventMgr);
    } else {
        _payEventMgr = std::make_unique<PayEventMgr>();
        _payEventMgr->setToastFunc([](const std::string& text) { showToast(text); });
        // An empty list text admits only the plug-ins of a verified app.
        _payEventMgr->setPluginListText(publicSetting(*_services, "Public.PluginList"));
    }
    step("thePayEventMgr");
    // Unlike the pay manager, the client logic gets this toast even when it came from the options.
    if (_clientLogic) _clientLogic->setToastFunc([](const std::string& text) { showToast(text); });
    step("ToastLayer");
    _homePageUrl = publicSetting(*_services, "Public.HomePageUrl");
    step("AppShare");

    // The bridge's calls into the packages above it.
    HallEventMgr::Hooks& hooks = _hallEventMgr->hooks();
    hooks.stopPlazaSysMsgTimer = [] {
        if (auto* logic = VeskClientLogic::current()) logic->stopPlazaSysMsgTimer();
    };
    hooks.startPlazaSysMsgTimer = [] {
        if (auto* logic = VeskClientLogic::current()) logic->startPlazaSysMsgTimer();
    };
    // Without client logic the answer is true.
    hooks.checkUpdateGame = [](int gameId) {
        auto* logic = VeskClientLogic::current();
        return logic ? logic->checkUpdateGame(gameId) : true;
    };
    hooks.showToast = [](const std::string& text, double seconds) { showToast(text, static_cast<float>(seconds)); };
}

HallContext::~HallContext() {
    // The bridge's handlers capture nothing that outlives the bus, but a
    // native event fired after the hall is gone must find no handler.
    if (_hallEventMgr) _hallEventMgr->removePlazaHandler();
    // The runtime may be borrowed and live on, so its delegate would otherwise keep this named
    // handler after the hall is gone.
    if (_runtime) _runtime->appDelegate().removeConnection("Hall:AppWillClose");
    // Emptied before the managers go, so an event during the teardown cannot call into a
    // half-released hall.
    if (_hallEventMgr) _hallEventMgr->hooks() = HallEventMgr::Hooks{};
    _payEventMgr.reset();
    // The services are members that outlast this body, so their source is cleared before the
    // helper it asks is released.
    _services->setAppChannelSource({});
    _appHelper.reset();
    _hallEventMgr.reset();
    _audioMgr.reset();
    _hallDataMgr.reset();
    _clientLogic.reset();
    // Shared ownership: a module that still holds the API keeps it alive past this line.
    _veskApi.reset();
    _configMgr.reset();
    // Cleared after the managers, so that their destructors can still reach those made before
    // them.
    if (g_current == this) g_current = nullptr;
    // Does nothing when the runtime was borrowed.
    _ownRuntime.reset();
}

HallEventMgr& theHallEventMgr() {
    return need().hallEventMgr();
}
ConfigMgr& theConfigMgr() {
    return need().configMgr();
}
HallDataMgr& theHallDataMgr() {
    return need().hallDataMgr();
}
AudioMgr& theAudioMgr() {
    return need().audioMgr();
}
HallServices& theHallServices() {
    return need().services();
}
native::AppDelegateBase& theAppDelegateBase() {
    return need().appDelegate();
}
native::PlazaSession& thePlazaSession() {
    return need().plazaSession();
}

// A function rather than a constant because the value comes from the configuration store; like the
// accessors, it throws without a context.
std::string HallConstants::DEFAULT_BANK_PASSWORD() {
    return theConfigMgr().defaultBankPassword();
}

}  // namespace hall
