/*
 * Turns package records, balances and pay results into values the shop screens can draw or act on,
 * without touching a widget. Counts and prices come as JSON of loose type, so the readers accept
 * numbers as well as strings. TopUp is the part with state: a wanted package is recorded, a
 * payment is marked as started, and then either payResult() ends it on failure or cancel, or
 * creditArrived() hands the package back once the balance covers it.
 */
#include "hall/uibehave_3/ui/shop/RechargeRules.h"

#include <cstdio>

#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"

namespace hall::RechargeRules {

using nlohmann::json;

namespace {

// Gives the amount as bare digits: "00120" becomes "120", while "000", "-5", "1.5" and "" give
// nothing.
std::optional<std::string> digitsOf(const json& v) {
    std::string t;
    // The unsigned test comes first, so a value too large for int64_t is never converted to it.
    if (v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0)) {
        t = v.dump();
    } else if (v.is_string()) {
        t = v.get<std::string>();
    } else {
        return std::nullopt;
    }
    if (t.empty()) return std::nullopt;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // Leading zeros do not count as digits of the amount.
    const auto first = t.find_first_not_of('0');
    if (first == std::string::npos) return std::nullopt;
    return t.substr(first);
}

}  // namespace

Badge bonusBadge(const json& extraCount2) {
    const auto digits = digitsOf(extraCount2);
    if (!digits) return {};
    const size_t n = digits->size();
    if (n <= 3) return {true, BadgeUnit::None, *digits};
    // Four digits keep this default: "1500" shows 1.5 thousand. The tenth is cut, not rounded, so
    // "1990" shows 1.9.
    BadgeUnit unit = BadgeUnit::Thousand;
    size_t whole = 1;
    if (n >= 5 && n <= 8) {
        unit = BadgeUnit::TenThousand;
        // Leaves all but the last four digits: for n = 5 it is 4 % 4 + 1 = 1, for n = 8 it is 7 %
        // 4 + 1 = 4. So "12345678" shows 1234.5 ten-thousands.
        whole = (n - 1) % 4 + 1;
    } else if (n > 8) {
        // Hundred millions: every digit above them stays, however many.
        unit = BadgeUnit::HundredMillion;
        whole = n - 8;
    }
    // In each branch whole is less than n, so the digit at index whole, read next as the tenth,
    // exists.
    std::string number = digits->substr(0, whole);
    // Read as a number: a zero after the point goes.
    if (const char tenth = (*digits)[whole]; tenth != '0') number += std::string(".") + tenth;
    return {true, unit, number};
}

const char* badgeUnitImage(BadgeUnit unit) {
    switch (unit) {
        case BadgeUnit::Thousand: return "images/Recharge3/blue_qian.png";
        case BadgeUnit::TenThousand: return "images/Recharge3/blue_wan.png";
        case BadgeUnit::HundredMillion: return "images/Recharge3/blue_yi.png";
        case BadgeUnit::None: break;
    }
    return "";
}

std::optional<int64_t> vbPriceOf(const json& package) {
    if (!package.is_object()) return std::nullopt;
    auto it = package.find("vb");
    if (it == package.end() || it->is_null()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    // A fractional price is cut towards zero: 12.9 counts as 12.
    if (it->is_number_float()) return static_cast<int64_t>(it->get<double>());
    if (!it->is_string()) return std::nullopt;
    const std::string t = it->get<std::string>();
    // Eighteen digits stay below the int64_t limit of about 9.22e18, so the sum below cannot
    // overflow.
    if (t.empty() || t.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : t) {
        // One foreign character rejects the whole text: "12.5" has no VB price, and buyRoad() then
        // answers Money.
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string priceText(const json& price) {
    double v = 0;
    if (price.is_number()) {
        v = price.get<double>();
    } else if (price.is_string()) {
        const std::string t = price.get<std::string>();
        char* end = nullptr;
        v = std::strtod(t.c_str(), &end);
        // Text with no number at its front is shown unchanged. Otherwise only the leading number
        // counts: "6.50 each" gives "6.5".
        if (end == t.c_str()) return t;
    } else {
        return "";
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    // Two decimals are printed, so the stripping of zeros stops at the point: "100.00" becomes
    // "100." and then "100", never "1".
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

BuyRoad buyRoad(const json& package, int64_t gold) {
    const auto vb = vbPriceOf(package);
    if (!vb) return BuyRoad::Money;
    // An exact match is enough: a price of 50 takes VbPurchase with a balance of 50 and TopUp with
    // 49.
    return *vb <= gold ? BuyRoad::VbPurchase : BuyRoad::TopUp;
}

PayOutcome payOutcome(int code, const std::optional<std::string>& message, bool replaced) {
    using namespace HallConstants;
    PayOutcome out;
    const char* key = nullptr;
    switch (code) {
        case kPaySuccess:
            out.show = PayOutcome::Show::Toast;
            out.success = true;
            out.text = ClientString::get(replaced ? "STRING_REPLACE_ORDER_SUCCESS" : "STRING_PAY_SUCCESS");
            // Success and now-paying return here, so the plug-in's message never replaces their
            // texts.
            return out;
        case kPayNowPaying:
            out.show = PayOutcome::Show::NowPaying;
            out.text = ClientString::get("STRING_PAY_NOW_PAYING");
            return out;
        case kPayNetworkError: key = "STRING_PAY_NETWORK_ERROR"; break;
        case kPayCancel: key = "STRING_PAY_CANCEL"; break;
        case kPayProductionInforIncomplete: key = "STRING_PAY_PRODUCTION_INFOR_INCOMPLETE"; break;
        case kPayFail:
            key = "STRING_PAY_FAIL";
            out.failure = true;
            break;
        default: break;  // time-out, the init results, recharge-success: no text of their own
    }
    out.text = key ? ClientString::get(key) : std::string();
    // A missing message and an empty one differ: missing puts the general data error over the
    // code's text, empty keeps the code's text, and anything else replaces it.
    if (!message) {
        out.text = ClientString::get("STRING_FAILED_TO_GET_DATA");
    } else if (!message->empty()) {
        out.text = *message;
    }
    return out;
}

void TopUp::startBuyClick() {
    // The paying flag and token stay, so payResult() still recognises a payment under way;
    // creditArrived() gives nothing until a new package is wanted.
    _wanted.reset();
}

void TopUp::paymentStarted(int64_t token) {
    _paying = true;
    _token = token;
}

void TopUp::chooserClosed() {
    // A token other than 0 means a payment has started, and its credit may still come after the
    // chooser is gone.
    if (_token != 0) return;
    _paying = false;
    _wanted.reset();
}

bool TopUp::payResult(int64_t token, int code) {
    // 0 stands for no payment. Without the first test a result carrying 0 would match an idle
    // top-up.
    if (token == 0 || token != _token) return false;
    // Other codes, success included, change nothing: the purchase waits for the credit, not for
    // the pay result.
    if (code == HallConstants::kPayFail || code == HallConstants::kPayCancel) end();
    return true;
}

std::optional<json> TopUp::creditArrived(bool goldUpdated, int64_t gold) {
    if (!goldUpdated || !_paying || !_wanted) return std::nullopt;
    const auto vb = vbPriceOf(*_wanted);
    if (!vb || *vb > gold) return std::nullopt;
    // Copied before end() clears it. Ending the top-up here also keeps a second user update from
    // buying the package again.
    json buy = *_wanted;
    end();
    return buy;
}

void TopUp::end() {
    _wanted.reset();
    _paying = false;
    _token = 0;
}

}  // namespace hall::RechargeRules
