/*
 * Builds the hall's main scene and moves the player between its hall page, its game lists and the
 * room lists. onCreate binds the layout and takes the page templates out of it; onEnter registers
 * the bus handlers and picks the first page; onExit undoes both, so the scene can't be entered
 * again afterwards. The pages in _gamePanel are built from the game tree, with _treeDeep counting
 * how far the player has gone in and _lastTreeNode naming the way back. A tap on a game goes
 * through wireNode to HallBtnClicked, which chooses by the node's type. Page moves share
 * runUpDownAniAndAddChild, and the mask over the hall stays until the entry animation calls
 * onAniPlayFinish.
 */
#include "hall/uibehave_3/ui/HallScene.h"

#include <algorithm>
#include <cstdio>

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
#include "hall/uibehave_3/ui/HeadInfoLayer.h"
#include "hall/uibehave_3/ui/NoviceBootLayer.h"
#include "hall/uibehave_3/ui/TrumpetLayer.h"
#include "hall/uibehave_3/ui/WebViewLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

namespace {

namespace GD = native::GameDefine;
using HallRules::PicturePlace;

constexpr int kAdTimerTag = 0x4144;  // the page-turn timer on the page view
constexpr int kTransitionTag = 0x5452;
constexpr const char* kTopBarModule = "hall.uibehave_3.ui.plugin.PluginTopLayer";
constexpr const char* kBottomBarModule = "hall.uibehave_3.ui.plugin.PluginBottomLayer";
constexpr const char* kRechargeModule = "hall.uibehave_3.ui.RechargeScene";
constexpr const char* kMoreGameModule = "hall.uibehave_3.ui.MoreGameLayer";
constexpr const char* kGameBoxHallModule = "hall.uibehave_3.ui.GameBoxHallScene";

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
    // The cast relies on the Node type index handed over with the name.
    return std::static_pointer_cast<engine::Node>(
        registry.createRaw(name, std::type_index(typeid(engine::Node)), args));
}

// Puts a bar in place of its placeholder node.
std::shared_ptr<engine::Node> replacePlaceholder(engine::Node* root, const std::string& placeholder,
                                                 const std::shared_ptr<engine::Node>& content, engine::Node* parent) {
    // Without its marker the content isn't attached at all, and the result is null.
    auto marker = GameClientLibUtil::seekChildByName(root, placeholder);
    if (!marker) return nullptr;
    if (content && parent) {
        // The marker may sit in a sub-panel: its place is taken over in the
        // space of the parent the content joins.
        engine::Vec2 at = marker->getPosition();
        // For example, a marker at (10, 5) in a holder whose corner is at (100, 50) in the world
        // stands at (110, 55); in a parent whose corner is at (20, 0) that becomes (90, 55).
        if (auto* holder = marker->getParent(); holder && holder != parent)
            at = parent->convertToNodeSpace(holder->convertToWorldSpace(at));
        content->setPosition(at);
        parent->addChild(content);
    }
    // The marker goes even when there is no content, which is why the callers also run this with
    // nulls when a bar module is missing.
    marker->removeFromParent();
    return content;
}

void playTimeline(const std::shared_ptr<engine::Node>& node) {
    if (!node) return;
    // The timeline is looked up among the node's actions under the node's own tag; a node without
    // one simply stays still.
    auto tl =
        std::dynamic_pointer_cast<engine::cocostudio::timeline::ActionTimeline>(node->getActionByTag(node->getTag()));
    if (!tl) return;
    tl->setTimeSpeed(0.5f);
    tl->gotoFrameAndPlay(0, true);
}

// The node must not be null. Without a runtime, or for a category the script manager doesn't know,
// the category fields keep their defaults.
HallRules::NodeFacts factsOf(const HallScene::NodePtr& node) {
    HallRules::NodeFacts f;
    f.uiBehaveId = node->GetUiBehaveId();
    f.type = node->GetType();
    f.data = node->GetData();
    if (f.type == GD::GTI_CATEGORY && native::Runtime::current()) {
        if (auto info = native::theScriptMgr().GetCategoryInfoPtr(node)) {
            f.hasCategory = true;
            f.categoryType = info->GetType();
            f.categoryId = info->GetID();
        }
    }
    return f;
}

// Searches depth first and parent before children, so with a repeated id the first node in that
// order wins.
HallScene::NodePtr findNodeById(const HallScene::NodePtr& root, int id) {
    if (!root) return nullptr;
    if (root->GetId() == id) return root;
    for (size_t i = 0; i < root->GetChildCount(); ++i)
        if (auto n = findNodeById(root->GetChild(i), id)) return n;
    return nullptr;
}

nlohmann::json idsOf(const std::vector<HallScene::NodePtr>& list) {
    auto out = nlohmann::json::array();
    for (const auto& n : list)
        if (n) out.push_back(n->GetId());
    return out;
}

}  // namespace

void HallScene::onCreate() {
    // The scene stands in as root until the layout is loaded, so later code can add a room list to
    // _rootUI even when loading fails.
    _rootUI = shared_from_this();
    engine::cclog("HallScene::init begin");
    auto root = engine::CSLoader::createNode(kLayout);
    if (!root) {
        engine::cclog(" HallScene::init: pLayerUI is nil.");
        _kit.useLayout(nullptr, kLayout);
        _maskLayer = DialogBase::create(engine::Color4B{0, 0, 0, 0});
        _maskLayer->setKeyboardEnabled(false);
        addChild(_maskLayer);
        return;
    }
    _kit.useLayout(root, kLayout);
    _kit.addFullWindow(root);
    _rootUI = root;
    showBackground();
    buildUpperPanel(*root);
    buildGameList(*root);
    // No tap reaches the hall until the entry animation has ended; the back
    // key still does.
    _maskLayer = DialogBase::create(engine::Color4B{0, 0, 0, 0});
    _maskLayer->setKeyboardEnabled(false);
    addChild(_maskLayer);
}

