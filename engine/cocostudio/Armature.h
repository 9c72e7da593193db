#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Node.h"

namespace engine::cocostudio {

struct MovementData {
    std::string name;
    float duration = 1;  // seconds
    bool loop = false;
};

struct ArmatureData {
    std::string name;
    std::vector<MovementData> movements;
};

// Skeletal-animation descriptions by file. A file lists armatures and their
// movements: {"armatures": [{"name": "a", "movements": [{"name": "play",
// "duration": 1.5, "loop": true}]}]}.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // False and a log line when the file is missing or broken.
    bool addArmatureFileInfo(const std::string& file);
    void removeArmatureFileInfo(const std::string& file);
    const ArmatureData* getArmatureData(const std::string& name) const;

private:
    std::map<std::string, std::vector<ArmatureData>> _files;
};

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class Armature;

// Plays an armature's movements by name or index on the virtual clock and
// reports start, completion and each loop.
class ArmatureAnimation {
public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string& movementID)>;

    explicit ArmatureAnimation(Armature& owner) : _owner(owner) {}

    // loop: -1 takes the movement's own setting, 0 once, 1 looped.
    bool play(const std::string& name, int durationTo = -1, int loop = -1);
    bool playWithIndex(int index, int durationTo = -1, int loop = -1);
    void stop();
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPlaying() const { return _playing && !_paused; }
    const std::string& getCurrentMovementID() const { return _current; }
    int getMovementCount() const;
    void setSpeedScale(float s) { _speed = s; }
    float getSpeedScale() const { return _speed; }
    void setMovementEventCallFunc(MovementCallback fn) { _callback = std::move(fn); }

    void update(float dt);

private:
    bool start(const MovementData& m, int loop);
    void fire(MovementEventType type);

    Armature& _owner;
    std::string _current;
    float _duration = 0;
    float _elapsed = 0;
    float _speed = 1;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    MovementCallback _callback;
};

class Armature : public Node {
public:
    // nullptr and a log line when no loaded file describes the armature.
    static std::shared_ptr<Armature> create(const std::string& name);
    Armature();

    ArmatureAnimation* getAnimation() { return &_animation; }
    const ArmatureData& getArmatureData() const { return _data; }

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return Armature::create(_data.name); }

private:
    friend class ArmatureAnimation;
    ArmatureData _data;
    ArmatureAnimation _animation;
};

}  // namespace engine::cocostudio
