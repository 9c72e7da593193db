#include "hall/uibehave_3/ui/account/LoginScene.h"

#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/event/Event.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/AccountListLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

namespace {
constexpr float kDesignWidth = 1364;
constexpr const char* kPage = "login_scene";
using namespace AnalyticsEventDefineConstants;

bool onWindows() {
    return engine::Device::getTargetPlatform() == engine::TargetPlatform::Windows;
}

void logPress(const char* eventId) {
    native::theAnalyticsMgr().LogEvent(eventId, kPage, 0);
}
}  // namespace

void LoginScene::onCreate(bool isSwitchAccount) {
    _isSwithAccount = isSwitchAccount;
    setName("LoginScene");
    _rootNode = loadFullWindowLayout("ui/login_ui.csb");

    _bgAni = require<engine::Node>("bg_ani");
    _beautyAni = require<engine::Node>("beauty_ani");
    _bgImg = require<engine::ui::ImageView>("bg_img");
    _guestBtn = require<engine::ui::Button>("guest_login_btn");
    _accountBtn = require<engine::ui::Button>("account_login_btn");
    _3rdBtn = require<engine::ui::Button>("3rd_login_btn");
    _appVersion = require<engine::ui::Text>("app_version_text");
    _resVersion = require<engine::ui::Text>("res_version_text");

    // The login buttons start logins on release and play no click: the
    // screen they lead to makes its own sounds.
    std::weak_ptr<LoginScene> weak = std::static_pointer_cast<LoginScene>(shared_from_this());
    auto onRelease = [weak](void (LoginScene::*handler)()) {
        return [weak, handler](engine::ui::Widget*) {
            if (auto self = weak.lock()) ((*self).*handler)();
        };
    };
    _guestBtn->addClickEventListener(onRelease(&LoginScene::onGuestBtnClick));
    _accountBtn->addClickEventListener(onRelease(&LoginScene::onAccountBtnClick));
    _3rdBtn->addClickEventListener(onRelease(&LoginScene::on3rdBtnClick));
    for (const auto& b : {_guestBtn, _accountBtn, _3rdBtn}) b->setVisible(false);

    auto& fu = engine::FileUtils::getInstance();
    if (fu.isFileExist("images/addin/login/account_login_btn.png")) {
        _accountBtn->loadTextureNormal("images/addin/login/account_login_btn.png");
        _accountBtn->ignoreContentAdaptWithSize(true);
    }
    if (fu.isFileExist("images/addin/login/guest_login_btn.png")) {
        _guestBtn->loadTextureNormal("images/addin/login/guest_login_btn.png");
        _guestBtn->ignoreContentAdaptWithSize(true);
    }

    setUpBackground();
    setUpPresentBadge();

    _appVersion->setString(onWindows() ? std::string("App v3.3.8")
                                       : "App v" + native::theAppDelegateBase().getVersion());
    auto app = native::thePlazaController().getPlazaAppInfo();
    _resVersion->setString("Res v" + (app ? app->GetAppVersion() : std::string()));
}

void LoginScene::setUpBackground() {
    if (native::theConfigMgr().GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ANIMATION)) {
        const float width = engine::Director::getInstance()->getWinSize().width;
        _bgAni->setScaleX(width / kDesignWidth);
        for (const auto& [node, file] :
             {std::pair{_bgAni, "ui/login_bg_ani.csb"}, std::pair{_beautyAni, "ui/login_beauty_ani.csb"}}) {
            auto timeline = engine::CSLoader::createTimeline(file);
            if (!timeline) continue;
            node->runAction(timeline);
            timeline->setTimeSpeed(0.5f);
            timeline->gotoFrameAndPlay(0, true);
        }
        return;
    }
    _bgAni->setVisible(false);
    _beautyAni->setVisible(false);
    _bgImg->setVisible(true);
    if (engine::FileUtils::getInstance().isFileExist("images/addin/login/bg.png"))
        _bgImg->loadTexture("images/addin/login/bg.png");
}

