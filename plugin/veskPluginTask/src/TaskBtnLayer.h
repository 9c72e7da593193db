#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the task centre. Its red dot shows until the centre has been opened
// today (the centre stores the date as it opens).
class TaskBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<TaskBtnLayer> create();
    const char* getTypeName() const override { return "TaskBtnLayer"; }

    bool isShowBtn() override;
    void onTaskBtnClick();
    bool tipShown() const;

private:
    void build();
    void refreshTip();
    std::shared_ptr<engine::Node> _tip;
};

}  // namespace plugin
