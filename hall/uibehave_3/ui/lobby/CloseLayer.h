#pragma once

#include <memory>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class Widget;
}

namespace hall {

// "Leave the game?": OK ends the program; every other way out only closes
// the question. It plays no click sound.
class CloseLayer : public DialogBase {
public:
    static std::shared_ptr<CloseLayer> create() { return DialogBase::create<CloseLayer>(std::nullopt); }
    const char* getTypeName() const override { return "CloseLayer"; }

    void onCreate();
    void onEnter() override;
    void onClose() override;

    void onOkBtnClick();
    void onCancelBtnClick();

    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    bool isClosing() const { return _closing; }

private:
    std::shared_ptr<engine::Node> _rootNode;
    bool _closing = false;
};

}  // namespace hall
