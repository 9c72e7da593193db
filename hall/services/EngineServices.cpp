/*
 * Forwards the hall's file, saved-setting and audio calls to the engine's singletons. The audio
 * methods mirror those of AudioBackend but write none of its recording fields, so what is playing
 * has to be asked through the methods. Settings go through UserDefault, and flush covers both the
 * base class and that store.
 */
#include "hall/services/EngineServices.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace hall {

std::optional<std::string> EngineHallServices::readResource(const std::string& path) const {
    return engine::FileUtils::getInstance().readFile(path);
}

// Falls back to the path as given when the engine's lookup comes back empty, so a result is no
// proof that the file exists; isFileExist answers that.
std::string EngineHallServices::fullPathForFilename(const std::string& path) const {
    const std::string full = engine::FileUtils::getInstance().fullPathForFilename(path);
    return full.empty() ? path : full;
}

bool EngineHallServices::isFileExist(const std::string& path) const {
    return engine::FileUtils::getInstance().isFileExist(path);
}

bool EngineHallServices::getBoolForKey(const std::string& key, bool def) const {
    return engine::UserDefault::getInstance().getBoolForKey(key, def);
}
int EngineHallServices::getIntegerForKey(const std::string& key, int def) const {
    return engine::UserDefault::getInstance().getIntegerForKey(key, def);
}
void EngineHallServices::setBoolForKey(const std::string& key, bool v) {
    engine::UserDefault::getInstance().setBoolForKey(key, v);
}
void EngineHallServices::setIntegerForKey(const std::string& key, int v) {
    engine::UserDefault::getInstance().setIntegerForKey(key, v);
}
void EngineHallServices::flush() {
    // This override replaces the base class's flush, so it is called by hand. It runs before the
    // store's flush, so a setting written during it is still included.
    HallServices::flush();
    engine::UserDefault::getInstance().flush();
}

void EngineAudioBackend::preloadMusic(const std::string& file) {
    engine::AudioEngine::getInstance().preloadBackgroundMusic(file);
}
void EngineAudioBackend::preloadEffect(const std::string& file) {
    engine::AudioEngine::getInstance().preloadEffect(file);
}
void EngineAudioBackend::playMusic(const std::string& file, bool loop) {
    engine::AudioEngine::getInstance().playBackgroundMusic(file, loop);
}
void EngineAudioBackend::stopMusic() {
    engine::AudioEngine::getInstance().stopBackgroundMusic();
}
bool EngineAudioBackend::isMusicPlaying() const {
    return engine::AudioEngine::getInstance().isBackgroundMusicPlaying();
}
std::string EngineAudioBackend::playingMusic() const {
    auto& a = engine::AudioEngine::getInstance();
    // The name is asked for only while music plays, so a stopped track is answered as an empty
    // string.
    return a.isBackgroundMusicPlaying() ? a.currentMusic() : std::string();
}
bool EngineAudioBackend::isMusicLooped() const {
    return engine::AudioEngine::getInstance().isBackgroundMusicLooped();
}
int EngineAudioBackend::playEffect(const std::string& file, bool loop) {
    // The engine takes ids as unsigned while the hall keeps them as int. An id of 4294967295
    // becomes -1 here, and the cast in stopEffect turns it back into 4294967295, so callers should
    // pass ids on unchanged.
    return static_cast<int>(engine::AudioEngine::getInstance().playEffect(file, loop));
}
void EngineAudioBackend::stopEffect(int id) {
    engine::AudioEngine::getInstance().stopEffect(static_cast<unsigned int>(id));
}
void EngineAudioBackend::stopAllEffects() {
    engine::AudioEngine::getInstance().stopAllEffects();
}
void EngineAudioBackend::setMusicVolume(float v) {
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(v);
}
void EngineAudioBackend::setEffectsVolume(float v) {
    engine::AudioEngine::getInstance().setEffectsVolume(v);
}

}  // namespace hall
