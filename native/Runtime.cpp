/*
 * Tracks the current runtime and resolves the global accessors through it. Constructing a Runtime
 * makes it current and destroying it brings back the one before, so nested runtimes must end in
 * reverse order. setWritablePath then prepares the folder, the secret store and the saved
 * accounts.
 */
#include "native/Runtime.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace native {

namespace {
Runtime* g_current = nullptr;

// Throws when no runtime is current, so an accessor called too early fails at once.
Runtime& need() {
    if (!g_current) throw std::logic_error("no native runtime");
    return *g_current;
}
}  // namespace

Runtime::Runtime() : _previous(g_current) {
    // The members are already built here, so an accessor used in their constructors would still
    // reach the previous runtime.
    g_current = this;
}

Runtime::~Runtime() {
    g_current = _previous;
}

Runtime* Runtime::current() {
    return g_current;
}

void Runtime::setWritablePath(const std::string& path) {
    _writable = path;
    if (!_writable.empty() && _writable.back() != '/') _writable += '/';
    std::error_code ec;
    std::filesystem::create_directories(_writable, ec);
    if (ec) engine::cclog("native: cannot create the writable folder " + _writable + ": " + ec.message());
    // The folder must exist by now, as the store may create its key file there. A key setting
    // given after this point has no effect on this open.
    _secrets.open(_writable, _secretKey);
    _configMgr.loadAccounts();
    if (_secrets.damagedAtOpen() || _configMgr.accountsDamagedAtLoad()) noteDamage("STRING_SAVED_LOGIN_DAMAGED");
}

void Runtime::noteDamage(const std::string& stringKey) {
    if (std::find(_damageNotes.begin(), _damageNotes.end(), stringKey) == _damageNotes.end())
        _damageNotes.push_back(stringKey);
}

std::vector<std::string> Runtime::takeDamageNotes() {
    // Empties the list as it returns it, so a note is handed out once unless it is noted again.
    return std::exchange(_damageNotes, {});
}

void Runtime::setWritablePathFromEngine() {
    setWritablePath(engine::FileUtils::getInstance().getWritablePath());
}

GameAppRuntime& theGameAppRuntime() {
    return need().gameAppRuntime();
}
PlazaSession& thePlazaSession() {
    return need().plazaSession();
}
PlazaController& thePlazaController() {
    return need().plazaController();
}
RoomController& theRoomController() {
    return need().roomController();
}
SessionMgr& theSessionMgr() {
    return need().sessionMgr();
}
ObjectMgr& theObjectMgr() {
    return need().objectMgr();
}
ScriptMgr& theScriptMgr() {
    return need().scriptMgr();
}
Myself& theMyself() {
    return need().myself();
}
AppDelegateBase& theAppDelegateBase() {
    return need().appDelegate();
}
ConfigMgr& theConfigMgr() {
    return need().configMgr();
}
AnalyticsMgr& theAnalyticsMgr() {
    return need().analyticsMgr();
}
SdkAgent& theSdkAgent() {
    return need().sdkAgent();
}

AppDelegateBase& AppDelegateBase::getInstance() {
    return need().appDelegate();
}

}  // namespace native
