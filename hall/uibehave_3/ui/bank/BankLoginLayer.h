#pragma once

#include <memory>
#include <string>

#include "hall/common/DialogBase.h"
#include "hall/common/FormKit.h"

namespace engine::ui {
class Button;
class CheckBox;
class EditBox;
class Widget;
}  // namespace engine::ui

namespace hall {

class HallEventArgs;

// Asks for the bank password and sends the bank login. The bank itself is
// opened by the hall core when the plaza accepts the login; this dialog then
// keeps or forgets the password as the remember box says, and goes.
class BankLoginLayer : public DialogBase {
public:
    static std::shared_ptr<BankLoginLayer> create() { return DialogBase::create<BankLoginLayer>(std::nullopt); }
    const char* getTypeName() const override { return "BankLoginLayer"; }

    void onCreate();
    void onEnter() override;
    void onEnterTransitionFinish() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onBackBtnClick();
    void onLoginBtnClickEvent();
    void onPwdRecordCBoxClickEvent(bool selected);
    void handleIsInitBankPwdOpcode(const HallEventArgs& a);
    void handleLoginBankOpcode(const HallEventArgs& a);

    bool loginUnderWay() const { return _loggingIn; }

private:
    void sendLogin(const std::string& password);
    void close();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::EditBox> _pwdEditBox;
    std::shared_ptr<engine::ui::Button> _loginBtn;
    std::shared_ptr<engine::ui::CheckBox> _pwdRecordCBox;
    FormKit::ReturnTouchGuard _bEditClose;
    // What the login carried: the typed text, or the remembered password when
    // the dialog logged in by itself (it never shows that one in its box).
    std::string _sentPwd;
    bool _loggingIn = false;
    bool _closing = false;
};

}  // namespace hall
