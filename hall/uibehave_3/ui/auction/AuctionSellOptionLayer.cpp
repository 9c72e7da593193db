/*
 * Runs the dialog that offers a package item for sale, from choosing count and price to the
 * server's answer. The two text widgets hold the chosen values: buttons and edit boxes write into
 * them, and confirming reads them back and checks them again. The edit boxes take input only and
 * are emptied after each use. _selling marks a request under way and _closing makes closing happen
 * once; both guard the confirm button. A successful answer opens the order-code dialog on the
 * auction house and closes this one.
 */
#include "hall/uibehave_3/ui/auction/AuctionSellOptionLayer.h"

#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/ui/auction/AuctionHouseLayer.h"
#include "hall/uibehave_3/ui/auction/AuctionRules.h"
#include "hall/uibehave_3/ui/auction/AuctionSellSuccessLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;
namespace R = AuctionRules;
using engine::ui::EditBox;

std::shared_ptr<AuctionSellOptionLayer> AuctionSellOptionLayer::createWithData(const json& record) {
    return DialogBase::create<AuctionSellOptionLayer>(std::nullopt, record);
}

void AuctionSellOptionLayer::onCreate(const json& record) {
    _record = record;
    // A record without ItemCount gives 0, which countLimit still turns into a limit of 1.
    _stock = R::intOf(record, "ItemCount");
    _rootNode = loadFullWindowLayout(kLayout);
    require<engine::ui::Widget>("bg_img");
    require<engine::ui::ImageView>("item_icon")->loadTexture(auctionItemIcon(R::intOf(record, "ItemId")));
    require<engine::ui::Text>("item_name")->setString(R::textOf(record, "ItemName"));
    _countText = require<engine::ui::Text>("count_text");
    _priceText = require<engine::ui::Text>("price_text");
    _addBtn = require<engine::ui::Button>("add_btn");
    _reduceBtn = require<engine::ui::Button>("reduce_btn");

    // The handlers sit in widgets this dialog owns, so a strong pointer in them would form a cycle
    // and keep the dialog alive.
    std::weak_ptr<AuctionSellOptionLayer> weak = std::static_pointer_cast<AuctionSellOptionLayer>(shared_from_this());
    // Only closing plays the click.
    auto onTap = [](const std::shared_ptr<engine::ui::Widget>& w, std::function<void()> f) {
        w->addClickEventListener([f = std::move(f)](engine::ui::Widget*) { f(); });
    };
    onTap(_addBtn, [weak] {
        if (auto s = weak.lock()) s->onAddBtnClick();
    });
    onTap(_reduceBtn, [weak] {
        if (auto s = weak.lock()) s->onReduceBtnClick();
    });
    for (size_t i = 0; i < R::kPriceSteps.size(); ++i) {
        // Button names count from 1 and steps from 0: price_btn_1 passes 0 and adds 500000. The
        // index is captured by value because the loop variable is gone when the click comes.
        onTap(require<engine::ui::Button>("price_btn_" + std::to_string(i + 1)), [weak, i] {
            if (auto s = weak.lock()) s->onPriceStep(i);
        });
    }
    onTap(require<engine::ui::Button>("confirm_btn"), [weak] {
        if (auto s = weak.lock()) s->onConfirmBtnClick();
    });
    wire(require<engine::ui::Button>("close_btn"), &AuctionSellOptionLayer::onCloseBtnClick);

    _countEdit = FormKit::replaceTextField(require<engine::ui::TextField>("count_edit"), EditBox::InputMode::NUMERIC);
    _countEdit->setMaxLength(R::kCountChars);
    _countEdit->setText("");
    _countEdit->registerScriptEditBoxHandler([weak](const std::string& ev, EditBox*) {
        if (auto s = weak.lock()) s->onCountEdit(ev);
    });
    _priceEdit = FormKit::replaceTextField(require<engine::ui::TextField>("price_edit"), EditBox::InputMode::NUMERIC);
    _priceEdit->setMaxLength(R::kPriceChars);
    _priceEdit->setText("");
    _priceEdit->registerScriptEditBoxHandler([weak](const std::string& ev, EditBox*) {
        if (auto s = weak.lock()) s->onPriceEdit(ev);
    });

    // Needs _countText and both buttons, so it runs after they are fetched. With a stock of 1 it
    // leaves both buttons disabled.
    setCount(1);
    _priceText->setString(std::to_string(R::kFirstPrice));
}

void AuctionSellOptionLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

// The first call wins, so a second tap cannot start the animation again. A sale still under way
// has the waiting layer up, and it must come down with the dialog.
void AuctionSellOptionLayer::closeNow(bool clickSound) {
    if (_closing) return;
    _closing = true;
    if (clickSound) playClickSound();
    if (_selling) native::WaitingLayer::show(false);
    runCloseAnimationAndRemove(_rootNode);
}

void AuctionSellOptionLayer::onCloseBtnClick() {
    // The wired button has already played the click; onClose has not and asks for it.
    closeNow(false);
}

void AuctionSellOptionLayer::onClose() {
    closeNow(true);
}

