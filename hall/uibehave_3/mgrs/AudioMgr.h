#pragma once

#include <map>
#include <optional>
#include <string>

namespace hall {

class AudioBackend;
class HallServices;

// The hall's music and sound effects, with the user's switches and volumes
// kept in the device's key-value store.
class AudioMgr {
public:
    struct Switch {
        static constexpr const char* BGM = "sound-bg-switch";
        static constexpr const char* BGM_VOLUME = "sound-bg";
        static constexpr const char* EFFECT = "sound-ef-switch";
        static constexpr const char* EFFECT_VOLUME = "sound-ef";
    };
    struct Sound {
        static constexpr const char* BGM = "sound/bgm.mp3";
        static constexpr const char* CLICK = "sound/click.mp3";
        static constexpr const char* LOTTERY = "sound/lottery.mp3";
        static constexpr const char* REWARDS = "sound/rewards.mp3";
    };

    AudioMgr(HallServices& services, AudioBackend& audio) : _services(services), _audio(audio) {}

    void init();
    void preloadAudio();
    void playEffect(const std::string& file);
    void playClick();
    void playBGM();
    void stopBGM();
    void playMusic(const std::string& file, std::optional<bool> looped = std::nullopt);
    void stopMusic(const std::string& file);
    void setBGMSwitch(bool on);
    void setEffectSwitch(bool on);
    bool getBGMSwitch() const;
    bool getEffectSwitch() const;
    void setBGMVolume(int percent);
    void setEffectVolume(int percent);
    bool isBGMStarted() const;
    // The application leaving for and coming back from the background: the
    // music playing when it left (the hall's or the card table's) is stopped
    // and is what comes back.
    void onAppDidEnterBackground();
    void onAppWillEnterForeground();

    std::optional<int> bgmVolume() const { return _bgmVolume; }
    std::optional<int> effectVolume() const { return _effectVolume; }

private:
    bool effectsOn() const;
    bool musicOn() const;

    HallServices& _services;
    AudioBackend& _audio;
    mutable std::optional<bool> _bgmSwitch;
    mutable std::optional<bool> _effectSwitch;
    std::optional<int> _bgmVolume;
    std::optional<int> _effectVolume;
    bool _bgmStarted = false;
    std::map<std::string, int> _loopIds;
    struct Music {
        std::string file;
        bool loop = false;
    };
    std::optional<Music> _musicBeforeBackground;
};

}  // namespace hall
