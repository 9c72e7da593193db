#include "hall/uibehave_3/ui/account/LoginLayer.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/AccountListLayer.h"
#include "hall/uibehave_3/ui/account/LoginVerifyLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

using engine::ui::EditBox;
using nlohmann::json;

namespace {
constexpr engine::Color4B kPlaceholderColour{202, 163, 124, 255};
constexpr float kTitleDrop = 50;

std::shared_ptr<EditBox> boxFrom(const std::shared_ptr<engine::ui::TextField>& field, int maxLength,
                                 EditBox::InputMode mode, std::optional<EditBox::InputFlag> flag = std::nullopt) {
    auto box = FormKit::replaceTextField(field, mode);
    box->setMaxLength(maxLength);
    box->setPlaceholderFontColor(kPlaceholderColour);
    if (flag) box->setInputFlag(*flag);
    return box;
}

void toastKey(const char* key) {
    ToastLayer::show(ClientString::get(key));
}
}  // namespace

void LoginLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/login_layer.csb");

    _bg = require<engine::ui::Widget>("bg_img");
    _accountTab = require<engine::ui::Button>("account_login_btn");
    _mobileTab = require<engine::ui::Button>("mobile_login_btn");
    _accountPanel = require<engine::ui::Widget>("account_login_panel");
    _mobilePanel = require<engine::ui::Widget>("mobile_login_panel");
    _savedList = require<engine::ui::ScrollView>("account_scrollView");
    _getCodeBtn = require<engine::ui::Button>("get_sms_verify_code_btn");
    _num = require<engine::ui::Text>("num");
    _leftOrnament = require<engine::ui::Widget>("left_ornament");
    _rightOrnament = require<engine::ui::Widget>("right_ornament");
    _title = require<engine::ui::Widget>("title");
    require<engine::ui::Widget>("account_bg_img");
    require<engine::ui::Widget>("pwd_bg_img");
    require<engine::ui::Widget>("phone_number_bg_img");
    require<engine::ui::Widget>("sms_verify_bg_img");

    wire(require<engine::ui::Button>("cacel_btn"), &LoginLayer::onCancelBtnClick);
    wire(_accountTab, &LoginLayer::onAccountTabBtnClick);
    wire(_mobileTab, &LoginLayer::onMobileTabBtnClick);
    wire(require<engine::ui::Button>("more_btn"), &LoginLayer::onMoreBtnClick);
    wire(require<engine::ui::Button>("login_btn"), &LoginLayer::onLoginBtnClick);
    wire(_getCodeBtn, &LoginLayer::onGetCodeBtnClick);
    wire(require<engine::ui::Button>("forget_pass_btn"), &LoginLayer::onForgetPassBtnClick);

    // The row template lives outside the list; each opening clones it.
    _rowTemplate = require<engine::ui::Widget>("saved_account_bg");
    if (_rowTemplate->getParent()) _rowTemplate->removeFromParent();
    _savedList->setVisible(false);
    _num->setVisible(false);
    _getCodeTitle = _getCodeBtn->getTitleText();

    using Mode = EditBox::InputMode;
    using Flag = EditBox::InputFlag;
    _accountBox =
        boxFrom(require<engine::ui::TextField>("account_textfield"), 16, Mode::SINGLE_LINE, Flag::INITIAL_CAPS_WORD);
    _pwdBox = boxFrom(require<engine::ui::TextField>("pwd_textfield"), 18, Mode::SINGLE_LINE, Flag::PASSWORD);
    _phoneBox = boxFrom(require<engine::ui::TextField>("mobile_textfield"), 11, Mode::PHONE_NUMBER);
    _smsBox = boxFrom(require<engine::ui::TextField>("sms_verify_textfield"), 8, Mode::SINGLE_LINE);
    wireBox(_accountBox, 75, &LoginLayer::onAccountBoxEvent);
    wireBox(_pwdBox, 75, &LoginLayer::onPasswordBoxEvent);
    wireBox(_phoneBox, 0);
    wireBox(_smsBox, 150);

    showPage(true);
    if (native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_MOBILE_LOGIN)) {
        // This edition logs in by account only.
        for (const auto& w : {_accountTab, _mobileTab}) w->setVisible(false);
        _leftOrnament->setVisible(false);
        _rightOrnament->setVisible(false);
        _title->setPositionY(_title->getPositionY() - kTitleDrop);
    }
}

