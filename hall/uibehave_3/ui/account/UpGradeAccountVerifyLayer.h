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

namespace hall {

// The picture captcha before an SMS code goes to the upgrade's number.
class UpGradeAccountVerifyLayer : public DialogBase {
public:
    static std::shared_ptr<UpGradeAccountVerifyLayer> create() {
        return DialogBase::create<UpGradeAccountVerifyLayer>(std::nullopt);
    }
    const char* getTypeName() const override { return "UpGradeAccountVerifyLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void setTelNum(const std::string& number) { _telNum = number; }
    const std::string& telNum() const { return _telNum; }

    void onSubmitBtnClick();
    void onRefreshBtnClick();
    void onCloseBtnClick();
    void onPicture(bool ok, const nlohmann::json& answer);
    void onValidateAnswer(bool ok, const nlohmann::json& answer);
    bool hasPicture() const { return _picture != nullptr; }

private:
    void requestPicture();
    void waiting(bool on);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg, _bgPanel, _codeImg;
    std::shared_ptr<engine::ui::EditBox> _codeBox;
    std::shared_ptr<engine::Node> _picture;
    FormKit::ReturnTouchGuard _bEditClose;
    std::string _telNum = "0";
    bool _closing = false;
    bool _waiting = false;
};

// A sprite of the captcha picture sent as Base64; nothing for text that does
// not decode.
std::shared_ptr<engine::Node> createSpriteFromBase64(const std::string& base64);

}  // namespace hall
