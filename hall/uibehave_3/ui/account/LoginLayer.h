#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hall/common/DialogBase.h"
#include "hall/common/FormKit.h"
#include "hall/uibehave_3/ui/account/LoginRules.h"
#include "hall/uibehave_3/ui/account/LoginVerifyLayer.h"
#include "native/Records.h"

namespace engine::ui {
class Button;
class EditBox;
class ScrollView;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

// The login dialog: an account page (user name, password, the saved
// accounts) and a phone page (number, SMS code after the picture captcha).
// It starts a login and never judges it; the login scene that holds it
// leaves for the hall when the plaza reports success.
class LoginLayer : public DialogBase, public SmsCountdownOwner {
public:
    static constexpr int kCountdownSeconds = 90;

    static std::shared_ptr<LoginLayer> create() { return DialogBase::create<LoginLayer>(std::nullopt); }
    const char* getTypeName() const override { return "LoginLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The captcha calls this once the server has sent the SMS code.
    void startTimer() override;

    void onAccountTabBtnClick();
    void onMobileTabBtnClick();
    void onMoreBtnClick();
    void onLoginBtnClick();
    void onGetCodeBtnClick();
    void onForgetPassBtnClick();
    void onCancelBtnClick();

    bool onAccountPage() const { return _accountPage; }
    bool savedListShown() const;
    bool countdownRunning() const { return _countdown.running(); }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }

private:
    void showPage(bool account);
    void fillFromAccount(const std::optional<native::AccountRecord>& record);
    void showSavedList(bool show);
    void rebuildSavedList();
    void askToRemove(int64_t userId, const std::string& userName);
    void onAccountBoxEvent(const std::string& event);
    void onPasswordBoxEvent(const std::string& event);
    void onSmsLoginAnswer(bool ok, const nlohmann::json& data);
    void stopCountdown();
    void close(bool click);
    void wireBox(const std::shared_ptr<engine::ui::EditBox>& box, float iosShift,
                 void (LoginLayer::*handler)(const std::string&) = nullptr);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg, _accountPanel, _mobilePanel, _leftOrnament, _rightOrnament, _title;
    std::shared_ptr<engine::ui::Button> _accountTab, _mobileTab, _getCodeBtn;
    std::shared_ptr<engine::ui::ScrollView> _savedList;
    std::shared_ptr<engine::ui::Widget> _rowTemplate;
    std::shared_ptr<engine::ui::Text> _num;
    std::shared_ptr<engine::ui::EditBox> _accountBox, _pwdBox, _phoneBox, _smsBox;
    std::string _getCodeTitle;
    LoginRules::SavedPassword _pwdString;
    FormKit::ResendCountdown _countdown{"login_sms_countdown"};
    FormKit::KeyboardShift _shift;
    bool _accountPage = true;
    bool _closing = false;
};

}  // namespace hall
