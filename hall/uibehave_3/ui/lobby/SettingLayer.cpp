/*
 * Runs the settings dialog of the hall and builds the addresses of its help and notice pages.
 * onCreate loads the layout, fills in the player, sets both switches from the audio manager and
 * hides the entries that the server's switch options turn off. The button handlers then log an
 * analytics event where one is defined and change the audio, open a child layer or leave the
 * account. The ways of closing the dialog meet in close, which lets the closing animation start
 * only once. Most handlers check for a native runtime or hall context first, so the dialog can
 * also be shown without them.
 */
#include "hall/uibehave_3/ui/lobby/SettingLayer.h"

#include "hall/uibehave_3/ui/account/AccountSites.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/lobby/CheckVerLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/Defines.h"
#include "native/ObjectMgr.h"
#include "native/Records.h"
#include "native/Runtime.h"

namespace hall {

using nlohmann::json;
using namespace AnalyticsEventDefineConstants;

namespace {
// The configured mobile site, else the maker's own.
std::string mobileSite() {
    const std::string configured = AccountSites::mobileSite();
    return configured.empty() ? std::string(kMobileSite) : configured;
}

// Breadth-first search in which the vector serves as the queue: i walks forward while children are
// appended behind it. The root must not be null, and null children are skipped. If an id occurred
// twice, the node nearer the root would win.
std::shared_ptr<native::GameTreeNode> findTreeNode(const std::shared_ptr<native::GameTreeNode>& root, int id) {
    std::vector<std::shared_ptr<native::GameTreeNode>> todo{root};
    for (size_t i = 0; i < todo.size(); ++i) {
        // Copied, not referenced: push_back below may reallocate the vector and would leave a
        // reference dangling.
        const auto n = todo[i];
        if (n->GetId() == id) return n;
        for (size_t c = 0; c < n->GetChildCount(); ++c)
            if (auto child = n->GetChild(c)) todo.push_back(child);
    }
    return nullptr;
}
}  // namespace

std::vector<int64_t> mainGameIds(const json& games) {
    std::vector<int64_t> ids;
    if (!games.is_array()) return ids;
    // The hall keeps tree node ids in its lists: with the tree at hand a
    // node id reads as its game's id, and a category is no game.
    auto root = native::Runtime::current() ? native::theObjectMgr().GetGameTreeRoot() : nullptr;
    for (const auto& g : games) {
        if (g.is_number_integer()) {
            // Without a tree there is nothing to translate with, so the number is passed on as it
            // is.
            if (!root) {
                ids.push_back(g.get<int64_t>());
                continue;
            }
            // An id that is not in the tree is dropped, just as a category is. The game id comes
            // from the node's data, not from its own id.
            if (auto node = findTreeNode(root, g.get<int>()); node && node->GetType() == native::GameDefine::GTI_GAME)
                ids.push_back(node->GetData());
            continue;
        }
        if (!g.is_object()) continue;
        // The first key holding an integer wins: {"gameId": "225", "id": 7} gives 7, because the
        // string is passed over. These values are taken as game ids and are not looked up in the
        // tree.
        for (const char* key : {"gameId", "id", "data"}) {
            const auto it = g.find(key);
            if (it != g.end() && it->is_number_integer()) {
                ids.push_back(it->get<int64_t>());
                break;
            }
        }
    }
    return ids;
}

// For app 5 and games 225 and 528 the path is /gamerule/5.html and the value handed to encodeUrl
// is "225,528", so the comma goes through the encoding together with the ids.
std::string helpPageUrl(const std::string& site, int64_t appId, const std::vector<int64_t>& gameIds) {
    std::string url = site + "/gamerule/" + std::to_string(appId) + ".html";
    if (gameIds.empty()) return url;
    std::string value;
    for (size_t i = 0; i < gameIds.size(); ++i) {
        if (i) value += ',';
        value += std::to_string(gameIds[i]);
    }
    return url + "?gameid=" + GameClientLibUtil::encodeUrl(value);
}

// The widgets go in crossed pairs: while the switch is on, on_btn shows beside off_img, and while
// it is off, off_btn shows beside on_img. The visible button therefore stands for the current
// state, and pressing it asks for the opposite.
void SettingLayer::SwitchGroup::show(bool on) const {
    onBtn->setVisible(on);
    offImg->setVisible(on);
    offBtn->setVisible(!on);
    onImg->setVisible(!on);
}

SettingLayer::SwitchGroup SettingLayer::findGroup(const std::string& holder) {
    // Both groups name their children alike, so each is looked up below its holder.
    auto group = require<engine::ui::Widget>(holder);
    auto child = [&](const char* name) -> std::shared_ptr<engine::ui::Widget> {
        auto found = GameClientLibUtil::seekChildByName<engine::ui::Widget>(group.get(), name);
        if (found) return found;
        engine::cclog("SettingLayer: ui/ui_3/setting_layer.csb: " + holder + "/" + name + " is missing");
        // A missing child is logged and replaced by an empty widget outside the scene, so the
        // members of the group are never null and show needs no checks.
        return engine::ui::Widget::create();
    };
    SwitchGroup g;
    g.onImg = child("on_img");
    g.offImg = child("off_img");
    g.onBtn = std::dynamic_pointer_cast<engine::ui::Button>(child("on_btn"));
    g.offBtn = std::dynamic_pointer_cast<engine::ui::Button>(child("off_btn"));
    // The cast gives null when the child exists but is no button, or was replaced above; a fresh
    // button keeps the listeners attachable.
    if (!g.onBtn) g.onBtn = engine::ui::Button::create();
    if (!g.offBtn) g.offBtn = engine::ui::Button::create();
    return g;
}

void SettingLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/setting_layer.csb");
    _bg = require<engine::ui::Widget>("bg_img");

