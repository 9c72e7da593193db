/*
 * Plays lists of sprite frames on a sprite over time. An Animation holds the frames, delay and
 * loop count, the cache shares such lists by name, and an Animate turns the progress value of a
 * timed action into a frame index. The Animate keeps a shared pointer to its Animation and reads
 * the frames at each update, so several running actions can use one list.
 */
#include "engine/2d/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"

namespace engine {

std::shared_ptr<Animation> Animation::create() {
    return std::make_shared<Animation>();
}

std::shared_ptr<Animation> Animation::createWithSpriteFrames(const std::vector<std::shared_ptr<SpriteFrame>>& frames,
                                                             float delayPerUnit, unsigned int loops) {
    auto a = create();
    // Null frames are dropped, which also shortens the run: four entries with one null at 0.1 s
    // give 0.3 s.
    for (const auto& f : frames)
        if (f) a->_frames.push_back(f);
    a->_delayPerUnit = delayPerUnit;
    a->_loops = loops;
    return a;
}

void Animation::addSpriteFrame(const std::shared_ptr<SpriteFrame>& frame) {
    if (frame) _frames.push_back(frame);
}

bool Animation::addSpriteFrameWithFileName(const std::string& frameName) {
    auto f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) {
        cclog("Animation: no sprite frame named " + frameName);
        return false;
    }
    _frames.push_back(f);
    return true;
}

namespace {
std::unique_ptr<AnimationCache>& slot() {
    // The pointer lives inside the function so that it is ready at the first call, whatever order
    // static objects are set up in.
    static std::unique_ptr<AnimationCache> c;
    return c;
}
}  // namespace

AnimationCache* AnimationCache::getInstance() {
    auto& c = slot();
    if (!c) c = std::make_unique<AnimationCache>();
    return c.get();
}

void AnimationCache::destroyInstance() {
    // Raw pointers from getInstance dangle after this. The next getInstance call starts an empty
    // cache, while animations held elsewhere live on through their shared pointers.
    slot().reset();
}

void AnimationCache::addAnimation(const std::shared_ptr<Animation>& animation, const std::string& name) {
    // A second animation under the same name replaces the first; a null one leaves the existing
    // entry alone.
    if (animation) _animations[name] = animation;
}

std::shared_ptr<Animation> AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second;
}

std::shared_ptr<Animate> Animate::create(const std::shared_ptr<Animation>& animation) {
    if (!animation) return nullptr;
    auto a = std::make_shared<Animate>();
    a->_animation = animation;
    // The duration is fixed here. Frames added to the animation later are spread over the same
    // time, because update divides progress by the current frame count.
    a->initWithDuration(animation->getDuration());
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    _originalFrame = sprite ? sprite->getSpriteFrame() : nullptr;
    // No real index equals -1, so the first update always sets a frame, even frame 0.
    _current = -1;
}

void Animate::stop() {
    // The frame is put back before the base class stops, while _target still names the sprite.
    if (auto* sprite = dynamic_cast<Sprite*>(_target);
        sprite && _animation->getRestoreOriginalFrame() && _originalFrame)
        sprite->setSpriteFrame(_originalFrame);
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation->getFrames();
    // On a target that is not a sprite the action still runs, but shows nothing.
    if (!sprite || frames.empty()) return;
    // A loop count of 0 is played as one pass.
    const float passes = static_cast<float>(std::max(1u, _animation->getLoops()));
    float inPass = t * passes;
    // The very end shows the last frame, not the first of another pass.
    inPass = t >= 1 ? 1.0f : inPass - std::floor(inPass);
    const int n = static_cast<int>(frames.size());
    // With 4 frames and 2 loops, t = 0.625 gives 1.25 passes, so 0.25 of a pass and frame 1. The
    // small addition keeps a product that rounds to just under 1 from showing frame 0 again, and
    // the min keeps the end of a pass on the last frame.
    const int index = std::min(n - 1, static_cast<int>(std::floor(inPass * static_cast<float>(n) + 1e-4f)));
    if (index == _current) return;
    _current = index;
    sprite->setSpriteFrame(frames[static_cast<size_t>(index)]);
}

}  // namespace engine
