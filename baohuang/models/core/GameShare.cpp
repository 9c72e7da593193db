#include "baohuang/models/core/GameShare.h"

#include <memory>

#include "engine/base/ModuleRegistry.h"

namespace baohuang {

// A constant module holds no state; registering it lets the loader answer that it exists.
VESK_REGISTER_MODULE("baohuang.models.core.GameShare", GameShare,
                     [](const engine::ModuleArgs&) { return std::make_shared<GameShare>(); });

}  // namespace baohuang
