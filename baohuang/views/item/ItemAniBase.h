#pragma once

#include <memory>
#include <string>

#include "baohuang/views/GameItems.h"
#include "engine/2d/Layer.h"

namespace engine {
class Sprite;
}
namespace engine::cocostudio::timeline {
class ActionTimeline;
}

namespace baohuang {

// One thrown item: it flies from the thrower's seat to the target's, plays
// its hit animation there and removes itself when the hit ends.
class ItemAniBase : public engine::Layer {
public:
    static constexpr float kFlightSeconds = 1.0f;

    static std::shared_ptr<ItemAniBase> create(const GameItems::Interactive& row);
    const char* getTypeName() const override { return "ItemAniBase"; }

    void play(engine::Vec2 from, engine::Vec2 to);

    // The hit layout of a catalogue row and its sound.
    static std::string hitLayout(const GameItems::Interactive& row);
    static std::string hitSound(const GameItems::Interactive& row);

    const std::shared_ptr<engine::Sprite>& flyingImage() const { return _image; }
    const std::shared_ptr<engine::Node>& hitNode() const { return _hit; }

private:
    void build(const GameItems::Interactive& row);
    void onHit();

    std::shared_ptr<engine::Sprite> _image;
    std::shared_ptr<engine::Node> _hit;
    std::shared_ptr<engine::cocostudio::timeline::ActionTimeline> _timeline;
    std::string _sound;
    engine::Vec2 _to;
};

}  // namespace baohuang
