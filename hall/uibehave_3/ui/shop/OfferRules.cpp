/*
 * Turns the loosely typed JSON of the shop offers into what a screen can show: reward lists,
 * texts, picture paths and cell positions. The functions keep no state between calls; wording
 * comes from ClientString, and item icons and names from GameClientLibUtil with the services
 * handed in. Both reward builders append through rewardConfig, so their lists share one entry
 * form. A record that is not a JSON object leads to a default or an empty result instead of a type
 * error.
 */
#include "hall/uibehave_3/ui/shop/OfferRules.h"

#include <cmath>
#include <cstdio>
#include <tuple>

#include "hall/common/GameClientLibUtil.h"
#include "hall/services/HallServices.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"

namespace hall::OfferRules {

using nlohmann::json;

namespace {

// A string comes back without the quotes dump() would add, null becomes empty text, and other
// values take their JSON spelling, so the number 500 reads "500".
std::string textOf(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

// An absent or non-numeric field gives `def`, and a fraction is cut toward zero, so 2.9 reads as
// 2. A number sent as text, such as "11", counts as non-numeric.
int64_t wholeOf(const json& record, const char* key, int64_t def = 0) {
    if (!record.is_object()) return def;
    auto it = record.find(key);
    if (it == record.end()) return def;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number()) return static_cast<int64_t>(it->get<double>());
    return def;
}

// The search resumes behind the inserted text, so a replacement that itself contains the
// placeholder cannot loop forever. `what` must not be empty.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

json firstRechargeRewards(const json& offer, const HallServices& services) {
    json list = json::array();
    const json rewards = offer.is_object() ? offer.value("reward", json::array()) : json::array();
    if (!rewards.is_array()) return list;
    for (const json& r : rewards) {
        if (!r.is_object()) continue;
        // 0 is a real type here, so a missing type reads as -1, which sends the entry to the
        // branch that uses its own icon and name.
        const int64_t type = wholeOf(r, "itemType", -1);
        const json amount = r.value("itemCount", json(0));
        std::string icon, name;
        if (type == 11 || type == 0 || type == 2) {
            std::tie(icon, name) =
                GameClientLibUtil::getRewardIconPathAndName(services, static_cast<int>(type), wholeOf(r, "itemId"));
        } else {
            icon = textOf(r.value("iconPath", json("")));
            // An entry of another type may lack its picture or name; each falls back on its own,
            // so one can be given and the other defaulted.
            if (icon.empty()) icon = GameClientLibUtil::DEFAULT_REWARD_ICON;
            name = textOf(r.value("itemName", json("")));
            if (name.empty()) name = ClientString::get("STRING_SCORE_TYPE_REWARD");
        }
        GameClientLibUtil::rewardConfig(list, amount, icon, name, false);
    }
    return list;
}

json preferentialRewards(const json& offer, const HallServices& services) {
    json list = json::array();
    if (!offer.is_object()) return list;
    // The amount goes into the name while the count stays 1: a wealth of 5000 becomes one entry
    // whose name is "5000" followed by the name for type 0.
    auto amountEntry = [&](int type, const json& amount) {
        const auto [icon, name] = GameClientLibUtil::getRewardIconPathAndName(services, type, 0);
        GameClientLibUtil::rewardConfig(list, 1, icon, textOf(amount) + name, false);
    };
    // Presence decides, not value: an offer with a wealth of 0 still lists that wealth and leaves
    // its diamonds out.
    if (offer.contains("wealth")) {
        amountEntry(0, offer["wealth"]);
    } else if (offer.contains("diamond")) {
        amountEntry(11, offer["diamond"]);
    }
    const json items = offer.value("item", json::array());
    for (const json& it : items.is_array() ? items : json::array()) {
        if (!it.is_object()) continue;
        const auto [icon, name] = GameClientLibUtil::getRewardIconPathAndName(services, 2, wholeOf(it, "itemId"));
        GameClientLibUtil::rewardConfig(list, it.value("count", json(0)), icon, name, false);
    }
    return list;
}

// Plain text, and text that starts with '{' but does not parse, comes back unchanged. The last
// argument of parse() turns exceptions off, so broken JSON yields a discarded value that fails
// is_object().
std::optional<std::string> payMessageText(const std::optional<std::string>& message) {
    if (!message || message->empty() || message->front() != '{') return message;
    const json record = json::parse(*message, nullptr, false);
    if (!record.is_object()) return message;
    const auto it = record.find("Message");
    if (it != record.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
    return std::string();
}

// A missing field, or a state that is not an object, turns its placeholder into empty text.
std::string reliefText(std::string wording, const json& info) {
    const json none;
    replaceAll(wording, "$relief$", textOf(info.is_object() ? info.value("Wealth", none) : none));
    replaceAll(wording, "$count$", textOf(info.is_object() ? info.value("TotalCount", none) : none));
    return wording;
}

bool reliefLeft(const json& info) {
    return info.is_object() && !info.empty() && wholeOf(info, "CurrentCount") > 0;
}

// A card is recognised by its displayed name, so a row matches only while `name` equals the
// ClientString wording for its key. Any other name gets one general picture for both title and
// content.
CardPictures cardPictures(const std::string& name) {
    struct Row {
        const char* key;
        const char* title;
        const char* content;
    };
    static const Row rows[] = {
        {"STRING_MONTHCARD_HUANGJIN", "images/MonthCard3/huangjinzi.png", "images/MonthCard3/yk_huangjin.png"},
        {"STRING_MONTHCARD_BAIYIN", "images/MonthCard3/baiyinzi.png", "images/MonthCard3/yk_baiyin.png"},
        {"STRING_MONTHCARD_QINGTONG", "images/MonthCard3/qingtongzi.png", "images/MonthCard3/yk_qingtong.png"},
    };
    for (const Row& r : rows) {
        if (name == ClientString::get(r.key)) return {r.title, r.content};
    }
    return {"images/MonthCard3/yuekazi.png", "images/MonthCard3/yuekazi.png"};
}

// `param` matters for type 2 alone, where it is the item id to look up.
std::string packageItemIcon(const HallServices& services, int64_t type, int64_t param) {
    switch (type) {
        case 0:
            return "images/Task3/wealth.png";
        case 4:
            return "images/Task3/ticket.png";
        case 10:
            return "images/Lottery3/lucky_bag_img.png";
        case 11:
            return "images/Task3/diamond.png";
        case 2:
            return GameClientLibUtil::getRewardIconPathAndName(services, 2, param).first;
        default:
            return GameClientLibUtil::DEFAULT_REWARD_ICON;
    }
}

json packageItems(const json& record) {
    if (!record.is_object()) return json::array();
    const auto pkg = record.find("GivePackage");
    if (pkg == record.end() || !pkg->is_object()) return json::array();
    const auto items = pkg->find("Items");
    if (items == pkg->end() || !items->is_array()) return json::array();
    return *items;
}

// An item named Ticket with a number of 3 adds "+Ticketx3". Entries that are not objects add
// nothing.
std::string withItems(std::string text, const json& items) {
    for (const json& it : items.is_array() ? items : json::array()) {
        if (!it.is_object()) continue;
        text += "+" + textOf(it.value("ItemName", json(""))) + "x" + textOf(it.value("ItemNum", json(0)));
    }
    return text;
}

std::string wealthInWan(const json& wealth) {
    const double v = wealth.is_number() ? wealth.get<double>() : 0.0;
    // Rounding up keeps a small wealth from reading as 0: 12345 gives 1.2345 and shows 2, and 1
    // shows 1. A non-numeric wealth shows 0.
    const double wan = std::ceil(v / 10000.0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", wan);
    return buf + ClientString::get("STRING_MONTHCARD_WAN");
}

std::string monthCardPayToast(int code) {
    using namespace HallConstants;
    switch (code) {
        case kPaySuccess: return ClientString::get("STRING_PAY_SUCCESS");
        case kPayNetworkError: return ClientString::get("STRING_PAY_NETWORK_ERROR");
        case kPayCancel: return ClientString::get("STRING_PAY_CANCEL");
        case kPayProductionInforIncomplete: return ClientString::get("STRING_PAY_PRODUCTION_INFOR_INCOMPLETE");
        case kPayNowPaying: return ClientString::get("STRING_PAY_NOW_PAYING");
        default: return ClientString::get("STRING_PAY_FAIL");
    }
}

// Three cells of 200 with a gap of 50 take 700; in a view of 800 they start at 50, 300 and 550. In
// a view of 600 they do not fit and the result is nullopt, which differs from the empty vector of
// an empty row.
std::optional<std::vector<float>> centredRow(float viewWidth, float cellWidth, size_t count, float gap) {
    // Must come first: `count` is unsigned, so count - 1 would wrap to a huge number for an empty
    // row.
    if (count == 0) return std::vector<float>{};
    const float total = count * cellWidth + (count - 1) * gap;
    if (total > viewWidth) return std::nullopt;
    std::vector<float> xs;
    float x = std::floor((viewWidth - total) / 2);
    for (size_t i = 0; i < count; ++i, x += cellWidth + gap) xs.push_back(x);
    return xs;
}

}  // namespace hall::OfferRules
