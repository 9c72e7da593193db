#pragma once

#include <array>
#include <memory>

#include "baohuang/views/CCSLayerLoaderBase.h"

namespace engine {
class EventCustom;
}

namespace baohuang {

// Plays every successful throw from the thrower's seat to the target's and
// counts quick runs of throws at one target.
class ItemAnimLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/ItemAnimLayer.csb";
    static constexpr float kComboSeconds = 5.0f;
    // How far above the window's middle a tip shows.
    static constexpr float kTipRise = 120;

    static std::shared_ptr<ItemAnimLayer> create() { return CCSLayerLoaderBase::create<ItemAnimLayer>(); }
    const char* getTypeName() const override { return "ItemAnimLayer"; }

    int comboCount(int view) const { return view >= 0 && view < 5 ? _combo[view] : 0; }
    // The screen point of a seat's node_player.
    engine::Vec2 seatPoint(int view) const;

protected:
    ItemAnimLayer() = default;
    friend class CCSLayerLoaderBase;
    void onMemberAsigned() override;
    void registEvent() override;

private:
    void onItemUsed(engine::EventCustom* e);
    // A tip of the model (an item used on nobody) over the table's middle.
    void onShowTip(engine::EventCustom* e);
    void countHit(int view);

    struct Seat {
        std::shared_ptr<engine::Node> player;
        std::shared_ptr<engine::Node> label;
    };
    std::array<Seat, 5> _seats;
    std::array<int, 5> _combo{};
    std::shared_ptr<engine::Node> _aniLayout;
};

}  // namespace baohuang
