#pragma once

#include <memory>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"

namespace engine::ui {
class ScrollView;
class Widget;
}  // namespace engine::ui

namespace native {
class GameTreeNode;
}

namespace hall {

// The drop-down game picker of single-game mode: one button per game of
// the hall; a pick points the hall's single room list at that game.
class MoreGameLayer : public engine::Layer {
public:
    using NodePtr = std::shared_ptr<native::GameTreeNode>;

    static std::shared_ptr<MoreGameLayer> create();
    const char* getTypeName() const override { return "MoreGameLayer"; }

    // Fills the hall's shared game lists when they are empty; the number of
    // their entries, games and categories alike.
    size_t getGameTreeNums();
    void onGameBtnClick(int gameId, const NodePtr& node);
    void loadIconAndTitle(engine::ui::Widget& button, int gameId, int64_t iconId);

    const std::shared_ptr<engine::ui::ScrollView>& scrollView() const { return _moreGameScrollView; }

private:
    void build();

    ScreenKit _kit{this};
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::ScrollView> _moreGameScrollView;
    std::shared_ptr<engine::ui::Widget> _gameBtnExample;
    engine::Size _gameBtnSize;
};

}  // namespace hall
