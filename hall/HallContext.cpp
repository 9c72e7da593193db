#include "hall/HallContext.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "hall/common/AudioBackend.h"
#include "hall/common/HallServices.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/Runtime.h"

namespace hall {

namespace {
HallContext* g_current = nullptr;

HallContext& need() {
    if (!g_current) throw std::logic_error("no hall context is alive");
    return *g_current;
}
}  // namespace

HallContext* HallContext::current() {
    return g_current;
}

HallContext::HallContext() : HallContext(Options{}) {}

void HallContext::step(std::string name) {
    _startupLog.push_back(std::move(name));
}

HallContext::HallContext(Options options) {
    if (g_current) throw std::logic_error("a hall context is already alive");
    _services = options.services ? std::move(options.services) : std::make_unique<HallServices>();
    _audio = options.audio ? std::move(options.audio) : std::make_unique<AudioBackend>();
    if (!options.searchPaths.empty()) _services->setSearchPaths(std::move(options.searchPaths));
    if (!native::Runtime::current()) _ownRuntime = std::make_unique<native::Runtime>();
    _runtime = native::Runtime::current();
    g_current = this;

    // Each later global relies on the earlier ones. Globals whose packages are
    // not built yet take their place in this order when they are.
    step("UIBehave");
    _appDelegate = &native::AppDelegateBase::getInstance();
    step("theAppDelegateBase");
    _plazaSession = &native::theGameAppRuntime().GetPlazaSession();
    step("thePlazaSession");
    _configMgr = std::make_unique<ConfigMgr>(*_services);
    step("theConfigMgr");
    step("AnalyticsEventDefineConstants");
    step("ClientString");
    step("HallConstants");
    step("ServiceString");
    // The web API globals read the configuration store when they are made.
    if (!VeskApi::current()) _veskApi = std::make_unique<VeskApi>();
    step("theVeskApiClientLua");
    step("theVeskApiRequestLua");
    _hallDataMgr = std::make_unique<HallDataMgr>();
    step("theHallDataMgr");
    step("theGameClientLibUtil");
    step("theXml");
    _audioMgr = std::make_unique<AudioMgr>(*_services, *_audio);
    step("theAudioMgr");
    _audioMgr->init();
    step("theAudioMgr.init");
    _hallEventMgr = std::make_unique<HallEventMgr>();
    step("theHallEventMgr");
    _hallEventMgr->registPlazaHandler();
    step("theHallEventMgr.registPlazaHandler");
    step("JSON");
}

HallContext::~HallContext() {
    // The bridge's handlers capture nothing that outlives the bus, but a
    // native event fired after the hall is gone must find no handler.
    if (_hallEventMgr) _hallEventMgr->removePlazaHandler();
    if (_runtime) _runtime->appDelegate().removeConnection("Hall:AppWillClose");
    _hallEventMgr.reset();
    _audioMgr.reset();
    _hallDataMgr.reset();
    _configMgr.reset();
    _veskApi.reset();
    if (g_current == this) g_current = nullptr;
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

std::string HallConstants::DEFAULT_BANK_PASSWORD() {
    return theConfigMgr().defaultBankPassword();
}

}  // namespace hall
