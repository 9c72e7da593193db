/*
 * Builds the home scene of the box rooms, plays its entrance and opens dialogs and other screens
 * from its buttons. onCreate lays out the nodes and records the resting places of the two sliding
 * panels; onEnter then registers the bus handlers and starts the entrance, which onCreate's mask
 * shields from taps until onAniPlayFinish. The balances are read from the native user object once
 * the transition has ended, again when the plaza finishes its sync, and after a user update that
 * touched them. The recharge screen, the box list, the hall and the two bars are created by module
 * name, so a missing one costs a log line or a toast and the scene goes on. onExit takes the
 * handlers off the bus and empties the scene.
 */
#include "hall/uibehave_3/ui/rooms/GameBoxHallScene.h"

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
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/DialogBase.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/GameBoxContracts.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rooms/GameBoxLayer.h"
#include "hall/uibehave_3/ui/speaker/TrumpetLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/Defines.h"
#include "native/PlazaController.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

namespace AE = AnalyticsEventDefineConstants;

namespace {

constexpr const char* kTopBarModule = "hall.uibehave_3.ui.plugin.PluginTopLayer";
constexpr const char* kBottomBarModule = "hall.uibehave_3.ui.plugin.PluginBottomLayer";
constexpr const char* kRechargeModule = "hall.uibehave_3.ui.RechargeScene";
constexpr const char* kBoxListModule = "hall.uibehave_3.ui.GameBoxListLayer";
constexpr const char* kHallModule = "hall.uibehave_3.ui.HallScene";
constexpr int kBoxHallScene = 1;  // the plug-in bars' scene of the box hall

// Without a native runtime nothing is logged, so the button handlers can call this
// unconditionally.
void logUsage(const char* event) {
    if (native::Runtime::current()) native::theAnalyticsMgr().LogEvent(event, GameBoxHallScene::kPage, 0);
}

// Creates a screen or bar by its registered name, which spares this scene an include of its class.
// The result is null when the name is not registered, so callers test it before use.
std::shared_ptr<engine::Node> makeModule(const std::string& name, const engine::ModuleArgs& args = {},
                                         bool asked = false) {
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(name)) {
        const std::string line = "GameBoxHallScene: " + name + " is not there";
        // Only a screen the player asked for answers with a toast.
        if (asked) {
            GameClientLibUtil::reportUnavailableScreen(line);
        } else {
            engine::cclog(line);
        }
        return nullptr;
    }
    // The module is requested as an engine::Node, and the static cast back relies on that same
    // type. A concrete interface has to be reached by a dynamic cast, as the recharge buttons do.
    return std::static_pointer_cast<engine::Node>(
        registry.createRaw(name, std::type_index(typeid(engine::Node)), args));
}

// Puts a bar in place of its placeholder node, which goes.
void replacePlaceholder(engine::Node* root, const std::string& placeholder, const std::shared_ptr<engine::Node>& content,
                        engine::Node* parent) {
    // The search starts at root, so the placeholder may sit at some depth below it and need not be
    // a child of the new parent.
    auto marker = GameClientLibUtil::seekChildByName(root, placeholder);
    if (!marker) return;
    // Null content skips the placing but not the removal below, which is how a missing bar leaves
    // no stray marker in the layout.
    if (content && parent) {
        // The marker's position counts from its own holder, so under another parent it goes
        // through world space. With the holder's origin at world (100, 0), the new parent's at
        // (30, 0) and no scaling, a marker at (20, 10) lies at world (120, 10) and the content
        // lands at (90, 10).
        engine::Vec2 at = marker->getPosition();
        if (auto* holder = marker->getParent(); holder && holder != parent)
            at = parent->convertToNodeSpace(holder->convertToWorldSpace(at));
        content->setPosition(at);
        parent->addChild(content);
    }
    marker->removeFromParent();
}

// The timeline is looked up on the node by an action tag equal to the node's own tag. It then
// loops from frame 0 at half speed; a node without such an action simply stays still.
void playTimeline(const std::shared_ptr<engine::Node>& node) {
    if (!node) return;
    auto tl =
        std::dynamic_pointer_cast<engine::cocostudio::timeline::ActionTimeline>(node->getActionByTag(node->getTag()));
    if (!tl) return;
    tl->setTimeSpeed(0.5f);
    tl->gotoFrameAndPlay(0, true);
}

// An unregistered list module, or one that yields no object, reads as no games, so the loop in
// onEnter has nothing to do.
std::vector<int> offeredGames() {
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(GameBoxModules::kGameList)) return {};
    auto list = registry.create<GameBoxGameList>(GameBoxModules::kGameList);
    return list ? list->vaildGame : std::vector<int>{};
}

}  // namespace

