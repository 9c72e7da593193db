/*
 * Settles the item shop's rules as plain functions that keep no state between calls: catalogue
 * items, counts, balances and result codes go in, and small value structs or texts come out for
 * the screens to show. The count controls and the typed box share one clamp, so a count that comes
 * from them lies within 1 to 99 and carries matching button flags. The price functions share
 * priceSet, by which a price of 0 means that the item is not sold in that currency.
 */
#include "hall/uibehave_3/ui/shop/PropRules.h"

#include <cstdio>

#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "native/Defines.h"

namespace hall::PropRules {

bool listsRenameCard(bool renameSwitchSet, bool wechatLogin) {
    return renameSwitchSet || !wechatLogin;
}

bool listed(const native::ItemPrototype& item, bool renameSwitchSet, bool wechatLogin) {
    // The sale flag is tested first, so a rename card off sale stays hidden whatever its switch or
    // the login says.
    if (!item.onsale) return false;
    if (item.itemId == HallConstants::ITEM_RENAME_CARD) return listsRenameCard(renameSwitchSet, wechatLogin);
    return true;
}

// Pads to at least three digits: 7 gives items/img/007.png, while 1234 keeps its four. The longest
// int still fits the 32 bytes.
std::string iconPath(int imageId) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "items/img/%03d.png", imageId);
    return buf;
}

std::string trimFraction(std::string text) {
    const auto point = text.find('.');
    // Without a point the text returns as it is, which keeps the zeros of a whole number such as
    // "100".
    if (point == std::string::npos) return text;
    while (text.size() > point + 1 && text.back() == '0') text.pop_back();
    // "6.00" has shrunk to "6." here, so the bare point goes too; "1.50" stopped at "1.5" and
    // keeps its point.
    if (text.size() == point + 1) text.pop_back();
    return text;
}

CellAmount cellAmount(const native::ItemPrototype& item) {
    CellAmount out;
    out.wealth = priceSet(item.price);
    out.buyable = hasAnyPrice(item);
    // With neither price the number stays empty and the unit None, so callers check buyable before
    // they show an amount.
    if (!out.buyable) return out;
    const auto text = GameClientLibUtil::wealthConvertion(out.wealth ? item.price : item.vbPrice);
    out.number = trimFraction(text.value);
    out.unit = text.unit == 0 ? AmountUnit::TenThousand : text.unit == 1 ? AmountUnit::HundredMillion : AmountUnit::None;
    return out;
}

const char* amountUnitImage(AmountUnit unit) {
    switch (unit) {
        case AmountUnit::TenThousand: return "images/RechargeFull3/wan.png";
        case AmountUnit::HundredMillion: return "images/RechargeFull3/yi.png";
        case AmountUnit::None: break;
    }
    return "";
}

namespace {

// count x unit, held at the largest amount rather than wrapping round.
int64_t total(int64_t unit, int count) {
    int64_t out = 0;
    if (__builtin_mul_overflow(unit, int64_t(count), &out)) return INT64_MAX;
    return out;
}

PriceLine line(bool vb, int64_t unit, int count, int64_t balance) {
    PriceLine l;
    l.shown = true;
    l.vb = vb;
    l.total = total(unit, count);
    // Strictly more: 3 x 200 against a balance of 600 is not over, against 599 it is.
    l.over = l.total > balance;
    return l;
}

// The flags come from the clamped count, not from the argument: add(99) asks for 100, gets 99 back
// and has its add control disabled.
Count clamp(int count) {
    Count c;
    c.count = count < kMinCount ? kMinCount : count > kMaxCount ? kMaxCount : count;
    c.addEnabled = c.count < kMaxCount;
    c.reduceEnabled = c.count > kMinCount;
    return c;
}

}  // namespace

