// Award-ticket prizes: the catalogue, exchanges, the player's prizes and log.
#include "native/sim/webapi/WebCall.h"

namespace sim::webapi {

using native::WebApi;
using nlohmann::json;

namespace {

constexpr int64_t kMaxPageSize = 100;
constexpr int64_t kMaxAmount = 1000;

// Goods sent by post: the one prize type that needs a delivery address.
constexpr int64_t kGoodsType = 0;

bool isGoods(const json& prize) {
    return num(prize, "PrizeType", -1) == kGoodsType;
}

json* templateOf(WebCall& c, int64_t id) {
    for (json& t : arrayAt(c.world, "prizeTemplates")) {
        if (num(t, "PrizeTemplateId") == id) return &t;
    }
    return nullptr;
}

json pagedAnswer(WebCall& c, const json& all) {
    if (c.integer("PrizeExchangeType") != 1) return refusal("Wrong exchange type");
    const int64_t index = c.integer("PageIndex"), size = c.integer("PageSize");
    if (size < 1 || size > kMaxPageSize) return refusal("Wrong page size");
    return ok({{"Items", page(all, index, size)}, {"TotalNum", all.size()}, {"CurrentPageIndex", index}});
}

// The addressee fields come all three or not at all.
bool addressOk(WebCall& c) {
    const int n = c.has("ReceiverAddress") + c.has("ReceiverName") + c.has("ContactTel");
    return n == 0 || n == 3;
}

json receiver(WebCall& c) {
    return {{"Address", c.text("ReceiverAddress")}, {"Name", c.text("ReceiverName")}, {"Tel", c.text("ContactTel")}};
}

// What the catalogue shows of a template: whether it may be exchanged now
// and whether any is left, as numbers (0: no).
json catalogueEntry(const json& t) {
    return {{"PrizeTemplateId", num(t, "PrizeTemplateId")},
            {"PrizeName", t.value("PrizeName", "")},
            {"PrizeType", num(t, "PrizeType")},
            {"ExchangePrice", num(t, "ExchangePrice")},
            {"AllowDraw", num(t, "AllowDraw", 1) != 0 ? 1 : 0},
            {"StockStatus", num(t, "StockQty") > 0 ? 1 : 0}};
}

json catalogue(WebCall& c) {
    json all = json::array();
    for (const json& t : c.world.value("prizeTemplates", json::array())) all.push_back(catalogueEntry(t));
    return pagedAnswer(c, all);
}

json myPrizes(WebCall& c) {
    return pagedAnswer(c, c.web().value("Prizes", json::array()));
}

json prizeLog(WebCall& c) {
    return pagedAnswer(c, c.web().value("PrizeLog", json::array()));
}

json templateDetail(WebCall& c) {
    json* t = templateOf(c, c.integer("PrizeTemplateId"));
    if (!t) return refusal("No such prize");
    return ok({{"PrizeName", t->value("PrizeName", "")},
               {"StockQty", num(*t, "StockQty")},
               {"PrizeDetail", t->value("PrizeDetail", "")}});
}

json prizeDetail(WebCall& c) {
    for (const json& p : c.web().value("Prizes", json::array())) {
        if (num(p, "PrizeId") == c.integer("PrizeId")) return ok(p);
    }
    return refusal("No such prize");
}

void recordPrize(WebCall& c, const json& t, int64_t amount) {
    const int64_t prizeId = num(c.world, "nextPrizeId", 1);
    c.world["nextPrizeId"] = prizeId + 1;
    json prize = {
        {"PrizeId", prizeId}, {"PrizeTemplateId", num(t, "PrizeTemplateId")}, {"PrizeName", t.value("PrizeName", "")},
        {"PrizeNum", amount}, {"PrizeDetail", t.value("PrizeDetail", "")},    {"PrizeType", num(t, "PrizeType")}};
    if (c.has("ReceiverAddress")) prize["Receiver"] = receiver(c);
    arrayAt(c.web(), "Prizes").push_back(prize);
    arrayAt(c.web(), "PrizeLog")
        .push_back({{"PrizeName", t.value("PrizeName", "")},
                    {"PrizeExchangeTime", static_cast<int64_t>(c.now)},
                    // Virtual prizes are granted at once; goods wait for the post.
                    {"PrizeStatus", isGoods(t) ? 0 : 1}});
}

// A template's reward for `count` prizes; null when a sum would not fit.
json scaledReward(const json& reward, int64_t count) {
    if (!reward.is_object() || count < 1) return nullptr;
    json out = json::object();
    for (const char* key : {"WealthCount", "DiamondCount", "TicketCount"}) {
        int64_t sum = 0;
        if (__builtin_mul_overflow(num(reward, key), count, &sum)) return nullptr;
        if (sum) out[key] = sum;
    }
    return out;
}

json ticketExchange(WebCall& c) {
    if (!addressOk(c)) return refusal("Incomplete address");
    json* t = templateOf(c, c.integer("PrizeTemplateId"));
    if (!t) return refusal("No such prize");
    const int64_t amount = c.integer("ExchangeAmount");
    if (amount < 1 || amount > kMaxAmount) return refusal("Wrong amount");
    if (num(*t, "AllowDraw", 1) == 0) return refusal("Not open for exchange");
    if (num(*t, "StockQty") < amount) return refusal("Out of stock");
    if (isGoods(*t) && !c.has("ReceiverAddress")) return refusal("Address needed");
    int64_t price = 0;
    if (__builtin_mul_overflow(num(*t, "ExchangePrice"), amount, &price) || price < 0) return refusal("Wrong amount");
    if (c.user->rec.awardTicket < price) return refusal("Not enough award tickets");
    Change paid;
    paid.awardTicket = -price;
    if (const auto r = c.store.apply(c.userId, paid); !r) return refusal(r.reason);
    (*t)["StockQty"] = num(*t, "StockQty") - amount;
    recordPrize(c, *t, amount);
    return ok();
}

json prizeExchange(WebCall& c) {
    if (!addressOk(c)) return refusal("Incomplete address");
    json& prizes = arrayAt(c.web(), "Prizes");
    for (size_t i = 0; i < prizes.size(); ++i) {
        if (num(prizes[i], "PrizeId") != c.integer("PrizeId")) continue;
        // Only goods go by post; the others are claimed without an address.
        if (isGoods(prizes[i]) && !c.has("ReceiverAddress") && !prizes[i].contains("Receiver")) {
            return refusal("Address needed");
        }
        // A wealth or diamond prize is credited when it is claimed: the
        // template's reward, once for each one exchanged.
        if (!isGoods(prizes[i])) {
            const json* t = templateOf(c, num(prizes[i], "PrizeTemplateId"));
            if (t && t->contains("Reward")) {
                const json reward = scaledReward(t->at("Reward"), num(prizes[i], "PrizeNum", 1));
                if (reward.is_null() || !giveReward(*c.user, reward)) return refusal("The reward does not fit");
            }
        }
        prizes.erase(i);
        return ok();
    }
    return refusal("No such prize");
}

json ticketReward(WebCall& c) {
    // One reward is one ticket; a client cannot ask for more.
    const int64_t count = c.integer("Count");
    if (count != 1) return refusal("Wrong count");
    // Only a reward the user has earned (kept as false until taken), once.
    json& got = objectAt(c.web(), "TicketRewards");
    const std::string id = std::to_string(c.pathValue("RewardId"));
    const auto it = got.find(id);
    if (it == got.end() || !it->is_boolean()) return refusal("No such reward");
    if (it->get<bool>()) return refusal("Already received");
    if (!giveReward(*c.user, {{"TicketCount", count}})) return refusal("The reward does not fit");
    *it = true;
    return ok();
}

}  // namespace

void addPrizeHandlers(WebHandlers& h) {
    at(h, WebApi::PrizeCatalogue) = catalogue;
    at(h, WebApi::MyPrizes) = myPrizes;
    at(h, WebApi::PrizeLog) = prizeLog;
    at(h, WebApi::PrizeTemplateDetail) = templateDetail;
    at(h, WebApi::PrizeDetail) = prizeDetail;
    at(h, WebApi::PrizeTicketExchange) = ticketExchange;
    at(h, WebApi::PrizeExchange) = prizeExchange;
    at(h, WebApi::TicketReward) = ticketReward;
}

}  // namespace sim::webapi
