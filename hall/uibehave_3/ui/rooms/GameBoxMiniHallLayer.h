#pragma once

#include <memory>
#include <string>

#include "hall/common/DialogBase.h"

namespace hall {

// The small private-room hall of one game, opened from its room list: create
// (restricted to this game), join, round logs and my boxes. Each button opens
// its dialog on the running scene and closes the mini hall.
class GameBoxMiniHallLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/game_box_hall_layer_mini.csb";
    static constexpr const char* kPage = "game_box_hall_scene";

    static std::shared_ptr<GameBoxMiniHallLayer> createWithData(int gameId) {
        return DialogBase::create<GameBoxMiniHallLayer>(std::nullopt, gameId);
    }
    const char* getTypeName() const override { return "GameBoxMiniHallLayer"; }

    void onCreate(int gameId);
    void onEnter() override;
    void onClose() override;

    void onCreateBtnClick();
    void onJoinBtnClick();
    void onRecordBtnClick();
    void onListBtnClick();

    int gameId() const { return _gameId; }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    bool isClosing() const { return _closing; }

private:
    // Opens a box-list page (0 my boxes, 1 round logs) when that screen is built.
    void openBoxList(int page, const char* event);
    void closeNow();

    std::shared_ptr<engine::Node> _rootNode;
    int _gameId = 0;
    bool _closing = false;
};

}  // namespace hall
