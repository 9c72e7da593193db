// The item auction house.
#include "native/sim/webapi/WebCall.h"

namespace sim::webapi {

using native::WebApi;
using nlohmann::json;

namespace {

constexpr int64_t kMaxPrice = 1000000000000;  // no offer above a trillion
constexpr int64_t kMaxCount = 9999;

json& offers(WebCall& c) {
    return arrayAt(c.world, "auctions");
}

json* offerAt(WebCall& c, int64_t id) {
    for (json& o : offers(c)) {
        if (num(o, "ItemAuctionId") == id) return &o;
    }
    return nullptr;
}

std::string itemName(WebCall& c, int64_t itemId) {
    return c.world.value("itemNames", json::object()).value(std::to_string(itemId), "");
}

json search(WebCall& c) {
    json found = json::array();
    for (const json& o : offers(c)) {
        if (o.value("ItemAuctionCode", "") == c.text("AuctionCode") && num(o, "AuctionStatus") == 1) found.push_back(o);
    }
    return found.empty() ? refusal("No offer with this code") : ok({{"Records", found}});
}

json package(WebCall& c) {
    json records = json::array();
    for (const auto& [id, it] : c.user->items) {
        if (it.count > 0) records.push_back({{"ItemId", id}, {"ItemName", itemName(c, id)}, {"ItemCount", it.count}});
    }
    return ok({{"Records", records}});
}

json mine(WebCall& c) {
    json list = json::array();
    for (const json& o : offers(c)) {
        if (num(o, "AuctioneerId") == c.userId) list.push_back(o);
    }
    return ok({{"Records", list}});
}

json sell(WebCall& c) {
    const int64_t count = c.integer("AuctionCount"), price = c.integer("Price"), itemId = c.integer("ItemId");
    if (count < 1 || count > kMaxCount || price < 1 || price > kMaxPrice) return refusal("Wrong price or count");
    if (itemId < 1 || itemId > INT32_MAX || c.user->itemCount(static_cast<int>(itemId)) < count)
        return refusal("Not enough items");
    c.user->addItems(static_cast<int>(itemId), -count);
    const int64_t auctionId = num(c.world, "nextAuctionId", 1);
    c.world["nextAuctionId"] = auctionId + 1;
    const std::string code = "A" + std::to_string(100000 + auctionId);
    offers(c).push_back({{"ItemAuctionId", auctionId},
                         {"ItemAuctionCode", code},
                         {"ItemId", itemId},
                         {"ItemAuctionName", itemName(c, itemId)},
                         {"AuctionCount", count},
                         {"AuctionPrice", price},
                         {"AuctioneerId", c.userId},
                         {"AuctioneerNickname", c.user->rec.nickname},
                         {"AuctionStatus", 1},
                         {"ExpireTime", static_cast<int64_t>(c.now) + 3 * 24 * 3600}});
    return ok({{"ItemAuctionCode", code}});
}

json cancel(WebCall& c) {
    json* o = offerAt(c, c.integer("AuctionId"));
    if (!o || num(*o, "AuctioneerId") != c.userId) return refusal("No such offer");
    if (num(*o, "AuctionStatus") != 1) return refusal("The offer is closed");
    if (!c.user->addItems(static_cast<int>(num(*o, "ItemId")), num(*o, "AuctionCount")))
        return refusal("The items do not fit");
    (*o)["AuctionStatus"] = 3;
    return ok();
}

json buy(WebCall& c) {
    json* o = offerAt(c, c.integer("AuctionId"));
    if (!o || num(*o, "AuctionStatus") != 1) return refusal("The offer is closed");
    if (num(*o, "AuctioneerId") == c.userId) return refusal("This is your own offer");
    const int64_t price = num(*o, "AuctionPrice");
    if (price < 0 || c.user->rec.wealth < price) return refusal("Not enough wealth");
    WorldUser* seller = c.store.find(num(*o, "AuctioneerId"));
    int64_t credited = 0;
    if (seller && __builtin_add_overflow(seller->rec.wealth, price, &credited)) return refusal("The sale does not fit");
    if (!c.user->addItems(static_cast<int>(num(*o, "ItemId")), num(*o, "AuctionCount")))
        return refusal("The items do not fit");
    c.user->rec.wealth -= price;
    if (seller) seller->rec.wealth = credited;
    (*o)["AuctionStatus"] = 2;
    (*o)["DealerId"] = c.userId;
    (*o)["DealerNickName"] = c.user->rec.nickname;
    (*o)["DealTime"] = static_cast<int64_t>(c.now);
    return ok();
}

}  // namespace

void addAuctionHandlers(WebHandlers& h) {
    at(h, WebApi::AuctionSearch) = search;
    at(h, WebApi::AuctionPackage) = package;
    at(h, WebApi::MyAuctions) = mine;
    at(h, WebApi::AuctionSell) = sell;
    at(h, WebApi::AuctionCancel) = cancel;
    at(h, WebApi::AuctionBuy) = buy;
}

}  // namespace sim::webapi
