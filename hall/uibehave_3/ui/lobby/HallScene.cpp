/*
 * Builds the hall from its layout, brings it in with an animation and keeps its amounts current
 * while it is on stage. onCreate makes the panels and lays a mask over them. onEnter subscribes to
 * the hall's events, chooses between the single game's room list, the last visited room and the
 * hall page, and starts the animation; onAniPlayFinish then lifts the mask and starts the novice
 * guide. onExit takes the handlers off and lets go of the templates. Bars and further screens are
 * created by module name, so a missing one is reported and the hall goes on without it.
 */
#include "hall/uibehave_3/ui/lobby/HallScene.h"

#include <algorithm>

#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Scene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/event/Event.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/DialogBase.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/core/VeskAppHelper.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/lobby/HeadInfoLayer.h"
#include "hall/uibehave_3/ui/lobby/NoviceBootLayer.h"
#include "hall/uibehave_3/ui/speaker/TrumpetLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

namespace {

namespace GD = native::GameDefine;

// These screens are known here by name only. A wrong name still compiles and shows itself only
// when makeModule looks it up.
constexpr const char* kTopBarModule = "hall.uibehave_3.ui.plugin.PluginTopLayer";
constexpr const char* kBottomBarModule = "hall.uibehave_3.ui.plugin.PluginBottomLayer";
constexpr const char* kRechargeModule = "hall.uibehave_3.ui.RechargeScene";
constexpr const char* kMoreGameModule = "hall.uibehave_3.ui.MoreGameLayer";
constexpr const char* kGameBoxHallModule = "hall.uibehave_3.ui.GameBoxHallScene";

// Gives nullptr when the module is missing, so each caller has to test the result. Pass asked as
// true only where a tap of the player leads here.
std::shared_ptr<engine::Node> makeModule(const std::string& name, const engine::ModuleArgs& args = {},
                                         bool asked = false) {
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(name)) {
        const std::string line = "HallScene: " + name + " is not there";
        // Only a screen the player asked for answers with a toast.
        if (asked) {
            GameClientLibUtil::reportUnavailableScreen(line);
        } else {
            engine::cclog(line);
        }
        return nullptr;
    }
    // The type_index and the cast name the same type and must be changed together, since nothing
    // at this point checks one against the other.
    return std::static_pointer_cast<engine::Node>(
        registry.createRaw(name, std::type_index(typeid(engine::Node)), args));
}

// Puts a bar in place of its placeholder node.
std::shared_ptr<engine::Node> replacePlaceholder(engine::Node* root, const std::string& placeholder,
                                                 const std::shared_ptr<engine::Node>& content, engine::Node* parent) {
    // The placeholder goes even when there is no content, so a missing bar leaves no marker
    // behind. Without a placeholder the content is not added at all, and the result is nullptr.
    auto marker = GameClientLibUtil::seekChildByName(root, placeholder);
    if (!marker) return nullptr;
    if (content && parent) {
        // The marker may sit in a sub-panel: its place is taken over in the
        // space of the parent the content joins.
        engine::Vec2 at = marker->getPosition();
        if (auto* holder = marker->getParent(); holder && holder != parent)
            at = parent->convertToNodeSpace(holder->convertToWorldSpace(at));
        content->setPosition(at);
        parent->addChild(content);
    }
    // Removed last, because its position and parent are needed above.
    marker->removeFromParent();
    return content;
}

// The timeline is looked up as the action that carries the node's own tag; a node without one
// simply stands still. It runs at half speed and loops.
void playTimeline(const std::shared_ptr<engine::Node>& node) {
    if (!node) return;
    auto tl =
        std::dynamic_pointer_cast<engine::cocostudio::timeline::ActionTimeline>(node->getActionByTag(node->getTag()));
    if (!tl) return;
    tl->setTimeSpeed(0.5f);
    tl->gotoFrameAndPlay(0, true);
}


