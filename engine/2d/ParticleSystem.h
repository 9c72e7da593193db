#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/2d/Node.h"

namespace engine {

// A named stand-in for an emitter: it loads its description and reports
// whether it is emitting; nothing is simulated. The description the code
// names "x.plist" is "x.json": {"texture": "x.png", "duration": -1}, a
// duration of -1 meaning "until stopped".
class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1;

    // nullptr and a log line when the description is missing or broken.
    static std::shared_ptr<ParticleSystem> create(const std::string& plist);

    const std::string& getFile() const { return _file; }
    const std::string& getTextureFile() const { return _textureFile; }
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    bool isActive() const { return _active; }
    void resetSystem();
    void stopSystem();
    void setAutoRemoveOnFinish(bool remove) { _autoRemove = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }
    // Called when a finite emission ends.
    void setFinishCallback(std::function<void()> fn) { _onFinish = std::move(fn); }

    void onEnter() override;

protected:
    bool initWithFile(const std::string& plist);
    std::shared_ptr<Node> createCloneInstance() const override;
    void finish();

    std::string _file;
    std::string _textureFile;
    float _duration = DURATION_INFINITY;
    bool _active = false;
    bool _autoRemove = false;
    std::function<void()> _onFinish;
};

class ParticleSystemQuad : public ParticleSystem {
public:
    static std::shared_ptr<ParticleSystem> create(const std::string& plist) { return ParticleSystem::create(plist); }
};

// Groups emitters that share one texture; here only a container.
class ParticleBatchNode : public Node {
public:
    static std::shared_ptr<ParticleBatchNode> create(const std::string& textureFile);
    const std::string& getTextureFile() const { return _textureFile; }

private:
    std::string _textureFile;
};

}  // namespace engine
