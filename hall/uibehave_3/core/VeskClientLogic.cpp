#include "hall/uibehave_3/core/VeskClientLogic.h"

#include <stdexcept>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/base/Scheduler.h"
#include "engine/storage/UserDefault.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskAppHelper.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/common/AppShare.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"

namespace hall {

using nlohmann::json;

namespace {
// The context's own, reached through it: one made outside a context is
// never the current one.
VeskClientLogic* live() {
    auto* context = HallContext::current();
    return context ? context->clientLogicIfMade() : nullptr;
}

constexpr std::string_view kScheme = "vedadiri://";
constexpr int kDefaultSysMsgDiffTime = 30;
constexpr size_t kMaxIdDigits = 9;

int jsonInt(const json& entry, const char* key) {
    if (!entry.is_object()) return 0;
    auto it = entry.find(key);
    return it != entry.end() && it->is_number_integer() ? it->get<int>() : 0;
}
}  // namespace

std::optional<AppUrl> parseAppUrl(std::string_view url) {
    // The scheme must open the text; a "vedadiri://" buried in some other
    // address (or a "?" in front of it) is not an app command.
    if (url.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    const std::string_view rest = url.substr(kScheme.size());
    const size_t q = rest.find('?');
    if (q == std::string_view::npos) return std::nullopt;
    AppUrl out;
    out.command = std::string(rest.substr(0, q));
    out.params = GameClientLibUtil::parseKeyValueString(rest.substr(q + 1));
    return out;
}

std::optional<int> parseAppUrlId(std::string_view text) {
    if (text.empty() || text.size() > kMaxIdDigits) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<json> chooseVbPackage(const json& packages, double shortfall, int rate) {
    if (shortfall <= 0 || !packages.is_array()) return std::nullopt;
    const json* candidate = nullptr;
    double candidateAmount = 0;
    const json* largest = nullptr;
    double largestAmount = 0;
    for (const auto& p : packages) {
        if (!p.is_object()) continue;
        auto price = p.find("price");
        if (price == p.end() || !price->is_number()) continue;
        auto extra = p.find("extraCount2");
        const double amount =
            price->get<double>() * rate + (extra != p.end() && extra->is_number() ? extra->get<double>() : 0.0);
        // The smallest package that covers the shortfall, an exact cover included.
        if (amount >= shortfall && (!candidate || amount < candidateAmount)) {
            candidate = &p;
            candidateAmount = amount;
        }
        if (!largest || amount > largestAmount) {
            largest = &p;
            largestAmount = amount;
        }
    }
    if (candidate) return *candidate;
    if (largest) return *largest;
    return std::nullopt;
}

VeskClientLogic::VeskClientLogic() = default;

VeskClientLogic::~VeskClientLogic() {
    stopPlazaSysMsgTimer();
}

VeskClientLogic* VeskClientLogic::current() {
    return live();
}

VeskClientLogic& theVeskClientLogic() {
    if (!live()) throw std::logic_error("no VeskClientLogic is alive");
    return *live();
}

void VeskClientLogic::toast(const std::string& text) const {
    if (_toast) {
        _toast(text);
    } else {
        engine::cclog("VeskClientLogic: toast " + text);
    }
}

// ---- App URLs ----

bool VeskClientLogic::processAppUrl(std::string_view url) {
    if (_gameUrlHook) {
        // A copy: the table may clear its hook while handling the URL.
        auto hook = _gameUrlHook;
        hook(std::string(url));
        return false;
    }
    if (url.empty()) return false;
    auto parsed = parseAppUrl(url);
    if (!parsed) return false;
    runCommand(*parsed);
    return true;
}

void VeskClientLogic::runCommand(const AppUrl& url) {
    auto param = [&](const char* key) -> std::optional<std::string> {
        auto it = url.params.find(key);
        if (it == url.params.end()) return std::nullopt;
        return it->second;
    };
    auto id = [&](const char* key) -> std::optional<int> {
        auto v = param(key);
        if (!v) return std::nullopt;
        auto n = parseAppUrlId(*v);
        if (!n)
            engine::cclog("VeskClientLogic.processAppUrl: " + std::string(key) + " is not an id; the URL is ignored");
        return n;
    };

    if (url.command == "entergamebox") {
        if (auto box = id("boxid")) native::thePlazaController().tryEnterGameBox(*box);
    } else if (url.command == "goto_room") {
        auto roomId = id("roomid");
        if (!roomId) return;
        auto room = native::theObjectMgr().GetRoom(*roomId);
        if (!room) return;
        native::thePlazaController().setSelectGameId(room->GetGameId());
        if (checkUpdateGame(room->GetGameId())) native::theRoomController().EnterRoom(room);
    } else if (url.command == "goto_game") {
        auto gameId = id("gameid");
        if (!gameId) return;
        if (!checkUpdateGame(*gameId)) return;
        if (auto game = native::theObjectMgr().GetGame(*gameId)) {
            native::theRoomController().FastStartGame(game->GetGameTreeNode());
        }
    } else if (url.command == "share") {
        if (param("questId") && !id("questId")) return;
        shareHall(url.params);
    } else if (url.command == "goto_bootroom") {
        enterBootRoom();
    }
}

void VeskClientLogic::shareHall(const std::map<std::string, std::string>& params) {
    auto platform = params.find("platform");
    const std::string target = platform != params.end() && platform->second == "wechatmoments" ? "2" : "1";
    std::optional<int> questId;
    if (auto q = params.find("questId"); q != params.end()) questId = parseAppUrlId(q->second);

    json info = {{"text", ""},
                 {"title", "Vesk游戏中心"},
                 {"imagePath", "share/share_img.png"},
                 {"type", "2"},
                 {"platform", target}};
    std::weak_ptr<int> life = _life;
    AppShare::share(&info, [life, questId](int code, const std::string&) {
        auto self = life.lock();
        if (!self || !live()) return;
        switch (code) {
            case AppShare::kShareSuccess:
                live()->toast(ClientString::get("STRING_SHARE_SUCCEED"));
                if (questId && native::Runtime::current()) native::thePlazaSession().SendQuestShareWechat(*questId);
                break;
            case AppShare::kShareFail:
                live()->toast(ClientString::get("STRING_SHARE_FAIL"));
                break;
            case AppShare::kShareCancel:
                live()->toast(ClientString::get("STRING_SHARE_CANCEL"));
                break;
            case AppShare::kShareTimeOut:
                live()->toast(ClientString::get("STRING_SHARE_NETWORK_REEOR"));
                break;
            default:
                break;
        }
    });
}

void VeskClientLogic::enterBootRoom() {
    const int gameId = native::theConfigMgr().GetGameId();
    auto game = native::theObjectMgr().GetGame(gameId);
    auto node = game ? game->GetGameTreeNode() : nullptr;
    if (!node) return;
    native::thePlazaController().setSelectGameId(gameId);
    auto& extra = theHallDataMgr().extra;
    if (!extra.is_object()) extra = json::object();
    extra["isEnterGuideScene"] = true;
    native::theRoomController().FastStartGame(node);
}

// ---- Update gate and fast start ----

bool VeskClientLogic::checkUpdateGame(int gameId) {
    auto app = native::thePlazaController().getGameAppInfo(gameId);
    if (!app) return false;
    if (app->IsBuiltIn()) return true;
    if (!app->IsAppUpdateChecked() || app->GetUpdateStatus() == 1) return false;
    if (app->IsInstalled() && !app->HasUpdate()) return true;

    if (native::theAppDelegateBase().getNetWorkStatus() == 2) {
        const std::string text =
            ClientString::replacePlaceholder(ClientString::get("STRING_DOWNLOAD_WITH_LTE"), "NetworkStatus", "3G/4G");
        std::weak_ptr<int> life = _life;
        _downloadBox = native::MessageBoxLayer::show(
            text, HallConstants::MSGBOX_TYPE_OK_CANCEL, [life, app](native::MessageBoxLayer& box) {
                if (!life.lock() || !native::Runtime::current()) return;
                if (box.getResult() == HallConstants::MSGBOX_RESULT_OK) {
                    native::thePlazaController().updateGameApp(app);
                } else if (HallContext::current()) {
                    theHallEventMgr().sendUiHandler(HallEventType::EVENT_CANCEL_DOWNLOAD_WHILE_IN_LTE);
                }
            });
    } else {
        native::thePlazaController().updateGameApp(app);
    }
    return false;
}

std::shared_ptr<native::RoomInfo> VeskClientLogic::fastStartGame(
    const std::shared_ptr<native::GameTreeNode>& gameNode) {
    if (!gameNode || gameNode->GetChildCount() == 0) return nullptr;
    const int64_t wealth = native::theMyself().GetWealth();
    std::shared_ptr<native::RoomInfo> fallback, lastExamined;
    for (size_t i = gameNode->GetChildCount(); i-- > 0;) {
        auto child = gameNode->GetChild(i);
        if (!child || child->GetType() != native::GameDefine::GTI_ROOM) continue;
        auto room = native::theScriptMgr().GetRoomInfoPtr(child);
        if (!room) continue;
        lastExamined = room;
        const int type = room->GetScoreType();
        if (type == native::ScoreType::WEALTH) {
            if (wealth >= room->GetMinScore() && wealth <= room->GetMaxScore()) return room;
        } else if (type == native::ScoreType::NORMAL || type == native::ScoreType::PRACTICE ||
                   type == native::ScoreType::HAPPYBEAN) {
            if (!fallback) fallback = room;
        }
    }
    return fallback ? fallback : lastExamined;
}

// ---- System-message rotation ----

int VeskClientLogic::sysMsgInterval() const {
    if (HallContext::current()) {
        if (auto t = theConfigMgr()._plazaSysMsgDiffTime) return *t;
    }
    return kDefaultSysMsgDiffTime;
}

void VeskClientLogic::startPlazaSysMsgTimer() {
    stopPlazaSysMsgTimer();
    _time = sysMsgInterval();
    _playingMsgID = 0;
    _scheduler = engine::Director::getInstance()->getScheduler();
    schedulerID = _scheduler->scheduleScriptFunc([this](float) { onSysMsgTick(); }, 1.0f, false);
}

void VeskClientLogic::stopPlazaSysMsgTimer() {
    if (!schedulerID) return;
    // A director made after ours has a scheduler of its own; ours died with the old one.
    auto* director = engine::Director::peekInstance();
    if (director && director->getScheduler() == _scheduler) _scheduler->unscheduleScriptEntry(*schedulerID);
    schedulerID.reset();
    _scheduler = nullptr;
}

void VeskClientLogic::onSysMsgTick() {
    if (!HallContext::current()) return;
    const json& list = theHallDataMgr().plazaSysMessage;
    if (!list.is_array() || list.empty()) {
        stopPlazaSysMsgTimer();
        return;
    }
    if (_time < sysMsgInterval()) {
        ++_time;
        return;
    }
    auto content = pickSysMsg();
    if (!content) return;
    theHallEventMgr().send(HallEventType::EVENT_PLAZA_MESSAGE, static_cast<int>(native::GameDefine::MSG_TYPE_SYSTEM),
                           static_cast<int>(native::GameDefine::MSG_FLAG_SHOW_SCROLLER), *content);
    _time = 1;
}

std::optional<std::string> VeskClientLogic::pickSysMsg() {
    json& list = theHallDataMgr().plazaSysMessage;
    const int count = static_cast<int>(list.size());
    _playingMsgID = _playingMsgID + 1 > count ? 1 : _playingMsgID + 1;
    json& entry = list[static_cast<size_t>(_playingMsgID - 1)];
    if (!entry.is_object()) {
        engine::cclog("VeskClientLogic: a plaza system message is not a record; it is dropped");
        list.erase(static_cast<size_t>(_playingMsgID - 1));
        --_playingMsgID;
        return std::nullopt;
    }
    const int repeatTimes = jsonInt(entry, "repeatTimes");
    const int playedTimes = jsonInt(entry, "playedTimes");
    native::TimeRange range;
    if (auto r = entry.find("validTimeRange"); r != entry.end() && r->is_string())
        range.Parse(r->get<std::string>(), false);
    const native::NativeTime now = native::nativeNow();

    const bool spent = (repeatTimes > 0 && playedTimes >= repeatTimes) || (range.IsValid() && !range.IsInRange(now));
    if (spent) {
        if (!range.IsBeforeRange(now)) {
            list.erase(static_cast<size_t>(_playingMsgID - 1));
            --_playingMsgID;
        }
        return std::nullopt;
    }
    entry["playedTimes"] = playedTimes + 1;
    auto c = entry.find("content");
    return c != entry.end() && c->is_string() ? c->get<std::string>() : std::string();
}

// ---- Plug-in modules ----

namespace {
std::optional<std::string> pluginName(const json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto it = entry.find("pluginName");
    if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
    return it->get<std::string>();
}

std::string pluginModule(const json& entry, bool ex, bool is64) {
    auto n = pluginName(entry);
    if (!n) return "";
    std::string name = "plugin.veskPlugin" + *n + (ex ? "Ex" : "") + ".src." + (is64 ? "64bit." : "") + *n + "BtnLayer";
    if (!engine::ModuleRegistry::isValidName(name)) {
        engine::cclog("VeskClientLogic: a plug-in name holds characters a module name cannot have; it is ignored");
        return "";
    }
    return name;
}

bool is64bitBuild() {
    return native::Runtime::current() ? native::thePlazaController().is64bit() : sizeof(void*) == 8;
}
}  // namespace

std::string VeskClientLogic::getPluginEntryByJson(const json& entry) const {
    return pluginModule(entry, false, is64bitBuild());
}

std::string VeskClientLogic::getPluginEntryByJsonEx(const json& entry) const {
    return pluginModule(entry, true, is64bitBuild());
}

bool VeskClientLogic::isPluginEntryExist(const json& entry) const {
    // A module "file" exists when the module is registered; its source and
    // compiled forms are one registration.
    for (const std::string& name : {getPluginEntryByJsonEx(entry), getPluginEntryByJson(entry)}) {
        if (!name.empty() && engine::ModuleRegistry::instance().exists(name)) return true;
    }
    return false;
}

// ---- Guest login and VB packages ----

namespace {
native::SecretStore* openSecretStore() {
    auto* rt = native::Runtime::current();
    return rt && rt->secretStore().isOpen() ? &rt->secretStore() : nullptr;
}
}  // namespace

// The serial logs the device in with no further check, so it is a credential:
// it lives in the secret store. Earlier builds kept it in the plain key-value
// store; it is moved from there once and removed, and left in place only
// while the secret store cannot take it.
bool VeskClientLogic::moveGuestSerialToSecretStore() {
    auto* secrets = openSecretStore();
    if (!secrets) return false;
    auto& store = engine::UserDefault::getInstance();
    if (!store.hasKey(HallConstants::KEY_GUEST_SERIAL)) return true;
    const std::string old = store.getStringForKey(HallConstants::KEY_GUEST_SERIAL);
    if (!old.empty() && !secrets->put(HallConstants::KEY_GUEST_SERIAL, old)) {
        engine::cclog("VeskClientLogic: the guest serial could not move to the secret store; it stays where it was");
        return false;
    }
    store.deleteValueForKey(HallConstants::KEY_GUEST_SERIAL);
    store.flush();
    return true;
}

std::string VeskClientLogic::getGuestSerial() {
    if (!moveGuestSerialToSecretStore())
        return engine::UserDefault::getInstance().getStringForKey(HallConstants::KEY_GUEST_SERIAL);
    return openSecretStore()->get(HallConstants::KEY_GUEST_SERIAL).value_or("");
}

void VeskClientLogic::guestLoginPlaza(const std::string& serial, bool keep) {
    if (!keep) {
        auto* secrets = openSecretStore();
        // Without a secret store the serial is not remembered rather than kept in the clear.
        if (!secrets || !secrets->put(HallConstants::KEY_GUEST_SERIAL, serial)) {
            engine::cclog("VeskClientLogic: the guest serial is not remembered");
        } else {
            // What an earlier build left in the plain store is older than this serial.
            auto& store = engine::UserDefault::getInstance();
            if (store.hasKey(HallConstants::KEY_GUEST_SERIAL)) {
                store.deleteValueForKey(HallConstants::KEY_GUEST_SERIAL);
                store.flush();
            }
        }
    }
    auto& plaza = native::thePlazaController();
    plaza.setLoginType(native::GlobalDef::LOGIN_T_GUEST);
    plaza.setGuestSerialId(serial);
    plaza.connectPlaza();
}

std::optional<json> VeskClientLogic::checkRightVbRechargePay(int64_t amount, bool whole) {
    const int rate = theVeskAppHelper().getAppChannel() == "XiaoMi" ? 5 : 10;
    const double shortfall = whole ? static_cast<double>(amount)
                                   : static_cast<double>(amount) - static_cast<double>(native::theMyself().GetGold());
    if (shortfall <= 0) return std::nullopt;
    return chooseVbPackage(theConfigMgr().getVBJson(), shortfall, rate);
}

}  // namespace hall
