#pragma once

#include <memory>
#include <string>

#include "native/Event.h"
#include "native/Records.h"

namespace native {

class Runtime;
class PlazaSession;
class RoomSession;

// A game package's main module, registered as "<package>.main": the runtime
// makes and runs it at every start of the package, inside the running app.
class GamePackageMain {
public:
    virtual ~GamePackageMain() = default;
    virtual void run() = 0;
};

// Runs the card game package over the current room session.
class GameAppRuntime : public ScriptObject {
public:
    enum EventType : int {
        EVENT_START_APP = 1,  // (bool started, int64 room id, int64 game id)
        EVENT_EXIT_APP,       // ()
        EVENT_TYPE_COUNT
    };

    explicit GameAppRuntime(Runtime& rt) : ScriptObject("theGameAppRuntime"), _rt(rt) {}

    PlazaSession& GetPlazaSession();
    std::shared_ptr<RoomSession> GetRoomSession() const { return _roomSession; }
    bool IsStarted() const { return _started; }
    // Repeated calls while the game is closing are harmless: only the first
    // one ends the game, reports EVENT_EXIT_APP and takes the user back to
    // the hall scene; the others are counted and logged.
    void Exit();
    int exitRepeats() const { return _exitRepeats; }
    void _Reset();
    void StartReplay(const std::shared_ptr<GameAppInfo>& app, const std::string& path);

    // Runtime side.
    void startApp(const std::shared_ptr<GameAppInfo>& app, const std::shared_ptr<RoomSession>& session);
    const std::string& replayPath() const { return _replayPath; }

private:
    void runPackageMain(const GameAppInfo& app);

    Runtime& _rt;
    std::shared_ptr<RoomSession> _roomSession;
    bool _started = false;
    std::string _replayPath;
    int _exitRepeats = 0;
};

}  // namespace native
