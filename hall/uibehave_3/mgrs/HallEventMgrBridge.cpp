// The native event bridge of theHallEventMgr: every native callback of the
// hall arrives here first.

#include <array>
#include <tuple>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

namespace {

using native::eventArg;
using native::EventArgs;
namespace HE = HallEventType;

// Connection names tie each application callback to its later removal: registPlazaHandler
// registers under a name and removePlazaHandler removes by it, so both must use the same constant.
constexpr const char* kConnClose = "Hall:AppWillClose";
constexpr const char* kConnFace = "Hall:CustomFaceDownloaded";
constexpr const char* kConnBackground = "Hall:AppDidEnterBackground";
constexpr const char* kConnForeground = "Hall:AppWillEnterForeground";
constexpr const char* kConnReplay = "Hall:GameReplayDownloaded";
constexpr const char* kConnReset = "Hall:reset";

// Builds the registry name of a hall screen: module("BankLayer") gives the value of UIBehave
// followed by ".ui.BankLayer".
std::string module(const char* leaf) {
    return std::string(UIBehave) + ".ui." + leaf;
}

// The scene screens are added to: the running one, or the one that replaces
// it at the end of this frame.
std::shared_ptr<engine::Scene> targetScene() {
    engine::Director* d = engine::Director::getInstance();
    // The next scene wins because the running one is about to be replaced, and a layer added to
    // that would go away with it. The result is null when there is neither, so callers test it.
    if (auto next = d->getNextScene()) return next;
    return d->getRunningScene();
}

// A layer the bridge cannot make is reported: the log line and a toast, so
// the tap that asked for it is answered.
template <typename... Args>
std::shared_ptr<engine::Node> createLayer(const std::string& name, Args&&... args) {
    auto& registry = engine::ModuleRegistry::instance();
    std::shared_ptr<engine::Node> layer;
    // An unregistered name leaves the layer null, so it ends in the same report as a creation that
    // yields nothing.
    if (registry.exists(name)) layer = registry.create<engine::Node>(name, std::forward<Args>(args)...);
    if (!layer) GameClientLibUtil::reportUnavailableScreen("HallEventMgr: the layer " + name + " cannot be created");
    return layer;
}

// The scene is looked up first, so no layer is built when there is nowhere to put it. False means
// nothing was added; the extra arguments go on to the registry's create call.
template <typename... Args>
bool addLayer(const std::string& name, int z, Args&&... args) {
    auto scene = targetScene();
    if (!scene) {
        engine::cclog("HallEventMgr: no scene to show " + name + " on");
        return false;
    }
    auto layer = createLayer(name, std::forward<Args>(args)...);
    if (!layer) return false;
    scene->addChild(layer, z);
    return true;
}

// Returns the new scene so that the caller can still add children to it before it runs. A null
// result means that no replacement was requested and the current scene stays.
template <typename... Args>
std::shared_ptr<engine::Scene> replaceWith(const std::string& name, Args&&... args) {
    if (!engine::ModuleRegistry::instance().exists(name)) return nullptr;
    auto scene = engine::ModuleRegistry::instance().create<engine::Scene>(name, std::forward<Args>(args)...);
    if (scene) engine::Director::getInstance()->replaceScene(scene);
    return scene;
}

// One row of the table below. Both ids are kept because the hall has its own event constants,
// which need not share the native name: the mobile login token goes out as
// EVENT_LOGIN_MOBILE_TOKEN_CALL_BACK.
struct PassThrough {
    int nativeEvent;
    int hallEvent;
};

// Events the bridge passes on with their arguments unchanged.
constexpr std::array kSessionPassThrough{
    PassThrough{native::PlazaSession::EVENT_USER_UPDATE, HE::EVENT_USER_UPDATE},
    PassThrough{native::PlazaSession::EVENT_UPDATE_GAMEBOXINFO, HE::EVENT_UPDATE_GAMEBOXINFO},
    PassThrough{native::PlazaSession::EVENT_MODIFY_PASSWORD, HE::EVENT_MODIFY_PASSWORD},
    PassThrough{native::PlazaSession::EVENT_RECEIVE_GAME_TREE, HE::EVENT_RECEIVE_GAME_TREE},
    PassThrough{native::PlazaSession::EVENT_CHECK_BANK_PASS_INIT, HE::EVENT_CHECK_BANK_PASS_INIT},
    PassThrough{native::PlazaSession::EVENT_DEPOSIT_WEALTH, HE::EVENT_DEPOSIT_WEALTH},
    PassThrough{native::PlazaSession::EVENT_WITHDRAW_WEALTH, HE::EVENT_WITHDRAW_WEALTH},
    PassThrough{native::PlazaSession::EVENT_MODIFY_BANK_PASS, HE::EVENT_MODIFY_BANK_PASS},
    PassThrough{native::PlazaSession::EVENT_QUERY_GAMEBOXINFO, HE::EVENT_QUERY_GAMEBOXINFO},
    PassThrough{native::PlazaSession::EVENT_PLAZA_MESSAGE, HE::EVENT_PLAZA_MESSAGE},
    PassThrough{native::PlazaSession::EVENT_BUY_ITEM, HE::EVENT_BUY_ITEM},
    PassThrough{native::PlazaSession::EVENT_MODIFY_NICKNAME, HE::EVENT_MODIFY_NICKNAME},
    PassThrough{native::PlazaSession::EVENT_ITEM_UPDATE, HE::EVENT_ITEM_UPDATE},
    PassThrough{native::PlazaSession::EVENT_USER_MOBILE_LOGIN_TOKEN, HE::EVENT_LOGIN_MOBILE_TOKEN_CALL_BACK},
    PassThrough{native::PlazaSession::EVENT_SERVER_TIME, HE::EVENT_SERVER_TIME},
    PassThrough{native::PlazaSession::EVENT_ROOM_INFO_UPDATED, HE::EVENT_ROOM_INFO_UPDATED},
    PassThrough{native::PlazaSession::EVENT_EQUIP_SLOT_EQUIP, HE::EVENT_EQUIP_SLOT_EQUIP},
    PassThrough{native::PlazaSession::EVENT_EQUIP_SLOT_UNWIELD, HE::EVENT_EQUIP_SLOT_UNWIELD},
    PassThrough{native::PlazaSession::EVENT_QUERY_ROOMS_OPENED, HE::EVENT_QUERY_ROOMS_OPENED},
    PassThrough{native::PlazaSession::EVENT_BUY_MALL, HE::EVENT_BUY_MALL},
};

}  // namespace

