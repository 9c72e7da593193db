#pragma once

#include <memory>
#include <string>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"

namespace activities {

// What every activity rule page is: a plain layer showing its layout, sized
// to the window, whose "activity_img" shows the activity's picture. The
// activity centre adds it to its page area and afterwards only shows and
// hides it.
class ActivityRulePage : public engine::Layer {
public:
    ActivityRulePage(std::string layout, std::string image) : _layout(std::move(layout)), _image(std::move(image)) {}
    bool init() override;
    int layoutErrorCount() const { return _kit.errorCount(); }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }

protected:
    hall::ScreenKit _kit{this};
    std::shared_ptr<engine::Node> _rootNode;

private:
    std::string _layout;
    std::string _image;
};

}  // namespace activities
