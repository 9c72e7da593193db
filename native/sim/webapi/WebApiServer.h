#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace sim {

// Parameters of one request as they arrived, decoded, in arrival order.
using WebParams = std::vector<std::pair<std::string, std::string>>;

// The maker's web API, simulated: a real HTTP server on a loopback port that
// answers every request of the hall's request table from the simulated world.
// Refusals are answers with status 200, `IsSuccess` false and a `Message`, as
// the real service gives them; only an unknown path or method is a 404.
class WebApiServer {
public:
    struct Options {
        // The world: accounts, tasks, mails, prizes, ... (res/sim/webapi/world.json).
        nlohmann::json world;
        // Where state changes are kept, so a later run sees them; "" keeps them in memory.
        std::string statePath;
        // The device clock of the server; the sign-in and month-card days follow it.
        std::function<std::time_t()> clock;
        // Session keys issued elsewhere (the simulated plaza) that the web API
        // must accept too; the world's own accounts are always checked.
        std::function<bool(int64_t userId, const std::string& sessionKey)> sessionValidator;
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
    Reply handle(const std::string& method, const std::string& path, const WebParams& params);

    // A copy of the current world state (tests look at what a request changed).
    nlohmann::json snapshot() const;
    // Gives a user a session key, as the plaza does at login.
    void setSessionKey(int64_t userId, const std::string& sessionKey);

private:
    struct Route;
    struct Call;
    using Handler = std::function<nlohmann::json(Call&)>;

    void buildRoutes();
    void persist();
    nlohmann::json* user(int64_t id);
    nlohmann::json& newUser(const std::string& clientKey);
    std::string today() const;

    Options _options;
    mutable std::mutex _mutex;
    nlohmann::json _world;
    std::vector<Route> _routes;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    unsigned _drawSeed = 1;
};

// application/x-www-form-urlencoded text to its pairs; "+" is a space.
WebParams parseFormText(const std::string& text);

}  // namespace sim
