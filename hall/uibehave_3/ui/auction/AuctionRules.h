#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// What the auction house and its dialogs decide without widgets.
namespace hall::AuctionRules {

// The sell dialog's first price, in wealth.
inline constexpr int64_t kFirstPrice = 100000;
// The highest price a listing may ask: the largest number the price field's
// ten characters hold. Steps and typing stop there instead of wrapping.
inline constexpr int64_t kMaxPrice = 9999999999;
inline constexpr int64_t kMinPrice = 1;
// No listing sells more than this many items at once.
inline constexpr int64_t kMaxCount = 99;
inline constexpr int kCountChars = 2;
inline constexpr int kPriceChars = 10;
// What price_btn_1..3 add to the shown price.
inline constexpr std::array<int64_t, 3> kPriceSteps{500000, 1000000, 5000000};

// The order code in a text (a shared text pasted back): the first "->" that
// is directly followed by one or more ASCII letters and then one or more
// digits; the code is those letters and digits. Nothing when there is none.
std::optional<std::string> orderCodeIn(std::string_view text);

// Which state pictures and buttons a row of my listings shows.
struct RowLook {
    bool selling = false, overdue = false, sold = false, purchase = false, details = false, revoke = false;
    bool operator==(const RowLook&) const = default;
};
RowLook rowLook(int64_t status, int64_t expireTime, int64_t now, int64_t sellerId, int64_t buyerId, int64_t myId);

// A text of digits alone as a number; nothing for anything else (empty,
// signs, spaces, letters) or a number that does not fit.
std::optional<int64_t> wholeNumber(std::string_view text);

// The highest count a sale of this stock may take: the stock, at most 99.
int64_t countLimit(int64_t stock);
// The count a typed text gives: nothing, 0 or less, or no number gives 1;
// above the limit gives the limit.
int64_t typedCount(std::string_view typed, int64_t stock);
// The price a typed text gives: nothing typed gives the first price; a whole
// number from 1 stands (capped at kMaxPrice); anything else (0, letters,
// a sign) is refused and gives nothing.
std::optional<int64_t> typedPrice(std::string_view typed);
// A price step added without passing the cap.
int64_t steppedPrice(int64_t price, int64_t step);
// The price or count a shown text sends: a whole number within its bounds,
// else nothing (the sale is refused).
std::optional<int64_t> sellPrice(std::string_view shown);
std::optional<int64_t> sellCount(std::string_view shown, int64_t stock);

// The shared text: every "$GameName$" and "$OrderNumber$" of the template
// filled in.
std::string shareText(std::string text, const std::string& gameName, const std::string& code);

// A price as a row shows it: the amount below 10000, else in ten-thousands
// with "万" or in hundred-millions with "亿".
std::string priceText(int64_t price);

// Fields of a web record: a number that may come as text (fallback for
// anything else), and what a value shows as text.
int64_t intOf(const nlohmann::json& record, const char* key, int64_t fallback = 0);
std::string textOf(const nlohmann::json& record, const char* key);
// A web answer that says it succeeded.
bool isSuccess(bool ok, const nlohmann::json& answer);
// The answer's Message when it is a text and not empty.
std::string messageOf(const nlohmann::json& answer);

}  // namespace hall::AuctionRules
