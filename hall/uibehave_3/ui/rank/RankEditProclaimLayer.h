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

// The motto editor over the rank dialog: one line of at most 20 characters,
// sent as typed. After an accepted change the cached active list holds the
// new motto and the rank dialog draws its own row again.
class RankEditProclaimLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/edit_proclaim_layer.csb";
    static constexpr int kMaxLength = 20;
    static constexpr float kKeyboardShift = 50;

    static std::shared_ptr<RankEditProclaimLayer> create() {
        return DialogBase::create<RankEditProclaimLayer>(std::nullopt);
    }
    const char* getTypeName() const override { return "RankEditProclaimLayer"; }

    void onCreate();
    void onEnter() override;
    void onClose() override;

    void onOkBtnClick();
    void onCloseBtnClick();

    // For tests.
    const std::shared_ptr<engine::ui::EditBox>& editBox() const { return _editBox; }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    const std::string& submitted() const { return _submitted; }
    bool isClosing() const { return _closing; }

private:
    void closeNow();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::EditBox> _editBox;
    FormKit::KeyboardShift _shift;
    std::string _submitted;
    bool _closing = false;
};

}  // namespace hall
