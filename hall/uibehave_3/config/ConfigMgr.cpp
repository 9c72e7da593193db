#include "hall/uibehave_3/config/ConfigMgr.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/text/Codecs.h"
#include "hall/services/HallServices.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"

namespace hall {

using nlohmann::json;

std::string joinAddresseeDetail(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        for (char c : parts[i]) {
            if (c == '/' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out;
}

std::vector<std::string> splitAddresseeDetail(const std::string& text) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '\\')) {
            parts.back() += text[++i];
        } else if (c == '/') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    // Always the six parts of the form; a missing part shows empty.
    parts.resize(std::max<size_t>(parts.size(), 6));
    return parts;
}

namespace {

struct StringEntry {
    int id;
    const char* key;
    std::string ConfigMgr::*field;
};

const std::vector<StringEntry>& stringEntries() {
    using S = std::string ConfigMgr::*;
    static const std::vector<StringEntry> t{
        {ConfigStringValues::CONFIG_STRING_LAST_TASK_CLICK_DATE, "Hall.LastTaskClickDate",
         S(&ConfigMgr::_lastTaskClickDate)},
        {ConfigStringValues::CONFIG_STRING_LAST_ACTIVE_CLICK_DATE, "Hall.LastActiveClickDate",
         &ConfigMgr::_lastActiveClickDate},
        {ConfigStringValues::CONFIG_STRING_LAST_MESSAGE_CLICK_DATE, "Hall.LastMessageClickDate",
         &ConfigMgr::_lastMessageClickDate},
        {ConfigStringValues::CONFIG_STRING_LAST_RECOMMEND_CLICK_DATE, "Hall.LastRecommendClickDate",
         &ConfigMgr::_lastRecommendClickDate},
        {ConfigStringValues::CONFIG_STRING_LAST_LOGIN_DATE, "Hall.LastLoginDate", &ConfigMgr::_lastLoginDate},
        {ConfigStringValues::CONFIG_STRING_LAST_ACTIVITY_DATE, "Hall.LastActivityDate", &ConfigMgr::_lastActivityDate},
        {ConfigStringValues::CONFIG_STRING_LAST_TASK_DATE, "Hall.LastTaskDate", &ConfigMgr::_lastTaskDate},
        {ConfigStringValues::CONFIG_STRING_LAST_LOTTERY_DATE, "Hall.LastLotteryDate", &ConfigMgr::_lastLotteryDate},
        {ConfigStringValues::CONFIG_STRING_LOTTERY_TIME, "Hall.LotteryTimeDate", &ConfigMgr::_lotteryTime},
        {ConfigStringValues::CONFIG_STRING_LAST_LOTTERY_CLICK_DATE, "Hall.LastLotteryClickDate",
         &ConfigMgr::_lastLotteryClickDate},
        {ConfigStringValues::CONFIG_STRING_FIRST_LOGIN_DATE, "Hall.FirstLoginDate", &ConfigMgr::_firstLoginDate},
        {ConfigStringValues::CONFIG_STRING_LAST_POPUP_FINISH_DATE, "Hall.LastPopupFinishDate",
         &ConfigMgr::_lastPopupFinishDate},
        {ConfigStringValues::CONFIG_STRING_FIRST_NOVICE_BOOT_DATE, "Hall.FirstNoviceBootDate",
         &ConfigMgr::_firstNoviceBootDate},
        {ConfigStringValues::CONFIG_STRING_ADDRESSEE_DETAIL, "Hall.AddresseeDetail", &ConfigMgr::_addresseeDetail},
        {ConfigStringValues::CONFIG_STRING_PREFERENTIAL_RECHARGE_DATE, "Hall.PreferentialRecharegeDate",
         &ConfigMgr::_preferentialRechargeDate},
    };
    return t;
}

struct IntEntry {
    int id;
    const char* key;
    int ConfigMgr::*field;
};

const std::vector<IntEntry>& intEntries() {
    static const std::vector<IntEntry> t{
        {ConfigUInt32Values::CONFIG_UINT32_LAST_HALL_SCENE, "Hall.LastHallScene", &ConfigMgr::_lastHallScene},
        {ConfigUInt32Values::CONFIG_UINT32_LOTTERY_COUNT, "Hall.LotteryTodayCount", &ConfigMgr::_lotteryCount},
        {ConfigUInt32Values::CONFIG_UINT32_UNREADLETTER_COUNT, "Hall.UnreadLetterCount",
         &ConfigMgr::_unreadLetterCount},
        {ConfigUInt32Values::CONFIG_UINT32_PREFERENTIAL_RECHARGE_COUNT, "Hall.PreferentialRechargeCount",
         &ConfigMgr::_preferentialRechargeCount},
        {ConfigUInt32Values::CONFIG_UINT32_FIRST_RECHARGE_USED, "Hall.First_Recharge_Used",
         &ConfigMgr::_firstRechargeUsed},
    };
    return t;
}

// A whole-number setting that fits an int; a value beyond it would wrap
// (4294967298 read as 2), so it gives the default and a log line.
int intSetting(const native::Config& cfg, const char* key, int def) {
    const int64_t v = cfg.GetIntDefault(key, def);
    if (v < INT32_MIN || v > INT32_MAX) {
        engine::cclog(std::string("ConfigMgr: ") + key + " is out of range; using " + std::to_string(def));
        return def;
    }
    return static_cast<int>(v);
}

}  // namespace

