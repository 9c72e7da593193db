/*
 * Shows the order code of a fresh listing and offers to copy a share text built around it.
 * Copying, the two closing buttons and onClose all end in onCloseBtnClick, which refreshes the
 * auction house once and then removes the dialog. _closing is set there and blocks later calls.
 */
#include "hall/uibehave_3/ui/auction/AuctionSellSuccessLayer.h"

#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/ui/auction/AuctionHouseLayer.h"
#include "hall/uibehave_3/ui/auction/AuctionRules.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/AppDelegateBase.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace hall {

std::shared_ptr<AuctionSellSuccessLayer> AuctionSellSuccessLayer::createWithData(const std::string& orderCode) {
    return DialogBase::create<AuctionSellSuccessLayer>(std::nullopt, orderCode);
}

void AuctionSellSuccessLayer::onCreate(const std::string& orderCode) {
    _code = orderCode;
    _rootNode = loadFullWindowLayout(kLayout);
    require<engine::ui::Widget>("bg_img");
    require<engine::ui::Text>("order_text")->setString(_code);
    wire(require<engine::ui::Button>("close_btn"), &AuctionSellSuccessLayer::onCloseBtnClick);
    wire(require<engine::ui::Button>("exit_btn"), &AuctionSellSuccessLayer::onCloseBtnClick);
    wire(require<engine::ui::Button>("copy_order_btn"), &AuctionSellSuccessLayer::onCopyOrderBtnClick);
}

void AuctionSellSuccessLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

// The game's name comes from the current game when there is a runtime, a game id other than 0 and
// a known game. In the other cases, or when that name is empty, the client's own name fills the
// template.
std::string AuctionSellSuccessLayer::shareText() const {
    std::string game;
    if (native::Runtime::current()) {
        const int gameId = native::theConfigMgr().GetGameId();
        if (gameId != 0)
            if (auto info = native::theObjectMgr().GetGame(gameId)) game = info->GetName();
    }
    if (game.empty()) game = ClientString::get("STRING_CLIENT_NAME");
    return AuctionRules::shareText(ClientString::get("STRING_AUCTION_ITEM_TEXT"), game, _code);
}

void AuctionSellSuccessLayer::onCopyOrderBtnClick() {
    // During the closing animation a further tap must not copy or show the toast again.
    if (_closing) return;
    if (native::Runtime::current()) native::theAppDelegateBase().copyToClipboard(shareText());
    ToastLayer::show(ClientString::get("STRING_COPY_RIGHT"));
    onCloseBtnClick();
}

// The wired buttons have played the click already.
void AuctionSellSuccessLayer::onCloseBtnClick() {
    if (_closing) return;
    // Set before the house is refreshed and the animation starts, so neither can happen twice.
    _closing = true;
    if (auto house = auctionHouseOf(this)) house->refreshMinePackage();
    runCloseAnimationAndRemove(_rootNode);
}

void AuctionSellSuccessLayer::onClose() {
    // Checked before the sound, or a repeated close would click without doing anything.
    if (_closing) return;
    playClickSound();
    onCloseBtnClick();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.AuctionSellSuccessLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return AuctionSellSuccessLayer::createWithData(engine::moduleArg<std::string>(a, 0, std::string()));
});

}  // namespace hall