void HallEventMgr::registPlazaHandler() {
    // A repeated call changes nothing. One pass fills 6 application callbacks, 20 session events
    // from the table and 10 with their own handler, 6 of the plaza controller, 4 of the room
    // controller and 2 of the game runtime, 48 in all.
    if (_plazaHandlersRegistered) return;
    _plazaHandlersRegistered = true;
    // Dereferenced at once, so the native runtime must exist before this method is called.
    native::Runtime& rt = *native::Runtime::current();
    // Makes a forwarding handler for one hall event. The id is captured by value because the
    // handler runs long after this call has returned; `this` is a plain pointer, so the manager
    // must outlive the native slots.
    auto pass = [this](int hallEvent) {
        return [this, hallEvent](const EventArgs& a) { sendUiHandler(hallEvent, HallEventArgs::fromValues(a)); };
    };

    native::AppDelegateBase& app = rt.appDelegate();
    app.setCloseCallback([this] { onClose(); }, kConnClose);
    // The explicit copy gives send a string of its own rather than the reference the native
    // callback lent.
    app.setCustomFaceDownloadedCallback(
        [this](const std::string& v) { send(HE::EVENT_CUSTOM_FACE_DOWNLOADED, std::string(v)); }, kConnFace);
    // Background and foreground changes go straight to the audio manager and are not published on
    // the bus.
    app.setAppDidEnterBackgroundCallback([] { theAudioMgr().onAppDidEnterBackground(); }, kConnBackground);
    app.setAppWillEnterForegroundCallback([] { theAudioMgr().onAppWillEnterForeground(); }, kConnForeground);
    app.setGameReplayDownloadedCallback(
        [this](const std::string& v) { send(HE::EVENT_GAME_REPLAY_DOWNLOADED, std::string(v)); }, kConnReplay);
    app.setAppResetCallback([this] { sendUiHandler(HE::EVENT_APP_RESET); }, kConnReset);

    using PS = native::PlazaSession;
    native::PlazaSession& ps = rt.plazaSession();
    for (const PassThrough& p : kSessionPassThrough) ps.RegisterScriptHandler(p.nativeEvent, pass(p.hallEvent));
    ps.RegisterScriptHandler(PS::EVENT_LOGIN_SUCCESS, [this](const EventArgs&) { onLoginSuccess(); });
    ps.RegisterScriptHandler(PS::EVENT_PLAZA_INIT_FINISHED, [this](const EventArgs&) { onPlazaInitFinished(); });
    ps.RegisterScriptHandler(PS::EVENT_RECEIVE_GAME_TREE_BEFORE, [this](const EventArgs&) {
        // Cleaned before the event goes out, so a listener that reads the tree on hearing it does
        // not find the previous one.
        theHallDataMgr().cleanTree();
        sendUiHandler(HE::EVENT_RECEIVE_GAME_TREE_BEFORE);
    });
    ps.RegisterScriptHandler(PS::EVENT_NEW_LETTER, [this](const EventArgs&) {
        // Counts one letter on top of the last total; the handler below replaces the total
        // instead. With arguments 3 and 2 it stores 5, and one new letter then makes 6. Both send
        // the same hall event without arguments, so listeners read mailCount.
        theHallDataMgr().mailCount += 1;
        sendUiHandler(HE::EVENT_UNREAD_LETTER_COUNT);
    });
    ps.RegisterScriptHandler(PS::EVENT_UNREAD_LETTER_COUNT, [this](const EventArgs& a) {
        // With the message option off, neither the stored count nor the listeners are touched.
        if (!native::theConfigMgr().GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_MESSAGE)) return;
        theHallDataMgr().mailCount = static_cast<int>(eventArg<int64_t>(a, 0) + eventArg<int64_t>(a, 1));
        sendUiHandler(HE::EVENT_UNREAD_LETTER_COUNT);
    });
    // Only refreshes the stored balance; no hall event is sent from here.
    ps.RegisterScriptHandler(PS::EVENT_USER_GET_BANK_WEALTH,
                             [](const EventArgs& a) { theHallDataMgr().BankWealth = eventArg<int64_t>(a, 0); });
    ps.RegisterScriptHandler(PS::EVENT_LOGIN_BANK, [this](const EventArgs& a) {
        onLoginBank(eventArg<int64_t>(a, 0), eventArg<int64_t>(a, 1));
    });
    ps.RegisterScriptHandler(PS::EVENT_USER_JOIN_BOX, [this](const EventArgs& a) {
        onUserJoinBox(eventArg<int64_t>(a, 0), eventArg<int64_t>(a, 1), eventArg<int64_t>(a, 2));
    });
    ps.RegisterScriptHandler(PS::EVENT_PLAZA_SYS_MSGS, [this](const EventArgs&) { onPlazaSysMessage(); });
    ps.RegisterScriptHandler(PS::EVENT_USER_MATCH_ROOM_SIGNED, [this](const EventArgs& a) {
        onMatchRoomSigned(eventArg<std::shared_ptr<native::NativeList<int64_t>>>(a, 0));
    });

    using PC = native::PlazaController;
    native::PlazaController& pc = rt.plazaController();
    pc.RegisterScriptHandler(PC::EVENT_GAMEAPP_UPDATE_STATUS_CHANGED, [this](const EventArgs& a) {
        // A waiting join is settled first. The event then goes out for every status change,
        // whether or not it concerned that join.
        onGameAppUpdateStatusChanged(eventArg<std::shared_ptr<native::GameAppInfo>>(a, 0));
        sendUiHandler(HE::EVENT_GAMEAPP_UPDATE_STATUS_CHANGED, HallEventArgs::fromValues(a));
    });
    pc.RegisterScriptHandler(PC::EVENT_SWITCH_HALL_SCENE, [this](const EventArgs&) { onSwitchToHallScene(); });
    pc.RegisterScriptHandler(PC::EVENT_SWITCH_LOGIN_SCENE, [this](const EventArgs&) { onSwitchToLoginScene(); });
    pc.RegisterScriptHandler(PC::EVENT_ADD_CLOSE_LAYER, [this](const EventArgs&) { onAddCloseLayer(); });
    pc.RegisterScriptHandler(PC::EVENT_ADD_RECHARGE_LAYER, [this](const EventArgs&) { onAddRechargeLayer(); });
    pc.RegisterScriptHandler(PC::EVENT_SHOW_TOAST_LAYER, [this](const EventArgs& a) {
        onShowTostLayer(eventArg<std::string>(a, 0), eventArg<int64_t>(a, 1));
    });

    using RC = native::RoomController;
    native::RoomController& rc = rt.roomController();
    rc.RegisterScriptHandler(RC::EVENT_ENTER_GAMEBOX_ERROR, pass(HE::EVENT_ENTER_GAMEBOX_ERROR));
    rc.RegisterScriptHandler(RC::EVENT_ADD_RECHARGE_MESSAGE_LAYER,
                             [this](const EventArgs&) { onAddRechargeMessageLayer(); });
    // The hall has nothing to do for these two; the line says they arrived.
    rc.RegisterScriptHandler(RC::EVENT_ADD_UPDATA_ACCOUNT_LAYER, [](const EventArgs&) {
        engine::cclog("HallEventMgr: EVENT_ADD_UPDATA_ACCOUNT_LAYER is ignored");
    });
    rc.RegisterScriptHandler(RC::EVENT_SWITCH_TABLE_SCENE, [](const EventArgs&) {
        engine::cclog("HallEventMgr: EVENT_SWITCH_TABLE_SCENE is ignored");
    });

    using GA = native::GameAppRuntime;
    native::GameAppRuntime& ga = rt.gameAppRuntime();
    ga.RegisterScriptHandler(GA::EVENT_START_APP, pass(HE::EVENT_START_APP));
    // The hall's own listeners of a game's end (the match daemons) hear it on
    // the bus; this native slot stays the bridge's.
    ga.RegisterScriptHandler(GA::EVENT_EXIT_APP, [this](const EventArgs&) {
        // The audio is restored before the event goes out, so a sound that a listener starts in
        // response is not cut off by stopAllEffects.
        onExitGameApp();
        sendUiHandler(HE::EVENT_EXIT_APP);
    });
}

