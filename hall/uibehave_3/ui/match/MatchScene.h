#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/core/ScreenContracts.h"

namespace engine {
class Event;
namespace ui {
class Button;
class ListView;
class TextAtlas;
class Widget;
}  // namespace ui
}  // namespace engine

namespace native {
class GameTreeNode;
class RoomInfo;
}  // namespace native

namespace hall {

class MatchRoomDaemon;

// The match list, laid over the hall: one row per followed match room with
// its title, logo, players signed up, fee, date and sign-up state. A tap
// signs up for a match or enters it through the room's daemon. Despite its
// name a layer, not a scene.
class MatchScene : public engine::Layer, public MatchSceneContract {
public:
    using NodePtr = std::shared_ptr<native::GameTreeNode>;

    static std::shared_ptr<MatchScene> create();
    const char* getTypeName() const override { return "MatchScene"; }

    void setTreeNodeInfo(NodePtr node) override;
    void onEnter() override;
    void onExit() override;
    void onKeyBack(engine::Event* event);
    // A tap on a row or its button: the daemon of that row's room.
    void onSignBtnClickEvent(int64_t roomId);
    void onAddWealthBtnClick();
    void onBackBtnClick() { onKeyBack(nullptr); }

    // The row of a room, or none.
    std::shared_ptr<engine::ui::Widget> rowOf(int64_t roomId) const;
    const std::shared_ptr<engine::ui::ListView>& matchList() const { return _matchList; }
    bool isClosing() const { return _closing; }
    void setServerTime(int64_t epoch) { _serverTime = epoch; }

private:
    void build();
    void fillRow(const std::shared_ptr<engine::ui::Widget>& row, const native::RoomInfo& room);
    void setSignPicture(int64_t roomId, const char* path);
    void showBalance();
    std::shared_ptr<MatchRoomDaemon> daemonOf(int64_t roomId) const;
    void onMatchLoginSuccess(const std::shared_ptr<native::RoomInfo>& room);
    void onMatchSignSuccess(const std::shared_ptr<native::RoomInfo>& room);
    void onRoomInfoUpdated(const std::shared_ptr<native::RoomInfo>& room);
    void onMatcherCountChanged(const std::shared_ptr<native::RoomInfo>& room, int64_t count);

    ScreenKit _kit{this};
    std::shared_ptr<engine::ui::Button> _backBtn, _addWealthBtn;
    std::shared_ptr<engine::ui::Widget> _wanImg, _yiImg;
    std::shared_ptr<engine::ui::TextAtlas> _wealthAtlas;
    std::shared_ptr<engine::ui::ListView> _matchList;
    std::shared_ptr<engine::ui::Widget> _rowModel;
    std::map<int64_t, std::shared_ptr<engine::ui::Widget>> _rows;
    NodePtr _treeNode;
    std::optional<int64_t> _serverTime;
    bool _closing = false;
};

}  // namespace hall
