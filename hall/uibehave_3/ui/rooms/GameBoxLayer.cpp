/*
 * Runs the dialog in which a player creates a box with a game's rules or enters one by typing its
 * code. The game list decides the current game, which in turn decides the rule page; onCreateBox
 * reads the settings from that page and sends the request. The create button then stays blocked
 * until a bus event or a timeout releases it. The keypad feeds a BoxCodePad, and a complete, valid
 * code goes straight to the plaza controller. Once _closing is set, taps have no further effect
 * while the close animation runs.
 */
#include "hall/uibehave_3/ui/rooms/GameBoxLayer.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/GameBoxContracts.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/PlazaController.h"
#include "native/Runtime.h"

namespace hall {

namespace {
// Names the one pending release timer, so that waitForAnswer can cancel it before starting
// another.
constexpr const char* kWaitKey = "game_box_create_wait";

// Searches beneath the given node only. A null result is an ordinary answer here: it ends the loop
// that collects the digit labels.
template <typename T>
std::shared_ptr<T> below(const std::shared_ptr<engine::Node>& root, const std::string& name) {
    return GameClientLibUtil::seekChildByName<T>(root.get(), name);
}
}  // namespace

// The order matters: reloadGameList selects a game at once, which clones _gameItemModel and adds a
// rule page to _createPanel, so the model and the panel must be set before it runs. selectTab
// comes last, when both marks and both panels are known.
void GameBoxLayer::onCreate(int page) {
    _page = page;
    _rootNode = loadLayout(kLayout);
    const auto win = engine::Director::getInstance()->getWinSize();
    _rootNode->setContentSize(win);
    engine::ui::Helper::doLayout(_rootNode.get());
    addChild(_rootNode);
    _bg = require<engine::ui::Widget>("bg_img");
    auto back = require<engine::ui::Button>("back_btn");
    // On a screen narrower than the dialog the back button moves in with it.
    if (win.width < _bg->getContentSize().width)
        back->setPositionX(back->getPositionX() - (_bg->getContentSize().width - win.width) / 2);
    wire(back, &GameBoxLayer::onBackBtnClick);

    std::weak_ptr<GameBoxLayer> weak = std::static_pointer_cast<GameBoxLayer>(shared_from_this());
    // Only closing plays the click sound; the other controls are silent.
    auto silent = [weak](const std::shared_ptr<engine::ui::Widget>& w, std::function<void(GameBoxLayer&)> fn) {
        // Text labels do not take touches by default, so the two tab captions need this to work as
        // buttons.
        w->setTouchEnabled(true);
        w->addClickEventListener([weak, fn](engine::ui::Widget*) {
            if (auto s = weak.lock(); s && !s->_closing) fn(*s);
        });
    };
    silent(require<engine::ui::Text>("create_box_label"), [](GameBoxLayer& s) { s.selectTab(0); });
    silent(require<engine::ui::Text>("join_box_label"), [](GameBoxLayer& s) { s.selectTab(1); });
    _createMark = require<engine::Node>("create_box_btn");
    _joinMark = require<engine::Node>("join_box_btn");
    _createPanel = require<engine::Node>("create_panel");
    _joinPanel = require<engine::Node>("join_panel");
    _createBtn = require<engine::ui::Button>("create_btn");
    silent(_createBtn, [](GameBoxLayer& s) { s.onCreateBox(); });

    _gameListView = require<engine::ui::ListView>("game_list");
    _gameListView->setScrollBarEnabled(false);
    auto item = require<engine::ui::Widget>("game_item");
    // The model is a clone held by this layer, so clearing the list afterwards cannot take it
    // away.
    _gameItemModel = item->cloneWidget();
    _gameListView->setItemModel(_gameItemModel);
    _gameListView->removeAllItems();
    reloadGameList();

    // A code is as long as the layout has digit labels.
    for (int i = 0;; ++i) {
        auto label = below<engine::ui::Text>(_joinPanel, "boxid_" + std::to_string(i) + "_label");
        if (!label) break;
        label->setString("");
        _boxIdvec.push_back(label);
    }
    // The pad is sized from the labels just collected: boxid_0_label to boxid_5_label would make a
    // six-digit code. It has to be built after the loop, when the count is final.
    _pad = BoxCodePad(_boxIdvec.size());
    // Keys 0 to 11 pass their index on unchanged; what an index does is decided by the pad, not
    // here.
    for (int k = 0; k < 12; ++k)
        silent(require<engine::ui::Button>("num_" + std::to_string(k) + "_btn"),
               [k](GameBoxLayer& s) { s.onKeyboardClick(k); });
    // Every page value other than 1 opens the create tab.
    selectTab(page == 1 ? 1 : 0);
}

void GameBoxLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
    if (!HallContext::current()) return;
    std::weak_ptr<GameBoxLayer> weak = std::static_pointer_cast<GameBoxLayer>(shared_from_this());
    auto& bus = theHallEventMgr();
    // Both events end the wait for an answer: joining a box releases the create button silently,
    // an error releases it and may show its message.
    bus.registerUiHandler(HallEventType::EVENT_USER_JOIN_BOX, shared_from_this(), [weak](const HallEventArgs&) {
        if (auto s = weak.lock()) s->waitForAnswer(false);
    });
    bus.registerUiHandler(HallEventType::EVENT_ENTER_GAMEBOX_ERROR, shared_from_this(),
                          [weak](const HallEventArgs& a) {
                              auto s = weak.lock();
                              if (!s) return;
                              s->waitForAnswer(false);
                              // The event may arrive without arguments or with another type first.
                              // Presence and type are tested before the text is read, and the
                              // toast is left out when either test fails.
                              if (a.has(0) && a.values()[0].type() == typeid(std::string))
                                  ToastLayer::show(a.get<std::string>(0));
                          });
}

void GameBoxLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeUiHandler(shared_from_this());
    DialogBase::onExit();
}

// A list given through setGameList takes precedence over the registered module. An empty one
// counts as not given, so setGameList({}) returns the dialog to the module's games.
std::vector<int> GameBoxLayer::offeredGames() const {
    if (!_gameList.empty()) return _gameList;
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(GameBoxModules::kGameList)) return {};
    auto list = registry.create<GameBoxGameList>(GameBoxModules::kGameList);
    return list ? list->vaildGame : std::vector<int>{};
}

// These come from the module even when setGameList has supplied the playable games.
std::vector<int> GameBoxLayer::disabledGames() const {
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(GameBoxModules::kGameList)) return {};
    auto list = registry.create<GameBoxGameList>(GameBoxModules::kGameList);
    return list ? list->invaildGame : std::vector<int>{};
}

void GameBoxLayer::setGameList(std::vector<int> gameIds) {
    _gameList = std::move(gameIds);
    reloadGameList();
}

// State 1 is the plain picture and state 2 the selected one: for game 12 when selected, the file
// name ends in "12_2.png".
void GameBoxLayer::showButtonImage(const std::shared_ptr<engine::ui::Button>& button, int gameId, int state) {
    if (auto text = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(button.get(), "btn_text"))
        text->loadTexture(kButtonPrefix + std::to_string(gameId) + "_" + std::to_string(state) + ".png");
}

// Rows are found by the game id that reloadGameList stored as their tag. The result is null when
// no row carries the id, for instance before a first selection.
std::shared_ptr<engine::ui::Button> GameBoxLayer::gameButton(int gameId) const {
    for (const auto& item : _gameListView->getItems())
        if (item->getTag() == gameId) return std::dynamic_pointer_cast<engine::ui::Button>(item);
    return nullptr;
}

