/*
 * Refreshes the status readout and turns a press on the voice button into a recording. A touch
 * that begins starts the recording and puts up a microphone and a hint; its end stops the
 * recording, and a cancelled touch cancels it. The upload outcome arrives separately as an event,
 * and on success the chat message it carries goes out through the table client. Background music
 * is paused when a touch begins and resumed on both endings, so these paths must stay paired.
 */
#include "baohuang/views/GameInfoLayer.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/models/VoiceModule.h"
#include "baohuang/models/core/GameDefine.h"
#include "baohuang/models/core/GameShare.h"
#include "baohuang/models/pkui/OutCardView.h"
#include "baohuang/views/CardViewEx.h"
#include "baohuang/views/GameAniLayer.h"
#include "baohuang/views/GameClockNode.h"
#include "baohuang/views/GameTip.h"
#include "baohuang/views/PlayLayerHelpers.h"
#include "baohuang/views/TableLayerContracts.h"
#include "engine/2d/Animation.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/Armature.h"
#include "engine/event/Event.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/AppDelegateBase.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/table/GameTable.h"
#include "native/table/TableUser.h"

// The play layer's clock of the day, battery and voice button.

namespace baohuang {

using namespace playlayer;

namespace {

constexpr const char* kVoiceSheet = "baohuang/images/voice/GameVoice.plist";

}  // namespace

// ---- time, battery, voice

void GameInfoLayer::updateTimeAndBattery() {
    _textTime->setString(engine::Clock::shortTimeOfDay(engine::Clock::time()));
    _barCell->setPercent(static_cast<float>(native::AppDelegateBase::getInstance().getBatteryLevel()));
}

// Creates a fresh tip on each call, centred across the window at height y, and keeps no pointer to
// it. Calls less than a second apart at the same height therefore overlap.
void GameInfoLayer::showShortTip(const std::string& text, float y) {
    auto tip = GameTipsNode::create();
    tip->setTipsText(text);
    tip->setPosition({winSize().width / 2, y});
    addChild(tip, 99);
    // The tip stays for one second and then detaches itself, so callers have nothing to clean up.
    tip->runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::RemoveSelf::create()));
}

// The phase arrives as a plain int and is cast to the widget touch type. A move matches none of
// the branches, so sliding a finger leaves the recording as it is.
void GameInfoLayer::onVoiceTouch(int phase) {
    using T = engine::ui::Widget::TouchEventType;
    const auto type = static_cast<T>(phase);
    auto& audio = engine::AudioEngine::getInstance();
    auto removeMic = [this] {
        if (_playRecordAnimNode) _playRecordAnimNode->removeFromParent();
        _playRecordAnimNode.reset();
    };
    if (type == T::BEGAN) {
        // Removes a microphone left by a press that got no ending; otherwise the pointer would be
        // overwritten below and nothing could take the old sprite off the layer.
        removeMic();
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile(kVoiceSheet);
        std::vector<std::shared_ptr<engine::SpriteFrame>> micFrames;
        for (int n = 1; n <= 4; ++n) {
            if (auto f = frames->getSpriteFrameByName("baohuang/images/voice/mic_" + std::to_string(n) + ".png"))
                micFrames.push_back(f);
        }
        // With no frames at all an empty sprite stands in, so the code below still has a node to
        // place and later remove. With one to three frames the first is shown as a still picture.
        auto mic = micFrames.empty() ? engine::Sprite::create() : engine::Sprite::createWithSpriteFrame(micFrames[0]);
        // The animation needs the full set: four frames of 0.2 s make a loop of 0.8 s.
        if (micFrames.size() == 4) {
            mic->runAction(engine::RepeatForever::create(
                engine::Animate::create(engine::Animation::createWithSpriteFrames(micFrames, 0.2f))));
        }
        mic->setName("voice_mic");
        mic->setPosition({winSize().width / 2, winSize().height / 2 + 50});
        mic->setScale(0.8f);
        addChild(mic, 1000);
        _playRecordAnimNode = mic;
        VoiceModule::startVoice();
        // Effects are stopped outright, while the music is only paused so that the end of the
        // touch can resume it.
        audio.stopAllEffects();
        audio.pauseBackgroundMusic();
        // The hint is built on the first press and afterwards only shown and hidden. Its order of
        // 999 puts it just under the microphone at 1000.
        if (!_voiceTips) {
            _voiceTips = GameTipsNode::create();
            _voiceTips->setTipsText(kVoiceHint);
            _voiceTips->setPosition({winSize().width / 2, 150});
            addChild(_voiceTips, 999);
        }
        _voiceTips->setVisible(true);
    } else if (type == T::ENDED) {
        removeMic();
        VoiceModule::stopVoice();
        audio.resumeBackgroundMusic();
        show(_voiceTips, false);
    } else if (type == T::CANCELED) {
        removeMic();
        VoiceModule::cancelVoice();
        audio.resumeBackgroundMusic();
        // A cancelled touch reports to the player here, while a normal end leaves that to
        // onVoiceEvent.
        showShortTip("语音发送已取消！", winSize().height / 2 + 100);
        show(_voiceTips, false);
    }
}

// Handles the two upload outcomes and ignores other result ids, as well as an event without a
// payload.
void GameInfoLayer::onVoiceEvent(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<VoiceEventPayload>();
    if (!p) return;
    if (p->resultId == VoiceModule::kVoiceUploadSuccess) {
        if (_client && p->chat_msg) _client->SendUserChat(0, *p->chat_msg, 0);
        showShortTip("语音已成功发送！", winSize().height / 2 + 100);
    } else if (p->resultId == VoiceModule::kVoiceUploadFail) {
        showShortTip("语音发送失败！", winSize().height / 2 + 100);
    }
}

}  // namespace baohuang
