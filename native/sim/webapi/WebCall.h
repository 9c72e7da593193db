#pragma once

#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "native/WebApiTable.h"
#include "native/sim/World.h"
#include "native/sim/webapi/WebApiServer.h"

namespace sim {

// One request on its way through a handler: its checked parameters, the
// caller (for keyed requests) and the world it may change. Handlers run under
// the world's lock; the server saves after a request that changed something.
struct WebCall {
    const native::WebRequest& request;
    World& store;
    nlohmann::json& world;  // the web API's own world
    std::time_t now = 0;
    unsigned& drawSeed;
    std::map<std::string, std::string> params;
    std::map<std::string, int64_t> path;  // path values by name
    WorldUser* user = nullptr;
    int64_t userId = 0;
    // "http://127.0.0.1:<port>": where this server's own addresses point.
    std::string base;

    bool has(const std::string& name) const { return params.count(name) != 0; }
    const std::string& text(const std::string& name) const { return params.at(name); }
    // A number parameter, checked as a whole number that fits when it arrived.
    int64_t integer(const std::string& name) const;
    int64_t pathValue(const std::string& name) const { return path.at(name); }
    std::string today() const;
    // The caller's web records.
    nlohmann::json& web() const { return user->web; }
};

namespace webapi {

nlohmann::json ok(nlohmann::json j = nlohmann::json::object());
nlohmann::json refusal(const std::string& message);
std::optional<int64_t> toInt(const std::string& s);
int64_t num(const nlohmann::json& j, const char* key, int64_t def = 0);
nlohmann::json& arrayAt(nlohmann::json& j, const char* key);
nlohmann::json& objectAt(nlohmann::json& j, const char* key);
// Page `index` (from 1) of `size` entries.
nlohmann::json page(const nlohmann::json& list, int64_t index, int64_t size);
std::string dateText(std::time_t t);
// Adds a reward record (WealthCount, DiamondCount, TicketCount, Items) to the
// user through the world's ledger, inside the transaction open on this thread
// (a request's: the server's save after the request keeps it; or one the
// caller opened on the user's world); false when the ledger refuses it (a sum
// would overflow or fall below 0, an item id that is not one) or no
// transaction of the user's world is open, and nothing changes then.
bool giveReward(WorldUser& u, const nlohmann::json& reward);
// The ledger's change a reward record makes.
Change changeOf(const nlohmann::json& reward);

// A round quest that a round moved on: its id, its status now and the count
// of its event so far.
struct QuestProgress {
    int64_t questId = 0;
    int64_t status = 0;
    int64_t count = 0;
};
// One round played at a card table (won: the score was above 0) counts for
// the user's round quests: the world's tasks whose first event is of the kind
// "RoundPlayed", or "RoundWon" for a won round. Finished quests stay as they
// are. Answers the quests it moved; the caller keeps the change.
std::vector<QuestProgress> countRound(const nlohmann::json& world, WorldUser& u, bool won);
// The user's game score of the day and of the day before, as the card
// tables' settled rounds added them up (the day of `now`, local time).
struct DayScore {
    int64_t today = 0;
    int64_t yesterday = 0;
    bool playedToday = false;
};
DayScore dayScoreOf(const WorldUser& u, std::time_t now);
// Adds a round's score to the user's day; a new day starts from 0 and keeps
// the last day's score as yesterday's when that day was the day before.
void addDayScore(WorldUser& u, int64_t score, std::time_t now);
// What the answers say of a user: id, account, nickname, session key, guest.
nlohmann::json userInfo(const WorldUser& u, const std::string& sessionKey);
// One of the codes of the world ("smsCode", ...) with its default.
std::string codeOf(const WebCall& c, const char* key, const char* def);

// SMS codes: one per phone, the last sent; it lasts kSmsCodeLifetime seconds
// and is void after kSmsCodeTries wrong tries or its one right use.
constexpr int64_t kSmsCodeLifetime = 5 * 60;
constexpr int kSmsCodeTries = 5;
// Sends a code to the phone (the world's pinned "smsCode", else a drawn one):
// kept in the web world's "smsSent" and logged, as the simulated SMS shows it.
std::string sendSmsCode(WebCall& c, const std::string& tel, const char* what);
// Checks a typed code against the one sent to the phone; nothing when it is
// right (the code is used up), else the refusal's message. A wrong try counts.
std::optional<std::string> takeSmsCode(WebCall& c, const std::string& tel, const std::string& typed);
// The code sent to the phone that is still good at `now`.
std::optional<std::string> liveSmsCode(const nlohmann::json& web, const std::string& tel, std::time_t now);

void addAccountHandlers(WebHandlers& h);
void addTaskHandlers(WebHandlers& h);
void addMailHandlers(WebHandlers& h);
void addRankHandlers(WebHandlers& h);
void addPrizeHandlers(WebHandlers& h);
void addAuctionHandlers(WebHandlers& h);
void addOrderHandlers(WebHandlers& h);
void addLoginHandlers(WebHandlers& h);
void addUpdateHandlers(WebHandlers& h);
// The bytes of a package the update answer points at (GET /download/<file>);
// nothing for any other request.
// GET /replay/<game id>/<save id>.wrp: the saved round of the world's round
// logs with that save id, as the replay file; nothing for any other path.
std::optional<WebApiServer::Reply> serveReplay(const nlohmann::json& world, const std::string& method,
                                               const std::string& path);
std::optional<WebApiServer::Reply> serveDownload(const nlohmann::json& world, const std::string& method,
                                                 const std::string& path);

inline WebHandler& at(WebHandlers& h, native::WebApi id) {
    return h[static_cast<size_t>(id)];
}

}  // namespace webapi
}  // namespace sim
