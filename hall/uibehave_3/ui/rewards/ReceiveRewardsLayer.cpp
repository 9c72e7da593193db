/*
 * Shows a list of rewards batch by batch, each reward as a copy of one example cell taken from the
 * layout. onCreate keeps the list and the example and builds the first batch through iniRewards,
 * which ends by placing the cells. _showCount is the position in the list that iniRewards and
 * onClose share. Closing therefore has two meanings: while rewards remain it replaces the cells
 * with the next batch, and after the last batch it announces the end and removes the dialog. A tap
 * outside the panel takes the same path.
 */
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/event/Touch.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"

namespace hall {

namespace {

std::string wealthText(const nlohmann::json& entry) {
    if (!entry.is_object() || !entry.contains("wealth") || entry["wealth"].is_null()) return "0";
    const auto& w = entry["wealth"];
    if (w.is_string()) return w.get<std::string>();
    if (w.is_number_integer()) return std::to_string(w.get<int64_t>());
    if (w.is_number()) {
        const double d = w.get<double>();
        // Below 9e15 a double still holds each whole number exactly and fits in int64_t, so the
        // cast loses nothing.
        if (d == std::floor(d) && std::fabs(d) < 9e15) return std::to_string(static_cast<int64_t>(d));
        return w.dump();
    }
    return "0";
}

}  // namespace

void ReceiveRewardsLayer::onCreate(nlohmann::json rewards) {
    _rewards = std::move(rewards);
    _rootNode = loadFullWindowLayout("ui/ui_3/receive_rewards_layer.csb");
    _bg = require<engine::ui::Layout>("receive_rewards_panel");
    _rewardsScrollView = require<engine::ui::ScrollView>("rewards_scrollview");
    _rewardsScrollView->setScrollBarEnabled(false);
    _titleImg = require<engine::ui::ImageView>("title");
    auto example = require<engine::ui::Widget>("example");
    // Every cell is a copy of the example; what a cell shows must be in it.
    require<engine::ui::ImageView>("wealth_img");
    require<engine::ui::TextAtlas>("wealth_atlas");
    require<engine::ui::Text>("rewards_name");
    // The copy is kept apart from the scene as the template for later batches, while the original
    // leaves the layout so that it does not show as a reward itself.
    _exampleItem = example->cloneWidget();
    example->removeFromParent();
    iniRewards();
}

void ReceiveRewardsLayer::onEnter() {
    DialogBase::onEnter();
    // The dialog can be entered without a hall context, and then it opens without the sound.
    if (HallContext::current()) theAudioMgr().playMusic(AudioMgr::Sound::REWARDS);
}

void ReceiveRewardsLayer::onExit() {
    // From here on iniRewards and layoutSrollView return at once, since both need the template.
    _exampleItem.reset();
    DialogBase::onExit();
}

void ReceiveRewardsLayer::setTitleImg(const std::string& path) {
    // Lets the title take the size of the new picture instead of stretching it to the size set in
    // the layout.
    _titleImg->ignoreContentAdaptWithSize(true);
    _titleImg->loadTexture(path);
}

void ReceiveRewardsLayer::iniRewards() {
    // A list that is not an array shows no cells; onClose counts it as 0 rewards, so the first
    // close ends the dialog.
    if (!_rewards.is_array() || !_exampleItem) return;
    const int total = static_cast<int>(_rewards.size());
    const int last = std::min(_showCount + kBatch, total);
    // k restarts at 1 with each batch and sets the delay of the cell's entrance, while _showCount
    // runs on through the whole list.
    for (int k = 1; _showCount < last; ++k) {
        const auto& entry = _rewards[static_cast<size_t>(_showCount)];
        // Counted before the entry is looked at, so a malformed entry still uses up its place and
        // the loop and onClose both reach the end. Its cell shows the example's own picture and
        // name.
        ++_showCount;
        auto cell = _exampleItem->cloneWidget();
        cell->setName("reward_cell");
        if (entry.is_object() && entry.contains("img") && entry["img"].is_string()) {
            if (auto icon = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(cell.get(), "wealth_img")) {
                const bool ownSize =
                    entry.contains("ignoreImg") && entry["ignoreImg"].is_boolean() && entry["ignoreImg"].get<bool>();
                // Must be set on this copy before the texture is loaded; without the flag the icon
                // keeps the sizing it has in the example.
                if (ownSize) icon->ignoreContentAdaptWithSize(true);
                icon->loadTexture(entry["img"].get<std::string>());
            }
        }
        if (auto atlas = GameClientLibUtil::seekChildByName<engine::ui::TextAtlas>(cell.get(), "wealth_atlas"))
            atlas->setString("/" + wealthText(entry));
        if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
            if (auto name = GameClientLibUtil::seekChildByName<engine::ui::Text>(cell.get(), "rewards_name"))
                name->setString(entry["name"].get<std::string>());
        }
        auto glow = engine::CSLoader::createNode("animation/receive_rewards_ani_new_2.csb");
        auto timeline = engine::CSLoader::createTimeline("animation/receive_rewards_ani_new_2.csb");
        // The entrance depends on the glow: if either half of the animation fails to load, the
        // cell simply stands there at full size.
        if (glow && timeline) {
            glow->runAction(timeline);
            timeline->gotoFrameAndPlay(0);
            const auto size = cell->getContentSize();
            glow->setPosition(size.width / 2, size.height * 2 / 3);
            glow->setName("reward_glow");
            cell->addChild(glow, -255);
            // The zero-length scale hides the cell while it waits its turn. Cells start 0.3 s
            // apart, the first at once and the third after 0.6 s, and each then swings around full
            // size for 0.386 s before it settles at 1.0.
            cell->runAction(engine::Sequence::create(
                engine::ScaleTo::create(0, 0), engine::DelayTime::create(0.3f * static_cast<float>(k - 1)),
                engine::ScaleTo::create(0.168f, 1.3f), engine::ScaleTo::create(0.084f, 0.9f),
                engine::ScaleTo::create(0.062f, 1.04f), engine::ScaleTo::create(0.048f, 0.98f),
                engine::ScaleTo::create(0.024f, 1.0f)));
        }
        _rewardsScrollView->addChild(cell);
    }
    layoutSrollView();
}

