#include "hall/uibehave_3/ui/account/AccountDialogKit.h"

#include "engine/actions/ActionInterval.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "hall/common/FormKit.h"

namespace hall::AccountDialogKit {

std::shared_ptr<engine::ui::EditBox> makeBox(const std::shared_ptr<engine::ui::TextField>& field, int maxLength,
                                             engine::ui::EditBox::InputMode mode, bool password) {
    auto box = FormKit::replaceTextField(field, mode);
    box->setMaxLength(maxLength);
    if (password) box->setInputFlag(engine::ui::EditBox::InputFlag::PASSWORD);
    return box;
}

void liftWhileEditing(const std::shared_ptr<engine::Node>& root, const std::string& editEvent, float distance) {
    if (!root || distance == 0) return;
    const auto p = engine::Device::getTargetPlatform();
    if (p != engine::TargetPlatform::IPhone && p != engine::TargetPlatform::IPad) return;
    if (editEvent == "began") root->runAction(engine::MoveBy::create(0.1f, {0, distance}));
    if (editEvent == "return") root->runAction(engine::MoveBy::create(0.1f, {0, -distance}));
}

}  // namespace hall::AccountDialogKit