void GameBoxHallScene::onCreate() {
    engine::cclog("GameBoxHallScene::init begin");
    if (HallContext::current()) _recharge = theConfigMgr().getFirstRechargeJson();
    auto root = engine::CSLoader::createNode(kLayout);
    if (!root) {
        // With no layout the scene stays empty and _upperPanel stays null. onEnter tests that
        // pointer before it registers handlers or moves panels.
        engine::cclog(" GameBoxHallScene::init: pLayerUI is nil.");
        _kit.useLayout(nullptr, kLayout);
        return;
    }
    _kit.useLayout(root, kLayout);
    const auto win = engine::Director::getInstance()->getWinSize();
    // The root takes the window size before doLayout runs, since the layout pass places the
    // children by their parent's size. The panel positions recorded further down depend on this
    // order.
    root->setContentSize(win);
    engine::ui::Helper::doLayout(root.get());
    addChild(root);

    const bool rt = native::Runtime::current() != nullptr;
    auto& cfg = native::theConfigMgr();
    playTimeline(require<engine::Node>("game_box_ani"));
    auto bgAni = require<engine::Node>("bg_ani");
    auto bgImg = require<engine::ui::ImageView>("bg_img");
    if (rt && cfg.GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ANIMATION)) {
        // The width is stretched in proportion to 1364: a window 1364 wide gives a scale of 1, one
        // 1705 wide gives 1.25. The height is left alone.
        bgAni->setScaleX(win.width / 1364.0f);
        playTimeline(bgAni);
    } else {
        // With animation off, or without a runtime, the still picture takes over. Its texture is
        // replaced only when the file exists; otherwise the picture from the layout stays.
        bgAni->setVisible(false);
        bgImg->setVisible(true);
        if (engine::FileUtils::getInstance().isFileExist("images/addin/hall/bg.png"))
            bgImg->loadTexture("images/addin/hall/bg.png");
    }

    _upperPanel = require<engine::ui::Widget>("upper_panel");
    wire(require<engine::ui::Button>("back_btn"), &GameBoxHallScene::onGotoHallBtnClick);
    if (auto topBar = makeModule(kTopBarModule, {kBoxHallScene})) {
        // Equal skew rotations of 180 on both axes amount to half a turn. One of them alone would
        // mirror the bar instead, so the two lines belong together.
        topBar->setRotationSkewX(180);
        topBar->setRotationSkewY(180);
        topBar->setAnchorPoint(engine::Vec2(0, 0));
        replacePlaceholder(root.get(), "top_btns_node", topBar, _upperPanel.get());
    } else {
        // There is no bar to place, and this call just takes the placeholder away.
        replacePlaceholder(root.get(), "top_btns_node", nullptr, nullptr);
    }

    // Diamonds: panel and button only where recharge is on and diamonds are not hidden.
    const bool diamonds = rt && cfg.GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_RECHARGE) &&
                          !cfg.HasSwitchOption(HallConstants::SWITCH_OPT_DIAMOND_HIDE);
    auto diamondBg = require<engine::ui::Widget>("diamond_bg_img");
    _diamondAtlas = require<engine::ui::TextAtlas>("diamond_atlas");
    auto addDiamond = require<engine::ui::Button>("add_diamond_btn");
    diamondBg->setVisible(diamonds);
    addDiamond->setVisible(diamonds);
    wire(addDiamond, &GameBoxHallScene::onAddDiamondBtnClick);
    _wealthAtlas = require<engine::ui::TextAtlas>("wealth_atlas");
    _wanImg = require<engine::ui::ImageView>("wan_img");
    _yiImg = require<engine::ui::ImageView>("yi_img");
    // Both unit pictures stay hidden until refreshVb knows which one fits the balance.
    _wanImg->setVisible(false);
    _yiImg->setVisible(false);
    wire(require<engine::ui::Button>("add_vb_btn"), &GameBoxHallScene::onAddVbBtnClick);

    _trumpetPanel = require<engine::ui::Widget>("trumpet_panel");
    if (auto trumpet = TrumpetLayer::create()) _trumpetPanel->addChild(trumpet);
    // The speaker bar shows unless the switch option turns it off; without a runtime there is no
    // option to ask, and it shows.
    _trumpetPanel->setVisible(!rt || !cfg.HasSwitchOption(HallConstants::SWITCH_OPT_PLAZA_MSG_BAR));

    _gameListPanel = require<engine::ui::Widget>("game_list_panel");
    // Only the width follows the window; the height from the layout is kept.
    _gameListPanel->setContentSize(engine::Size(win.width, _gameListPanel->getContentSize().height));
    wire(require<engine::ui::Button>("create_game_box_btn"), &GameBoxHallScene::onCreateBtnClick);
    wire(require<engine::ui::Button>("join_game_box_btn"), &GameBoxHallScene::onJoinBtnClick);
    wire(require<engine::ui::Button>("game_box_record_btn"), &GameBoxHallScene::onRecordBtnClick);
    wire(require<engine::ui::Button>("game_box_list_btn"), &GameBoxHallScene::onListBtnClick);

    _belowPanel = require<engine::ui::Widget>("below_panel");
    if (auto bottomBar = makeModule(kBottomBarModule, {kBoxHallScene})) {
        replacePlaceholder(root.get(), "bottom_btns_node", bottomBar, _belowPanel.get());
    } else {
        replacePlaceholder(root.get(), "bottom_btns_node", nullptr, nullptr);
    }
    auto gotoHall = require<engine::ui::Button>("goto_hall_btn");
    // Where the configured behaviour is the game box one, the button to the hall is hidden. Its
    // handler is wired in either case.
    gotoHall->setVisible(!rt ||
                         cfg.GetUInt32Config(ConfigUInt32Values::CONFIG_UINT32_UI_BEHAVE) != UIBehaveType::UI_BEHAVE_GAMEBOX);
    wire(gotoHall, &GameBoxHallScene::onGotoHallBtnClick);

    // The resting places are read after doLayout and before the first move. The entrance slides
    // the panels away and back to these points, so reading them during the animation would fix the
    // panels at a wrong height.
    _origUpPanelPos = _upperPanel->getPosition();
    _origBelowPanelPos = _belowPanel->getPosition();

    // No tap reaches the scene until the entrance animation has ended.
    _maskLayer = DialogBase::create(engine::Color4B{0, 0, 0, 0});
    // The mask is there for touches; key events are not its business and stay with the scene.
    _maskLayer->setKeyboardEnabled(false);
    addChild(_maskLayer);
}

