#pragma once

#include <memory>
#include <string>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// The extra activity of the channel: its own picture, and a tap opens its
// page in a web view. It is shown only when the activity names both.
class WebActivityBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<WebActivityBtnLayer> create();
    const char* getTypeName() const override { return "WebActivityBtnLayer"; }

    // Finishes the set-up from the extra activity when it is to be shown.
    bool isShowBtn() override;
    void onWebActivityBtnClick(const std::string& url);
};

}  // namespace plugin