native::Config* ConfigMgr::userConfig() {
    // Per-user files only exist for a logged-in user; writing before a login
    // would put one user's settings where the next user would find them.
    if (!_userConfig || _userConfig->source().empty()) {
        engine::cclog("ConfigMgr: no user is logged in; the per-user setting is not saved");
        return nullptr;
    }
    return _userConfig.get();
}

void ConfigMgr::loadUserConfigValue() {
    const std::string dir = _services.currentUserDir();
    if (dir.empty()) {
        engine::cclog("ConfigMgr.loadUserConfigValue: no user folder");
        return;
    }
    if (!_userConfig) _userConfig = std::make_unique<native::Config>();
    _userConfig->SetSource(dir + "config.ini");
    for (const auto& e : stringEntries()) this->*(e.field) = _userConfig->GetStringDefault(e.key, "");
    for (const auto& e : intEntries()) this->*(e.field) = intSetting(*_userConfig, e.key, 0);
}

void ConfigMgr::writeStringUserConfig(int id) {
    native::Config* cfg = userConfig();
    if (!cfg) return;
    for (const auto& e : stringEntries()) {
        if (e.id == id) cfg->SetString(e.key, this->*(e.field));
    }
    cfg->Save();
}

void ConfigMgr::writeIntUserConfig(int id) {
    native::Config* cfg = userConfig();
    if (!cfg) return;
    for (const auto& e : intEntries()) {
        if (e.id == id) cfg->SetInt(e.key, this->*(e.field));
    }
    cfg->Save();
}

void ConfigMgr::loadConfig() {
    native::Config pub;
    pub.LoadText(_services.readResource("config/config.ini").value_or(""));
    if (!_plazaSysMsgDiffTime) _plazaSysMsgDiffTime = intSetting(pub, "Public.PlazaSysMsgDiffTime", 30);
    if (!_hallAdRepeatTime) _hallAdRepeatTime = intSetting(pub, "Public.HallAdRepeatTime", 10);
}

std::string ConfigMgr::defaultBankPassword() {
    native::Config pub;
    pub.LoadText(_services.readResource("config/config.ini").value_or(""));
    const std::string value = pub.GetStringDefault("Public.DefaultBankPassword", "");
    if (value.empty()) engine::cclog("ConfigMgr: Public.DefaultBankPassword is not set");
    return value;
}

bool ConfigMgr::isZoltClient() const {
    return _services.appType() == HallConstants::APP_CLIENT_ZOLT;
}
bool ConfigMgr::isDurnelClient() const {
    return _services.appType() == HallConstants::APP_CLIENT_DURNEL;
}

bool ConfigMgr::channelMatches(const json& entry, const std::string& channel, ChannelRule rule) {
    const auto it = entry.find("channels");
    if (it == entry.end() || it->is_null()) return rule == ChannelRule::Shop;
    if (it->is_string()) return it->get<std::string>() == "all";
    if (!it->is_array()) return false;
    return std::any_of(it->begin(), it->end(), [&](const json& name) {
        // Plain containment: a store name also matches a channel text that carries a suffix.
        return name.is_string() && !name.get<std::string>().empty() &&
               channel.find(name.get<std::string>()) != std::string::npos;
    });
}

void ConfigMgr::sortByKey(json& list, const std::string& key, const std::string& what) {
    if (!list.is_array() || list.empty()) return;
    bool missing = false;
    std::vector<json> entries(list.begin(), list.end());
    auto keyOf = [&](const json& e) -> std::optional<double> {
        if (e.is_object()) {
            auto it = e.find(key);
            if (it != e.end() && it->is_number()) return it->get<double>();
        }
        return std::nullopt;
    };
    for (const auto& e : entries) missing = missing || !keyOf(e);
    if (missing) engine::cclog(what + ": an entry has no numeric \"" + key + "\"; it is placed last");
    std::stable_sort(entries.begin(), entries.end(), [&](const json& a, const json& b) {
        const auto ka = keyOf(a), kb = keyOf(b);
        if (!ka) return false;
        if (!kb) return true;
        return *ka < *kb;
    });
    list = json(entries);
}

