#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the novice guide on its first page.
class NoviceBootBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<NoviceBootBtnLayer> create();
    const char* getTypeName() const override { return "NoviceBootBtnLayer"; }

    bool isShowBtn() override;
    void onBootBtnClick();

private:
    void build();
};

}  // namespace plugin
