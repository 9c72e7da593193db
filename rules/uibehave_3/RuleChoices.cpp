/*
 * Turns a row of check boxes into a one-of-many choice: a touch goes through select, which
 * rewrites each box's mark, and then reaches the caller's handler.
 */
#include "rules/uibehave_3/RuleChoices.h"

namespace rules {

void RadioGroup::bind(std::vector<std::shared_ptr<engine::ui::CheckBox>> boxes, OnChoose onChoose) {
    _boxes = std::move(boxes);
    for (size_t i = 0; i < _boxes.size(); ++i) {
        if (!_boxes[i]) continue;
        // The group outlives no box: the page holds both.
        _boxes[i]->addEventListener([this, i, onChoose](engine::ui::Widget*, engine::ui::CheckBox::EventType) {
            // select comes first, so the handler already finds the new index in selected().
            select(i);
            if (onChoose) onChoose(i);
        });
    }
}

void RadioGroup::select(size_t index) {
    if (index >= _boxes.size()) return;
    _selected = index;
    for (size_t i = 0; i < _boxes.size(); ++i)
        if (_boxes[i]) _boxes[i]->setSelected(i == index);
}

}  // namespace rules
