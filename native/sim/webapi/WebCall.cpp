/*
 * Supplies the helpers request handlers share: reading parameters and loosely typed JSON, shaping
 * answers, paging lists, and keeping day scores, rewards and SMS codes. The JSON readers fall back
 * to a default or an empty container when a field is missing or has the wrong type. Day scores
 * live in the user's own web data and SMS codes in the web world, both judged against a time the
 * caller passes in. Rewards go through the ledger of the open transaction.
 */
#include "native/sim/webapi/WebCall.h"

#include <charconv>
#include <climits>
#include <random>

#include "engine/base/Log.h"

namespace sim {

using nlohmann::json;

// Throws when the parameter is missing or not a whole number. WebApiServer::admit has already
// checked the ones the table marks as numbers, but an optional one needs has() first.
int64_t WebCall::integer(const std::string& name) const {
    return webapi::toInt(params.at(name)).value();
}

std::string WebCall::today() const {
    return webapi::dateText(now);
}

namespace webapi {

json ok(json j) {
    j["IsSuccess"] = true;
    if (!j.contains("Message")) j["Message"] = "";
    return j;
}

json refusal(const std::string& message) {
    return json{{"IsSuccess", false}, {"Message", message}};
}

// The whole text must be consumed: "-5" is read, while "12a", "+5", " 5" and values beyond 64 bits
// give nullopt.
std::optional<int64_t> toInt(const std::string& s) {
    int64_t v = 0;
    if (s.empty()) return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

int64_t num(const json& j, const char* key, int64_t def) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : def;
}

// A value of another type under the key is replaced by an empty array, so its old content is lost.
json& arrayAt(json& j, const char* key) {
    if (!j.contains(key) || !j[key].is_array()) j[key] = json::array();
    return j[key];
}

json& objectAt(json& j, const char* key) {
    if (!j.contains(key) || !j[key].is_object()) j[key] = json::object();
    return j[key];
}

json page(const json& list, int64_t index, int64_t size) {
    json out = json::array();
    if (index < 1 || size < 1 || !list.is_array()) return out;
    const auto count = static_cast<uint64_t>(list.size());
    const auto begin = static_cast<uint64_t>(index - 1);
    // Bounds begin before the multiplication so that a huge index cannot overflow it. With 25
    // items of size 10 the limit is 3: index 3 gives items 20 to 24, index 4 gives nothing.
    if (begin >= count / static_cast<uint64_t>(size) + 1) return out;
    const uint64_t first = begin * static_cast<uint64_t>(size);
    for (uint64_t i = first; i < count && i < first + static_cast<uint64_t>(size); ++i) out.push_back(list[i]);
    return out;
}

DayScore dayScoreOf(const WorldUser& u, std::time_t now) {
    DayScore d;
    auto it = u.web.find("DayScore");
    if (it == u.web.end() || !it->is_object()) return d;
    const std::string date = it->value("Date", "");
    if (date == dateText(now)) {
        d.today = num(*it, "Score");
        d.yesterday = num(*it, "Yesterday");
        d.playedToday = true;
    } else if (date == dateText(now - 24 * 3600)) {
        // The record was last written yesterday, so its Score is now yesterday's; anything older
        // leaves both scores at their defaults.
        d.yesterday = num(*it, "Score");
    }
    return d;
}

void addDayScore(WorldUser& u, int64_t score, std::time_t now) {
    // Read before the record is overwritten, because this is what carries yesterday's score over
    // when the day changes. On the same day, 30 plus a score of 5 is stored as 35.
    const DayScore d = dayScoreOf(u, now);
    u.web["DayScore"] = {{"Date", dateText(now)}, {"Score", d.today + score}, {"Yesterday", d.yesterday}};
}

// Uses the local time zone, so days change at local midnight.
std::string dateText(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

Change changeOf(const json& reward) {
    Change c;
    c.wealth = num(reward, "WealthCount");
    c.diamond = num(reward, "DiamondCount");
    c.awardTicket = num(reward, "TicketCount");
    for (const json& it : reward.is_object() ? reward.value("Items", json::array()) : json::array()) {
        const int64_t id = num(it, "ItemId");
        // An id that does not fit goes in as no item at all, which the ledger refuses.
        const int key = id > 0 && id <= INT32_MAX ? static_cast<int>(id) : 0;
        int64_t sum = 0;
        // Entries with the same id are added up, so counts 2 and 3 give 5; a sum that overflows is
        // held at INT64_MAX.
        if (__builtin_add_overflow(c.items[key], num(it, "ItemCount"), &sum)) sum = INT64_MAX;
        c.items[key] = sum;
    }
    return c;
}

bool giveReward(WorldUser& u, const json& reward) {
    World::Transaction* t = World::Transaction::current();
    // Compares addresses: u must be the very object the transaction's world holds, as a copy of
    // the user would not receive the reward.
    if (!t || t->world().find(u.rec.id) != &u) {
        // The world to keep it in is the open transaction's: a request, or one a caller opened.
        engine::cclog("webapi: a reward outside a transaction of its world was refused");
        return false;
    }
    return bool(t->world().apply(u.rec.id, changeOf(reward)));
}

json userInfo(const WorldUser& u, const std::string& sessionKey) {
    return json{{"UserId", u.rec.id},
                {"Account", u.rec.account},
                {"NickName", u.rec.nickname},
                {"SessionKey", sessionKey},
                {"Guest", u.isGuest()}};
}

std::string sendSmsCode(WebCall& c, const std::string& tel, const char* what) {
    // A non-empty smsCode in the world fixes the code; otherwise one is drawn from 100000 to
    // 999999, so it has six digits. Stepping the seed gives the next draw a different one.
    std::string code = codeOf(c, "smsCode", "");
    if (code.empty()) {
        std::mt19937 rng(c.drawSeed++);
        code = std::to_string(100000 + rng() % 900000);
    }
    // Replaces any earlier code for this phone and starts its tries again from zero.
    objectAt(c.world, "smsSent")[tel] =
        json{{"Code", code}, {"Expires", static_cast<int64_t>(c.now) + kSmsCodeLifetime}, {"Tries", 0}};
    engine::cclog("sim web API: SMS to " + tel + ": your " + what + " code is " + code);
    return code;
}

std::optional<std::string> liveSmsCode(const json& web, const std::string& tel, std::time_t now) {
    if (!web.is_object() || !web.contains("smsSent") || !web["smsSent"].is_object()) return std::nullopt;
    const json& sent = web["smsSent"];
    const auto it = sent.find(tel);
    // A code kept as bare text by an older state has no expiry known: void.
    if (it == sent.end() || !it->is_object()) return std::nullopt;
    const json& code = *it;
    if (!code.contains("Code") || !code["Code"].is_string()) return std::nullopt;
    // The expiry second itself is already too late: a code with Expires 1000 is dead when now is
    // 1000.
    if (num(code, "Expires") <= static_cast<int64_t>(now) || num(code, "Tries") >= kSmsCodeTries) return std::nullopt;
    return code["Code"].get<std::string>();
}

// Returns nullopt when the code is accepted and the refusal text otherwise. An accepted code is
// erased, so it works once.
std::optional<std::string> takeSmsCode(WebCall& c, const std::string& tel, const std::string& typed) {
    const auto live = liveSmsCode(c.world, tel, c.now);
    json& sent = objectAt(c.world, "smsSent");
    if (!live) {
        sent.erase(tel);
        return std::string("Wrong SMS code");
    }
    if (typed != *live) {
        json& code = sent[tel];
        code["Tries"] = num(code, "Tries") + 1;
        // The last permitted wrong try removes the code, so even the right one is refused
        // afterwards.
        if (num(code, "Tries") >= kSmsCodeTries) sent.erase(tel);
        return std::string("Wrong SMS code");
    }
    sent.erase(tel);
    return std::nullopt;
}

std::string codeOf(const WebCall& c, const char* key, const char* def) {
    // value() throws on anything but an object, hence the check before it.
    return c.world.is_object() ? c.world.value(key, std::string(def)) : std::string(def);
}

}  // namespace webapi
}  // namespace sim