// The moving background, or the still picture when animations are off.
void HallScene::showBackground() {
    // Without a runtime there is no setting to read, and the still picture is used.
    const bool showAnimation = native::Runtime::current() &&
                               native::theConfigMgr().GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ANIMATION);
    playTimeline(require<engine::Node>("game_box_ani"));
    auto bgAni = require<engine::Node>("bg_ani");
    auto bgImg = require<engine::ui::ImageView>("bg_img");
    if (showAnimation) {
        // The animation is stretched to the window's width: 1364 gives a scale of 1, and 1705
        // gives 1.25.
        bgAni->setScaleX(engine::Director::getInstance()->getWinSize().width / 1364.0f);
        playTimeline(bgAni);
    } else {
        bgAni->setVisible(false);
        bgImg->setVisible(true);
        // If the file is missing, the picture set in the layout stays.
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
    // The hall page has nothing to go back to; the page moves show the button at their midpoint.
    _backBtn->setVisible(false);
    // Back plays no click: it is the page move that the player hears.
    {
        // The scene owns the button and the button owns its listener, so a strong pointer here
        // would keep the scene alive for good.
        std::weak_ptr<HallScene> weak = std::static_pointer_cast<HallScene>(shared_from_this());
        _backBtn->addClickEventListener([weak](engine::ui::Widget*) {
            if (auto self = weak.lock()) self->backBtnClicked();
        });
    }

    if (auto topBar = makeModule(kTopBarModule, {0})) {
        topBar->setRotationSkewX(180);
        topBar->setRotationSkewY(180);
        topBar->setAnchorPoint(engine::Vec2(0, 0));
        replacePlaceholder(&root, "top_btns_node", topBar, _upperPanel.get());
    } else {
        replacePlaceholder(&root, "top_btns_node", nullptr, nullptr);
    }

    auto amountNodes = [this](const std::shared_ptr<engine::Node>& panel, std::shared_ptr<engine::Node>& wan,
                              std::shared_ptr<engine::Node>& yi, std::shared_ptr<engine::ui::TextAtlas>& atlas) {
        // Each panel gets a kit of its own because both use the same child names, wan_img, yi_img
        // and wealth_atlas. A search from the whole layout couldn't tell the two amounts apart.
        ScreenKit kit(this);
        kit.useLayout(panel, kLayout);
        wan = kit.require<engine::ui::ImageView>("wan_img");
        yi = kit.require<engine::ui::ImageView>("yi_img");
        // Both unit pictures stay hidden until refreshAmount knows the amount and its unit.
        wan->setVisible(false);
        yi->setVisible(false);
        atlas = kit.require<engine::ui::TextAtlas>("wealth_atlas");
        return kit;
    };
    {
        ScreenKit kit = amountNodes(_wealthPanel, _wanImg, _yiImg, _wealthAtlas);
        auto add = kit.require<engine::ui::Button>("add_wealth_btn");
        wire(add, &HallScene::onAddWealthBtnClickEvent);
        // This shop button depends on a setting and stays hidden without a runtime, while the one
        // on the other panel is always shown.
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
    // The switch turns the banner off, so without a runtime it is shown.
    _trumpetPanel->setVisible(!native::Runtime::current() ||
                              !native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_PLAZA_MSG_BAR));

    _gamePanel = require<engine::ui::Widget>("game_list_panel");
    _gamePageExample = require<engine::ui::Widget>("game_panel");
    _gameScrollViewListExample = require<engine::ui::Widget>("list_example");
    // The node serves just as a position mark, used later by addParticle for each list entry;
    // more_game_btn_ani below does the same for addMoreGameAni.
    _gameAniPos = require<engine::Node>("room_ani")->getPosition();
    _hallPageExample = require<engine::ui::Widget>("hall_panel");
    _moreGameBtnNodePos = require<engine::Node>("more_game_btn_ani")->getPosition();
    // Taken out of the layout and held for the scene's life: each list page
    // and entry is a fresh copy, and the hall page is put back at each build.
    for (auto* held : {&_gamePageExample, &_gameScrollViewListExample, &_hallPageExample}) (*held)->removeFromParent();

    _belowPanel = require<engine::ui::Widget>("below_panel");
    // The resting places are noted before any animation runs. Page moves return to these and not
    // to the current position, so a move started while another is under way can't shift the panels
    // for good.
    _origUpPanelPos = _upperPanel->getPosition();
    _origBelowPanelPos = _belowPanel->getPosition();
    if (auto bottomBar = makeModule(kBottomBarModule, {0})) {
        replacePlaceholder(&root, "bottom_btns_node", bottomBar, _belowPanel.get());
    } else {
        replacePlaceholder(&root, "bottom_btns_node", nullptr, nullptr);
    }

    _gameBoxBtn = require<engine::ui::Button>("gamebox_btn");
    // The picker needs a single-game configuration and a channel name that contains Vivo with
    // exactly this spelling; otherwise the button leads to the game-box road.
    const bool vivoPicker = native::Runtime::current() && native::theConfigMgr().IsOnlyGame() &&
                            HallContext::current() &&
                            theVeskAppHelper().getAppChannel().find("Vivo") != std::string::npos;
    if (vivoPicker) {
        _gameBoxBtn->loadTextureNormal("images/Hall3/more_game_btn.png");
        wire(_gameBoxBtn, &HallScene::onVivoMoreGameBtnClick);
    } else {
        wire(_gameBoxBtn, &HallScene::onGameBoxBtnClick);
    }
}

// ---- game panel and navigation -------------------------------------------

