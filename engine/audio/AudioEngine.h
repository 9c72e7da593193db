#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

// One call made to the audio engine, as the headless backend keeps it.
struct AudioCall {
    std::string op;  // "preloadMusic", "playMusic", "stopMusic", "pauseMusic", "resumeMusic",
                     // "preloadEffect", "playEffect", "stopEffect", "stopAllEffects", "unloadEffect",
                     // "setMusicVolume", "setEffectsVolume"
    std::string path;
    bool loop = false;
    unsigned int id = 0;
    float volume = 0;
};

// Where sound is heard. The engine keeps its record whether or not a device
// is plugged in; the device only makes the same calls audible. Calls come
// from the main loop, with the engine's lock held.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void playMusic(const std::string& path, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void playEffect(unsigned int id, const std::string& path, bool loop, float volume) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

// Music (one track at a time) and effects (many, each with an id). The
// engine records what it plays and the volumes in force, which is what tests
// and the headless driver read; with a device plugged in (the window backend
// plugs in SDL_mixer when there is a sound card) it is also heard.
class AudioEngine {
public:
    static AudioEngine& getInstance();
    static void destroyInstance();

    // nullptr unplugs the device; the record goes on either way.
    void setDevice(std::unique_ptr<AudioDevice> device);
    bool hasDevice() const;

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // releaseData: also forget the preloaded data.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool isBackgroundMusicLooped() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    // Returns the id of the playing effect (never 0).
    unsigned int playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    bool isEffectPlaying(unsigned int id) const;
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);

    // Headless view: what is playing now and everything asked so far.
    std::string currentMusic() const;
    bool isMusicPaused() const;
    std::vector<unsigned int> playingEffects() const;
    std::string effectPath(unsigned int id) const;
    bool isPreloaded(const std::string& path) const;
    // The latest calls (at least kCallsKeep of them).
    static constexpr size_t kCallsKeep = 1000;
    std::vector<AudioCall> calls() const;
    void clearCalls();
    // A non-looping effect ends by itself on a device; tests end it here.
    void finishEffect(unsigned int id);

private:
    void record(AudioCall call);

    mutable std::mutex _mutex;
    std::unique_ptr<AudioDevice> _device;
    std::vector<AudioCall> _calls;
    std::set<std::string> _preloaded;
    std::string _music;
    bool _musicLoop = false;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    struct Effect {
        std::string path;
        bool loop = false;
    };
    std::map<unsigned int, Effect> _effects;
    unsigned int _nextEffectId = 1;
};

}  // namespace engine
