#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/base/Types.h"
#include "hall/common/WholeSceneBase.h"

namespace engine {
class Event;
namespace ui {
class Button;
class TextAtlas;
}  // namespace ui
}  // namespace engine

namespace hall {

class DialogBase;

// The private-room side's home: create, join, round logs and my boxes, the
// diamond and VB balances with their recharge buttons, the plug-in bars of
// the box hall and the speaker bar. Replaces the running scene; leaves for
// the hall by its go-to-hall buttons.
class GameBoxHallScene : public WholeSceneBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/game_box_hall_layer.csb";
    static constexpr const char* kModule = "hall.uibehave_3.ui.GameBoxHallScene";
    static constexpr const char* kPage = "game_box_hall_scene";
    static constexpr float kMoveTime = 0.2f;
    // The waiting indicator of an entry before the plaza's first sync gives
    // up after this long and goes back to the login scene.
    static constexpr float kSyncWaitSeconds = 30.0f;

    static std::shared_ptr<GameBoxHallScene> create() { return WholeSceneBase::create<GameBoxHallScene>(); }
    const char* getTypeName() const override { return "GameBoxHallScene"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionFinish() override;
    void onKeyBack(engine::Event* event) override;

    void onCreateBtnClick();
    void onJoinBtnClick();
    void onRecordBtnClick();
    void onListBtnClick();
    void onAddDiamondBtnClick();
    void onAddVbBtnClick();
    void onGotoHallBtnClick();
    void onAniPlayFinish();
    void handlePlazaInitFinished();
    void handleUserQueryGameProfile();
    void onUserUpdate();

    const std::shared_ptr<DialogBase>& maskLayer() const { return _maskLayer; }
    const nlohmann::json& firstRecharge() const { return _recharge; }

private:
    void runUpDownAniAndAddChild();
    void openBoxList(int page, const char* event);
    void refreshDiamond();
    void refreshVb();

    nlohmann::json _recharge;
    std::shared_ptr<DialogBase> _maskLayer;
    std::shared_ptr<engine::Node> _upperPanel, _belowPanel, _gameListPanel, _trumpetPanel;
    std::shared_ptr<engine::Node> _wanImg, _yiImg;
    std::shared_ptr<engine::ui::TextAtlas> _diamondAtlas, _wealthAtlas;
    engine::Vec2 _origUpPanelPos, _origBelowPanelPos;
    bool _leaving = false;
};

}  // namespace hall
