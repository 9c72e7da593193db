/*
 * Declares actions that finish on their first step, each built by a create() function and cloned
 * by calling it again with the stored values. The step in the base class calls update(1) and marks
 * the action done, so the classes here add only their effect and, where one exists, a reverse.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    std::shared_ptr<Action> clone() const override { return create(_fn); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void update(float) override;

private:
    // Lives as long as the action, and so does everything it captures; capturing a shared pointer
    // to the node that runs the action can form a cycle.
    std::function<void()> _fn;
};

// The callback receives the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    std::shared_ptr<Action> clone() const override { return create(_fn); }
    void update(float) override;

private:
    std::function<void(Node*)> _fn;
};

// Has no reverse, so a sequence that contains it cannot be reversed.
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
    std::shared_ptr<Action> clone() const override { return create(_cleanup); }
    void update(float) override;

private:
    // Passed on unchanged to removeFromParentAndCleanup().
    bool _cleanup = true;
};

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    std::shared_ptr<Action> clone() const override { return create(); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void update(float) override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    std::shared_ptr<Action> clone() const override { return create(); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void update(float) override;
};

// Reads the visibility when it runs, not when it is created, so running it twice restores the
// first state.
class ToggleVisibility : public ActionInstant {
public:
    static std::shared_ptr<ToggleVisibility> create() { return std::make_shared<ToggleVisibility>(); }
    std::shared_ptr<Action> clone() const override { return create(); }
    void update(float) override;
};

class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(const Vec2& position);
    std::shared_ptr<Action> clone() const override { return create(_position); }
    void update(float) override;

private:
    // Handed to setPosition() as it is, not added to the current position.
    Vec2 _position;
};

}  // namespace engine