// Rebuilds the rows and selects the first playable game. The current id is cleared first because
// the row it referred to has just been removed. With no playable game nothing is selected, and
// onCreateBox then returns at its first test.
void GameBoxLayer::reloadGameList() {
    _gameListView->removeAllItems();
    _curentGameID = kNoGame;
    const auto offered = offeredGames();
    std::weak_ptr<GameBoxLayer> weak = std::static_pointer_cast<GameBoxLayer>(shared_from_this());
    auto add = [&](int gameId, bool enabled) {
        auto button = std::dynamic_pointer_cast<engine::ui::Button>(_gameItemModel->cloneWidget());
        if (!button) return;
        button->setTag(gameId);
        button->setName("game_item_" + std::to_string(gameId));
        showButtonImage(button, gameId, 1);
        if (enabled) {
            button->addClickEventListener([weak, gameId](engine::ui::Widget*) {
                if (auto s = weak.lock(); s && !s->_closing) s->onGameBtnClick(gameId);
            });
        } else {
            // A disabled game keeps its picture but gets no listener and takes no touch. The
            // selected row is disabled too, yet differs in showing picture 2.
            button->loadTextureDisabled("");
            button->setEnabled(false);
        }
        _gameListView->pushBackCustomItem(button);
    };
    for (int id : offered) add(id, true);
    for (int id : disabledGames()) add(id, false);
    if (!offered.empty()) onGameBtnClick(offered.front());
}

// The selected row is disabled, so tapping it again does nothing. Going from game 3 to game 5
// enables row 3 with picture 3_1.png, then disables row 5 with 5_2.png. The old row is handled
// first, so choosing the same game twice still ends with it selected.
void GameBoxLayer::onGameBtnClick(int gameId) {
    if (auto old = gameButton(_curentGameID)) {
        old->setEnabled(true);
        showButtonImage(old, _curentGameID, 1);
    }
    if (auto chosen = gameButton(gameId)) {
        chosen->setEnabled(false);
        showButtonImage(chosen, gameId, 2);
    }
    _curentGameID = gameId;
    showGameRuleLayer(gameId);
}

// Rule pages are created on first use and kept in _rules. Switching games hides a page instead of
// removing it, so what the player set there is still present on return.
void GameBoxLayer::showGameRuleLayer(int gameId) {
    if (_ruleLayer) _ruleLayer->setVisible(false);
    // No page stays current unless it is this game's own.
    _ruleLayer.reset();
    if (auto it = _rules.find(gameId); it != _rules.end()) {
        _ruleLayer = it->second;
        _ruleLayer->setVisible(true);
        return;
    }
    const std::string name = std::string(GameBoxModules::kRulePagePrefix) + std::to_string(gameId);
    auto& registry = engine::ModuleRegistry::instance();
    if (!engine::ModuleRegistry::isValidName(name) || !registry.exists(name)) {
        engine::cclog("no this rule");
        return;
    }
    auto page = registry.create<engine::Node>(name);
    // Only a page that implements the rule contract is stored and shown. After a failure
    // _ruleLayer stays null, and the next selection of this game tries again.
    if (!page || !std::dynamic_pointer_cast<GameBoxRuleContract>(page)) {
        engine::cclog("GameBoxLayer: " + name + " is not a rule page");
        return;
    }
    _rules[gameId] = page;
    _ruleLayer = page;
    _createPanel->addChild(page);
}

