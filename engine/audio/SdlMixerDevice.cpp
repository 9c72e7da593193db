#include "engine/audio/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
constexpr int kChannels = 32;

int mixVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

void reportOnce(const std::string& path, const std::string& reason) {
    static std::set<std::string> reported;
    if (reported.insert(path).second) cclog("Audio: cannot play " + path + ": " + reason);
}
}  // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::open(std::string* error) {
    std::unique_ptr<SdlMixerDevice> d(new SdlMixerDevice());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    d->_audioStarted = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("no sound device: ") + Mix_GetError();
        return nullptr;
    }
    d->_mixerOpen = true;
    Mix_AllocateChannels(kChannels);
    return d;
}

SdlMixerDevice::~SdlMixerDevice() {
    if (_mixerOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (_music) Mix_FreeMusic(_music);
        for (auto& [p, c] : _chunks) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerDevice::playMusic(const std::string& path, bool loop, float volume) {
    stopMusic();
    auto data = FileUtils::getInstance().readFile(path);
    if (!data) {
        reportOnce(path, "no such file");
        return;
    }
    _musicData = std::move(*data);
    SDL_RWops* rw = SDL_RWFromConstMem(_musicData.data(), static_cast<int>(_musicData.size()));
    _music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!_music) {
        reportOnce(path, Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixVolume(volume));
    Mix_PlayMusic(_music, loop ? -1 : 1);
}

void SdlMixerDevice::stopMusic() {
    Mix_HaltMusic();
    if (_music) Mix_FreeMusic(_music);
    _music = nullptr;
    _musicData.clear();
}

void SdlMixerDevice::pauseMusic() {
    Mix_PauseMusic();
}

void SdlMixerDevice::resumeMusic() {
    Mix_ResumeMusic();
}

void SdlMixerDevice::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixVolume(volume));
}

Mix_Chunk* SdlMixerDevice::chunk(const std::string& path) {
    if (auto it = _chunks.find(path); it != _chunks.end()) return it->second;
    auto data = FileUtils::getInstance().readFile(path);
    Mix_Chunk* c = nullptr;
    if (data) {
        SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
        // Chunks are decoded whole, so the file's bytes may go.
        if (rw) c = Mix_LoadWAV_RW(rw, 1);
    }
    if (!c) {
        reportOnce(path, data ? Mix_GetError() : "no such file");
        return nullptr;
    }
    _chunks[path] = c;
    return c;
}

void SdlMixerDevice::preloadEffect(const std::string& path) {
    chunk(path);
}

void SdlMixerDevice::unloadEffect(const std::string& path) {
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    // A chunk still sounding on a channel must be halted before it is freed.
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

void SdlMixerDevice::playEffect(unsigned int id, const std::string& path, bool loop, float volume) {
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) return;  // every channel busy: the effect is dropped
    Mix_Volume(ch, mixVolume(volume));
    // Old ids on a reused channel are forgotten.
    for (auto it = _channels.begin(); it != _channels.end();)
        it = it->second == ch ? _channels.erase(it) : std::next(it);
    _channels[id] = ch;
}

void SdlMixerDevice::stopEffect(unsigned int id) {
    auto it = _channels.find(id);
    if (it == _channels.end()) return;
    Mix_HaltChannel(it->second);
    _channels.erase(it);
}

void SdlMixerDevice::stopAllEffects() {
    Mix_HaltChannel(-1);
    _channels.clear();
}

void SdlMixerDevice::setEffectsVolume(float volume) {
    Mix_Volume(-1, mixVolume(volume));
}

}  // namespace engine
