#include "baohuang/models/core/Card.h"

#include <memory>

#include "engine/base/ModuleRegistry.h"

namespace baohuang {

// A constant module holds no state; registering it lets the loader answer that it exists.
VESK_REGISTER_MODULE("baohuang.models.core.Card", Card,
                     [](const engine::ModuleArgs&) { return std::make_shared<Card>(); });

}  // namespace baohuang
