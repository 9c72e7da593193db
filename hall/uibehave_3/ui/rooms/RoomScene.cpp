/*
 * Shows the rooms of one game as buttons in a scroll view and sends a press on to room entry, the
 * private-room menu, the relief offer or the download screen. create makes the controls;
 * setGameTreeNodeInfo must follow, since it supplies the game id and node and clones the buttons
 * from the template that build kept. Between onEnter and onExit the layer also listens on the
 * hall's event bus. Going back runs through onKeyBack, which acts once and leaves the transition
 * to the hall scene.
 */
#include "hall/uibehave_3/ui/rooms/RoomScene.h"

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/VeskAppHelper.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/lobby/HallRules.h"
#include "hall/uibehave_3/ui/lobby/HallScene.h"
#include "hall/uibehave_3/ui/lobby/HeadInfoLayer.h"
#include "hall/uibehave_3/ui/rooms/RoomRules.h"
#include "native/AnalyticsMgr.h"
#include "native/ConfigMgr.h"
#include "native/Defines.h"
#include "native/Myself.h"
#include "native/ObjectMgr.h"
#include "native/PlazaController.h"
#include "native/RoomController.h"
#include "native/Types.h"
#include "native/Runtime.h"

namespace hall {

namespace {
namespace GD = native::GameDefine;

// False without a native runtime, so the back key is then registered as it is for a hall with
// several games.
bool onlyGame() { return native::Runtime::current() && native::theConfigMgr().IsOnlyGame(); }

// Null when the running scene is of another type; onKeyBack then removes the layer without a
// transition.
std::shared_ptr<HallScene> runningHall() {
    return std::dynamic_pointer_cast<HallScene>(engine::Director::getInstance()->getRunningScene());
}
}  // namespace

// build calls shared_from_this, which needs an owning shared_ptr, so it runs here and not in the
// constructor.
std::shared_ptr<RoomScene> RoomScene::create() {
    auto layer = std::make_shared<RoomScene>();
    layer->init();
    layer->build();
    return layer;
}

// True means the channel is not on the black list, and roomButtonKind takes the result as
// shownOnChannel. For a list that splits into a and b, channel a gives false and channel c gives
// true.
bool RoomScene::isGameTreeHide(const std::string& blackChannel, const std::string& channel) {
    for (const auto& c : HallRules::splitChannels(blackChannel))
        if (c == channel) return false;
    return true;
}

void RoomScene::build() {
    if (!onlyGame()) {
        std::weak_ptr<RoomScene> weak = std::static_pointer_cast<RoomScene>(shared_from_this());
        GameClientLibUtil::registerKeyBackEvent(shared_from_this(), [weak](engine::Event* e) {
            if (auto self = weak.lock()) self->onKeyBack(e);
        });
    }
    engine::cclog("RoomScene::init begin");
    auto root = _kit.loadLayout("ui/ui_3/room_layer.csb");
    // Without its layout the list still opens, empty, with stand-ins for its
    // controls, so that the back key can close it.
    if (_kit.errorCount() > 0) engine::cclog(" RoomScene::init: pLayerUI is nil.");
    _kit.addFullWindow(root);

    _quickStartBtn = _kit.require<engine::ui::Button>("fast_start_btn");
    std::weak_ptr<RoomScene> weak = std::static_pointer_cast<RoomScene>(shared_from_this());
    // Quick start and the room buttons make no click sound of their own.
    _quickStartBtn->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) self->onQuickStartBtnClickEvent();
    });
    auto ani = _kit.require<engine::Node>("fast_start_ani");
    // The timeline is found under the node's own tag and loops from frame 0. When there is none,
    // the cast gives null and the node stays still.
    if (auto tl = std::dynamic_pointer_cast<engine::cocostudio::timeline::ActionTimeline>(
            ani->getActionByTag(ani->getTag())))
        tl->gotoFrameAndPlay(0, true);
    _backBtn = _kit.require<engine::ui::Button>("back_btn");
    _backBtn->setEnabled(true);
    _backBtn->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) {
            // The sound belongs to this button; the back key and the bus event reach onKeyBack
            // directly and stay silent.
            playClickSound();
            self->onKeyBack(nullptr);
        }
    });
    _panelContainer = _kit.require<engine::Node>("mid_bg_img");
    auto example = _kit.require<engine::ui::Widget>("room_btn_example");
    // The copy serves as the template for the room buttons, their names and their alignment. The
    // original leaves the layout so that it does not show up as a room itself.
    _roomBtnExample = example->cloneWidget();
    example->removeFromParent();
    _roomScrollView = _kit.require<engine::ui::ScrollView>("room_scrollView");
}

