/*
 * Turns untrusted text and JSON fields into checked numbers and display texts for the auction
 * dialogs, and decides what a listing row shows. Nothing here keeps state, so each result depends
 * on the arguments alone. wholeNumber is the base of the typed, shown and JSON text parsing. The
 * typed functions correct what they can, while the sell functions refuse whatever is out of
 * bounds.
 */
#include "hall/uibehave_3/ui/auction/AuctionRules.h"

#include <charconv>

#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/HallConstants.h"

namespace hall::AuctionRules {

using nlohmann::json;

namespace {
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// The search goes on behind the inserted text, so a replacement that contains the placeholder
// cannot loop forever. Callers pass fixed, non-empty placeholders.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}
}  // namespace

std::optional<std::string> orderCodeIn(std::string_view text) {
    // An arrow without a code behind it is skipped and the search goes on. "x->12 ->AB34CD" gives
    // "AB34": the first arrow has no letters after it, and the code stops at the first character
    // after its digits.
    for (size_t p = text.find("->"); p != std::string_view::npos; p = text.find("->", p + 2)) {
        size_t i = p + 2;
        const size_t start = i;
        while (i < text.size() && isLetter(text[i])) ++i;
        if (i == start) continue;
        const size_t letters = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        if (i == letters) continue;
        return std::string(text.substr(start, i - start));
    }
    return std::nullopt;
}

// With expireTime 100, a listing in the selling state is live at 99, neither at 100 and overdue at
// 101. A sold listing can be shown as sold, as purchase or as neither, depending on which side
// myId is.
RowLook rowLook(int64_t status, int64_t expireTime, int64_t now, int64_t sellerId, int64_t buyerId, int64_t myId) {
    RowLook look;
    const bool selling = status == HallConstants::AUCTION_ITEM_STATE_SELLING;
    const bool sold = status == HallConstants::AUCTION_ITEM_STATE_SOLD;
    // At the very second of expiry a listing is neither live nor overdue.
    look.selling = selling && now < expireTime;
    look.overdue = status == HallConstants::AUCTION_ITEM_STATE_CANCEL || (selling && expireTime < now);
    look.sold = sold && sellerId == myId;
    look.purchase = sold && buyerId == myId;
    look.details = sold;
    look.revoke = look.selling;
    return look;
}

std::optional<int64_t> wholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars would accept a leading minus, so non-digits are turned away first.
    for (char c : text)
        if (!isDigit(c)) return std::nullopt;
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// Never below 1, even for an empty stock: 0 gives 1, 5 gives 5 and 150 gives 99.
int64_t countLimit(int64_t stock) {
    return stock < kMaxCount ? (stock < 1 ? 1 : stock) : kMaxCount;
}

int64_t typedCount(std::string_view typed, int64_t stock) {
    const auto n = wholeNumber(typed);
    if (!n || *n <= 0) return 1;
    return *n > countLimit(stock) ? countLimit(stock) : *n;
}

// "" gives 100000, "0" gives nothing, "007" gives 7, and twenty nines give the cap.
std::optional<int64_t> typedPrice(std::string_view typed) {
    if (typed.empty()) return kFirstPrice;
    // A run of digits too long for 64 bits is above the cap too.
    bool digits = true;
    for (char c : typed) digits = digits && isDigit(c);
    if (!digits) return std::nullopt;
    const auto n = wholeNumber(typed);
    if (!n) return kMaxPrice;
    if (*n < kMinPrice) return std::nullopt;
    return *n > kMaxPrice ? kMaxPrice : *n;
}

int64_t steppedPrice(int64_t price, int64_t step) {
    if (price < 0) price = 0;
    if (step < 0) step = 0;
    // The cap is compared by subtraction, so the sum is formed only when it fits. From 9999800000
    // a step of 500000 lands on 9999999999.
    return price > kMaxPrice - step ? kMaxPrice : price + step;
}

std::optional<int64_t> sellPrice(std::string_view shown) {
    const auto n = wholeNumber(shown);
    if (!n || *n < kMinPrice || *n > kMaxPrice) return std::nullopt;
    return n;
}

std::optional<int64_t> sellCount(std::string_view shown, int64_t stock) {
    const auto n = wholeNumber(shown);
    if (!n || *n < 1 || *n > countLimit(stock)) return std::nullopt;
    return n;
}

std::string shareText(std::string text, const std::string& gameName, const std::string& code) {
    replaceAll(text, "$GameName$", gameName);
    replaceAll(text, "$OrderNumber$", code);
    return text;
}

std::string priceText(int64_t price) {
    const auto w = GameClientLibUtil::wealthConvertion(price);
    if (w.unit == 0) return w.value + "万";
    if (w.unit == 1) return w.value + "亿";
    return w.value;
}

int64_t intOf(const json& record, const char* key, int64_t fallback) {
    if (!record.is_object()) return fallback;
    const auto it = record.find(key);
    if (it == record.end()) return fallback;
    // Floats lose their fraction (2.9 gives 2). Text goes through wholeNumber, so "12" gives 12
    // but "-5" gives the fallback.
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) return static_cast<int64_t>(it->get<double>());
    if (it->is_string()) return wholeNumber(it->get_ref<const std::string&>()).value_or(fallback);
    return fallback;
}

std::string textOf(const json& record, const char* key) {
    if (!record.is_object()) return {};
    const auto it = record.find(key);
    if (it == record.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    if (it->is_number()) return it->dump();
    return {};
}

bool isSuccess(bool ok, const json& answer) {
    // Only a JSON true counts; 1 or "true" does not. The object check comes first because value()
    // throws on other types.
    return ok && answer.is_object() && answer.value("IsSuccess", json(false)) == json(true);
}

std::string messageOf(const json& answer) {
    return textOf(answer, "Message");
}

}  // namespace hall::AuctionRules
