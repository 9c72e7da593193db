#pragma once

#include <memory>
#include <string>

#include "engine/ui/EditBox.h"

namespace engine {
class Node;
}
namespace engine::ui {
class TextField;
}

// What the account dialogs share about their inputs.
namespace hall::AccountDialogKit {

// An edit box in the field's place with the given limit, keyboard and flag.
std::shared_ptr<engine::ui::EditBox> makeBox(const std::shared_ptr<engine::ui::TextField>& field, int maxLength,
                                             engine::ui::EditBox::InputMode mode, bool password);

// On iOS the keyboard covers the lower half of the window: the dialog's root
// moves up by `distance` in 0.1 s while the box is edited and back at return.
// Elsewhere it stays.
void liftWhileEditing(const std::shared_ptr<engine::Node>& root, const std::string& editEvent, float distance);

}  // namespace hall::AccountDialogKit
