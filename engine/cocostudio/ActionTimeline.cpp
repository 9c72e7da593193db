/*
 * Builds keyframe timelines from JSON and plays them on a tree of nodes. Starting the action binds
 * each track to a node. Each step then moves a fractional play head, reports the events it crossed
 * and writes the tracks' values at the new position into the nodes. A timeline does not advance
 * until it has both a target and been set playing. Callbacks run in the middle of a step and may
 * stop the action, so the target is checked again after each one.
 */
#include "engine/cocostudio/ActionTimeline.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/text/Codecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

namespace engine::cocostudio::timeline {

namespace {
// Tolerance in frames. Adding up float time steps can land at 29.9999 instead of 30, and this lets
// such a position count as having reached the frame.
constexpr float kFrameEpsilon = 1e-3f;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Names match exactly, including case; an unknown one gives nullopt, which makes the whole load
// fail.
std::optional<TimelineTrack::Property> propertyFromName(const std::string& n) {
    using P = TimelineTrack::Property;
    if (n == "position") return P::Position;
    if (n == "scale") return P::Scale;
    if (n == "rotation") return P::Rotation;
    if (n == "opacity") return P::Opacity;
    if (n == "visible") return P::Visible;
    if (n == "texture") return P::Texture;
    if (n == "color") return P::Color;
    return std::nullopt;
}

// Which Key fields are filled depends on the property: numbers go to a, b and c, a switch to flag,
// a texture name to text. apply reads the same fields back, so the two switches must stay in step.
// On false, k may be partly filled and must be dropped.
bool readKeyValue(TimelineTrack::Property p, const nlohmann::json& v, TimelineTrack::Key& k) {
    using P = TimelineTrack::Property;
    auto num = [](const nlohmann::json& x, float& out) {
        const auto v = jsonFloat(x);
        if (v) out = *v;
        return v.has_value();
    };
    switch (p) {
        case P::Position:
            return v.is_array() && v.size() == 2 && num(v[0], k.a) && num(v[1], k.b);
        // A single number means uniform scale: 2 is stored as a = 2, b = 2, just like [2, 2].
        case P::Scale:
            if (num(v, k.a)) {
                k.b = k.a;
                return true;
            }
            return v.is_array() && v.size() == 2 && num(v[0], k.a) && num(v[1], k.b);
        case P::Rotation:
        case P::Opacity:
            return num(v, k.a);
        case P::Visible:
            if (!v.is_boolean()) return false;
            k.flag = v.get<bool>();
            return true;
        case P::Texture:
            if (!v.is_string()) return false;
            k.text = v.get<std::string>();
            return true;
        case P::Color:
            return v.is_array() && v.size() == 3 && num(v[0], k.a) && num(v[1], k.b) && num(v[2], k.c);
    }
    return false;
}
}  // namespace

std::shared_ptr<ActionTimeline> ActionTimeline::create() {
    return std::make_shared<ActionTimeline>();
}

// Loading is all or nothing: the first bad part ends it with null and a reason, if the caller
// passed a place for one. Duration, speed and the three lists may be absent, but when present they
// must have the right type.
std::shared_ptr<ActionTimeline> ActionTimeline::fromJson(const nlohmann::json& j, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<ActionTimeline> {
        if (error) *error = "timeline: " + why;
        return nullptr;
    };
    if (!j.is_object()) return fail("not an object");
    auto t = create();
    // The conditional yields a temporary in both cases, and binding it to a const reference keeps
    // it alive to the end of the function. A missing duration reads as 0.
    const auto& d = j.contains("duration") ? j["duration"] : nlohmann::json(0);
    const auto duration = jsonInt(d);
    if (!duration || *duration < 0) return fail("\"duration\" must be a whole number of frames");
    t->_duration = *duration;
    t->_endFrame = t->_duration;
    if (j.contains("speed")) {
        const auto speed = jsonFloat(j["speed"]);
        if (!speed) return fail("\"speed\" must be a number");
        t->_timeSpeed = *speed;
    }
    if (j.contains("animations")) {
        if (!j["animations"].is_array()) return fail("\"animations\" must be a list");
        for (const auto& a : j["animations"]) {
            // The object test must come first, because indexing a const JSON value that is not an
            // object is an error.
            const auto start = a.is_object() && a.contains("start") ? jsonInt(a["start"]) : std::nullopt;
            const auto end = a.is_object() && a.contains("end") ? jsonInt(a["end"]) : std::nullopt;
            if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !start || !end)
                return fail("an animation needs \"name\", \"start\" and \"end\"");
            // Animations are stored by name, so a repeated name replaces the earlier range.
            t->addAnimationInfo({a["name"].get<std::string>(), *start, *end});
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) return fail("\"events\" must be a list");
        for (const auto& e : j["events"]) {
            const auto frame = e.is_object() && e.contains("frame") ? jsonInt(e["frame"]) : std::nullopt;
            if (!frame || !e.contains("name") || !e["name"].is_string())
                return fail("an event needs \"frame\" and \"name\"");
            t->addEventFrame(*frame, e["name"].get<std::string>());
        }
    }
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) return fail("\"tracks\" must be a list");
        for (const auto& tr : j["tracks"]) {
            if (!tr.is_object() || !tr.contains("property") || !tr["property"].is_string())
                return fail("a track needs a \"property\"");
            const auto prop = propertyFromName(tr["property"].get<std::string>());
            if (!prop) return fail("unknown property \"" + tr["property"].get<std::string>() + "\"");
            TimelineTrack track;
            track.property = *prop;
            if (tr.contains("node")) {
                if (!tr["node"].is_string()) return fail("\"node\" must be a name");
                track.nodeName = tr["node"].get<std::string>();
            }
            // An empty list is refused because apply reads the first key of a track without
            // checking that there is one.
            if (!tr.contains("frames") || !tr["frames"].is_array() || tr["frames"].empty())
                return fail("a track needs \"frames\"");
            for (const auto& f : tr["frames"]) {
                TimelineTrack::Key k;
                const auto frame = f.is_object() && f.contains("frame") ? jsonInt(f["frame"]) : std::nullopt;
                if (!frame || !f.contains("value")) return fail("a key frame needs \"frame\" and \"value\"");
                k.frame = *frame;
                if (f.contains("tween")) {
                    if (!f["tween"].is_boolean()) return fail("\"tween\" must be true or false");
                    k.tween = f["tween"].get<bool>();
                }
                if (!readKeyValue(*prop, f["value"], k))
                    return fail("bad value for \"" + tr["property"].get<std::string>() + "\" at frame " +
                                std::to_string(k.frame));
                track.keys.push_back(std::move(k));
            }
            // apply finds its key by walking forward, so keys must be in frame order. The stable
            // sort keeps file order for equal frames, and once the head reaches that frame the
            // last of them wins.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const auto& x, const auto& y) { return x.frame < y.frame; });
            t->addTrack(std::move(track));
        }
    }
    return t;
}

