#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the activity centre. Its red dot shows on every day the button has
// not been clicked yet.
class ActivityBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<ActivityBtnLayer> create();
    const char* getTypeName() const override { return "ActivityBtnLayer"; }

    bool isShowBtn() override;
    void onActivityBtnClick();
    bool tipShown() const { return _tip->isVisible(); }

private:
    void build();
    std::shared_ptr<engine::Node> _tip;
};

}  // namespace plugin