void RoomScene::hideBackBtn() { _backBtn->setVisible(false); }

void RoomScene::setGameTreeNodeInfo(int gameId, NodePtr gameNode) {
    _gameId = gameId;
    _gameNode = std::move(gameNode);
    if (auto title = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(_panelContainer.get(), "title_img")) {
        title->loadTexture(RoomRules::gameTitlePicture(gameId));
        title->ignoreContentAdaptWithSize(true);
    }
    // The method can run again for another game: the old buttons go first, and touch is switched
    // back on because a short list turns it off at the end.
    _roomScrollView->removeAllChildren();
    _roomScrollView->setScrollBarEnabled(false);
    _roomScrollView->setTouchEnabled(true);
    // Without a node or a native runtime the list stays empty, with the title already set.
    if (!_gameNode || !native::Runtime::current()) return;
    native::thePlazaController().getGameAppInfo(_gameNode->GetData());
    const std::string channel = HallContext::current() ? theVeskAppHelper().getAppChannel() : std::string();

    std::weak_ptr<RoomScene> weak = std::static_pointer_cast<RoomScene>(shared_from_this());
    size_t count = 0;
    for (size_t i = 0; i < _gameNode->GetChildCount(); ++i) {
        NodePtr node = _gameNode->GetChild(i);
        if (!node) continue;
        auto room = native::theScriptMgr().GetRoomInfoPtr(node);
        const auto kind = RoomRules::roomButtonKind(*node, room.get(), isGameTreeHide(node->GetBlackChannel(), channel));
        // Past this line room is not null, because roomButtonKind gives None without one. The
        // cases below rely on that when they read it unchecked.
        if (kind == RoomRules::RoomButton::None) continue;
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(_roomBtnExample->cloneWidget());
        if (!button) continue;
        // Each cell is named by its record, so a player's road can tell them apart.
        button->setName(_roomBtnExample->getName() + "_" + std::to_string(room ? room->GetId() : node->GetId()));
        auto text = GameClientLibUtil::seekChildByName<engine::ui::Text>(button.get(), "text");
        auto baseText = GameClientLibUtil::seekChildByName<engine::ui::Text>(button.get(), "base_text");
        auto badge = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(button.get(), "activity_img");
        if (badge) badge->setVisible(false);
        // The button stores its listener, so capturing the button strongly would make it keep
        // itself alive. The node is captured strongly, so it is still there when the press comes.
        std::weak_ptr<engine::ui::Button> weakButton = button;
        switch (kind) {
            case RoomRules::RoomButton::FriendRoom:
                if (text) text->setVisible(false);
                if (baseText) baseText->setVisible(false);
                button->loadTextureNormal("images/Room3/room_friend.png");
                button->addClickEventListener([weak, weakButton, node](engine::ui::Widget*) {
                    if (auto self = weak.lock()) self->onGameBoxBtnClickEvent(weakButton.lock(), node);
                });
                break;
            case RoomRules::RoomButton::Room:
                if (text) text->setString(room->GetDisplayField2());
                if (baseText) baseText->setString(room->GetDisplayField1());
                button->loadTextureNormal(RoomRules::roomPicture(node->GetUiBehaveId()));
                button->addClickEventListener([weak, weakButton, node](engine::ui::Widget*) {
                    if (auto self = weak.lock()) self->onGameRoomBtnClickEvent(weakButton.lock(), node);
                });
                break;
            case RoomRules::RoomButton::Station:
                // A station takes the player into its own room, by the same
                // road as a room button: a button never does nothing.
                button->loadTextureNormal(RoomRules::roomPicture(node->GetUiBehaveId()));
                button->addClickEventListener([weak, weakButton, node](engine::ui::Widget*) {
                    if (auto self = weak.lock()) self->onGameRoomBtnClickEvent(weakButton.lock(), node);
                });
                break;
            case RoomRules::RoomButton::None: break;
        }
        // Private rooms and plain rooms can both carry a badge, stations cannot. It stays hidden
        // when the room has no option or the picture file does not exist.
        if (badge && node->GetType() == GD::GTI_ROOM) {
            const std::string file = RoomRules::roomBadge(room->GetId(), node->GetOption());
            if (!file.empty() && engine::FileUtils::getInstance().isFileExist(file)) {
                badge->loadTexture(file);
                badge->setVisible(true);
            }
        }
        _roomScrollView->addChild(button);
        ++count;
    }
    // Only buttons really added are counted: eight children of which two get no button make 6,
    // which does not scroll, while a seventh button keeps scrolling on.
    if (count <= RoomRules::kRoomsWithoutScroll) _roomScrollView->setTouchEnabled(false);
    GameClientLibUtil::alignItemsWithAverage(_roomScrollView.get(), _roomBtnExample.get(), "Horizontally", 3, 5.0f,
                                             1.15f);
    // Stored as a pair of game id and node id. onKeyBack sets it back to null, whereas onExit
    // leaves it alone, so only going back forgets the room.
    if (HallContext::current()) theHallDataMgr().lastRoom = nlohmann::json::array({gameId, _gameNode->GetId()});
}

