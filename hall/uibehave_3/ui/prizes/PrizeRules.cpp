/*
 * Holds the prize screens' decisions and data reading as free functions without state of their
 * own, so they depend on little beyond their arguments. Loosely typed JSON goes through intField
 * and textField, which turn missing or ill-typed values into nullopt or an empty string instead of
 * throwing. The picture lookups and the province, city and district lists build on these and on
 * listOf, so malformed tables lead to empty results.
 */
#include "hall/uibehave_3/ui/prizes/PrizeRules.h"

#include <charconv>

#include "engine/text/Clock.h"
#include "hall/common/FormKit.h"

namespace hall::PrizeRules {

using nlohmann::json;

int pageCount(int64_t totalNum) {
    if (totalNum <= 0) return 0;
    // Rounds up: kPageSize items make 1 page, kPageSize + 1 make 2.
    return static_cast<int>((totalNum + kPageSize - 1) / kPageSize);
}

float scrollPercent(std::optional<int> curPage, int itemCount) {
    if (!curPage || *curPage <= 0 || itemCount <= 0) return 0.0f;
    const double before = static_cast<double>(*curPage - 1) * kPageSize;
    // The share of the list lying before the current page. On page 3, half a page of items gives 2
    // / 2.5, or 80 percent; a full page gives 2 / 3, about 66.7. Page 1 gives 0 either way.
    if (itemCount % kPageSize != 0) return static_cast<float>(before / (before + itemCount) * 100.0);
    return static_cast<float>(static_cast<double>(*curPage - 1) / *curPage * 100.0);
}

// The order matters: wealth and diamonds go through without a phone, every other type needs one
// bound first, and only then are goods sent on to the address form.
ExchangeRoad exchangeRoad(int prizeType, bool phoneBound) {
    if (prizeType == Wealth || prizeType == Diamonds) return ExchangeRoad::ExchangeNow;
    if (!phoneBound) return ExchangeRoad::BindPhone;
    return prizeType == Goods ? ExchangeRoad::Addressee : ExchangeRoad::ExchangeNow;
}

std::string typeFallbackImage(int prizeType) {
    switch (prizeType) {
        case Wealth:
            return "images/Misc3/wealth_img.png";
        case PhoneTopUp:
            return "prize/telephone_fare.png";
        case Diamonds:
            return "images/Misc3/diamond_img.png";
        default:
            return "";
    }
}

namespace {

// Accepts either a bare array or an object holding the array under name. The result refers into
// table or to a static empty array, so table must outlive it.
const json& listOf(const json& table, const char* name) {
    static const json empty = json::array();
    if (table.is_array()) return table;
    if (!table.is_object()) return empty;
    auto it = table.find(name);
    return it != table.end() && it->is_array() ? *it : empty;
}

}  // namespace

AwardLook awardLook(const json& awards, int64_t templateId, std::optional<int> prizeType) {
    AwardLook look;
    for (const json& entry : listOf(awards, "awards")) {
        // An entry without a readable id compares unequal and is skipped; the first match ends the
        // search.
        if (intField(entry, "id") != templateId) continue;
        look.image = textField(entry, "imagePath");
        // Only a JSON true counts as hot; 1 or "true" does not.
        look.hot = entry.is_object() && entry.value("hot", json(false)) == json(true);
        break;
    }
    // The fallback covers both an unknown template and an entry without a picture, but only if the
    // caller gave a type.
    if (look.image.empty() && prizeType) look.image = typeFallbackImage(*prizeType);
    return look;
}

std::string prizeImage(const json& prizes, int64_t templateId) {
    for (const json& entry : listOf(prizes, "prizes")) {
        if (intField(entry, "prizeId") == templateId) return textField(entry, "img");
    }
    return "";
}

std::string recordTime(std::time_t t) {
    return engine::Clock::formatLocal("%Y-%m-%d %X", t);
}

std::string expiryText(std::optional<std::time_t> expireTime) {
    return expireTime ? engine::Clock::formatLocal("%Y.%m.%d", *expireTime) : "无";
}

bool isExpired(std::optional<std::time_t> expireTime, std::time_t now) {
    // The expiry second itself still counts as valid: an expiry of 1000 is expired from 1001 on.
    // No expiry time means never expired.
    return expireTime && *expireTime < now;
}

// Fractions are cut towards zero, so 12.9 gives 12. A string must be a whole decimal number that
// fits: "42" gives 42, while "42a", " 42" and "" give nullopt.
std::optional<int64_t> intField(const json& record, const char* name) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(name);
    if (it == record.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) return static_cast<int64_t>(it->get<double>());
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        int64_t n = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) return n;
    }
    return std::nullopt;
}

// Integers become decimal text; fractions, booleans, null and nested values give an empty string.
std::string textField(const json& record, const char* name) {
    if (!record.is_object()) return "";
    auto it = record.find(name);
    if (it == record.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    return "";
}

// Both the transport flag and a JSON true in IsSuccess are needed.
bool succeeded(bool ok, const json& answer) {
    return ok && answer.is_object() && answer.value("IsSuccess", json(false)) == json(true);
}

std::string messageOf(const json& answer) {
    return textField(answer, "Message");
}

// Returns the text key of the first problem, or nullptr if there is none. One filled place field
// is enough, and completeness is tested before the phone's length.
const char* checkAddressee(const Addressee& a) {
    const bool noPlace = a.address.empty() && a.province.empty() && a.city.empty() && a.district.empty();
    if (a.name.empty() || a.phone.empty() || noPlace) return "STRING_INFOR_INCOMPLETE";
    if (FormKit::utf8Length(a.phone) < FormKit::kPhoneNumberLength) return "STRING_WRONG_MOBILE_NUMBER";
    return nullptr;
}

std::string receiverAddress(const Addressee& a) {
    return a.province + a.city + a.district + a.address;
}

namespace {

// Only the first country in the table is used.
const json& firstCountryProvinces(const json& geography) {
    const json& countries = listOf(geography, "Countries");
    static const json empty = json::array();
    if (countries.empty() || !countries[0].is_object()) return empty;
    return listOf(countries[0], "Provinces");
}

// The pointer refers into list and is valid only as long as that is; the first entry with the name
// wins.
const json* named(const json& list, const std::string& name) {
    for (const json& entry : list) {
        if (textField(entry, "Name") == name) return &entry;
    }
    return nullptr;
}

std::vector<std::string> names(const json& list) {
    std::vector<std::string> out;
    for (const json& entry : list) out.push_back(textField(entry, "Name"));
    return out;
}

}  // namespace

std::vector<std::string> provinces(const json& geography) {
    return names(firstCountryProvinces(geography));
}

std::vector<std::string> cities(const json& geography, const std::string& province) {
    const json* p = named(firstCountryProvinces(geography), province);
    return p ? names(listOf(*p, "Cities")) : std::vector<std::string>{};
}

// Each level is searched only within the one above, so a city name shared by two provinces
// resolves correctly. An unknown province or city gives an empty list.
std::vector<std::string> districts(const json& geography, const std::string& province, const std::string& city) {
    const json* p = named(firstCountryProvinces(geography), province);
    const json* c = p ? named(listOf(*p, "Cities"), city) : nullptr;
    return c ? names(listOf(*c, "Districts")) : std::vector<std::string>{};
}

}  // namespace hall::PrizeRules
