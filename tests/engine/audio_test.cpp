/*
 * Tests the audio engine's own bookkeeping without a sound device: what is playing, paused or
 * preloaded, the volumes, and the record of calls. Each test has its own AudioEngine object, so
 * ids, volumes and records do not carry over. With no device, sounds end only when a test says so
 * through finishEffect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"

namespace {

using engine::AudioEngine;

class AudioTest : public ::testing::Test {
protected:
    AudioEngine audio;
};

TEST_F(AudioTest, MusicPlaysPausesResumesAndStops) {
    audio.preloadBackgroundMusic("sound/bgm.mp3");
    EXPECT_TRUE(audio.isPreloaded("sound/bgm.mp3"));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("sound/bgm.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "sound/bgm.mp3");
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isPreloaded("sound/bgm.mp3"));  // data kept
    audio.playBackgroundMusic("sound/bgm.mp3", true);
    // With true the data is released as well, unlike the plain stop above.
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isPreloaded("sound/bgm.mp3"));

    const auto calls = audio.calls();
    ASSERT_GE(calls.size(), 2u);
    // Index 0 is the preload, which is recorded too.
    EXPECT_EQ(calls[1].op, "playMusic");
    EXPECT_TRUE(calls[1].loop);
}

TEST_F(AudioTest, EffectsHaveDistinctIdsAndStopByIdOrAll) {
    const unsigned click = audio.playEffect("sound/click.mp3");
    const unsigned timeup = audio.playEffect("sound/timeup.mp3", true);
    const unsigned box = audio.playEffect("sound/baoxianghuangdong_1.mp3", true);
    // Real effects never get id 0 here, so it can be told from a playing one.
    EXPECT_NE(click, 0u);
    EXPECT_NE(click, timeup);
    EXPECT_NE(timeup, box);
    EXPECT_EQ(audio.effectPath(timeup), "sound/timeup.mp3");

    audio.stopEffect(timeup);
    EXPECT_FALSE(audio.isEffectPlaying(timeup));
    EXPECT_TRUE(audio.isEffectPlaying(box));
    audio.stopEffect(timeup);  // stopping twice is harmless
    // An id that was never handed out is ignored.
    audio.stopEffect(9999);

    // A looping effect does not end by itself; a one-shot does.
    audio.finishEffect(box);
    audio.finishEffect(click);
    // finishEffect was called for both, but only the one-shot click is gone.
    EXPECT_EQ(audio.playingEffects(), std::vector<unsigned>{box});
    audio.stopAllEffects();
    EXPECT_TRUE(audio.playingEffects().empty());
    EXPECT_EQ(audio.calls().back().op, "stopAllEffects");
}

TEST_F(AudioTest, VolumesStayBetweenZeroAndOne) {
    // Values outside the range go to the nearer end. NaN needs its own row because comparisons
    // with it are false, so a simple clamp can let it through; it has to become 0.
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {0.9f, 0.9f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& [in, want] : cases) {
        audio.setBackgroundMusicVolume(in);
        audio.setEffectsVolume(in);
        EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), want) << in;
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), want) << in;
    }
    audio.setEffectsVolume(0.0f);
    audio.playEffect("sound/click.mp3");
    EXPECT_FLOAT_EQ(audio.calls().back().volume, 0.0f);  // recorded with the volume in force
}

TEST_F(AudioTest, CallRecordStaysBoundedAndKeepsTheLatest) {
    for (size_t i = 0; i < 3 * AudioEngine::kCallsKeep; ++i) audio.playEffect("sound/click.mp3");
    audio.stopAllEffects();
    const auto calls = audio.calls();
    EXPECT_GE(calls.size(), AudioEngine::kCallsKeep);
    // After 3 * kCallsKeep + 1 calls the record may hold anything from kCallsKeep to 2 *
    // kCallsKeep + 1 entries, so old ones can be dropped in batches, but the newest must survive.
    EXPECT_LE(calls.size(), 2 * AudioEngine::kCallsKeep + 1);
    EXPECT_EQ(calls.back().op, "stopAllEffects");
}

}  // namespace
