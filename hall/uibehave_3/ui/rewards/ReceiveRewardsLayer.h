/*
 * Declares a dialog that holds a JSON reward list and a running count of what has been shown,
 * beside the nodes it draws with. Callers build it through create, which hands the colour and the
 * list to DialogBase. SignInLayer and TaskLayer both prepare the list first, pass no colour and
 * add the result as their own child.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hall/common/DialogBase.h"

namespace engine::ui {
// Forward declarations are enough here, because the members hold these types by shared_ptr, which
// may name an incomplete type.
class ImageView;
class Layout;
class ScrollView;
class Widget;
}  // namespace engine::ui

namespace hall {

// The reward pop-up: shows a reward list three at a time; the tap after the
// last batch posts EVENT_RECEIVE_REWARD_BTN_CLICK and closes.
class ReceiveRewardsLayer : public DialogBase {
public:
    static constexpr int kBatch = 3;
    static constexpr float kRowGap = 50;

    static std::shared_ptr<ReceiveRewardsLayer> create(std::optional<engine::Color4B> colour,
                                                       nlohmann::json rewards = nlohmann::json::array()) {
        return DialogBase::create<ReceiveRewardsLayer>(colour, std::move(rewards));
    }

    void onCreate(nlohmann::json rewards);
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void setTitleImg(const std::string& path);
    void iniRewards();
    void layoutSrollView();

    int showCount() const { return _showCount; }
    const std::shared_ptr<engine::ui::ScrollView>& scrollView() const { return _rewardsScrollView; }
    // A reference into the layer, so it is good only while the layer lives.
    const nlohmann::json& rewards() const { return _rewards; }
    const std::shared_ptr<engine::ui::Layout>& panel() const { return _bg; }

private:
    nlohmann::json _rewards = nlohmann::json::array();
    int _showCount = 0;
    bool _finished = false;
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Layout> _bg;
    std::shared_ptr<engine::ui::ScrollView> _rewardsScrollView;
    std::shared_ptr<engine::ui::ImageView> _titleImg;
    std::shared_ptr<engine::ui::Widget> _exampleItem;
};

}  // namespace hall
