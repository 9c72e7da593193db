#pragma once

#include <memory>
#include <string>
#include <vector>

#include "native/AnalyticsMgr.h"
#include "native/AppDelegateBase.h"
#include "native/CallLog.h"
#include "native/ConfigMgr.h"
#include "native/GameAppRuntime.h"
#include "native/Myself.h"
#include "native/ObjectMgr.h"
#include "native/PlazaController.h"
#include "native/PlazaServer.h"
#include "native/PlazaSession.h"
#include "native/RoomController.h"
#include "native/RoomSession.h"
#include "native/SdkAgent.h"
#include "native/SecretStore.h"

namespace native {

// Owns every native object. One runtime is current at a time (the hall
// context makes it at start-up; each test makes its own), and the global
// accessors below reach its objects.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* current();

    // The writable folder (until the engine's file service provides it). Also
    // opens the secret store and reads the saved accounts.
    void setWritablePath(const std::string& path);
    // The same, from the engine's file service (the app's data folder).
    void setWritablePathFromEngine();
    const std::string& writablePath() const { return _writable; }
    // The secret-store key, when the settings give one; otherwise the per-user
    // key file is used. Set it before setWritablePath.
    void setSecretKeySetting(const std::string& key) { _secretKey = key; }

    // Without a plaza server, requests are only logged.
    void setPlazaServer(std::shared_ptr<PlazaServer> s) { _server = std::move(s); }
    PlazaServer* plazaServer() const { return _server.get(); }

    GameAppRuntime& gameAppRuntime() { return _gameApp; }
    PlazaSession& plazaSession() { return _plazaSession; }
    PlazaController& plazaController() { return _plazaController; }
    RoomController& roomController() { return _roomController; }
    SessionMgr& sessionMgr() { return _sessionMgr; }
    ObjectMgr& objectMgr() { return _objectMgr; }
    ScriptMgr& scriptMgr() { return _scriptMgr; }
    Myself& myself() { return _myself; }
    AppDelegateBase& appDelegate() { return _delegate; }
    ConfigMgr& configMgr() { return _configMgr; }
    AnalyticsMgr& analyticsMgr() { return _analytics; }
    SdkAgent& sdkAgent() { return _sdk; }
    CallLog& callLog() { return _callLog; }
    SecretStore& secretStore() { return _secrets; }

    // Damage found in what this device keeps (a saved login, the simulated
    // world), for the login screen to tell the player once: each a client
    // string key, in the order found.
    void noteDamage(const std::string& stringKey);
    std::vector<std::string> takeDamageNotes();

    // Tests: deliver an event of any object now, with any arguments.
    bool fire(ScriptObject& object, int eventType, const EventArgs& args = {}) {
        return object.FireEvent(eventType, args);
    }

private:
    std::string _writable;
    std::string _secretKey;
    std::shared_ptr<PlazaServer> _server;
    CallLog _callLog;
    SecretStore _secrets;
    ObjectMgr _objectMgr;
    ScriptMgr _scriptMgr{_objectMgr};
    Myself _myself;
    ConfigMgr _configMgr{*this};
    AppDelegateBase _delegate{*this};
    AnalyticsMgr _analytics;
    SdkAgent _sdk;
    PlazaSession _plazaSession{*this};
    PlazaController _plazaController{*this};
    RoomController _roomController{*this};
    SessionMgr _sessionMgr{*this};
    GameAppRuntime _gameApp{*this};
    Runtime* _previous = nullptr;
    std::vector<std::string> _damageNotes;
};

// The global names the client code uses. Each needs a current runtime.
GameAppRuntime& theGameAppRuntime();
PlazaSession& thePlazaSession();
PlazaController& thePlazaController();
RoomController& theRoomController();
SessionMgr& theSessionMgr();
ObjectMgr& theObjectMgr();
ScriptMgr& theScriptMgr();
Myself& theMyself();
AppDelegateBase& theAppDelegateBase();
ConfigMgr& theConfigMgr();
AnalyticsMgr& theAnalyticsMgr();
SdkAgent& theSdkAgent();

}  // namespace native
