/*
 * Keeps the clock of interval actions: each step turns elapsed seconds into a 0..1 fraction and
 * passes it to update().
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = _target = target;
}

// _originalTarget stays set, so callbacks can still find their node after a stop.
void Action::stop() {
    _target = nullptr;
}

void ActionInterval::initWithDuration(float d) {
    _duration = d;
    _elapsed = 0;
    _done = false;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _done = false;
}

bool ActionInterval::isDone() const {
    return _done;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    const double d = _duration;
    // A zero duration finishes on its first step.
    float t = 1;
    if (d > 0) {
        t = static_cast<float>(std::clamp(_elapsed / d, 0.0, 1.0));
        if (_elapsed + kActionTimeEpsilon >= d) t = 1;
    }
    update(t);
    if (t >= 1) _done = true;
}

}  // namespace engine
