#include "hall/common/GameClientLibUtil.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/text/Codecs.h"
#include "hall/common/FormKit.h"
#include "hall/services/HallServices.h"
#include "hall/uibehave_3/config/ClientString.h"

namespace hall::GameClientLibUtil {

namespace {

std::string formatDecimals(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The whole part, a point and four digits, then shown with two decimals, or
// one when that text is longer than 7 characters.
std::string roundedText(int64_t whole, int64_t fourDigits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld.%04lld", static_cast<long long>(whole), static_cast<long long>(fourDigits));
    const std::string text = buf;
    return formatDecimals(std::strtod(text.c_str(), nullptr), text.size() > 7 ? 1 : 2);
}

}  // namespace

WealthText wealthConvertion(int64_t amount) {
    if (amount < 0) amount = 0;  // every amount shown through here is 0 or more
    const int64_t t = amount / 10000;
    const int64_t r = amount % 10000;
    if (t == 0) return {std::to_string(amount), -1};
    const int64_t y = t / 10000;
    const int64_t s = t % 10000;
    if (y > 0) return {roundedText(y, s), 1};
    // The unit follows the amount, not the rounded text: 99,999,999 stays in
    // ten-thousands as "10000.0".
    return {roundedText(t, r), 0};
}

std::string amountText(int64_t amount) {
    char buf[64];
    if (amount > 100000000) {
        std::snprintf(buf, sizeof buf, "%5.2f亿", static_cast<double>(amount) / 100000000.0);
    } else if (amount > 10000) {
        std::snprintf(buf, sizeof buf, "%5.2f万", static_cast<double>(amount) / 10000.0);
    } else {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(amount));
    }
    return buf;
}

DigitRecord resolveNumber(double value) {
    DigitRecord rec;
    if (!std::isfinite(value)) {
        rec.digits = {0};
        rec.count = 1;
        return rec;
    }
    // Digits of the magnitude: a sign is not a digit.
    auto v = static_cast<long long>(std::fabs(std::trunc(value)));
    const int count = static_cast<int>(std::to_string(v).size());
    for (int i = 0; i < count; ++i) {
        rec.digits.push_back(static_cast<int>(v % 10));
        v /= 10;
    }
    rec.count = count;
    return rec;
}

DigitRecord resolveNumber(std::string_view digits) {
    return resolveNumber(std::strtod(std::string(digits).c_str(), nullptr));
}

std::string encodeUrl(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-' || c == '*';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string decodeUrl(std::string_view text) {
    return engine::decodeForm(text);
}

std::map<std::string, std::string> parseKeyValueString(std::string_view text) {
    std::map<std::string, std::string> out;
    auto plain = [](char c) { return c != '&' && c != '='; };
    size_t i = 0;
    while (i < text.size()) {
        size_t k = i;
        while (k < text.size() && plain(text[k])) ++k;
        if (k > i && k < text.size() && text[k] == '=') {
            size_t v = k + 1;
            while (v < text.size() && plain(text[v])) ++v;
            if (v > k + 1) {
                std::string key(text.substr(i, k - i));
                std::string value(text.substr(k + 1, v - k - 1));
                if (key == "url") value = decodeUrl(value);
                out[key] = std::move(value);
                i = v;
                continue;
            }
        }
        // A run that is no pair is skipped whole: any later start inside it
        // ends at the same delimiter and fails the same way, and rescanning
        // it from each of its characters made a long text take quadratic time.
        i = k > i ? k : i + 1;
    }
    return out;
}

std::vector<std::string> StringSplit(std::string_view text, std::string_view separator, bool keepEmpty,
                                     bool keepSeparator) {
    std::vector<std::string> parts;
    if (separator.empty()) {
        if (!text.empty() || keepEmpty) parts.emplace_back(text);
        return parts;
    }
    std::string_view rest = text;
    while (true) {
        const size_t pos = rest.find(separator);
        if (pos == std::string_view::npos) {
            if (!rest.empty() || keepEmpty) parts.emplace_back(rest);
            return parts;
        }
        if (pos > 0 || keepEmpty) parts.emplace_back(rest.substr(0, pos));
        if (keepSeparator) parts.emplace_back(separator);
        rest = rest.substr(pos + separator.size());
    }
}

std::string getShortName(std::string_view text, int maxWidth, std::optional<int> cutWidth) {
    const int cut = cutWidth.value_or(maxWidth - 3);
    if (FormKit::displayWidth(text) <= maxWidth) return std::string(text);
    std::string out;
    int width = 0;
    for (const auto& c : FormKit::utf8Chars(text)) {
        out.append(text.substr(c.start, c.length));
        width += c.width;
        if (width >= cut) break;
    }
    return out + "..";
}

std::optional<std::string> getShortName(const std::optional<std::string>& text, int maxWidth,
                                        std::optional<int> cutWidth) {
    if (!text) return std::nullopt;
    return getShortName(std::string_view(*text), maxWidth, cutWidth);
}

void rewardConfig(nlohmann::json& list, const nlohmann::json& amount, std::optional<std::string> icon,
                  std::optional<std::string> name, std::optional<bool> ignoreImg) {
    if (!list.is_array()) list = nlohmann::json::array();
    nlohmann::json entry = nlohmann::json::object();
    if (!amount.is_null()) entry["wealth"] = amount;
    if (icon) entry["img"] = *icon;
    if (name) entry["name"] = *name;
    if (ignoreImg) entry["ignoreImg"] = *ignoreImg;
    list.push_back(std::move(entry));
}

void mailRewardConfig(nlohmann::json& list, int64_t amount, std::optional<std::string> icon,
                      std::optional<std::string> name, std::optional<bool> ignoreImg, int type, int64_t id) {
    if (!list.is_array()) list = nlohmann::json::array();
    for (auto& e : list) {
        if (e.value("type", -9999) != type) continue;
        if (type == 2 && e.value("id", int64_t{-1}) != id) continue;
        const nlohmann::json& w = e["wealth"];
        const int64_t before = w.is_number()   ? w.get<int64_t>()
                               : w.is_string() ? std::strtoll(w.get<std::string>().c_str(), nullptr, 10)
                                               : 0;
        e["wealth"] = before + amount;
        return;
    }
    rewardConfig(list, amount, std::move(icon), std::move(name), ignoreImg);
    list.back()["type"] = type;
    list.back()["id"] = id;
}

namespace {
// Deeper element nesting than this is refused: the table is built by
// recursion, one level of the stack per element level.
constexpr int kMaxXmlDepth = 256;

nlohmann::json xmlToJson(const pugi::xml_node& node, int depth = 0) {
    if (depth > kMaxXmlDepth) throw std::runtime_error("elements nested too deep");
    nlohmann::json out = nlohmann::json::object();
    out["name"] = node.name();
    nlohmann::json attrs = nlohmann::json::object();
    for (const auto& a : node.attributes()) attrs[a.name()] = a.value();
    out["attributes"] = std::move(attrs);
    nlohmann::json children = nlohmann::json::array();
    std::string text;
    for (const auto& c : node.children()) {
        if (c.type() == pugi::node_element)
            children.push_back(xmlToJson(c, depth + 1));
        else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            text += c.value();
    }
    out["children"] = std::move(children);
    if (!text.empty()) out["text"] = text;
    return out;
}
}  // namespace

nlohmann::json loadXml(const HallServices& services, const std::string& path) {
    try {
        const std::optional<std::string> text = services.readResource(path);
        if (!text) return nlohmann::json::object();
        pugi::xml_document doc;
        if (!doc.load_buffer(text->data(), text->size())) throw std::runtime_error("parse failed");
        return xmlToJson(doc.document_element());
    } catch (const std::exception& e) {
        engine::cclog(std::string("xml load err: ") + path + ": " + e.what());
        return nlohmann::json::object();
    }
}

std::pair<std::string, std::string> getRewardIconPathAndName(const HallServices& services, int type, int64_t itemId,
                                                             std::optional<std::string> name) {
    switch (type) {
        case 11:
            return {"images/Task3/diamond.png", ClientString::get("STRING_SCORE_TYPE_DIAMOND")};
        case 4:
            return {"images/Task3/ticket.png", ClientString::get("STRING_SCORE_TYPE_TICKET")};
        case 0:
            return {"images/Task3/wealth.png", ClientString::get("STRING_SCORE_TYPE_WEALTH")};
        case 2: {
            const std::optional<ItemPrototypeInfo> proto = services.findItemPrototype(itemId);
            if (!proto) return {DEFAULT_REWARD_ICON, ClientString::get("STRING_SCORE_TYPE_REWARD")};
            char buf[64];
            std::snprintf(buf, sizeof buf, "items/img/%03d.png", proto->imageId);
            std::string icon = services.isFileExist(buf) ? buf : DEFAULT_REWARD_ICON;
            return {icon, proto->name};
        }
        default:
            if (name) return {DEFAULT_REWARD_ICON, *name};
            return {DEFAULT_REWARD_ICON, ClientString::get("STRING_SCORE_TYPE_REWARD")};
    }
}

}  // namespace hall::GameClientLibUtil