void HallScene::runUpDownAniAndAddChild(NodeList show, NodeList hide, std::shared_ptr<engine::Node> fadeOut,
                                        std::shared_ptr<engine::Node> fadeIn, std::function<void()> done) {
    using namespace engine;
    // The move has two halves of kMoveTime each. First the upper and lower panels slide out and
    // fadeOut fades; then the swap changes what is visible while they are away; then they slide
    // back and fadeIn appears. done runs after the second half.
    if (fadeIn) fadeIn->setOpacity(0);
    const float t = kMoveTime;
    std::vector<FiniteTimeActionPtr> out, back;
    auto move = [&](const std::shared_ptr<Node>& panel, Vec2 orig, float dy) {
        if (!panel) return;
        // An upper panel resting at y 640 with height 80 goes to 720 and back to 640. The lower
        // one gets a negative dy: from 0 with height 100 it goes to -100 and back.
        const Vec2 away(orig.x, orig.y + dy);
        std::weak_ptr<Node> weak = panel;
        out.push_back(
            TargetedAction::create(panel, Sequence::create(MoveTo::create(t, away), CallFunc::create([weak, away] {
                                                               if (auto p = weak.lock()) p->setPosition(away);
                                                           }))));
        back.push_back(
            TargetedAction::create(panel, Sequence::create(MoveTo::create(t, orig), CallFunc::create([weak, orig] {
                                                               if (auto p = weak.lock()) p->setPosition(orig);
                                                           }))));
    };
    move(_upperPanel, _origUpPanelPos, _upperPanel ? _upperPanel->getContentSize().height : 0);
    move(_belowPanel, _origBelowPanelPos, _belowPanel ? -_belowPanel->getContentSize().height : 0);
    if (fadeOut) {
        GameClientLibUtil::setAllChildCascadeColorAndCascadeOpacityEnabled(fadeOut.get());
        // The page moves pass the game panel as both fadeOut and fadeIn. This line then overrides
        // the zero set at the top, and the swap sets it to zero again before the fade in.
        fadeOut->setOpacity(100);
        out.push_back(TargetedAction::create(fadeOut, FadeOut::create(t)));
    }
    if (fadeIn) back.push_back(TargetedAction::create(fadeIn, FadeIn::create(t)));
    // An empty half still takes its time, and Spawn never gets an empty list.
    if (out.empty()) out.push_back(DelayTime::create(t));
    if (back.empty()) back.push_back(DelayTime::create(t));

    std::weak_ptr<Node> weakOut = fadeOut, weakIn = fadeIn;
    // The order decides for nodes named twice: one in both lists ends up hidden, and a panel that
    // is both fadeOut and fadeIn ends up visible. The two lists hold their nodes strongly until
    // the action is released, while the fading nodes are held weakly.
    auto swap = CallFunc::create([show = std::move(show), hide = std::move(hide), weakOut, weakIn] {
        for (const auto& n : show)
            if (n) n->setVisible(true);
        for (const auto& n : hide)
            if (n) n->setVisible(false);
        if (auto n = weakOut.lock()) n->setVisible(false);
        if (auto n = weakIn.lock()) {
            n->setOpacity(0);
            n->setVisible(true);
            // Needed here although the fade out did it too: the callers fill the panel after
            // starting the move, and the new children must follow its opacity as well.
            GameClientLibUtil::setAllChildCascadeColorAndCascadeOpacityEnabled(n.get());
        }
    });
    auto finish = CallFunc::create([done = std::move(done)] {
        if (done) done();
    });
    auto seq = Sequence::create(Spawn::createWithVector(out), swap, Spawn::createWithVector(back), finish);
    seq->setTag(kTransitionTag);
    runAction(seq);
}

// True means that the node is shown, whatever the name suggests: countMainAndSubGame drops a child
// for which this is false. A null node counts as not shown. Without a context the channel is
// empty, and without a runtime the wealth is 0.
bool HallScene::isGameTreeHide(const NodePtr& node) const {
    if (!node) return false;
    const std::string channel = HallContext::current() ? theVeskAppHelper().getAppChannel() : std::string{};
    // The wealth of now: a user who won or bought since the last build sees
    // the games their wealth opens.
    const int64_t wealth = native::Runtime::current() ? native::theMyself().GetWealth() : 0;
    return HallRules::isNodeShown(HallRules::parseWealthRange(node->GetValidWealthRange()), node->GetBlackChannel(),
                                  channel, wealth);
}

// Splits the shown direct children into main and sub games, keeping the tree's order within each
// list. Just a null node gives no value; a node without children gives two empty lists, which
// callers treat as a normal page.
std::optional<HallRules::TreeLists> HallScene::countMainAndSubGame(const NodePtr& node) {
    if (!node) return std::nullopt;
    HallRules::TreeLists lists;
    for (size_t i = 0; i < node->GetChildCount(); ++i) {
        auto child = node->GetChild(i);
        if (!child) continue;
        char line[160];
        std::snprintf(line, sizeof line, "ID:%d,NodeData:%d,Type:%d,uiBehaveId:%lld", child->GetId(), child->GetData(),
                      child->GetType(), static_cast<long long>(child->GetUiBehaveId()));
        engine::cclog(line);
        if (!isGameTreeHide(child)) continue;
        if (native::Runtime::current()) native::thePlazaController().getGameAppInfo(child->GetData());
        (HallRules::isMainGameIcon(child->GetUiBehaveId()) ? lists.mainGame : lists.subGame).push_back(child);
    }
    // The shared lists are copies: the hall page's trim works on its own
    // lists, so the game picker and the help pages still see every game.
    if (HallContext::current()) {
        auto& data = theHallDataMgr();
        // Filled once, by the first call that finds any game. Pages built later, including those
        // of a category, leave the shared lists as they are.
        if (data.hallMainGame.empty() && data.hallSubGame.empty()) {
            data.hallMainGame = idsOf(lists.mainGame);
            data.hallSubGame = idsOf(lists.subGame);
        }
    }
    return lists;
}

// Without a runtime the switch counts as off, and the hall page offers the game-box hall.
bool HallScene::boxHallHidden() const {
    return native::Runtime::current() &&
           native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_GAME_BOX_HALL_HIDE);
}

void HallScene::emptyGamePanel() {
    if (_gamePanel) _gamePanel->removeAllChildren();
    // _pageScrollView is a plain pointer into the page just removed, so it must not outlive this
    // call; the functions that fill a list test it for null. The hall page itself survives the
    // removal because _hallPageExample holds it.
    _pageScrollView = nullptr;
}

void HallScene::showPictures(engine::Node* image, engine::Node* title, const NodePtr& node, PicturePlace place) {
    const auto pictures = HallRules::nodePictures(factsOf(node), place);
    // A node without pictures of its own keeps those of the layout.
    if (!pictures) return;
    // The image may be a button or a picture, depending on the page; a null or another kind of
    // node falls through both casts.
    if (auto* b = dynamic_cast<engine::ui::Button*>(image)) {
        b->loadTextureNormal(pictures->image);
    } else if (auto* i = dynamic_cast<engine::ui::ImageView*>(image)) {
        i->loadTexture(pictures->image);
    }
    if (auto* t = dynamic_cast<engine::ui::ImageView*>(title); t && !pictures->title.empty()) {
        // Makes the title take its texture's own size, so titles of different lengths aren't
        // stretched into one frame.
        t->ignoreContentAdaptWithSize(true);
        t->loadTexture(pictures->title);
    }
}

void HallScene::wireNode(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node) {
    if (!button) return;
    std::weak_ptr<HallScene> weak = std::static_pointer_cast<HallScene>(shared_from_this());
    // The game tree can be replaced while a page is up. A tap on a button whose node has gone then
    // does nothing, not even the click sound.
    std::weak_ptr<native::GameTreeNode> weakNode = node;
    std::weak_ptr<engine::ui::Widget> weakButton = button;
    button->addClickEventListener([weak, weakNode, weakButton](engine::ui::Widget*) {
        auto self = weak.lock();
        auto n = weakNode.lock();
        if (!self || !n) return;
        playClickSound();
        self->HallBtnClicked(weakButton.lock(), n);
    });
}