// Places all cells now in the container, so the cells of an earlier batch must be gone before it
// runs. The template supplies the cell size, which is the same for all copies and is not affected
// by the entrance scaling.
void ReceiveRewardsLayer::layoutSrollView() {
    if (!_exampleItem) return;
    const auto view = _rewardsScrollView->getContentSize();
    const auto cellSize = _exampleItem->getContentSize();
    const auto& cells = _rewardsScrollView->getInnerChildren();
    const int n = static_cast<int>(cells.size());
    if (n * cellSize.width <= view.width) {
        // A strip of an earlier batch may have widened the container.
        _rewardsScrollView->setInnerContainerSize(view);
        _rewardsScrollView->setInnerContainerPosition(engine::Vec2::ZERO);
        // Centres the row, counting one gap fewer than cells. Three cells of 200 in a view of 1000
        // start at 200 minus one gap. With no cells the value goes unused.
        const float start = std::floor((view.width - n * cellSize.width - (n - 1) * kRowGap) / 2);
        // y = H - h / 2 is the height of the cell's middle: anchored there by
        // its left edge the cell fills the view's top; anchored by its lower
        // corner it would stand half above the view and be cut off.
        for (int i = 0; i < n; ++i) {
            auto& cell = cells[static_cast<size_t>(i)];
            cell->setAnchorPoint(engine::Vec2(0, 0.5f));
            cell->setPosition(start + i * (cellSize.width + kRowGap), view.height - cellSize.height / 2);
        }
        // The whole row fits in the view, so there is nothing to drag.
        _rewardsScrollView->setTouchEnabled(false);
    } else {
        GameClientLibUtil::alignItemsWithAverage(_rewardsScrollView.get(), _exampleItem.get(), "Vertically", 1);
    }
}

// Acts as "next" until the last reward has been shown. An empty list has 0 of 0 shown, so it
// closes at the first call.
void ReceiveRewardsLayer::onClose() {
    if (_finished) return;
    const int total = _rewards.is_array() ? static_cast<int>(_rewards.size()) : 0;
    if (_showCount >= total) {
        // Once only: a second tap in the same frame must not announce twice.
        _finished = true;
        // The event's listeners or the removal may let go of the last other reference to this
        // layer; the local one keeps it alive until the function returns.
        auto keep = shared_from_this();
        // Sent before the removal, so listeners run while the dialog is still in the scene.
        if (HallContext::current()) theHallEventMgr().sendUiHandler(HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK);
        removeFromParent();
        return;
    }
    // The layout counts every child of the container, so old cells left in place would be lined up
    // with the new ones.
    _rewardsScrollView->removeAllChildren();
    iniRewards();
}

void ReceiveRewardsLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    // A bounding box is expressed in the parent's coordinates, so the touch has to be converted
    // into the parent's space, not the panel's own.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

// Callers hand the colour and the reward list ("img", "wealth", "name",
// "ignoreImg" per entry); without them the dim and an empty list.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.ReceiveRewardsLayer", engine::Node, [](const engine::ModuleArgs& a) {
    // Both arguments are optional by position: the colour first, then the rewards. The default
    // list is an empty array, which opens a dialog without cells.
    return ReceiveRewardsLayer::create(engine::moduleArg<std::optional<engine::Color4B>>(a, 0, std::nullopt),
                                       engine::moduleArg<nlohmann::json>(a, 1, nlohmann::json::array()));
});

}  // namespace hall
