#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The shop's decisions that need no screen: the bonus badge of a package,
// the road a buy click takes, the text a pay result shows, and the state of a
// VB top-up bought for a wanted package.
namespace hall::RechargeRules {

// The unit picture beside a bonus badge.
enum class BadgeUnit { None, Thousand, TenThousand, HundredMillion };

struct Badge {
    bool shown = false;
    BadgeUnit unit = BadgeUnit::None;
    std::string number;  // what extra_count shows
    bool operator==(const Badge&) const = default;
};

// The badge of an `extraCount2` (a text of decimal digits, or a whole
// number). Absent, "0", empty or anything but digits: no badge.
Badge bonusBadge(const nlohmann::json& extraCount2);
// The unit's picture ("" for none).
const char* badgeUnitImage(BadgeUnit unit);

// The VB price of a package record, when it has one (`vb` present and not "").
std::optional<int64_t> vbPriceOf(const nlohmann::json& package);
// A money price as shown: 6.00 shows "6", 6.5 shows "6.5".
std::string priceText(const nlohmann::json& price);

// The road of a buy click with a package, for a VB balance.
enum class BuyRoad { VbPurchase, TopUp, Money };
BuyRoad buyRoad(const nlohmann::json& package, int64_t gold);

// What a pay result shows.
struct PayOutcome {
    enum class Show { Toast, Box, NowPaying };
    Show show = Show::Box;
    std::string text;
    bool success = false;  // the success analytics id is logged
    bool failure = false;  // the failure analytics id is logged
};
// `message` is the result's message; nothing when the plug-in gave none.
// `replaced` is set for the result of an order re-delivery.
PayOutcome payOutcome(int code, const std::optional<std::string>& message, bool replaced);

// One panel's VB top-up: the wanted package that a VB package is bought for,
// the paying flag, and the payment (by its request token) that the panel
// waits on.
class TopUp {
public:
    // Every buy click starts afresh.
    void startBuyClick();
    // The top-up branch: the package to buy once the VB is credited.
    void want(nlohmann::json package) { _wanted = std::move(package); }
    // The confirmation's OK, or the chooser opened.
    void raisePaying() { _paying = true; }
    // A payment of this panel has started with this token.
    void paymentStarted(int64_t token);
    // A chooser closed. Before any payment started from it, the top-up ends;
    // a payment already under way still completes on its credit.
    void chooserClosed();
    // A pay result. False when it belongs to another request (another
    // screen's, or an earlier one of this panel). A failed or cancelled
    // payment ends the top-up.
    bool payResult(int64_t token, int code);
    // A user update: the wanted package to buy now, when the VB balance was
    // updated and covers it while the top-up is pending. The top-up ends then.
    std::optional<nlohmann::json> creditArrived(bool goldUpdated, int64_t gold);

    bool paying() const { return _paying; }
    const std::optional<nlohmann::json>& wanted() const { return _wanted; }
    int64_t token() const { return _token; }

private:
    void end();

    std::optional<nlohmann::json> _wanted;
    bool _paying = false;
    int64_t _token = 0;
};

}  // namespace hall::RechargeRules
