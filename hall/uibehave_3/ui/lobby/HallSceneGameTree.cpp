// The hall's game panel: the main and sub game lists built from the game
// tree, the category pages and the way back, and the slide between them.

#include <cstdio>

#include "engine/2d/ParticleSystem.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/VeskAppHelper.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/lobby/HallScene.h"
#include "hall/uibehave_3/ui/lobby/HeadInfoLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"

namespace hall {

namespace {

namespace GD = native::GameDefine;
using HallRules::PicturePlace;

// Turns game tree nodes into the buttons of the game panel and moves between the hall page, the
// more-games list and the category pages. A node's children are filtered into main and sub games;
// the hall page puts the first ones into fixed slots, while list pages clone cells into a new
// scroll view. Each page replaces the one before it under _gamePanel, so the panel is emptied
// before a build. _treeDeep is 0 on the hall page, 1 on the more-games list and one higher for
// each category entered; with _lastTreeNode it decides where the back button leads.
constexpr int kTransitionTag = 0x5452;

// Gathers what the picture rules need into a plain struct. The node must not be null. Category
// fields are filled only for a category node whose record is found; otherwise hasCategory keeps
// its default.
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

// Null nodes are skipped, so the array can be shorter than the list and positions need not match.
nlohmann::json idsOf(const std::vector<HallScene::NodePtr>& list) {
    auto out = nlohmann::json::array();
    for (const auto& n : list)
        if (n) out.push_back(n->GetId());
    return out;
}
}  // namespace

// ---- game panel and navigation -------------------------------------------

void HallScene::runUpDownAniAndAddChild(NodeList show, NodeList hide, std::shared_ptr<engine::Node> fadeOut,
                                        std::shared_ptr<engine::Node> fadeIn, std::function<void()> done) {
    using namespace engine;
    // The callers here pass _gamePanel for both fades. The opacity of 100 set further down then
    // replaces this 0, so the panel fades from 100 to 0, is swapped, and fades in again.
    if (fadeIn) fadeIn->setOpacity(0);
    const float t = kMoveTime;
    std::vector<FiniteTimeActionPtr> out, back;
    // Both ends of the slide come from the saved resting position, not from where the panel stands
    // now, so repeated transitions do not add up to a drift. An upper panel 100 high resting at y
    // 640 goes to 740 and back to 640. The call after each move sets the exact end position.
    auto move = [&](const std::shared_ptr<Node>& panel, Vec2 orig, float dy) {
        if (!panel) return;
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
    // The lower bar leaves downwards, hence the negated height.
    move(_belowPanel, _origBelowPanelPos, _belowPanel ? -_belowPanel->getContentSize().height : 0);
    if (fadeOut) {
        GameClientLibUtil::setAllChildCascadeColorAndCascadeOpacityEnabled(fadeOut.get());
        fadeOut->setOpacity(100);
        out.push_back(TargetedAction::create(fadeOut, FadeOut::create(t)));
    }
    if (fadeIn) back.push_back(TargetedAction::create(fadeIn, FadeIn::create(t)));
    // With nothing to move or fade, a delay of the same length stands in, so the swap still comes
    // after kMoveTime and the spawn is not built from an empty list.
    if (out.empty()) out.push_back(DelayTime::create(t));
    if (back.empty()) back.push_back(DelayTime::create(t));

    std::weak_ptr<Node> weakOut = fadeOut, weakIn = fadeIn;
    // The order counts when a node appears twice. One in both show and hide ends hidden; one that
    // is both faded out and faded in is hidden first and then shown again.
    auto swap = CallFunc::create([show = std::move(show), hide = std::move(hide), weakOut, weakIn] {
        for (const auto& n : show)
            if (n) n->setVisible(true);
        for (const auto& n : hide)
            if (n) n->setVisible(false);
        if (auto n = weakOut.lock()) n->setVisible(false);
        if (auto n = weakIn.lock()) {
            n->setOpacity(0);
            n->setVisible(true);
            // Repeated at this point because children added after the transition was started, such
            // as a list page built right after moveToListPage, would otherwise not follow the
            // panel's opacity.
            GameClientLibUtil::setAllChildCascadeColorAndCascadeOpacityEnabled(n.get());
        }
    });
    auto finish = CallFunc::create([done = std::move(done)] {
        if (done) done();
    });
    // Out, swap, back and finish run one after the other, about 0.4 seconds in all with kMoveTime
    // at 0.2. The method itself returns at once, so work that must wait for the end belongs in
    // done.
    auto seq = Sequence::create(Spawn::createWithVector(out), swap, Spawn::createWithVector(back), finish);
    seq->setTag(kTransitionTag);
    runAction(seq);
}

// A null node counts as not shown. Without a hall context the channel is empty, and without a
// runtime the wealth is 0; the rule is then applied to those values.
bool HallScene::isGameTreeHide(const NodePtr& node) const {
    if (!node) return false;
    const std::string channel = HallContext::current() ? theVeskAppHelper().getAppChannel() : std::string{};
    // The wealth of now: a user who won or bought since the last build sees
    // the games their wealth opens.
    const int64_t wealth = native::Runtime::current() ? native::theMyself().GetWealth() : 0;
    return HallRules::isNodeShown(HallRules::parseWealthRange(node->GetValidWealthRange()), node->GetBlackChannel(),
                                  channel, wealth);
}

// Looks at direct children only and keeps their tree order within each list. A null node gives
// nullopt, while a node with no shown child gives two empty lists, so callers can tell the cases
// apart.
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
        // Written only while both lists are empty, so a later count, for example of a category
        // page, does not replace the games of an earlier one.
        if (data.hallMainGame.empty() && data.hallSubGame.empty()) {
            data.hallMainGame = idsOf(lists.mainGame);
            data.hallSubGame = idsOf(lists.subGame);
        }
    }
    return lists;
}