// Wealth takes the first line when it is set. An item with only a VB price moves it up to the
// first line, so the second is shown only when both prices are set.
Prices prices(const native::ItemPrototype& item, int count, int64_t wealth, int64_t gold) {
    Prices p;
    if (priceSet(item.price)) {
        p.first = line(false, item.price, count, wealth);
        if (priceSet(item.vbPrice)) p.second = line(true, item.vbPrice, count, gold);
    } else if (priceSet(item.vbPrice)) {
        p.first = line(true, item.vbPrice, count, gold);
    }
    return p;
}

Buttons buttons(const native::ItemPrototype& item) {
    return Buttons{priceSet(item.vbPrice), priceSet(item.price)};
}

Count reduce(int count) {
    return clamp(count - 1);
}

Count add(int count) {
    return clamp(count + 1);
}

// One character that is not a digit voids the whole text: "5a" and "-3" give 1, as does the empty
// text. "07" gives 7, and "0" is raised to 1 by the clamp.
Count typed(std::string_view text) {
    int n = 0;
    bool digits = !text.empty();
    for (char ch : text) {
        if (ch < '0' || ch > '9') {
            digits = false;
            break;
        }
        n = n * 10 + (ch - '0');
        // Held inside the loop, n is at most 99 x 10 + 9 = 999 before the test, so a text of any
        // length cannot overflow the int.
        if (n > kMaxCount) n = kMaxCount;  // the box holds two characters; more is held at 99
    }
    return clamp(digits ? n : kMinCount);
}

Refusal refusal(int itemId, int64_t wealth, bool android, bool wechatLogin) {
    // Wealth equal to the minimum passes; only less is refused.
    if (itemId == HallConstants::ITEM_BIG_HORN && wealth < HallConstants::BUY_BIG_HORN_MIN_WEALITH)
        return Refusal::BigHornWealth;
    if (itemId == HallConstants::ITEM_RENAME_CARD && android && wechatLogin) return Refusal::WechatRenameCard;
    return Refusal::None;
}

const char* refusalKey(Refusal r) {
    switch (r) {
        case Refusal::BigHornWealth: return "STRING_NO_ENOUGH_WEALTH_BUY_BIG_HORN";
        case Refusal::WechatRenameCard: return "STRING_WECHAT_USER_BUY_RENAME_CARD";
        case Refusal::None: break;
    }
    return "";
}

// Show starts as Toast, so the plain failures set only their text. Success leaves the text empty.
ResultAnswer resultAnswer(int64_t code, bool vbListed) {
    using namespace native::BuyItemResult;
    ResultAnswer a;
    switch (code) {
        case BUY_ITEM_ERR_SUCCESS:
            a.show = ResultAnswer::Show::Success;
            return a;
        case BUY_ITEM_ERR_CANT_FIND: a.text = ClientString::get("STRING_ITEM_NO_FIND"); return a;
        case BUY_ITEM_ERR_WEALTH_LOCKED: a.text = ClientString::get("STRING_DEPOSIT_WEALTH_ERR_LOCKED"); return a;
        case BUY_ITEM_ERR_DENYED: a.text = ClientString::get("STRING_AUCTION_BUY_PROPS_FAIL"); return a;
        // vbTab stays false here, so the box's OK leads to the wealth tab.
        case BUY_ITEM_ERR_NOT_ENOUGH_WEALTH:
            a.show = ResultAnswer::Show::RechargeBox;
            a.text = ClientString::get("STRING_WEALTH_NOT_ENOUGH_RECHARGE");
            return a;
        case BUY_ITEM_ERR_NOT_ENOUGH_VB:
            a.show = ResultAnswer::Show::RechargeBox;
            a.text = ClientString::get("STRING_VB_NOT_ENOUGH_RECHARGE");
            // With no VB package listed, OK falls back to the wealth tab even though VB is what
            // ran short.
            a.vbTab = vbListed;
            return a;
        default: break;
    }
    // A code the table does not know still says that the purchase failed, and which code it was.
    a.text = ClientString::replacePlaceholder(ClientString::get("STRING_BUY_ITEM_ERR_CODE"), "Code",
                                              std::to_string(code));
    return a;
}

}  // namespace hall::PropRules
