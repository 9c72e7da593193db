/*
 * Connects the sound dialog's sliders and check boxes to the hall's audio manager. Widgets are
 * looked up first, then given listeners, and loading finishes by setting them to the current
 * volumes and switches. After that each user change goes through one of four handlers, which keep
 * slider, check box, volume and switch in step. Closing only hides the dialog, so its widgets and
 * listeners live on for the next time it is shown.
 */
#include "baohuang/views/SettingLayer.h"

#include <cmath>

#include "baohuang/models/ViewManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"

namespace baohuang {

namespace {
void playButton() {
    engine::AudioEngine::getInstance().playEffect(SettingLayer::kButtonSound);
}
}  // namespace

void SettingLayer::onMemberAsigned() {
    findWidget<engine::ui::Widget>("panel_touch");
    findWidget<engine::ui::Widget>("layout_bg_1");
    _sliderMusic = findWidget<engine::ui::Slider>("slider_music");
    _sliderEffect = findWidget<engine::ui::Slider>("slider_effect");
    _checkMusic = findWidget<engine::ui::CheckBox>("check_music");
    _checkEffect = findWidget<engine::ui::CheckBox>("check_effect");
}

void SettingLayer::onLinkBtnCallBack() {
    // The listeners are kept by widgets that this layer holds, so a strong pointer in them would
    // form a cycle and the layer would never be freed.
    std::weak_ptr<SettingLayer> weak = std::static_pointer_cast<SettingLayer>(shared_from_this());
    if (auto close = findWidget<engine::ui::Button>("btn_close")) {
        close->addClickEventListener([weak](engine::ui::Widget*) {
            if (auto s = weak.lock()) {
                s->setVisible(false);
                playButton();
            }
        });
    }
    // Binds a slider to a handler of this class. A slider absent from the layout is skipped, and
    // events other than a change of percentage are ignored.
    const auto slider = [weak](const std::shared_ptr<engine::ui::Slider>& sl, void (SettingLayer::*fn)(int)) {
        if (!sl) return;
        sl->addEventListener([weak, fn](engine::ui::Widget* w, engine::ui::Slider::EventType t) {
            if (t != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) return;
            if (auto s = weak.lock()) ((*s).*fn)(static_cast<engine::ui::Slider*>(w)->getPercent());
        });
    };
    // While shown, the dialog takes back for itself and closes as its button
    // does; the table's menu below never hears it.
    hall::GameClientLibUtil::registerKeyBackEvent(shared_from_this(), [weak](engine::Event* event) {
        auto s = weak.lock();
        // A hidden dialog must return before stopPropagation, otherwise it would swallow the back
        // key meant for the layers below.
        if (!s || !s->isVisible()) return;
        if (event) event->stopPropagation();
        s->setVisible(false);
        playButton();
    });
    slider(_sliderMusic, &SettingLayer::onMusicSlider);
    slider(_sliderEffect, &SettingLayer::onEffectSlider);
    const auto check = [weak](const std::shared_ptr<engine::ui::CheckBox>& cb, void (SettingLayer::*fn)(bool)) {
        if (!cb) return;
        cb->addEventListener([weak, fn](engine::ui::Widget*, engine::ui::CheckBox::EventType t) {
            if (auto s = weak.lock()) ((*s).*fn)(t == engine::ui::CheckBox::EventType::SELECTED);
        });
    };
    check(_checkMusic, &SettingLayer::onMusicCheck);
    check(_checkEffect, &SettingLayer::onEffectCheck);
}

void SettingLayer::onNodeLoaded() {
    // The dialog is loaded along with its parent but starts hidden until somebody shows it.
    setVisible(false);
    auto& audio = engine::AudioEngine::getInstance();
    const float music = audio.getBackgroundMusicVolume();
    const float effect = audio.getEffectsVolume();
    // Engine volumes are fractions and sliders take whole percents. Rounding matters because a
    // float product slightly under 70 would be cut to 69 by a plain cast.
    if (_sliderMusic) _sliderMusic->setPercent(static_cast<int>(std::lround(music * 100)));
    if (_sliderEffect) _sliderEffect->setPercent(static_cast<int>(std::lround(effect * 100)));
    audio.setBackgroundMusicVolume(music);
    audio.setEffectsVolume(effect);
    // The switches belong to the hall's manager, which is asked only while a hall context exists;
    // without one the check boxes keep their loaded state.
    if (!hall::HallContext::current()) return;
    if (_checkMusic) _checkMusic->setSelected(hall::theAudioMgr().getBGMSwitch());
    if (_checkEffect) _checkEffect->setSelected(hall::theAudioMgr().getEffectSwitch());
}

// The layer is listed in the view manager only while it is on stage: onExit clears the entry
// again, so the manager does not hold on to a dialog that has left.
void SettingLayer::onEnter() {
    CCSLayerLoaderBase::onEnter();
    ViewManager::getInstance()->setView(ViewKey::Game_SETTING, shared_from_this());
}

void SettingLayer::onExit() {
    CCSLayerLoaderBase::onExit();
    ViewManager::getInstance()->setView(ViewKey::Game_SETTING, nullptr);
}

// Position 0 counts as off: 35 sets volume 35 with the box ticked, 0 unticks it and turns the
// switch off.
void SettingLayer::onMusicSlider(int percent) {
    auto& mgr = hall::theAudioMgr();
    mgr.setBGMVolume(percent);
    if (_checkMusic) _checkMusic->setSelected(percent > 0);
    mgr.setBGMSwitch(percent > 0);
}

void SettingLayer::onEffectSlider(int percent) {
    auto& mgr = hall::theAudioMgr();
    mgr.setEffectVolume(percent);
    if (_checkEffect) _checkEffect->setSelected(percent > 0);
    mgr.setEffectSwitch(percent > 0);
}

// Ticking does not bring back the earlier volume but goes to 100, and unticking goes to 0. When
// turning on, the switch is set before playback is requested; when turning off, the volume drops
// before the switch.
void SettingLayer::onMusicCheck(bool on) {
    playButton();
    auto& mgr = hall::theAudioMgr();
    if (on) {
        mgr.setBGMSwitch(true);
        engine::AudioEngine::getInstance().playBackgroundMusic(kMusic, true);
        mgr.setBGMVolume(100);
        if (_sliderMusic) _sliderMusic->setPercent(100);
    } else {
        if (_sliderMusic) _sliderMusic->setPercent(0);
        mgr.setBGMVolume(0);
        mgr.setBGMSwitch(false);
    }
}

void SettingLayer::onEffectCheck(bool on) {
    // The click is started before the volume changes, so unticking the box still plays it at the
    // old volume.
    playButton();
    auto& mgr = hall::theAudioMgr();
    if (_sliderEffect) _sliderEffect->setPercent(on ? 100 : 0);
    mgr.setEffectVolume(on ? 100 : 0);
    mgr.setEffectSwitch(on);
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.SettingLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::SettingLayer::create(); });
