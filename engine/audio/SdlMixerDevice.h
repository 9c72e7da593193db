#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer: one music stream and a channel per playing
// effect. Files are read through the file service and decoded by SDL_mixer
// (WAV, OGG, MP3, ...); one that cannot be read is logged once and stays silent.
class SdlMixerDevice : public AudioDevice {
public:
    // nullptr and the reason when there is no sound device.
    static std::unique_ptr<SdlMixerDevice> open(std::string* error);
    ~SdlMixerDevice() override;

    void playMusic(const std::string& path, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void playEffect(unsigned int id, const std::string& path, bool loop, float volume) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    SdlMixerDevice() = default;
    Mix_Chunk* chunk(const std::string& path);

    Mix_Music* _music = nullptr;
    std::string _musicData;  // the stream decodes from it while it plays
    std::map<std::string, Mix_Chunk*> _chunks;
    std::map<unsigned int, int> _channels;  // effect id -> mixer channel
    bool _audioStarted = false;
    bool _mixerOpen = false;
};

}  // namespace engine
