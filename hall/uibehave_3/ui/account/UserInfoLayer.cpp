/*
 * Builds and runs the user centre, a dialog with an account page and an item package page.
 * onCreate finds the layout's widgets, wires their buttons and applies the server's switches;
 * onEnter then subscribes to hall events, whose handlers refresh the texts or settle an equip
 * request. Buttons open other modules, on this dialog or on the running scene, or send requests to
 * the plaza session. Changing page refills the page about to be shown from the native records.
 * Gender edits are held locally and sent from onExit. The callbacks written here hold weak
 * references and do nothing once the dialog is gone.
 */
#include "hall/uibehave_3/ui/account/UserInfoLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/AccountRules.h"
#include "hall/uibehave_3/ui/account/AccountSites.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/AppDelegateBase.h"
#include "native/ConfigMgr.h"
#include "native/Myself.h"
#include "native/ObjectMgr.h"
#include "native/PlazaController.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"
#include "native/SdkAgent.h"

namespace hall {

namespace {
constexpr const char* kPage = "user_info_layer";
// Prefix that makeModule puts before the short name it is given: "RenameLayer" is looked up as
// "hall.uibehave_3.ui.RenameLayer".
const std::string kUi = "hall.uibehave_3.ui.";

void logEvent(const char* id) {
    native::theAnalyticsMgr().LogEvent(id, kPage, 0);
}

// Asks the registry before creating. An unregistered name is reported and gives null, so a caller
// has to test the result before adding it to a parent.
std::shared_ptr<engine::Node> makeModule(const std::string& module) {
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(kUi + module)) {
        GameClientLibUtil::reportUnavailableScreen("UserInfoLayer: " + module + " is not available");
        return nullptr;
    }
    return registry.create<engine::Node>(kUi + module);
}

// Parent for screens that have to outlive this dialog. Callers treat a null scene as possible and
// then open nothing.
std::shared_ptr<engine::Node> runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}
}  // namespace

// The order of steps matters. Each find step has to run before a step that touches its widgets,
// and the plugin has to be read before applySwitches, because wechatLogin depends on it.
void UserInfoLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/user_info_layer.csb");
    findFrameAndTabs();
    findUserCard();
    // On Windows no plugin is asked for, so _userPlugin stays null there and wechatLogin answers
    // false.
    if (engine::Device::getTargetPlatform() != engine::TargetPlatform::Windows) {
        _userPlugin = native::theSdkAgent().getUserPlugin();
        if (_userPlugin) _pluginName = _userPlugin->getPluginName();
    }
    showGender();
    // Real-name authentication only while not authorised.
    _antiAddictionBtn->setEnabled(native::theMyself().GetGuardianType() ==
                                  native::UserDefine::GUARDIAN_TYPE_NOT_AUTHORIZED);
    applyAccountRole();
    showShortcuts();
    findPackagePage();
    applySwitches();
    // Opens on the account page and fills its texts. The package page stays unfilled until its tab
    // is tapped.
    onPageBtnClick(false);
}

// The frame and the two tabs.
void UserInfoLayer::findFrameAndTabs() {
    _bg = require<engine::ui::Widget>("bg_panel");
    wire(require<engine::ui::Button>("close_btn"), &UserInfoLayer::onCloseBtnClick);
    _userCenterLabel = require<engine::ui::Widget>("user_center_label");
    _packetLabel = require<engine::ui::Widget>("packet_label");
    _userCenterPageBtn = require<engine::ui::Widget>("user_center_page_btn");
    _packetBtn = require<engine::ui::Widget>("packet_btn");
    _userInfoPanel = require<engine::ui::Widget>("userinfo_panel");
    _packetPanel = require<engine::ui::Widget>("packet_panel");
    // The listeners live in widgets that this dialog owns. A shared pointer inside them would
    // close an ownership cycle and keep the dialog from ever being freed.
    std::weak_ptr<UserInfoLayer> weak = std::static_pointer_cast<UserInfoLayer>(shared_from_this());
    // The tabs play no click sound, so they are not wired through the kit.
    for (auto [label, package] : {std::pair{_userCenterLabel, false}, std::pair{_packetLabel, true}}) {
        label->setTouchEnabled(true);
        // The init-capture is there because a structured binding cannot be captured by its plain
        // name before C++20.
        label->addClickEventListener([weak, package = package](engine::ui::Widget*) {
            if (auto self = weak.lock()) self->onPageBtnClick(package);
        });
    }
}

