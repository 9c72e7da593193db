#pragma once

#include <memory>

#include "engine/2d/Sprite.h"
#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// Opens the daily lottery. Its picture has a mark on every day the button
// has not been clicked yet.
class LotteryBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<LotteryBtnLayer> create();
    const char* getTypeName() const override { return "LotteryBtnLayer"; }

    bool isShowBtn() override;
    void onLotteryBtnClick();
    // The picture the sprite shows now.
    const std::string& picture() const { return _picture; }

private:
    void build();
    void refreshPicture();
    std::shared_ptr<engine::Sprite> _img;
    std::string _picture;
};

}  // namespace plugin
