#pragma once

#include <memory>
#include <string>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
class ImageView;
class Text;
}  // namespace ui
}  // namespace engine

namespace hall {

// The head panel of the hall's upper bar: the user's round face, the
// nickname and the network indicator (the hall connection's delay, read
// again every 5 seconds). A tap opens the user centre.
class HeadInfoLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "ui/ui_3/head_info_layer.csb";
    static constexpr const char* kFaceMask = "images/Face/mask.png";
    static constexpr float kLagRefresh = 5.0f;

    static std::shared_ptr<HeadInfoLayer> create();

    void updateInfo();
    void setCustomFace(const std::string& face);
    void setNetworkLag();
    void onHeadImgClickEvent();
    void onUserUpdate();

    void onEnter() override;
    void onExit() override;

    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    int layoutErrorCount() const { return _kit.errorCount(); }

private:
    bool init() override;
    void showNickname();

    ScreenKit _kit{this};
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::Sprite> _headSprite;
    std::shared_ptr<engine::ui::ImageView> _pHeadBgImg;
    std::shared_ptr<engine::ui::ImageView> _pHeadImg;
    std::shared_ptr<engine::ui::Text> _nicknameText;
    std::shared_ptr<engine::ui::Button> _headBtn;
    std::shared_ptr<engine::ui::ImageView> _wifiImg;
    std::shared_ptr<engine::ui::Text> _networkLagText;
};

}  // namespace hall