// The user card: head, name, id, phone, gender, account and amounts, with
// their buttons.
void UserInfoLayer::findUserCard() {
    std::weak_ptr<UserInfoLayer> weak = std::static_pointer_cast<UserInfoLayer>(shared_from_this());
    _headImg = require<engine::ui::ImageView>("head_img");
    _headImg->setTouchEnabled(true);
    wire(_headImg, &UserInfoLayer::onHeadClick);
    _settingIcon = require<engine::Node>("setting_icon");
    _nameText = require<engine::ui::Text>("name_text");
    _renameBtn = require<engine::ui::Button>("rename_btn");
    _idText = require<engine::ui::Text>("id_text");
    _copyIdBtn = require<engine::ui::Button>("copy_id_btn");
    _phoneBg = require<engine::ui::Widget>("phone_bg");
    _phoneText = require<engine::ui::Text>("phone_text");
    _bindMobileBtn = require<engine::ui::Button>("bind_mobile_btn");
    _maleBox = require<engine::ui::CheckBox>("male_checkbox");
    _femaleBox = require<engine::ui::CheckBox>("female_checkbox");
    _antiAddictionBtn = require<engine::ui::Button>("anti_addiction_btn");
    _updateAccountBtn = require<engine::ui::Button>("update_account_btn");
    // The name label_img does not say which button it belongs to, so the search starts under the
    // button itself. The lookup through require is the fallback for a layout that places the image
    // elsewhere.
    _accountLabelImg = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(_updateAccountBtn.get(), "label_img");
    if (!_accountLabelImg) _accountLabelImg = require<engine::ui::ImageView>("label_img");
    _wealthText = require<engine::ui::Text>("wealth_text");
    _addWealthBtn = require<engine::ui::Button>("add_wealth_btn");
    _diamondBg = require<engine::ui::Widget>("diamond_bg");
    _diamondText = require<engine::ui::Text>("diamond_text");
    _addDiamondBtn = require<engine::ui::Button>("add_diamond_btn");
    _ticketText = require<engine::ui::Text>("ticket_text");
    _addTicketBtn = require<engine::ui::Button>("add_ticket_btn");
    _vbText = require<engine::ui::Text>("vb_text");
    _addVbBtn = require<engine::ui::Button>("add_vb_btn");
    _charmText = require<engine::ui::Text>("charm_text");
    // Each of these logs its analytics event before its click sound, so the
    // sound is played by the handler.
    auto clickAfterLog = [weak](const std::shared_ptr<engine::ui::Widget>& w, void (UserInfoLayer::*fn)()) {
        // The handler is held as a member pointer, so one wrapper serves all the buttons below
        // whose handlers take no argument and play their own sound.
        w->addClickEventListener([weak, fn](engine::ui::Widget*) {
            if (auto self = weak.lock()) ((*self).*fn)();
        });
    };
    clickAfterLog(_renameBtn, &UserInfoLayer::onRenameBtnClick);
    clickAfterLog(_copyIdBtn, &UserInfoLayer::onCopyIdBtnClick);
    clickAfterLog(_bindMobileBtn, &UserInfoLayer::onBindMobileBtnClick);
    clickAfterLog(_antiAddictionBtn, &UserInfoLayer::onAntiAddictionBtnClick);
    clickAfterLog(_updateAccountBtn, &UserInfoLayer::onUpdateAccountBtnClick);
    clickAfterLog(_addWealthBtn, &UserInfoLayer::onAddWealthBtnClick);
    clickAfterLog(_addDiamondBtn, &UserInfoLayer::onAddDiamondBtnClick);
    clickAfterLog(_addTicketBtn, &UserInfoLayer::onAddTicketBtnClick);
    // This button logs no event, so it goes through the ordinary wiring, which plays the click.
    wire(_addVbBtn, &UserInfoLayer::onAddVbBtnClick);
}

// Meant to run once, from onCreate: besides setting the boxes it attaches their listeners, so
// using it as a refresh would attach them again. onGenderClick repeats only the part that sets the
// boxes.
void UserInfoLayer::showGender() {
    std::weak_ptr<UserInfoLayer> weak = std::static_pointer_cast<UserInfoLayer>(shared_from_this());
    const auto boxes = AccountRules::genderBoxes(native::theMyself().GetGenderType());
    _maleBox->setSelected(boxes.maleSelected);
    _maleBox->setEnabled(boxes.maleEnabled);
    _femaleBox->setSelected(boxes.femaleSelected);
    _femaleBox->setEnabled(boxes.femaleEnabled);
    // The box's own event comes after it has flipped itself, so what the
    // touch sets here is what stays shown.
    for (auto [box, male] : {std::pair{_maleBox, true}, std::pair{_femaleBox, false}}) {
        box->addEventListener([weak, male = male](engine::ui::Widget*, engine::ui::CheckBox::EventType) {
            if (auto self = weak.lock()) self->onGenderClick(male);
        });
    }
}