// Copies the definition but not the run state: the clone is not playing, has no callbacks or bound
// nodes, and covers frame 0 to the duration whatever range was selected here. A new field that
// describes the timeline must be added to this list.
std::shared_ptr<Action> ActionTimeline::clone() const {
    auto t = create();
    t->_tracks = _tracks;
    t->_events = _events;
    t->_animations = _animations;
    t->_duration = _duration;
    t->_endFrame = _duration;
    t->_timeSpeed = _timeSpeed;
    t->_tag = _tag;
    return t;
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Bindings from an earlier start must go, since apply pairs tracks and nodes by index.
    _trackNodes.clear();
    for (const auto& tr : _tracks) {
        std::shared_ptr<Node> n;
        if (target) n = tr.nodeName.empty() ? target->shared_from_this() : target->seekByName(tr.nodeName);
        // An entry is pushed even when no node was found, to keep the indices aligned. The entries
        // are weak, so the timeline does not keep removed nodes alive.
        _trackNodes.push_back(n);
    }
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? AnimationInfo{} : it->second;
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    // The range is forced into order before the head is clamped into it: start 10, end 4, current
    // 20 becomes start 10, end 10, current 10.
    _startFrame = std::max(0, startIndex);
    _endFrame = std::max(_startFrame, endIndex);
    _currentFrame = static_cast<float>(std::clamp(currentFrameIndex, _startFrame, _endFrame));
    _loop = loop;
    _playing = true;
    // Makes the next step include the frame it starts from; otherwise an event on the first frame
    // would be missed.
    _eventsArmed = true;
    // Shows the pose at once rather than at the next step. Before the action is started there are
    // no bound nodes, so this only leaves the position set.
    apply(_currentFrame);
}