json ConfigMgr::listOf(const std::string& path, const std::string& key) {
    const json doc = GameClientLibUtil::readJsonToTable(_services, path);
    if (doc.is_object()) {
        auto it = doc.find(key);
        if (it != doc.end() && it->is_array()) return *it;
    }
    return json::array();
}

const json& ConfigMgr::cached(std::optional<json>& slot, const std::string& path, const std::string& key,
                              const char* sortKey, json def) {
    if (slot) return *slot;
    if (key.empty()) {
        json doc = GameClientLibUtil::readJsonToTable(_services, path);
        slot = doc.is_object() ? std::move(doc) : std::move(def);
    } else {
        slot = listOf(path, key);
        if (sortKey) sortByKey(*slot, sortKey, path);
    }
    return *slot;
}

const json& ConfigMgr::getSignInJson() {
    return cached(_cache.signIn, "signin/signin.json", "", nullptr, json::object());
}
const json& ConfigMgr::getAwardJson() {
    return cached(_cache.award, "award/award.json", "awards", nullptr, {});
}
const json& ConfigMgr::getPopupJson() {
    return cached(_cache.popup, "config/popup.json", "popups", "sortId", {});
}
const json& ConfigMgr::getDiamondJson() {
    return cached(_cache.diamond, "recharge/newDiamond.json", "diamonds", nullptr, {});
}
const json& ConfigMgr::getFirstRechargeJson() {
    return cached(_cache.firstRecharge, "recharge/first_recharge.json", "", nullptr, json::object());
}
const json& ConfigMgr::getLotteryJson() {
    return cached(_cache.lottery, "lottery/lottery.json", "", nullptr, json::object());
}
const json& ConfigMgr::getApproachJson() {
    return cached(_cache.approach, "lottery/approach.json", "approaches", "sortId", {});
}
const json& ConfigMgr::getPrizeJson() {
    return cached(_cache.prize, "prize/prizes.json", "prizes", nullptr, {});
}
const json& ConfigMgr::getCollectionLotteryJson() {
    return cached(_cache.collectionLottery, "lottery/collection_lottery.json", "", nullptr, json::object());
}
const json& ConfigMgr::getGeographyJson() {
    return cached(_cache.geography, "config/Geography.json", "Countries", nullptr, {});
}
const json& ConfigMgr::getBlackPayChannelJson() {
    return cached(_cache.blackPay, "recharge/black_pay_channel.json", "", nullptr, json::object());
}
const json& ConfigMgr::getActivityRechargeJson() {
    return cached(_cache.activityRecharge, "recharge/activity_recharge.json", "acRecharge", "sortId", {});
}

const json& ConfigMgr::getActivityJson() {
    if (_cache.activity) return *_cache.activity;
    json list = listOf("activities/uibehave_3/activities.json", "activities");
    sortByKey(list, "sortId", "activities/uibehave_3/activities.json");
    const std::string channel = _services.appChannel();
    json kept = json::array();
    for (const auto& e : list) {
        if (channelMatches(e, channel, ChannelRule::Listing)) kept.push_back(e);
    }
    _cache.activity = std::move(kept);
    return *_cache.activity;
}

json ConfigMgr::getAdsJson() {
    if (!_cache.ads) {
        json list = listOf("hallAds/ads.json", "ads");
        sortByKey(list, "sortId", "hallAds/ads.json");
        const std::string channel = _services.appChannel();
        json kept = json::array();
        for (const auto& e : list) {
            if (channelMatches(e, channel, ChannelRule::Listing)) kept.push_back(e);
        }
        _cache.ads = std::move(kept);
    }
    const std::time_t now = _services.now();
    json shown = json::array();
    for (const auto& e : *_cache.ads) {
        const auto it = e.find("showTimeRange");
        if (it == e.end() || it->is_null() || (it->is_string() && it->get<std::string>().empty())) {
            shown.push_back(e);
            continue;
        }
        if (!it->is_string()) continue;
        const std::optional<bool> in = _services.timeRangeContains(it->get<std::string>(), now);
        if (in && *in) shown.push_back(e);
    }
    return shown;
}

json ConfigMgr::shopList(const std::string& exFile, const std::string& plainFile) {
    const std::string channel = _services.appChannel();
    json list = json::array();
    if (channel != "release") list = listOf(exFile, "recharges");
    if (list.empty()) list = listOf(plainFile, "recharges");
    json kept = json::array();
    for (const auto& e : list) {
        if (channelMatches(e, channel, ChannelRule::Shop)) kept.push_back(e);
    }
    return kept;
}