// Fills one place on the hall page: the loading bar is hidden, the pictures are set and the tap is
// wired. When the slot has no such button, the bar is looked for in the slot itself and no tap is
// wired.
void HallScene::fillSlot(const std::shared_ptr<engine::Node>& slot, const NodePtr& node, PicturePlace place,
                         const std::string& imgName, const std::string& titleName, const std::string& btnName) {
    if (!slot) return;
    auto button = GameClientLibUtil::seekChildByName<engine::ui::Button>(slot.get(), btnName);
    auto holder = button ? std::static_pointer_cast<engine::Node>(button) : slot;
    if (auto bar = GameClientLibUtil::seekChildByName(holder.get(), "loadingbar_bg")) bar->setVisible(false);
    showPictures(GameClientLibUtil::seekChildByName(slot.get(), imgName).get(),
                 GameClientLibUtil::seekChildByName(slot.get(), titleName).get(), node, place);
    wireNode(button, node);
}

// Rebuilds the hall page from the current game tree. The same page object is put back each time,
// so visibility changed by an earlier build has to be reset here, not assumed to be as in the
// layout.
void HallScene::initHall() {
    emptyGamePanel();
    if (!_hallPageExample || !_gamePanel) return;
    _gamePanel->addChild(_hallPageExample);
    auto* page = _hallPageExample.get();
    _adPanel = GameClientLibUtil::seekChildByName(page, "ad_panel");
    initAdsPanel(_adPanel);

    const auto root = native::Runtime::current() ? native::theObjectMgr().GetGameTreeRoot() : nullptr;
    // Without a tree the lists are empty and n is 0: the slots keep the layout's look and the
    // more-games button is hidden.
    HallRules::TreeLists lists = countMainAndSubGame(root).value_or(HallRules::TreeLists{});
    const auto combined = lists.combined();
    const size_t n = combined.size();
    // Depth 0 is the hall page. The more-games list sets it to 1, and each category opened adds 1.
    _treeDeep = 0;

    auto slot1 = GameClientLibUtil::seekChildByName(page, "fGame_panel");
    auto slot2 = GameClientLibUtil::seekChildByName(page, "sGame_panel");
    // An earlier build with a single game may have hidden this slot.
    if (slot2) slot2->setVisible(true);
    if (n >= 1) fillSlot(slot1, combined[0], PicturePlace::HallMain, "img", "title", "main_btn");
    if (n >= 2) fillSlot(slot2, combined[1], PicturePlace::HallMain, "img", "title", "main_btn");
    if (n == 1 && slot2) slot2->setVisible(false);

    auto third = GameClientLibUtil::seekChildByName(page, "tGame_panel");
    if (!third) return;
    auto subBtn0 = GameClientLibUtil::seekChildByName<engine::ui::Button>(third.get(), "sub_btn_0");
    auto moreBtn = GameClientLibUtil::seekChildByName<engine::ui::Button>(third.get(), "sub_btn_1");
    for (const auto& b : {subBtn0, moreBtn}) {
        if (!b) continue;
        b->setVisible(true);
        if (auto bar = GameClientLibUtil::seekChildByName(b.get(), "loadingbar_bg")) bar->setVisible(false);
    }
    if (moreBtn) addMoreGameAni(moreBtn.get());
    std::weak_ptr<HallScene> weak = std::static_pointer_cast<HallScene>(shared_from_this());
    // The listener keeps its own copy of the lists, so the page opens with the games as they were
    // when the hall page was built.
    auto openMoreWith = [&](HallRules::TreeLists trimmed) {
        if (!moreBtn) return;
        moreBtn->addClickEventListener([weak, trimmed](engine::ui::Widget*) {
            auto self = weak.lock();
            if (!self) return;
            playClickSound();
            self->initGameList(trimmed);
        });
    };
    // With the game-box hall hidden, sub_btn_0 shows the third game, so the more button is needed
    // from four games on. Otherwise sub_btn_0 leads to the game-box hall and a third game has no
    // place of its own, so the more button appears from three on. With exactly three games, the
    // first case hides the more button and the second shows it.
    if (boxHallHidden()) {
        if (n >= 3) {
            fillSlot(third, combined[2], PicturePlace::HallSub, "img_0", "title_0", "sub_btn_0");
        } else if (subBtn0) {
            subBtn0->setVisible(false);
        }
        if (n > 3) {
            // combined was taken before this trim, so the slots already filled aren't affected;
            // just the list behind the more button changes.
            HallRules::getRightGameList(lists, true);
            openMoreWith(lists);
        } else if (moreBtn) {
            moreBtn->setVisible(false);
        }
    } else {
        // The private-room hall keeps the layout's pictures.
        if (subBtn0) {
            subBtn0->addClickEventListener([weak](engine::ui::Widget*) {
                auto self = weak.lock();
                if (!self) return;
                playClickSound();
                self->gotoGameBoxScene();
            });
        }
        if (n >= 3) {
            HallRules::getRightGameList(lists, false);
            openMoreWith(lists);
        } else if (moreBtn) {
            moreBtn->setVisible(false);
        }
    }
}

void HallScene::addMoreGameAni(engine::ui::Button* button) {
    if (!button) return;
    // The button lives as long as the hall page, so each build would otherwise add another
    // animation on top of the last.
    button->removeChildByTag(kMoreGameAniTag);
    auto ani = engine::CSLoader::createNode("animation/more_game_ani.csb");
    if (!ani) return;
    if (auto tl = engine::CSLoader::createTimeline("animation/more_game_ani.csb")) {
        ani->runAction(tl);
        tl->gotoFrameAndPlay(0, true);
    }
    ani->setPosition(_moreGameBtnNodePos);
    ani->setTag(kMoreGameAniTag);
    button->addChild(ani);
}

// Starts the animation and returns at once; the callers then rebuild the panel's content. The game
// panel fades out and in again because it stays the same node and just its content is replaced.
// The back button takes the place of the head at the midpoint.
void HallScene::moveToListPage() {
    runUpDownAniAndAddChild({_belowPanel, _backBtn, _upperPanel, _trumpetPanel}, {_headPanel}, _gamePanel, _gamePanel);
}