void HallEventMgr::removePlazaHandler() {
    native::Runtime* rt = native::Runtime::current();
    if (!rt || !_plazaHandlersRegistered) return;
    rt->plazaSession().UnregisterScriptHandler();
    rt->plazaController().UnregisterScriptHandler();
    rt->roomController().UnregisterScriptHandler();
    rt->gameAppRuntime().UnregisterScriptHandler();
    // The close connection is left out of this list because onClose runs inside that very
    // callback, and removing it could destroy the function while it is still executing.
    for (const char* name : {kConnFace, kConnBackground, kConnForeground, kConnReplay, kConnReset}) {
        rt->appDelegate().removeConnection(name);
    }
}

void HallEventMgr::onLoginSuccess() {
    theHallDataMgr().clean();
    if (_hooks.stopPlazaSysMsgTimer) _hooks.stopPlazaSysMsgTimer();
    // Registering appends to the queue, so it must be emptied first or a second login would queue
    // each kind twice. The queue is only filled here; PopUpEvent is what opens its head.
    cleanAllPopUpHandler();
    registerPopUpHandler();
    theConfigMgr().loadUserConfigValue();
    theConfigMgr().loadConfig();
    // The hook takes precedence over the built-in request table. With neither, the login still
    // completes and only the relief-fund request is left out.
    if (_hooks.requestGetReliefWealthInfo) {
        _hooks.requestGetReliefWealthInfo();
    } else if (VeskApi::current()) {
        theVeskApiRequestLua().requestGetReliefWealthInfo();
    } else {
        engine::cclog("HallEventMgr.onLoginSuccess: no web API request table; relief-fund state not asked");
    }
    // Sent last, so listeners run after the hall data is cleaned, the queue rebuilt and the
    // configuration loaded.
    sendUiHandler(HE::EVENT_LOGIN_SUCCESS);
}

