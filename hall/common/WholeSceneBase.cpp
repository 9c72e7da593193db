#include "hall/common/WholeSceneBase.h"

namespace hall {

void WholeSceneBase::initWholeScene() {
    init();
    setName("WholeSceneBase");
    // Behind every control of the scene: it hears what none of them took.
    installListeners(/*swallowTouches=*/false);
}

}  // namespace hall
