// Orders, month cards, the relief fund and round logs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/text/Codecs.h"
#include "native/sim/webapi/OrderNotice.h"
#include "native/sim/webapi/WebCall.h"

namespace sim::webapi {

using native::WebApi;
using nlohmann::json;

namespace {

// Takes orders for packages, settles them when a store's payment notice arrives, and serves month
// cards, the daily relief fund, round logs and replays. Creating an order credits nothing: it
// leaves an open entry with the user, which settleStoreNotice later matches by number, user,
// channel and amount. Settling credits the package, starts the days of a month card and counts the
// purchase, all in one transaction. The card and purchase-count handlers then read what it wrote.
// What is on sale comes from the world, while orders, card, counts and relief state are kept in
// the user's web data.
constexpr const char* kOrderPrefix = "SIM";

// Takes the bare world instead of a WebCall because settling, which has no call, needs the same
// lookup. A package not found comes back as a null json, which callers must test before reading
// fields.
json rechargeIn(const json& world, int64_t id) {
    // Either branch yields a temporary array, which the loop itself keeps alive until it ends.
    for (const json& r : world.is_object() ? world.value("recharges", json::array()) : json::array()) {
        if (num(r, "RechargeId") == id) return r;
    }
    return json();
}

json rechargeOf(WebCall& c, int64_t id) {
    return rechargeIn(c.world, id);
}

json createOrder(WebCall& c) {
    const json r = rechargeOf(c, c.integer("RechargeId"));
    if (r.is_null()) return refusal("No such package");
    // Numbers are counted for the whole world, not per user. Settling relies on that: it finds the
    // owner by the order number alone.
    const int64_t order = num(c.world, "nextOrderId", 1);
    c.world["nextOrderId"] = order + 1;
    // The bare number is stored and the prefix is added for the answer: order 7 goes out as SIM7,
    // and orderNumber turns it back into 7.
    arrayAt(c.web(), "Orders")
        .push_back({{"OrderId", order}, {"RechargeId", c.integer("RechargeId")}, {"Channel", c.text("Channel")}});
    // The channel goes back with the order, so that an order left open by a
    // run that ended is handed to the same store again.
    return ok({{"OrderId", kOrderPrefix + std::to_string(order)},
               {"Price", r.value("Price", json(0))},
               {"ProductName", r.value("Name", "")},
               {"Channel", c.text("Channel")},
               {"NotifyUrl", ""}});
}

// "SIM<n>" to n.
std::optional<int64_t> orderNumber(const std::string& id) {
    const std::string prefix = kOrderPrefix;
    // Searching backwards from position 0 can match at the very start only, so this is a test for
    // the prefix.
    if (id.rfind(prefix, 0) != 0) return std::nullopt;
    const auto n = toInt(id.substr(prefix.size()));
    // Numbering starts at 1 by default, so SIM0 or a negative number names no order.
    if (!n || *n <= 0) return std::nullopt;
    return n;
}

// Yuan as a text ("6", "6.00") to cents; nothing for anything else.
std::optional<int64_t> centsOf(const std::string& text) {
    // Letting through digits and points alone keeps out what strtod would otherwise accept: signs,
    // exponents, hex, leading blanks and words such as inf.
    if (text.empty() || text.size() > 16 || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The text must be used up: for 1.2.3 strtod stops after 1.2, and the amount is refused.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    // Rounding matters, as 19.99 * 100 is slightly below 1999 in a double and cutting it off would
    // give 1998.
    return std::llround(v * 100);
}

// Brings the listed price to cents with the same rounding as centsOf, so a Price of 6 and a paid
// text of 6.00 both become 600 and compare exactly. A Price that is not a number gives nothing.
std::optional<int64_t> priceCents(const json& recharge) {
    const json p = recharge.value("Price", json());
    if (!p.is_number()) return std::nullopt;
    return std::llround(p.get<double>() * 100);
}

json* orderIn(WorldUser& u, int64_t number) {
    // Tests for the key before indexing, since indexing a missing key would insert it, and
    // settling looks through users who have no orders.
    if (!u.web.is_object() || !u.web.contains("Orders") || !u.web["Orders"].is_array()) return nullptr;
    for (json& o : u.web["Orders"]) {
        if (num(o, "OrderId") == number) return &o;
    }
    return nullptr;
}

// The package's reward, VB included, as one change through the world's ledger
// (inside the caller's transaction).
bool creditPackage(World& world, WorldUser& u, const json& give) {
    Change change = changeOf(give);
    // VbCount is read here into gold, replacing whatever changeOf left in that field, so that it
    // goes through the ledger together with the rest.
    change.gold = num(give, "VbCount");
    if (change.gold < 0) return false;
    const LedgerResult kept = world.apply(u.rec.id, change);
    if (!kept) engine::cclog("webapi: a paid package was refused: " + kept.reason);
    return bool(kept);
}

json purchaseCountCheck(WebCall& c) {
    const json r = rechargeOf(c, c.integer("RechargeId"));
    if (r.is_null()) return refusal("No such package");
    const json bought = c.web().value("Bought", json::object());
    // Settling raises this count, so orders still unpaid do not use up the limit.
    const int64_t n = num(bought, std::to_string(c.integer("RechargeId")).c_str());
    const int64_t limit = num(r, "PurchaseLimit", 0);
    // A limit of 0, or none given, means no limit. With a limit of 1, a user who has bought once
    // is refused.
    return (limit == 0 || n < limit) ? ok() : refusal("Already bought");
}

// The card on sale under that recharge id; nothing when none is.
json monthCardIn(const json& world, int64_t rechargeId) {
    for (const json& m : world.is_object() ? world.value("monthCardItems", json::array()) : json::array()) {
        if (num(m, "RechargeId") == rechargeId) return m;
    }
    return json();
}

// The card the user holds, while it has days left; nothing otherwise.
json heldMonthCard(WebCall& c) {
    const json m = c.web().value("MonthCard", json::object());
    // Days falls by one with each claim and not with the calendar, so a day without a claim costs
    // nothing.
    if (num(m, "Days") <= 0) return json();
    // The card's details come from the list on sale. A card taken off that list counts as not
    // held, though its days stay with the user.
    return monthCardIn(c.world, num(m, "RechargeId"));
}

// A card's daily claim as one reward: its wealth and its package's items.
json dailyReward(const json& card) {
    // The package's amounts are added to this start: a daily return of 1000 and a type 0 entry of
    // 500 make 1500 wealth.
    json reward{{"WealthCount", num(card, "DailyReturnWealth")}, {"TicketCount", 0}, {"DiamondCount", 0}};
    json items = json::array();
    const json pkg = card.value("GivePackage", json::object());
    for (const json& it : pkg.is_object() ? pkg.value("Items", json::array()) : json::array()) {
        const int64_t n = num(it, "ItemNum");
        // An entry without a type reads as -1 and falls to the default; reading it as 0 would turn
        // it into wealth.
        switch (num(it, "ItemType", -1)) {
            case 0:
                reward["WealthCount"] = num(reward, "WealthCount") + n;
                break;
            case 4:
                reward["TicketCount"] = num(reward, "TicketCount") + n;
                break;
            case 11:
                reward["DiamondCount"] = num(reward, "DiamondCount") + n;
                break;
            case 2:
                items.push_back({{"ItemId", num(it, "ItemParam")}, {"ItemCount", n}});
                break;
            default:
                break;  // nothing the world keeps
        }
    }
    reward["Items"] = items;
    return reward;
}

// Without a card held the answer has no MonthCard at all, which is how the
// dialog knows to offer the cards on sale.
json monthCardState(WebCall& c) {
    const json m = c.web().value("MonthCard", json::object());
    const json card = heldMonthCard(c);
    if (card.is_null()) return ok({{"Days", 0}, {"HasReceived", false}});
    return ok({{"MonthCard", card},
               {"Days", num(m, "Days")},
               {"HasReceived", m.value("LastReceived", "") == c.today()}});
}

json monthCardReceive(WebCall& c) {
    const json card = heldMonthCard(c);
    if (card.is_null()) return refusal("No month card");
    json& m = objectAt(c.web(), "MonthCard");
    // The stored date is what limits the card to one claim a day.
    if (m.value("LastReceived", "") == c.today()) return refusal("Already received today");
    // The reward goes first. If it does not fit, date and days are untouched and the user can
    // claim again later the same day.
    if (!giveReward(*c.user, dailyReward(card))) return refusal("The reward does not fit");
    m["LastReceived"] = c.today();
    // A card with one day left drops to 0 here, and from then on heldMonthCard finds none.
    m["Days"] = num(m, "Days") - 1;
    return ok({{"DailyWealth", num(card, "DailyReturnWealth")}, {"Days", m["Days"]}, {"MonthCard", card}});
}

json monthCardList(WebCall& c) {
    return ok({{"MonthCardItem", c.world.value("monthCardItems", json::array())}});
}

// The signature is the MD5 of the call's Key followed by the world's constant. A world whose
// constant is not 16 characters long refuses both relief calls.
bool signedOk(WebCall& c) {
    const std::string constant = c.world.value("signConstant", std::string());
    return constant.size() == 16 && c.text("SignKey") == engine::md5Hex(c.text("Key") + constant);
}

// The day's state is renewed when it is first asked for on a new date, so no timer is needed and
// unused grants do not carry over. The result refers to the stored state, and changes to it are
// kept.
json& reliefState(WebCall& c) {
    json& r = objectAt(c.web(), "Relief");
    if (r.value("Date", "") != c.today()) {
        r["Date"] = c.today();
        r["Left"] = num(c.world.value("relief", json::object()), "TotalCount", 2);
    }
    return r;
}

json reliefInfoOf(WebCall& c) {
    const json cfg = c.world.value("relief", json::object());
    json& r = reliefState(c);
    // Wealth must be strictly below the threshold: with the default of 1000, a user with 999
    // qualifies and one with 1000 does not.
    const bool eligible = c.user->rec.wealth < num(cfg, "Threshold", 1000) && num(r, "Left") > 0;
    return json{{"Status", eligible ? 1 : 0},
                {"Wealth", num(cfg, "Wealth", 3000)},
                {"TotalCount", num(cfg, "TotalCount", 2)},
                {"CurrentCount", num(r, "Left")}};
}

json reliefInfo(WebCall& c) {
    if (!signedOk(c)) return refusal("Bad signature");
    return ok(reliefInfoOf(c));
}

json reliefGrant(WebCall& c) {
    if (!signedOk(c)) return refusal("Bad signature");
    json info = reliefInfoOf(c);
    // This is not a refusal: the caller gets the full relief figures back, with a failure flag and
    // a message added.
    if (num(info, "Status") != 1) {
        info["IsSuccess"] = false;
        info["Message"] = "No relief fund for you now";
        return info;
    }
    if (!giveReward(*c.user, {{"WealthCount", num(info, "Wealth")}})) return refusal("The reward does not fit");
    json& r = reliefState(c);
    // Counted after the reward was accepted, so a reward that does not fit uses up no grant.
    r["Left"] = num(r, "Left") - 1;
    // Worked out anew, so that the answer carries the lowered count.
    return ok(reliefInfoOf(c));
}

// Splits a list such as 3&7 into 3 and 7. One part that is no number voids the whole list, while
// an empty text gives an empty list, which matches no game.
std::optional<std::vector<int64_t>> gameList(const std::string& text) {
    std::vector<int64_t> games;
    std::stringstream ss(text);
    for (std::string part; std::getline(ss, part, '&');) {
        auto g = toInt(part);
        if (!g) return std::nullopt;
        games.push_back(*g);
    }
    return games;
}

json roundLogs(WebCall& c) {
    const auto games = gameList(c.text("gameId"));
    if (!games) return refusal("Parameter gameId is not a list of numbers");
    const int64_t since = c.integer("TimeStamp");
    // Starting from the caller's own mark means that an answer without records hands the same mark
    // back.
    int64_t newest = since;
    json data = json::array();
    for (const json& r : c.world.value("roundLogs", json::array())) {
        const int64_t t = num(r, "TimeStamp");
        const json players = r.value("PlayerIds", json::array());
        const bool mine = std::find(players.begin(), players.end(), json(c.userId)) != players.end();
        // A record exactly at the mark is skipped, as the mark is the time of the newest record
        // already delivered.
        if (t <= since || !mine) continue;
        if (std::find(games->begin(), games->end(), num(r, "GameId")) == games->end()) continue;
        json rec = r;
        // The fields used for filtering are removed from the copy; the world's log keeps them.
        rec.erase("PlayerIds");
        rec.erase("TimeStamp");
        data.push_back(rec);
        // Moves for delivered records alone: with a mark of 100 and matches at 120 and 150, the
        // caller gets 150 to ask with next time.
        newest = std::max(newest, t);
    }
    return ok({{"TimeStamp", newest}, {"Data", data}});
}

}  // namespace

const char* noticeResultText(NoticeResult r) {
    switch (r) {
        case NoticeResult::Settled:
            return "settled";
        case NoticeResult::AlreadySettled:
            return "already settled";
        case NoticeResult::UnknownOrder:
            return "unknown order";
        case NoticeResult::ForeignOrder:
            return "another user's or another store's order";
        case NoticeResult::WrongAmount:
            return "the amount is not the package's price";
        case NoticeResult::NotKept:
            return "the credit could not be saved";
    }
    // Reached for a value outside the named results.
    return "?";
}

// Checks the notice against the stored order, then credits it once. The owner's record goes back
// with Settled alone; the other results carry none.
NoticeOutcome settleStoreNotice(World& store, const StoreNotice& notice) {
    // Held from the search to the commit, so that two notices for one order cannot both find it
    // unsettled.
    auto l = store.lock();
    const auto number = orderNumber(notice.orderId);
    if (!number) return {NoticeResult::UnknownOrder, std::nullopt};
    WorldUser* owner = nullptr;
    json* order = nullptr;
    for (const auto& [id, u] : store.readUsers()) {
        // Looked at only; the owner is found (to be changed) once known.
        if (orderIn(const_cast<WorldUser&>(u), *number)) {
            owner = store.find(id);
            order = orderIn(*owner, *number);
            break;
        }
    }
    if (!order) return {NoticeResult::UnknownOrder, std::nullopt};
    // Both the paying user and the store the order was opened with must match.
    if (owner->rec.id != notice.userId || order->value("Channel", std::string()) != notice.channel)
        return {NoticeResult::ForeignOrder, std::nullopt};
    // A repeated notice ends here without a second credit, and has its own result so the caller
    // can tell it from a failure.
    if (order->value("Settled", false)) return {NoticeResult::AlreadySettled, std::nullopt};
    const int64_t rechargeId = num(*order, "RechargeId");
    const json recharge = rechargeIn(store.web(), rechargeId);
    const auto price = priceCents(recharge);
    const auto paid = centsOf(notice.amount);
    if (recharge.is_null() || !price || !paid || *price != *paid) return {NoticeResult::WrongAmount, std::nullopt};

    // From here on the credit, the settled mark, the card's days and the purchase count belong
    // together; a failure must not keep some of them.
    World::Transaction t(store);
    if (!creditPackage(store, *owner, recharge.value("Give", json::object()))) {
        engine::cclog("webapi: a paid order's package does not fit the user's balances; it stays open");
        t.rollback();
        return {NoticeResult::NotKept, std::nullopt};
    }
    (*order)["Settled"] = true;
    // A paid month card starts its days; a second payment of the same card
    // adds them, another card takes its place.
    if (const json card = monthCardIn(store.web(), rechargeId); !card.is_null()) {
        json& m = objectAt(owner->web, "MonthCard");
        const int64_t days = num(store.web(), "monthCardDays", 30);
        // With 12 days left, paying for the same card gives 12 + 30 = 42 by default. For another
        // card the old days are dropped and it starts at 30. LastReceived is not touched, so
        // paying again does not open a second claim on the same day.
        const int64_t left = num(m, "RechargeId") == rechargeId ? std::max<int64_t>(num(m, "Days"), 0) : 0;
        m["RechargeId"] = rechargeId;
        m["Days"] = left + days;
    }
    json& bought = objectAt(owner->web, "Bought");
    const std::string key = std::to_string(rechargeId);
    bought[key] = num(bought, key.c_str()) + 1;
    if (!t.commit()) return {NoticeResult::NotKept, std::nullopt};
    return {NoticeResult::Settled, owner->rec};
}

// Answers GET /replay/<game>/<save>.wrp from the round logs. Nothing is returned both for a path
// of another form and for a round the logs do not hold.
std::optional<WebApiServer::Reply> serveReplay(const json& world, const std::string& method, const std::string& path) {
    static constexpr std::string_view kPrefix = "/replay/";
    if (method != "GET" || path.rfind(kPrefix, 0) != 0) return std::nullopt;
    const std::string rest = path.substr(kPrefix.size());
    const size_t slash = rest.find('/');
    const std::string suffix = ".wrp";
    // The length is tested first: on a text shorter than the suffix, the position for compare
    // would wrap around and throw.
    if (slash == std::string::npos || rest.size() < slash + 1 + suffix.size() ||
        rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string game = rest.substr(0, slash);
    // For 7/abc.wrp the slash is at 1 and the length is 9, so 9 - 1 - 1 - 4 = 3 characters are
    // taken: abc.
    const std::string save = rest.substr(slash + 1, rest.size() - slash - 1 - suffix.size());
    if (!world.is_object() || save.empty()) return std::nullopt;
    for (const json& r : world.value("roundLogs", json::array())) {
        // Ids are compared as text, so 07 in the path does not find game 7.
        if (!r.is_object() || std::to_string(num(r, "GameId")) != game) continue;
        for (const json& round : r.value("GameRounds", json::array())) {
            if (!round.is_object() || round.value("GameSaveId", std::string()) != save) continue;
            // The stand-in's replay file: the round as the log keeps it.
            const json file{{"BoxCode", r.value("BoxCode", 0)},
                            {"GameId", num(r, "GameId")},
                            {"Players", r.value("Players", json::array())},
                            {"Round", round}};
            return WebApiServer::Reply{200, "application/octet-stream", file.dump()};
        }
    }
    return std::nullopt;
}

// Settling and replays are not entered here, as they are called directly with the world's data and
// not through a WebCall.
void addOrderHandlers(WebHandlers& h) {
    at(h, WebApi::CreateOrder) = createOrder;
    at(h, WebApi::PurchaseCountCheck) = purchaseCountCheck;
    at(h, WebApi::MonthCardState) = monthCardState;
    at(h, WebApi::MonthCardReceive) = monthCardReceive;
    at(h, WebApi::MonthCardList) = monthCardList;
    at(h, WebApi::ReliefInfo) = reliefInfo;
    at(h, WebApi::ReliefGrant) = reliefGrant;
    at(h, WebApi::RoundLogs) = roundLogs;
}

}  // namespace sim::webapi
