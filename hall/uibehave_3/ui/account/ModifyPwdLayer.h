/*
 * Declares the password dialog, whose state beyond its widgets is the pair of sent passwords and
 * two flags, one for an awaited answer and one for a close under way.
 */
#pragma once

#include <memory>
#include <string>

#include "hall/common/DialogBase.h"
#include "hall/common/FormKit.h"

namespace engine::ui {
class Button;
class EditBox;
class Widget;
}  // namespace engine::ui

namespace hall {

class HallEventArgs;

// Changes the login password through the plaza and, on success, the password
// the local user and the saved account hold.
class ModifyPwdLayer : public DialogBase {
public:
    static std::shared_ptr<ModifyPwdLayer> create() { return DialogBase::create<ModifyPwdLayer>(std::nullopt); }
    const char* getTypeName() const override { return "ModifyPwdLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onSaveBtnClick();
    void onCloseBtnClick();
    void onModifyPwdCallback(const HallEventArgs& a);

    bool waitingForAnswer() const { return _waiting; }
    // True as long as either copy is left, so it turns false only when both have been wiped.
    bool holdsTypedPasswords() const { return !_newPws.empty() || !_oldPws.empty(); }

private:
    void close();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::Button> _saveBtn;
    std::shared_ptr<engine::ui::EditBox> _oldBox, _newBox, _againBox;
    // Filled when save sends the request, wiped by the answer and again on exit.
    std::string _oldPws, _newPws;
    FormKit::ReturnTouchGuard _bEditClose;
    // Set from the sending until the answer or the exit; onClose() does nothing meanwhile.
    bool _waiting = false;
    // Never reset: an instance closes once.
    bool _closing = false;
};

}  // namespace hall
