#include "hall/uibehave_3/mgrs/AudioMgr.h"

#include <algorithm>
#include <utility>

#include "hall/services/AudioBackend.h"
#include "hall/services/HallServices.h"

namespace hall {

namespace {
int clampPercent(int p) {
    return std::clamp(p, 0, 100);
}
}  // namespace

bool AudioMgr::musicOn() const {
    if (!_bgmSwitch) _bgmSwitch = _services.getBoolForKey(Switch::BGM, true);
    return *_bgmSwitch;
}

bool AudioMgr::effectsOn() const {
    if (!_effectSwitch) _effectSwitch = _services.getBoolForKey(Switch::EFFECT, true);
    return *_effectSwitch;
}

void AudioMgr::init() {
    musicOn();
    effectsOn();
    if (!_bgmVolume) _bgmVolume = clampPercent(_services.getIntegerForKey(Switch::BGM_VOLUME, 50));
    if (!_effectVolume) _effectVolume = clampPercent(_services.getIntegerForKey(Switch::EFFECT_VOLUME, 90));
    preloadAudio();
    _audio.setMusicVolume(static_cast<float>(*_bgmVolume) / 100.0f);
    _audio.setEffectsVolume(static_cast<float>(*_effectVolume) / 100.0f);
}

void AudioMgr::preloadAudio() {
    _audio.preloadMusic(Sound::BGM);
    _audio.preloadEffect(Sound::CLICK);
    _audio.preloadEffect(Sound::LOTTERY);
    _audio.preloadEffect(Sound::REWARDS);
}

void AudioMgr::playEffect(const std::string& file) {
    if (effectsOn()) _audio.playEffect(file, false);
}

void AudioMgr::playClick() {
    playEffect(Sound::CLICK);
}

void AudioMgr::playBGM() {
    if (musicOn() && !_audio.isMusicPlaying()) _audio.playMusic(Sound::BGM, true);
    _bgmStarted = true;
}

void AudioMgr::stopBGM() {
    _audio.stopMusic();
}

void AudioMgr::playMusic(const std::string& file, std::optional<bool> looped) {
    if (!effectsOn() || file.empty()) return;
    if (looped && *looped) {
        // A new loop for the same file replaces the old one; leaving the old
        // one running would keep a sound nobody can stop any more.
        if (auto it = _loopIds.find(file); it != _loopIds.end()) _audio.stopEffect(it->second);
        _loopIds[file] = _audio.playEffect(file, true);
    } else {
        _audio.playEffect(file, false);
    }
}

void AudioMgr::stopMusic(const std::string& file) {
    if (!effectsOn()) return;
    auto it = _loopIds.find(file);
    if (it == _loopIds.end()) return;
    _audio.stopEffect(it->second);
    // Forgotten once stopped, so a later stop cannot hit an id the engine reused.
    _loopIds.erase(it);
}

void AudioMgr::setBGMSwitch(bool on) {
    _services.setBoolForKey(Switch::BGM, on);
    _services.flush();
    _bgmSwitch = on;
}

void AudioMgr::setEffectSwitch(bool on) {
    _services.setBoolForKey(Switch::EFFECT, on);
    _services.flush();
    _effectSwitch = on;
}

bool AudioMgr::getBGMSwitch() const {
    return _services.getBoolForKey(Switch::BGM, true);
}
bool AudioMgr::getEffectSwitch() const {
    return _services.getBoolForKey(Switch::EFFECT, true);
}

void AudioMgr::setBGMVolume(int percent) {
    percent = clampPercent(percent);
    _services.setIntegerForKey(Switch::BGM_VOLUME, percent);
    _services.flush();
    _audio.setMusicVolume(static_cast<float>(percent) / 100.0f);
}

void AudioMgr::setEffectVolume(int percent) {
    percent = clampPercent(percent);
    _services.setIntegerForKey(Switch::EFFECT_VOLUME, percent);
    _services.flush();
    _audio.setEffectsVolume(static_cast<float>(percent) / 100.0f);
}

bool AudioMgr::isBGMStarted() const {
    return musicOn() && _bgmStarted;
}

void AudioMgr::onAppDidEnterBackground() {
    if (!isBGMStarted()) return;
    // A second notice without a return in between finds the music already
    // stopped and keeps what the first one saw.
    const std::string file = _audio.playingMusic();
    if (!file.empty()) _musicBeforeBackground = Music{file, _audio.isMusicLooped()};
    stopBGM();
}

void AudioMgr::onAppWillEnterForeground() {
    if (!isBGMStarted()) return;
    // Only what was playing comes back: the hall's music started in its place
    // would play over a card table that has its own, or had none playing.
    const auto music = std::exchange(_musicBeforeBackground, std::nullopt);
    if (music && !_audio.isMusicPlaying()) _audio.playMusic(music->file, music->loop);
}

}  // namespace hall