    auto* rt = native::Runtime::current();
    auto head = require<engine::ui::ImageView>("head_img");
    auto name = require<engine::ui::Text>("user_name_text");
    if (rt) {
        const auto& me = rt->myself();
        const std::string face = rt->appDelegate().loadFace(me.GetCustomFace(), me.GetFaceId());
        // With an empty face path the picture from the layout stays.
        if (!face.empty()) head->loadTexture(face);
        name->setString(me.GetNickname());
    }

    _music = findGroup("music_img");
    _sound = findGroup("sound_img");
    wire(_music.onBtn, &SettingLayer::onMusicOnBtnClick);
    wire(_music.offBtn, &SettingLayer::onMusicOffBtnClick);
    // The sound switch clicks after it has been set, so that only turning
    // sound on is heard: its buttons are not wired through the kit.
    std::weak_ptr<SettingLayer> weak = std::static_pointer_cast<SettingLayer>(shared_from_this());
    _sound.onBtn->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) self->onSoundOnBtnClick();
    });
    _sound.offBtn->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) self->onSoundOffBtnClick();
    });
    if (HallContext::current()) {
        _music.show(theAudioMgr().getBGMSwitch());
        _sound.show(theAudioMgr().getEffectSwitch());
    }

    // Without a runtime each option reads as not set, so the entries governed by a HIDE option
    // stay visible.
    const auto has = [rt](unsigned bit) { return rt && rt->configMgr().HasSwitchOption(bit); };
    auto switchAccount = require<engine::ui::Button>("switch_account_btn");
    const bool showSwitch = !has(HallConstants::SWITCH_OPT_SWITCHACCOUNT_HIDE);
    switchAccount->setVisible(showSwitch);
    require<engine::ui::Widget>("switch_account_title")->setVisible(showSwitch);
    wire(switchAccount, &SettingLayer::onSwitchAccountBtnClick);
    wire(require<engine::ui::Button>("help_btn"), &SettingLayer::onHelpBtnClick);
    auto checkVer = require<engine::ui::Button>("check_ver_btn");
    checkVer->setVisible(!has(HallConstants::SWITCH_OPT_VERSION_BTN_HIDE));
    wire(checkVer, &SettingLayer::onCheckVerBtnClick);
    wire(require<engine::ui::Button>("online_service_btn"), &SettingLayer::onOnlineServiceBtnClick);
    const bool notices = !has(HallConstants::SWITCH_OPT_CHANNEL_HIDE);
    // The three notice buttons depend on one switch option and are shown or hidden together.
    for (auto [widget, fn] : {std::pair{"user_agree_btn", &SettingLayer::onUserAgreeBtnClick},
                              std::pair{"privacy_clause_btn", &SettingLayer::onPrivacyClauseBtnClick},
                              std::pair{"parent_custody_btn", &SettingLayer::onParentCustodyBtnClick}}) {
        auto b = require<engine::ui::Button>(widget);
        b->setVisible(notices);
        wire(b, fn);
    }
    auto closeGame = require<engine::ui::Button>("close_game_btn");
    closeGame->setVisible(engine::Device::isAndroid());
    // Leaving asks its own question and makes no click.
    closeGame->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) self->onCloseGameBtnClick();
    });
    wire(require<engine::ui::Button>("close_btn"), &SettingLayer::onCloseBtnClick);
}

void SettingLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

void SettingLayer::logEvent(const char* id) {
    // Without a runtime the event is dropped and the calling handler carries on.
    if (native::Runtime::current()) native::theAnalyticsMgr().LogEvent(id, "setting_layer", 0);
}

void SettingLayer::onMusicOnBtnClick() {
    setMusic(false);  // on_btn is shown while music is on
}

void SettingLayer::onMusicOffBtnClick() {
    setMusic(true);
}

// Shared by both music buttons. Switch, playback and volume change together, and the buttons are
// swapped last to match the new state.
void SettingLayer::setMusic(bool on) {
    logEvent(ANALYTICS_EVENT_ID_MUSIC_BTN_CLICKED);
    auto& audio = theAudioMgr();
    audio.setBGMSwitch(on);
    if (on) {
        audio.playBGM();
        audio.setBGMVolume(100);
    } else {
        audio.stopBGM();
        audio.setBGMVolume(0);
    }
    _music.show(on);
}

