/*
 * Lets the user type a motto, sends it to the web API and closes once the answer has come. The
 * answer handler holds weak pointers and its own copy of the text, so it can run after the layer
 * has gone. An accepted motto goes into the cached active list first, and the rank dialog, if it
 * is the parent and still open, then redraws from that cache. Both buttons and onClose end in
 * closeNow, where _closing stops a second close.
 */
#include "hall/uibehave_3/ui/rank/RankEditProclaimLayer.h"

#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/rank/RankListLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"

namespace hall {

using nlohmann::json;

void RankEditProclaimLayer::onCreate() {
    _rootNode = loadFullWindowLayout(kLayout);
    require<engine::ui::Widget>("bg_img");
    require<engine::ui::Widget>("edit_bg");
    _editBox = FormKit::replaceTextField(require<engine::ui::TextField>("edit_field"));
    _editBox->setMaxLength(kMaxLength);
    _editBox->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
    _editBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DEFAULT);
    _editBox->setText("");
    // The layer owns the edit box and the box holds this handler, so a strong pointer here would
    // keep both alive for good.
    std::weak_ptr<RankEditProclaimLayer> weak = std::static_pointer_cast<RankEditProclaimLayer>(shared_from_this());
    _editBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox*) {
        auto s = weak.lock();
        if (!s) return;
        if (ev == "began") s->_shift.editingBegan(s->_rootNode.get(), kKeyboardShift);
        if (ev == "return") s->_shift.editingReturned(s->_rootNode.get());
    });
    wire(require<engine::ui::Button>("close_btn"), &RankEditProclaimLayer::onCloseBtnClick);
    wire(require<engine::ui::Button>("ok_btn"), &RankEditProclaimLayer::onOkBtnClick);
}

void RankEditProclaimLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

void RankEditProclaimLayer::onOkBtnClick() {
    if (_closing || !HallContext::current()) return;
    // Sent as typed: nothing trimmed, an empty motto included; the request
    // form-encodes it whole.
    _submitted = _editBox->getText();
    std::weak_ptr<RankEditProclaimLayer> weak = std::static_pointer_cast<RankEditProclaimLayer>(shared_from_this());
    std::weak_ptr<RankListLayer> rank;
    // Under a parent of another type `rank` stays empty, and an accepted motto then changes only
    // the cache.
    if (auto parent = getParent()) {
        if (auto dialog = std::dynamic_pointer_cast<RankListLayer>(parent->shared_from_this())) rank = dialog;
    }
    const std::string text = _submitted;
    theVeskApiRequestLua().requestEditSignATure(text, [weak, rank, text](bool ok, const json& answer) {
        // A late answer still toasts and keeps the motto, and touches no widget.
        const bool accepted = ok && answer.is_object() && answer.value("IsSuccess", json(false)) == json(true);
        if (accepted) {
            ToastLayer::show(ClientString::get("STRING_RANK_PROCLAIM_EDIT_SUCCESS"));
            json& cached = theHallDataMgr().rankActiveList;
            // The checks come before operator[], which would otherwise create a "Self" in a cache
            // that has none.
            if (cached.is_object() && cached.contains("Self") && cached["Self"].is_object())
                cached["Self"]["SignATure"] = text;
            // This has to follow the cache write, because the dialog draws its own row from the
            // cache.
            if (auto dialog = rank.lock(); dialog && !dialog->isClosing()) dialog->updateMineActiveItem();
        } else {
            // A "Message" that is missing, empty or not a string gives way to the stock failure
            // text.
            const auto message = answer.is_object() ? answer.value("Message", json()) : json();
            if (message.is_string() && !message.get<std::string>().empty()) {
                ToastLayer::show(message.get<std::string>());
            } else {
                ToastLayer::show(ClientString::get("STRING_RANK_PROCLAIM_EDIT_FAILED"));
            }
        }
        // A refused motto closes the editor too; if the user closed it first, no second click is
        // played.
        if (auto s = weak.lock(); s && !s->_closing) {
            playClickSound();
            s->closeNow();
        }
    });
}

void RankEditProclaimLayer::onCloseBtnClick() {
    closeNow();  // the button has played its click
}

void RankEditProclaimLayer::onClose() {
    if (_closing) return;
    playClickSound();
    closeNow();
}

// _closing is not set back, so the close animation starts once in the layer's life.
void RankEditProclaimLayer::closeNow() {
    if (_closing) return;
    _closing = true;
    runCloseAnimationAndRemove(_rootNode);
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.RankEditProclaimLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return RankEditProclaimLayer::create(); });

}  // namespace hall
