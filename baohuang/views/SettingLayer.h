#pragma once

#include <memory>

#include "baohuang/views/CCSLayerLoaderBase.h"

namespace engine::ui {
class CheckBox;
class Slider;
}  // namespace engine::ui

namespace baohuang {

// The table's sound dialog: a slider and a switch each for the music and the
// effects, kept by the hall's audio manager. Not the hall's settings dialog.
class SettingLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/SettingLayer.csb";
    static constexpr const char* kButtonSound = "sound/button.mp3";
    static constexpr const char* kMusic = "sound/bgm.mp3";

    static std::shared_ptr<SettingLayer> create() { return CCSLayerLoaderBase::create<SettingLayer>(); }
    const char* getTypeName() const override { return "SettingLayer"; }

    void onEnter() override;
    void onExit() override;

protected:
    SettingLayer() = default;
    friend class CCSLayerLoaderBase;
    void onMemberAsigned() override;
    void onLinkBtnCallBack() override;
    void onNodeLoaded() override;

private:
    void onMusicSlider(int percent);
    void onEffectSlider(int percent);
    void onMusicCheck(bool on);
    void onEffectCheck(bool on);

    std::shared_ptr<engine::ui::Slider> _sliderMusic, _sliderEffect;
    std::shared_ptr<engine::ui::CheckBox> _checkMusic, _checkEffect;
};

}  // namespace baohuang