void HallEventMgr::onPlazaInitFinished() {
    const uint32_t behave = native::theConfigMgr().GetUInt32Config(ConfigUInt32Values::CONFIG_UINT32_UI_BEHAVE);
    HallDataMgr& data = theHallDataMgr();
    // The flag is both the test and the mark: once set, later init events skip addNewScheme for as
    // long as it stays set. The hall event is sent either way.
    if (behave != UIBehaveType::UI_BEHAVE_DEFAULT && !data.autoEnterGameBox) {
        data.autoEnterGameBox = true;
        native::theAppDelegateBase().addNewScheme();
    }
    sendUiHandler(HE::EVENT_PLAZA_INIT_FINISHED);
}

void HallEventMgr::onLoginBank(int64_t code, int64_t bankWealth) {
    // The waiting layer is taken down whatever the code, so a failed login does not leave it on
    // screen.
    native::WaitingLayer::show(false);
    theHallDataMgr().BankWealth = bankWealth;
    if (code == native::UserDefine::LOGIN_BANK_ERR_SUCCESS) {
        auto bank = createLayer(module("BankLayer"));
        auto scene = targetScene();
        // A layer that could not be made has already been reported by createLayer. The hall event
        // below is sent even if nothing could be shown.
        if (bank && scene) {
            // The balance is set before the layer joins the scene. A layer that does not implement
            // the contract is still shown, just without this call.
            if (auto c = std::dynamic_pointer_cast<BankLayerContract>(bank)) c->setBankWealth(bankWealth);
            scene->addChild(bank);
        }
    } else if (code == native::UserDefine::LOGIN_BANK_ERR_PASSWORD_WRONG) {
        // The rejected password is emptied before saveAccount runs, so the account is not saved
        // with it. Answering the box then opens the bank login layer for another try.
        native::theMyself().SetBankPasswd("");
        native::thePlazaController().saveAccount();
        keepBox(native::MessageBoxLayer::show(ClientString::get("STRING_BANK_PWD_ERROR"), native::MSGBOX_TYPE_OK,
                                              [](native::MessageBoxLayer&) { addLayer(module("BankLoginLayer"), 0); }));
    }
    // Sent for every code, including those that neither branch handles, so listeners must look at
    // the code themselves.
    send(HE::EVENT_LOGIN_BANK, code, bankWealth);
}

