/*
 * Shows the details of one auction deal, read from the record handed over at creation; no request
 * is sent. The player's id and the listing's status decide whether the buyer or the seller is
 * presented as the other party. The labels, nickname and id all follow that one choice. Both
 * buttons and onClose end in the same closing step, which a flag lets run once.
 */
#include "hall/uibehave_3/ui/auction/AuctionOrderInfoLayer.h"

#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/ui/auction/AuctionHouseLayer.h"
#include "hall/uibehave_3/ui/auction/AuctionRules.h"
#include "native/Runtime.h"

namespace hall {

using nlohmann::json;
namespace R = AuctionRules;

std::shared_ptr<AuctionOrderInfoLayer> AuctionOrderInfoLayer::createWithData(const json& record) {
    return DialogBase::create<AuctionOrderInfoLayer>(std::nullopt, record);
}

void AuctionOrderInfoLayer::onCreate(const json& record) {
    _record = record;
    _rootNode = loadFullWindowLayout(kLayout);
    require<engine::ui::Widget>("bg_img");
    wire(require<engine::ui::Button>("close_btn"), &AuctionOrderInfoLayer::onCloseBtnClick);
    wire(require<engine::ui::Button>("confirm_btn"), &AuctionOrderInfoLayer::onCloseBtnClick);

    // Without a runtime the id is 0, which leaves the comparison below to run without a player.
    const int64_t me = native::Runtime::current() ? native::theMyself().GetId() : 0;
    // The seller reads the buyer; anyone else reads the seller.
    const bool buyerShown = R::intOf(record, "AuctionStatus", -1) == HallConstants::AUCTION_ITEM_STATE_SOLD &&
                            R::intOf(record, "AuctioneerId") == me;
    const std::string party =
        ClientString::get(buyerShown ? "STRING_AUCTION_TRADER_PURCHASER" : "STRING_AUCTION_TRADER_SELLER");
    require<engine::ui::Text>("seller_tip")->setString(party + "：");
    require<engine::ui::Text>("seller_id_tip")->setString(party + "ID：");
    require<engine::ui::Text>("seller_text")
        ->setString(R::textOf(record, buyerShown ? "DealerNickName" : "AuctioneerNickname"));
    require<engine::ui::Text>("seller_id_text")->setString(R::textOf(record, buyerShown ? "DealerId" : "AuctioneerId"));
    require<engine::ui::Text>("buy_time_text")->setString(R::textOf(record, "DealTime"));
    require<engine::ui::Text>("buy_item_text")->setString(R::textOf(record, "ItemAuctionName"));
    require<engine::ui::Text>("buy_count_text")->setString(R::textOf(record, "AuctionCount"));
    // Goes through the shared helper so the amount gets its unit picture placed by the width of
    // the text, just as in the purchase dialog.
    showAuctionAmount(*require<engine::ui::Text>("pay_amount_text"), *require<engine::ui::Widget>("wan_img"),
                      *require<engine::ui::Widget>("yi_img"), R::intOf(record, "AuctionPrice"));
}

void AuctionOrderInfoLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

void AuctionOrderInfoLayer::onCloseBtnClick() {
    if (_closing) return;
    // Set before the animation starts, so a second tap while it runs cannot start another or
    // remove the dialog twice.
    _closing = true;
    runCloseAnimationAndRemove(_rootNode);
}

// Plays the click itself and then takes the same way out as the buttons. The flag is checked
// first, so a dialog already closing stays silent.
void AuctionOrderInfoLayer::onClose() {
    if (_closing) return;
    playClickSound();
    onCloseBtnClick();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.AuctionOrderInfoLayer", engine::Node, [](const engine::ModuleArgs& a) {
    // The record is the first module argument; without one an empty object is used and the fields
    // are read from that.
    return AuctionOrderInfoLayer::createWithData(engine::moduleArg<json>(a, 0, json::object()));
});

}  // namespace hall