const json& ConfigMgr::getRechargeJson() {
    if (!_cache.recharge) _cache.recharge = shopList("recharge/newRechargeEx.json", "recharge/newRecharge.json");
    return *_cache.recharge;
}

const json& ConfigMgr::getVBJson() {
    if (!_cache.vb) _cache.vb = shopList("recharge/vbEx.json", "recharge/vb.json");
    return *_cache.vb;
}

const json& ConfigMgr::getExtraActivityJson() {
    if (_cache.extraActivity) return *_cache.extraActivity;
    const json list = listOf("images/addin/hall/extra_activity/extra_activity.json", "extraActivity");
    const std::string channel = _services.appChannel();
    json result = json::object();
    for (const auto& e : list) {
        if (!e.is_object()) continue;
        const auto c = e.find("channel");
        if (c == e.end() || !c->is_string()) continue;
        const std::string name = c->get<std::string>();
        if (name != "all" && (name.empty() || channel.find(name) == std::string::npos)) continue;
        if (e.contains("imgPath") && e.contains("url")) result = e;
        break;
    }
    _cache.extraActivity = std::move(result);
    return *_cache.extraActivity;
}

const json& ConfigMgr::getTopBtnsJson() {
    if (!_cache.topBtns) {
        json list = listOf("plugin/pluginlistEx.json", "top");
        if (list.empty()) list = listOf("plugin/pluginlist.json", "top");
        sortByKey(list, "pluginPositionId", "plugin list top");
        _cache.topBtns = std::move(list);
    }
    return *_cache.topBtns;
}

const json& ConfigMgr::getBottomBtnsJson() {
    if (!_cache.bottomBtns) {
        json list = listOf("plugin/pluginlistEx.json", "bottom");
        if (list.empty()) list = listOf("plugin/pluginlist.json", "bottom");
        sortByKey(list, "pluginPositionId", "plugin list bottom");
        _cache.bottomBtns = std::move(list);
    }
    return *_cache.bottomBtns;
}

int ConfigMgr::getFaceJson() {
    if (!_cache.face) {
        const json doc = GameClientLibUtil::readJsonToTable(_services, "config/face.json");
        const auto it = doc.is_object() ? doc.find("face") : doc.end();
        _cache.face = it != doc.end() ? engine::jsonInt(*it).value_or(0) : 0;
    }
    return *_cache.face;
}

const json& ConfigMgr::getShareInfo() {
    if (_cache.share) return *_cache.share;
    json info = GameClientLibUtil::readJsonToTable(_services, "config/ShareInfo.json");
    if (!info.is_object()) info = json::object();
    const auto img = info.find("imagePath");
    if (img != info.end() && img->is_string() && !img->get<std::string>().empty()) {
        info["imagePath"] = _services.fullPathForFilename(img->get<std::string>());
    } else {
        info["imagePath"] = _services.fullPathForFilename("images/addin/game/logo/icon.png");
    }
    const auto text = info.find("text");
    if (text != info.end() && text->is_string() && !text->get<std::string>().empty()) {
        // Before the game tree is known the client's own name stands in.
        const std::string name = _services.ownGameName().value_or(ClientString::get("STRING_CLIENT_NAME"));
        info["text"] = ClientString::replacePlaceholder(text->get<std::string>(), "GameName", name);
    }
    _cache.share = std::move(info);
    return *_cache.share;
}

void ConfigMgr::writePayOrderInfo(const json& record) {
    const std::string dir = _services.currentUserDir();
    if (dir.empty()) {
        engine::cclog("ConfigMgr.writePayOrderInfo: no user is logged in; the order is not saved");
        return;
    }
    if (!_payOrderConfig) _payOrderConfig = std::make_unique<native::Config>();
    _payOrderConfig->SetSource(dir + "orderJson.ini");
    _payOrderConfig->SetString("Hall.OrderInfo", record.is_object() ? record.dump() : "{}");
    _payOrderConfig->Save();
}

json ConfigMgr::loadPayOrderInfoJson() {
    const std::string dir = _services.currentUserDir();
    if (dir.empty()) return json::object();
    if (!_payOrderConfig) _payOrderConfig = std::make_unique<native::Config>();
    _payOrderConfig->SetSource(dir + "orderJson.ini");
    const std::string text = _payOrderConfig->GetStringDefault("Hall.OrderInfo", "");
    if (text.empty()) return json::object();
    const std::optional<json> parsed = engine::parseJson(text);
    if (!parsed || !parsed->is_object()) {
        // The record itself is never logged: it is an order.
        engine::cclog("ConfigMgr.loadPayOrderInfoJson: the saved order is not readable; no order to deliver");
        return json::object();
    }
    return *parsed;
}

}  // namespace hall
