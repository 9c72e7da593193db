/*
 * Runs the audio engine on the real SDL mixer device and compares what it was asked to do with
 * what SDL_mixer itself reports. The fixture writes a tone to a temp folder, puts that folder on
 * the search paths and opens the device, and TearDown takes this apart again. The tests share the
 * AudioEngine singleton, so it has to be destroyed after each of them.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TempDir.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlMixerDevice.h"
#include "engine/platform/FileUtils.h"

namespace {

// A short WAV tone.
void writeWav(const std::string& path, int samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts the bytes after this field: 36 of header and 2 per sample.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes per second: 22050 samples of 2 bytes each.
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(static_cast<uint32_t>(samples * 2));
    // A sawtooth from 0 to 49 * 600 = 29400, which fits a signed 16-bit sample.
    for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 600));
}

// SDL's silent audio driver stands in for a sound card, so the mixer runs
// for real on any machine.
class MixerDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        _paths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().addSearchPath(dir.path(), true);
        // Five seconds of sound, long enough that nothing ends by itself during the checks.
        writeWav(dir.file("tone.wav"), 22050 * 5);
        std::string error;
        auto device = engine::SdlMixerDevice::open(&error);
        ASSERT_NE(device, nullptr) << error;
        engine::AudioEngine::getInstance().setDevice(std::move(device));
    }
    void TearDown() override {
        // Runs while `dir` still exists, so the tone file outlasts the engine that plays it.
        engine::AudioEngine::destroyInstance();
        engine::FileUtils::getInstance().setSearchPaths(_paths);
        ::unsetenv("SDL_AUDIODRIVER");
    }
    enginetest::TempDir dir;
    std::vector<std::string> _paths;
};

}  // namespace

TEST_F(MixerDeviceTest, MusicAndEffectsPlayStopAndKeepTheirRecord) {
    auto& audio = engine::AudioEngine::getInstance();
    ASSERT_TRUE(audio.hasDevice());
    audio.playBackgroundMusic("tone.wav", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.setBackgroundMusicVolume(0.5f);
    // A volume of -1 only asks for the current value.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    audio.pauseBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.resumeBackgroundMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);

    const unsigned int a = audio.playEffect("tone.wav", true);
    const unsigned int b = audio.playEffect("tone.wav", false);
    // Channel -1 counts all playing channels.
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio.stopEffect(a);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    audio.stopBackgroundMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // The record is the same as without a device.
    EXPECT_EQ(audio.calls().size(), 9u);
    EXPECT_NE(a, b);
}

TEST_F(MixerDeviceTest, AFileThatIsMissingOrNoSoundStaysSilent) {
    // The temporary stream closes at the end of the statement, so the junk is on disk before it is
    // played.
    std::ofstream(dir.file("junk.mp3")) << "not a sound";
    auto& audio = engine::AudioEngine::getInstance();
    for (const char* f : {"nothing.wav", "junk.mp3"}) {
        audio.playBackgroundMusic(f);
        EXPECT_EQ(Mix_PlayingMusic(), 0) << f;
        audio.playEffect(f);
        EXPECT_EQ(Mix_Playing(-1), 0) << f;
        audio.unloadEffect(f);
    }
    // Unloading a sounding effect halts it first.
    audio.playEffect("tone.wav", true);
    audio.unloadEffect("tone.wav");
    EXPECT_EQ(Mix_Playing(-1), 0);
}