// Without a runtime the answer is false, which sends initHall down its private-room branch.
bool HallScene::boxHallHidden() const {
    return native::Runtime::current() &&
           native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_GAME_BOX_HALL_HIDE);
}

// _pageScrollView is a raw pointer into the page being removed, so it has to be cleared in the
// same step. The hall page itself survives the removal because _hallPageExample still holds it.
void HallScene::emptyGamePanel() {
    if (_gamePanel) _gamePanel->removeAllChildren();
    _pageScrollView = nullptr;
}

// When the rules have no pictures for the node, the layout's own stay. The image may be a button
// or an image view, and a null title is simply passed over.
void HallScene::showPictures(engine::Node* image, engine::Node* title, const NodePtr& node, PicturePlace place) {
    const auto pictures = HallRules::nodePictures(factsOf(node), place);
    if (!pictures) return;
    if (auto* b = dynamic_cast<engine::ui::Button*>(image)) {
        b->loadTextureNormal(pictures->image);
    } else if (auto* i = dynamic_cast<engine::ui::ImageView*>(image)) {
        i->loadTexture(pictures->image);
    }
    if (auto* t = dynamic_cast<engine::ui::ImageView*>(title); t && !pictures->title.empty()) {
        // Lets the title take the size of its texture instead of being stretched to the size in
        // the layout.
        t->ignoreContentAdaptWithSize(true);
        t->loadTexture(pictures->title);
    }
}

