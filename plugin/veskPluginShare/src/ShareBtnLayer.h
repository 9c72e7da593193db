#pragma once

#include <memory>
#include <string>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// The toast text of a share result, or "" for a result with none.
std::string shareResultText(int code);

// Opens the share chooser with the hall's share record for a WeChat chat and
// for Moments; the result of a share is told in a toast.
class ShareBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<ShareBtnLayer> create();
    const char* getTypeName() const override { return "ShareBtnLayer"; }

    bool isShowBtn() override;
    void onShareBtnClick();
};

}  // namespace plugin
