/*
 * Plays music and effects through SDL_mixer, which is loaded at run time with dlopen. open()
 * resolves the library's functions into a table, starts SDL audio and opens the mixer; the other
 * methods reach the library through mix() and rely on that having succeeded. Music is streamed
 * from bytes held in _musicData, while effects are decoded whole into _chunks and reused by path.
 * _channels ties effect ids to mixer channels so that a single effect can be stopped.
 */
#include "engine/audio/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cmath>
#include <mutex>
#include <set>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
constexpr int kChannels = 32;

// SDL_mixer and the decoders it pulls in (FLAC, MP3, MOD, MIDI with its
// sound fonts, Opus, Vorbis) are mapped only when a sound device opens: a run
// that never plays sound (headless, no sound card) never loads them. The
// library stays loaded for the rest of the process once opened.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// decltype takes only the type of each function, so the header is used without linking to the
// library. The members stay null until mixer() fills them.
struct MixerCalls {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
};

// The mixer's calls, resolved once; nullptr and the reason when the library
// or one of its calls is missing.
const MixerCalls* mixer(std::string* error) {
    static MixerCalls calls;
    static std::string failure;
    static bool ready = false;
    static std::once_flag once;
    // The first call decides for the whole process: a failed load is not tried again, and later
    // callers get the same stored reason.
    std::call_once(once, [] {
        void* lib = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            failure = std::string("cannot load ") + kMixerLibrary + ": " + (why ? why : "unknown error");
            return;
        }
        bool complete = true;
        auto bind = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(lib, name));
            if (!slot && complete) {
                complete = false;
                failure = std::string(kMixerLibrary) + " has no " + name;
            }
        };
        bind(calls.OpenAudio, "Mix_OpenAudio");
        bind(calls.CloseAudio, "Mix_CloseAudio");
        bind(calls.AllocateChannels, "Mix_AllocateChannels");
        bind(calls.HaltChannel, "Mix_HaltChannel");
        bind(calls.HaltMusic, "Mix_HaltMusic");
        bind(calls.FreeMusic, "Mix_FreeMusic");
        bind(calls.FreeChunk, "Mix_FreeChunk");
        bind(calls.LoadMUS_RW, "Mix_LoadMUS_RW");
        bind(calls.LoadWAV_RW, "Mix_LoadWAV_RW");
        bind(calls.VolumeMusic, "Mix_VolumeMusic");
        bind(calls.PlayMusic, "Mix_PlayMusic");
        bind(calls.PauseMusic, "Mix_PauseMusic");
        bind(calls.ResumeMusic, "Mix_ResumeMusic");
        bind(calls.Playing, "Mix_Playing");
        bind(calls.GetChunk, "Mix_GetChunk");
        bind(calls.PlayChannel, "Mix_PlayChannel");
        bind(calls.Volume, "Mix_Volume");
        // One missing function makes the whole table unavailable, so callers need not test single
        // slots.
        ready = complete;
    });
    if (!ready && error) *error = failure;
    return ready ? &calls : nullptr;
}

// The mixer of an open device: only reached once open() resolved it.
const MixerCalls& mix() {
    return *mixer(nullptr);
}

