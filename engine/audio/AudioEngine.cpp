/*
 * Keeps the playback state of one music track and many numbered effects, and mirrors it to an
 * optional device. A play, stop or volume request locks _mutex, changes the fields, logs an
 * AudioCall through record and calls the device if one is plugged in. Queries answer from those
 * fields and never ask the device, so they work the same without sound hardware. The device runs
 * under the non-recursive _mutex, so it must not call back into the engine.
 */
#include "engine/audio/AudioEngine.h"

#include <cmath>

namespace engine {

namespace {
std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> p;
    return p;
}
std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}
// The NaN test is needed because NaN fails both comparisons and would otherwise pass through
// unchanged. For example, -0.2 gives 0, 1.7 gives 1 and 0.4 stays 0.4.
float clampVolume(float v) {
    if (std::isnan(v) || v < 0) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}
}  // namespace

// The instance is built on first use. The lock covers only the lookup, so the returned reference
// is good until destroyInstance runs; a later call builds a fresh engine with default volumes and
// ids starting at 1 again.
AudioEngine& AudioEngine::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& p = instanceSlot();
    if (!p) p = std::make_unique<AudioEngine>();
    return *p;
}

void AudioEngine::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

// The old device is destroyed here, under the lock. The new one is not told of music or effects
// already under way; it learns the volumes from the next play or volume call.
void AudioEngine::setDevice(std::unique_ptr<AudioDevice> device) {
    std::lock_guard<std::mutex> lock(_mutex);
    _device = std::move(device);
}

bool AudioEngine::hasDevice() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _device != nullptr;
}

// The caller must already hold _mutex, since this does not lock. Trimming starts at the 2001st
// entry and drops the oldest 1000, leaving 1001, so the cost of the erase falls on about one call
// in a thousand.
void AudioEngine::record(AudioCall call) {
    _calls.push_back(std::move(call));
    // Every click plays an effect: keep the record bounded over a long session.
    if (_calls.size() > 2 * kCallsKeep) _calls.erase(_calls.begin(), _calls.begin() + kCallsKeep);
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _preloaded.insert(path);
    record({"preloadMusic", path});
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(_mutex);
    _music = path;
    _musicLoop = loop;
    _musicPlaying = true;
    _musicPaused = false;
    _preloaded.insert(path);
    record({"playMusic", path, loop});
    if (_device) _device->playMusic(path, loop, _musicVolume);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(_mutex);
    // _music is still needed here and in the record below, so it is cleared last.
    if (releaseData) _preloaded.erase(_music);
    record({"stopMusic", _music});
    if (_device) _device->stopMusic();
    _musicPlaying = false;
    _musicPaused = false;
    _music.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    // With no music the flag stays false, so isMusicPaused never reports a pause of nothing; the
    // call is still logged and passed on.
    if (_musicPlaying) _musicPaused = true;
    record({"pauseMusic", _music});
    if (_device) _device->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    _musicPaused = false;
    record({"resumeMusic", _music});
    if (_device) _device->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _musicPlaying && !_musicPaused;
}

bool AudioEngine::isBackgroundMusicLooped() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _musicPlaying && _musicLoop;
}

float AudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _musicVolume;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    _musicVolume = clampVolume(volume);
    AudioCall c{"setMusicVolume"};
    c.volume = _musicVolume;
    record(c);
    if (_device) _device->setMusicVolume(_musicVolume);
}

void AudioEngine::preloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _preloaded.insert(path);
    record({"preloadEffect", path});
    if (_device) _device->preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _preloaded.erase(path);
    record({"unloadEffect", path});
    if (_device) _device->unloadEffect(path);
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(_mutex);
    const unsigned int id = _nextEffectId++;
    // The counter wraps to 0 after the largest unsigned value, and 0 must never be handed out as
    // an id.
    if (_nextEffectId == 0) _nextEffectId = 1;
    _effects[id] = Effect{path, loop};
    _preloaded.insert(path);
    AudioCall c{"playEffect", path, loop, id};
    c.volume = _effectsVolume;
    record(c);
    if (_device) _device->playEffect(id, path, loop, _effectsVolume);
    return id;
}

void AudioEngine::stopEffect(unsigned int id) {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto it = _effects.find(id);
    // An unknown id is logged with an empty path and still passed to the device. The iterator is
    // read here, so the erase has to come later.
    record({"stopEffect", it == _effects.end() ? std::string() : it->second.path, false, id});
    if (_device) _device->stopEffect(id);
    if (it != _effects.end()) _effects.erase(it);
}

void AudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    _effects.clear();
    record({"stopAllEffects"});
    if (_device) _device->stopAllEffects();
}

bool AudioEngine::isEffectPlaying(unsigned int id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _effects.count(id) > 0;
}

float AudioEngine::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _effectsVolume;
}

void AudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    _effectsVolume = clampVolume(volume);
    AudioCall c{"setEffectsVolume"};
    c.volume = _effectsVolume;
    record(c);
    if (_device) _device->setEffectsVolume(_effectsVolume);
}

std::string AudioEngine::currentMusic() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _music;
}

bool AudioEngine::isMusicPaused() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _musicPaused;
}

std::vector<unsigned int> AudioEngine::playingEffects() const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<unsigned int> ids;
    for (const auto& [id, e] : _effects) ids.push_back(id);
    return ids;
}

std::string AudioEngine::effectPath(unsigned int id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto it = _effects.find(id);
    return it == _effects.end() ? std::string() : it->second.path;
}

bool AudioEngine::isPreloaded(const std::string& path) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _preloaded.count(path) > 0;
}

std::vector<AudioCall> AudioEngine::calls() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _calls;
}

void AudioEngine::clearCalls() {
    std::lock_guard<std::mutex> lock(_mutex);
    _calls.clear();
}

// Drops a one-shot effect from the state without logging it or telling the device. A looping
// effect stays until it is stopped, and an unknown id is ignored.
void AudioEngine::finishEffect(unsigned int id) {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto it = _effects.find(id);
    if (it != _effects.end() && !it->second.loop) _effects.erase(it);
}

}  // namespace engine
