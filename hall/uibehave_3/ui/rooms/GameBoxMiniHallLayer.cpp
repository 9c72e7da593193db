/*
 * Builds the small private-room menu and turns each button press into one dialog on the running
 * scene, after which the menu animates itself away. The create, join and list handlers test
 * _closing first, so a second press during the close animation opens nothing. Create and join
 * construct their dialog directly, while the box lists are made by name through the module
 * registry, because that screen may be absent from a build. The layer registers itself in the same
 * registry, taking a game id.
 */
#include "hall/uibehave_3/ui/rooms/GameBoxMiniHallLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/ui/rooms/GameBoxLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/Runtime.h"

namespace hall {

namespace AE = AnalyticsEventDefineConstants;

namespace {
// Logging is skipped when no native runtime exists, so the buttons still work without one.
void logUsage(const char* event) {
    if (native::Runtime::current()) native::theAnalyticsMgr().LogEvent(event, GameBoxMiniHallLayer::kPage, 0);
}

std::shared_ptr<engine::Scene> runningScene() { return engine::Director::getInstance()->getRunningScene(); }
}  // namespace

void GameBoxMiniHallLayer::onCreate(int gameId) {
    _gameId = gameId;
    _rootNode = loadFullWindowLayout(kLayout);
    require<engine::ui::Widget>("bg_img");
    wire(require<engine::ui::Button>("create_game_box_btn"), &GameBoxMiniHallLayer::onCreateBtnClick);
    wire(require<engine::ui::Button>("join_game_box_btn"), &GameBoxMiniHallLayer::onJoinBtnClick);
    wire(require<engine::ui::Button>("game_box_record_btn"), &GameBoxMiniHallLayer::onRecordBtnClick);
    wire(require<engine::ui::Button>("game_box_list_btn"), &GameBoxMiniHallLayer::onListBtnClick);
    // Closing makes no click sound.
    std::weak_ptr<GameBoxMiniHallLayer> weak = std::static_pointer_cast<GameBoxMiniHallLayer>(shared_from_this());
    // The layer owns this button through its layout, so a strong capture would form a cycle and
    // neither would be freed.
    require<engine::ui::Button>("close_btn")->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->closeNow();
    });
}

void GameBoxMiniHallLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

void GameBoxMiniHallLayer::onCreateBtnClick() {
    if (_closing) return;
    logUsage(AE::ANALYTICS_EVENT_ID_CREATE_BOX);
    auto dialog = GameBoxLayer::createWithData(0);
    // Set before the dialog joins the scene, so it is already restricted to this game when it
    // appears.
    dialog->setGameList({_gameId});
    // On the scene, not on the mini hall, so the dialog outlives it.
    if (auto scene = runningScene()) scene->addChild(dialog);
    closeNow();
}

void GameBoxMiniHallLayer::onJoinBtnClick() {
    if (_closing) return;
    logUsage(AE::ANALYTICS_EVENT_ID_JOIN_BOX);
    if (auto scene = runningScene()) scene->addChild(GameBoxLayer::createWithData(1));
    closeNow();
}

void GameBoxMiniHallLayer::onRecordBtnClick() { openBoxList(1, AE::ANALYTICS_EVENT_ID_RECORD_LIST); }

void GameBoxMiniHallLayer::onListBtnClick() { openBoxList(0, AE::ANALYTICS_EVENT_ID_CREATED_BOX_LIST); }

void GameBoxMiniHallLayer::openBoxList(int page, const char* event) {
    if (_closing) return;
    logUsage(event);
    const std::string module = std::string(UIBehave) + ".ui.GameBoxListLayer";
    auto& registry = engine::ModuleRegistry::instance();
    auto scene = runningScene();
    // Returning here skips closeNow, so the menu stays open and its other buttons remain usable.
    // The press has already been logged.
    if (!registry.exists(module) || !scene) {
        GameClientLibUtil::reportUnavailableScreen("GameBoxMiniHallLayer: " + module + " is not part of this build; no box list opens");
        return;
    }
    if (auto dialog = registry.create<engine::Node>(module, page)) scene->addChild(dialog);
    closeNow();
}

void GameBoxMiniHallLayer::onClose() { closeNow(); }

void GameBoxMiniHallLayer::closeNow() {
    // Later calls stop here, so the animation and the removal start once.
    if (_closing) return;
    _closing = true;
    runCloseAnimationAndRemove(_rootNode);
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.GameBoxMiniHallLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return GameBoxMiniHallLayer::createWithData(engine::moduleArg<int>(a, 0, 0));
});

}  // namespace hall
