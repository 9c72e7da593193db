#include "activities/uibehave_3/src/ActivityRulePage.h"

#include "engine/base/Director.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"

namespace activities {

bool ActivityRulePage::init() {
    engine::Layer::init();
    // A layout that cannot be made leaves the page empty; the kit logs it.
    _rootNode = _kit.loadFullWindowLayout(_layout);
    _kit.require<engine::ui::ImageView>("activity_img")->loadTexture(_image);
    return true;
}

}  // namespace activities
