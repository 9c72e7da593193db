#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "hall/common/DialogBase.h"
#include "hall/common/FormKit.h"

namespace engine::ui {
class EditBox;
class Widget;
}  // namespace engine::ui
namespace native {
class WaitingLayer;
}

namespace hall {

// What a dialog that opens the captcha offers it: the re-send countdown to
// start once the server has sent the SMS code.
class SmsCountdownOwner {
public:
    virtual ~SmsCountdownOwner() = default;
    virtual void startTimer() = 0;
};

// The picture captcha before an SMS code is sent: the web API shows an
// arithmetic question, the user types the answer, and a right answer sends
// the code and starts the parent's countdown.
class LoginVerifyLayer : public DialogBase {
public:
    static constexpr engine::Color4B kClear{0, 0, 0, 0};
    static constexpr int kAnswerMaxLength = 8;
    static constexpr float kIosShift = 50;

    static std::shared_ptr<LoginVerifyLayer> create(std::optional<engine::Color4B> colour = kClear) {
        return DialogBase::create<LoginVerifyLayer>(colour);
    }
    const char* getTypeName() const override { return "LoginVerifyLayer"; }

    void onCreate();
    void setTelNum(const std::string& phone) { _telNum = phone; }
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onCloseBtnClick();
    void onSubmitBtnClick();
    void onRefreshBtnClick();

    const std::string& telNum() const { return _telNum; }
    bool waiting() const { return _waiting != nullptr; }
    // The picture on show, or nullptr.
    std::shared_ptr<engine::Node> picture() const;

private:
    void askForPicture();
    void onPicture(bool ok, const nlohmann::json& data);
    void onCheck(bool ok, const nlohmann::json& data);
    void showWaiting(bool on);
    void close(bool click);
    void removeHandlers();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg, _bgPanel, _codeImg;
    std::shared_ptr<engine::ui::EditBox> _answerBox;
    std::shared_ptr<native::WaitingLayer> _waiting;
    std::string _telNum = "0";
    FormKit::ReturnTouchGuard _guard;
    FormKit::KeyboardShift _shift;
    bool _closing = false;
};

}  // namespace hall