// Searches depth first, the root included, and returns the first match. Null children are
// harmless, as the call on them returns at once.
HallScene::NodePtr findNodeById(const HallScene::NodePtr& root, int id) {
    if (!root) return nullptr;
    if (root->GetId() == id) return root;
    for (size_t i = 0; i < root->GetChildCount(); ++i)
        if (auto n = findNodeById(root->GetChild(i), id)) return n;
    return nullptr;
}

}  // namespace

void HallScene::onCreate() {
    // Until the layout is loaded the scene is its own root, so a room list added in onEnter has a
    // parent even when loading fails.
    _rootUI = shared_from_this();
    engine::cclog("HallScene::init begin");
    auto root = engine::CSLoader::createNode(kLayout);
    if (!root) {
        engine::cclog(" HallScene::init: pLayerUI is nil.");
        // From here on the panel members stay unset, so code that runs later has to test such
        // members as _gamePanel and _headPanel before using them. The mask is still made, as the
        // later steps work with it in this case too.
        _kit.useLayout(nullptr, kLayout);
        _maskLayer = DialogBase::create(engine::Color4B{0, 0, 0, 0});
        _maskLayer->setKeyboardEnabled(false);
        addChild(_maskLayer);
        return;
    }
    _kit.useLayout(root, kLayout);
    _kit.addFullWindow(root);
    // From now on room lists are added to the layout's root and no longer to the scene itself.
    _rootUI = root;
    showBackground();
    buildUpperPanel(*root);
    buildGameList(*root);
    // No tap reaches the hall until the entry animation has ended; the back
    // key still does.
    _maskLayer = DialogBase::create(engine::Color4B{0, 0, 0, 0});
    _maskLayer->setKeyboardEnabled(false);
    // Added to the scene after the layout, so it lies above the panels and gets the touches first.
    addChild(_maskLayer);
}

// The moving background, or the still picture when animations are off.
void HallScene::showBackground() {
    // Without a runtime there is no setting to read, and the still picture is used.
    const bool showAnimation = native::Runtime::current() &&
                               native::theConfigMgr().GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ANIMATION);
    // This one plays whatever the animation setting says; the setting governs only the background.
    playTimeline(require<engine::Node>("game_box_ani"));
    auto bgAni = require<engine::Node>("bg_ani");
    auto bgImg = require<engine::ui::ImageView>("bg_img");
    if (showAnimation) {
        // The width follows the window: 1364 gives a scale of 1, and 1705 gives 1.25. The height
        // is left alone.
        bgAni->setScaleX(engine::Director::getInstance()->getWinSize().width / 1364.0f);
        playTimeline(bgAni);
    } else {
        bgAni->setVisible(false);
        bgImg->setVisible(true);
        // A picture at this path takes the place of the layout's own; without the file the
        // layout's picture stays.
        if (engine::FileUtils::getInstance().isFileExist("images/addin/hall/bg.png"))
            bgImg->loadTexture("images/addin/hall/bg.png");
    }
}

