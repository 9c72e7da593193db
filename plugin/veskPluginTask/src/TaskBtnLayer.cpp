/*
 * Builds the task button and sets its dot by comparing the stored date of the last visit with
 * today. build() must look up _tip before refreshTip() uses it. The dot is worked out again after
 * each tap.
 */
#include "plugin/veskPluginTask/src/TaskBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"
#include "hall/uibehave_3/config/ConfigMgr.h"

namespace plugin {

std::shared_ptr<TaskBtnLayer> TaskBtnLayer::create() {
    auto layer = std::make_shared<TaskBtnLayer>();
    layer->init();
    layer->build();
    return layer;
}

void TaskBtnLayer::build() {
    loadTemplate("plugin/ui/bottom_tip_ui.csb", "plugin/veskPluginTask/res/task_btn.png");
    _kit.wire(_btn, &TaskBtnLayer::onTaskBtnClick);
    _tip = _kit.require<engine::Node>("tip_flag_img");
    refreshTip();
}

bool TaskBtnLayer::isShowBtn() {
    return native::theConfigMgr().GetBoolConfig(hall::ConfigBoolValues::CONFIG_BOOL_SHOW_TASK);
}

void TaskBtnLayer::onTaskBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_TASK, "hall_scene");
    openScreen(hallScreen("TaskLayer"));
    // Runs after openScreen(), because opening the centre changes the date compared here; called
    // earlier, it would still see the old one.
    refreshTip();
}

void TaskBtnLayer::refreshTip() {
    // Without a hall context the dot is hidden and the config is not read.
    _tip->setVisible(hall::HallContext::current() && hall::theConfigMgr()._lastTaskClickDate != today());
}

bool TaskBtnLayer::tipShown() const { return _tip->isVisible(); }

VESK_REGISTER_PLUGIN_BUTTON("Task", TaskBtnLayer);

}  // namespace plugin