void LoginLayer::wireBox(const std::shared_ptr<EditBox>& box, float iosShift,
                         void (LoginLayer::*handler)(const std::string&)) {
    std::weak_ptr<LoginLayer> weak = std::static_pointer_cast<LoginLayer>(shared_from_this());
    box->registerScriptEditBoxHandler([weak, iosShift, handler](const std::string& event, EditBox*) {
        auto self = weak.lock();
        if (!self) return;
        if (event == "began") self->_shift.editingBegan(self->_rootNode.get(), iosShift);
        if (event == "return") self->_shift.editingReturned(self->_rootNode.get());
        if (handler) ((*self).*handler)(event);
    });
}

void LoginLayer::onEnter() {
    DialogBase::onEnter();
    if (HallContext::current()) {
        std::weak_ptr<LoginLayer> weak = std::static_pointer_cast<LoginLayer>(shared_from_this());
        auto self = std::static_pointer_cast<LoginLayer>(shared_from_this());
        theHallEventMgr().registerUiHandler(HallEventType::EVENT_PLAZA_INIT_FINISHED, self,
                                            [weak](const HallEventArgs&) {
                                                auto s = weak.lock();
                                                if (!s) return;
                                                native::WaitingLayer::show(false);
                                                s->close(false);
                                            });
        theHallEventMgr().registerUiHandler(HallEventType::EVENT_LOGIN_CHECK_SMS_VERIFY_CODE, self,
                                            [weak](const HallEventArgs& a) {
                                                auto s = weak.lock();
                                                if (!s) return;
                                                const bool ok = a.has(0) && a.get<bool>(0);
                                                s->onSmsLoginAnswer(ok, a.has(1) ? a.get<json>(1) : json());
                                            });
    }
    fillFromAccount(native::theConfigMgr().GetLastLoginAccount());
    showEnterAnimation(_rootNode);
}

void LoginLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    stopCountdown();
    _rowTemplate.reset();
    DialogBase::onExit();
}

void LoginLayer::showPage(bool account) {
    _accountPage = account;
    _accountPanel->setVisible(account);
    _mobilePanel->setVisible(!account);
    // The tab of the page on show is the one that cannot be pressed.
    _accountTab->setEnabled(!account);
    _accountTab->setBright(!account);
    _mobileTab->setEnabled(account);
    _mobileTab->setBright(account);
    if (!account) showSavedList(false);
}

void LoginLayer::onAccountTabBtnClick() {
    showPage(true);
}

void LoginLayer::onMobileTabBtnClick() {
    showPage(false);
}

void LoginLayer::fillFromAccount(const std::optional<native::AccountRecord>& record) {
    if (!record || record->userName.empty()) {
        _accountBox->setText("");
        _pwdBox->setText("");
        _pwdString.clear();
        return;
    }
    _accountBox->setText(record->userName);
    _pwdString.fillFromSaved(record->userPasswd);
    _pwdBox->setText(_pwdString.masked() ? LoginRules::SavedPassword::kMask : "");
}

void LoginLayer::onAccountBoxEvent(const std::string& event) {
    if (event == "began") {
        showSavedList(false);
        _pwdBox->setText("");
        _pwdString.clear();
    } else if (event == "return") {
        const auto found = native::theConfigMgr().FindAccount(_accountBox->getText());
        if (found) {
            fillFromAccount(found);
        } else {
            _pwdBox->setText("");
            _pwdString.clear();
        }
    }
}

