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

// The invite code dialog: a user who has not bound a code yet types one and
// binds it to the account. A user known to be bound is stopped before any
// request; after a successful binding the dialog goes at once.
class InvateCodeLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/invite_code_layer.csb";
    static constexpr float kKeyboardShift = 150;

    static std::shared_ptr<InvateCodeLayer> create() { return DialogBase::create<InvateCodeLayer>(std::nullopt); }
    const char* getTypeName() const override { return "InvateCodeLayer"; }

    void onCreate();
    void onEnter() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onSaveBtnClick();
    void onCloseBtnClick();
    // The binding answer; shared data and toasts change even after the
    // dialog has gone (`dialog` then is null).
    static void onBindAnswer(const std::shared_ptr<InvateCodeLayer>& dialog, const nlohmann::json& answer);

    // For tests.
    const std::shared_ptr<engine::ui::EditBox>& codeBox() const { return _codeBox; }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    bool touchMayClose() const { return _touchGuard.armed(); }
    bool isClosing() const { return _closing; }

private:
    void closeNow();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::EditBox> _codeBox;
    FormKit::ReturnTouchGuard _touchGuard;
    FormKit::KeyboardShift _shift;
    bool _closing = false;
};

}  // namespace hall
