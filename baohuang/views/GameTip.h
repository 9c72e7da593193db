#pragma once

#include <memory>
#include <string>

#include "baohuang/models/ViewManager.h"
#include "baohuang/views/CCSLayerLoaderBase.h"

namespace engine::ui {
class ImageView;
class Text;
}  // namespace engine::ui

namespace baohuang {

// A banner that rises, stays and fades out; the caller creates it, places it
// and adds it to the running scene.
class GameTip : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameTip.csb";
    static constexpr float kRise = 140, kRiseTime = 0.4f, kStay = 1.5f, kFadeTime = 1.0f, kAfterFade = 1.0f;
    static constexpr float kTextPadding = 250, kIconX = 70;

    static std::shared_ptr<GameTip> create() { return CCSLayerLoaderBase::create<GameTip>(); }
    const char* getTypeName() const override { return "GameTip"; }

    void showTip(const std::string& text);

protected:
    GameTip() = default;
    friend class CCSLayerLoaderBase;
    void onMemberAsigned() override;

private:
    std::shared_ptr<engine::ui::ImageView> _bg;
    std::shared_ptr<engine::ui::Text> _label;
    std::shared_ptr<engine::ui::ImageView> _bang;
};

// A plain text tip on a background; its owner shows, hides and removes it.
class GameTipsNode : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameTipsNode.csb";

    // Registered under viewKey while on stage (the play layer's tip by default).
    static std::shared_ptr<GameTipsNode> create(const char* viewKey = ViewKey::GAME_TIPS) {
        auto tip = CCSLayerLoaderBase::create<GameTipsNode>();
        if (tip) tip->_viewKey = viewKey;
        return tip;
    }
    const char* getTypeName() const override { return "GameTipsNode"; }
    const std::string& viewKey() const { return _viewKey; }

    void setTipsText(const std::string& text);
    void onEnter() override;
    void onExit() override;

protected:
    GameTipsNode() = default;
    friend class CCSLayerLoaderBase;
    void onMemberAsigned() override;

private:
    std::shared_ptr<engine::ui::Text> _text;
    std::string _viewKey = ViewKey::GAME_TIPS;
};

}  // namespace baohuang
