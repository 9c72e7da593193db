/*
 * Asks the player to confirm buying one listing and sends the purchase. Confirming first compares
 * the price with the player's wealth: too little leads to an offer to recharge, enough leads to
 * the request with a waiting layer over the panel. The answer is shown as a toast, a success is
 * reported to the auction house above, and the dialog then closes. Two flags keep the order: one
 * allows a single request at a time, the other a single closing.
 */
#include "hall/uibehave_3/ui/auction/AuctionPurchaseLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/ui/auction/AuctionHouseLayer.h"
#include "hall/uibehave_3/ui/auction/AuctionRules.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;
namespace R = AuctionRules;

namespace {
void openRechargeScene() {
    auto scene = engine::Director::getInstance()->getRunningScene();
    auto& registry = engine::ModuleRegistry::instance();
    const char* name = "hall.uibehave_3.ui.RechargeScene";
    if (!scene) return;
    if (!registry.exists(name)) {
        GameClientLibUtil::reportUnavailableScreen(std::string("AuctionPurchaseLayer: ") + name +
                                                   " is not part of this build; no shop opens");
        return;
    }
    // The shop is added to the running scene and not to the dialog, because the dialog closes
    // right after and would take a child with it.
    if (auto shop = registry.create<engine::Node>(name)) scene->addChild(shop);
}
}  // namespace

std::shared_ptr<AuctionPurchaseLayer> AuctionPurchaseLayer::createWithData(const json& record) {
    return DialogBase::create<AuctionPurchaseLayer>(std::nullopt, record);
}

// Fills the panel from the record and keeps a copy, from which onConfirmBtnClick later reads the
// price and the auction id.
void AuctionPurchaseLayer::onCreate(const json& record) {
    _record = record;
    _rootNode = loadFullWindowLayout(kLayout);
    _panel = require<engine::ui::Widget>("bg_img");
    showAuctionAmount(*require<engine::ui::Text>("amount_text"), *require<engine::ui::Widget>("wan_img"),
                      *require<engine::ui::Widget>("yi_img"), R::intOf(record, "AuctionPrice"));
    require<engine::ui::Text>("item_info")->setString(R::textOf(record, "ItemAuctionName"));
    require<engine::ui::Text>("count_text")->setString(R::textOf(record, "AuctionCount"));
    require<engine::ui::Text>("nickname_text")->setString(R::textOf(record, "AuctioneerNickname"));
    require<engine::ui::Text>("seller_id_text")->setString(R::textOf(record, "AuctioneerId"));
    // Only closing plays the click.
    std::weak_ptr<AuctionPurchaseLayer> weak = std::static_pointer_cast<AuctionPurchaseLayer>(shared_from_this());
    require<engine::ui::Button>("confirm_btn")->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->onConfirmBtnClick();
    });
    wire(require<engine::ui::Button>("exit_btn"), &AuctionPurchaseLayer::onExitBtnClick);
}

void AuctionPurchaseLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

// The common end for the exit button, onClose, the message box and the answer. It may run while a
// purchase is pending: the waiting layer goes away, but the request already sent is not called
// back.
void AuctionPurchaseLayer::closeNow() {
    if (_closing) return;
    _closing = true;
    if (_waiting) _waiting->removeFromParent();
    _waiting.reset();
    runCloseAnimationAndRemove(_rootNode);
}

void AuctionPurchaseLayer::onExitBtnClick() {
    closeNow();
}

void AuctionPurchaseLayer::onClose() {
    if (_closing) return;
    playClickSound();
    closeNow();
}

void AuctionPurchaseLayer::onConfirmBtnClick() {
    // A tap is ignored while closing, while an earlier purchase waits for its answer, or when
    // there is no runtime to read the player's wealth from.
    if (_closing || _buying || !native::Runtime::current()) return;
    const int64_t price = R::intOf(_record, "AuctionPrice");
    std::weak_ptr<AuctionPurchaseLayer> weak = std::static_pointer_cast<AuctionPurchaseLayer>(shared_from_this());
    // Exactly enough is enough: with a price of 500, a wealth of 500 goes on to the request and
    // 499 brings up the recharge question.
    if (price > native::theMyself().GetWealth()) {
        native::MessageBoxLayer::show(ClientString::get("STRING_WEALTH_NOT_ENOUGH_RECHARGE"),
                                      native::MSGBOX_TYPE_OK_CANCEL, [weak](native::MessageBoxLayer& box) {
                                          if (box.getResult() == native::MSGBOX_RESULT_OK) openRechargeScene();
                                          // The purchase dialog closes on either choice; OK
                                          // additionally opens the shop. The box may outlast the
                                          // dialog, hence the weak pointer.
                                          if (auto s = weak.lock()) s->closeNow();
                                      });
        return;
    }
    if (!HallContext::current()) return;
    // Set before the request goes out, so a quick second tap cannot buy twice. onBuyAnswer clears
    // it.
    _buying = true;
    _waiting = native::WaitingLayer::create();
    // Over the panel alone.
    if (_waiting) _panel->addChild(_waiting, kWaitingZ);
    theVeskApiRequestLua().requestAuctionBuyProps(
        R::intOf(_record, "ItemAuctionId"),
        weakCallback(std::static_pointer_cast<AuctionPurchaseLayer>(shared_from_this()),
                     [](AuctionPurchaseLayer& s, bool ok, const json& answer) { s.onBuyAnswer(ok, answer); }));
}

// Takes the waiting layer down, reports the result and closes in both cases, so another try starts
// again from the list.
void AuctionPurchaseLayer::onBuyAnswer(bool ok, const json& answer) {
    _buying = false;
    if (_waiting) _waiting->removeFromParent();
    _waiting.reset();
    if (R::isSuccess(ok, answer)) {
        // Must come before closeNow, as the house is found by climbing the parents and the dialog
        // has to be still attached. A dialog opened outside an auction house finds none and just
        // skips this.
        if (auto house = auctionHouseOf(this)) house->onPaySuccessCallback();
        ToastLayer::show(ClientString::get("STRING_AUCTION_BUY_PROPS_SUCCESS"));
    } else {
        // The server's text is taken only from a request that went through; otherwise, or if it is
        // empty, the standard failure text is shown.
        const std::string message = ok ? R::messageOf(answer) : std::string();
        ToastLayer::show(message.empty() ? ClientString::get("STRING_AUCTION_BUY_PROPS_FAIL") : message);
    }
    // If the player has already left the dialog while waiting, the flag in closeNow makes this do
    // nothing.
    closeNow();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.AuctionPurchaseLayer", engine::Node, [](const engine::ModuleArgs& a) {
    // Takes the listing's record as the first argument, with an empty object in its place if none
    // is given.
    return AuctionPurchaseLayer::createWithData(engine::moduleArg<json>(a, 0, json::object()));
});

}  // namespace hall