// The shop's shortcuts beside the amounts.
void UserInfoLayer::showShortcuts() {
    auto& cfg = native::theConfigMgr();
    // The recharge flag rules all three shortcuts, and the switches can only hide more. With
    // recharge on and the diamond switch set, wealth keeps its button while diamond loses its own.
    const bool recharge = cfg.GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_RECHARGE);
    _addWealthBtn->setVisible(recharge);
    // The shop has no diamond tab under the switch, so its shortcut goes too.
    const bool diamondHidden = cfg.HasSwitchOption(HallConstants::SWITCH_OPT_DIAMOND_HIDE);
    _addDiamondBtn->setVisible(recharge && !diamondHidden);
    _addTicketBtn->setVisible(recharge && !cfg.HasSwitchOption(HallConstants::SWITCH_OPT_EXCHANGE_HIDE));
    // The background depends on the switch alone. With recharge off and the switch unset, the
    // diamond button is hidden but its background stays as the layout has it.
    if (diamondHidden) _diamondBg->setVisible(false);
}

// The package page: the item list, its template and the item's details.
void UserInfoLayer::findPackagePage() {
    std::weak_ptr<UserInfoLayer> weak = std::static_pointer_cast<UserInfoLayer>(shared_from_this());
    _itemList = require<engine::ui::ScrollView>("item_list");
    _itemList->setScrollBarEnabled(false);
    // The template is a sample cell inside the layout. Detaching it keeps it from showing up as an
    // item, and _itemExample keeps it alive for cloneWidget.
    if (auto tpl = require<engine::ui::Widget>("item_example")) {
        _itemExample = tpl;
        if (tpl->getParent()) tpl->removeFromParent();
    }
    _tipText = require<engine::ui::Text>("tip_text");
    _tipText->setVisible(false);
    _packageBg = require<engine::ui::Widget>("package_bg_img");
    _detailBg = require<engine::ui::Widget>("detail_bg_img");
    _detailBg->setVisible(false);
    // The cells also have a child called icon_img, so this one is sought under the detail panel
    // only. The fallback uses a different name, detail_icon_img.
    _detailIcon = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(_detailBg.get(), "icon_img");
    if (!_detailIcon) _detailIcon = require<engine::ui::ImageView>("detail_icon_img");
    _itemName = require<engine::ui::Text>("item_name");
    _detailText = require<engine::ui::Text>("detail_text");
    _expirationDate = require<engine::ui::Text>("expiration_date");
    _itemCount = require<engine::ui::Text>("item_count");
    _useBtn = require<engine::ui::Button>("use_btn");
    _useLabelImg = require<engine::ui::ImageView>("use_label_img");
    _useBtn->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) self->onItemBtnClick();
    });
    // Both pages occupy the same spot, so changing page is only a matter of visibility.
    _packetPanel->setPosition(_userInfoPanel->getPosition());
    _packetPanel->setVisible(false);
}

// Renaming (not for a WeChat login), then the server's switches, last.
void UserInfoLayer::applySwitches() {
    // A WeChat login leaves the button visible but disabled, while the switch below hides it. When
    // both apply, the button is hidden and disabled.
    _renameBtn->setVisible(true);
    if (wechatLogin()) {
        _renameBtn->setEnabled(false);
        _settingIcon->setVisible(false);
    }
    auto& cfg = native::theConfigMgr();
    if (cfg.HasSwitchOption(HallConstants::SWITCH_OPT_RENAMW_HIDE)) _renameBtn->setVisible(false);
    if (cfg.HasSwitchOption(HallConstants::SWITCH_OPT_ANTI_ADDITION_HIDE)) _antiAddictionBtn->setVisible(false);
    if (cfg.HasSwitchOption(HallConstants::SWITCH_OPT_BIND_PHONE_HIDE)) {
        _bindMobileBtn->setVisible(false);
        _phoneBg->setVisible(false);
    }
    if (cfg.HasSwitchOption(HallConstants::SWITCH_OPT_MDF_PW_UPGRADE_ACC_HIDE)) _updateAccountBtn->setVisible(false);
}

// All three conditions are needed. onCreate fetches the plugin whatever the login type, so its
// presence or name alone does not prove that the user logged in through it. The answer blocks
// renaming and head changes, and it takes part in hiding the rename card from the package.
bool UserInfoLayer::wechatLogin() const {
    return _userPlugin && native::thePlazaController().getLoginType() == native::GlobalDef::LOGIN_T_THIRD_PLATFORM &&
           _pluginName == "Weixin";
}

// Changes only the label on the account button. What the button does is worked out again from the
// user type when it is tapped, by the same rule, so label and action agree. Runs at creation and
// after each user update.
void UserInfoLayer::applyAccountRole() {
    const auto role = AccountRules::accountRole(native::theMyself().GetUserType());
    _accountLabelImg->loadTexture(AccountRules::accountRoleLabel(role));
}

// Runs from iniUserInfo and again when the user's custom face has been downloaded, so a picture
// that was not ready at first still gets shown.
void UserInfoLayer::loadHead() {
    const auto& me = native::theMyself();
    // No picture for the face (face 0, say): the layout's default face stays.
    const std::string face = native::theAppDelegateBase().loadFace(me.GetCustomFace(), me.GetFaceId());
    if (!face.empty()) _headImg->loadTexture(face);
}

