#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "baohuang/conf/ChatConfig.h"
#include "baohuang/models/AudioModule.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

using baohuang::AudioModule;
using baohuang::ChatConfig;

TEST(ChatConfig, EmoticonLookups) {
    EXPECT_EQ(ChatConfig::getEmojIdByEmojIndex(11), 3011);
    EXPECT_EQ(ChatConfig::getEmojIdByEmojIndex(7), std::nullopt);
    EXPECT_EQ(ChatConfig::getEmojiIndexByEmojId(3017), 17);
    EXPECT_EQ(ChatConfig::getEmojiIndexByEmojId(3007), std::nullopt);
    EXPECT_EQ(ChatConfig::getEmojiCmd(3001), "/xz");
    EXPECT_EQ(ChatConfig::getEmojiCmd(1), std::nullopt);
    EXPECT_EQ(ChatConfig::getEmojiFrameName("3001"), "images/emoji/3001/10001.png");
    EXPECT_EQ(ChatConfig::getEmojiFrameName("3001", 4), "images/emoji/3001/10004.png");
    EXPECT_EQ(ChatConfig::CommonStr[0], "大家好,很高兴见到各位!");
    EXPECT_EQ(ChatConfig::recordsStr[8], "1号:聊天记录9");
}

TEST(ChatConfig, AnEmoticonAnimationNeedsItsFrames) {
    engine::LogCapture log;
    EXPECT_FALSE(ChatConfig::getEmojiSpriteAni("none"));
    EXPECT_TRUE(log.contains("no frames for emoticon none"));
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (int i = 1; i <= 5; ++i)
        cache->addSpriteFrame(engine::SpriteFrame::create("x.png", engine::Rect(0, 0, 2, 2)),
                              ChatConfig::getEmojiFrameName("3002", i));
    auto ani = ChatConfig::getEmojiSpriteAni("3002");
    ASSERT_TRUE(ani);
    for (int i = 1; i <= 5; ++i) cache->removeSpriteFrameByName(ChatConfig::getEmojiFrameName("3002", i));
}

namespace {

class FakeHallAudio : public baohuang::HallAudio {
public:
    bool getBGMSwitch() const override { return bgm; }
    bool getEffectSwitch() const override { return effect; }
    void setBGMSwitch(bool on) override { bgm = on, calls.push_back("bgm " + std::to_string(on)); }
    void setEffectSwitch(bool on) override { effect = on, calls.push_back("effect " + std::to_string(on)); }
    void setBGMVolume(int v) override { calls.push_back("bgm volume " + std::to_string(v)); }
    void setEffectVolume(int v) override { calls.push_back("effect volume " + std::to_string(v)); }
    void playClick() override { calls.push_back("click"); }
    bool bgm = true, effect = true;
    std::vector<std::string> calls;
};

class AudioModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioEngine::destroyInstance();
        AudioModule::setHallAudio(hall);
    }
    void TearDown() override {
        AudioModule::setHallAudio(nullptr);
        AudioModule::initModule();
        engine::AudioEngine::destroyInstance();
    }
    std::shared_ptr<FakeHallAudio> hall = std::make_shared<FakeHallAudio>();
};

}  // namespace

TEST_F(AudioModuleTest, NothingPlaysBeforeInitAndSwitchesFollowTheHall) {
    AudioModule::setHallAudio(nullptr);
    AudioModule::initModule();
    AudioModule::setHallAudio(hall);
    AudioModule::playEffect("sound/ready.mp3", false);
    AudioModule::playMusic("sound/bgm.mp3", true);
    EXPECT_TRUE(engine::AudioEngine::getInstance().playingEffects().empty());
    EXPECT_EQ(engine::AudioEngine::getInstance().currentMusic(), "");

    hall->effect = false;
    AudioModule::initModule();
    EXPECT_EQ(AudioModule::getMusicSwitch(), true);
    EXPECT_EQ(AudioModule::getEffectSwitch(), false);
    AudioModule::playEffect("sound/ready.mp3", false);
    EXPECT_TRUE(engine::AudioEngine::getInstance().playingEffects().empty());
    AudioModule::playMusic("sound/bgm.mp3", true);
    EXPECT_EQ(engine::AudioEngine::getInstance().currentMusic(), "sound/bgm.mp3");

    AudioModule::setMusicSwitch(false);
    EXPECT_FALSE(engine::AudioEngine::getInstance().isBackgroundMusicPlaying());
    EXPECT_EQ(AudioModule::getMusicSwitch(), false);
    AudioModule::setEffectVolume(40);
    AudioModule::playClick();
    EXPECT_EQ(hall->calls, (std::vector<std::string>{"bgm 0", "effect volume 40", "click"}));
    engine::AudioEngine::getInstance().setEffectsVolume(0.25f);
    EXPECT_EQ(AudioModule::getEffectVolume(), 25);
}
