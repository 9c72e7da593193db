/*
 * Builds the list with game 225 once, on the first call, and registers a module whose factory
 * hands out a separate copy each time.
 */
#include "rules/uibehave_3/GameBoxGameList.h"

#include <memory>

#include "engine/base/ModuleRegistry.h"

namespace rules {

const hall::GameBoxGameList& gameBoxGameList() {
    static const hall::GameBoxGameList list{{225}, {}};
    return list;
}

VESK_REGISTER_MODULE("rules.uibehave_3.GameBoxGameList", hall::GameBoxGameList,
                     [](const engine::ModuleArgs&) { return std::make_shared<hall::GameBoxGameList>(gameBoxGameList()); });

}  // namespace rules
