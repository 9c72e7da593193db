#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the recharge page over the hall.
class ShopBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<ShopBtnLayer> create();
    const char* getTypeName() const override { return "ShopBtnLayer"; }

    bool isShowBtn() override;
    void onShopBtnClick();

private:
    void build();
};

}  // namespace plugin