// The handlers are registered before the plaza's state is tested further down, so a sync that ends
// after that test still reaches handlePlazaInitFinished.
void GameBoxHallScene::onEnter() {
    WholeSceneBase::onEnter();
    if (!HallContext::current() || !native::Runtime::current() || !_upperPanel) return;
    auto self = std::static_pointer_cast<GameBoxHallScene>(shared_from_this());
    // The handlers capture a weak pointer: a stored lambda does not prolong the scene's life, and
    // one that runs after the scene has gone does nothing.
    std::weak_ptr<GameBoxHallScene> weak = self;
    auto& bus = theHallEventMgr();
    bus.registerUiHandler(HallEventType::EVENT_PLAZA_INIT_FINISHED, self, [weak](const HallEventArgs&) {
        if (auto s = weak.lock()) s->handlePlazaInitFinished();
    });
    bus.registerUiHandler(HallEventType::EVENT_USER_UPDATE, self, [weak](const HallEventArgs&) {
        if (auto s = weak.lock()) s->onUserUpdate();
    });
    native::theRoomController().Reset();
    native::theGameAppRuntime()._Reset();
    theAudioMgr().playBGM();
    runUpDownAniAndAddChild();
    auto& pc = native::thePlazaController();
    for (int game : offeredGames()) (void)pc.getGameAppInfo(game);
    // Three cases: a finished sync lets the pop-ups start, unless the client is configured for a
    // single game; an unfinished one with a reconnect count of -1 shows the waiting indicator; an
    // unfinished one with another count shows nothing from here.
    if (pc.isPlazaInitFinished()) {
        if (!native::theConfigMgr().IsOnlyGame()) theHallEventMgr().PopUpEvent();
    } else if (pc.getReconnectTimes() == -1) {
        // A sync that never comes must not leave the player behind the
        // indicator for good: after a while the login scene comes back.
        native::WaitingLayer::show(true, false, kSyncWaitSeconds, [](native::WaitingLayer& w) {
            // The callback acts on a timeout alone, so an indicator that closes for another reason
            // does not send the player to the login scene. The runtime is tested again because up
            // to 30 seconds have passed since onEnter tested it.
            if (w.getResult() != native::WAITINGLAYER_RESULT_TIMEOUT || !native::Runtime::current()) return;
            engine::cclog("GameBoxHallScene: the plaza did not finish its sync; back to the login scene");
            native::thePlazaController().PostEvent(native::PlazaController::EVENT_SWITCH_LOGIN_SCENE);
        });
    }
}