void LoginScene::setUpPresentBadge() {
    auto& config = native::theConfigMgr();
    if (config.HasSwitchOption(HallConstants::SWITCH_OPT_DIAMOND_HIDE) ||
        !config.HasSwitchOption(HallConstants::SWITCH_OPT_3RD_LOGIN_PRESENT))
        return;
    auto badge = engine::Sprite::create("images/Login3/register_present_img.png");
    badge->setName("register_present_img");
    badge->setAnchorPoint({0.5f, 0.0f});
    badge->setPosition({300, 80});
    badge->setRotation(20);
    _3rdBtn->addChild(badge);
    using namespace engine;
    auto swing = Sequence::create(RotateBy::create(0.3f, 10), RotateBy::create(0.3f, -10));
    badge->runAction(RepeatForever::create(Sequence::create(Repeat::create(swing, 5), DelayTime::create(2.0f))));
}

void LoginScene::onEnter() {
    WholeSceneBase::onEnter();
    if (!HallContext::current()) return;
    std::weak_ptr<LoginScene> weak = std::static_pointer_cast<LoginScene>(shared_from_this());
    auto self = std::static_pointer_cast<LoginScene>(shared_from_this());
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_LOGIN_SUCCESS, self, [weak](const HallEventArgs&) {
        if (auto s = weak.lock()) s->onLoginSuccess();
    });
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_GUEST_REGISTER, self, [weak](const HallEventArgs& a) {
        auto s = weak.lock();
        if (!s) return;
        const bool ok = a.has(0) && a.get<bool>(0);
        const nlohmann::json data = a.has(1) ? a.get<nlohmann::json>(1) : nlohmann::json();
        s->onGuestRegister(ok, data);
    });
}

void LoginScene::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    WholeSceneBase::onExit();
}

void LoginScene::onEnterTransitionFinish() {
    _has3rdLogin = false;
    _isChannelLogin = false;
    auto& config = native::theConfigMgr();
    auto& plaza = native::thePlazaController();
    if (onWindows()) {
        if (theConfigMgr().isZoltClient()) {
            // The PC hall starts this edition with its user handed over; started
            // on its own it has nobody to log in.
            if (plaza.getUserId() > 0) {
                native::WaitingLayer::show(true, true, 0);
                native::theAppDelegateBase().login();
                plaza.connectPlaza();
            } else {
                native::MessageBoxLayer::show(ClientString::get("STRING_START_FROM_PLAZA"), native::MSGBOX_TYPE_OK,
                                              [](native::MessageBoxLayer&) { engine::Director::getInstance()->end(); });
            }
            return;
        }
    } else {
        _userPlugin = native::theSdkAgent().getUserPlugin();
        if (_userPlugin && engine::Device::isAndroid() && !_userPlugin->isFunctionSupported("isThirdLogin")) {
            // A store channel's own login: its account button is the only way in.
            _isChannelLogin = true;
            const auto win = engine::Director::getInstance()->getWinSize();
            _accountBtn->setPositionX(std::floor(win.width / 2));
            _accountBtn->setVisible(true);
            return;
        }
        if (_userPlugin) {
            _has3rdLogin = _userPlugin->callBoolFuncWithParam("isThirdLogin");
            const std::string image = "plugins/" + _userPlugin->getPluginName() + "/user_btn.png";
            if (engine::FileUtils::getInstance().isFileExist(image)) _3rdBtn->loadTextureNormal(image);
        }
    }
    layoutButtons();
    if (_isSwithAccount) return;
    // A start that found damage tells it and waits for the player's own login.
    if (tellDamage()) return;
    bool tookTokenRoad = false;
    if (!config.GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_LOGIN)) tryAutoLogin(tookTokenRoad);
    if (!tookTokenRoad) plaza.setUserInfoForPlugin();
}

