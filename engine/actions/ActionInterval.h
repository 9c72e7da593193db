#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

namespace detail {
inline void collectActions(std::vector<FiniteTimeActionPtr>&) {}
template <typename First, typename... Rest>
void collectActions(std::vector<FiniteTimeActionPtr>& out, First&& first, Rest&&... rest) {
    // cocos call sites end the list with nullptr; it and empty pointers are skipped.
    if constexpr (std::is_same_v<std::decay_t<First>, std::vector<FiniteTimeActionPtr>>) {
        for (const auto& a : first)
            if (a) out.push_back(a);
    } else if constexpr (!std::is_same_v<std::decay_t<First>, std::nullptr_t>) {
        if (first) out.push_back(first);
    }
    collectActions(out, std::forward<Rest>(rest)...);
}
}  // namespace detail

// Runs its actions one after another. An action starts when the one before it
// ends, so it picks up the state that one left (chained ScaleTo steps).
// Actions that fall due in one frame all run in that frame, also after one
// of them removed the node.
class Sequence : public ActionInterval {
public:
    template <typename... A>
    static std::shared_ptr<Sequence> create(A&&... actions) {
        std::vector<FiniteTimeActionPtr> list;
        detail::collectActions(list, std::forward<A>(actions)...);
        return createWithVector(list);
    }
    static std::shared_ptr<Sequence> createWithVector(const std::vector<FiniteTimeActionPtr>& actions);

    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeActionPtr> _actions;
    std::vector<double> _starts;
    size_t _current = 0;
    bool _currentStarted = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <typename... A>
    static std::shared_ptr<Spawn> create(A&&... actions) {
        std::vector<FiniteTimeActionPtr> list;
        detail::collectActions(list, std::forward<A>(actions)...);
        return createWithVector(list);
    }
    static std::shared_ptr<Spawn> createWithVector(const std::vector<FiniteTimeActionPtr>& actions);

    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeActionPtr> _actions;
    std::vector<bool> _finished;
};

class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(const FiniteTimeActionPtr& action, unsigned int times);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const FiniteTimeActionPtr& getInnerAction() const { return _inner; }

private:
    FiniteTimeActionPtr _inner;
    unsigned int _times = 1;
    unsigned int _done = 0;
    bool _innerRunning = false;
};

// Restarts its action whenever it ends; the time past the end carries over.
class RepeatForever : public ActionInterval {
public:
    static std::shared_ptr<RepeatForever> create(const std::shared_ptr<ActionInterval>& action);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    const std::shared_ptr<ActionInterval>& getInnerAction() const { return _inner; }

private:
    std::shared_ptr<ActionInterval> _inner;
};

class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float d);
    std::shared_ptr<Action> clone() const override { return create(_duration); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void update(float) override {}
};

// Moves by a vector. Moves stack: two running on one node add up, and a
// position set meanwhile shifts the path instead of being overwritten.
class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(float d, const Vec2& delta);
    std::shared_ptr<Action> clone() const override { return create(_duration, _delta); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start, _previous;
};

class MoveTo : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(float d, const Vec2& position);
    std::shared_ptr<Action> clone() const override { return create(_duration, _end); }
    // An absolute target has no way back.
    std::shared_ptr<FiniteTimeAction> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float d, float s) { return create(d, s, s); }
    static std::shared_ptr<ScaleTo> create(float d, float sx, float sy);
    std::shared_ptr<Action> clone() const override { return create(_duration, _endX, _endY); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _startX = 1, _startY = 1, _endX = 1, _endY = 1;
};

class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(float d, float s) { return create(d, s, s); }
    static std::shared_ptr<ScaleBy> create(float d, float sx, float sy);
    std::shared_ptr<Action> clone() const override { return create(_duration, _byX, _byY); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float _byX = 1, _byY = 1;
};

// Turns to an angle by the shorter way round.
class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(float d, float angle) { return create(d, angle, angle); }
    static std::shared_ptr<RotateTo> create(float d, float angleX, float angleY);
    std::shared_ptr<Action> clone() const override { return create(_duration, _dstX, _dstY); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _dstX = 0, _dstY = 0, _startX = 0, _startY = 0, _diffX = 0, _diffY = 0;
};