void RoomScene::onEnter() {
    engine::Layer::onEnter();
    if (!HallContext::current()) return;
    auto& bus = theHallEventMgr();
    if (!onlyGame()) bus.send(HallEventType::EVENT_ROOM_BACK_HALL, int64_t(2));
    std::weak_ptr<RoomScene> weak = std::static_pointer_cast<RoomScene>(shared_from_this());
    // Both handlers are registered with this layer as their owner, the same key onExit passes to
    // removeUiHandler. They capture it weakly, so the bus does not keep a closed list alive.
    bus.registerUiHandler(HallEventType::EVENT_RECEIVE_GAME_TREE_BEFORE, shared_from_this(),
                          [weak](const HallEventArgs&) {
                              if (auto self = weak.lock()) self->onKeyBack(nullptr);
                          });
    bus.registerUiHandler(HallEventType::EVENT_QUERY_ROOMS_OPENED, shared_from_this(), [weak](const HallEventArgs&) {
        if (auto self = weak.lock()) self->onQueryRoomsOpened();
    });
}

void RoomScene::onExit() {
    if (HallContext::current()) {
        theHallEventMgr().send(HallEventType::EVENT_ROOM_BACK_HALL, int64_t(1));
        // Done while the layer is still owned, since shared_from_this would fail in a destructor.
        theHallEventMgr().removeUiHandler(shared_from_this());
    }
    engine::Layer::onExit();
}

void RoomScene::onQueryRoomsOpened() {
    // The runtime reports the queried rooms without naming one; with no room
    // chosen there is nothing to enter.
    if (!_roomNode) {
        engine::cclog("RoomScene: the queried rooms are open, but no room was chosen; nothing is entered");
        return;
    }
    native::theRoomController().TryEnterRoom(_roomNode);
}

// The back button, the back key and the bus event can all arrive during the transition; _closing
// lets the first one through and drops the rest. The event itself is not used, so callers may pass
// null.
void RoomScene::onKeyBack(engine::Event*) {
    if (_closing) return;
    _closing = true;
    _backBtn->setEnabled(false);
    if (HallContext::current()) theHallDataMgr().lastRoom = nlohmann::json();
    auto hall = runningHall();
    // Compared first, so that a different room screen the hall may hold by now is not dropped.
    if (hall && hall->_roomScene.get() == this) hall->_roomScene.reset();
    std::weak_ptr<RoomScene> weak = std::static_pointer_cast<RoomScene>(shared_from_this());
    std::weak_ptr<HallScene> weakHall = hall;
    // The hall's transition runs on the next frame.
    scheduleOnce(
        [weak, weakHall](float) {
            // Either object can be gone by the time this runs, so both are locked again. A missing
            // layer needs nothing more, and a missing hall means plain removal.
            auto self = weak.lock();
            if (!self) return;
            auto hall = weakHall.lock();
            if (!hall) {
                self->removeFromParent();
                return;
            }
            HallScene::NodeList show{hall->_belowPanel};
            // The control that comes back depends on the hall's depth: with depth 0 or none
            // recorded it is the head panel, deeper down it is the hall's back button.
            if (!hall->_treeDeep || *hall->_treeDeep == 0) {
                show.push_back(hall->_headPanel);
            } else {
                show.push_back(hall->_backBtn);
            }
            show.push_back(hall->_gamePanel);
            hall->runUpDownAniAndAddChild(show, {}, self, hall->_gamePanel, [weak] {
                // The parent is tested because the layer may already have been detached when the
                // animation ends.
                if (auto s = weak.lock(); s && s->getParent()) s->removeFromParent();
            });
        },
        0.0f, "room_scene_close");
}