// The head, the back button, the top bar and the two amounts with their
// shop buttons.
void HallScene::buildUpperPanel(engine::Node& root) {
    _upperPanel = require<engine::ui::Widget>("upper_panel");
    _wealthPanel = require<engine::ui::Widget>("wealth_panel");
    _vbPanel = require<engine::ui::Widget>("vb_panel");
    require<engine::ui::Widget>("above_btn_panel");

    _headPanel = HeadInfoLayer::create();
    replacePlaceholder(&root, "head_info_node", _headPanel, _upperPanel.get());
    if (!_headPanel) _headPanel = HeadInfoLayer::create();

    _backBtn = require<engine::ui::Button>("back_btn");
    _backBtn->setVisible(false);
    // Back plays no click: it is the page move that the player hears.
    {
        // The scene owns the button and the button owns the listener, so a strong pointer in it
        // would keep the scene alive.
        std::weak_ptr<HallScene> weak = std::static_pointer_cast<HallScene>(shared_from_this());
        _backBtn->addClickEventListener([weak](engine::ui::Widget*) {
            if (auto self = weak.lock()) self->backBtnClicked();
        });
    }

    if (auto topBar = makeModule(kTopBarModule, {0})) {
        // Equal skews of 180 on both axes amount to a half turn, made about the anchor, which is
        // set to the lower left corner. A position given to this bar is therefore its upper right
        // corner on the screen.
        topBar->setRotationSkewX(180);
        topBar->setRotationSkewY(180);
        topBar->setAnchorPoint(engine::Vec2(0, 0));
        replacePlaceholder(&root, "top_btns_node", topBar, _upperPanel.get());
    } else {
        // Without the bar only the placeholder is taken out.
        replacePlaceholder(&root, "top_btns_node", nullptr, nullptr);
    }

    // Both amount panels use the same child names, so each gets a kit of its own, bound to that
    // panel; a search through the whole layout could not tell them apart. The found nodes go
    // straight into the members passed by reference, and the kit is returned so that the caller
    // can look up the panel's button.
    auto amountNodes = [this](const std::shared_ptr<engine::Node>& panel, std::shared_ptr<engine::Node>& wan,
                              std::shared_ptr<engine::Node>& yi, std::shared_ptr<engine::ui::TextAtlas>& atlas) {
        ScreenKit kit(this);
        kit.useLayout(panel, kLayout);
        wan = kit.require<engine::ui::ImageView>("wan_img");
        yi = kit.require<engine::ui::ImageView>("yi_img");
        // Both unit pictures start hidden; refreshAmount shows the one that fits the amount.
        wan->setVisible(false);
        yi->setVisible(false);
        atlas = kit.require<engine::ui::TextAtlas>("wealth_atlas");
        return kit;
    };
    {
        ScreenKit kit = amountNodes(_wealthPanel, _wanImg, _yiImg, _wealthAtlas);
        auto add = kit.require<engine::ui::Button>("add_wealth_btn");
        wire(add, &HallScene::onAddWealthBtnClickEvent);
        // This shop button depends on the recharge setting and is hidden without a runtime, while
        // the one in the other panel is shown regardless.
        add->setVisible(native::Runtime::current() &&
                        native::theConfigMgr().GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_RECHARGE));
    }
    {
        ScreenKit kit = amountNodes(_vbPanel, _wanImg2, _yiImg2, _vbAtlas);
        auto add = kit.require<engine::ui::Button>("add_vb_btn");
        wire(add, &HallScene::onAddVbBtnClickEvent);
        add->setVisible(true);
    }
}

// The speaker banner, the game list's templates, the bottom bar and the
// game-box button.
void HallScene::buildGameList(engine::Node& root) {
    _trumpetPanel = require<engine::ui::Widget>("trumpet_panel");
    if (auto trumpet = TrumpetLayer::create()) _trumpetPanel->addChild(trumpet);
    // The switch option turns the banner off. Without a runtime there is no option to ask, and the
    // banner shows.
    _trumpetPanel->setVisible(!native::Runtime::current() ||
                              !native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_PLAZA_MSG_BAR));

    _gamePanel = require<engine::ui::Widget>("game_list_panel");
    _gamePageExample = require<engine::ui::Widget>("game_panel");
    _gameScrollViewListExample = require<engine::ui::Widget>("list_example");
    // The marker positions are read while the layout is still whole, before the templates are
    // taken out of it below.
    _gameAniPos = require<engine::Node>("room_ani")->getPosition();
    _hallPageExample = require<engine::ui::Widget>("hall_panel");
    _moreGameBtnNodePos = require<engine::Node>("more_game_btn_ani")->getPosition();
    // Taken out of the layout and held for the scene's life: each list page
    // and entry is a fresh copy, and the hall page is put back at each build.
    for (auto* held : {&_gamePageExample, &_gameScrollViewListExample, &_hallPageExample}) (*held)->removeFromParent();

    _belowPanel = require<engine::ui::Widget>("below_panel");
    // The resting places of both panels are noted at build time, before an animation can have
    // moved them.
    _origUpPanelPos = _upperPanel->getPosition();
    _origBelowPanelPos = _belowPanel->getPosition();
    if (auto bottomBar = makeModule(kBottomBarModule, {0})) {
        replacePlaceholder(&root, "bottom_btns_node", bottomBar, _belowPanel.get());
    } else {
        replacePlaceholder(&root, "bottom_btns_node", nullptr, nullptr);
    }

    _gameBoxBtn = require<engine::ui::Button>("gamebox_btn");
    // The order of the tests matters: the config is asked only with a runtime and the channel only
    // with a hall context. The word may stand anywhere in the channel text but must match in upper
    // and lower case.
    const bool vivoPicker = native::Runtime::current() && native::theConfigMgr().IsOnlyGame() &&
                            HallContext::current() &&
                            theVeskAppHelper().getAppChannel().find("Vivo") != std::string::npos;
    if (vivoPicker) {
        _gameBoxBtn->loadTextureNormal("images/Hall3/more_game_btn.png");
        // The same button is wired to one of two actions here, once, so a later change of channel
        // or setting has no effect on this scene.
        wire(_gameBoxBtn, &HallScene::onVivoMoreGameBtnClick);
    } else {
        wire(_gameBoxBtn, &HallScene::onGameBoxBtnClick);
    }
}