// Reads everything afresh from the native record and keeps no copy, so it can be called whenever
// that record may have changed.
void UserInfoLayer::iniUserInfo() {
    const auto& me = native::theMyself();
    _idText->setString(std::to_string(me.GetId()));
    const std::string phone = AccountRules::phoneRowText(me.IsBindMobile(), theHallDataMgr().mobilePhone);
    // The row's text is either a key of ClientString or plain text such as a phone number. Only a
    // known key is translated; other text is shown as it stands.
    _phoneText->setString(ClientString::has(phone) ? ClientString::get(phone) : phone);
    _wealthText->setString(std::to_string(me.GetWealth()));
    _diamondText->setString(std::to_string(me.GetDiamond()));
    _ticketText->setString(std::to_string(me.GetAwardTicket()));
    _vbText->setString(std::to_string(me.GetGold()));
    _nameText->setString(me.GetNickname());
    if (AccountRules::nicknameNeedsSmallFont(me.GetNickname()))
        _nameText->setFontSize(AccountRules::kLongNicknameFontSize);
    _charmText->setString(AccountRules::charmText(me.GetCharm()));
    loadHead();
}

// _registered keeps a repeated onEnter from adding the handlers twice. They are all registered
// with this dialog as owner, the same object that onExit and close later pass to removeUiHandler.
void UserInfoLayer::registerBus() {
    if (_registered) return;
    _registered = true;
    auto self = std::static_pointer_cast<UserInfoLayer>(shared_from_this());
    std::weak_ptr<UserInfoLayer> weak = self;
    auto& bus = theHallEventMgr();
    // An update may change the user type as well as the amounts, so the account button's label is
    // refreshed together with the texts.
    bus.registerUiHandler(HallEventType::EVENT_USER_UPDATE, self, [weak](const HallEventArgs&) {
        if (auto s = weak.lock()) {
            s->iniUserInfo();
            s->applyAccountRole();
        }
    });
    bus.registerUiHandler(HallEventType::EVENT_CUSTOM_FACE_DOWNLOADED, self, [weak](const HallEventArgs& a) {
        auto s = weak.lock();
        if (!s || !a.has(0)) return;
        // The event names the face that arrived. One that is not the user's own custom face is
        // ignored.
        if (a.get<std::string>(0) == native::theMyself().GetCustomFace()) s->loadHead();
    });
    bus.registerUiHandler(HallEventType::EVENT_BINDED_MOBILE, self, [weak](const HallEventArgs&) {
        auto s = weak.lock();
        // The event's arguments are not read: the number is taken from theHallDataMgr, so it has
        // to be stored there before the event is fired. While none is stored, the row keeps its
        // text.
        if (s && theHallDataMgr().mobilePhone) s->_phoneText->setString(*theHallDataMgr().mobilePhone);
    });
    bus.registerUiHandler(HallEventType::EVENT_GET_BIND_MOBILE, self, [weak](const HallEventArgs& a) {
        auto s = weak.lock();
        // Argument 0 has to be true, and argument 1 a JSON object with IsSuccess true and a string
        // MobileNum. An answer that fails one of these checks leaves both the stored number and
        // the row unchanged.
        if (!s || a.size() < 2 || !a.get<bool>(0)) return;
        const auto& answer = a.get<nlohmann::json>(1);
        if (!answer.is_object() || !answer.value("IsSuccess", false)) return;
        const auto num = answer.find("MobileNum");
        if (num == answer.end() || !num->is_string()) return;
        // Storing the number lets iniUserInfo show it on a later refill and spares onEnter another
        // request.
        theHallDataMgr().mobilePhone = num->get<std::string>();
        s->_phoneText->setString(*theHallDataMgr().mobilePhone);
    });
    bus.registerUiHandler(HallEventType::EVENT_EQUIP_SLOT_EQUIP, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->handleEquipSlotEquip(a);
    });
    bus.registerUiHandler(HallEventType::EVENT_EQUIP_SLOT_UNWIELD, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->handleEquipSlotUnwield(a);
    });
}

void UserInfoLayer::onEnter() {
    DialogBase::onEnter();
    registerBus();
    std::weak_ptr<UserInfoLayer> weak = std::static_pointer_cast<UserInfoLayer>(shared_from_this());
    // The callback may come after the dialog has gone, hence the lock. The number is requested
    // only when the account has a bound phone but theHallDataMgr does not hold its number yet.
    showEnterAnimation(_rootNode, [weak] {
        if (!weak.lock()) return;
        if (native::theMyself().IsBindMobile() && !theHallDataMgr().mobilePhone)
            theVeskApiRequestLua().requestGetBindMobile();
    });
}

