/*
 * Starts and ends a game over a room session and reports both as posted events. StartAppFormLua
 * looks the app up by game id and hands it to startApp, which keeps the session, posts the event
 * and runs the package's main module. Exit closes the session and leads back to the hall. The
 * started flag decides whether Exit does its work or just counts the call.
 */
#include "native/GameAppRuntime.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "native/Runtime.h"

namespace native {

PlazaSession& GameAppRuntime::GetPlazaSession() {
    return _rt.plazaSession();
}

void GameAppRuntime::startApp(const std::shared_ptr<GameAppInfo>& app, const std::shared_ptr<RoomSession>& session) {
    _roomSession = session;
    _started = app != nullptr;
    const int64_t roomId = session ? session->GetId() : 0;
    const int64_t gameId = app ? app->GetGameId() : 0;
    // Only queued here, so its handler runs after the package main below has returned. Without an
    // app and a session the arguments are false, 0, 0.
    PostEvent(EVENT_START_APP, {_started, roomId, gameId});
    if (_started) runPackageMain(*app);
}

void GameAppRuntime::runPackageMain(const GameAppInfo& app) {
    const std::string name = app.packageName + ".main";
    auto& registry = engine::ModuleRegistry::instance();
    // For the package "poker" the name is "poker.main". A missing module is only logged; the start
    // event stays queued.
    if (!engine::ModuleRegistry::isValidName(name) || !registry.exists(name)) {
        engine::cclogf("theGameAppRuntime: no main module for game %d", app.GetGameId());
        return;
    }
    auto main = registry.create<GamePackageMain>(name);
    if (!main) return;
    try {
        main->run();
    } catch (const std::exception& e) {
        engine::cclogf("theGameAppRuntime: %s failed: %s", name.c_str(), e.what());
    }
}

void GameAppRuntime::Exit() {
    _rt.callLog().record(objectName(), "Exit");
    if (!_started) {
        ++_exitRepeats;
        engine::cclogf("theGameAppRuntime: Exit while no game runs (%d so far)", _exitRepeats);
        return;
    }
    // Cleared before the session closes, so an Exit called again from inside Close ends in the
    // branch above.
    _started = false;
    if (_roomSession) {
        _roomSession->Close();
        // The pointer itself stays set until _Reset or the next start, so GetRoomSession still
        // answers after Exit.
        _rt.sessionMgr().RemoveRoomSession(_roomSession->GetId());
    }
    PostEvent(EVENT_EXIT_APP);
    _rt.plazaController().swithToHallScene();
}

// Forgets the game without closing the session or posting an event; the count of repeated exits
// stays.
void GameAppRuntime::_Reset() {
    _rt.callLog().record(objectName(), "_Reset");
    _started = false;
    _roomSession.reset();
    _replayPath.clear();
}

void GameAppRuntime::StartReplay(const std::shared_ptr<GameAppInfo>& app, const std::string& path) {
    _rt.callLog().record(objectName(), "StartReplay", {std::to_string(app ? app->GetGameId() : 0), textArg(path)});
    _replayPath = path;
    // The card package has no replay player: the stand-in reads the file and
    // says what it holds, and no table starts.
    std::error_code ec;
    // With the error code a missing file does not throw; the log then shows -1 bytes.
    const auto size = std::filesystem::file_size(path, ec);
    engine::cclogf("theGameAppRuntime: replay of game %d from %s (%lld bytes)", app ? app->GetGameId() : 0,
                   path.c_str(), ec ? -1LL : static_cast<long long>(size));
}

void GameAppInfo::StartAppFormLua(const std::shared_ptr<RoomSession>& session) {
    auto* rt = Runtime::current();
    if (!rt) return;
    rt->callLog().record("GameAppInfo", "StartAppFormLua", {std::to_string(session ? session->GetId() : 0)});
    // The runtime keeps its own shared copy of this app.
    rt->gameAppRuntime().startApp(rt->plazaController().getGameAppInfo(gameId), session);
}

}  // namespace native