void HallScene::newListPage() {
    if (!_gamePanel) return;
    // Without a template a plain layout is used. It has no game_ScrollView, so the scroll pointer
    // stays null and the functions that add and lay out entries do nothing.
    _pageViewList = _gamePageExample ? _gamePageExample->clone() : engine::ui::Layout::create();
    _pageViewList->setVisible(true);
    _gamePanel->addChild(_pageViewList);
    _pageScrollView =
        GameClientLibUtil::seekChildByName<engine::ui::ScrollView>(_pageViewList.get(), "game_ScrollView").get();
    // Each new list starts again with the first particle effect.
    _roomAniIndex = 1;
}

void HallScene::initGameList(HallRules::TreeLists lists) {
    // With this switch on the list doesn't open, and nothing of the current page has been touched
    // yet.
    if (native::Runtime::current() && native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_MORE_GAME)) {
        native::MessageBoxLayer::show(ClientString::get("STRING_LOOK_FORWARD"));
        return;
    }
    moveToListPage();
    emptyGamePanel();
    newListPage();
    _treeDeep = 1;
    // Main games go in before sub games, and the layout comes last because it counts and places
    // all the entries together.
    addMainGameBtn(lists.mainGame);
    addSubGameBtn(lists.subGame);
    layoutScrollView(_pageScrollView, _gameScrollViewListExample.get());
}

void HallScene::onNormalCategoryBtnClick(const std::shared_ptr<engine::ui::Widget>&, const NodePtr& node) {
    moveToListPage();
    replaceToCategoryGameList(node);
    // Raised after the rebuild, because replaceToCategoryGameList reads the depth the player comes
    // from.
    _treeDeep = _treeDeep.value_or(0) + 1;
}

void HallScene::replaceToCategoryGameList(const NodePtr& node) {
    emptyGamePanel();
    auto got = countMainAndSubGame(node);
    // With a null node the panel is left empty and _lastTreeNode isn't changed.
    if (!got) return;
    HallRules::TreeLists lists = std::move(*got);
    // The callers change the depth after this call: at depth 2 this is the
    // way back to depth 1, which shows the more-games list again as it was.
    if (_treeDeep.value_or(0) == 2) HallRules::getRightGameList(lists, boxHallHidden());
    newListPage();
    addMainGameBtn(lists.mainGame);
    addSubGameBtn(lists.subGame);
    layoutScrollView(_pageScrollView, _gameScrollViewListExample.get());
    // Back from this page rebuilds the list of the node's parent, not the page that was actually
    // on screen before.
    _lastTreeNode = node->GetParent();
}

// A full road: the more button gives depth 1; a category under the root gives depth 2 with
// _lastTreeNode at the root. Back then lists the root's games and goes to depth 1, and a second
// back runs initHall at depth 0. A category tapped on the hall page itself opens at depth 1, so a
// single back returns to the hall.
void HallScene::backBtnClicked() {
    if (_treeDeep.value_or(0) > 1) {
        replaceToCategoryGameList(_lastTreeNode);
        _treeDeep = _treeDeep.value_or(0) - 1;
        runUpDownAniAndAddChild({_belowPanel, _backBtn, _upperPanel, _trumpetPanel}, {_headPanel}, _gamePanel,
                                _gamePanel);
    } else {
        initHall();
        _treeDeep = 0;
        runUpDownAniAndAddChild({_belowPanel, _headPanel, _upperPanel, _trumpetPanel}, {_backBtn}, _gamePanel,
                                _gamePanel);
    }
}

void HallScene::addParticle(engine::Node* target) {
    if (!target) return;
    char file[48];
    std::snprintf(file, sizeof file, "plist/room_ani_%d.plist", _roomAniIndex);
    if (auto particle = engine::ParticleSystemQuad::create(file)) {
        // A quad particle system is drawn through a batch node of its own texture, and the batch
        // is what joins the target.
        auto batch = engine::ParticleBatchNode::create(particle->getTextureFile());
        batch->addChild(particle);
        particle->setPosition(_gameAniPos);
        target->addChild(batch, kParticleZ);
    }
    // Runs 1, 2, 3, 4 and then 1 again. It moves on even when an effect couldn't be loaded, so one
    // missing file doesn't stop the others.
    _roomAniIndex = _roomAniIndex % 4 + 1;
}

void HallScene::addMainGameBtn(const std::vector<NodePtr>& list) {
    if (!_pageScrollView || !_gameScrollViewListExample) return;
    for (const auto& node : list) {
        if (!node) continue;
        auto entry = _gameScrollViewListExample->clone();
        // Each cell is named by its record, so a player's road can tell them apart.
        entry->setName(_gameScrollViewListExample->getName() + "_" + std::to_string(node->GetId()));
        entry->setVisible(true);
        // The template holds both forms of a cell; a main game shows main_panel and a pair of sub
        // games shows sub_panel.
        if (auto main = GameClientLibUtil::seekChildByName(entry.get(), "main_panel")) main->setVisible(true);
        if (auto sub = GameClientLibUtil::seekChildByName(entry.get(), "sub_panel")) sub->setVisible(false);
        auto button = GameClientLibUtil::seekChildByName<engine::ui::Button>(entry.get(), "main_btn");
        if (button) {
            if (auto bar = GameClientLibUtil::seekChildByName(button.get(), "loadingbar_bg")) bar->setVisible(false);
            showPictures(button.get(), nullptr, node, PicturePlace::ListMain);
            wireNode(button, node);
        }
        _pageScrollView->addChild(entry);
        addParticle(entry.get());
    }
}