void UserInfoLayer::onExit() {
    // Without a current HallContext neither the event bus nor the session is touched, and a
    // changed gender is then not sent.
    if (HallContext::current()) {
        theHallEventMgr().removeUiHandler(std::static_pointer_cast<UserInfoLayer>(shared_from_this()));
        _registered = false;
        _itemExample.reset();
        // Waiting until the exit means that two accepted touches cost one profile change, carrying
        // the gender chosen last. The flag is cleared before sending, so a later exit does not
        // repeat it.
        if (_changedGender) {
            _changedGender = false;
            native::PropertyData data;
            data.SetPropertyUint32(native::UserAttr::USER_ATTR_GENDER,
                                   static_cast<uint32_t>(native::theMyself().GetGenderType()));
            native::thePlazaSession().SendModifyProfile(data);
        }
    }
    DialogBase::onExit();
}

// Fills the page before showing it, so old content does not appear first. Tapping the tab that is
// already open refreshes it; on the package page this also moves the selection back to the first
// item.
void UserInfoLayer::onPageBtnClick(bool packagePage) {
    if (packagePage)
        iniPacketInfo();
    else
        iniUserInfo();
    _userCenterPageBtn->setVisible(!packagePage);
    _userInfoPanel->setVisible(!packagePage);
    _packetBtn->setVisible(packagePage);
    _packetPanel->setVisible(packagePage);
}

// genderTouch decides whether the touch counts. Without a value nothing is stored, yet the boxes
// are still redrawn from the held gender to undo the flip. An accepted gender goes into theMyself
// at once, and the flag leaves the sending to onExit.
void UserInfoLayer::onGenderClick(bool maleBox) {
    auto& me = native::theMyself();
    const auto chosen = AccountRules::genderTouch(me.GetGenderType(), maleBox);
    // A check box flips itself on a touch; it shows the held gender instead.
    const auto boxes = AccountRules::genderBoxes(chosen.value_or(me.GetGenderType()));
    _maleBox->setSelected(boxes.maleSelected);
    _maleBox->setEnabled(boxes.maleEnabled);
    _femaleBox->setSelected(boxes.femaleSelected);
    _femaleBox->setEnabled(boxes.femaleEnabled);
    if (!chosen) return;
    me.SetGender(*chosen);
    _changedGender = true;
}

void UserInfoLayer::onCloseBtnClick() {
    close(false);  // the button has played its click
}

// Serves closings that no button has announced, such as a touch outside the frame, so the click
// still has to be played.
void UserInfoLayer::onClose() {
    close(true);
}

// Only the first call gets through, so a second tap during the closing animation does not start it
// again. The handlers go before the animation begins, so no hall event changes the dialog while it
// is leaving.
void UserInfoLayer::close(bool click) {
    if (_closing) return;
    _closing = true;
    if (click) playClickSound();
    if (HallContext::current())
        theHallEventMgr().removeUiHandler(std::static_pointer_cast<UserInfoLayer>(shared_from_this()));
    _registered = false;
    runCloseAnimationAndRemove(_rootNode);
}

void UserInfoLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    // getBoundingBox is expressed in the coordinates of the frame's parent, so the touch has to be
    // converted into that same space. Converting it into the frame's own space would compare two
    // different systems.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

// Leaves at once, without the closing animation. Removal may drop the last owning reference, so
// keep holds the object alive until this method has finished.
void UserInfoLayer::removeNow() {
    auto keep = shared_from_this();
    removeFromParent();
}

// The new screen becomes a child of this dialog and so goes away with it. Screens that must stay
// after the user centre has left are added to the running scene instead.
void UserInfoLayer::openOnThis(const std::string& module) {
    if (auto dlg = makeModule(module)) addChild(dlg);
}

void UserInfoLayer::onHeadClick() {
    // With a WeChat login the picture cannot be changed from here, so the tap is ignored.
    if (wechatLogin()) return;
    openOnThis("UserFaceLayer");
}

void UserInfoLayer::onRenameBtnClick() {
    playClickSound();
    logEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RENAME_BTN_CLICKED);
    // The dialog goes on the scene because onItemBtnClick also comes through here and may remove
    // the user centre straight afterwards. A child of this dialog would vanish with it.
    auto scene = runningScene();
    if (auto dlg = makeModule("RenameLayer"); dlg && scene) scene->addChild(dlg);
}

void UserInfoLayer::onCopyIdBtnClick() {
    logEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_COPY_ID);
    native::theAppDelegateBase().copyToClipboard(std::to_string(native::theMyself().GetId()));
    ToastLayer::show(ClientString::get("STRING_COPY_RIGHT"));
}

void UserInfoLayer::onBindMobileBtnClick() {
    logEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_BIND_MOBILE);
    playClickSound();
    // The binding screen is only for accounts without a phone; one already bound gets a message
    // instead.
    if (native::theMyself().IsBindMobile()) {
        ToastLayer::show(ClientString::get("STRING_BINDED_MOBILE"));
        return;
    }
    openOnThis("BindMobileLayer");
}