// The end frame and loop flag keep their earlier values.
void ActionTimeline::gotoFrameAndPause(int startIndex) {
    _startFrame = std::max(0, startIndex);
    _currentFrame = static_cast<float>(_startFrame);
    _playing = false;
    apply(_currentFrame);
}

bool ActionTimeline::play(const std::string& animationName, bool loop) {
    auto it = _animations.find(animationName);
    if (it == _animations.end()) return false;
    gotoFrameAndPlay(it->second.startIndex, it->second.endIndex, loop);
    return true;
}

void ActionTimeline::setCurrentFrame(int frame) {
    // Pausing at a frame can leave the start beyond the end, and std::clamp needs its bounds in
    // order, hence the max. The playing state is left alone.
    _currentFrame = static_cast<float>(std::clamp(frame, _startFrame, std::max(_startFrame, _endFrame)));
    apply(_currentFrame);
}

void ActionTimeline::step(float dt) {
    if (!_playing || !_target) return;
    // A callback may drop the last outside reference to this action; holding one here keeps the
    // members valid until the step returns.
    auto keep = shared_from_this();
    const float from = _currentFrame;
    // Half a second at speed 1 moves the head 30 frames, at speed 2 it moves 60.
    const float to = from + dt * kFramesPerSecond * _timeSpeed;
    const float end = static_cast<float>(_endFrame);
    if (to + kFrameEpsilon < end) {
        fireEvents(from, to);
        if (!_target) return;
        _currentFrame = to;
        apply(to);
        return;
    }
    // The move is cut off at the end frame, so events beyond the selected range are not reported.
    fireEvents(from, end);
    if (!_target) return;
    _currentFrame = end;
    apply(end);
    if (_lastFrameCallFunc) {
        // The copy lets the callback clear or replace the stored function without destroying the
        // one being run.
        auto cb = _lastFrameCallFunc;
        cb();
        if (!_target) return;
    }
    // Checked after the callback, so calling pause() from it also prevents the next lap.
    if (!_loop || !_playing) {
        _playing = false;
        return;
    }
    const float range = end - static_cast<float>(_startFrame);
    const float over = to - end;
    // Time past the end carries into the next lap: with range 10 to 40, reaching 45 wraps to 15,
    // and whole extra laps are dropped. The max covers a head accepted just short of the end,
    // whose negative excess would land before the start. An empty range skips fmod, which gives
    // NaN for a zero divisor.
    _currentFrame = static_cast<float>(_startFrame) + (range > 0 ? std::fmod(std::max(0.0f, over), range) : 0);
    _eventsArmed = true;
    apply(_currentFrame);
}