// ---- taps towards a table ---------------------------------------------------

void HallScene::HallBtnClicked(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node) {
    // Sends a tap on by the node's type. A null node and a type not listed do nothing, and a
    // station is ignored on purpose by its own case.
    if (!node) return;
    switch (node->GetType()) {
        case GD::GTI_STATION:
            return;
        case GD::GTI_CATEGORY: {
            auto info = native::Runtime::current() ? native::theScriptMgr().GetCategoryInfoPtr(node) : nullptr;
            // A match category is recognised first, so it opens its match screen even when it also
            // carries the game-box option. Without a runtime the category info is missing, and the
            // option alone decides between the two remaining roads.
            if (info && info->GetType() == GD::CATEGORY_TYPE_MATCH) return onMatchBtnClick(button, node);
            if (node->HasOption(GD::GT_NODE_OPT_SHOW_GAMEBOX)) return onGameBoxBtnClick();
            return onNormalCategoryBtnClick(button, node);
        }
        case GD::GTI_ROOM:
            return onRoomBtnClick(button, node);
        case GD::GTI_GAME:
            return onGameBtnClickEvent(button, node->GetData(), node);
        default:
            return;
    }
}

// Returns a list that already knows its game and node but is not in the scene yet; the caller adds
// it. The module must implement RoomSceneContract. One that does not is logged and dropped, as it
// could not be told what to show.
std::shared_ptr<engine::Node> HallScene::makeRoomList(int gameId, const NodePtr& node) {
    auto list = makeModule(kRoomListModule, {}, true);
    auto contract = std::dynamic_pointer_cast<RoomSceneContract>(list);
    if (!contract) {
        if (list) engine::cclog(std::string("HallScene: ") + kRoomListModule + " takes no game node");
        return nullptr;
    }
    contract->setGameTreeNodeInfo(gameId, node);
    return list;
}

void HallScene::gotoGameBoxScene() {
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(kGameBoxHallModule)) {
        GameClientLibUtil::reportUnavailableScreen(std::string("HallScene: ") + kGameBoxHallModule + " is not there");
        return;
    }
    auto scene = registry.create<engine::Scene>(kGameBoxHallModule);
    if (!scene) return;
    // onAniPlayFinish takes the mask off the scene but the member keeps it, so it can be put back
    // here to stop taps while the scenes change.
    if (_maskLayer && !_maskLayer->getParent()) addChild(_maskLayer);
    engine::Director::getInstance()->replaceScene(scene);
}

// ---- entry, panels, advertisements -----------------------------------------