// Packs the sub games two to a cell. Three games make two cells: the first uses sub_btn_0 and
// sub_btn_1, the second just sub_btn_0.
void HallScene::addSubGameBtn(const std::vector<NodePtr>& list) {
    if (!_pageScrollView || !_gameScrollViewListExample) return;
    int c = 0;
    std::shared_ptr<engine::Node> entry;
    for (const auto& node : list) {
        // Skipped before the counter moves, so a null in the list leaves no gap in the pairs.
        if (!node) continue;
        if (c % 2 == 0) {
            entry = _gameScrollViewListExample->clone();
            // A cell of two games is named by the first of them.
            entry->setName(_gameScrollViewListExample->getName() + "_" + std::to_string(node->GetId()));
            entry->setVisible(true);
            if (auto main = GameClientLibUtil::seekChildByName(entry.get(), "main_panel")) main->setVisible(false);
            if (auto sub = GameClientLibUtil::seekChildByName(entry.get(), "sub_panel")) sub->setVisible(true);
            // Both buttons start hidden and are shown as games arrive, so the last cell of an odd
            // list has no empty second button.
            for (const char* name : {"sub_btn_0", "sub_btn_1"})
                if (auto b = GameClientLibUtil::seekChildByName(entry.get(), name)) b->setVisible(false);
            _pageScrollView->addChild(entry);
        }
        auto button =
            GameClientLibUtil::seekChildByName<engine::ui::Button>(entry.get(), "sub_btn_" + std::to_string(c % 2));
        if (button) {
            button->setVisible(true);
            if (auto bar = GameClientLibUtil::seekChildByName(button.get(), "loadingbar_bg")) bar->setVisible(false);
            showPictures(button.get(), nullptr, node, PicturePlace::ListSub);
            wireNode(button, node);
            addParticle(button.get());
        }
        ++c;
    }
}

void HallScene::layoutScrollView(engine::ui::ScrollView* view, const engine::Node* entryTemplate) {
    if (!view || !entryTemplate) return;
    const auto& entries = view->getInnerChildren();
    const engine::Size entry = entryTemplate->getContentSize();
    const auto row = HallRules::centredRow(static_cast<int>(entries.size()), entry, view->getContentSize());
    if (row) {
        for (size_t i = 0; i < entries.size(); ++i) {
            // The anchor goes to the lower left corner before the row's positions are applied to
            // the entries.
            entries[i]->setAnchorPoint(engine::Vec2(0, 0));
            entries[i]->setPosition((*row)[i]);
        }
        // In the row case the content is exactly as large as the view, so scrolling and its bar
        // are switched off. This doesn't carry over to longer lists, because newListPage clones a
        // fresh view each time.
        view->setInnerContainerSize(view->getContentSize());
        view->setScrollBarEnabled(false);
        view->setTouchEnabled(false);
    } else {
        GameClientLibUtil::alignItemsWithAverage(view, entryTemplate, "Vertically", 1);
    }
}

void HallScene::handleReceiveGameTreeBefore() {
    // The page goes before the new tree arrives, since its buttons refer to nodes of the old one.
    emptyGamePanel();
}

// A new tree takes the player back to the hall page from whatever list was open; a single-game
// configuration builds its room list again and then moves the pop-up queue on.
void HallScene::handleReceiveGameTree() {
    if (native::Runtime::current() && native::theConfigMgr().IsOnlyGame()) {
        showOnlyGame();
        if (HallContext::current()) theHallEventMgr().PopUpEvent();
        return;
    }
    initHall();
}

void HallScene::onRoomBackHall(int step) {
    // onKeyBack reads this step and ignores the back key while it is 2.
    _stepClose = step;
}

// ---- taps towards a table ---------------------------------------------------

void HallScene::HallBtnClicked(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node) {
    if (!node) return;
    switch (node->GetType()) {
        case GD::GTI_STATION:
            return;
        case GD::GTI_CATEGORY: {
            auto info = native::Runtime::current() ? native::theScriptMgr().GetCategoryInfoPtr(node) : nullptr;
            // The checks go from special to general: a match category first, then one marked for
            // the game box, then the plain list. Without a runtime there is no category info, so
            // the match check can't succeed.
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

// Returns null when the module is missing, which the player is told, or when it doesn't implement
// RoomSceneContract. Otherwise the game node is set before the caller adds the list to the scene.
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
    // The mask was removed when the entry animation ended. It goes back to catch taps on the old
    // scene until the replacement takes place, and the parent test keeps it from being added
    // twice. This comes after the new scene is known to exist, so a failure doesn't lock the hall.
    if (_maskLayer && !_maskLayer->getParent()) addChild(_maskLayer);
    engine::Director::getInstance()->replaceScene(scene);
}

// ---- entry, panels, advertisements -----------------------------------------

void HallScene::onEnter() {
    WholeSceneBase::onEnter();
    // Without a context or a runtime the scene registers no handlers and builds no page.
    if (!HallContext::current() || !native::Runtime::current()) return;
    auto self = std::static_pointer_cast<HallScene>(shared_from_this());
    std::weak_ptr<HallScene> weak = self;
    auto& bus = theHallEventMgr();
    // The handlers are registered with the scene as owner, which is the key removeRaw uses in
    // onExit, and they hold it weakly so the bus doesn't keep it alive.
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
        if (!s || !a.has(0)) return;
        // The pointer form of any_cast gives null for a value of another type, where the reference
        // form would throw.
        if (const auto* info = std::any_cast<std::shared_ptr<native::GameAppInfo>>(&a.values()[0]))
            s->onGameAppUpdateStatusChanged(*info);
    });
    bus.registerUiHandler(HallEventType::EVENT_ROOM_BACK_HALL, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->onRoomBackHall(static_cast<int>(intArg(a, 0)));
    });
    bus.registerUiHandler(HallEventType::EVENT_QUERY_ROOMS_OPENED, self, [](const HallEventArgs&) {});

    native::theRoomController().Reset();
    native::theGameAppRuntime()._Reset();

    auto& pc = native::thePlazaController();
    // The init may have finished before this scene existed, and its event would then never reach
    // the handler registered above, so the work is done here.
    if (pc.isPlazaInitFinished()) {
        onPlazaInitDidFinish();
    } else if (pc.getReconnectTimes() == -1) {
        native::WaitingLayer::show(true);
    }

    if (native::theConfigMgr().IsOnlyGame()) {
        showOnlyGame();
        return;
    }
    // Built even when a room list is about to cover it, so the hall page is ready underneath.
    initHall();
    auto finish = [weak] {
        if (auto s = weak.lock()) s->onAniPlayFinish();
    };
    const auto& last = theHallDataMgr().lastRoom;
    // The last room is a pair of game id and tree node id, for instance [12, 305]. Any other
    // shape, a node no longer in the tree or a room list that can't be made falls through to the
    // hall page.
    if (last.is_array() && last.size() >= 2 && last[0].is_number_integer() && last[1].is_number_integer()) {
        const int gameId = last[0].get<int>();
        auto node = findNodeById(native::theObjectMgr().GetGameTreeRoot(), last[1].get<int>());
        if (auto list = node ? makeRoomList(gameId, node) : nullptr) {
            if (_gamePanel) _gamePanel->setVisible(false);
            _rootUI->addChild(list);
            _roomScene = list;
            // No panel fades out here because this is the first sight of the scene; the room list
            // fades in while the hall's own page, head and back button are hidden.
            runUpDownAniAndAddChild({_belowPanel}, {_headPanel, _gamePanel, _backBtn}, nullptr, list, finish);
            return;
        }
    }
    runUpDownAniAndAddChild({_belowPanel, _headPanel, _gamePanel}, {_backBtn}, nullptr, _gamePanel, finish);
}

