#pragma once

#include <string>
#include <vector>

namespace hall {

// The engine's audio engine as the hall uses it. The default records what it
// would play, which is what a headless run and the tests need.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& file) { preloadedMusic.push_back(file); }
    virtual void preloadEffect(const std::string& file) { preloadedEffects.push_back(file); }
    virtual void playMusic(const std::string& file, bool loop) {
        music = file;
        musicLooped = loop;
        musicPlaying = true;
    }
    virtual void stopMusic() { musicPlaying = false; }
    virtual bool isMusicPlaying() const { return musicPlaying; }
    // The music playing now, whoever started it ("" when none): the card
    // table plays its own through the engine.
    virtual std::string playingMusic() const { return musicPlaying ? music : std::string(); }
    virtual bool isMusicLooped() const { return musicPlaying && musicLooped; }
    virtual int playEffect(const std::string& file, bool loop) {
        const int id = ++_nextId;
        effects.push_back({id, file, loop, true});
        return id;
    }
    virtual void stopEffect(int id) {
        for (auto& e : effects) {
            if (e.id == id) e.playing = false;
        }
    }
    virtual void stopAllEffects() {
        for (auto& e : effects) e.playing = false;
    }
    virtual void setMusicVolume(float v) { musicVolume = v; }
    virtual void setEffectsVolume(float v) { effectsVolume = v; }

    struct Effect {
        int id;
        std::string file;
        bool loop;
        bool playing;
    };
    std::vector<std::string> preloadedMusic, preloadedEffects;
    std::vector<Effect> effects;
    std::string music;
    bool musicLooped = false;
    bool musicPlaying = false;
    float musicVolume = 1.0f, effectsVolume = 1.0f;

private:
    int _nextId = 0;
};

}  // namespace hall