// Reports events after from, up to and including to. Moving from 10 to 12 reports 12 but not 10,
// which the previous step already covered; when armed, 10 is reported as well. Events come in the
// order they were added, not by frame.
void ActionTimeline::fireEvents(float from, float to) {
    const bool inclusive = _eventsArmed;
    // Disarmed even when no callback is set, so the inclusive start applies to one step only.
    _eventsArmed = false;
    if (!_frameEventCallFunc || _events.empty()) return;
    // Works on a copy so that a callback adding events cannot invalidate the loop. The pointer it
    // receives refers to this copy and must not be kept after the call.
    auto events = _events;
    for (auto& e : events) {
        const float f = static_cast<float>(e.getFrameIndex());
        const bool hit = inclusive ? (f + kFrameEpsilon >= from && f <= to + kFrameEpsilon)
                                   : (f > from + kFrameEpsilon && f <= to + kFrameEpsilon);
        if (!hit) continue;
        e.setNode(_target);
        auto cb = _frameEventCallFunc;
        cb(&e);
        if (!_target) return;
    }
}

// Values depend only on the given frame, not on the previous one, so the head may jump in either
// direction.
void ActionTimeline::apply(float frame) {
    using P = TimelineTrack::Property;
    // Tracks added after the start have no bound node yet and are passed over by the second limit.
    for (size_t i = 0; i < _tracks.size() && i < _trackNodes.size(); ++i) {
        auto node = _trackNodes[i].lock();
        if (!node) continue;
        const auto& keys = _tracks[i].keys;
        // The last key at or before the frame, and the one after it.
        size_t k = 0;
        while (k + 1 < keys.size() && static_cast<float>(keys[k + 1].frame) <= frame + kFrameEpsilon) ++k;
        const auto& a = keys[k];
        // No next key is used after the last one or when this key does not tween; the value then
        // holds.
        const TimelineTrack::Key* b = (k + 1 < keys.size() && a.tween) ? &keys[k + 1] : nullptr;
        float t = 0;
        // With keys at 10 (value 0) and 20 (value 100), frame 15 gives t = 0.5 and value 50.
        // Before the first key t stays 0, so that key's value is used.
        if (b && static_cast<float>(a.frame) < frame && b->frame > a.frame)
            t = std::clamp((frame - static_cast<float>(a.frame)) / static_cast<float>(b->frame - a.frame), 0.0f, 1.0f);
        if (frame + kFrameEpsilon < static_cast<float>(a.frame)) t = 0;
        auto val = [&](float x, float y) { return b ? lerp(x, y, t) : x; };
        switch (_tracks[i].property) {
            case P::Position:
                node->setPosition(Vec2(val(a.a, b ? b->a : 0), val(a.b, b ? b->b : 0)));
                break;
            case P::Scale:
                node->setScale(val(a.a, b ? b->a : 0), val(a.b, b ? b->b : 0));
                break;
            case P::Rotation:
                node->setRotation(val(a.a, b ? b->a : 0));
                break;
            case P::Opacity:
                // Clamped before the cast, since converting an out-of-range float to uint8_t is
                // undefined; fractions are cut off, so 127.9 becomes 127.
                node->setOpacity(static_cast<uint8_t>(std::clamp(val(a.a, b ? b->a : 0), 0.0f, 255.0f)));
                break;
            case P::Color:
                node->setColor(Color3B(static_cast<uint8_t>(std::clamp(val(a.a, b ? b->a : 0), 0.0f, 255.0f)),
                                       static_cast<uint8_t>(std::clamp(val(a.b, b ? b->b : 0), 0.0f, 255.0f)),
                                       static_cast<uint8_t>(std::clamp(val(a.c, b ? b->c : 0), 0.0f, 255.0f))));
                break;
            case P::Visible:
                // Visibility and texture cannot be blended, so they take the current key's value
                // and change when the next key is reached.
                node->setVisible(a.flag);
                break;
            case P::Texture:
                // The bound node's actual type decides how the image is set; a node of none of
                // these types is left unchanged.
                if (auto* iv = dynamic_cast<ui::ImageView*>(node.get()))
                    iv->loadTexture(a.text);
                else if (auto* bt = dynamic_cast<ui::Button*>(node.get()))
                    bt->loadTextureNormal(a.text);
                else if (auto* sp = dynamic_cast<Sprite*>(node.get()))
                    sp->setTexture(a.text);
                break;
        }
    }
}

}  // namespace engine::cocostudio::timeline
