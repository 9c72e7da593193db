#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the exchange centre on its award tab.
class ExchangeBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<ExchangeBtnLayer> create();
    const char* getTypeName() const override { return "ExchangeBtnLayer"; }

    bool isShowBtn() override;
    void onExchangeBtnClick();

private:
    void build();
};

}  // namespace plugin
