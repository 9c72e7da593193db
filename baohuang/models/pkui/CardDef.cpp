#include "baohuang/models/pkui/CardDef.h"

#include <memory>

#include "engine/base/ModuleRegistry.h"

namespace baohuang {

// A constant module holds no state; registering it lets the loader answer that it exists.
VESK_REGISTER_MODULE("baohuang.models.pkui.CardDef", CardDef,
                     [](const engine::ModuleArgs&) { return std::make_shared<CardDef>(); });

}  // namespace baohuang
