#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/Action.h"

namespace engine {

// Sheet frames shown one after another, each for the same delay.
class Animation {
public:
    static std::shared_ptr<Animation> create();
    static std::shared_ptr<Animation> createWithSpriteFrames(const std::vector<std::shared_ptr<SpriteFrame>>& frames,
                                                             float delayPerUnit = 0, unsigned int loops = 1);

    void addSpriteFrame(const std::shared_ptr<SpriteFrame>& frame);
    // False (nothing added) when the cache has no such frame.
    bool addSpriteFrameWithFileName(const std::string& frameName);
    const std::vector<std::shared_ptr<SpriteFrame>>& getFrames() const { return _frames; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned int loops) { _loops = loops; }
    unsigned int getLoops() const { return _loops; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    // One pass through the frames times the loops.
    float getDuration() const {
        return _delayPerUnit * static_cast<float>(_frames.size()) * static_cast<float>(_loops);
    }

private:
    std::vector<std::shared_ptr<SpriteFrame>> _frames;
    float _delayPerUnit = 0;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

// Animations by name for the table's lifetime.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    void addAnimation(const std::shared_ptr<Animation>& animation, const std::string& name);
    std::shared_ptr<Animation> getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name) { _animations.erase(name); }

private:
    std::map<std::string, std::shared_ptr<Animation>> _animations;
};

// Runs an animation on a sprite: frame i shows from i * delay on.
class Animate : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(const std::shared_ptr<Animation>& animation);

    std::shared_ptr<Action> clone() const override { return create(_animation); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    const std::shared_ptr<Animation>& getAnimation() const { return _animation; }
    int getCurrentFrameIndex() const { return _current; }

private:
    std::shared_ptr<Animation> _animation;
    std::shared_ptr<SpriteFrame> _originalFrame;
    int _current = -1;
};

}  // namespace engine