void UserInfoLayer::onAntiAddictionBtnClick() {
    logEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_ANTI_ADDICTION);
    const std::string site = AccountSites::accountSite();
    // Without a site address there is nothing to load, so the web view is not created at all.
    if (site.empty()) {
        engine::cclog("UserInfoLayer: the account site address is not set");
        return;
    }
    auto web = WebViewLayer::create();
    // The filled address carries the session key: it is handed on, never logged.
    web->loadURL(native::theAppDelegateBase().replaceUrl(site + AccountSites::kRealNamePath));
    addChild(web);
}

void UserInfoLayer::onUpdateAccountBtnClick() {
    // The role is worked out at the tap instead of being remembered, so a guest whose account is
    // upgraded while this dialog is open gets the password screen next time.
    const auto role = AccountRules::accountRole(native::theMyself().GetUserType());
    const bool guest = role == AccountRules::AccountRole::UpgradeGuest;
    logEvent(guest ? AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_UPGRADE_ACCOUNT
                   : AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_MODIFY_PWD);
    playClickSound();
    openOnThis(guest ? "UpGradeAccountLayer" : "ModifyPwdLayer");
}

// Replaces the user centre with the shop. When the module or the scene is missing it returns
// before anything is removed, so the user is not left without a screen.
void UserInfoLayer::openShop(const char* panel) {
    auto scene = runningScene();
    auto shop = makeModule("RechargeScene");
    if (!shop || !scene) return;
    // A std::string must not be built from a null pointer. Null therefore becomes an empty string,
    // which matches neither tab name and leaves the shop on its first tab.
    const std::string tab = panel ? panel : "";
    if (tab == "diamond") {
        // The registry hands back a plain node, so the tab is reached through the contract
        // interface. A shop that does not implement it is still opened, with no tab chosen.
        if (auto tabs = std::dynamic_pointer_cast<RechargeSceneDiamondContract>(shop)) tabs->showDiamondPanel();
    } else if (tab == "vb") {
        if (auto tabs = std::dynamic_pointer_cast<RechargeSceneContract>(shop)) tabs->showVBPanel();
    }
    scene->addChild(shop);
    removeNow();
}

void UserInfoLayer::onAddWealthBtnClick() {
    logEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE);
    playClickSound();
    openShop(nullptr);
}

void UserInfoLayer::onAddDiamondBtnClick() {
    logEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE);
    playClickSound();
    // The button is hidden under the switch; a tap that still lands keeps to
    // the first tab rather than asking for a tab the shop does not have.
    const bool diamondTab = !native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_DIAMOND_HIDE);
    openShop(diamondTab ? "diamond" : nullptr);
}

void UserInfoLayer::onAddTicketBtnClick() {
    logEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_EXCHANGE);
    playClickSound();
    auto scene = runningScene();
    auto dlg = makeModule("ExchangeLayer");
    // The same rule as in openShop: the user centre is removed only after the new layer has been
    // put on the scene, so a missing module leaves the user here.
    if (!dlg || !scene) return;
    if (auto ex = std::dynamic_pointer_cast<ExchangeLayerContract>(dlg)) ex->showWithAward();
    scene->addChild(dlg);
    removeNow();
}

void UserInfoLayer::onAddVbBtnClick() {
    // The shop has a VB tab only while the VB package list is not empty; else
    // it stays on its first tab.
    openShop(theConfigMgr().getVBJson().empty() ? nullptr : "vb");
}

// --- Package page -----------------------------------------------------------------

