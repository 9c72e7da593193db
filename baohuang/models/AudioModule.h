#pragma once

#include <memory>
#include <optional>
#include <string>

namespace baohuang {

// What the card game uses of the hall's audio manager: the user's switches and
// volumes. The package does not link the hall; the application puts the
// hall's manager behind this at start-up (tests put their own).
class HallAudio {
public:
    virtual ~HallAudio() = default;
    virtual bool getBGMSwitch() const = 0;
    virtual bool getEffectSwitch() const = 0;
    virtual void setBGMSwitch(bool on) = 0;
    virtual void setEffectSwitch(bool on) = 0;
    virtual void setBGMVolume(int percent) = 0;
    virtual void setEffectVolume(int percent) = 0;
    virtual void playClick() = 0;
};

// A thin wrapper over the hall's audio manager and the engine's audio, with
// the switches remembered at initModule; nothing plays before it.
struct AudioModule {
    static void setHallAudio(std::shared_ptr<HallAudio> audio);

    static void initModule();
    static void setMusicSwitch(bool on);
    static void setEffectSwitch(bool on);
    static void setMusicVolume(int v);
    static void setEffectVolume(int v);
    static std::optional<bool> getMusicSwitch();
    static std::optional<bool> getEffectSwitch();
    static int getMusicVolume();
    static int getEffectVolume();
    static void playMusic(const std::string& path, bool loop);
    static void playEffect(const std::string& path, bool loop);
    static void pauseMusic();
    static void resumeMusic();
    static void stopAllEffects();
    static void stopMusic();
    static void playClick();
};

}  // namespace baohuang
