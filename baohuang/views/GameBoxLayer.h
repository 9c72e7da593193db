#pragma once

#include <memory>

#include "baohuang/views/CCSLayerLoaderBase.h"

namespace engine {
class EventCustom;
}
namespace engine::ui {
class Text;
}

namespace baohuang {

class GameTipsNode;

// The private box's banner (box number, round current/total) and the short
// tips on how a dismissal vote ended. Not the hall's dialog of the same name.
class GameBoxLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameBoxLayer.csb";
    static constexpr float kTipSeconds = 1.5f;

    static std::shared_ptr<GameBoxLayer> create() { return CCSLayerLoaderBase::create<GameBoxLayer>(); }
    const char* getTypeName() const override { return "GameBoxLayer"; }

    void onTableUpdate();
    const std::shared_ptr<GameTipsNode>& tip() const { return _tip; }

protected:
    GameBoxLayer() = default;
    friend class CCSLayerLoaderBase;
    void onMemberAsigned() override;
    void onNodeLoaded() override;
    void registEvent() override;

private:
    void showTip(std::string_view text);

    std::shared_ptr<engine::ui::Text> _boxNum, _roundNum;
    std::shared_ptr<GameTipsNode> _tip;
    bool _isShowAllAgreeDismiss = false;
};

}  // namespace baohuang