// Maps 0..1 to SDL_mixer's 0..128, rounding to the nearest step: 0.5 gives 64 and 0.7 gives 90,
// where truncation would give 89. The engine has already clamped the input.
int mixVolume(float v) {
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

void reportOnce(const std::string& path, const std::string& reason) {
    static std::set<std::string> reported;
    if (reported.insert(path).second) cclog("Audio: cannot play " + path + ": " + reason);
}
}  // namespace

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::open(std::string* error) {
    std::string why;
    if (!mixer(&why)) {
        if (error) *error = "no sound: " + why;
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used. From here on an early return
    // destroys d, and its two flags tell the destructor how much to undo.
    std::unique_ptr<SdlMixerDevice> d(new SdlMixerDevice());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    d->_audioStarted = true;
    if (mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("no sound device: ") + Mix_GetError();
        return nullptr;
    }
    d->_mixerOpen = true;
    mix().AllocateChannels(kChannels);
    return d;
}

// Undoes open() in reverse. Playback is halted before music and chunks are freed, since the mixer
// reads them while they sound, and they are freed while the mixer is still open.
SdlMixerDevice::~SdlMixerDevice() {
    if (_mixerOpen) {
        mix().HaltChannel(-1);
        mix().HaltMusic();
        if (_music) mix().FreeMusic(_music);
        for (auto& [p, c] : _chunks) mix().FreeChunk(c);
        mix().CloseAudio();
    }
    if (_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerDevice::playMusic(const std::string& path, bool loop, float volume) {
    // The old stream must end before _musicData is replaced, because it decodes from those bytes.
    // It also means that a failed load leaves silence rather than the old track.
    stopMusic();
    auto data = FileUtils::getInstance().readFile(path);
    if (!data) {
        reportOnce(path, "no such file");
        return;
    }
    _musicData = std::move(*data);
    SDL_RWops* rw = SDL_RWFromConstMem(_musicData.data(), static_cast<int>(_musicData.size()));
    // The RWops only points at _musicData, and the argument 1 makes the loader free the RWops. An
    // empty file gives a null rw and takes the failure path below.
    _music = rw ? mix().LoadMUS_RW(rw, 1) : nullptr;
    if (!_music) {
        reportOnce(path, Mix_GetError());
        return;
    }
    mix().VolumeMusic(mixVolume(volume));
    // PlayMusic counts plays, so 1 means once; PlayChannel counts repeats, so there 0 means once.
    // In both, -1 loops without end.
    mix().PlayMusic(_music, loop ? -1 : 1);
}

void SdlMixerDevice::stopMusic() {
    mix().HaltMusic();
    if (_music) mix().FreeMusic(_music);
    _music = nullptr;
    _musicData.clear();
}

void SdlMixerDevice::pauseMusic() {
    mix().PauseMusic();
}

void SdlMixerDevice::resumeMusic() {
    mix().ResumeMusic();
}

void SdlMixerDevice::setMusicVolume(float volume) {
    mix().VolumeMusic(mixVolume(volume));
}

// Returns the cached chunk or loads it; _chunks keeps ownership, so callers must not free it.
// Failures are not cached, so a missing file is looked for again on the next call.
Mix_Chunk* SdlMixerDevice::chunk(const std::string& path) {
    if (auto it = _chunks.find(path); it != _chunks.end()) return it->second;
    auto data = FileUtils::getInstance().readFile(path);
    Mix_Chunk* c = nullptr;
    if (data) {
        SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
        // Chunks are decoded whole, so the file's bytes may go.
        if (rw) c = mix().LoadWAV_RW(rw, 1);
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
        if (mix().Playing(ch) && mix().GetChunk(ch) == it->second) mix().HaltChannel(ch);
    mix().FreeChunk(it->second);
    _chunks.erase(it);
}

void SdlMixerDevice::playEffect(unsigned int id, const std::string& path, bool loop, float volume) {
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    const int ch = mix().PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) return;  // every channel busy: the effect is dropped
    // The channel is known only after PlayChannel picks it, and it would otherwise keep the volume
    // last set on it.
    mix().Volume(ch, mixVolume(volume));
    // Old ids on a reused channel are forgotten.
    for (auto it = _channels.begin(); it != _channels.end();)
        it = it->second == ch ? _channels.erase(it) : std::next(it);
    // An effect that ends by itself keeps its entry until its channel is reused. Say id 3 ended on
    // channel 0 and id 9 now takes that channel: the loop above dropped 3, so stopEffect(3) cannot
    // silence 9.
    _channels[id] = ch;
}

void SdlMixerDevice::stopEffect(unsigned int id) {
    auto it = _channels.find(id);
    if (it == _channels.end()) return;
    mix().HaltChannel(it->second);
    _channels.erase(it);
}

void SdlMixerDevice::stopAllEffects() {
    mix().HaltChannel(-1);
    _channels.clear();
}

void SdlMixerDevice::setEffectsVolume(float volume) {
    mix().Volume(-1, mixVolume(volume));
}

}  // namespace engine