// ---- count ----

int64_t AuctionSellOptionLayer::shownCount() const {
    // The text is empty while a count is being typed, which reads as 0.
    return R::wholeNumber(_countText->getString()).value_or(0);
}

// Callers pass a count from 1 to the limit. With a stock of 3, showing 3 disables adding and
// showing 1 disables reducing.
void AuctionSellOptionLayer::setCount(int64_t count) {
    _countText->setString(std::to_string(count));
    _addBtn->setEnabled(count < R::countLimit(_stock));
    _reduceBtn->setEnabled(count > 1);
}

void AuctionSellOptionLayer::onAddBtnClick() {
    const int64_t count = shownCount();
    // The limit is checked here as well, because clearing the text for typing leaves the buttons
    // as they were.
    if (count < R::countLimit(_stock)) setCount(count + 1);
}

void AuctionSellOptionLayer::onReduceBtnClick() {
    const int64_t count = shownCount();
    if (count > 1) setCount(count - 1);
}

void AuctionSellOptionLayer::onCountEdit(const std::string& event) {
    if (event == "began") {
        _countText->setString("");
    } else if (event == "ended") {
        const std::string typed = _countEdit->getText();
        // The typed text is corrected without a message: with a stock of 5, "42" becomes 5 and ""
        // becomes 1.
        setCount(R::typedCount(typed, _stock));
        _countEdit->setText("");
    }
}

// ---- price ----

void AuctionSellOptionLayer::onPriceEdit(const std::string& event) {
    if (event == "began") {
        _priceText->setString("");
        // Paired with editingReturned in the "return" branch, which ends the shift of the dialog.
        _shift.editingBegan(_rootNode.get(), kPriceShift);
    } else if (event == "return") {
        // Read before the box is cleared, or the typed price would be lost.
        const std::string typed = _priceEdit->getText();
        _priceEdit->setText("");
        _shift.editingReturned(_rootNode.get());
        const auto price = R::typedPrice(typed);
        // A price of 0 or one that is no whole number is refused at once.
        if (!price) ToastLayer::show(ClientString::get("STRING_AUCTION_WRONG_PARAM"));
        // Typing "0" shows the toast and puts 100000 back; leaving the box empty puts it back
        // without a toast.
        _priceText->setString(std::to_string(price.value_or(R::kFirstPrice)));
    }
}

void AuctionSellOptionLayer::onPriceStep(size_t step) {
    if (step >= R::kPriceSteps.size()) return;
    // An empty price text counts as 0, so the first step then shows 500000.
    const int64_t price = R::wholeNumber(_priceText->getString()).value_or(0);
    _priceText->setString(std::to_string(R::steppedPrice(price, R::kPriceSteps[step])));
}

// ---- sale ----

void AuctionSellOptionLayer::onConfirmBtnClick() {
    // Stops a second tap from listing the item twice while the first request is still unanswered.
    if (_closing || _selling) return;
    native::WaitingLayer::show(true);
    // Nothing is corrected here: a text left empty by unfinished typing refuses the sale.
    const auto price = R::sellPrice(_priceText->getString());
    const auto count = R::sellCount(_countText->getString(), _stock);
    if (!price || !count || !HallContext::current()) {
        native::WaitingLayer::show(false);
        ToastLayer::show(ClientString::get("STRING_AUCTION_WRONG_PARAM"));
        return;
    }
    // Set before the request goes out, so that the answer, which clears it, comes after it in any
    // case.
    _selling = true;
    theVeskApiRequestLua().requestAuctionItem(
        R::intOf(_record, "ItemId"), *price, *count,
        weakCallback(std::static_pointer_cast<AuctionSellOptionLayer>(shared_from_this()),
                     [](AuctionSellOptionLayer& s, bool ok, const json& answer) { s.onSellAnswer(ok, answer); }));
}

// The waiting layer and _selling are cleared before the early returns, so after a failure the
// dialog can be used for another try. A failed call (ok false) ends here without a message; an
// answer that reports no success shows its own message or the general one.
void AuctionSellOptionLayer::onSellAnswer(bool ok, const json& answer) {
    native::WaitingLayer::show(false);
    _selling = false;
    if (_closing) return;
    if (!ok) return;
    if (!R::isSuccess(ok, answer)) {
        const std::string message = R::messageOf(answer);
        native::MessageBoxLayer::show(message.empty() ? ClientString::get("STRING_AUCTION_WRONG_PARAM") : message,
                                      native::MSGBOX_TYPE_OK);
        return;
    }
    // The order-code dialog hangs on the auction house, since this dialog is about to be removed.
    if (auto house = auctionHouseOf(this))
        house->addChild(AuctionSellSuccessLayer::createWithData(R::textOf(answer, "ItemAuctionCode")),
                        AuctionHouseLayer::kChildZ);
    closeNow(false);
}

// The default empty object makes the record lookups fall back to 0 and empty texts.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.AuctionSellOptionLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return AuctionSellOptionLayer::createWithData(engine::moduleArg<json>(a, 0, json::object()));
});

}  // namespace hall