void HallScene::onEnter() {
    WholeSceneBase::onEnter();
    // Without these two there are no events to follow and no config to read, so the hall stays as
    // onCreate built it.
    if (!HallContext::current() || !native::Runtime::current()) return;
    auto self = std::static_pointer_cast<HallScene>(shared_from_this());
    std::weak_ptr<HallScene> weak = self;
    auto& bus = theHallEventMgr();
    // The bus is given the scene as the handlers' owner, by which onExit removes them. The handler
    // itself holds the scene weakly and does nothing once it is gone.
    auto on = [&](int id, void (HallScene::*fn)()) {
        bus.registerUiHandler(id, self, [weak, fn](const HallEventArgs&) {
            if (auto s = weak.lock()) ((*s).*fn)();
        });
    };
    on(HallEventType::EVENT_PLAZA_INIT_FINISHED, &HallScene::handlePlazaInitFinished);
    on(HallEventType::EVENT_RECEIVE_GAME_TREE_BEFORE, &HallScene::handleReceiveGameTreeBefore);
    on(HallEventType::EVENT_RECEIVE_GAME_TREE, &HallScene::handleReceiveGameTree);
    on(HallEventType::EVENT_USER_UPDATE, &HallScene::onUserUpdate);
    // The download progress on a tapped game button comes with the table road.
    bus.registerUiHandler(HallEventType::EVENT_GAMEAPP_UPDATE_STATUS_CHANGED, self, [weak](const HallEventArgs& a) {
        auto s = weak.lock();
        // The argument is taken only when it is there and holds exactly this pointer type;
        // any_cast on a pointer gives null for another type instead of throwing.
        if (!s || !a.has(0)) return;
        if (const auto* info = std::any_cast<std::shared_ptr<native::GameAppInfo>>(&a.values()[0]))
            s->onGameAppUpdateStatusChanged(*info);
    });
    bus.registerUiHandler(HallEventType::EVENT_ROOM_BACK_HALL, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->onRoomBackHall(static_cast<int>(intArg(a, 0)));
    });
    bus.registerUiHandler(HallEventType::EVENT_QUERY_ROOMS_OPENED, self, [](const HallEventArgs&) {});

    // Each entry starts from reset room and app states, before a room list may be made further
    // down.
    native::theRoomController().Reset();
    native::theGameAppRuntime()._Reset();

    auto& pc = native::thePlazaController();
    // The init may have finished before this scene subscribed. Its work is then done at once
    // instead of waiting for an event that has already passed.
    if (pc.isPlazaInitFinished()) {
        onPlazaInitDidFinish();
    } else if (pc.getReconnectTimes() == -1) {
        native::WaitingLayer::show(true);
    }

    // The single game needs no hall page, so this road ends before initHall.
    if (native::theConfigMgr().IsOnlyGame()) {
        showOnlyGame();
        return;
    }
    // The hall page is built even when the last room is reopened below; its panel is then only
    // hidden.
    initHall();
    auto finish = [weak] {
        if (auto s = weak.lock()) s->onAniPlayFinish();
    };
    const auto& last = theHallDataMgr().lastRoom;
    // lastRoom holds the game id and the tree node's id. With [12, 340] the node 340 is searched
    // in the whole tree and its list opened for game 12. Another shape, a node no longer in the
    // tree or a missing list module all lead to the plain hall entry at the end.
    if (last.is_array() && last.size() >= 2 && last[0].is_number_integer() && last[1].is_number_integer()) {
        const int gameId = last[0].get<int>();
        auto node = findNodeById(native::theObjectMgr().GetGameTreeRoot(), last[1].get<int>());
        if (auto list = node ? makeRoomList(gameId, node) : nullptr) {
            if (_gamePanel) _gamePanel->setVisible(false);
            _rootUI->addChild(list);
            _roomScene = list;
            runUpDownAniAndAddChild({_belowPanel}, {_headPanel, _gamePanel, _backBtn}, nullptr, list, finish);
            return;
        }
    }
    runUpDownAniAndAddChild({_belowPanel, _headPanel, _gamePanel}, {_backBtn}, nullptr, _gamePanel, finish);
}

