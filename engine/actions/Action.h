#pragma once

#include <memory>

namespace engine {

class Node;

// Base of everything a node can run. Actions are shared-owned; one instance
// runs on one node at a time (clone() for another).
//
// Timing: an interval action started now has seen exactly t seconds after the
// virtual clock advanced by t (the frame that starts it counts in full), so a
// sequence of durations lands exactly on the sums of its parts.
class Action : public std::enable_shared_from_this<Action> {
public:
    static constexpr int INVALID_TAG = -1;

    virtual ~Action() = default;

    virtual std::shared_ptr<Action> clone() const = 0;
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Stops the action; the target keeps the state reached so far.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) {}
    // t in 0..1 (eases may go beyond).
    virtual void update(float t) {}

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int flags) { _flags = flags; }

protected:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    std::shared_ptr<FiniteTimeAction> cloneFinite() const {
        return std::static_pointer_cast<FiniteTimeAction>(clone());
    }
    // The action played backwards, for the kinds that have one; nullptr otherwise.
    virtual std::shared_ptr<FiniteTimeAction> reverse() const { return nullptr; }

protected:
    float _duration = 0;
};

// An action spread over a duration.
class ActionInterval : public FiniteTimeAction {
public:
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    float getElapsed() const { return static_cast<float>(_elapsed); }
    double getElapsedTime() const { return _elapsed; }
    std::shared_ptr<ActionInterval> cloneInterval() const { return std::static_pointer_cast<ActionInterval>(clone()); }

protected:
    void initWithDuration(float d);
    double _elapsed = 0;
    bool _done = false;
};

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        _done = false;
    }
    void step(float dt) override {
        update(1);
        _done = true;
    }

protected:
    bool _done = false;
};

// Margin under which two virtual-clock times count as equal (frame sums).
constexpr double kActionTimeEpsilon = 1e-6;

}  // namespace engine
