#pragma once

#include "hall/services/AudioBackend.h"
#include "hall/services/HallServices.h"

namespace hall {

// The hall's services on the engine: files through FileUtils' search paths and
// the device store through UserDefault.
class EngineHallServices : public HallServices {
public:
    std::optional<std::string> readResource(const std::string& path) const override;
    std::string fullPathForFilename(const std::string& path) const override;
    bool isFileExist(const std::string& path) const override;
    bool getBoolForKey(const std::string& key, bool def) const override;
    int getIntegerForKey(const std::string& key, int def) const override;
    void setBoolForKey(const std::string& key, bool v) override;
    void setIntegerForKey(const std::string& key, int v) override;
    void flush() override;
};

// The hall's audio on the engine's audio engine.
class EngineAudioBackend : public AudioBackend {
public:
    void preloadMusic(const std::string& file) override;
    void preloadEffect(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    std::string playingMusic() const override;
    bool isMusicLooped() const override;
    int playEffect(const std::string& file, bool loop) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void setMusicVolume(float v) override;
    void setEffectsVolume(float v) override;
};

}  // namespace hall
