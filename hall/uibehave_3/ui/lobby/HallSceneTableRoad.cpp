// The hall's roads towards a table: a tap on a game, a room, a match
// category or the box, the update check in front of every entry, and the
// download progress on the tapped button. The tap that takes a road has
// played its click already; a road plays none of its own.

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/lobby/HallScene.h"
#include "hall/uibehave_3/ui/lobby/HeadInfoLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/ConfigMgr.h"
#include "native/ObjectMgr.h"
#include "native/PlazaController.h"
#include "native/Records.h"
#include "native/RoomController.h"
#include "native/Runtime.h"

namespace hall {

namespace {

constexpr const char* kMatchListModule = "hall.uibehave_3.ui.MatchScene";
constexpr const char* kDownloadModule = "hall.uibehave_3.ui.DownloadProgressLayer";

// Gate for the roads that reach the native controllers or the hall's managers; a road that finds
// either side missing returns without a message.
bool ready() { return native::Runtime::current() && HallContext::current(); }

// The dialog hangs on the running scene, not on the hall's own root. With no scene or no
// registered module the call does nothing.
void showDownloadDialog(int gameId) {
    auto& registry = engine::ModuleRegistry::instance();
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !registry.exists(kDownloadModule)) return;
    if (auto dialog = registry.create<engine::Node>(kDownloadModule, engine::Color4B(0, 0, 0, 0), gameId))
        scene->addChild(dialog);
}

}  // namespace

// The order of the tests matters: a pending update comes first, then direct entry for a fast-start
// app, and only then the room list.
void HallScene::onGameBtnClickEvent(const std::shared_ptr<engine::ui::Widget>& button, int gameId,
                                    const NodePtr& node) {
    if (!button || !ready()) return;
    engine::cclog("GameBtnClicked " + std::to_string(gameId));
    auto& pc = native::thePlazaController();
    pc.setSelectGameId(gameId);
    // A false answer means the game can't be entered yet. The button is filed under its game id,
    // where onGameAppUpdateStatusChanged() looks it up to draw the progress.
    if (!theVeskClientLogic().checkUpdateGame(gameId)) {
        _updateGames.emplace(gameId, button);  // the first button keeps the progress
        return;
    }
    // A fast-start app for which no room is found falls through to the room list.
    if (auto app = pc.getGameAppInfo(gameId); app && app->IsFastStartApp()) {
        if (auto room = theVeskClientLogic().fastStartGame(node)) {
            native::theRoomController().EnterRoom(room);
            return;
        }
    }
    // Null and empty both count as no last room; with anything else in lastRoom the list stays
    // closed.
    const auto& last = theHallDataMgr().lastRoom;
    if (!last.is_null() && !last.empty()) return;
    auto list = makeRoomList(gameId, node);
    if (!list) return;
    _rootUI->addChild(list);
    _roomScene = list;
    runUpDownAniAndAddChild({_belowPanel}, {_headPanel, _backBtn}, _gamePanel, list);
}

void HallScene::onRoomBtnClick(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node) {
    engine::cclog("============>>RoomBtnClick");
    if (!button || !ready()) return;
    // The game id comes from the room's own record, since the tap brings only the tree node. A
    // node without a record ends here, before the selected game changes.
    auto room = native::theScriptMgr().GetRoomInfoPtr(node);
    if (!room) return;
    const int gameId = room->GetGameId();
    native::thePlazaController().setSelectGameId(gameId);
    if (theVeskClientLogic().checkUpdateGame(gameId)) {
        native::theRoomController().TryEnterRoom(node);
    } else {
        _updateGames.emplace(gameId, button);
    }
}

void HallScene::onMatchBtnClick(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node) {
    if (!button) return;
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(kMatchListModule)) {
        GameClientLibUtil::reportUnavailableScreen(std::string("HallScene: ") + kMatchListModule + " is not part of this build; no match list opens");
        return;
    }
    auto list = registry.create<engine::Node>(kMatchListModule);
    // The list must take the node before it joins the scene, and the contract is the only way to
    // pass it. A module that doesn't implement the contract is dropped without a report.
    auto contract = std::dynamic_pointer_cast<MatchSceneContract>(list);
    if (!contract) return;
    contract->setTreeNodeInfo(node);
    _rootUI->addChild(list);
    // The swap shows before it hides, so the lower panel ends hidden.
    runUpDownAniAndAddChild({_belowPanel}, {_headPanel, _belowPanel, _upperPanel, _trumpetPanel, _backBtn}, _gamePanel,
                            list);
}

void HallScene::onGameBoxBtnClick() {
    if (!ready()) return;
    // Logged before the branches, so a tap counts whichever road follows, even when no game node
    // is found below.
    native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_GOTO_GAMEBOX, "hall_scene", 0);
    auto& cfg = native::theConfigMgr();
    if (cfg.GetUInt32Config(ConfigUInt32Values::CONFIG_UINT32_UI_BEHAVE) == UIBehaveType::UI_BEHAVE_LUA) {
        gotoGameBoxScene();
        return;
    }
    const int gameId = cfg.GetGameId();
    auto game = native::theObjectMgr().GetGame(gameId);
    auto node = game ? game->GetGameTreeNode() : nullptr;
    if (!node) return;
    native::thePlazaController().setSelectGameId(gameId);
    if (theVeskClientLogic().checkUpdateGame(gameId)) {
        native::theRoomController().FastStartGame(node);
    } else {
        // This tap hands over no button that could carry a progress bar, so the download shows in
        // a dialog and _updateGames gets no entry.
        showDownloadDialog(gameId);
    }
}

// Moves the bar on the button filed for this game. For example, status 1 at 40 percent shows the
// frame and sets the bar to 40; a later status 2 or 3 hides the frame and drops the entry. Other
// statuses change nothing, and games without an entry are ignored.
void HallScene::onGameAppUpdateStatusChanged(const std::shared_ptr<native::GameAppInfo>& info) {
    if (!info) return;
    const auto it = _updateGames.find(info->GetGameId());
    if (it == _updateGames.end() || !it->second) return;
    auto frame = GameClientLibUtil::seekChildByName(it->second.get(), "loadingbar_bg");
    if (!frame) return;
    const int status = info->GetUpdateStatus();
    if (status == 2 || status == 3) {
        frame->setVisible(false);
        // Dropping the entry lets the next tap file its own button, because emplace() leaves an
        // existing entry alone. The iterator is dead after this line.
        _updateGames.erase(it);
    } else if (status == 1) {
        frame->setVisible(true);
        if (auto bar = GameClientLibUtil::seekChildByName<engine::ui::LoadingBar>(frame.get(), "loadingbar"))
            bar->setPercent(static_cast<float>(info->GetUpdatePercent()));
    }
}

}  // namespace hall
