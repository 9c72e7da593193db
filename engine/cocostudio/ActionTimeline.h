#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
}

namespace engine::cocostudio::timeline {

// A named frame mark; the timeline reports it when the play head passes it.
class EventFrame {
public:
    EventFrame(int frameIndex, std::string event) : _frameIndex(frameIndex), _event(std::move(event)) {}
    int getFrameIndex() const { return _frameIndex; }
    const std::string& getEvent() const { return _event; }
    // The node the timeline runs on.
    Node* getNode() const { return _node; }
    void setNode(Node* node) { _node = node; }

private:
    int _frameIndex;
    std::string _event;
    Node* _node = nullptr;
};
using Frame = EventFrame;

struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

// One animated property of one node: key frames, linear between them unless
// a key says "tween": false (then it holds until the next key).
struct TimelineTrack {
    enum class Property { Position, Scale, Rotation, Opacity, Visible, Texture, Color };
    struct Key {
        int frame = 0;
        bool tween = true;
        float a = 0, b = 0, c = 0;
        bool flag = false;
        std::string text;
    };
    std::string nodeName;  // empty: the node the timeline runs on
    Property property = Property::Position;
    std::vector<Key> keys;  // sorted by frame
};

// The editor's timeline, run as an action on the layout's root. Frames are at
// 60 a second scaled by the time speed; the action stays attached after the
// last frame (not looping: it rests there) until it is stopped.
class ActionTimeline : public Action {
public:
    static constexpr float kFramesPerSecond = 60.0f;

    static std::shared_ptr<ActionTimeline> create();
    // Reads the "timeline" object of a layout file; nothing and a reason for a broken one.
    static std::shared_ptr<ActionTimeline> fromJson(const nlohmann::json& j, std::string* error);

    std::shared_ptr<Action> clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    void gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, _loop); }
    void gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, _duration, loop); }
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
        gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
    }
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    void gotoFrameAndPause(int startIndex);
    // A named animation's range; false when there is no such name.
    bool play(const std::string& animationName, bool loop);
    void pause() { _playing = false; }
    void resume() { _playing = true; }
    bool isPlaying() const { return _playing; }
    bool isLoop() const { return _loop; }

    void setTimeSpeed(float speed) { _timeSpeed = speed; }
    float getTimeSpeed() const { return _timeSpeed; }
    void setDuration(int frames) { _duration = frames; }
    int getDuration() const { return _duration; }
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    int getCurrentFrame() const { return static_cast<int>(_currentFrame + 1e-4f); }
    void setCurrentFrame(int frame);

    void setLastFrameCallFunc(std::function<void()> fn) { _lastFrameCallFunc = std::move(fn); }
    void clearLastFrameCallFunc() { _lastFrameCallFunc = nullptr; }
    void setFrameEventCallFunc(std::function<void(Frame*)> fn) { _frameEventCallFunc = std::move(fn); }
    void clearFrameEventCallFunc() { _frameEventCallFunc = nullptr; }

    void addAnimationInfo(const AnimationInfo& info) { _animations[info.name] = info; }
    bool IsAnimationInfoExists(const std::string& name) const { return _animations.count(name) > 0; }
    AnimationInfo getAnimationInfo(const std::string& name) const;
    void addEventFrame(int frame, const std::string& event) { _events.emplace_back(frame, event); }
    void addTrack(TimelineTrack track) { _tracks.push_back(std::move(track)); }
    const std::vector<TimelineTrack>& getTracks() const { return _tracks; }

private:
    void apply(float frame);
    void fireEvents(float from, float to);

    std::vector<TimelineTrack> _tracks;
    std::vector<EventFrame> _events;
    std::map<std::string, AnimationInfo> _animations;
    std::vector<std::weak_ptr<Node>> _trackNodes;
    int _duration = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    float _currentFrame = 0;
    float _timeSpeed = 1;
    bool _playing = false;
    bool _loop = false;
    bool _eventsArmed = false;
    std::function<void()> _lastFrameCallFunc;
    std::function<void(Frame*)> _frameEventCallFunc;
};

}  // namespace engine::cocostudio::timeline
