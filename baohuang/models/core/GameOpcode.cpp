#include "baohuang/models/core/GameOpcode.h"

#include <memory>

#include "engine/base/ModuleRegistry.h"

namespace baohuang {

// A constant module holds no state; registering it lets the loader answer that it exists.
VESK_REGISTER_MODULE("baohuang.models.core.GameOpcode", GameOpcode,
                     [](const engine::ModuleArgs&) { return std::make_shared<GameOpcode>(); });

}  // namespace baohuang
