/*
 * Puts match room daemons on top of the bridge fixture with a room server that never answers, so a
 * session advances just when a test fires an event. The usual path is room, daemon, user and
 * match, then loggedIn or single events through fire. Results are read from the posts, the
 * runtime's call log, the message box and the requests kept by each server. The user and match
 * hang on the daemon's session, so the daemon must exist first.
 */
#pragma once

// The match room daemon's test fixture: daemons made by the hall over room
// sessions whose events the test fires, with what they post and show.

#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "native/Defines.h"
#include "native/GameAppRuntime.h"
#include "native/MessageBoxLayer.h"
#include "native/RoomSession.h"
#include "native/WaitingLayer.h"

namespace hall::test::match_room {

namespace HE = HallEventType;
namespace HC = HallConstants;
namespace GD = native::GameDefine;
using RS = native::RoomSession;
using native::EventArgs;

inline constexpr int kRoom = 52810;

// A room server that only keeps the session open and counts what it is asked.
struct QuietRoomServer : native::RoomServer {
    // Nothing is reported back to the session; the success events have to come from the test.
    void connect(native::RoomSession&) override { ++connects; }
    void request(native::RoomSession&, const std::string& what) override { requests.push_back(what); }
    int connects = 0;
    std::vector<std::string> requests;
};

inline std::shared_ptr<native::MatchInstance> instance(int index, int stage, int remain = 600, int matchers = 0) {
    auto i = std::make_shared<native::MatchInstance>();
    i->index = index;
    i->matchStage = stage;
    i->remainSeconds = remain;
    i->matcherCount = matchers;
    return i;
}

class MatchRoomDaemonTest : public BridgeFixture {
protected:
    void SetUp() override {
        // The base goes first, because the lines below already work on the runtime it provides.
        BridgeFixture::SetUp();
        // Each call makes a new server and keeps it in servers, in order of creation, so its
        // requests can be read later. The function captures this and must not be called after the
        // fixture is gone.
        rt().sessionMgr().setRoomServerFactory([this](const native::RoomInfo&) {
            auto s = std::make_shared<QuietRoomServer>();
            servers.push_back(s);
            return s;
        });
        auto app = std::make_shared<native::GameAppInfo>();
        // Must equal the gameId that room() sets, or the room's game would not be found among the
        // apps.
        app->gameId = 230;
        app->packageName = "nogame";  // no package main: starting only records the call
        rt().plazaController().addGameApp(app);
        rt().myself().SetPasswd("0123456789abcdef0123456789abcdef");
        // A game's exit asks for the hall scene.
        fakeScene("hall.uibehave_3.ui.HallScene");
        fakeScene("hall.uibehave_3.ui.GameBoxHallScene");
    }
    void TearDown() override {
        // The layer is reached through static functions, so one left showing could carry over into
        // the next test. It is hidden while the base fixture still stands.
        native::WaitingLayer::show(false);
        BridgeFixture::TearDown();
    }

    // Describes a room of the MATCH score type; a test changes the returned object before passing
    // it to daemon().
    std::shared_ptr<native::RoomInfo> room(int id = kRoom, int mode = HC::MATCH_MODE_NORMAL) {
        auto r = std::make_shared<native::RoomInfo>();
        r->id = id;
        r->gameId = 230;
        r->scoreType = native::ScoreType::MATCH;
        r->matchMode = mode;
        r->matcherCount = 3;
        return r;
    }
    std::shared_ptr<MatchRoomDaemon> daemon(std::shared_ptr<native::RoomInfo> r = nullptr) {
        if (!r) r = room();
        // The daemon is made through the hall data and not directly, so it is in the map as it
        // would be in the hall. The lookup below throws if none was added, and the cast gives null
        // if the daemon is of another type.
        theHallDataMgr().addMatchRoomDaemon(r, nullptr);
        return std::dynamic_pointer_cast<MatchRoomDaemon>(theHallDataMgr().matchRoomDaemonMap.at(r->GetId()));
    }
    // The user as the room sees them, and the room's match.
    std::shared_ptr<native::SessionUser> user(const std::shared_ptr<MatchRoomDaemon>& d,
                                              std::shared_ptr<native::MatchInstance> own = nullptr,
                                              uint32_t flags = 0) {
        auto u = std::make_shared<native::SessionUser>();
        u->id = 1001;
        u->matchInstance = own;
        // The user holds the instance and its index separately; copying the index keeps the two in
        // agreement. Without an instance the index keeps its default.
        if (own) u->matchInstIndex = own->index;
        u->matchFlags = flags;
        d->getRoomSession()->setMyself(u);
        return u;
    }
    std::shared_ptr<native::Match> match(const std::shared_ptr<MatchRoomDaemon>& d,
                                         std::vector<std::shared_ptr<native::MatchInstance>> instances,
                                         std::shared_ptr<native::MatchInstance> prepare = nullptr, int mins = 0) {
        auto m = std::make_shared<native::Match>();
        m->instances = std::move(instances);
        m->prepare = std::move(prepare);
        m->minSignStageEndingMins = mins;
        // The match is attached to the session's room, so a second call replaces the whole match,
        // not parts of it.
        d->getRoomSession()->GetGameRoom()->match = m;
        return m;
    }
    void fire(const std::shared_ptr<MatchRoomDaemon>& d, int event, const EventArgs& args = {}) {
        rt().fire(*d->getRoomSession(), event, args);
    }
    // Connect, room login and the room's information, as a reconnect so no
    // sign-up road starts unless asked.
    void loggedIn(const std::shared_ptr<MatchRoomDaemon>& d, bool reconnect = true) {
        // Set before connect, so the flag already holds when the first event arrives. Pass false
        // to let the sign-up start.
        d->_isReConnect = reconnect;
        d->connect();
        // The three events follow the order of a real login: connection, login, then room
        // information.
        fire(d, RS::EVENT_CONNECT_SUCCESS);
        fire(d, RS::EVENT_LOGIN_SUCCESS);
        fire(d, RS::EVENT_INFO_INIT_FINISHED);
    }
    std::vector<int> postIds() const {
        std::vector<int> ids;
        for (const auto& p : posts) ids.push_back(p.id);
        return ids;
    }
    const Post* lastPost(int id) const {
        // Searches from the end, so the latest of several posts with this id is returned, or null
        // if there is none. The pointer refers into posts and should not be kept while more posts
        // arrive.
        for (auto it = posts.rbegin(); it != posts.rend(); ++it)
            if (it->id == id) return &*it;
        return nullptr;
    }
    size_t calls(const char* method) const { return _runtime->callLog().find("RoomSession", method).size(); }
    std::string boxText() const {
        auto box = native::MessageBoxLayer::current();
        // An empty result can mean that no box is open.
        return box ? box->getText() : std::string();
    }
    static std::string text(const char* key) { return ClientString::get(key); }

    std::vector<std::shared_ptr<QuietRoomServer>> servers;
};

}  // namespace hall::test::match_room
