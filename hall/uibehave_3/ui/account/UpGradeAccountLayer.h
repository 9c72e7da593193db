#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "hall/common/DialogBase.h"
#include "hall/common/FormKit.h"

namespace engine::ui {
class Button;
class EditBox;
class ImageView;
class Widget;
}  // namespace engine::ui

namespace hall {

// Turns a guest account into a normal one bound to a mobile number, which
// becomes the account's user name.
class UpGradeAccountLayer : public DialogBase {
public:
    static constexpr int kResendSeconds = 30;

    static std::shared_ptr<UpGradeAccountLayer> create() {
        return DialogBase::create<UpGradeAccountLayer>(std::nullopt);
    }
    const char* getTypeName() const override { return "UpGradeAccountLayer"; }

    void onCreate();
    void onExit() override;
    void onEnter() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The re-send countdown; the captcha dialog starts it after an accepted code.
    void startTimer();
    bool timerRunning() const { return _countdown.running(); }

    void onObtainBtnClick();
    void onSaveBtnClick();
    void onCloseBtnClick();
    void onAgreementClick();
    void onHasAccountClick();
    void onRegisterInfoCallback(bool ok, const nlohmann::json& answer);

private:
    void close();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::Button> _obtainBtn, _reobtainBtn;
    std::shared_ptr<engine::Node> _reobtainLabel;
    std::shared_ptr<engine::ui::EditBox> _mobileBox, _smsBox, _pwdBox;
    FormKit::ResendCountdown _countdown{"upgrade_resend"};
    FormKit::ReturnTouchGuard _bEditClose;
    bool _closing = false;
    bool _waiting = false;
};

}  // namespace hall
