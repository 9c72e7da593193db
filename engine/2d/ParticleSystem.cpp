/*
 * Keeps the state of an emitter read from a JSON description: whether it is active, how long it
 * lasts and which texture it names. A finite duration is timed by a one-shot callback under a
 * single key, armed on entering the scene or on a reset, and that callback ends in finish().
 */
#include "engine/2d/ParticleSystem.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"

namespace engine {

namespace {
const char* const kFinishKey = "__particle_finish";
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plist) {
    auto p = std::make_shared<ParticleSystem>();
    return p->initWithFile(plist) ? p : nullptr;
}

// Members are written only after both values pass their checks, so a failed load changes nothing.
// A missing duration means endless, a missing texture an empty name.
bool ParticleSystem::initWithFile(const std::string& plist) {
    const auto text = FileUtils::getInstance().readFile(jsonPathFor(plist));
    const auto doc = text ? parseJson(*text) : std::nullopt;
    if (!doc || !doc->is_object()) {
        cclog("ParticleSystem: cannot load " + plist);
        return false;
    }
    const auto& d = doc->contains("duration") ? (*doc)["duration"] : nlohmann::json(DURATION_INFINITY);
    const auto& t = doc->contains("texture") ? (*doc)["texture"] : nlohmann::json("");
    const auto duration = jsonFloat(d);
    if (!duration || !t.is_string()) {
        cclog("ParticleSystem: broken description " + plist);
        return false;
    }
    _file = plist;
    _duration = *duration;
    _textureFile = t.get<std::string>();
    _active = true;
    return true;
}

// The copy starts active even if the source has stopped.
std::shared_ptr<Node> ParticleSystem::createCloneInstance() const {
    auto p = std::make_shared<ParticleSystem>();
    p->_file = _file;
    p->_textureFile = _textureFile;
    p->_duration = _duration;
    p->_active = true;
    return p;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // A timer still pending from an earlier stay is kept, not restarted. A duration of 0 counts as
    // finite.
    if (_active && _duration >= 0 && !isScheduled(kFinishKey))
        scheduleOnce([this](float) { finish(); }, _duration, kFinishKey);
}

void ParticleSystem::resetSystem() {
    _active = true;
    unschedule(kFinishKey);
    // Off the running scene nothing is armed here; onEnter does it later, since _active is set.
    if (_running && _duration >= 0) scheduleOnce([this](float) { finish(); }, _duration, kFinishKey);
}

// Cancels the timer, so neither the finish callback nor the automatic removal follows.
void ParticleSystem::stopSystem() {
    _active = false;
    unschedule(kFinishKey);
}

void ParticleSystem::finish() {
    // The callback or the removal may release the last owner; this reference keeps the node alive
    // until the return.
    auto keep = shared_from_this();
    _active = false;
    if (_onFinish) {
        // Called through a copy, so the callback may replace _onFinish while it runs.
        auto cb = _onFinish;
        cb();
    }
    if (_autoRemove) removeFromParent();
}

std::shared_ptr<ParticleBatchNode> ParticleBatchNode::create(const std::string& textureFile) {
    auto b = std::make_shared<ParticleBatchNode>();
    b->_textureFile = textureFile;
    return b->init() ? b : nullptr;
}

}  // namespace engine
