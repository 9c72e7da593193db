/*
 * Shows the two-page guide for new players over the hall and keeps the flags that decide when it
 * appears. startNoviceGuide settles the horn count, gathers the facts, lets decideNoviceGuide pick
 * a step, then either starts the daily pop-ups or adds the layer to the scene. The round functions
 * at the end follow the guided game: the starting horn count is stored first, a finished round
 * sets the flags, and leaving the table or entering the hall counts again and drops the stored
 * number. Both halves meet in theHallDataMgr().extra, so the key strings must agree between them.
 */
#include "hall/uibehave_3/ui/lobby/NoviceBootLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/speaker/TrumpetLayer.h"
#include "native/Defines.h"
#include "native/Myself.h"
#include "native/Records.h"
#include "native/Runtime.h"

namespace hall {

namespace {

// The timeline a nested layout brought along: attached to its node under
// the node's tag, resting until played.
std::shared_ptr<engine::cocostudio::timeline::ActionTimeline> timelineOf(const std::shared_ptr<engine::Node>& node) {
    // Answers null for a missing node, for a node without an action under its own tag, and for an
    // action that is not a timeline, so callers test the result once.
    if (!node) return nullptr;
    return std::dynamic_pointer_cast<engine::cocostudio::timeline::ActionTimeline>(
        node->getActionByTag(node->getTag()));
}

// A flag counts as set only when it is a JSON boolean true. A missing key, a number such as 1, or
// an extra that is no object reads as false instead of throwing.
bool extraFlag(const char* key) {
    const auto& extra = theHallDataMgr().extra;
    if (!extra.is_object()) return false;
    const auto it = extra.find(key);
    return it != extra.end() && it->is_boolean() && it->get<bool>();
}

// Stores false instead of erasing the key. An extra that is not an object is replaced by an empty
// one first, because indexing another JSON type by a string key would throw.
void clearExtraFlag(const char* key) {
    auto& extra = theHallDataMgr().extra;
    if (!extra.is_object()) extra = nlohmann::json::object();
    extra[key] = false;
}

}  // namespace

std::shared_ptr<NoviceBootLayer> NoviceBootLayer::create() {
    auto layer = std::make_shared<NoviceBootLayer>();
    return layer->init() ? layer : nullptr;
}

bool NoviceBootLayer::init() {
    engine::Layer::init();
    const auto win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);

    // Claims every touch before anything beneath: the hall under the guide
    // must not be pressed while it is shown.
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // A one-by-one listener swallows just the touches that its onTouchBegan claims by returning
    // true, so this answer and setSwallowTouches(true) are needed together.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    _rootNode = _kit.loadLayout(kLayout);
    // The root takes the window size before doLayout runs, so that children placed relative to
    // their parent are arranged for this window and not for the size stored in the layout.
    _rootNode->setContentSize(win);
    engine::ui::Helper::doLayout(_rootNode.get());
    addChild(_rootNode);

    _panel1 = _kit.require<engine::ui::Layout>("panel_1");
    _panel2 = _kit.require<engine::ui::Layout>("panel_2");
    _startBtn = _kit.require<engine::ui::Button>("start_btn");
    _gotoHallBtn = _kit.require<engine::ui::Button>("goto_hall_btn");
    _startGameBtn = _kit.require<engine::ui::Button>("start_game_btn");
    _againBtn = _kit.require<engine::ui::Button>("again_btn");
    _bgAni = _kit.require<engine::Node>("bg_ani");
    _beautyAni = _kit.require<engine::Node>("beauty_ani");
    _kit.wire(_startBtn, &NoviceBootLayer::onStartBtnClick);
    // "Again" on page 2 shares the handler of "start" on page 1: both open the guided room through
    // the same app URL.
    _kit.wire(_againBtn, &NoviceBootLayer::onStartBtnClick);
    _kit.wire(_startGameBtn, &NoviceBootLayer::onStartGameBtnClick);
    _kit.wire(_gotoHallBtn, &NoviceBootLayer::onClose);

    replaceBootText(_panel1, "STRING_NOVICE_BOOT_TEXT1");
    replaceBootText(_panel2, "STRING_NOVICE_BOOT_TEXT2");
    return true;
}