// The listener holds only weak pointers: a strong one to the button would make it own itself, and
// a tap whose node has meanwhile left the tree is ignored.
void HallScene::wireNode(const std::shared_ptr<engine::ui::Widget>& button, const NodePtr& node) {
    if (!button) return;
    std::weak_ptr<HallScene> weak = std::static_pointer_cast<HallScene>(shared_from_this());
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

void HallScene::fillSlot(const std::shared_ptr<engine::Node>& slot, const NodePtr& node, PicturePlace place,
                         const std::string& imgName, const std::string& titleName, const std::string& btnName) {
    if (!slot) return;
    auto button = GameClientLibUtil::seekChildByName<engine::ui::Button>(slot.get(), btnName);
    // A slot without the named button still gets its pictures, and its loading bar is looked up in
    // the slot itself; wireNode then skips the missing button.
    auto holder = button ? std::static_pointer_cast<engine::Node>(button) : slot;
    if (auto bar = GameClientLibUtil::seekChildByName(holder.get(), "loadingbar_bg")) bar->setVisible(false);
    showPictures(GameClientLibUtil::seekChildByName(slot.get(), imgName).get(),
                 GameClientLibUtil::seekChildByName(slot.get(), titleName).get(), node, place);
    wireNode(button, node);
}

// Rebuilds the hall page inside the one kept _hallPageExample, so whatever an earlier build hid
// must be shown again before the new count decides. Without a tree root both lists are empty.
void HallScene::initHall() {
    emptyGamePanel();
    if (!_hallPageExample || !_gamePanel) return;
    _gamePanel->addChild(_hallPageExample);
    auto* page = _hallPageExample.get();
    _adPanel = GameClientLibUtil::seekChildByName(page, "ad_panel");
    initAdsPanel(_adPanel);

    const auto root = native::Runtime::current() ? native::theObjectMgr().GetGameTreeRoot() : nullptr;
    HallRules::TreeLists lists = countMainAndSubGame(root).value_or(HallRules::TreeLists{});
    const auto combined = lists.combined();
    const size_t n = combined.size();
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
    // The listener keeps its own copy of the trimmed lists with strong pointers to their nodes, so
    // the more-games page shows the games counted in this build, even if the user's wealth has
    // changed since.
    auto openMoreWith = [&](HallRules::TreeLists trimmed) {
        if (!moreBtn) return;
        moreBtn->addClickEventListener([weak, trimmed](engine::ui::Widget*) {
            auto self = weak.lock();
            if (!self) return;
            playClickSound();
            self->initGameList(trimmed);
        });
    };
    // With the box hall hidden, the third game takes sub_btn_0 and the more button is needed only
    // from the fourth game on. Otherwise sub_btn_0 opens the box hall, so the third game already
    // needs the more button: with exactly three games it is hidden in the first case and shown in
    // the second.
    if (boxHallHidden()) {
        if (n >= 3) {
            fillSlot(third, combined[2], PicturePlace::HallSub, "img_0", "title_0", "sub_btn_0");
        } else if (subBtn0) {
            subBtn0->setVisible(false);
        }
        if (n > 3) {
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

// The button belongs to the reused hall page, so the animation of the last build is removed by its
// tag; without that, one more would pile up on each return. If the timeline cannot be loaded, the
// node is still added but does not play.
void HallScene::addMoreGameAni(engine::ui::Button* button) {
    if (!button) return;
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

// Only starts the slide. Callers replace the contents of _gamePanel right after this call, before
// the actions have run.
void HallScene::moveToListPage() {
    runUpDownAniAndAddChild({_belowPanel, _backBtn, _upperPanel, _trumpetPanel}, {_headPanel}, _gamePanel, _gamePanel);
}

// Works on a clone, so the example page stays unused for the next build. Without an example the
// page is an empty layout with no scroll view; _pageScrollView is then null and the add and layout
// methods do nothing. Particle numbering starts again at 1.
void HallScene::newListPage() {
    if (!_gamePanel) return;
    _pageViewList = _gamePageExample ? _gamePageExample->clone() : engine::ui::Layout::create();
    _pageViewList->setVisible(true);
    _gamePanel->addChild(_pageViewList);
    _pageScrollView =
        GameClientLibUtil::seekChildByName<engine::ui::ScrollView>(_pageViewList.get(), "game_ScrollView").get();
    _roomAniIndex = 1;
}

// The switch is tested before anything changes, so the user stays on the present page behind the
// message. The layout step comes last because it needs all cells in place.
void HallScene::initGameList(HallRules::TreeLists lists) {
    if (native::Runtime::current() && native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_MORE_GAME)) {
        native::MessageBoxLayer::show(ClientString::get("STRING_LOOK_FORWARD"));
        return;
    }
    moveToListPage();
    emptyGamePanel();
    newListPage();
    _treeDeep = 1;
    addMainGameBtn(lists.mainGame);
    addSubGameBtn(lists.subGame);
    layoutScrollView(_pageScrollView, _gameScrollViewListExample.get());
}

// Opening a category from the more-games list builds the page while the depth is still 1 and then
// makes it 2.
void HallScene::onNormalCategoryBtnClick(const std::shared_ptr<engine::ui::Widget>&, const NodePtr& node) {
    moveToListPage();
    replaceToCategoryGameList(node);
    _treeDeep = _treeDeep.value_or(0) + 1;
}

void HallScene::replaceToCategoryGameList(const NodePtr& node) {
    emptyGamePanel();
    auto got = countMainAndSubGame(node);
    // A null node ends here with the panel already emptied, so the code below can rely on the
    // node.
    if (!got) return;
    HallRules::TreeLists lists = std::move(*got);
    // The callers change the depth after this call: at depth 2 this is the
    // way back to depth 1, which shows the more-games list again as it was.
    if (_treeDeep.value_or(0) == 2) HallRules::getRightGameList(lists, boxHallHidden());
    newListPage();
    addMainGameBtn(lists.mainGame);
    addSubGameBtn(lists.subGame);
    layoutScrollView(_pageScrollView, _gameScrollViewListExample.get());
    // Remembers where the back button leads: after opening a category directly under the root this
    // is the root. On the way back, node refers to _lastTreeNode itself, so this assignment
    // changes node too and must remain its last use.
    _lastTreeNode = node->GetParent();
}

// Above depth 1 this goes up one category level and keeps the back button; at depth 1, 0 or unset
// it returns to the hall page, where the head panel takes the back button's place. From depth 3
// the way is 2, 1, then the hall.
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

// The batch node is made from the particle's own texture, since a batch draws only particles that
// share its texture. The index runs 1, 2, 3, 4 and then 1 again, because 4 % 4 + 1 is 1, and it
// moves on even when a file fails to load.
void HallScene::addParticle(engine::Node* target) {
    if (!target) return;
    char file[48];
    std::snprintf(file, sizeof file, "plist/room_ani_%d.plist", _roomAniIndex);
    if (auto particle = engine::ParticleSystemQuad::create(file)) {
        auto batch = engine::ParticleBatchNode::create(particle->getTextureFile());
        batch->addChild(particle);
        particle->setPosition(_gameAniPos);
        target->addChild(batch, kParticleZ);
    }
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
        // The example cell carries both panels, so each use must show one and hide the other.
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

// Packs two games into a cell: five games make three cells, the last with only its first button
// shown. The counter skips null nodes, so they leave no gap, and the first real node creates the
// cell before any button is looked up.
void HallScene::addSubGameBtn(const std::vector<NodePtr>& list) {
    if (!_pageScrollView || !_gameScrollViewListExample) return;
    int c = 0;
    std::shared_ptr<engine::Node> entry;
    for (const auto& node : list) {
        if (!node) continue;
        if (c % 2 == 0) {
            entry = _gameScrollViewListExample->clone();
            // A cell of two games is named by the first of them.
            entry->setName(_gameScrollViewListExample->getName() + "_" + std::to_string(node->GetId()));
            entry->setVisible(true);
            if (auto main = GameClientLibUtil::seekChildByName(entry.get(), "main_panel")) main->setVisible(false);
            if (auto sub = GameClientLibUtil::seekChildByName(entry.get(), "sub_panel")) sub->setVisible(true);
            // Both buttons start hidden and are shown one by one as a game fills them, so an odd
            // last game leaves no empty button.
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

// When HallRules returns a centred row, the cells are placed by it and the view stops scrolling;
// otherwise they are aligned as a scrolling list. The row must hold a position for every child of
// the view, as it is indexed by child.
void HallScene::layoutScrollView(engine::ui::ScrollView* view, const engine::Node* entryTemplate) {
    if (!view || !entryTemplate) return;
    const auto& entries = view->getInnerChildren();
    const engine::Size entry = entryTemplate->getContentSize();
    const auto row = HallRules::centredRow(static_cast<int>(entries.size()), entry, view->getContentSize());
    if (row) {
        for (size_t i = 0; i < entries.size(); ++i) {
            // The row's positions are meant for the lower left corner of a cell.
            entries[i]->setAnchorPoint(engine::Vec2(0, 0));
            entries[i]->setPosition((*row)[i]);
        }
        view->setInnerContainerSize(view->getContentSize());
        view->setScrollBarEnabled(false);
        // The other branch does not turn touch on again; list pages do not need it, as each gets a
        // newly cloned view.
        view->setTouchEnabled(false);
    } else {
        GameClientLibUtil::alignItemsWithAverage(view, entryTemplate, "Vertically", 1);
    }
}

// Removes the buttons built from the present tree; the panel stays empty until
// handleReceiveGameTree or another build fills it.
void HallScene::handleReceiveGameTreeBefore() {
    emptyGamePanel();
}

// In only-game mode the hall page is not built, and the pop-up event is raised from here.
// Otherwise the hall page is rebuilt, which also sets the depth back to 0 if the user was inside a
// category.
void HallScene::handleReceiveGameTree() {
    if (native::Runtime::current() && native::theConfigMgr().IsOnlyGame()) {
        showOnlyGame();
        if (HallContext::current()) theHallEventMgr().PopUpEvent();
        return;
    }
    initHall();
}

// Only records the step; no page changes here.
void HallScene::onRoomBackHall(int step) {
    _stepClose = step;
}

}  // namespace hall