void UserInfoLayer::iniPacketInfo() {
    // The records, the cells and the selection are dropped together, so no record outlives its
    // cell. The earlier selection is not restored after a refill.
    _package_item.clear();
    _equip_item.clear();
    _itemList->removeAllChildren();
    _selectedItem = 0;
    const auto& me = native::theMyself();
    // Read once for the whole loop, so all items are judged against the same moment.
    const int64_t now = native::nativeNow().seconds();
    const bool hideRename = AccountRules::hidesRenameCard(
        native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_RENAMW_HIDE), wechatLogin());
    auto& objects = native::theObjectMgr();
    for (const auto& [id, item] : me.GetItemMap()) {
        const auto* proto = objects.FindItemPrototype(item.itemId);
        // proto is dereferenced from here on, so the loop relies on showsInPackage answering false
        // for a null prototype. Without the template every item is skipped and the page ends up in
        // its empty state.
        if (!AccountRules::showsInPackage(item, proto, now, hideRename) || !_itemExample) continue;
        auto cell = _itemExample->cloneWidget();
        // The tag is the item's id, not its position. cellOf finds the cell by it later.
        cell->setTag(item.itemId);
        cell->setName("item_" + std::to_string(item.itemId));
        const std::string icon = AccountRules::itemIconPath(proto->imageId);
        // When the icon's file does not exist, the cell keeps the picture it got from the
        // template.
        if (auto img = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(cell.get(), "icon_img");
            img && engine::FileUtils::getInstance().isFileExist(icon))
            img->loadTexture(icon);
        if (auto num = GameClientLibUtil::seekChildByName<engine::ui::TextAtlas>(cell.get(), "item_number"))
            num->setString(AccountRules::cellCountText(item.count, AccountRules::expirySeconds(item), now));
        const bool equipped = me.IsItemEquiped(item.itemId, proto->equipSlotId);
        if (auto mark = GameClientLibUtil::seekChildByName(cell.get(), "item_equip")) mark->setVisible(equipped);
        if (equipped) _equip_item.emplace_back(proto->equipSlotId, item.itemId);
        if (auto sel = GameClientLibUtil::seekChildByName(cell.get(), "icon_select")) sel->setVisible(false);
        std::weak_ptr<UserInfoLayer> weak = std::static_pointer_cast<UserInfoLayer>(shared_from_this());
        cell->setTouchEnabled(true);
        // Copied out of the map entry because the listener outlives this loop and must not refer
        // to item.
        const int itemId = item.itemId;
        cell->addClickEventListener([weak, itemId](engine::ui::Widget*) {
            if (auto self = weak.lock()) self->selectCell(itemId);
        });
        // The record and the cell are added together, so the front of _package_item belongs to the
        // first cell.
        _package_item.push_back(item);
        _itemList->addChild(cell);
    }
    // Placing waits until the list is complete, and it takes the template as an argument, hence
    // the check.
    if (_itemExample) GameClientLibUtil::alignItemsWithAverage(_itemList.get(), _itemExample.get(), "Horizontally", 4);
    if (_package_item.empty()) {
        _tipText->setVisible(true);
        if (auto parent = _tipText->getParent()) _tipText->setPositionX(parent->getContentSize().width * 0.5f);
        _detailBg->setVisible(false);
        // The background is 915 wide here instead of 500, because the detail panel beside it is
        // hidden. The height is 460 either way.
        _packageBg->setContentSize({915, 460});
        return;
    }
    _tipText->setVisible(false);
    _detailBg->setVisible(true);
    _packageBg->setContentSize({500, 460});
    // Selecting the first item also fills the detail panel that was just made visible, so it does
    // not appear with stale contents.
    selectCell(_package_item.front().itemId);
}

// Null means that no cell carries the tag. Callers test for it, since an equip answer can arrive
// after a refill has dropped the item's cell.
std::shared_ptr<engine::Node> UserInfoLayer::cellOf(int itemId) const {
    for (const auto& c : _itemList->getInnerChildren())
        if (c->getTag() == itemId) return c;
    return nullptr;
}

// The old highlight has to be cleared before _selectedItem changes, because the old cell is found
// through it. Calling this with the id already selected is useful too: the highlight ends up
// unchanged and the detail panel is redrawn, which is how the equip answers refresh the use
// button.
void UserInfoLayer::selectCell(int itemId) {
    if (auto old = cellOf(_selectedItem))
        if (auto sel = GameClientLibUtil::seekChildByName(old.get(), "icon_select")) sel->setVisible(false);
    _selectedItem = itemId;
    if (auto cell = cellOf(itemId))
        if (auto sel = GameClientLibUtil::seekChildByName(cell.get(), "icon_select")) sel->setVisible(true);
    // The details come from the copies made by iniPacketInfo, so a changed count shows only after
    // the page has been refilled.
    for (const auto& item : _package_item) {
        if (item.itemId != itemId) continue;
        if (const auto* proto = native::theObjectMgr().FindItemPrototype(itemId)) initDetailPanel(item, *proto);
        return;
    }
}

void UserInfoLayer::initDetailPanel(const native::UserItem& item, const native::ItemPrototype& proto) {
    // The time is read again here, so the remaining time is right for the moment of selection and
    // not for the moment the page was filled.
    const int64_t now = native::nativeNow().seconds();
    const int64_t expiry = AccountRules::expirySeconds(item);
    const std::string icon = AccountRules::itemIconPath(proto.imageId);
    if (engine::FileUtils::getInstance().isFileExist(icon)) _detailIcon->loadTexture(icon);
    _itemName->setString(proto.name);
    _detailText->setString(proto.intro);
    // An expiry of 0 is treated as no expiry date: the row is hidden and no remaining time is
    // worked out.
    _expirationDate->setVisible(expiry != 0);
    if (expiry != 0) {
        const auto r = AccountRules::caculateDate(expiry, now);
        _expirationDate->setString(r.text);
        _expirationDate->setTextColor(AccountRules::remainingColour(r));
    }
    _itemCount->setString(AccountRules::detailCountText(item.count, expiry, now));
    // The page's own record of what is equipped, which follows the answers.
    bool equipped = false;
    // Slot and item both have to match. With {2, 501} recorded, item 502 for slot 2 counts as not
    // equipped although its slot is taken.
    for (const auto& [slot, id] : _equip_item) equipped = equipped || (slot == proto.equipSlotId && id == item.itemId);
    const auto look = AccountRules::useLook(proto.equipSlotId, equipped);
    _useBtn->loadTextureNormal(look.image);
    _useLabelImg->setVisible(look.labelShown);
}

