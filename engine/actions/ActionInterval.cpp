/*
 * Implements the actions that take time: containers that run other actions, and actions that
 * change one node property. update() receives a fraction of the whole duration; containers turn it
 * into seconds or rounds and give each child its own fraction. Start values are read from the node
 * in startWithTarget(), not at creation, so that call must come before the first update.
 * Containers start and stop their children themselves and keep flags so that a child is stopped
 * only while it is running. Clones copy the children, since these hold running state.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Node.h"

namespace engine {

namespace {
// Negative durations become 0, which makes the action finish on its first step. Returning the
// concrete type lets the factories go on to fill in their own fields.
template <typename T>
std::shared_ptr<T> withDuration(std::shared_ptr<T> a, float d) {
    a->setDuration(std::max(0.0f, d));
    return a;
}

// Not limited to the range a..b: a t beyond 1 from an ease goes past b.
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

// --- Sequence --------------------------------------------------------------------

std::shared_ptr<Sequence> Sequence::createWithVector(const std::vector<FiniteTimeActionPtr>& actions) {
    auto s = std::make_shared<Sequence>();
    double total = 0;
    for (const auto& a : actions) {
        // Null entries are dropped, so callers may pass optional steps.
        if (!a) continue;
        s->_actions.push_back(a);
        // Each start is the sum of the durations before it: 1, 0.5 and 2 seconds give starts 0, 1
        // and 1.5 and a total of 3.5. Summing in double keeps long lists from drifting.
        s->_starts.push_back(total);
        total += a->getDuration();
    }
    s->setDuration(static_cast<float>(total));
    return s;
}

// The tag is copied by hand because createWithVector() leaves it at the default.
std::shared_ptr<Action> Sequence::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    for (const auto& a : _actions) copies.push_back(a->cloneFinite());
    auto s = createWithVector(copies);
    s->setTag(_tag);
    return s;
}

// The first child is not started here but in update(), like the others, so each child reads the
// node as the one before it left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

// Earlier children were stopped when they ended and later ones have not started, so only the
// current one can need it.
void Sequence::stop() {
    if (_current < _actions.size() && _currentStarted) _actions[_current]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Kept for the rest of this update: an action due now still runs when an
    // earlier one removed (and so stopped) the node.
    Node* target = _target ? _target : _originalTarget;
    const double now = static_cast<double>(t) * _duration;
    // The list never changes once made, and the manager keeps a removed
    // action alive to the end of the frame, so a plain pointer will do.
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current].get();
        if (!_currentStarted) {
            action->startWithTarget(target);
            _currentStarted = true;
        }
        const double d = action->getDuration();
        const double end = _starts[_current] + d;
        // One update may finish several children. With starts 0, 1 and 1.5 and now at 1.6, the
        // first two get update(1) and the third gets 0.1 / 2 = 0.05. The test on t ends the last
        // child even when rounding the total to float leaves now a little short.
        if (t >= 1 || now + kActionTimeEpsilon >= end) {
            // Each child sees exactly 1 before it stops, so it lands on its end value whatever the
            // frame times were.
            action->update(1);
            action->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        // Reached only before the child's end, so the fraction stays below 1 for a child with a
        // duration.
        action->update(static_cast<float>(d > 0 ? (now - _starts[_current]) / d : 1));
        break;
    }
}

// --- Spawn ------------------------------------------------------------------------

std::shared_ptr<Spawn> Spawn::createWithVector(const std::vector<FiniteTimeActionPtr>& actions) {
    auto s = std::make_shared<Spawn>();
    float longest = 0;
    for (const auto& a : actions) {
        if (!a) continue;
        s->_actions.push_back(a);
        // The spawn lasts as long as its longest child; shorter ones end early.
        longest = std::max(longest, a->getDuration());
    }
    s->setDuration(longest);
    return s;
}

std::shared_ptr<Action> Spawn::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    for (const auto& a : _actions) copies.push_back(a->cloneFinite());
    auto s = createWithVector(copies);
    s->setTag(_tag);
    return s;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    // All children start together and read the same node state, unlike in a sequence.
    for (auto& a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (i < _finished.size() && !_finished[i]) _actions[i]->stop();
    // Marking every child finished makes a running update() loop skip the rest when a child's
    // callback stops the spawn.
    _finished.assign(_actions.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = static_cast<double>(t) * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (i >= _finished.size() || _finished[i]) continue;
        FiniteTimeAction* action = _actions[i].get();
        const double d = action->getDuration();
        // Children without a duration run on the first update. The margin absorbs rounding in the
        // frame sums.
        const bool ends = t >= 1 || d <= 0 || now + kActionTimeEpsilon >= d;
        // Converts to the child's own time: in a 2 second spawn, t = 0.25 is 0.5 seconds, which is
        // 0.5 for a 1 second child.
        action->update(ends ? 1.0f : static_cast<float>(now / d));
        // The child may have called back into stop(), so its flag is set only after its update,
        // and then the child is stopped.
        if (ends && i < _finished.size()) {
            _finished[i] = true;
            action->stop();
        }
    }
}

// --- Repeat -----------------------------------------------------------------------

std::shared_ptr<Repeat> Repeat::create(const FiniteTimeActionPtr& action, unsigned int times) {
    auto r = std::make_shared<Repeat>();
    r->_inner = action;
    // Zero times counts as one. An inner action of 0.5 seconds repeated 3 times gives 1.5 seconds.
    r->_times = std::max(1u, times);
    r->setDuration(action ? action->getDuration() * static_cast<float>(r->_times) : 0.0f);
    return r;
}

std::shared_ptr<Action> Repeat::clone() const {
    auto r = create(_inner ? _inner->cloneFinite() : nullptr, _times);
    r->setTag(_tag);
    return r;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _done = 0;
    _innerRunning = false;
    if (_inner) {
        _inner->startWithTarget(target);
        // The first round is started here; later rounds are started in update().
        _innerRunning = true;
    }
}

void Repeat::stop() {
    if (_inner && _innerRunning) _inner->stop();
    _innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_inner) return;
    Node* target = _target ? _target : _originalTarget;
    const double d = _inner->getDuration();
    // Progress counted in rounds: t = 0.5 with 3 times is 1.5, so one round is complete and the
    // second is half way. Without an inner duration, nothing is due until t reaches 1, and then
    // all rounds are.
    const double total = d > 0 ? static_cast<double>(t) * _times : (t >= 1 ? _times : 0);
    // The margin is in seconds, so it is divided by the length of a round to compare with total.
    const double eps = d > 0 ? kActionTimeEpsilon / d : 0;
    // Catches up on every round that has ended, so a long frame skips none. At t >= 1 the
    // remaining rounds run whatever the rounding.
    while (_done < _times && (t >= 1 || total + eps >= _done + 1.0)) {
        if (!_innerRunning) {
            _inner->startWithTarget(target);
            _innerRunning = true;
        }
        _inner->update(1);
        _inner->stop();
        _innerRunning = false;
        ++_done;
    }
    // Part of a round is left. Starting it in the same update that ended the last one makes
    // relative actions continue from where the node now is.
    if (_done < _times) {
        if (!_innerRunning) {
            _inner->startWithTarget(target);
            _innerRunning = true;
        }
        _inner->update(static_cast<float>(std::clamp(total - _done, 0.0, 1.0)));
    }
}

// --- RepeatForever --------------------------------------------------------------------

std::shared_ptr<RepeatForever> RepeatForever::create(const std::shared_ptr<ActionInterval>& action) {
    auto r = std::make_shared<RepeatForever>();
    r->_inner = action;
    // This is the length of one round, not of the whole action.
    r->setDuration(action ? action->getDuration() : 0.0f);
    return r;
}

std::shared_ptr<Action> RepeatForever::clone() const {
    auto r = create(_inner ? _inner->cloneInterval() : nullptr);
    r->setTag(_tag);
    return r;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner) _inner->stop();
    ActionInterval::stop();
}

// Replaces the interval step and does not set its done flag, so the action goes on until something
// stops it.
void RepeatForever::step(float dt) {
    if (!_inner || !_target) return;
    // Kept because the inner action's callbacks may clear _target.
    Node* target = _target;
    _inner->step(dt);
    // A zero-length inner action restarts once per frame, never in a loop.
    for (int guard = 0; _inner->isDone() && guard < 1000; ++guard) {
        // Must be read before the restart, which resets the elapsed time. A 1 second inner action
        // at 1.3 seconds carries 0.3 into the next round, so rounds do not drift with the frame
        // rate. The guard limits one step to 1000 restarts.
        const double over = _inner->getElapsedTime() - _inner->getDuration();
        _inner->stop();
        if (!_target) return;  // stopped by the inner action's own callback
        _inner->startWithTarget(target);
        if (_inner->getDuration() <= 0) break;
        if (over > kActionTimeEpsilon) _inner->step(static_cast<float>(over));
    }
}

// --- DelayTime ----------------------------------------------------------------------------

std::shared_ptr<DelayTime> DelayTime::create(float d) {
    return withDuration(std::make_shared<DelayTime>(), d);
}

// --- Moves ------------------------------------------------------------------------------------

std::shared_ptr<MoveBy> MoveBy::create(float d, const Vec2& delta) {
    auto a = withDuration(std::make_shared<MoveBy>(), d);
    a->_delta = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // _start is the base the movement is added to; _previous is the position this action last set.
    _previous = _start = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    const Vec2 current = _target->getPosition();
    // Takes in movement made by others since the last update. If the node was left at (50, 0) and
    // is now at (50, 20), the base shifts by (0, 20) and the motion goes on from there. This lets
    // several moves run on one node at once.
    _start += current - _previous;
    const Vec2 next = _start + _delta * t;
    _target->setPosition(next);
    _previous = next;
}

std::shared_ptr<MoveTo> MoveTo::create(float d, const Vec2& position) {
    auto a = withDuration(std::make_shared<MoveTo>(), d);
    a->_end = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is measured at every start, so the same action can run again from another
    // position.
    _delta = _end - target->getPosition();
}

// --- Scale ----------------------------------------------------------------------------------------

std::shared_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    auto a = withDuration(std::make_shared<ScaleTo>(), d);
    a->_endX = sx;
    a->_endY = sy;
    return a;
}

// The end scale is absolute; only the start is read from the node.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (_target) _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

std::shared_ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    auto a = withDuration(std::make_shared<ScaleBy>(), d);
    a->_byX = sx;
    a->_byY = sy;
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start values read by the base call just above. A start of 2 with a factor of 1.5
    // ends at 3.
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

// --- Rotation ----------------------------------------------------------------------------------------

std::shared_ptr<RotateTo> RotateTo::create(float d, float angleX, float angleY) {
    auto a = withDuration(std::make_shared<RotateTo>(), d);
    a->_dstX = angleX;
    a->_dstY = angleY;
    return a;
}

// Picks the shorter way round: from 350 to 10 the difference of -340 becomes +20. The start is
// first reduced below one turn, keeping its sign, so 370 counts as 10. One correction is enough
// for destinations from -180 to 180.
static void shortestTurn(float start, float dst, float& startOut, float& diffOut) {
    startOut = std::fmod(start, 360.0f);
    diffOut = dst - startOut;
    if (diffOut > 180) diffOut -= 360;
    if (diffOut < -180) diffOut += 360;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shortestTurn(target->getRotationSkewX(), _dstX, _startX, _diffX);
    shortestTurn(target->getRotationSkewY(), _dstY, _startY, _diffY);
}

void RotateTo::update(float t) {
    if (!_target) return;
    _target->setRotationSkewX(_startX + _diffX * t);
    _target->setRotationSkewY(_startY + _diffY * t);
}

// The deltas are not wrapped, so 720 makes two full turns.
std::shared_ptr<RotateBy> RotateBy::create(float d, float deltaX, float deltaY) {
    auto a = withDuration(std::make_shared<RotateBy>(), d);
    a->_deltaX = deltaX;
    a->_deltaY = deltaY;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getRotationSkewX();
    _startY = target->getRotationSkewY();
}

void RotateBy::update(float t) {
    if (!_target) return;
    _target->setRotationSkewX(_startX + _deltaX * t);
    _target->setRotationSkewY(_startY + _deltaY * t);
}

// --- Fades and tint -------------------------------------------------------------------------------------

std::shared_ptr<FadeTo> FadeTo::create(float d, uint8_t opacity) {
    auto a = withDuration(std::make_shared<FadeTo>(), d);
    a->_to = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // An ease may push t outside 0..1, and a value such as 280 would wrap when cast to uint8_t.
    // Rounding instead of cutting off lets 254.9 reach 255.
    const float v = std::clamp(lerp(_from, _to, t), 0.0f, 255.0f);
    _target->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

std::shared_ptr<FadeIn> FadeIn::create(float d) {
    auto a = withDuration(std::make_shared<FadeIn>(), d);
    a->_to = 255;
    return a;
}

std::shared_ptr<FadeOut> FadeOut::create(float d) {
    auto a = withDuration(std::make_shared<FadeOut>(), d);
    a->_to = 0;
    return a;
}

std::shared_ptr<TintTo> TintTo::create(float d, const Color3B& color) {
    auto a = withDuration(std::make_shared<TintTo>(), d);
    a->_to = color;
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    // Clamps and rounds each channel on its own, for the same reason as the opacity in FadeTo.
    auto channel = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(std::clamp(lerp(a, b, t), 0.0f, 255.0f)));
    };
    _target->setColor(Color3B(channel(_from.r, _to.r), channel(_from.g, _to.g), channel(_from.b, _to.b)));
}

// --- Jumps ------------------------------------------------------------------------------------------------

std::shared_ptr<JumpBy> JumpBy::create(float d, const Vec2& delta, float height, int jumps) {
    auto a = withDuration(std::make_shared<JumpBy>(), d);
    a->_delta = delta;
    a->_height = height;
    // At least one jump, so update() traces at least one arc.
    a->_jumps = std::max(1, jumps);
    return a;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _previous = _start = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // The position inside the current hop. With 2 jumps, t = 0.25 gives 0.5, where 4 * 0.5 * 0.5 =
    // 1 puts the node at full height. At t = 1 it is 0, so the node ends exactly at the delta.
    const float frac = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    const float y = _height * 4 * frac * (1 - frac) + _delta.y * t;
    const float x = _delta.x * t;
    // Shifts the base by outside movement, as MoveBy does.
    _start += _target->getPosition() - _previous;
    const Vec2 next = _start + Vec2(x, y);
    _target->setPosition(next);
    _previous = next;
}

std::shared_ptr<JumpTo> JumpTo::create(float d, const Vec2& position, float height, int jumps) {
    auto a = withDuration(std::make_shared<JumpTo>(), d);
    a->_end = position;
    a->_height = height;
    a->_jumps = std::max(1, jumps);
    return a;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Must follow the base start and replaces the delta with the distance from the current
    // position.
    _delta = _end - target->getPosition();
}

// --- Bezier ------------------------------------------------------------------------------------------------

static float bezierAt(float a, float b, float c, float d, float t) {
    // Cubic Bernstein weights, which add up to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

std::shared_ptr<BezierBy> BezierBy::create(float d, const ccBezierConfig& config) {
    auto a = withDuration(std::make_shared<BezierBy>(), d);
    a->_config = config;
    return a;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _previous = _start = target->getPosition();
}

void BezierBy::update(float t) {
    if (!_target) return;
    // The curve starts at 0 because the control points and the end are offsets from the start
    // position.
    const float x = bezierAt(0, _config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, t);
    const float y = bezierAt(0, _config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, t);
    _start += _target->getPosition() - _previous;
    const Vec2 next = _start + Vec2(x, y);
    _target->setPosition(next);
    _previous = next;
}

std::shared_ptr<BezierTo> BezierTo::create(float d, const ccBezierConfig& config) {
    auto a = withDuration(std::make_shared<BezierTo>(), d);
    a->_absolute = config;
    return a;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 s = target->getPosition();
    // Rewrites the relative curve from the absolute one. _absolute stays untouched, so a restart
    // from another position is worked out afresh.
    _config.controlPoint_1 = _absolute.controlPoint_1 - s;
    _config.controlPoint_2 = _absolute.controlPoint_2 - s;
    _config.endPosition = _absolute.endPosition - s;
}

// --- Blink ---------------------------------------------------------------------------------------------------

std::shared_ptr<Blink> Blink::create(float d, int blinks) {
    auto a = withDuration(std::make_shared<Blink>(), d);
    a->_blinks = std::max(1, blinks);
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Remembered so that both a normal end and an early stop can restore it.
    _originalVisible = target->isVisible();
}

void Blink::stop() {
    // Must come before the base stop, which clears _target.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!_target) return;
    if (t >= 1) {
        _target->setVisible(_originalVisible);
        return;
    }
    // Each blink is one slice, hidden in its first half and shown in its second. With 2 blinks a
    // slice is 0.5, so t = 0.1 hides the node and t = 0.3 shows it.
    const float slice = 1.0f / static_cast<float>(_blinks);
    const float m = std::fmod(t, slice);
    _target->setVisible(m > slice / 2);
}

// --- TargetedAction ---------------------------------------------------------------------------------------------

std::shared_ptr<TargetedAction> TargetedAction::create(const std::shared_ptr<Node>& target,
                                                       const FiniteTimeActionPtr& action) {
    auto a = std::make_shared<TargetedAction>();
    // Held weakly, so the action does not keep the node alive.
    a->_forced = target;
    a->_inner = action;
    a->setDuration(action ? action->getDuration() : 0.0f);
    return a;
}

// The copy acts on the same node; if that node is gone, the copy has none either.
std::shared_ptr<Action> TargetedAction::clone() const {
    auto a = create(_forced.lock(), _inner ? _inner->cloneFinite() : nullptr);
    a->setTag(_tag);
    return a;
}

// The inner action gets the forced node, not the one this action runs on. If that node is gone,
// the inner action does not start, and the duration still passes so that a surrounding sequence
// keeps its timing.
void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerRunning = false;
    if (auto forced = _forced.lock(); forced && _inner) {
        _inner->startWithTarget(forced.get());
        _innerRunning = true;
    }
}

void TargetedAction::stop() {
    // The inner action holds a plain pointer to the node, so its stop() must not run once the node
    // has been destroyed.
    if (_innerRunning && !_forced.expired()) _inner->stop();
    _innerRunning = false;
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    // The lock keeps the node alive through the inner update, even if a callback drops its last
    // other owner.
    auto forced = _forced.lock();
    if (!forced || !_innerRunning) return;
    _inner->update(t);
}

}  // namespace engine

namespace engine {

// --- Reverses ------------------------------------------------------------------------------------------------------

std::shared_ptr<FiniteTimeAction> Sequence::reverse() const {
    // Reverses the order as well as each child. One child without a reverse makes the whole result
    // nullptr, not a shorter sequence.
    std::vector<FiniteTimeActionPtr> back;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        auto r = (*it)->reverse();
        if (!r) return nullptr;
        back.push_back(r);
    }
    return createWithVector(back);
}

// The order stays, since the children run together. A shorter child still begins at the start of
// the reversed spawn, not at its end.
std::shared_ptr<FiniteTimeAction> Spawn::reverse() const {
    std::vector<FiniteTimeActionPtr> back;
    for (const auto& a : _actions) {
        auto r = a->reverse();
        if (!r) return nullptr;
        back.push_back(r);
    }
    return createWithVector(back);
}

std::shared_ptr<FiniteTimeAction> Repeat::reverse() const {
    auto r = _inner ? _inner->reverse() : nullptr;
    return r ? create(r, _times) : nullptr;
}

std::shared_ptr<FiniteTimeAction> DelayTime::reverse() const {
    return create(_duration);
}
std::shared_ptr<FiniteTimeAction> MoveBy::reverse() const {
    return MoveBy::create(_duration, -_delta);
}
std::shared_ptr<FiniteTimeAction> ScaleBy::reverse() const {
    // Scaling by 0 cannot be undone, and the division below needs both factors to be non-zero.
    if (_byX == 0 || _byY == 0) return nullptr;
    return ScaleBy::create(_duration, 1 / _byX, 1 / _byY);
}
std::shared_ptr<FiniteTimeAction> RotateBy::reverse() const {
    return RotateBy::create(_duration, -_deltaX, -_deltaY);
}
std::shared_ptr<FiniteTimeAction> FadeIn::reverse() const {
    return FadeOut::create(_duration);
}
std::shared_ptr<FiniteTimeAction> FadeOut::reverse() const {
    return FadeIn::create(_duration);
}
std::shared_ptr<FiniteTimeAction> JumpBy::reverse() const {
    // The height keeps its sign, because the arcs look the same in both directions.
    return JumpBy::create(_duration, -_delta, _height, _jumps);
}
std::shared_ptr<FiniteTimeAction> BezierBy::reverse() const {
    // The same curve walked from its end back to its start.
    ccBezierConfig r;
    // Points are measured from the old end and the control points swap places. With points (10,
    // 20) and (30, 20) and end (40, 0), the reverse has (-10, 20), (-30, 20) and end (-40, 0).
    r.endPosition = -_config.endPosition;
    r.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    r.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return BezierBy::create(_duration, r);
}

}  // namespace engine

namespace engine {

// No duration is set here; the timing stays with the inner action.
std::shared_ptr<Speed> Speed::create(const std::shared_ptr<ActionInterval>& action, float speed) {
    auto s = std::make_shared<Speed>();
    s->_inner = action;
    s->_speed = speed;
    return s;
}

std::shared_ptr<Action> Speed::clone() const {
    auto s = create(_inner ? _inner->cloneInterval() : nullptr, _speed);
    s->setTag(_tag);
    return s;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (_inner) _inner->startWithTarget(target);
}

void Speed::stop() {
    if (_inner) _inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // Scales the time passed on: a dt of 0.1 at speed 2 advances the inner action by 0.2, and
    // speed 0 holds it still.
    if (_inner) _inner->step(dt * _speed);
}

}  // namespace engine
