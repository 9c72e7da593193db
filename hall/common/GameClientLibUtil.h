#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hall/services/HallServices.h"

namespace hall {

// Stateless helpers shared by the hall screens and the card table.
namespace GameClientLibUtil {

// Unit -1: `value` is the amount itself; 0: ten-thousands; 1: hundred-millions.
struct WealthText {
    std::string value;
    int unit = -1;
    bool operator==(const WealthText&) const = default;
};
WealthText wealthConvertion(int64_t amount);

// An amount as the card table writes it, unit word included: above
// 100,000,000 in hundred-millions ("%5.2f亿"), else above 10,000 in
// ten-thousands ("%5.2f万"), else the whole number. Both bounds are
// exclusive, so 100,000,000 reads "10000.00万"; the number is padded on the
// left to five characters (" 1.50万"); a negative amount is the plain number.
std::string amountText(int64_t amount);

// digits[0] is the least significant digit (position 1); count == digits.size().
struct DigitRecord {
    std::vector<int> digits;
    int count = 0;
};
DigitRecord resolveNumber(double value);
DigitRecord resolveNumber(std::string_view digits);

std::string encodeUrl(std::string_view text);
std::string decodeUrl(std::string_view text);
std::map<std::string, std::string> parseKeyValueString(std::string_view text);
std::vector<std::string> StringSplit(std::string_view text, std::string_view separator, bool keepEmpty = false,
                                     bool keepSeparator = false);

// Display width: ASCII 1, any multi-byte UTF-8 character 2.
std::string getShortName(std::string_view text, int maxWidth = 12, std::optional<int> cutWidth = std::nullopt);
inline std::string getShortName(const char* text, int maxWidth = 12, std::optional<int> cutWidth = std::nullopt) {
    return getShortName(std::string_view(text), maxWidth, cutWidth);
}
inline std::string getShortName(const std::string& text, int maxWidth = 12,
                                std::optional<int> cutWidth = std::nullopt) {
    return getShortName(std::string_view(text), maxWidth, cutWidth);
}
std::optional<std::string> getShortName(const std::optional<std::string>& text, int maxWidth = 12,
                                        std::optional<int> cutWidth = std::nullopt);

// Reward entries: {wealth, img, name, ignoreImg[, type, id]}; an omitted
// argument leaves its field out.
void rewardConfig(nlohmann::json& list, const nlohmann::json& amount, std::optional<std::string> icon = std::nullopt,
                  std::optional<std::string> name = std::nullopt, std::optional<bool> ignoreImg = std::nullopt);
void mailRewardConfig(nlohmann::json& list, int64_t amount, std::optional<std::string> icon,
                      std::optional<std::string> name, std::optional<bool> ignoreImg, int type, int64_t id);

inline constexpr const char* DEFAULT_REWARD_ICON = "images/Package3/default.png";

// Resource helpers that go through the hall's services (files, native
// objects); readJsonToTable is beside the services.
nlohmann::json loadXml(const HallServices& services, const std::string& path);
std::pair<std::string, std::string> getRewardIconPathAndName(const HallServices& services, int type, int64_t itemId,
                                                             std::optional<std::string> name = std::nullopt);

}  // namespace GameClientLibUtil
}  // namespace hall
