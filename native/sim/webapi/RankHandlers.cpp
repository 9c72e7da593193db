// Ranks, mottoes and invite codes.
#include <algorithm>

#include "native/sim/webapi/WebCall.h"

namespace sim::webapi {

using native::WebApi;
using nlohmann::json;

namespace {

// The list types double as keys: a user's "RBStatus" object holds the status under the number as
// text, "1" or "3". scoreRank reads the key "3" directly, so it has to change together with
// kScoreType.
constexpr int kActiveType = 1;
constexpr int kScoreType = 3;

// A type with no stored status counts as 1, so a user who never edited it is on the list.
int64_t listStatus(const WebCall& c, int type) {
    return num(c.web().value("RBStatus", json::object()), std::to_string(type).c_str(), 1);
}

// The row count is taken before the rows are moved into the answer, since a moved-from array no
// longer holds them. The expiry is 600 seconds after the call's time.
json answer(WebCall& c, json rows, json self) {
    const auto count = static_cast<int64_t>(rows.size());
    return ok({{"Rank", std::move(rows)},
               {"Self", std::move(self)},
               {"TotalCount", count},
               {"ExpirationTime", static_cast<int64_t>(c.now) + 600}});
}

// The active list: the world's rows as they stand; the user is not ranked
// on it, and names the own nickname "Nickname" as the active answer does.
json vipRank(WebCall& c) {
    json self = {{"UserId", c.userId},
                 {"Nickname", c.user->rec.nickname},
                 {"SignATure", c.web().value("Motto", "")},
                 {"MyRank", 0},
                 {"RBStatus", listStatus(c, kActiveType)}};
    return answer(c, c.world.value("vipRank", json::array()), std::move(self));
}

// The day's score list: the world's rows and every user of the world who
// scored above 0 today and has not left the list, highest score first.
json scoreRank(WebCall& c) {
    // Score and user id are kept beside the row so that sorting and finding the caller need not
    // read the JSON again.
    struct Entry {
        json row;
        int64_t score;
        int64_t userId;
    };
    std::vector<Entry> entries;
    for (const json& r : c.world.value("scoreRank", json::array()))
        if (r.is_object()) entries.push_back({r, num(r, "GameScore"), num(r, "UserId")});
    for (const auto& [id, u] : c.store.readUsers()) {
        const DayScore d = dayScoreOf(u, c.now);
        const int64_t status = num(u.web.value("RBStatus", json::object()), "3", 1);
        if (!d.playedToday || d.today <= 0 || status != 1) continue;
        entries.push_back({{{"UserId", id},
                            {"NickName", u.rec.nickname},
                            {"GameScore", d.today},
                            {"YesterdayScore", d.yesterday},
                            {"FaceId", u.rec.faceId},
                            {"CustomFaceId", u.rec.customFace}},
                           d.today,
                           id});
    }
    // The sort is stable, so equal scores keep their order of entry, the world's rows before the
    // users. Ties still get ranks of their own: scores 50, 50, 30 become ranks 1, 2, 3.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    json rows = json::array();
    int64_t mine = 0;
    for (auto& e : entries) {
        // The rank is the number of rows already placed plus one, so it must be written before the
        // row is pushed.
        e.row["Rank"] = static_cast<int64_t>(rows.size()) + 1;
        if (e.userId == c.userId) mine = static_cast<int64_t>(rows.size()) + 1;
        rows.push_back(std::move(e.row));
    }
    // The caller's scores come from the own record, not from the list: a user who left it or has
    // not scored still sees them, with rank 0.
    const DayScore d = dayScoreOf(*c.user, c.now);
    json self = {{"UserId", c.userId},
                 {"NickName", c.user->rec.nickname},
                 {"GameScore", d.today},
                 {"YesterdayScore", d.yesterday},
                 {"Rank", mine},
                 {"RbStatus", listStatus(c, kScoreType)}};
    return answer(c, std::move(rows), std::move(self));
}

json winRoundRank(WebCall& c) {
    return ok({{"Rank", c.world.value("winRoundRank", json::array())}});
}

json editRankStatus(WebCall& c) {
    const int64_t type = c.integer("Type"), status = c.integer("RBStatus");
    if (type != kActiveType && type != kScoreType) return refusal("No such list");
    if (status != 0 && status != 1) return refusal("Wrong status");
    // Status 0 keeps the user out of scoreRank from the next request on; vipRank merely reports
    // the value back.
    objectAt(c.web(), "RBStatus")[std::to_string(type)] = status;
    return ok();
}

json editMotto(WebCall& c) {
    // The limit counts bytes, not characters: 120 bytes hold 40 characters of three UTF-8 bytes
    // each.
    if (c.text("SignATure").size() > 120) return refusal("Motto too long");
    c.web()["Motto"] = c.text("SignATure");
    return ok();
}

json bindInviteCode(WebCall& c) {
    // Binding happens once: a stored code blocks another, whichever it is.
    if (c.web().contains("InviteCode")) return refusal("An invite code is already bound");
    const json codes = c.world.value("inviteCodes", json::array());
    const std::string code = c.text("InviteCode");
    // The code is compared as a JSON string, so a code listed in the world as a number would not
    // match.
    if (std::find(codes.begin(), codes.end(), json(code)) == codes.end()) return refusal("Unknown invite code");
    c.web()["InviteCode"] = code;
    return ok();
}

// Makes the same test as bindInviteCode without looking at a code: ok means that one may still be
// bound.
json checkInviteCode(WebCall& c) {
    return c.web().contains("InviteCode") ? refusal("An invite code is already bound") : ok();
}

}  // namespace

// The handlers have internal linkage, so this table is how the rest of the program reaches them.
void addRankHandlers(WebHandlers& h) {
    at(h, WebApi::VipRank) = vipRank;
    at(h, WebApi::ScoreRank) = scoreRank;
    at(h, WebApi::WinRoundRank) = winRoundRank;
    at(h, WebApi::EditRankStatus) = editRankStatus;
    at(h, WebApi::EditMotto) = editMotto;
    at(h, WebApi::BindInviteCode) = bindInviteCode;
    at(h, WebApi::CheckInviteCode) = checkInviteCode;
}

}  // namespace sim::webapi
