#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/2d/Layer.h"
#include "engine/base/Types.h"

namespace engine::cocostudio::timeline {
class ActionTimeline;
}

namespace baohuang {

// The effect codes of special plays.
namespace BaoHuangAniType {
inline constexpr int EFFECT_GANGBAN = 1;
inline constexpr int EFFECT_TONGHUASHUN = 2;
inline constexpr int EFFECT_MAX_TONGHUASHUN = 3;
inline constexpr int EFFECT_SANDAIER = 4;
inline constexpr int EFFECT_SANLIANDUI = 5;
inline constexpr int EFFECT_SHUNZI = 6;
inline constexpr int EFFECT_SUPERBOMB = 7;
inline constexpr int EFFECT_ZHADAN = 8;
inline constexpr int EFFECT_TIANZHA = 9;
inline constexpr int EFFECT_FANBEI = 10;
}  // namespace BaoHuangAniType

// Full-screen effects of special plays (module "baohuang.views.GameAniLayer"):
// one timeline layout per kind, loaded hidden when the layer is made, and a
// pop-up of an image file. The play layer owns one.
class GameAniLayer : public engine::Layer {
public:
    struct Kind {
        int code;
        const char* layout;
        const char* sound;        // nullptr: silent
        const char* secondSound;  // 0.5 s after the first, or nullptr
    };
    // By code, 1..10.
    static const std::array<Kind, 10>& kinds();
    // The order the nodes are made, and so drawn, in.
    static const std::array<int, 10>& creationOrder();
    static constexpr float kSecondSoundDelay = 0.5f;
    static constexpr int kLastFrame = 60;

    static std::shared_ptr<GameAniLayer> create();
    const char* getTypeName() const override { return "GameAniLayer"; }

    void showAniForType(int kind, std::optional<engine::Vec2> point = std::nullopt);
    void showAniFromFile(const std::string& path, std::optional<engine::Vec2> point = std::nullopt);

    // The node of a kind, nullptr outside 1..10 or when its layout is missing.
    std::shared_ptr<engine::Node> aniNode(int kind) const;
    engine::Vec2 defaultPoint() const;

    bool init() override;

private:
    struct Effect {
        std::shared_ptr<engine::Node> node;
        std::shared_ptr<engine::cocostudio::timeline::ActionTimeline> timeline;
    };
    std::array<Effect, 10> _effects{};
};

}  // namespace baohuang