void HallEventMgr::enterBoxRoom(int64_t roomId, int64_t gameId) {
    // Looked up again here because a deferred join arrives some time after its request, and the
    // room may no longer be known. In that case the join ends without entering.
    auto room = native::theObjectMgr().GetRoom(static_cast<int>(roomId));
    if (!room) return;
    const bool allowed = _hooks.checkUpdateGame ? _hooks.checkUpdateGame(static_cast<int>(gameId)) : true;
    if (allowed) {
        native::theRoomController().EnterRoom(room);
    } else {
        // A refused start shows the download progress for that game instead of entering the room.
        // The colour has alpha 0, which is fully transparent.
        addLayer(module("DownloadProgressLayer"), 0, engine::Color4B(0, 0, 0, 0), static_cast<int>(gameId));
    }
}

void HallEventMgr::onUserJoinBox(int64_t boxCode, int64_t roomId, int64_t gameId) {
    auto room = native::theObjectMgr().GetRoom(static_cast<int>(roomId));
    auto app = native::thePlazaController().getGameAppInfo(static_cast<int>(gameId));
    if (room && app) {
        if (app->IsAppUpdateChecked()) {
            // An earlier join still waiting for its check is dropped, so it cannot pull the player
            // into another room later.
            _pendingJoin.reset();
            enterBoxRoom(roomId, gameId);
        } else {
            // Finished when the check reports back, so the join is not lost.
            _pendingJoin = PendingJoin{roomId, gameId};
            // The join is stored before the check is started, so a status change raised during
            // this call already finds it. Only one join is kept: if game 7 is waiting and a join
            // for game 9 arrives, only 9 is finished.
            native::thePlazaController().checkUpdateGame(static_cast<int>(gameId));
        }
    }
    // Sent in every case, also when the join is deferred or the room is unknown, so it does not
    // mean that the room has been entered.
    send(HE::EVENT_USER_JOIN_BOX, boxCode, roomId, gameId);
}

