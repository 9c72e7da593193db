#pragma once

#include <memory>
#include <string>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/core/ScreenContracts.h"

namespace engine {
class Event;
namespace ui {
class Button;
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace engine

namespace native {
class GameTreeNode;
}

namespace hall {

class HallEventArgs;

// The room list of one game, laid over the hall: a button per room in rows
// of three, quick start and back. Despite its name a layer, not a scene.
class RoomScene : public engine::Layer, public RoomSceneContract {
public:
    using NodePtr = std::shared_ptr<native::GameTreeNode>;

    static std::shared_ptr<RoomScene> create();
    const char* getTypeName() const override { return "RoomScene"; }

    void setGameTreeNodeInfo(int gameId, NodePtr gameNode) override;
    void hideBackBtn() override;

    void onEnter() override;
    void onExit() override;
    void onKeyBack(engine::Event* event);
    void onGameRoomBtnClickEvent(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node);
    void onGameBoxBtnClickEvent(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node);
    void onQuickStartBtnClickEvent();

    // True when the node is shown on this app channel.
    static bool isGameTreeHide(const std::string& blackChannel, const std::string& channel);

    int gameId() const { return _gameId; }
    const std::shared_ptr<engine::ui::ScrollView>& roomScrollView() const { return _roomScrollView; }
    const std::shared_ptr<engine::ui::Button>& backBtn() const { return _backBtn; }
    bool isClosing() const { return _closing; }

private:
    void build();
    void onQueryRoomsOpened();
    void showDownload(int z);

    ScreenKit _kit{this};
    std::shared_ptr<engine::ui::Button> _quickStartBtn, _backBtn;
    std::shared_ptr<engine::Node> _panelContainer;
    std::shared_ptr<engine::ui::Widget> _roomBtnExample;
    std::shared_ptr<engine::ui::ScrollView> _roomScrollView;
    int _gameId = 0;
    NodePtr _gameNode;
    NodePtr _roomNode;
    bool _closing = false;
};

}  // namespace hall