// Turns by an angle, clockwise for positive degrees.
class RotateBy : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(float d, float delta) { return create(d, delta, delta); }
    static std::shared_ptr<RotateBy> create(float d, float deltaX, float deltaY);
    std::shared_ptr<Action> clone() const override { return create(_duration, _deltaX, _deltaY); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _deltaX = 0, _deltaY = 0, _startX = 0, _startY = 0;
};

class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float d, uint8_t opacity);
    std::shared_ptr<Action> clone() const override { return create(_duration, _to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _from = 255, _to = 255;
};

class FadeIn : public FadeTo {
public:
    static std::shared_ptr<FadeIn> create(float d);
    std::shared_ptr<Action> clone() const override { return create(_duration); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static std::shared_ptr<FadeOut> create(float d);
    std::shared_ptr<Action> clone() const override { return create(_duration); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(float d, uint8_t r, uint8_t g, uint8_t b) {
        return create(d, Color3B(r, g, b));
    }
    static std::shared_ptr<TintTo> create(float d, const Color3B& color);
    std::shared_ptr<Action> clone() const override { return create(_duration, _to); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B _from, _to;
};

// Hops by a vector in `jumps` parabolas of the given height; stacks like MoveBy.
class JumpBy : public ActionInterval {
public:
    static std::shared_ptr<JumpBy> create(float d, const Vec2& delta, float height, int jumps);
    std::shared_ptr<Action> clone() const override { return create(_duration, _delta, _height, _jumps); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start, _previous;
    float _height = 0;
    int _jumps = 1;
};

class JumpTo : public JumpBy {
public:
    static std::shared_ptr<JumpTo> create(float d, const Vec2& position, float height, int jumps);
    std::shared_ptr<Action> clone() const override { return create(_duration, _end, _height, _jumps); }
    // An absolute target has no way back.
    std::shared_ptr<FiniteTimeAction> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    Vec2 _end;
};

struct ccBezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Cubic Bezier path relative to the start; stacks like MoveBy.
class BezierBy : public ActionInterval {
public:
    static std::shared_ptr<BezierBy> create(float d, const ccBezierConfig& config);
    std::shared_ptr<Action> clone() const override { return create(_duration, _config); }
    std::shared_ptr<FiniteTimeAction> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ccBezierConfig _config;
    Vec2 _start, _previous;
};

// Control points and end given in the parent's space.
class BezierTo : public BezierBy {
public:
    static std::shared_ptr<BezierTo> create(float d, const ccBezierConfig& config);
    std::shared_ptr<Action> clone() const override { return create(_duration, _absolute); }
    // An absolute target has no way back.
    std::shared_ptr<FiniteTimeAction> reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    ccBezierConfig _absolute;
};

// Toggles visibility `blinks` times; the node ends as visible as it began.
class Blink : public ActionInterval {
public:
    static std::shared_ptr<Blink> create(float d, int blinks);
    std::shared_ptr<Action> clone() const override { return create(_duration, _blinks); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    int _blinks = 1;
    bool _originalVisible = true;
};

// Runs an action on another node than the one it was run on. The other node
// is only observed: once it is gone the action does nothing.
class TargetedAction : public ActionInterval {
public:
    static std::shared_ptr<TargetedAction> create(const std::shared_ptr<Node>& target,
                                                  const FiniteTimeActionPtr& action);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    std::shared_ptr<Node> getForcedTarget() const { return _forced.lock(); }

private:
    std::weak_ptr<Node> _forced;
    FiniteTimeActionPtr _inner;
    bool _innerRunning = false;
};

}  // namespace engine

namespace engine {

// Plays an action faster or slower (speed 0.5 takes twice as long).
class Speed : public Action {
public:
    static std::shared_ptr<Speed> create(const std::shared_ptr<ActionInterval>& action, float speed);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return !_inner || _inner->isDone(); }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    const std::shared_ptr<ActionInterval>& getInnerAction() const { return _inner; }

private:
    std::shared_ptr<ActionInterval> _inner;
    float _speed = 1;
};

}  // namespace engine
