/*
 * Shows the box number and round during a private box game, and short tips when a dismissal vote
 * ends. The layer starts hidden and appears on E_GAME_INIT if the client is in box mode.
 * onTableUpdate refreshes the labels on load, init and game start. The vote events go through a
 * flag of this layer's own, and every tip goes through showTip.
 */
#include "baohuang/views/GameBoxLayer.h"

#include "baohuang/conf/GameString.h"
#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/views/GameTip.h"
#include "baohuang/views/TableLayerRules.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"
#include "native/PlazaController.h"
#include "native/Runtime.h"

namespace baohuang {

namespace {
// Marks the pending hide action on the tip node, so that showTip can find and stop it.
constexpr int kTipHideTag = 7351;
}

void GameBoxLayer::onMemberAsigned() {
    findWidget<engine::Node>("layout_bg");
    findWidget<engine::Node>("title_bg");
    _boxNum = findWidget<engine::ui::Text>("text_boxnum");
    _roundNum = findWidget<engine::ui::Text>("text_roundnum");
    // Has to exist before any vote event arrives, since showTip uses it unchecked.
    _tip = GameTipsNode::create(ViewKey::GAME_BOX_TIPS);
    const auto win = engine::Director::getInstance()->getWinSize();
    _tip->setPosition({win.width / 2, win.height / 2});
    _tip->setTipsText("");
    _tip->setVisible(false);
    addChild(_tip, 10);
}

void GameBoxLayer::onNodeLoaded() {
    setVisible(false);
    onTableUpdate();
}

void GameBoxLayer::registEvent() {
    addEvent(GameEvents::E_GAME_INIT, this, [this](engine::EventCustom*) {
        auto client = GameCore::getInstance()->getClient();
        if (client && client->GetBoxMode()) setVisible(true);
        onTableUpdate();
    });
    addEvent(GameEvents::E_GAME_START, this, [this](engine::EventCustom*) { onTableUpdate(); });
    // An answer of 1 clears the flag and shows its tip at once. Any other value only sets the
    // flag, and the tip waits for E_REQ_SHOWDISMISS.
    addEvent(GameEvents::E_STAND_UP_ANS, this, [this](engine::EventCustom* e) {
        const auto* p = e->getUserDataAs<StandUpAnsPayload>();
        if (!p) return;
        _isShowAllAgreeDismiss = true;
        if (p->answer == 1) {
            _isShowAllAgreeDismiss = false;
            showTip(GameString::STRING_55);
        }
    });
    addEvent(GameEvents::E_REQ_SHOWDISMISS, this, [this](engine::EventCustom*) {
        // Read and cleared before the early return, so a repeated event neither shows the tip nor
        // posts E_FLAG_BOX_DISMISS again.
        const bool agreed = _isShowAllAgreeDismiss;
        _isShowAllAgreeDismiss = false;
        if (!agreed) return;
        showTip(GameString::STRING_56);
        postEvent(GameEvents::E_FLAG_BOX_DISMISS);
    });
    addEvent(GameEvents::E_EVENT_REINIT, this, [](engine::EventCustom*) {});
}

// Fills in what is known so far: the box number needs only the plaza controller, the round also
// needs a table. Without a box id both labels keep their text.
void GameBoxLayer::onTableUpdate() {
    if (!native::Runtime::current()) return;
    const auto boxId = native::thePlazaController().getBoxId();
    if (!boxId) return;
    if (_boxNum) _boxNum->setString(std::to_string(*boxId));
    auto client = GameCore::getInstance()->getClient();
    const auto table = client ? client->GetTable() : nullptr;
    if (!table) return;
    if (const auto text = TableLayerRules::boxRoundText(table->GetMinRound(), client->GetCurrentRound()); text && _roundNum)
        _roundNum->setString(*text);
}

void GameBoxLayer::showTip(std::string_view text) {
    _tip->setTipsText(std::string(text));
    _tip->setVisible(true);
    // Stops the hide left over from an earlier tip. With tips at 0 s and 1 s, the first hide would
    // otherwise cut the second tip off at 1.5 s instead of letting it stay until 2.5 s.
    _tip->stopActionByTag(kTipHideTag);
    auto hide = engine::Sequence::create(engine::DelayTime::create(kTipSeconds), engine::Hide::create());
    hide->setTag(kTipHideTag);
    _tip->runAction(hide);
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.GameBoxLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameBoxLayer::create(); });
