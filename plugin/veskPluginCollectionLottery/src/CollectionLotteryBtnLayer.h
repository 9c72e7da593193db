#pragma once

#include <memory>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the collection lottery (the lottery of type 1).
class CollectionLotteryBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<CollectionLotteryBtnLayer> create();
    const char* getTypeName() const override { return "CollectionLotteryBtnLayer"; }

    bool isShowBtn() override;
    void onLotteryBtnClick();

private:
    void build();
};

}  // namespace plugin