void LoginLayer::onPasswordBoxEvent(const std::string& event) {
    if (event == "changed") _pwdString.edited();
}

bool LoginLayer::savedListShown() const {
    return _savedList->isVisible();
}

void LoginLayer::onMoreBtnClick() {
    showSavedList(!savedListShown());
}

void LoginLayer::showSavedList(bool show) {
    if (show) rebuildSavedList();
    _savedList->setVisible(show);
}

void LoginLayer::rebuildSavedList() {
    _savedList->removeAllChildren();
    if (!_rowTemplate) return;
    std::weak_ptr<LoginLayer> weak = std::static_pointer_cast<LoginLayer>(shared_from_this());
    int index = 0;
    for (const auto& account : native::theConfigMgr().GetAccountList()) {
        if (account.userPasswd.empty() || account.userName == _accountBox->getText()) continue;
        auto row = _rowTemplate->cloneWidget();
        row->setName("saved_account_" + std::to_string(index++));
        if (auto name = GameClientLibUtil::seekChildByName<engine::ui::Text>(row.get(), "name_label"))
            name->setString(account.userName);
        const std::string face = native::theAppDelegateBase().loadFace(account.customFaceId, account.faceId);
        auto head = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(row.get(), "account_head_img");
        if (head && !face.empty()) head->loadTexture(face);
        const int64_t userId = account.userId;
        const std::string userName = account.userName;
        row->setTouchEnabled(true);
        row->addClickEventListener([weak, userId](engine::ui::Widget*) {
            auto self = weak.lock();
            if (!self) return;
            playClickSound();
            self->fillFromAccount(native::theConfigMgr().FindAccount(userId));
            self->showSavedList(false);
        });
        if (auto del = GameClientLibUtil::seekChildByName<engine::ui::Button>(row.get(), "account_delete_btn")) {
            del->addClickEventListener([weak, userId, userName](engine::ui::Widget*) {
                auto self = weak.lock();
                if (!self) return;
                playClickSound();
                self->askToRemove(userId, userName);
            });
        }
        _savedList->addChild(row);
    }
    GameClientLibUtil::alignItemsWithAverage(_savedList.get(), _rowTemplate.get(), "Horizontally", 1, 2.0f, 1.0f);
}

// Removing a saved account loses its kept password, so it waits for a yes.
void LoginLayer::askToRemove(int64_t userId, const std::string& userName) {
    std::weak_ptr<LoginLayer> weak = std::static_pointer_cast<LoginLayer>(shared_from_this());
    const std::string question =
        ClientString::replacePlaceholder(ClientString::get("STRING_REMOVE_SAVED_ACCOUNT"), "Account", userName);
    native::MessageBoxLayer::show(question, native::MSGBOX_TYPE_OK_CANCEL,
                                  [weak, userId](native::MessageBoxLayer& box) {
                                      auto self = weak.lock();
                                      if (!self || box.getResult() != native::MSGBOX_RESULT_OK) return;
                                      native::theConfigMgr().RemoveAccount(userId);
                                      if (self->savedListShown()) self->rebuildSavedList();
                                  });
}

void LoginLayer::onLoginBtnClick() {
    if (!_accountPage) {
        // The phone number goes to the server as a number: nothing that is not
        // one is sent.
        const auto check = FormKit::checkPhoneNumber(_phoneBox->getText());
        if (check != FormKit::PhoneCheck::Ok) {
            toastKey(FormKit::phoneCheckToast(check));
            return;
        }
        native::WaitingLayer::show(true, false);
        theVeskApiRequestLua().requestSmsValidateCode(_phoneBox->getText(), _smsBox->getText());
        return;
    }
    const std::string account = _accountBox->getText();
    if (account.empty()) return toastKey("STRING_USER_INFO_HELP_103");
    if (_pwdBox->getText().empty()) return toastKey("STRING_USER_INFO_HELP_104");
    native::WaitingLayer::show(true, true, 0);
    auto& plaza = native::thePlazaController();
    const std::string kept = _pwdString.toSend(
        _pwdBox->getText(), [&plaza](const std::string& typed) { return plaza.getUserPassword(typed); });
    plaza.setUserName(account);
    plaza.setUserPwd(kept);
    plaza.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
    native::theAppDelegateBase().login();
    plaza.connectPlaza();
}

