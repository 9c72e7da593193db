/*
 * Declares a button layer that overrides the show test and leaves its set-up to a private build()
 * behind create().
 */
#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the hall settings.
class SettingBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<SettingBtnLayer> create();
    const char* getTypeName() const override { return "SettingBtnLayer"; }

    bool isShowBtn() override;
    void onSettingBtnClick();

private:
    void build();
};

}  // namespace plugin