void HallEventMgr::onGameAppUpdateStatusChanged(const std::shared_ptr<native::GameAppInfo>& app) {
    // Status changes of other games, and those of the right game before its check is done, leave
    // the join waiting.
    if (!_pendingJoin || !app || app->GetGameId() != _pendingJoin->gameId || !app->IsAppUpdateChecked()) return;
    // Copied because reset destroys the stored value. It is cleared before entering so that a
    // status change raised meanwhile cannot enter the room a second time.
    const PendingJoin join = *_pendingJoin;
    _pendingJoin.reset();
    enterBoxRoom(join.roomId, join.gameId);
}

void HallEventMgr::onPlazaSysMessage() {
    // Read once, so every message is judged against the same moment.
    const native::NativeTime now = native::nativeNow();
    // Replaced, not appended: the plaza sends its whole list again after a
    // reconnection, and appending would show every message twice.
    nlohmann::json list = nlohmann::json::array();
    for (const native::PlazaSysMsg& m : native::theObjectMgr().GetPlazaSysMsgs()) {
        // Only a valid range that has already ended drops a message; one without a valid range is
        // kept.
        if (m.validTimeRange.IsValid() && m.validTimeRange.IsAfterRange(now)) continue;
        // The range travels as text, and the play count starts at 0 again each time the list is
        // rebuilt.
        list.push_back({{"content", m.content},
                        {"repeatTimes", m.repeatTimes},
                        {"validTimeRange", m.validTimeRange.ToString()},
                        {"playedTimes", 0}});
    }
    theHallDataMgr().plazaSysMessage = std::move(list);
    // Started only after the new list is in place, so the timer does not begin on the old one.
    if (_hooks.startPlazaSysMsgTimer) _hooks.startPlazaSysMsgTimer();
}

void HallEventMgr::onMatchRoomSigned(const std::shared_ptr<native::NativeList<int64_t>>& rooms) {
    HallDataMgr& data = theHallDataMgr();
    // A null list adds nothing, but the stored sign-ups are still loaded and the event is still
    // sent.
    if (rooms) {
        for (size_t i = 0; i < rooms->size(); ++i) {
            const int64_t id = rooms->at(i);
            data.matchRoomsSigned.push_back(id);
            data.addMatchRoomDaemon(native::theObjectMgr().GetRoom(static_cast<int>(id)), nullptr);
        }
    }
    data.loadMatchRoomSigned();
    sendUiHandler(HE::EVENT_USER_MATCH_ROOM_SIGNED);
}

void HallEventMgr::onSwitchToHallScene() {
    // Any remembered value other than the game box hall leads to the ordinary hall scene.
    if (theConfigMgr()._lastHallScene == ConfigHallSceneType::GAME_BOX_HALL_SCENE) {
        replaceWith(module("GameBoxHallScene"));
    } else {
        replaceWith(module("HallScene"));
    }
}

