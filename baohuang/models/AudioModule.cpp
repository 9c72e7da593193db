/*
 * Sits between the table and two sound services: switch and volume changes and the click go to the
 * hall's manager, while music and effects go straight to the engine. Playback is gated by local
 * copies of the hall's switches, so setHallAudio has to come before initModule for those copies to
 * be filled. The state is shared by the whole process and outlives a single module object.
 */
#include "baohuang/models/AudioModule.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {

namespace {

struct AudioState {
    std::shared_ptr<HallAudio> hall;
    // Empty means not known yet, which the play methods treat as off.
    std::optional<bool> musicSwith;
    std::optional<bool> effectSwitch;
};

AudioState& state() {
    static AudioState s;
    return s;
}

// Answers a borrowed pointer, or nullptr after logging; each caller tests it, so a missing manager
// makes the call do less, not crash.
HallAudio* hall() {
    auto* h = state().hall.get();
    if (!h) engine::cclog("AudioModule: no hall audio manager");
    return h;
}

engine::AudioEngine& audio() {
    return engine::AudioEngine::getInstance();
}

}  // namespace

void AudioModule::setHallAudio(std::shared_ptr<HallAudio> a) {
    state().hall = std::move(a);
}

void AudioModule::initModule() {
    auto& s = state();
    if (auto* h = hall()) {
        s.musicSwith = h->getBGMSwitch();
        s.effectSwitch = h->getEffectSwitch();
    } else {
        // Clears values left from an earlier call, so they can't pass for the current settings.
        s.musicSwith.reset();
        s.effectSwitch.reset();
    }
}

void AudioModule::setMusicSwitch(bool on) {
    if (auto* h = hall()) h->setBGMSwitch(on);
    // Kept even without a hall manager, so the switch still governs playback here. Switching on
    // starts nothing by itself: music needs a new playMusic.
    state().musicSwith = on;
    if (!on) audio().stopBackgroundMusic();
}

void AudioModule::setEffectSwitch(bool on) {
    if (auto* h = hall()) h->setEffectSwitch(on);
    state().effectSwitch = on;
    if (!on) audio().stopAllEffects();
}

void AudioModule::setMusicVolume(int v) {
    if (auto* h = hall()) h->setBGMVolume(v);
}

void AudioModule::setEffectVolume(int v) {
    if (auto* h = hall()) h->setEffectVolume(v);
}

std::optional<bool> AudioModule::getMusicSwitch() {
    return state().musicSwith;
}

std::optional<bool> AudioModule::getEffectSwitch() {
    return state().effectSwitch;
}

int AudioModule::getMusicVolume() {
    // Reads the engine's level, not the hall's setting. Rounding matters: a product of 28.9999
    // becomes 29, where a plain cast would give 28.
    return static_cast<int>(std::lround(audio().getBackgroundMusicVolume() * 100));
}

int AudioModule::getEffectVolume() {
    return static_cast<int>(std::lround(audio().getEffectsVolume() * 100));
}

void AudioModule::playMusic(const std::string& path, bool loop) {
    // A request made while the switch is off is dropped, not kept for later.
    if (state().musicSwith.value_or(false)) audio().playBackgroundMusic(path, loop);
}

void AudioModule::playEffect(const std::string& path, bool loop) {
    if (state().effectSwitch.value_or(false)) audio().playEffect(path, loop);
}

void AudioModule::pauseMusic() {
    audio().pauseBackgroundMusic();
}

void AudioModule::resumeMusic() {
    audio().resumeBackgroundMusic();
}

void AudioModule::stopAllEffects() {
    audio().stopAllEffects();
}

void AudioModule::stopMusic() {
    audio().stopBackgroundMusic(false);
}

void AudioModule::playClick() {
    if (auto* h = hall()) h->playClick();
}

VESK_REGISTER_MODULE("baohuang.models.AudioModule", AudioModule,
                     [](const engine::ModuleArgs&) { return std::make_shared<AudioModule>(); });

}  // namespace baohuang
