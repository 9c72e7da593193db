#pragma once

#include <memory>

#include "baohuang/views/CCSLayerLoaderBase.h"
#include "baohuang/views/TableLayerRules.h"

namespace engine::ui {
class Button;
class Widget;
}  // namespace engine::ui

namespace baohuang {

// The table's drop-down menu (auto-play, exit, sound settings, tasks) and
// the back key, with the exit confirmations of plain and box tables.
class GameSetLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameSetLayer.csb";
    static constexpr const char* kButtonSound = "sound/button.mp3";
    static constexpr const char* kTaskCentre = "hall.uibehave_3.ui.TaskLayer";

    static std::shared_ptr<GameSetLayer> create() { return CCSLayerLoaderBase::create<GameSetLayer>(); }
    const char* getTypeName() const override { return "GameSetLayer"; }

    void openMenu();
    void closeMenu();
    bool isMenuOpen() const;
    void onBtnExitClickBack();
    // The table as the exit confirmation sees it now.
    TableLayerRules::ExitState exitState() const;
    bool dismissFlag() const { return _dismissbox; }

protected:
    GameSetLayer() = default;
    friend class CCSLayerLoaderBase;
    void onMemberAsigned() override;
    void onLinkBtnCallBack() override;
    void onNodeLoaded() override;
    void registEvent() override;

private:
    void onAutoBtnClick();
    void onSetBtnClick();
    void onTaskBtnClick();
    void onExitConfirmed(TableLayerRules::ExitRow shown, bool dismissed);

    std::shared_ptr<engine::ui::Button> _btnDown, _btnUp, _btnAuto, _btnExit, _btnSet, _btnTask;
    std::shared_ptr<engine::ui::Widget> _setBg, _touchLayer;
    bool _dismissbox = false;
};

}  // namespace baohuang
