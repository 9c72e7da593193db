/*
 * Does the work of the instant actions, each in a single update() call that acts on the target
 * node or runs a callback. Actions that only change the node skip a missing target, while those
 * that may run after a stop fall back to the original target.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/2d/Node.h"

namespace engine {

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    auto a = std::make_shared<CallFunc>();
    a->_fn = std::move(fn);
    return a;
}

void CallFunc::update(float) {
    // Keep the callback alive even if it stops (and so frees) this action.
    auto keep = shared_from_this();
    // An empty function is skipped; calling it would throw std::bad_function_call.
    if (_fn) _fn();
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    auto a = std::make_shared<CallFuncN>();
    a->_fn = std::move(fn);
    return a;
}

void CallFuncN::update(float) {
    auto keep = shared_from_this();
    // stop() clears _target but not _originalTarget, so the callback still gets its node when the
    // action was stopped before this update.
    if (_fn) _fn(_target ? _target : _originalTarget);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    auto a = std::make_shared<RemoveSelf>();
    a->_cleanup = cleanup;
    return a;
}

void RemoveSelf::update(float) {
    if (Node* n = _target ? _target : _originalTarget) n->removeFromParentAndCleanup(_cleanup);
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

void ToggleVisibility::update(float) {
    if (_target) _target->setVisible(!_target->isVisible());
}

std::shared_ptr<Place> Place::create(const Vec2& position) {
    auto a = std::make_shared<Place>();
    a->_position = position;
    return a;
}

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

}  // namespace engine

namespace engine {

// A callback has no opposite, so the reversed action calls the same function. This lets a sequence
// with callbacks be reversed.
std::shared_ptr<FiniteTimeAction> CallFunc::reverse() const {
    return create(_fn);
}
std::shared_ptr<FiniteTimeAction> Show::reverse() const {
    return Hide::create();
}
std::shared_ptr<FiniteTimeAction> Hide::reverse() const {
    return Show::create();
}

}  // namespace engine