void HallScene::showOnlyGame() {
    // This runs at entry and again for each new game tree, so an earlier list is removed first or
    // two would lie on top of each other.
    if (_onlyroomScene) {
        _onlyroomScene->removeFromParent();
        _onlyroomScene.reset();
    }
    const int gameId = native::theConfigMgr().GetGameId();
    NodePtr own;
    if (auto root = native::theObjectMgr().GetGameTreeRoot()) {
        // Just the root's direct children are searched, by their data against the configured game
        // id, and the first match ends the loop.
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
    // There is no hall page to return to in this mode.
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
    if (!HallContext::current()) return;
    theAudioMgr().playBGM();
    theHallEventMgr().send(HallEventType::EVENT_SWITCH_HALL_SCENE);
}

void HallScene::onAniPlayFinish() {
    if (!HallContext::current()) return;
    auto& cfg = theConfigMgr();
    // Written when the stored value differs, so returning to the same kind of hall causes no
    // further write.
    if (cfg._lastHallScene != ConfigHallSceneType::NORMAL_HALL_SCENE) {
        cfg._lastHallScene = ConfigHallSceneType::NORMAL_HALL_SCENE;
        cfg.writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_LAST_HALL_SCENE);
    }
    if (_maskLayer) _maskLayer->removeFromParent();
    // The novice guide decides first; without a guide page the daily
    // pop-ups start.
    startNoviceGuide(this);
}

void HallScene::onExit() {
    // Removed first, so no bus event reaches the scene while it is being taken apart.
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    stopAdTimer();
    WholeSceneBase::onExit();
    // The templates were held outside the node tree, so they have to be released by hand. Without
    // them initHall and the list functions return without building anything.
    _gamePageExample.reset();
    _gameScrollViewListExample.reset();
    _hallPageExample.reset();
    _maskLayer.reset();
    removeAllChildren();
}

void HallScene::handlePlazaInitFinished() {
    if (native::thePlazaController().isPlazaInitFinished()) {
        native::WaitingLayer::show(false);
        // Dialogs opened before the init are stale; the queue's own pop-up,
        // if it is one of them, still moves the queue on (once), so the next
        // pop-up is not lost with it.
        const auto shown = theHallEventMgr().shownPopUp();
        // Collected first and removed afterwards: removing children while walking getChildren
        // would change the list under the loop. The vector also keeps each dialog alive, so the
        // pointer given to removePopUpHandler is still valid.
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

// One routine serves both amounts: true means the wealth panel, false the gold on the second
// panel. Unit 0 shows the wan picture, unit 1 the yi picture, and any other unit hides both.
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

void HallScene::handleUserQueryGameProfile() {
    refreshAmount(true);
    refreshAmount(false);
    if (_headPanel) _headPanel->updateInfo();
}

void HallScene::onUserUpdate() {
    // No runtime test is needed, because onEnter registers this handler just when a runtime
    // exists.
    auto& me = native::theMyself();
    // Each panel whose amount changed is shown again, both when both changed.
    if (me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_WEALTH)) refreshAmount(true);
    if (me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_GOLD)) refreshAmount(false);
}

void HallScene::onKeyBack(engine::Event* event) {
    // Returns before the event is stopped, so other listeners can still take the key in this step.
    if (_stepClose == 2) return;
    if (event) event->stopPropagation();
    const auto platform = engine::Device::getTargetPlatform();
    // Just the log entry depends on the platform; the request to close goes out on all of them.
    if (native::Runtime::current() &&
        (platform == engine::TargetPlatform::Android || platform == engine::TargetPlatform::Windows))
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_CLOSE, "hall_scene", 0);
    if (native::Runtime::current()) native::theAppDelegateBase().tryClose();
}

void HallScene::onAddWealthBtnClickEvent() {
    if (native::Runtime::current())
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE, "hall_scene", 0);
    if (auto recharge = makeModule(kRechargeModule, {}, true)) addChild(recharge);
}

void HallScene::onAddVbBtnClickEvent() {
    auto recharge = makeModule(kRechargeModule, {}, true);
    if (!recharge) return;
    // The panel is chosen before the screen joins the scene. A recharge screen without the
    // contract still opens, on whatever panel it starts with.
    if (auto contract = std::dynamic_pointer_cast<RechargeSceneContract>(recharge)) contract->showVBPanel();
    addChild(recharge);
}

void HallScene::onVivoMoreGameBtnClick() {
    // The picker is made at the first tap and kept; later taps just show or hide it.
    if (_moreGameLayer) {
        _moreGameLayer->setVisible(!_moreGameLayer->isVisible());
        return;
    }
    _moreGameLayer = makeModule(kMoreGameModule, {}, true);
    if (!_moreGameLayer || !_gameBoxBtn) return;
    addChild(_moreGameLayer);
    const auto p = _gameBoxBtn->getPosition();
    const auto s = _gameBoxBtn->getContentSize();
    if (auto* parent = _gameBoxBtn->getParent())
        _moreGameLayer->setPosition(parent->convertToWorldSpace(engine::Vec2(p.x - s.width / 2, p.y + s.height / 2)));
}

void HallScene::stopAdTimer() {
    // The timer runs as an action on the page view itself, so it is stopped there by its tag.
    if (_adsPage) _adsPage->stopActionByTag(kAdTimerTag);
}

