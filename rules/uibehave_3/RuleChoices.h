#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/CheckBox.h"

namespace rules {

// A group of check boxes of which exactly one is chosen. A touch on any box
// chooses it, also on the box already chosen (the engine would unselect it).
class RadioGroup {
public:
    using OnChoose = std::function<void(size_t index)>;

    // Boxes may be null (not in the layout); they are skipped.
    void bind(std::vector<std::shared_ptr<engine::ui::CheckBox>> boxes, OnChoose onChoose);
    // Selects box `index` and unselects the others; the handler is not called.
    void select(size_t index);
    size_t selected() const { return _selected; }
    size_t size() const { return _boxes.size(); }
    const std::shared_ptr<engine::ui::CheckBox>& box(size_t i) const { return _boxes.at(i); }

private:
    std::vector<std::shared_ptr<engine::ui::CheckBox>> _boxes;
    size_t _selected = 0;
};

}  // namespace rules
