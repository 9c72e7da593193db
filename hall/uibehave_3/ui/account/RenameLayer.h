#pragma once

#include <memory>
#include <string>

#include "hall/common/DialogBase.h"
#include "hall/common/FormKit.h"

namespace engine::ui {
class Button;
class EditBox;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

class HallEventArgs;

// Changes the nickname through the plaza, which wants a rename card; a user
// without one is offered the card's purchase. The dice asks for a random name.
class RenameLayer : public DialogBase {
public:
    static std::shared_ptr<RenameLayer> create() { return DialogBase::create<RenameLayer>(std::nullopt); }
    const char* getTypeName() const override { return "RenameLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onDiceBtnClick();
    void onSureBtnClick();
    void onCancelBtnClick();
    void checkNickname();
    void handleModifyNickName(const HallEventArgs& a);
    void handleRandomNickName(const HallEventArgs& a);
    // Opens the rename card's purchase dialog; STRING_ITEM_NO_FIND when the
    // card's prototype is unknown.
    static void offerRenameCard();

private:
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::EditBox> _nameBox;
    std::shared_ptr<engine::ui::Button> _diceBtn, _sureBtn;
    std::shared_ptr<engine::ui::Text> _tipText;
    std::string _defaultTip;
    FormKit::ReturnTouchGuard _bEditClose;
    bool _closing = false;
};

}  // namespace hall