void HallScene::showOnlyGame() {
    // A list from an earlier call goes first, so calling this again replaces the list and does not
    // stack a second one.
    if (_onlyroomScene) {
        _onlyroomScene->removeFromParent();
        _onlyroomScene.reset();
    }
    const int gameId = native::theConfigMgr().GetGameId();
    NodePtr own;
    if (auto root = native::theObjectMgr().GetGameTreeRoot()) {
        // Only direct children of the root are looked at, and the first whose data equals the game
        // id is taken.
        for (size_t i = 0; i < root->GetChildCount() && !own; ++i)
            if (auto c = root->GetChild(i); c && c->GetData() == gameId) own = c;
    }
    auto list = own ? makeRoomList(gameId, own) : nullptr;
    if (!list) {
        // Nothing to show yet; the hall must still take taps and keys, or a
        // missing game would freeze it behind its mask.
        engine::cclog("HallScene: no room list for the single game " + std::to_string(gameId));
        if (_maskLayer) _maskLayer->removeFromParent();
        return;
    }
    // There is no hall page behind this list to go back to.
    if (auto contract = std::dynamic_pointer_cast<RoomSceneContract>(list)) contract->hideBackBtn();
    _onlyroomScene = list;
    _rootUI->addChild(list);
    if (_gamePanel) _gamePanel->setVisible(false);
    std::weak_ptr<HallScene> weak = std::static_pointer_cast<HallScene>(shared_from_this());
    runUpDownAniAndAddChild({_belowPanel, _headPanel, list}, {}, nullptr, list, [weak] {
        if (auto s = weak.lock()) s->onAniPlayFinish();
    });
}

void HallScene::onEnterTransitionFinish() {
    // The music and the event both need the hall's managers, which exist only within a context.
    if (!HallContext::current()) return;
    theAudioMgr().playBGM();
    theHallEventMgr().send(HallEventType::EVENT_SWITCH_HALL_SCENE);
}

void HallScene::onAniPlayFinish() {
    if (!HallContext::current()) return;
    auto& cfg = theConfigMgr();
    // The config is written only when the value changes, not at each entry.
    if (cfg._lastHallScene != ConfigHallSceneType::NORMAL_HALL_SCENE) {
        cfg._lastHallScene = ConfigHallSceneType::NORMAL_HALL_SCENE;
        cfg.writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_LAST_HALL_SCENE);
    }
    // Only taken off the scene: the member still holds the mask for gotoGameBoxScene.
    if (_maskLayer) _maskLayer->removeFromParent();
    // The novice guide decides first; without a guide page the daily
    // pop-ups start.
    startNoviceGuide(this);
}

void HallScene::onExit() {
    // The handlers go first, so no event reaches the scene while it is taken apart.
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    stopAdTimer();
    WholeSceneBase::onExit();
    // The templates left the layout in buildGameList, so removing the children would not release
    // them; these members hold them. After this the scene can make no new list pages.
    _gamePageExample.reset();
    _gameScrollViewListExample.reset();
    _hallPageExample.reset();
    _maskLayer.reset();
    removeAllChildren();
}

void HallScene::handlePlazaInitFinished() {
    // The event alone is not taken as proof: while the init is unfinished the waiting layer and
    // the dialogs stay, but the amounts are refreshed all the same.
    if (native::thePlazaController().isPlazaInitFinished()) {
        native::WaitingLayer::show(false);
        // Dialogs opened before the init are stale; the queue's own pop-up,
        // if it is one of them, still moves the queue on (once), so the next
        // pop-up is not lost with it.
        const auto shown = theHallEventMgr().shownPopUp();
        // The dialogs are collected first, since removing a child while walking the list of
        // children would upset the loop. The pointers kept here also hold each dialog alive, so
        // its address is still good when the queue is asked about it after the removal.
        std::vector<std::shared_ptr<engine::Node>> dialogs;
        for (const auto& child : getChildren())
            if (child->getName() == "DialogBase") dialogs.push_back(child);
        for (const auto& d : dialogs) {
            d->removeFromParent();
            if (shown) theHallEventMgr().removePopUpHandler({}, d.get());
        }
    }
    onPlazaInitDidFinish();
}

void HallScene::onPlazaInitDidFinish() {
    handleUserQueryGameProfile();
    if (HallContext::current()) theHallDataMgr().checkMatchRoomTimerLayer();
}