bool LoginScene::tellDamage() {
    native::Runtime* rt = native::Runtime::current();
    if (!rt) return false;
    auto notes = std::make_shared<std::vector<std::string>>(rt->takeDamageNotes());
    if (notes->empty()) return false;
    auto next = std::make_shared<std::function<void(size_t)>>();
    std::weak_ptr<std::function<void(size_t)>> weakNext = next;
    *next = [notes, weakNext](size_t i) {
        if (i >= notes->size()) return;
        engine::cclog("login: told the player " + (*notes)[i]);
        native::MessageBoxLayer::show(ClientString::get((*notes)[i]), native::MSGBOX_TYPE_OK,
                                      [weakNext, i](native::MessageBoxLayer&) {
                                          if (auto n = weakNext.lock()) (*n)(i + 1);
                                      });
    };
    (*next)(0);
    // The chain lives as long as its boxes: the last one lets it go.
    _damageChain = next;
    return true;
}

void LoginScene::layoutButtons() {
    auto& config = native::theConfigMgr();
    LoginRules::ButtonFlags f;
    f.showLoginBtn = config.GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_LOGIN_BTN);
    f.has3rdLogin = _has3rdLogin;
    f.showWechat = config.GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_WECHAT);
    f.showGuest = config.GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_GUEST);
    f.govExamine = config.GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_GOVEXAMINE);
    f.windows = onWindows();
    f.screenWidth = engine::Director::getInstance()->getWinSize().width;
    const auto places = LoginRules::layoutButtons(f);
    const float y = _accountBtn->getPositionY();
    auto apply = [y](const std::shared_ptr<engine::ui::Button>& b, const LoginRules::ButtonPlace& p) {
        b->setVisible(p.visible);
        if (p.x) b->setPosition({*p.x, y});
    };
    apply(_guestBtn, places.guest);
    apply(_accountBtn, places.account);
    apply(_3rdBtn, places.third);
}

void LoginScene::tryAutoLogin(bool& tookTokenRoad) {
    auto& config = native::theConfigMgr();
    auto& plaza = native::thePlazaController();
    const auto last = config.GetLastLoginAccount();
    switch (LoginRules::chooseAutoLogin(_has3rdLogin, last, !config.GetAccountList().empty())) {
        case LoginRules::AutoLogin::ThirdPlatform:
            tookTokenRoad = true;
            on3rdBtnClick();
            break;
        case LoginRules::AutoLogin::MobileToken:
            tookTokenRoad = true;
            plaza.setLoginType(native::GlobalDef::LOGIN_T_MOBILE);
            plaza.setUserId(last->userId);
            plaza.setAccessToken(last->accessToken);
            plaza.loginPlaza(false);
            break;
        case LoginRules::AutoLogin::SavedAccount:
            plaza.loginPlaza(false);
            break;
        case LoginRules::AutoLogin::Nothing:
            break;
    }
}

void LoginScene::onAccountBtnClick() {
    logPress(ANALYTICS_EVENT_ID_ACCOUNT_LOGIN_BTN_CLICKED);
    if (_isChannelLogin && !onWindows() && _userPlugin) {
        if (_userPlugin->isLogined()) {
            native::theAppDelegateBase().thirdPlatformLogin();
        } else {
            askPluginToLogin();
        }
        return;
    }
    if (onWindows() && theConfigMgr().isDurnelClient()) {
        native::theAppDelegateBase().openWebDlg("", ConfigWebDlgType::WUIWEBDLG_TYPE_LOGIN);
        return;
    }
    const std::string dialog = std::string(UIBehave) + ".ui.LoginLayer";
    if (auto layer = engine::ModuleRegistry::instance().create<engine::Node>(dialog)) {
        addChild(layer);
    } else {
        engine::cclog("LoginScene: " + dialog + " is not registered");
    }
}

void LoginScene::askPluginToLogin() {
    native::WaitingLayer::show(true, true, 10);
    _userPlugin->login();
}

void LoginScene::onGuestBtnClick() {
    logPress(ANALYTICS_EVENT_ID_GUEST_LOGIN_BTN_CLICKED);
    const std::string serial = theVeskClientLogic().getGuestSerial();
    if (!serial.empty()) {
        loginAsGuest(serial, /*keep=*/true);
        return;
    }
    const auto& accounts = theHallDataMgr().accountList;
    if (accounts.is_array() && !accounts.empty()) {
        guestChoiceLogin();
        return;
    }
    native::WaitingLayer::show(true, false);
    theVeskApiRequestLua().requestGuestRegister(LoginRules::guestClientKey(native::theAppDelegateBase().getDeviceId()));
}

