// Ranks, mottoes and invite codes.
#include <algorithm>

#include "native/sim/webapi/WebCall.h"

namespace sim::webapi {

using native::WebApi;
using nlohmann::json;

namespace {

json rankAnswer(WebCall& c, const char* list, const char* flagName, int type) {
    const json status = c.web().value("RBStatus", json::object());
    json self = {{"UserId", c.userId},
                 {"NickName", c.user->rec.nickname},
                 {"SignATure", c.web().value("Motto", "")},
                 {flagName, num(status, std::to_string(type).c_str(), 1)}};
    return ok({{"Rank", c.world.value(list, json::array())},
               {"Self", self},
               {"ExpirationTime", static_cast<int64_t>(c.now) + 600}});
}

json vipRank(WebCall& c) {
    return rankAnswer(c, "vipRank", "RBStatus", 1);
}

json scoreRank(WebCall& c) {
    return rankAnswer(c, "scoreRank", "RbStatus", 3);
}

json winRoundRank(WebCall& c) {
    return ok({{"Rank", c.world.value("winRoundRank", json::array())}});
}

json editRankStatus(WebCall& c) {
    const int64_t type = c.integer("Type"), status = c.integer("RBStatus");
    if (type != 1 && type != 3) return refusal("No such list");
    if (status != 0 && status != 1) return refusal("Wrong status");
    objectAt(c.web(), "RBStatus")[std::to_string(type)] = status;
    return ok();
}

json editMotto(WebCall& c) {
    if (c.text("SignATure").size() > 120) return refusal("Motto too long");
    c.web()["Motto"] = c.text("SignATure");
    return ok();
}

json bindInviteCode(WebCall& c) {
    if (c.web().contains("InviteCode")) return refusal("An invite code is already bound");
    const json codes = c.world.value("inviteCodes", json::array());
    const std::string code = c.text("InviteCode");
    if (std::find(codes.begin(), codes.end(), json(code)) == codes.end()) return refusal("Unknown invite code");
    c.web()["InviteCode"] = code;
    return ok();
}

json checkInviteCode(WebCall& c) {
    return c.web().contains("InviteCode") ? refusal("An invite code is already bound") : ok();
}

}  // namespace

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
