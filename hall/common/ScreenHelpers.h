#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/2d/Node.h"
#include "engine/2d/Texture2D.h"
#include "engine/base/Types.h"

namespace engine {
class Event;
class Sprite;
class EventListenerKeyboard;
namespace ui {
class ImageView;
class LayoutComponent;
class Widget;
}  // namespace ui
}  // namespace engine

namespace native {
class WaitingLayer;
}

namespace hall {

// The discount-offer dialog's one operation the helpers call
// ("hall.uibehave_3.ui.PreferentialRechargeLayer").
class PreferentialRechargeLayerContract {
public:
    virtual ~PreferentialRechargeLayerContract() = default;
    virtual void setInGame(bool inGame) = 0;
};

// The helpers of theGameClientLibUtil that work on screens and nodes.
namespace GameClientLibUtil {

std::shared_ptr<engine::Node> seekChildByName(engine::Node* root, const std::string& name);
template <typename T>
std::shared_ptr<T> seekChildByName(engine::Node* root, const std::string& name) {
    return std::dynamic_pointer_cast<T>(seekChildByName(root, name));
}

// Lays the view's children out in an even grid of cells of the template's
// size. Answers the inner container's size ("Horizontally": rows scrolling up
// and down, "Vertically": columns scrolling sideways); a scroll view lays out
// its inner container's children and is given that size too. Any other
// direction does nothing and answers nothing.
std::optional<engine::Size> alignItemsWithAverage(engine::Node* view, const engine::Node* cellTemplate,
                                                  const std::string& direction, int perLine,
                                                  std::optional<float> gap = std::nullopt, float scale = 1.05f);

void setAllChildCascadeColorAndCascadeOpacityEnabled(engine::Node* node);
void copyLayoutComponent(engine::ui::LayoutComponent* target, const engine::ui::LayoutComponent* source);

// The image multiplied by the mask's alpha, drawn into a render target of the
// mask's size. Like every target's picture it is shown right way up by a
// sprite flipped vertically. Nothing when either image is missing.
std::shared_ptr<engine::Texture2D> circleTexture(const std::string& imagePath, const std::string& maskPath);
std::shared_ptr<engine::Sprite> createCircleSprite(const std::string& imagePath, const std::string& maskPath);

// Hooks a plain layer or panel wants on its node's notices; each is called only
// when given, and never once the node is gone.
struct NodeEventHooks {
    std::function<void()> onEnter;
    std::function<void()> onExit;
    std::function<void()> onEnterTransitionFinish;
};
void registerNodeEvent(const std::shared_ptr<engine::Node>& node, NodeEventHooks hooks);
// A keyboard listener bound to the node that calls onKeyBack on a back-key release.
std::shared_ptr<engine::EventListenerKeyboard> registerKeyBackEvent(const std::shared_ptr<engine::Node>& node,
                                                                    std::function<void(engine::Event*)> onKeyBack);

// One indicator at a time, held by the hall context (none without one). It
// counts as shown only while it is alive and still inside the parent it was
// put on.
void showWaitingLayer(const std::shared_ptr<engine::Node>& parent, bool show);
std::shared_ptr<native::WaitingLayer> shownWaitingLayer();

// A screen the player asked for that this build cannot make: the log line
// given, and the toast of a feature still to come, so the tap is answered.
void reportUnavailableScreen(const std::string& logLine);

bool ExchangeGameRoom(std::optional<int> roomId);
void showPreRechargeLayer(bool inGame = false);

// Whether an in-app web page may be shown: https on a host of the configured
// maker addresses (and loopback when tests allow it: the switch is the hall
// context's and ends with it). A refusal is logged.
bool isWebPageAllowed(const std::string& url);
void setWebPageLoopbackAllowed(bool allowed);

}  // namespace GameClientLibUtil

// The widgets of a list's row (or a grid's cell) by name, found below it; a
// row that lacks one is left as it is.
namespace RowWidgets {
template <typename W, typename Row>
std::shared_ptr<W> child(const std::shared_ptr<Row>& row, const char* name) {
    return GameClientLibUtil::seekChildByName<W>(row.get(), name);
}
void setText(const std::shared_ptr<engine::ui::Widget>& row, const char* name, const std::string& text);
void setShown(const std::shared_ptr<engine::ui::Widget>& row, const char* name, bool shown);
}  // namespace RowWidgets

}  // namespace hall