// Swaps the layout's plain boot_text for a rich text that takes over its anchor, position, z-order
// and parent. The text is looked up below the given panel because both panels use the same child
// name.
void NoviceBootLayer::replaceBootText(const std::shared_ptr<engine::ui::Layout>& panel, const std::string& key) {
    auto placeholder = GameClientLibUtil::seekChildByName<engine::ui::Text>(panel.get(), "boot_text");
    if (!placeholder || !placeholder->getParent()) {
        engine::cclog("NoviceBootLayer: layout " + std::string(kLayout) + " has no boot_text in " + panel->getName());
        return;
    }
    const std::string text = ClientString::get(key);
    auto rich = engine::ui::RichText::createWithXML(text);
    if (!rich) {
        // A text that is not markup is still shown, as plain text.
        engine::cclog("NoviceBootLayer: " + key + " is not rich-text markup; shown as plain text");
        rich = engine::ui::RichText::createWithXML(trumpetMarkup(text, placeholder->getFontSize()));
    }
    // If the plain-text attempt fails too, the placeholder has not been touched yet and stays on
    // screen with its own text.
    if (!rich) return;
    rich->formatText();
    rich->setName("boot_rich_text");
    rich->setAnchorPoint(placeholder->getAnchorPoint());
    rich->setPosition(placeholder->getPositionX(), placeholder->getPositionY() + kTextRise);
    placeholder->getParent()->addChild(rich, placeholder->getLocalZOrder());
    // Removed last, since its parent, position and z-order are read above.
    placeholder->removeFromParent();
}

void NoviceBootLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    // Stretches the background horizontally in proportion to the visible width: at 1364 the scale
    // is 1, at 1705 it is 1.25. The height is left alone.
    _bgAni->setScaleX(visibleWidth / 1364.0f);
    for (const auto& node : {_bgAni, _beautyAni}) {
        if (auto tl = timelineOf(node)) {
            tl->setTimeSpeed(kAniTimeSpeed);
            tl->gotoFrameAndPlay(0);
        }
    }
}

// The one place that switches pages: each of the six widgets is set on every call, so the pages
// can follow each other in any order without leftovers.
void NoviceBootLayer::showPage(bool first) {
    _panel1->setVisible(first);
    _startBtn->setVisible(first);
    _gotoHallBtn->setVisible(first);
    _panel2->setVisible(!first);
    _startGameBtn->setVisible(!first);
    _againBtn->setVisible(!first);
}

void NoviceBootLayer::showWithFirstPage() {
    showPage(true);
}

void NoviceBootLayer::showWithSecondPage() {
    showPage(false);
}

void NoviceBootLayer::showWithSecondPageAndRewards() {
    showWithSecondPage();
    nlohmann::json rewards = nlohmann::json::array();
    // This only describes the reward for the pop-up; nothing here adds horns to the player. The 3
    // repeats kGuideHorns below, so the two must change together.
    GameClientLibUtil::rewardConfig(rewards, 3, std::string("items/img/002.png"),
                                    ClientString::get("STRING_ITEM_TRUMPET"), true);
    // A child of the guide: it goes when the guide goes.
    if (auto popup = ReceiveRewardsLayer::create(engine::Color4B{0, 0, 0, 150}, rewards)) addChild(popup);
}

void NoviceBootLayer::onStartBtnClick() {
    // Holds the layer until the handler returns, because opening the room or removing the layer
    // may drop the last other reference to it.
    auto keep = shared_from_this();
    if (auto* logic = VeskClientLogic::current()) logic->processAppUrl(kBootRoomUrl);
    remove();
}

void NoviceBootLayer::onStartGameBtnClick() {
    auto keep = shared_from_this();
    if (HallContext::current()) {
        const int gameId = native::theConfigMgr().GetGameId();
        auto game = native::theObjectMgr().GetGame(gameId);
        if (auto node = game ? game->GetGameTreeNode() : nullptr) {
            // The game is selected before the fast start. If the game or its tree node is unknown,
            // both calls are skipped and the guide simply closes.
            native::thePlazaController().setSelectGameId(gameId);
            native::theRoomController().FastStartGame(node);
        }
    }
    remove();
}

void NoviceBootLayer::onClose() {
    remove();
}

void NoviceBootLayer::remove() {
    // A second button press or a repeated close finds the flag set and does nothing.
    if (_removed) return;
    _removed = true;
    removeFromParent();
}

// The order of the tests is the rule. The server switch beats everything, and an empty date beats
// a finished round: with no date and bootFinished true the answer is still FirstPage. The rewarded
// flag alone, without bootFinished, leads to PopUps.
NoviceGuideStep decideNoviceGuide(const NoviceGuideFacts& facts) {
    if (facts.guideSwitchedOff) return NoviceGuideStep::PopUps;
    if (facts.firstNoviceBootDate.empty()) return NoviceGuideStep::FirstPage;
    if (facts.bootFinished) {
        return facts.bootRewarded ? NoviceGuideStep::SecondPageWithRewards : NoviceGuideStep::SecondPage;
    }
    return NoviceGuideStep::PopUps;
}

// Declared ahead of its definition because startNoviceGuide has to call it before reading the
// flags: it may still change bNoviceBootRewarded.
void settleGuideReward();