void LoginScene::onGuestRegister(bool ok, const nlohmann::json& data) {
    native::WaitingLayer::show(false);
    const auto answer = LoginRules::readGuestRegister(ok, data);
    switch (answer.kind) {
        case LoginRules::GuestAnswer::OfferAccounts:
            theHallDataMgr().accountList = answer.accounts;
            guestChoiceLogin();
            break;
        case LoginRules::GuestAnswer::LoginWithDeviceId:
            loginAsGuest(native::theAppDelegateBase().getDeviceId(), false);
            break;
        case LoginRules::GuestAnswer::Toast:
            ToastLayer::show(answer.toast);
            break;
    }
}

void LoginScene::guestChoiceLogin() {
    const auto& accounts = theHallDataMgr().accountList;
    if (!accounts.is_array() || accounts.empty()) return;
    if (accounts.size() > 1) {
        addChild(AccountListLayer::createWithData(std::nullopt));
        return;
    }
    const std::string serial = LoginRules::textOf(accounts.at(0), "SerialId");
    if (serial.empty()) {
        ToastLayer::show(ClientString::get("STRING_GET_ACCOUNT_LIST_FAILED"));
        return;
    }
    loginAsGuest(serial, false);
}

void LoginScene::loginAsGuest(const std::string& serial, bool keep) {
    theVeskClientLogic().guestLoginPlaza(serial, keep);
}

void LoginScene::on3rdBtnClick() {
    logPress(ANALYTICS_EVENT_ID_WECHAT_LOGIN_BTN_CLICKED);
    if (onWindows() || !_userPlugin) return;
    auto& plaza = native::thePlazaController();
    plaza.setLoginType(native::GlobalDef::LOGIN_T_THIRD_PLATFORM);
    if (const auto saved =
            native::theConfigMgr().GetLastLoginAccountByType(native::GlobalDef::LOGIN_T_THIRD_PLATFORM)) {
        int64_t expires = 0;
        try {
            expires = std::stoll(plaza.formatTimeToString(saved->tokenExpireTime));
        } catch (const std::exception&) {
            expires = 0;
        }
        if (LoginRules::tokenStillValid(expires, native::nativeNow().seconds())) {
            plaza.setThirdPlatform(saved->userId, saved->thirdPlatformId, saved->accessToken,
                                   !saved->bankPasswd.empty());
            plaza.connectPlaza();
            return;
        }
    }
    if (_userPlugin->isLogined()) {
        native::theAppDelegateBase().thirdPlatformLogin();
    } else {
        askPluginToLogin();
    }
}

void LoginScene::onLoginSuccess() {
    if (_leaving) return;
    const uint32_t behave = native::theConfigMgr().GetUInt32Config(ConfigUInt32Values::CONFIG_UINT32_UI_BEHAVE);
    const auto next = LoginRules::nextSceneAfterLogin(behave, theConfigMgr()._lastHallScene);
    if (!next) return;
    const std::string name = std::string(UIBehave) + ".ui." + *next;
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(name)) {
        engine::cclog("LoginScene: the next scene " + name + " is not registered; staying on the login scene");
        return;
    }
    auto scene = registry.create<engine::Scene>(name);
    if (!scene) return;
    _leaving = true;
    engine::Director::getInstance()->replaceScene(scene);
}

void LoginScene::onKeyBack(engine::Event* event) {
    if (event) event->stopPropagation();
    if (engine::Device::isAndroid() || onWindows()) logPress(ANALYTICS_EVENT_ID_CLOSE);
    native::theAppDelegateBase().tryClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.LoginScene", engine::Scene, [](const engine::ModuleArgs& a) {
    return LoginScene::create(engine::moduleArg<bool>(a, 0, false));
});

}  // namespace hall
