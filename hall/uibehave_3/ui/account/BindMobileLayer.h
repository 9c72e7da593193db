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
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

// Binds a mobile number to the signed-in account: the number, an SMS code
// asked of the web API, then the binding. Callers hear of a binding through
// EVENT_BINDED_MOBILE (at once) and EVENT_BINDED_MOBILE_CLICKED (after the
// success message's OK).
class BindMobileLayer : public DialogBase {
public:
    static constexpr int kResendSeconds = 30;
    static constexpr float kIosLift = 40.0f;

    static std::shared_ptr<BindMobileLayer> create() { return DialogBase::create<BindMobileLayer>(std::nullopt); }
    const char* getTypeName() const override { return "BindMobileLayer"; }

    void onCreate();
    // The prize exchange opens the dialog with its own title and tip.
    void showWithExchange();

    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onCloseBtnClick();
    void onObtainBtnClick();
    void onReobtainBtnClick();
    void onSaveBtnClick();

    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    const std::shared_ptr<engine::ui::EditBox>& mobileBox() const { return _mobileBox; }
    const std::shared_ptr<engine::ui::EditBox>& codeBox() const { return _codeBox; }
    bool isClosing() const { return _closing; }

private:
    void onMobileBoxEvent(const std::string& event);
    void onCodeBoxEvent(const std::string& event);
    // The check's toast when it fails; true when the number may be sent.
    bool checkPhone();
    void askForCode(const std::shared_ptr<engine::ui::Button>& pressed);
    void onSmsAnswer(bool ok, const nlohmann::json& data);
    void onBindAnswer(bool ok, const nlohmann::json& data, const std::string& phone);
    void close();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::ImageView> _title;
    std::shared_ptr<engine::ui::Widget> _tipText;
    std::shared_ptr<engine::ui::EditBox> _mobileBox, _codeBox;
    std::shared_ptr<engine::ui::Button> _obtainBtn, _reobtainBtn, _timerBtn, _saveBtn;
    FormKit::ResendCountdown _countdown{"bind_mobile_countdown"};
    FormKit::ReturnTouchGuard _touchGuard;
    bool _lifted = false;
    bool _closing = false;
};

// A binding answer counts as a success only with an "IsSuccess" of exactly
// true; a text "true", 1 or a missing flag is a refusal.
bool bindSucceeded(const nlohmann::json& answer);
// The SMS answer's own flag, spelled "IsSucceed"; likewise exactly true.
bool smsSucceeded(const nlohmann::json& answer);

}  // namespace hall
