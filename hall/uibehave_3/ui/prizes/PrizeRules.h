#pragma once

#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The rules of the prize screens (exchange centre, prize details, addressee
// form, prize claim), apart from the screens so that each is tested by a table.
namespace hall::PrizeRules {

inline constexpr int kPageSize = 20;

// Pages of a list of `totalNum` items, 20 a page; a missing or negative
// count has no pages.
int pageCount(int64_t totalNum);

// Where the list jumps after page `curPage` with `itemCount` items was added:
// the start of that page as a percent of the whole list. A page index of 0 or
// none (or a page with no items) is the top.
float scrollPercent(std::optional<int> curPage, int itemCount);

// The prize types the web API sends.
enum PrizeType : int { Goods = 0, Wealth = 1, PhoneTopUp = 5, Diamonds = 6 };

// What a confirmed exchange of a template does next.
enum class ExchangeRoad {
    BindPhone,   // ask for a phone binding first
    Addressee,   // the addressee form sends the exchange
    ExchangeNow  // the exchange is sent at once
};
// A template needs a bound phone unless it is wealth or diamonds; goods go
// through the addressee form.
ExchangeRoad exchangeRoad(int prizeType, bool phoneBound);
// The picture a prize type stands in with when the award list has none.
std::string typeFallbackImage(int prizeType);

struct AwardLook {
    std::string image;
    bool hot = true;  // a template the award list does not name shows the badge
};
// The award list's picture and hot badge of a template; without a picture
// (or with an empty one) the type's fallback, when a type is given.
AwardLook awardLook(const nlohmann::json& awards, int64_t templateId, std::optional<int> prizeType);
// The prize list's picture of a template; "" when it is not listed.
std::string prizeImage(const nlohmann::json& prizes, int64_t templateId);

// A record's exchange time: "%Y-%m-%d %X" in local time.
std::string recordTime(std::time_t t);
// The expiry of an owned prize, "%Y.%m.%d", or "无" when it does not expire.
std::string expiryText(std::optional<std::time_t> expireTime);
// Expired once the expiry is earlier than now; the second itself still counts.
bool isExpired(std::optional<std::time_t> expireTime, std::time_t now);

// --- Web answer fields ---------------------------------------------------------------

// A number sent as a number or as a decimal text; anything else is none.
std::optional<int64_t> intField(const nlohmann::json& record, const char* name);
std::string textField(const nlohmann::json& record, const char* name);
// A list answer is usable when it is an object whose "IsSuccess" is exactly true.
bool succeeded(bool ok, const nlohmann::json& answer);
// The answer's "Message", or "" when it has none.
std::string messageOf(const nlohmann::json& answer);

// --- Addressee form -------------------------------------------------------------------

struct Addressee {
    std::string address, name, phone, province, city, district;
};
// The form's checks in order; the first that fails gives its toast (a
// ClientString key), nullptr when the form may be sent.
const char* checkAddressee(const Addressee& a);
// Province, city, district and street address joined with no separator.
std::string receiverAddress(const Addressee& a);

// Names of the pickers' rows, in file order, from the first country of the
// geography table; an unknown province or city gives no rows.
std::vector<std::string> provinces(const nlohmann::json& geography);
std::vector<std::string> cities(const nlohmann::json& geography, const std::string& province);
std::vector<std::string> districts(const nlohmann::json& geography, const std::string& province,
                                   const std::string& city);

}  // namespace hall::PrizeRules