// Serves room and station buttons alike. The press is logged before the later checks, so one that
// ends in a download or a relief offer is counted too. The order then matters: the game must be up
// to date before relief is considered, and entry comes last.
void RoomScene::onGameRoomBtnClickEvent(const std::shared_ptr<engine::ui::Widget>&, const NodePtr& node) {
    if (_gameId == 0 || !node || !native::Runtime::current()) return;
    auto room = native::theScriptMgr().GetRoomInfoPtr(node);
    const std::string roomId = std::to_string(room ? room->GetId() : 0);
    const std::string uiBehave = std::to_string(node->GetUiBehaveId());
    engine::cclog("RoomId=" + roomId + ",UiBehaveId=" + uiBehave);
    native::StrStrMap params;
    params.insert({"RoomId", roomId});
    params.insert({"UiBehaveId", uiBehave});
    native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_ROOMBTN_CLICKED, params,
                                       "room_scene", 0);
    if (!HallContext::current()) return;
    if (!theVeskClientLogic().checkUpdateGame(_gameId)) {
        showDownload(10000);
        return;
    }
    const auto& data = theHallDataMgr();
    // The option being set means that relief is switched off, which is the sense
    // reliefOfferInstead expects in its first argument.
    const bool reliefOff = native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_RELIEF_WEALTH);
    // room is tested before its minimum score is read; without a record the relief rule is skipped
    // and entry is tried directly.
    if (room && RoomRules::reliefOfferInstead(reliefOff, data.reliefWealthInfo, native::theMyself().GetWealth(),
                                              data.BankWealth, room->GetMinScore())) {
        GameClientLibUtil::showPreRechargeLayer();
        return;
    }
    native::theRoomController().TryEnterRoom(node);
}

// The button and node are not used, because the private-room menu works for the whole game and
// needs only _gameId.
void RoomScene::onGameBoxBtnClickEvent(const std::shared_ptr<engine::ui::Widget>&, const NodePtr&) {
    if (native::Runtime::current())
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_CREATE_BOX, "hall_scene",
                                           0);
    playClickSound();
    const std::string module = std::string(UIBehave) + ".ui.GameBoxMiniHallLayer";
    auto& registry = engine::ModuleRegistry::instance();
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!registry.exists(module) || !scene) {
        GameClientLibUtil::reportUnavailableScreen("RoomScene: " + module + " is not part of this build; no private room opens");
        return;
    }
    // The high order draws the menu above children of the scene that have a lower one.
    if (auto dialog = registry.create<engine::Node>(module, _gameId)) scene->addChild(dialog, 10000);
}

void RoomScene::onQuickStartBtnClickEvent() {
    if (!_gameNode || !native::Runtime::current() || !HallContext::current()) return;
    // Set before the update check, so the chosen game is recorded whether a fast start or a
    // download follows.
    native::thePlazaController().setSelectGameId(_gameId);
    if (theVeskClientLogic().checkUpdateGame(_gameId)) {
        native::theRoomController().FastStartGame(_gameNode);
    } else {
        showDownload(0);
    }
}

// z is the dialog's order in the scene: a room press passes 10000, quick start passes 0. A missing
// module or scene ends the call without the report that the private-room press makes.
void RoomScene::showDownload(int z) {
    const std::string module = std::string(UIBehave) + ".ui.DownloadProgressLayer";
    auto& registry = engine::ModuleRegistry::instance();
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!registry.exists(module) || !scene) return;
    if (auto dialog = registry.create<engine::Node>(module, engine::Color4B(0, 0, 0, 0), _gameId))
        scene->addChild(dialog, z);
}

// The factory ignores its arguments, so whoever creates the screen by name still has to call
// setGameTreeNodeInfo to fill it.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.RoomScene", engine::Node,
                     [](const engine::ModuleArgs&) { return RoomScene::create(); });

}  // namespace hall
