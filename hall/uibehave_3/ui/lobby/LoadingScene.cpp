/*
 * Registers the empty loading scene, so that it can be created by name.
 */
#include "hall/uibehave_3/ui/lobby/LoadingScene.h"

#include "engine/base/ModuleRegistry.h"

namespace hall {

VESK_REGISTER_MODULE("hall.uibehave_3.ui.LoadingScene", engine::Scene,
                     [](const engine::ModuleArgs&) { return LoadingScene::create(); });

}  // namespace hall
