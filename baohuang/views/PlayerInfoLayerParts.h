#pragma once

// What the seat layer's source files share.

#include <memory>

#include "baohuang/models/core/GameShare.h"
#include "engine/2d/Node.h"

namespace baohuang::player_info {

constexpr int kSeats = GameShare::GAME_PLAYER;

inline void show(const std::shared_ptr<engine::Node>& n, bool visible) {
    if (n) n->setVisible(visible);
}

}  // namespace baohuang::player_info