// One routine serves both panels: true shows the wealth in the first, false the gold in the
// second. wealthConvertion gives the digits and a unit, where 0 shows the wan picture, 1 the yi
// picture and another value neither. The nodes are tested because they are unset when the layout
// did not load.
void HallScene::refreshAmount(bool wealth) {
    if (!native::Runtime::current()) return;
    auto& me = native::theMyself();
    const auto text = GameClientLibUtil::wealthConvertion(wealth ? me.GetWealth() : me.GetGold());
    auto& atlas = wealth ? _wealthAtlas : _vbAtlas;
    auto& wan = wealth ? _wanImg : _wanImg2;
    auto& yi = wealth ? _yiImg : _yiImg2;
    if (atlas) atlas->setString(text.value);
    if (wan) wan->setVisible(text.unit == 0);
    if (yi) yi->setVisible(text.unit == 1);
}

// Refreshes both amounts and the head without asking what changed, unlike onUserUpdate, as after
// the init none of them can be taken as current.
void HallScene::handleUserQueryGameProfile() {
    refreshAmount(true);
    refreshAmount(false);
    if (_headPanel) _headPanel->updateInfo();
}

void HallScene::onUserUpdate() {
    auto& me = native::theMyself();
    // Each panel whose amount changed is shown again, both when both changed.
    if (me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_WEALTH)) refreshAmount(true);
    if (me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_GOLD)) refreshAmount(false);
}

void HallScene::onKeyBack(engine::Event* event) {
    // In this state the key is left to travel on to other listeners; otherwise it is stopped here
    // and asks the app to close.
    if (_stepClose == 2) return;
    if (event) event->stopPropagation();
    const auto platform = engine::Device::getTargetPlatform();
    if (native::Runtime::current() &&
        (platform == engine::TargetPlatform::Android || platform == engine::TargetPlatform::Windows))
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_CLOSE, "hall_scene", 0);
    if (native::Runtime::current()) native::theAppDelegateBase().tryClose();
}

void HallScene::onAddWealthBtnClickEvent() {
    // The tap is logged before the module is looked up, so it counts even when the shop is
    // missing.
    if (native::Runtime::current())
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE, "hall_scene", 0);
    if (auto recharge = makeModule(kRechargeModule, {}, true)) addChild(recharge);
}

void HallScene::onAddVbBtnClickEvent() {
    auto recharge = makeModule(kRechargeModule, {}, true);
    if (!recharge) return;
    // The panel is chosen before the screen joins the scene. A shop without the contract still
    // opens, just with the panel it shows by itself.
    if (auto contract = std::dynamic_pointer_cast<RechargeSceneContract>(recharge)) contract->showVBPanel();
    addChild(recharge);
}

void HallScene::onVivoMoreGameBtnClick() {
    // The layer is made at the first tap and later taps only show or hide it. If making it failed,
    // the member is still null and the next tap tries again.
    if (_moreGameLayer) {
        _moreGameLayer->setVisible(!_moreGameLayer->isVisible());
        return;
    }
    _moreGameLayer = makeModule(kMoreGameModule, {}, true);
    if (!_moreGameLayer || !_gameBoxBtn) return;
    addChild(_moreGameLayer);
    const auto p = _gameBoxBtn->getPosition();
    const auto s = _gameBoxBtn->getContentSize();
    // Places the layer at the button's upper left corner, given a button anchored at its centre:
    // one at (600, 80) measuring 100 by 60 gives (550, 110). The point is converted from the space
    // of the button's parent because the layer is a child of the scene.
    if (auto* parent = _gameBoxBtn->getParent())
        _moreGameLayer->setPosition(parent->convertToWorldSpace(engine::Vec2(p.x - s.width / 2, p.y + s.height / 2)));
}


// Registered as an engine::Scene, so code that creates the hall by name has to ask for that type.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.HallScene", engine::Scene,
                     [](const engine::ModuleArgs&) { return HallScene::create(); });

}  // namespace hall