// The balances are filled in here without waiting for an event, so the labels do not depend on a
// later user update.
void GameBoxHallScene::onEnterTransitionFinish() {
    if (!HallContext::current() || !native::Runtime::current()) return;
    handleUserQueryGameProfile();
    // _recharge stays null when there was no hall context in onCreate, and the tests are ordered
    // for that: object first, then the key, then its type. An id given as text, such as "12", is
    // skipped too, because get<int64_t> would throw on it.
    if (_recharge.is_object() && _recharge.contains("id") && _recharge["id"].is_number_integer())
        theVeskApiRequestLua().requestUserPurchaseCountCheck(_recharge["id"].get<int64_t>());
}

// The counterpart of onEnter's registrations and onCreate's tree. The nodes are removed here and
// onEnter does not build them again, so a later visit needs a new scene object.
void GameBoxHallScene::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    WholeSceneBase::onExit();
    _maskLayer.reset();
    removeAllChildren();
}

// The scene runs one sequence: both panels slide out of place for 0.2 s, the game list is made
// ready while they are away, then the panels return as the list fades in for another 0.2 s.
// onAniPlayFinish follows after about 0.4 s.
void GameBoxHallScene::runUpDownAniAndAddChild() {
    using namespace engine;
    const float t = kMoveTime;
    // Opacity reaches children only where cascading is on. Without this call the buttons in the
    // list would stay fully visible while their panel fades.
    GameClientLibUtil::setAllChildCascadeColorAndCascadeOpacityEnabled(_gameListPanel.get());
    _gameListPanel->setOpacity(0);
    // Each panel moves by its own height, the upper one up and the lower one down. An upper panel
    // 90 high that rests at y = 630 goes to 720 and comes back.
    const Vec2 upAway(_origUpPanelPos.x, _origUpPanelPos.y + _upperPanel->getContentSize().height);
    const Vec2 downAway(_origBelowPanelPos.x, _origBelowPanelPos.y - _belowPanel->getContentSize().height);
    std::weak_ptr<GameBoxHallScene> weak = std::static_pointer_cast<GameBoxHallScene>(shared_from_this());
    // TargetedAction lets an action run by the scene move another node. This keeps both panels and
    // the fade in one sequence, so the steps cannot drift apart.
    auto out = Spawn::createWithVector({TargetedAction::create(_upperPanel, MoveTo::create(t, upAway)),
                                        TargetedAction::create(_belowPanel, MoveTo::create(t, downAway))});
    auto show = CallFunc::create([weak] {
        if (auto s = weak.lock()) {
            s->_belowPanel->setVisible(true);
            s->_gameListPanel->setVisible(true);
            s->_gameListPanel->setOpacity(0);
        }
    });
    auto back = Spawn::createWithVector({TargetedAction::create(_upperPanel, MoveTo::create(t, _origUpPanelPos)),
                                         TargetedAction::create(_belowPanel, MoveTo::create(t, _origBelowPanelPos)),
                                         TargetedAction::create(_gameListPanel, FadeIn::create(t))});
    auto done = CallFunc::create([weak] {
        if (auto s = weak.lock()) s->onAniPlayFinish();
    });
    runAction(Sequence::create(out, show, back, done));
}

// Removing the mask opens the scene to taps. The pointer is kept, because onGotoHallBtnClick puts
// the same mask back when the player leaves.
void GameBoxHallScene::onAniPlayFinish() {
    if (_maskLayer) _maskLayer->removeFromParent();
    if (!HallContext::current()) return;
    auto& cfg = theConfigMgr();
    // The scene is remembered as the last hall scene, and the user config is written only when
    // that value changes, so repeated visits cost no write.
    if (cfg._lastHallScene != ConfigHallSceneType::GAME_BOX_HALL_SCENE) {
        cfg._lastHallScene = ConfigHallSceneType::GAME_BOX_HALL_SCENE;
        cfg.writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_LAST_HALL_SCENE);
    }
}

// Also ends the wait begun in onEnter. The indicator is taken down only when the controller itself
// reports the sync as finished.
void GameBoxHallScene::handlePlazaInitFinished() {
    handleUserQueryGameProfile();
    if (native::thePlazaController().isPlazaInitFinished()) native::WaitingLayer::show(false);
}

void GameBoxHallScene::refreshDiamond() {
    if (!native::Runtime::current() || !_diamondAtlas) return;
    _diamondAtlas->setString(std::to_string(native::theMyself().GetDiamond()));
}