void LoginLayer::onGetCodeBtnClick() {
    const auto check = FormKit::checkPhoneNumber(_phoneBox->getText());
    if (check != FormKit::PhoneCheck::Ok) {
        toastKey(FormKit::phoneCheckToast(check));
        toastKey("STRING_LOGIN_MOBILE_NUMBER_ERROR");
        return;
    }
    auto captcha = LoginVerifyLayer::create(LoginVerifyLayer::kClear);
    captcha->setTelNum(_phoneBox->getText());
    addChild(captcha);
}

void LoginLayer::startTimer() {
    std::weak_ptr<LoginLayer> weak = std::static_pointer_cast<LoginLayer>(shared_from_this());
    _getCodeBtn->setEnabled(false);
    _getCodeBtn->setBright(false);
    _getCodeBtn->setTitleText("");
    _num->setVisible(true);
    _countdown.start(
        this, kCountdownSeconds,
        [weak](int left) {
            if (auto s = weak.lock()) s->_num->setString(std::to_string(left));
        },
        [weak] {
            if (auto s = weak.lock()) s->stopCountdown();
        });
}

void LoginLayer::stopCountdown() {
    _countdown.stop();
    _num->setVisible(false);
    _getCodeBtn->setEnabled(true);
    _getCodeBtn->setBright(true);
    _getCodeBtn->setTitleText(_getCodeTitle);
}

void LoginLayer::onSmsLoginAnswer(bool ok, const json& data) {
    native::WaitingLayer::show(false);
    stopCountdown();
    if (!(ok && data.is_object() && data.value("IsSuccess", false) == true)) {
        ToastLayer::show(LoginRules::refusalText(data, "STRING_GET_ACCOUNT_LIST_FAILED"));
        return;
    }
    const auto infos = data.find("UserInfos");
    if (infos == data.end() || !infos->is_array() || infos->empty()) {
        toastKey("STRING_MOBILE_PHONE_NO_BIND");
        return;
    }
    theHallDataMgr().accountList = *infos;
    const std::string token = LoginRules::textOf(data, "Token");
    auto chooser = AccountListLayer::createWithData(token);
    chooser->setSmsMobileLoginInfo(_phoneBox->getText(), _smsBox->getText());
    if (infos->size() > 1) {
        addChild(chooser);
    } else {
        chooser->onAccountBtnClick(infos->at(0), token);
    }
}

void LoginLayer::onForgetPassBtnClick() {
    const std::string site = native::theConfigMgr().GetUrl(ConfigUrlIndex::CONFIG_URL_API_DOMAIN, true);
    auto page = WebViewLayer::create();
    page->setOpenedByPopUpQueue(false);
    page->loadURL(site + "/security/index?site=0");
    addChild(page);
}

void LoginLayer::onCancelBtnClick() {
    close(false);
}

void LoginLayer::onClose() {
    close(true);
}

void LoginLayer::close(bool click) {
    if (_closing) return;
    _closing = true;
    if (click) playClickSound();
    stopCountdown();
    runCloseAnimationAndRemove(_rootNode);
}

void LoginLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Only the saved list closes on an outside touch; the dialog itself
    // stays until cancelled, so a stray touch loses nothing typed.
    if (!touch || !savedListShown() || !_savedList->getParent()) return;
    const auto local = _savedList->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_savedList->getBoundingBox().containsPoint(local)) showSavedList(false);
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.LoginLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return LoginLayer::create(); });

}  // namespace hall