// Changes only the picture in the cell; _equip_item is the caller's to update. A missing cell or
// mark is passed over.
void UserInfoLayer::setEquipMark(int itemId, bool shown) {
    if (auto cell = cellOf(itemId))
        if (auto mark = GameClientLibUtil::seekChildByName(cell.get(), "item_equip")) mark->setVisible(shown);
}

// Takes the action from useRule. Actions that leave the switch by break reach the last line, where
// useClosesUserCentre decides whether the dialog goes; the others return and keep it open.
void UserInfoLayer::onItemBtnClick() {
    const auto* proto = native::theObjectMgr().FindItemPrototype(_selectedItem);
    if (!proto) return;
    bool equipped = false;
    for (const auto& [slot, id] : _equip_item)
        equipped = equipped || (slot == proto->equipSlotId && id == proto->itemId);
    const auto action = AccountRules::useRule(proto->itemId, proto->equipSlotId, equipped);
    auto scene = runningScene();
    switch (action) {
        case AccountRules::UseAction::Speaker: {
            // Without the speaker dialog the user centre stays rather than vanish for nothing.
            auto dlg = makeModule("PlazaMeaasgeLayer");
            if (!dlg || !scene) return;
            scene->addChild(dlg);
            break;
        }
        case AccountRules::UseAction::Rename:
            onRenameBtnClick();
            break;
        case AccountRules::UseAction::GotoGame:
            theVeskClientLogic().processAppUrl("vedadiri://goto_game?gameid=" +
                                               std::to_string(native::theConfigMgr().GetGameId()));
            break;
        case AccountRules::UseAction::Nothing:
            return;
        case AccountRules::UseAction::Equip:
        case AccountRules::UseAction::Unwield:
            // The answer handlers read only a result code, so the item and slot are remembered
            // here for them to apply.
            _pending = PendingEquip{proto->itemId, proto->equipSlotId};
            // One request at a time: a second one would race the first's answer.
            _useBtn->setEnabled(false);
            if (action == AccountRules::UseAction::Equip)
                native::thePlazaSession().SendEquipSlotEquip(proto->equipSlotId, proto->itemId);
            else
                native::thePlazaSession().SendEquipSlotUnwield(proto->equipSlotId);
            // The dialog has to stay, because the answer comes back through its own handlers.
            return;
    }
    if (AccountRules::useClosesUserCentre(action)) removeNow();
}

namespace {
// Code 0 is success. An answer without arguments gives -1 and is therefore handled as a failure.
int64_t codeOf(const HallEventArgs& a) {
    return a.has(0) ? a.get<int64_t>(0) : -1;
}
}  // namespace

// Stops right after erasing, since erase invalidates the iterator. One entry is enough because
// handleEquipSlotEquip frees a slot before filling it. A slot that is not recorded changes
// nothing.
void UserInfoLayer::releaseSlot(int slotId) {
    for (auto it = _equip_item.begin(); it != _equip_item.end(); ++it) {
        if (it->first != slotId) continue;
        setEquipMark(it->second, false);
        _equip_item.erase(it);
        return;
    }
}

void UserInfoLayer::handleEquipSlotEquip(const HallEventArgs& a) {
    // Unlocked before the result is looked at; otherwise a refused request would leave the button
    // disabled.
    _useBtn->setEnabled(true);
    if (codeOf(a) != 0) {
        ToastLayer::show(ClientString::get("STRING_EQUIP_FAILED"), 3);
        return;
    }
    if (_pending) {
        // The slot is freed before the new item is recorded. With {2, 501} worn and 502 accepted,
        // 501 loses its mark and {2, 502} takes its place. In the other order, with nothing worn
        // in the slot, releaseSlot would remove the new entry itself.
        releaseSlot(_pending->slotId);
        setEquipMark(_pending->itemId, true);
        _equip_item.emplace_back(_pending->slotId, _pending->itemId);
        _pending.reset();
    }
    ToastLayer::show(ClientString::get("STRING_EQUIP_SUCCEED"), 3);
    // Another cell may have been picked while the answer was on its way, so the current selection
    // is redrawn and not the pending item.
    selectCell(_selectedItem);
}

void UserInfoLayer::handleEquipSlotUnwield(const HallEventArgs& a) {
    _useBtn->setEnabled(true);
    if (codeOf(a) != 0) {
        ToastLayer::show(ClientString::get("STRING_UNEQUIP_FAILED"), 3);
        return;
    }
    if (_pending) {
        // The slot is all that is needed here: releaseSlot finds the worn item and clears both its
        // mark and its record.
        releaseSlot(_pending->slotId);
        _pending.reset();
    }
    ToastLayer::show(ClientString::get("STRING_UNEQUIP_SUCCEED"), 3);
    selectCell(_selectedItem);
}

// The name has to keep the prefix that makeModule uses, so that the user centre can be found in
// the registry like the screens it opens itself. The module arguments are ignored.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.UserInfoLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return UserInfoLayer::create(); });

}  // namespace hall