void SettingLayer::onSoundOnBtnClick() {
    setSound(false);
}

void SettingLayer::onSoundOffBtnClick() {
    setSound(true);
}

void SettingLayer::setSound(bool on) {
    logEvent(ANALYTICS_EVENT_ID_SOUND_BTN_CLICKED);
    auto& audio = theAudioMgr();
    audio.setEffectSwitch(on);
    audio.setEffectVolume(on ? 100 : 0);
    // Has to stay below the two setters: the click is played under the new setting.
    playClickSound();
    _sound.show(on);
}

void SettingLayer::onSwitchAccountBtnClick() {
    logEvent(ANALYTICS_EVENT_ID_SWITCH_ACCOUNT);
    auto* rt = native::Runtime::current();
    if (!rt) return;
    // A saved third-platform token would sign the next start straight back
    // in; expiring it makes the next third-platform login ask the plug-in.
    if (engine::Device::getTargetPlatform() != engine::TargetPlatform::Windows && rt->sdkAgent().getUserPlugin() &&
        rt->plazaController().getLoginType() == native::GlobalDef::LOGIN_T_THIRD_PLATFORM) {
        // Runs before logout because the record is found through the id of the player still signed
        // in. The changed record has to be saved back explicitly.
        if (auto rec = rt->configMgr().FindAccount(rt->myself().GetId())) {
            rec->tokenExpireTime = native::NativeTime{0};
            rt->configMgr().SaveAccount(*rec);
        }
    }
    rt->appDelegate().logout();
    auto login =
        engine::ModuleRegistry::instance().create<engine::Scene>(std::string(UIBehave) + ".ui.LoginScene", true);
    if (login) {
        engine::Director::getInstance()->replaceScene(login);
    } else {
        engine::cclog("SettingLayer: no login scene to switch to");
    }
    // Detaching may release the last other reference, so the dialog is held to the end of the
    // handler. It goes away even when no login scene could be created, since the player is logged
    // out by then.
    auto keep = shared_from_this();
    removeFromParent();
}

void SettingLayer::openPage(const char* analyticsId, const std::string& url) {
    logEvent(analyticsId);
    auto web = WebViewLayer::create();
    web->loadURL(url);
    // The page becomes a child of the dialog, so it disappears with it.
    addChild(web);
}

void SettingLayer::onHelpBtnClick() {
    auto* rt = native::Runtime::current();
    // Without a runtime the app id is 0 and the page asked for is /gamerule/0.html.
    const int64_t appId = rt ? rt->configMgr().GetAppId() : 0;
    openPage(ANALYTICS_EVENT_ID_HELP, helpPageUrl(mobileSite(), appId, mainGameIds(theHallDataMgr().hallMainGame)));
}

void SettingLayer::onUserAgreeBtnClick() {
    openPage(ANALYTICS_EVENT_ID_USER_AGREE, mobileSite() + "/notice/userargeement.html");
}

void SettingLayer::onPrivacyClauseBtnClick() {
    openPage(ANALYTICS_EVENT_ID_PRIVACY_CLAUSE, mobileSite() + "/notice/privacyclause.html");
}

void SettingLayer::onParentCustodyBtnClick() {
    openPage(ANALYTICS_EVENT_ID_PARENT_CUSTODY, mobileSite() + "/notice/jh.html");
}

void SettingLayer::onCheckVerBtnClick() {
    logEvent(ANALYTICS_EVENT_ID_CHECK_VERSION);
    addChild(CheckVerLayer::create());
}

void SettingLayer::onOnlineServiceBtnClick() {
    logEvent(ANALYTICS_EVENT_ID_SERVICE);
    // Windows gets only a toast. Elsewhere the customer service plug-in is started, and without
    // one the press has no effect beyond the logged event.
    if (engine::Device::getTargetPlatform() == engine::TargetPlatform::Windows) {
        ToastLayer::show(ClientString::get("STRING_PLEASE_LOOK_FORWARD_TO"));
        return;
    }
    auto* rt = native::Runtime::current();
    if (rt && rt->sdkAgent().getCustomerServicePlugin()) rt->sdkAgent().getCustomerServicePlugin()->start();
}

void SettingLayer::onCloseGameBtnClick() {
    if (HallContext::current()) theHallEventMgr().onAddCloseLayer();
}

void SettingLayer::onCloseBtnClick() {
    close(false);  // the button has clicked
}

void SettingLayer::onClose() {
    // Reached from outside a wired button, for example by a touch beside the panel, so the click
    // sound has to be played here.
    close(true);
}

void SettingLayer::close(bool click) {
    // The dialog stays on screen while the animation runs; the flag keeps further presses or
    // touches from starting it again or repeating the click.
    if (_closing) return;
    _closing = true;
    if (click) playClickSound();
    runCloseAnimationAndRemove(_rootNode);
}

void SettingLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    // getBoundingBox is given in the coordinates of the parent, so the touch is converted into the
    // parent's space, not into that of _bg. A touch that ends inside the panel leaves the dialog
    // open.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.SettingLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return SettingLayer::create(); });

}  // namespace hall
