#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "native/Records.h"

// The item shop's decisions that need no screen: which items the shop lists,
// what a cell and the purchase dialog show for an item, the count controls,
// the refusals made before a purchase is sent, and the answer to a purchase
// result.
namespace hall::PropRules {

// A price counts when it is set and not 0.
inline bool priceSet(int64_t price) { return price != 0; }
inline bool hasAnyPrice(const native::ItemPrototype& p) { return priceSet(p.price) || priceSet(p.vbPrice); }

// The shop lists the rename card under its switch, or for a login that is not
// a WeChat one. (The user centre's package hides it in both cases: another rule.)
bool listsRenameCard(bool renameSwitchSet, bool wechatLogin);
// Whether the shop lists the item at all.
bool listed(const native::ItemPrototype& item, bool renameSwitchSet, bool wechatLogin);

// "items/img/%03d.png" of the image id.
std::string iconPath(int imageId);

// The amount of a shop cell: the wealth price when set, else the VB price.
enum class AmountUnit { None, TenThousand, HundredMillion };
struct CellAmount {
    bool wealth = false;  // priced in wealth (else in VB)
    std::string number;   // what price_text shows: 1.5, not 1.50
    AmountUnit unit = AmountUnit::None;
    bool buyable = true;  // false for an item with neither price
    bool operator==(const CellAmount&) const = default;
};
CellAmount cellAmount(const native::ItemPrototype& item);
// The unit's picture beside the amount ("" for none).
const char* amountUnitImage(AmountUnit unit);
// A number text without the zeros that end its fraction: "1.50" gives "1.5", "6.00" gives "6".
std::string trimFraction(std::string text);

// The purchase dialog's prices for a count.
struct PriceLine {
    bool shown = false;
    bool vb = false;     // the VB icon, else the wealth icon
    int64_t total = 0;   // count x unit price
    bool over = false;   // more than the balance: shown in red
    bool operator==(const PriceLine&) const = default;
};
struct Prices {
    PriceLine first, second;  // `or` shows with the second
    bool operator==(const Prices&) const = default;
};
Prices prices(const native::ItemPrototype& item, int count, int64_t wealth, int64_t gold);

// Which purchase buttons the dialog shows.
struct Buttons {
    bool vb = false;
    bool wealth = false;
    bool centred() const { return vb != wealth; }  // exactly one shows
    bool operator==(const Buttons&) const = default;
};
Buttons buttons(const native::ItemPrototype& item);

// The count, 1 to 99, and its two controls.
inline constexpr int kMinCount = 1;
inline constexpr int kMaxCount = 99;
struct Count {
    int count = kMinCount;
    bool addEnabled = true;
    bool reduceEnabled = false;
    bool operator==(const Count&) const = default;
};
Count reduce(int count);
Count add(int count);
// The count typed in the box (at most two characters): no number, or one of
// at most 1, gives 1.
Count typed(std::string_view text);

// A refusal made before anything is sent (a toast; the dialog stays open).
enum class Refusal { None, BigHornWealth, WechatRenameCard };
Refusal refusal(int itemId, int64_t wealth, bool android, bool wechatLogin);
// The refusal's ClientString key ("" for None).
const char* refusalKey(Refusal r);

// The answer to a purchase result.
struct ResultAnswer {
    enum class Show { Success, Toast, RechargeBox };
    Show show = Show::Toast;
    std::string text;           // the toast's or the box's text
    bool vbTab = false;         // the box's OK opens the VB tab (else the wealth tab)
};
// `vbListed`: the VB list offers a package.
ResultAnswer resultAnswer(int64_t code, bool vbListed);

}  // namespace hall::PropRules
