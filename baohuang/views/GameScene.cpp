/*
 * Runs the table screen: it starts the game core, builds the layers by name from a fixed stack,
 * and gets the player seated. On entering, a free player asks for a seat under a timeout, while
 * others ask for the table's state. System kicks wait until the result popup is closed and then
 * become a message box whose exit goes through the core. The scene also handles app links while it
 * is shown, for standing up and for sharing. Callbacks that may outlive the scene hold weak
 * pointers, and onExit undoes what onEnter handed out.
 */
#include "baohuang/views/GameScene.h"

#include <charconv>

#include "baohuang/Loader.h"
#include "baohuang/conf/GameString.h"
#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/models/core/GameDefine.h"
#include "baohuang/views/GameInfoLayer.h"
#include "baohuang/views/GameTaskMgr.h"
#include "baohuang/views/TableLayerContracts.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Event.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/common/AppShare.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/Config.h"
#include "native/MessageBoxLayer.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"
#include "native/table/GameTable.h"
#include "native/table/TableUser.h"

namespace baohuang {

namespace {

constexpr const char* kSitDownTimeoutKey = "sitdown_timeout";
constexpr const char* kRechargeModule = "hall.uibehave_3.ui.RechargeLayer";

// False as well when there is no client or no own user yet, so callers need no null tests of their
// own.
bool userIn(const std::shared_ptr<GameClient>& client, native::TableUser::UserState state) {
    const auto me = client ? client->GetMyself() : nullptr;
    return me && me->GetUserState() == state;
}

// Returns an empty string without a hall, and also when the file or the setting is absent;
// kickText then simply drops the placeholder.
std::string customerService() {
    if (!hall::HallContext::current()) return "";
    native::Config pub;
    pub.LoadText(hall::theHallServices().readResource("config/config.ini").value_or(""));
    return pub.GetStringDefault(GameScene::kCustomerServiceSetting, "");
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "aba" into "aabaa". The searched text must not be empty,
// as an empty one matches at every position and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// Accepts the text only if the whole of it is a number above zero that fits an int. "12" gives 12;
// "12a" fails because parsing stops before the end, "+5" and " 5" because from_chars takes neither
// a plus sign nor leading blanks, and "0", "-3" and "99999999999" by value or range.
std::optional<int> positiveWholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value <= 0) return std::nullopt;
    return value;
}

// The list order is the order of creation, while the last number decides what is drawn on top:
// PlayerInfoLayer is made after GameInfoLayer but lies beneath it, 2 against 3. The two names of
// an entry may differ, and layer() finds a layer by its field name.
const std::vector<GameScene::LayerSlot>& GameScene::layerStack() {
    static const std::vector<LayerSlot> stack{
        {"GameBgLayer", "BgLayer", -1},
        {"ShowEndCardLayer", "ShowEndCardLayer", 0},
        {"GameRewardLayer", "GameRewardLayer", 1},
        {"GameInfoLayer", "GameInfoLayer", 3},
        {"PlayerInfoLayer", "PlayerInfoLayer", 2},
        {"GameSetLayer", "GameSetLayer", 4},
        {"GameChatLayer", "GameChatLayer", 5},
        {"UserInfoLayer", "InfoLayer", 6},
        {"SettingLayer", "SettingLayer", 9},
        {"GameResultLayerNew", "GameResultLayerNew", 10},
        {"ItemAnimLayer", "ItemAnimLayer", 11},
    };
    return stack;
}

// The object gets its shared_ptr before init() runs, because shared_from_this() works only on an
// object that is already owned by one.
std::shared_ptr<GameScene> GameScene::create() {
    auto scene = std::shared_ptr<GameScene>(new GameScene());
    if (!scene->init()) return nullptr;
    return scene;
}

bool GameScene::init() {
    if (!engine::Layer::init()) return false;
    setName("GameScene");
    _core = GameCore::getInstance();
    // The instance has to be created before the client is fetched from the core.
    _core->createInstance();
    _client = _core->getClient();
    _roomSession = native::theGameAppRuntime().GetRoomSession();

    // The card sheets are loaded before buildLayers, so a layer can already find card frames by
    // name while it is being made.
    auto* frames = engine::SpriteFrameCache::getInstance();
    const std::string folder = vesk().gameName;
    for (const char* sheet : {"card-52801", "card-52803", "card-custom"}) {
        const std::string base = folder + "/images/card/" + sheet;
        frames->addSpriteFramesWithFile(base + ".plist", base + ".png");
    }

    _core->bindingSingal();
    bindingSingal();
    buildLayers();
    // Asked for after the layers are built, since the treasure box among them shows what
    // GameTaskMgr holds.
    GameTaskMgr::getInstance()->RequestTask();
    return true;
}

// A layer that is unknown or cannot be made is logged and skipped, and the table opens without it.
// It then has no entry in _layers, so whoever asks layer() for it must be ready for null.
void GameScene::buildLayers() {
    auto& registry = engine::ModuleRegistry::instance();
    for (const LayerSlot& slot : layerStack()) {
        const std::string name = vesk().name(std::string(".views.") + slot.className);
        if (!registry.exists(name)) {
            engine::cclog("GameScene: layer " + name + " is not registered; the table goes without it");
            continue;
        }
        auto node = registry.create<engine::Node>(name);
        if (!node) {
            engine::cclog("GameScene: layer " + name + " could not be made; the table goes without it");
            continue;
        }
        addChild(node, slot.zOrder);
        _layers[slot.field] = node;
    }
    // The hand and the played rows are drawn at the seats' depth, behind
    // every control of the play layer.
    auto info = std::dynamic_pointer_cast<GameInfoLayer>(layer("GameInfoLayer"));
    if (!info) return;
    std::shared_ptr<engine::Node> panel;
    if (auto seats = layer("PlayerInfoLayer")) panel = seats->seekByName(kHandPanelName);
    if (panel) {
        info->setHandCardLayout(panel);
    } else {
        engine::cclog("GameScene: no seat layer hand panel; the play layer keeps the cards itself");
    }
}

std::shared_ptr<engine::Node> GameScene::layer(const std::string& field) const {
    const auto it = _layers.find(field);
    return it == _layers.end() ? nullptr : it->second;
}

void GameScene::bindingSingal() {
    addEvent(GameEvents::E_EVENT_RESET, this, &GameScene::onGameReset);
    addEvent(GameEvents::E_EVENT_REINIT, this, &GameScene::onGameReInit);
    // Both events lead to the same handler: a kick that arrives under an open result popup is put
    // off, and the popup's closing event brings it up again.
    addEvent(GameEvents::E_EVENT_ON_RET_CLOSED, this, &GameScene::handleKickedBySys);
    addEvent(GameEvents::E_EVENT_KICKED_BY_SYS, this, &GameScene::handleKickedBySys);
    addEvent(GameEvents::E_EVENT_USER_SITDOWN, this, &GameScene::onSitDownAnswer);
}

void GameScene::onEnter() {
    engine::Layer::onEnter();
    // A free player has no seat yet and must sit down first. Otherwise the seat exists and only
    // the table's state is requested.
    if (userIn(_client, native::TableUser::US_FREE)) {
        requestSeat();
    } else if (_client) {
        _client->sendInit();
    }
    if (hall::HallContext::current() && hall::theAudioMgr().getBGMSwitch()) {
        engine::AudioEngine::getInstance().playBackgroundMusic(kMusic, true);
    }
    if (hall::VeskClientLogic::current()) {
        // The hall keeps this callback outside the scene's lifetime, hence the weak pointer here
        // and the reset to nullptr in onExit.
        std::weak_ptr<GameScene> weak = std::static_pointer_cast<GameScene>(shared_from_this());
        hall::theVeskClientLogic().setGameProcessAppUrlCallFunc([weak](const std::string& url) {
            if (auto self = weak.lock()) self->GameProcessAppUrl(url);
        });
    }
    ViewManager::getInstance()->setView(ViewKey::GAME_SCENE, shared_from_this());
}

void GameScene::onExit() {
    engine::Layer::onExit();
    engine::AudioEngine::getInstance().stopBackgroundMusic(false);
    ViewManager::getInstance()->setView(ViewKey::GAME_SCENE, nullptr);
    // Stops the sit-down timer, which would otherwise still be pending for a scene that has been
    // left.
    unschedule(kSitDownTimeoutKey);
    // Without a runtime (the application is shutting down) there is no game
    // left to end.
    if (_core && native::Runtime::current()) _core->deletIntance();
    if (hall::VeskClientLogic::current()) hall::theVeskClientLogic().setGameProcessAppUrlCallFunc(nullptr);
}

void GameScene::requestSeat() {
    if (!_roomSession) {
        engine::cclog("GameScene: no room session to sit down with");
        return;
    }
    // Neither a table nor a chair is named, so the request asks for no particular place.
    _roomSession->SendSitdown(native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID, "");
    // A lost answer would leave the player at an empty table for good.
    std::weak_ptr<GameScene> weak = std::static_pointer_cast<GameScene>(shared_from_this());
    // The timer runs under a fixed key, by which onSitDownAnswer and onExit can cancel it.
    scheduleOnce(
        [weak](float) {
            auto self = weak.lock();
            if (!self) return;
            engine::cclog("GameScene: no answer to the sit-down request");
            self->leaveToHall();
        },
        kSitDownTimeout, kSitDownTimeoutKey);
}

// Whatever the answer says, it proves that the request was not lost, so the timeout ends here.
void GameScene::onSitDownAnswer(engine::EventCustom*) {
    unschedule(kSitDownTimeoutKey);
}

// The core is ended once the box is answered, whichever way. The box may outlast the scene, so it
// holds the core weakly and does nothing if the core has already gone.
void GameScene::leaveToHall() {
    std::weak_ptr<GameCore> core = _core;
    native::MessageBoxLayer::show(kSitDownFailed, native::MSGBOX_TYPE_OK, [core](native::MessageBoxLayer&) {
        if (auto c = core.lock()) c->deletIntance();
    });
}

void GameScene::onGameReset(engine::EventCustom*) {
    engine::cclog("GameScene: the table frame was reset");
}

void GameScene::onGameReInit(engine::EventCustom*) {
    // With a table the player is still seated and needs just a fresh state; without one the seat
    // has to be requested again.
    if (_client && _client->GetTable()) {
        _client->sendInit();
    } else {
        requestSeat();
    }
}

void GameScene::handleKickedBySys(engine::EventCustom*) {
    // The popup's closing event also comes after ordinary rounds, and this test ends the handler
    // when no kick is waiting.
    if (!_core || !_core->isKickedBySystem()) return;
    auto result = std::dynamic_pointer_cast<ResultLayerContract>(layer("GameResultLayerNew"));
    // Returning before kickedBySystem() leaves the kick pending in the core, which is what lets
    // the closing event find it later.
    if (result && result->isUsage()) return;  // shown when the popup closes
    ShowKickedBySystem(_core->resultId());
    _core->kickedBySystem();
}

// Takes the text that belongs to the code, then the general kick text, and an empty string if
// neither exists.
std::string GameScene::kickText(int code) {
    const std::string_view* text = GameString::get(GameDefine::kickTextKey(code));
    if (!text) text = GameString::get("STRING_FRAME_KICKED_OUT_BY_SYSTEM");
    std::string out = text ? std::string(*text) : std::string();
    // Without a contact in the settings the sentence still reads ("contact
    // our customer service"); the placeholder itself is never shown.
    replaceAll(out, "$CustomerService$", customerService());
    return out;
}

void GameScene::ShowKickedBySystem(std::optional<int> code) {
    // Without a result code there is no reason to show, so no box appears.
    if (!code) return;
    const std::string text = kickText(*code);
    engine::cclog("GameScene--->kicked---->strMsg---->" + text);
    std::weak_ptr<GameScene> weak = std::static_pointer_cast<GameScene>(shared_from_this());
    // The way out goes through the core, which asks the runtime to exit once
    // however many roads lead there (the scene's own close is one of them).
    auto leave = [weak] {
        if (auto self = weak.lock(); self && self->_core) self->_core->deletIntance();
    };
    // Too low a score is the one case with a choice: OK opens the recharge dialog over the table,
    // while the other button leaves the game.
    if (*code == GameDefine::KICKED_OUT_TABLE_LESSTHANROOMMINSCORE) {
        native::MessageBoxLayer::show(text, native::MSGBOX_TYPE_OK_CANCEL, [weak, leave](native::MessageBoxLayer& box) {
            auto self = weak.lock();
            if (!self) return;
            if (box.getResult() != native::MSGBOX_RESULT_OK) return leave();
            auto& registry = engine::ModuleRegistry::instance();
            auto dialog = registry.exists(kRechargeModule) ? registry.create<engine::Node>(kRechargeModule) : nullptr;
            if (!dialog) {
                hall::GameClientLibUtil::reportUnavailableScreen(std::string("GameScene: ") + kRechargeModule + " is not available");
                return;
            }
            // Opened on its first package list, so there is something to buy.
            if (auto contract = std::dynamic_pointer_cast<hall::RechargeLayerContract>(dialog))
                contract->showWithWealth();
            self->addChild(dialog, kRechargeZOrder);
        });
        return;
    }
    native::MessageBoxLayer::show(text, native::MSGBOX_TYPE_OK, [leave](native::MessageBoxLayer& box) {
        if (box.getResult() == native::MSGBOX_RESULT_OK) leave();
    });
}

// "wechatmoments" becomes "2" and every other name "1", including the "wechat" that stands in for
// an absent platform.
std::string GameScene::sharePlatformCode(const std::string& platform) {
    return platform == "wechatmoments" ? "2" : "1";
}

void GameScene::GameProcessAppUrl(const std::string& url) {
    // Refused before the link is even parsed, so no command can pull a player out of a running
    // round.
    if (userIn(_client, native::TableUser::US_PLAY)) {
        native::MessageBoxLayer::show(kPlayingRefusal, native::MSGBOX_TYPE_OK);
        return;
    }
    static constexpr std::string_view kScheme = "vedadiri://";
    // The scheme may stand anywhere in the text, but a question mark must follow it; links without
    // parameters are ignored, even for commands that read none.
    const auto at = url.find(kScheme);
    if (url.empty() || at == std::string::npos) return;
    const auto query = url.find('?', at + kScheme.size());
    if (query == std::string::npos) return;
    // With the scheme at position 0, its 11 characters are skipped. In
    // "share?platform=wechatmoments&questId=12" behind it the question mark is at 16, so the
    // command has 16 - 0 - 11 = 5 characters, "share".
    const std::string command = url.substr(at + kScheme.size(), query - at - kScheme.size());
    const auto params = hall::GameClientLibUtil::parseKeyValueString(url.substr(query + 1));
    // These three commands merely ask to stand up; their parameters are not used here.
    if (command == "entergamebox" || command == "goto_room" || command == "goto_game") {
        if (_client) _client->SendSafeStandUp();
        return;
    }
    if (command != "share") return;
    const auto platform = params.find("platform");
    nlohmann::json request{{"text", ""},
                           {"title", "Vesk游戏中心"},
                           {"imagePath", "share/share_img.png"},
                           {"type", "2"},
                           {"platform", sharePlatformCode(platform == params.end() ? "wechat" : platform->second)}};
    // Stays empty when the link has no quest id or an unusable one. The share still goes ahead,
    // and just the report to the plaza is left out.
    std::optional<int> questId;
    if (const auto q = params.find("questId"); q != params.end()) {
        questId = positiveWholeNumber(q->second);
        if (!questId) engine::cclog("GameScene: share quest id '" + q->second + "' is not a positive number; not reported");
    }
    // The callback captures the quest id and not the scene, so an outcome that arrives after the
    // table was left can still be shown and reported, provided the hall is there.
    hall::AppShare::share(&request, [questId](int code, const std::string&) {
        if (!hall::HallContext::current()) return;
        switch (code) {
            case hall::AppShare::kShareSuccess:
                hall::ToastLayer::show(hall::ClientString::get("STRING_SHARE_SUCCEED"));
                // Reported on success alone, so a failed, cancelled or timed out share does not
                // count for the quest.
                if (questId) native::thePlazaSession().SendQuestShareWechat(*questId);
                break;
            case hall::AppShare::kShareFail:
                hall::ToastLayer::show(hall::ClientString::get("STRING_SHARE_FAIL"));
                break;
            case hall::AppShare::kShareCancel:
                hall::ToastLayer::show(hall::ClientString::get("STRING_SHARE_CANCEL"));
                break;
            case hall::AppShare::kShareTimeOut:
                hall::ToastLayer::show(hall::ClientString::get("STRING_SHARE_NETWORK_REEOR"));
                break;
            default:
                break;
        }
    });
}

}  // namespace baohuang

// Creation by name goes through create(), so a failed init() yields null here as well.
VESK_REGISTER_MODULE("baohuang.views.GameScene", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameScene::create(); });
