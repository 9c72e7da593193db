#pragma once

#include <array>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "native/WebApiTable.h"
#include "native/sim/World.h"

namespace httplib {
class Server;
}

namespace sim {

// Parameters of one request as they arrived, decoded, in arrival order.
using WebParams = std::vector<std::pair<std::string, std::string>>;

struct WebCall;
using WebHandler = std::function<nlohmann::json(WebCall&)>;
using WebHandlers = std::array<WebHandler, static_cast<size_t>(native::WebApi::Count)>;

// The maker's web API, simulated: a real HTTP server on a loopback port that
// answers every request of the web API's request table (native/WebApiTable.h)
// from the simulated world. Its users are the world's (sim::World), shared
// with the simulated plaza: a session key the plaza issued is valid here.
// Refusals are answers with status 200, `IsSuccess` false and a `Message`, as
// the real service gives them; only an unknown path or method is a 404.
class WebApiServer {
public:
    // Limits of what a request may carry; larger ones are refused unread.
    static constexpr size_t kMaxBody = 64 * 1024;
    static constexpr size_t kMaxValue = 4 * 1024;
    static constexpr size_t kMaxEchoedName = 64;

    struct Options {
        // The web API's own world: tasks, mails, prizes, ... (res/sim/webapi/world.json).
        nlohmann::json world;
        // The users and the state file; null: an empty world that keeps nothing.
        std::shared_ptr<World> store;
        // The device clock of the server; the sign-in and month-card days follow it.
        std::function<std::time_t()> clock;
        // Doors with limits: new accounts and code requests (captcha, SMS) a
        // client key (a device, a phone) and an address may ask for in one
        // minute of the clock; past them the answer is 429, "server busy".
        int registrationsPerKey = 10;
        int registrationsPerAddress = 30;
        int codeRequestsPerKey = 10;
        int codeRequestsPerAddress = 30;
        // A connection that sends or takes nothing for this long is closed;
        // the workers are many, so slow connections leave the others answered.
        int ioTimeoutSeconds = 5;
        size_t workers = 128;
    };

    explicit WebApiServer(Options options);
    ~WebApiServer();
    WebApiServer(const WebApiServer&) = delete;
    WebApiServer& operator=(const WebApiServer&) = delete;

    // Loads the world file; nothing (and a log line) when it is missing or broken.
    static std::optional<nlohmann::json> loadWorld(const std::string& path);

    // Listens on 127.0.0.1; port 0 picks a free one. False when it cannot bind.
    bool start(int port = 0);
    void stop();
    int port() const { return _port; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

    // Answers one request without the network: (status, content type, body).
    // The HTTP handlers go through here too.
    struct Reply {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
    };
    // `address` is the caller's (the HTTP peer's); "" for a call in process,
    // which no address limit counts.
    Reply handle(const std::string& method, const std::string& path, const WebParams& params,
                 const std::string& address = "");

    // A copy of the web world and its users (tests look at what a request changed).
    nlohmann::json snapshot() const;
    // Gives a user a session key, as the plaza does at login.
    void setSessionKey(int64_t userId, const std::string& sessionKey);
    World& store() { return *_store; }
    // The SMS code last sent to the phone and not yet used; the simulated
    // server also logs it.
    std::optional<std::string> sentSmsCode(const std::string& tel) const;
    // Whether every request of the table has a handler.
    bool complete() const;

private:
    Reply route(const std::string& method, const std::string& path, const WebParams& params,
                const std::string& address);
    // Counts a request at a limited door; false when the key or the address is past its limit this minute.
    bool withinLimits(native::WebApi id, const WebCall& call, const std::string& address);
    std::optional<nlohmann::json> admit(WebCall& call, const WebParams& params);
    std::optional<nlohmann::json> checkUser(WebCall& call);
    Reply run(WebCall& call);

    Options _options;
    std::shared_ptr<World> _store;
    WebHandlers _handlers;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    unsigned _drawSeed = 1;
    // Requests counted at the limited doors in the current minute, by door and key.
    int64_t _limitMinute = -1;
    std::map<std::string, int> _doorCounts;
};

// application/x-www-form-urlencoded text to its pairs; "+" is a space.
WebParams parseFormText(const std::string& text);

}  // namespace sim
