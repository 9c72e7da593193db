// The item auction house.
#include <ctime>

#include "native/sim/webapi/WebCall.h"

namespace sim::webapi {

using native::WebApi;
using nlohmann::json;

namespace {

// Runs a market where users offer items for wealth and other users buy them. Listings sit in one
// array of the shared world, with a status of 1 on sale, 2 sold or 3 withdrawn. Selling takes the
// items from the seller through the ledger at once, so an open listing stands for goods already
// paid in. Cancelling returns them to the seller, and buying gives them to the buyer against the
// price. A closed listing stays in the array, which lets both sides still see the deal.
constexpr int64_t kMaxPrice = 1000000000000;  // no offer above a trillion
constexpr int64_t kMaxCount = 9999;

json& offers(WebCall& c) {
    return arrayAt(c.world, "auctions");
}

// The pointer goes into the world's array, so use it before anything is added there: growth moves
// the elements.
json* offerAt(WebCall& c, int64_t id) {
    for (json& o : offers(c)) {
        if (num(o, "ItemAuctionId") == id) return &o;
    }
    return nullptr;
}

// The deal's time as the listings show it, a local date and time.
std::string dealTimeText(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
    return buf;
}

std::string itemName(WebCall& c, int64_t itemId) {
    return c.world.value("itemNames", json::object()).value(std::to_string(itemId), "");
}

// A listing on sale whose time has not run out (one without an end runs on).
bool onSale(const WebCall& c, const json& o) {
    // The end itself is outside the sale: a listing whose ExpireTime equals now is no longer
    // offered.
    return num(o, "AuctionStatus") == 1 &&
           (!o.contains("ExpireTime") || num(o, "ExpireTime") > static_cast<int64_t>(c.now));
}

json search(WebCall& c) {
    json found = json::array();
    for (const json& o : offers(c)) {
        if (o.value("ItemAuctionCode", "") == c.text("AuctionCode") && onSale(c, o)) found.push_back(o);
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

// The user's own listings and the ones the user bought, so a deal shows on
// both sides.
json mine(WebCall& c) {
    json list = json::array();
    for (const json& o : offers(c)) {
        // DealerId is written by buy, so until then a listing shows for its seller alone.
        if (num(o, "AuctioneerId") == c.userId || num(o, "DealerId") == c.userId) list.push_back(o);
    }
    return ok({{"Records", list}});
}

// The sign gives the direction: sell passes a negative count to take items, cancel and buy pass
// the listing's count to hand them out.
Change itemChange(int64_t itemId, int64_t count) {
    Change ch;
    // An id that does not fit is no item, which the ledger refuses.
    ch.items[itemId > 0 && itemId <= INT32_MAX ? static_cast<int>(itemId) : 0] = count;
    return ch;
}

json sell(WebCall& c) {
    const int64_t count = c.integer("AuctionCount"), price = c.integer("Price"), itemId = c.integer("ItemId");
    if (count < 1 || count > kMaxCount || price < 1 || price > kMaxPrice) return refusal("Wrong price or count");
    if (itemId < 1 || itemId > INT32_MAX || c.user->itemCount(static_cast<int>(itemId)) < count)
        return refusal("Not enough items");
    // The items leave the seller before the listing is made, so a refusal by the ledger leaves no
    // listing without goods behind it.
    if (const auto r = c.store.apply(c.userId, itemChange(itemId, -count)); !r) return refusal(r.reason);
    const int64_t auctionId = num(c.world, "nextAuctionId", 1);
    c.world["nextAuctionId"] = auctionId + 1;
    // The first listing, number 1, gets the code A100001.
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
    // Another user's listing is answered just like a missing one.
    if (!o || num(*o, "AuctioneerId") != c.userId) return refusal("No such offer");
    // The status alone is tested here, not onSale, so that the seller can still get the items back
    // from a listing whose time has run out.
    if (num(*o, "AuctionStatus") != 1) return refusal("The offer is closed");
    // The status changes after the items are back; if the ledger refuses them, the listing stays
    // open for another try.
    if (const auto r = c.store.apply(c.userId, itemChange(num(*o, "ItemId"), num(*o, "AuctionCount"))); !r)
        return refusal(r.reason);
    (*o)["AuctionStatus"] = 3;
    return ok();
}

json buy(WebCall& c) {
    json* o = offerAt(c, c.integer("AuctionId"));
    if (!o || !onSale(c, *o)) return refusal("The offer is closed");
    if (num(*o, "AuctioneerId") == c.userId) return refusal("This is your own offer");
    const int64_t price = num(*o, "AuctionPrice");
    if (price < 0 || c.user->rec.wealth < price) return refusal("Not enough wealth");
    const int64_t sellerId = num(*o, "AuctioneerId");
    // The seller's account may be gone; the buyer then still pays and gets the items, and the
    // price is credited to nobody.
    const bool seller = c.store.find(sellerId) != nullptr;
    Change bought = itemChange(num(*o, "ItemId"), num(*o, "AuctionCount"));
    // Items and price travel in one change, so the buyer cannot get one without the other.
    bought.wealth = -price;
    // Both sides are checked before either changes, so the sale is whole or nothing.
    if (const auto r = c.store.check(c.userId, bought); !r) return refusal(r.reason);
    if (const auto r = seller ? c.store.check(sellerId, Change::ofWealth(price)) : LedgerResult{}; !r)
        return refusal("The sale does not fit");
    if (const auto r = c.store.apply(c.userId, bought); !r) return refusal(r.reason);
    if (seller) c.store.apply(sellerId, Change::ofWealth(price));
    (*o)["AuctionStatus"] = 2;
    (*o)["DealerId"] = c.userId;
    (*o)["DealerNickName"] = c.user->rec.nickname;
    (*o)["DealTime"] = dealTimeText(c.now);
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
