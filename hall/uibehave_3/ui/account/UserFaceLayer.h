#pragma once

#include <memory>
#include <vector>

#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/ui/account/AccountRules.h"

namespace engine::ui {
class ScrollView;
class Widget;
}  // namespace engine::ui

namespace hall {

// The built-in faces in a grid, sent as a profile change; a custom picture
// goes through the platform's own upload. Closes once the face changed.
class UserFaceLayer : public DialogBase {
public:
    static std::shared_ptr<UserFaceLayer> create() { return DialogBase::create<UserFaceLayer>(std::nullopt); }
    const char* getTypeName() const override { return "UserFaceLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onOkBtnClick();
    void onCloseBtnClick();
    void onCustomBtnClick();
    void onFaceClick(int index, int faceId);
    void onUserUpdate();

    std::optional<int> chosenFaceId() const { return _choice.chosenFaceId(); }

private:
    void close(bool click);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::ScrollView> _faceView;
    std::shared_ptr<engine::ui::Widget> _example;
    std::vector<std::shared_ptr<engine::ui::Widget>> _cells;
    AccountRules::FaceChoice _choice;
    bool _closing = false;
};

}  // namespace hall