std::shared_ptr<NoviceBootLayer> startNoviceGuide(engine::Node* scene) {
    if (!HallContext::current()) return nullptr;
    settleGuideReward();
    ConfigMgr& cfg = theConfigMgr();
    NoviceGuideFacts facts;
    facts.guideSwitchedOff = native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_NOVICE_BOOT);
    facts.firstNoviceBootDate = cfg._firstNoviceBootDate;
    facts.bootFinished = extraFlag("bNoviceBootFinish");
    facts.bootRewarded = extraFlag("bNoviceBootRewarded");
    const NoviceGuideStep step = decideNoviceGuide(facts);
    if (step == NoviceGuideStep::PopUps) {
        theHallEventMgr().PopUpEvent();
        return nullptr;
    }

    if (!scene) scene = engine::Director::getInstance()->getRunningScene().get();
    auto layer = NoviceBootLayer::create();
    switch (step) {
        case NoviceGuideStep::FirstPage:
            // The decision tests this date only for being empty, so its local format does not
            // matter. Once it is stored, later calls no longer choose the first page.
            cfg._firstNoviceBootDate = engine::Clock::formatLocalNow("%x");
            cfg.writeStringUserConfig(ConfigStringValues::CONFIG_STRING_FIRST_NOVICE_BOOT_DATE);
            // The first entry belongs to the guide: that day's chain is dropped.
            theHallEventMgr().cleanAllPopUpHandler();
            layer->showWithFirstPage();
            break;
        case NoviceGuideStep::SecondPage:
            // Clearing the flag uses up the finished round; otherwise page 2 would return at each
            // hall entry.
            clearExtraFlag("bNoviceBootFinish");
            layer->showWithSecondPage();
            break;
        case NoviceGuideStep::SecondPageWithRewards:
            clearExtraFlag("bNoviceBootFinish");
            clearExtraFlag("bNoviceBootRewarded");
            layer->showWithSecondPageAndRewards();
            break;
        // Already handled by the early return above; the case keeps the switch complete for the
        // enum.
        case NoviceGuideStep::PopUps:
            break;
    }
    if (scene) {
        scene->addChild(layer);
    } else {
        engine::cclog("startNoviceGuide: no running scene for the guide");
    }
    return layer;
}

// Opening the guide by module name always gives page 1 and neither consults nor changes the stored
// flags.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.NoviceBootLayer", engine::Node, [](const engine::ModuleArgs&) {
    auto layer = NoviceBootLayer::create();
    if (layer) layer->showWithFirstPage();
    return layer;
});

namespace {
constexpr int kGuideHorns = 3;
constexpr const char* kGuideHornsAtStart = "noviceBootHornsAtStart";

int64_t bigHorns() {
    if (!native::Runtime::current()) return 0;
    const auto* horns = native::theMyself().GetItemByID(native::ITEM_ID_BIG_HORN);
    return horns ? horns->count : 0;
}
}  // namespace

// Stores the horn count that later counts are compared with. It must run before the round can pay
// out; calling it again during the guided game would move the baseline.
void startGuidedRoundCount() {
    if (!HallContext::current() || !extraFlag("isEnterGuideScene")) return;
    theHallDataMgr().extra[kGuideHornsAtStart] = bigHorns();
}

namespace {
// Whether the guided game has given the player its three big horns so far.
void noteGuideReward(nlohmann::json& extra) {
    const auto start = extra.find(kGuideHornsAtStart);
    // Without a stored baseline the current count stands in for it, so the difference is 0 and no
    // reward is noted.
    const int64_t before = start != extra.end() && start->is_number_integer() ? start->get<int64_t>() : bigHorns();
    // With 2 horns at the start, 5 now gives 3 and sets the flag, while 4 gives 2 and clears it.
    // Each call overwrites the earlier verdict.
    extra["bNoviceBootRewarded"] = bigHorns() - before >= kGuideHorns;
}
}  // namespace

// Back in the hall after the guided game, its horns have arrived if it gave them.
void settleGuideReward() {
    auto& extra = theHallDataMgr().extra;
    // The stored baseline marks a count that is still open. leaveGuidedGame erases it as well, so
    // after a regular leave this function does nothing.
    if (!extra.contains(kGuideHornsAtStart)) return;
    if (extraFlag("bNoviceBootFinish")) noteGuideReward(extra);
    extra.erase(kGuideHornsAtStart);
}

void noteGuidedRoundFinished() {
    if (!HallContext::current() || !extraFlag("isEnterGuideScene")) return;
    auto& extra = theHallDataMgr().extra;
    // Resetting this flag makes later rounds at the same table fall out at the guard above. The
    // baseline is kept on purpose for the recount.
    extra["isEnterGuideScene"] = false;
    extra["bNoviceBootFinish"] = true;
    // The horns may still be on their way: looked at again when the player leaves the table.
    noteGuideReward(extra);
    engine::cclog("NoviceBootLayer: the guided game is finished");
}

void leaveGuidedGame() {
    if (!HallContext::current()) return;
    auto& extra = theHallDataMgr().extra;
    // The recount has to come before the erase below, which removes the number it compares with. A
    // round left unfinished gets no verdict.
    if (extra.contains(kGuideHornsAtStart) && extraFlag("bNoviceBootFinish")) noteGuideReward(extra);
    extra["isEnterGuideScene"] = false;
    extra.erase(kGuideHornsAtStart);
}

}  // namespace hall
