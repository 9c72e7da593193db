#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the month-card dialog of this build.
class MonthCardBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<MonthCardBtnLayer> create();
    const char* getTypeName() const override { return "MonthCardBtnLayer"; }

    bool isShowBtn() override;
    void onMonthCardBtnClick();

private:
    void build();
};

}  // namespace plugin