void HallScene::initAdsPanel(const std::shared_ptr<engine::Node>& panel) {
    if (!panel || !HallContext::current()) return;
    const nlohmann::json ads = theConfigMgr().getAdsJson();
    if (!ads.is_array() || ads.empty()) {
        panel->setVisible(false);
        return;
    }
    // The hall page is reused, so a panel hidden by an earlier build without advertisements has to
    // be shown again.
    panel->setVisible(true);
    _adCount = static_cast<int>(ads.size());
    _adsPage = GameClientLibUtil::seekChildByName<engine::ui::PageView>(panel.get(), "ad_page");
    _pointList = GameClientLibUtil::seekChildByName<engine::ui::ListView>(panel.get(), "point_list");
    if (!_adsPage || !_pointList) {
        engine::cclog("HallScene: the advertisement panel has no ad_page or point_list");
        return;
    }
    // Built from scratch each time: the pages and timer of an earlier build go.
    stopAdTimer();
    // The listener is cleared before the pages go, so emptying and refilling the view can't call
    // pageEvent while pages and dots don't match.
    _adsPage->addEventListener(engine::ui::PageView::ccPageViewCallback{});
    _adsPage->removeAllPages();
    // The dot is copied from the layout's first item before the list is emptied, and kept for
    // later builds.
    if (!_pointModel && _pointList->getItemCount() > 0) _pointModel = _pointList->getItem(0)->cloneWidget();
    if (_pointModel) _pointList->setItemModel(_pointModel);
    _pointList->removeAllItems();

    const engine::Size pageSize = _adsPage->getContentSize();
    std::weak_ptr<HallScene> weak = std::static_pointer_cast<HallScene>(shared_from_this());
    for (const auto& entry : ads) {
        auto page = engine::ui::Layout::create();
        page->setContentSize(pageSize);
        const std::string name = entry.is_object() ? entry.value("imgName", std::string{}) : std::string{};
        auto picture = engine::ui::ImageView::create("hallAds/" + name);
        // Named by the entry, so a driver script can tap a given advertisement.
        if (entry.is_object() && entry.contains("sortId") && entry["sortId"].is_number_integer())
            picture->setName("ad_img_" + std::to_string(entry["sortId"].get<int64_t>()));
        picture->setPosition(engine::Vec2(pageSize.width / 2, pageSize.height / 2));
        picture->setTouchEnabled(true);
        // The entry is captured by value, because the list read above ends with this function.
        picture->addClickEventListener([weak, entry](engine::ui::Widget*) {
            if (auto self = weak.lock()) self->onAdClicked(entry);
        });
        page->addChild(picture);
        _adsPage->addPage(page);
        _pointList->pushBackDefaultItem();
    }
    const engine::Size dot = _pointModel ? _pointModel->getContentSize() : engine::Size(24, 24);
    // The dot list is made just as wide as its dots: five dots of width 24 take 120.
    _pointList->setContentSize(engine::Size(dot.width * static_cast<float>(_adCount), dot.height));
    _pointList->setPosition(engine::Vec2(pageSize.width / 2, dot.height));
    _pointList->refreshView();

    _adsPage->setCurrentPageIndex(0);
    // The disabled dot marks the current page, so at the start the first dot is disabled and the
    // rest are enabled.
    for (int i = 0; i < _adCount; ++i)
        if (auto d = _pointList->getItem(i)) d->setEnabled(i != 0);
    _currentIndex = 0;
    // A single advertisement has nowhere to turn, so it gets neither the page listener nor the
    // timer.
    if (_adCount == 1) return;

    // Attached after the first page is set, so that setting it isn't taken for a turn.
    _adsPage->addEventListener(engine::ui::PageView::ccPageViewCallback([weak](engine::ui::Widget*, auto) {
        if (auto self = weak.lock()) self->pageEvent();
    }));
    int every = theConfigMgr()._hallAdRepeatTime.value_or(10);
    if (every <= 0) every = 10;  // a zero would turn a page every frame
    auto timer = engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(static_cast<float>(every)), engine::CallFunc::create([weak] {
                                     if (auto self = weak.lock()) self->adPageAutoTurning();
                                 })));
    timer->setTag(kAdTimerTag);
    _adsPage->runAction(timer);
}

void HallScene::pageEvent() {
    if (!_adsPage || !_pointList || _adCount <= 0) return;
    const int index = HallRules::adDotFor(_adsPage->getCurrentPageIndex(), _adCount);
    // No dot belongs to this page position, so the marked dot stays.
    if (index < 0) return;
    // The old dot is enabled before the new one is disabled. If the event repeats the same page,
    // its dot still ends up disabled.
    if (auto d = _pointList->getItem(_currentIndex)) d->setEnabled(true);
    if (auto d = _pointList->getItem(index)) d->setEnabled(false);
    _currentIndex = index;
}

void HallScene::adPageAutoTurning() {
    if (!_adsPage || _adCount <= 0) return;
    // Just the page is moved here; the dots follow through pageEvent when the view reports the
    // turn.
    _adsPage->scrollToPage(HallRules::nextAdPage(_adsPage->getCurrentPageIndex(), _adCount));
}

void HallScene::onAdClicked(const nlohmann::json& entry) {
    const auto tap = HallRules::adTapAction(entry);
    using Kind = HallRules::AdTap::Kind;
    switch (tap.kind) {
        case Kind::None:
            // A refused entry is logged with its reason, while one that simply has no action stays
            // silent.
            if (!tap.refused.empty()) engine::cclog("HallScene: " + tap.refused);
            return;
        case Kind::AppUrl:
            if (HallContext::current()) theVeskClientLogic().processAppUrl(tap.value);
            return;
        case Kind::Module: {
            auto scene = engine::Director::getInstance()->getRunningScene();
            auto& registry = engine::ModuleRegistry::instance();
            // The screen's name comes from the advertisement data, so it is looked up before
            // anything is created, and the player is told when it doesn't exist.
            if (!scene || !registry.exists(tap.value)) {
                GameClientLibUtil::reportUnavailableScreen("HallScene: advertisement screen " + tap.value + " is not there");
                return;
            }
            if (auto screen = registry.create<engine::Node>(tap.value)) scene->addChild(screen);
            return;
        }
        case Kind::WebPage: {
            // Only a page of the maker's own https hosts gets the user's
            // placeholders, and never the session key.
            if (!GameClientLibUtil::isWebPageAllowed(tap.value)) return;
            auto scene = engine::Director::getInstance()->getRunningScene();
            if (!scene || !native::Runtime::current()) return;
            auto web = WebViewLayer::create();
            // The order matters: withoutSessionKey works on the address before replaceUrl fills in
            // the placeholders.
            web->loadURL(native::theAppDelegateBase().replaceUrl(HallRules::withoutSessionKey(tap.value)));
            scene->addChild(web);
            return;
        }
    }
}

// Registered under the Scene type, so it is to be created as a Scene; the factory takes no notice
// of its arguments.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.HallScene", engine::Scene,
                     [](const engine::ModuleArgs&) { return HallScene::create(); });

}  // namespace hall