void HallEventMgr::onSwitchToLoginScene() {
    auto scene = replaceWith(module("LoginScene"), true);
    // The login dialog is put up only for accounts that log in by user name. It is added to the
    // returned scene directly, and skipped when that scene could not be made.
    if (scene && native::thePlazaController().getLoginType() == native::GlobalDef::LOGIN_T_USER_NAME) {
        if (auto dlg = createLayer(module("LoginLayer"))) scene->addChild(dlg);
    }
}

void HallEventMgr::onAddCloseLayer() {
    // The high z order draws the close dialog above siblings with a lower one, such as the layers
    // this bridge adds at 0.
    addLayer(module("CloseLayer"), 10000);
}

void HallEventMgr::onAddRechargeLayer() {
    // Despite its name, this module is created as a node and added on top of the current scene; it
    // does not replace the scene.
    addLayer(module("RechargeScene"), 0);
}

void HallEventMgr::onShowTostLayer(const std::string& text, int64_t seconds) {
    if (_hooks.showToast) {
        _hooks.showToast(text, static_cast<double>(seconds));
    } else {
        engine::cclog("HallEventMgr.onShowTostLayer: no toast yet: " + text);
    }
}

void HallEventMgr::onAddRechargeMessageLayer() {
    keepBox(native::MessageBoxLayer::show(ClientString::get("STRING_GOTO_RECHARGE"), native::MSGBOX_TYPE_OK_CANCEL,
                                          [](native::MessageBoxLayer& box) {
                                              // Any answer but OK ends here and leaves the screen
                                              // as it is.
                                              if (box.getResult() != native::MSGBOX_RESULT_OK) return;
                                              // Looked up when the box is answered, not when it is
                                              // shown, because the scene may have changed in
                                              // between.
                                              auto scene = targetScene();
                                              if (!scene) {
                                                  engine::cclog("HallEventMgr: no scene to show the shop on");
                                                  return;
                                              }
                                              auto layer = createLayer(module("RechargeLayer"));
                                              if (!layer) return;
                                              // The diamond page is chosen before the layer is
                                              // added. A layer without the contract is still
                                              // shown, in whatever state it was created.
                                              if (auto c = std::dynamic_pointer_cast<RechargeLayerContract>(layer)) {
                                                  c->showWithDiamond();
                                              }
                                              scene->addChild(layer);
                                          }));
}

void HallEventMgr::keepBox(std::shared_ptr<native::MessageBoxLayer> box) {
    // Closed boxes are released when the next one is kept, not at the moment they close. A null
    // box only triggers this clearing.
    std::erase_if(_boxes, [](const auto& b) { return !b->isOpen(); });
    if (box) _boxes.push_back(std::move(box));
}

void HallEventMgr::onExitGameApp() {
    AudioMgr& audio = theAudioMgr();
    // Without a hall context there is no backend to stop, and the rest of the audio is still
    // restored.
    if (HallContext* ctx = HallContext::current()) ctx->audioBackend().stopAllEffects();
    audio.preloadAudio();
    // Each switch is read and written back unchanged, which applies the player's own setting again
    // after the game. With music on and effects off, the volumes become 100 and 0.
    const bool music = audio.getBGMSwitch();
    audio.setBGMSwitch(music);
    audio.setBGMVolume(music ? 100 : 0);
    const bool effects = audio.getEffectSwitch();
    audio.setEffectSwitch(effects);
    audio.setEffectVolume(effects ? 100 : 0);
}

void HallEventMgr::onClose() {
    // The handlers go first: a system message arriving after the timer was stopped would otherwise
    // start it again through onPlazaSysMessage.
    removePlazaHandler();
    if (_hooks.stopPlazaSysMsgTimer) _hooks.stopPlazaSysMsgTimer();
}

}  // namespace hall