// Nothing is sent until a game is selected, its own rule page is current and the game needs no
// update. Each missing condition returns early and leaves the create button enabled.
void GameBoxLayer::onCreateBox() {
    if (_curentGameID == kNoGame || !native::Runtime::current() || !HallContext::current()) return;
    const int gameId = _curentGameID;
    auto page = std::dynamic_pointer_cast<GameBoxRuleContract>(_ruleLayer);
    // The rules come from the selected game's own page, never another's.
    if (!page || _rules.count(gameId) == 0 || _rules.at(gameId) != _ruleLayer) {
        ToastLayer::show(ClientString::get("STRING_GAMEBOX_NO_RULE"));
        return;
    }
    native::thePlazaController().setSelectGameId(gameId);
    // A game that is not ready opens the download dialog, if that module is registered, and the
    // request is dropped. The player has to press create again afterwards.
    if (!theVeskClientLogic().checkUpdateGame(gameId)) {
        auto& registry = engine::ModuleRegistry::instance();
        const std::string module = std::string(UIBehave) + ".ui.DownloadProgressLayer";
        if (registry.exists(module))
            if (auto dialog = registry.create<engine::Node>(module, engine::Color4B(0, 0, 0, 0), gameId))
                addChild(dialog);
        return;
    }
    // The settings are read at the moment of sending, so late changes on the page count. The two
    // optional values fall back to 0 chairs and false when the page leaves them unset.
    const CreateBoxInfo info = page->getCreateBoxInfo();
    native::thePlazaController().tryCreateGameBox(gameId, info.boxRound, info.baseScore, info.options, info.duration,
                                                  info.payRule, info.reqChairCount.value_or(0),
                                                  info.reqCanStart.value_or(false));
    waitForAnswer(true);
}

void GameBoxLayer::waitForAnswer(bool on) {
    // An earlier timer is cancelled whether the wait starts or ends. Otherwise a timer from a
    // request already answered could release the button in the middle of the next wait.
    unschedule(kWaitKey);
    _createBtn->setEnabled(!on);
    _createBtn->setBright(!on);
    if (!on) return;
    std::weak_ptr<GameBoxLayer> weak = std::static_pointer_cast<GameBoxLayer>(shared_from_this());
    // If neither event arrives within kCreateTimeout, the button is released so that the player
    // can try again.
    scheduleOnce(
        [weak](float) {
            if (auto s = weak.lock()) s->waitForAnswer(false);
        },
        kCreateTimeout, kWaitKey);
}

void GameBoxLayer::onKeyboardClick(int key) {
    // press yields a code only when there is one to submit. The labels are redrawn first, so they
    // also follow a press that submits nothing.
    const auto code = _pad.press(key);
    const auto& digits = _pad.digits();
    for (size_t i = 0; i < _boxIdvec.size() && i < digits.size(); ++i) _boxIdvec[i]->setString(digits[i]);
    if (!code) return;
    // The text is turned into a number with a range test. A code that fails it gets a toast and is
    // not sent.
    const auto number = parseBoxCode(*code);
    if (!number) {
        engine::cclog("GameBoxLayer: box code " + *code + " is out of range; nothing is sent");
        if (HallContext::current()) ToastLayer::show(ClientString::get("STRING_GAMEBOX_CODE_INVALID"));
        return;
    }
    if (native::Runtime::current()) native::thePlazaController().tryEnterGameBox(*number);
}

void GameBoxLayer::selectTab(int page) {
    const bool create = page != 1;
    _createMark->setVisible(create);
    _createPanel->setVisible(create);
    _joinMark->setVisible(!create);
    _joinPanel->setVisible(!create);
}

void GameBoxLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || _closing || !_bg->getParent()) return;
    // The bounding box is expressed in the coordinates of the dialog's parent, so the touch is
    // converted to that space before the comparison. A tap on the dialog itself changes nothing;
    // one beside it closes.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

void GameBoxLayer::onBackBtnClick() {
    if (_closing) return;
    _closing = true;  // the button played its click
    runCloseAnimationAndRemove(_rootNode);
}

// Used for a tap beside the dialog, where no button has played the click, so the sound is played
// here. The flag keeps a second close from starting the animation again.
void GameBoxLayer::onClose() {
    if (_closing) return;
    playClickSound();
    _closing = true;
    runCloseAnimationAndRemove(_rootNode);
}

// The first argument is the tab to open; when it is absent the value 0 selects the create tab.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.GameBoxLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return GameBoxLayer::createWithData(engine::moduleArg<int>(a, 0, 0));
});

}  // namespace hall