void GameBoxHallScene::refreshVb() {
    if (!native::Runtime::current() || !_wealthAtlas) return;
    // The conversion returns a short text and a unit index. Unit 0 shows _wanImg, unit 1 shows
    // _yiImg, and another value leaves both hidden, so the text then stands without a unit
    // picture.
    const auto text = GameClientLibUtil::wealthConvertion(native::theMyself().GetGold());
    _wealthAtlas->setString(text.value);
    if (_wanImg) _wanImg->setVisible(text.unit == 0);
    if (_yiImg) _yiImg->setVisible(text.unit == 1);
}

void GameBoxHallScene::handleUserQueryGameProfile() {
    refreshDiamond();
    refreshVb();
}

void GameBoxHallScene::onUserUpdate() {
    if (!native::Runtime::current()) return;
    auto& me = native::theMyself();
    // Every balance whose field changed is shown again, also both at once.
    if (me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_DIAMOND)) refreshDiamond();
    if (me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_GOLD)) refreshVb();
}

// The number passed on picks the tab the dialog opens with: 0 for creating, 1 for joining.
void GameBoxHallScene::onCreateBtnClick() {
    logUsage(AE::ANALYTICS_EVENT_ID_CREATE_BOX);
    addChild(GameBoxLayer::createWithData(0));
}

void GameBoxHallScene::onJoinBtnClick() {
    logUsage(AE::ANALYTICS_EVENT_ID_JOIN_BOX);
    addChild(GameBoxLayer::createWithData(1));
}

void GameBoxHallScene::onRecordBtnClick() { openBoxList(1, AE::ANALYTICS_EVENT_ID_RECORD_LIST); }

void GameBoxHallScene::onListBtnClick() { openBoxList(0, AE::ANALYTICS_EVENT_ID_CREATED_BOX_LIST); }

// The usage event goes out before the module is looked up, so a tap is counted even when the list
// cannot be opened. The page number is handed on as the module's first argument.
void GameBoxHallScene::openBoxList(int page, const char* event) {
    logUsage(event);
    if (auto dialog = makeModule(kBoxListModule, {page}, true)) addChild(dialog);
}

void GameBoxHallScene::onAddDiamondBtnClick() {
    logUsage(AE::ANALYTICS_EVENT_ID_RECHARGE);
    auto recharge = makeModule(kRechargeModule, {}, true);
    if (!recharge) return;
    // The panel is chosen through a contract before the screen is added. A recharge module that
    // does not implement the contract still opens, on whatever it shows by itself.
    if (auto c = std::dynamic_pointer_cast<RechargeSceneDiamondContract>(recharge)) c->showDiamondPanel();
    addChild(recharge);
}

// Opens the same recharge module as the diamond button, but through the contract that selects the
// VB panel.
void GameBoxHallScene::onAddVbBtnClick() {
    auto recharge = makeModule(kRechargeModule, {}, true);
    if (!recharge) return;
    if (auto c = std::dynamic_pointer_cast<RechargeSceneContract>(recharge)) c->showVBPanel();
    addChild(recharge);
}

// Serves both the back button and the go-to-hall button. The _leaving flag makes a second tap
// harmless while the scene change is under way.
void GameBoxHallScene::onGotoHallBtnClick() {
    if (_leaving) return;
    logUsage(AE::ANALYTICS_EVENT_ID_GOTO_HALL);
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(kHallModule)) {
        GameClientLibUtil::reportUnavailableScreen(std::string("GameBoxHallScene: ") + kHallModule + " is not there");
        return;
    }
    auto hall = registry.create<engine::Scene>(kHallModule);
    if (!hall) return;
    // The flag is set only once a hall scene exists. A failed attempt above therefore leaves the
    // buttons usable for another try.
    _leaving = true;
    // The mask goes back on top to stop taps until the new scene takes over. If the entrance is
    // still running it already has a parent, and a node may not be added twice.
    if (_maskLayer && !_maskLayer->getParent()) addChild(_maskLayer);
    engine::Director::getInstance()->replaceScene(hall);
}

// The back key asks the app to close; it does not lead to the hall. Stopping the event keeps it
// from listeners further down the line.
void GameBoxHallScene::onKeyBack(engine::Event* event) {
    if (event) event->stopPropagation();
    const auto platform = engine::Device::getTargetPlatform();
    if (platform == engine::TargetPlatform::Android || platform == engine::TargetPlatform::Windows)
        logUsage(AE::ANALYTICS_EVENT_ID_CLOSE);
    if (native::Runtime::current()) native::theAppDelegateBase().tryClose();
}

// Registers the scene as an engine::Scene under its module name, so other code can create it
// without this header. Arguments are ignored.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.GameBoxHallScene", engine::Scene,
                     [](const engine::ModuleArgs&) { return GameBoxHallScene::create(); });

}  // namespace hall
