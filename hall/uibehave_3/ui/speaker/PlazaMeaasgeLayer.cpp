/*
 * Shows the broadcast messages as a list and lets the player send one at the cost of a horn. Rows
 * come from the stored log when the dialog has opened and from bus events afterwards, both through
 * addRow. A send passes checkSpeakerSend, then a question box, then confirmSend, which puts up a
 * waiting indicator. Success isn't reported directly: onItemUpdate infers it from a fall in the
 * horn count, so _knownHorns and _sending must be set before the request leaves. The free
 * functions at the top hold the rules that need no dialog.
 */
#include "hall/uibehave_3/ui/speaker/PlazaMeaasgeLayer.h"

#include <cmath>

#include "engine/2d/Scene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/FormKit.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"

namespace hall {

namespace {

constexpr const char* kSendTimer = "speaker_send_wait";

}  // namespace

// Keeps the newest entries in their order, taking the end of the log as the newest. With 30
// entries and a count of 20 it starts at index 10; a shorter log is copied whole. The size is
// compared before subtracting, because an unsigned difference would wrap round. A log that isn't
// an array gives an empty one.
nlohmann::json speakerLogTail(const nlohmann::json& log, size_t count) {
    nlohmann::json out = nlohmann::json::array();
    if (!log.is_array()) return out;
    const size_t from = log.size() > count ? log.size() - count : 0;
    for (size_t i = from; i < log.size(); ++i) out.push_back(log[i]);
    return out;
}

// The count sits between a dot and a slash: 5 gives ".5/", and 99 or more gives ".99/". An unknown
// count reads the same as 0.
std::string hornCountLabel(std::optional<int64_t> count) {
    if (!count) return ".0/";
    if (*count >= 99) return ".99/";
    return "." + std::to_string(*count) + "/";
}

// The order decides which answer the player gets when several apply: without a horn, even an empty
// text leads to the offer to buy one. An unknown horn count is treated as none. Length is measured
// as display width, not in bytes or characters.
SpeakerSendCheck checkSpeakerSend(std::optional<int64_t> horns, std::string_view text,
                                  const std::optional<std::string>& lastSent) {
    if (!horns || *horns <= 0) return SpeakerSendCheck::NoHorn;
    if (text.empty()) return SpeakerSendCheck::Empty;
    if (lastSent && *lastSent == text) return SpeakerSendCheck::SameAsLast;
    if (FormKit::displayWidth(text) > kSpeakerMaxWidth) return SpeakerSendCheck::TooLong;
    return SpeakerSendCheck::Ok;
}

// Rounds up, so a text 250 wide in a row 100 wide needs 3 lines, and one exactly 100 wide needs 1.
// A row without width gives 1 instead of dividing by zero.
int speakerRowLines(float textWidth, float rowWidth) {
    if (rowWidth <= 0 || textWidth < rowWidth) return 1;
    return static_cast<int>(std::ceil(textWidth / rowWidth));
}

std::string splitItemUseText(const std::string& text) {
    if (FormKit::utf8Length(text) <= kItemUseSplitChars) return text;
    // Byte floor(L/2), counted from 1, is index floor(L/2) - 1; the break
    // goes before the first byte of the character holding it.
    size_t at = text.size() / 2 - 1;
    // Moves the break back to the start of a character, so that no UTF-8 sequence is cut in two.
    // For 60 bytes of three-byte characters the index is 29, inside the character starting at 27,
    // so 9 characters go before the break and 11 after. With 40 one-byte characters the index 19
    // is already a start.
    for (const auto& c : FormKit::utf8Chars(text)) {
        if (at >= c.start && at < c.start + c.length) {
            at = c.start;
            break;
        }
    }
    return text.substr(0, at) + "\n" + text.substr(at);
}

void PlazaMessageLayer::onCreate() {
    _rootNode = loadFullWindowLayout(kLayout);
    _bg = require<engine::ui::Widget>("message_bg_img");
    wire(require<engine::ui::Button>("back_btn"), &PlazaMessageLayer::onBackBtnClick);
    _messagePanel = require<engine::ui::Widget>("message_panel");
    wire(require<engine::ui::Button>("buy_horn_btn"), &PlazaMessageLayer::onBuyHornBtnClick);
    _hornCount = require<engine::ui::TextAtlas>("horn_count");
    wire(require<engine::ui::Button>("send_out_btn"), &PlazaMessageLayer::onSendOutBtnClick);
    _messageList = require<engine::ui::ListView>("message_list");
    _rowTemplate = require<engine::ui::Widget>("message_log");
    require<engine::ui::Text>("message_text");
    require<engine::ui::ImageView>("play_flag");
    require<engine::ui::ImageView>("system_flag");
    // The rows are cloned from this copy, taken before the list is emptied, so they don't depend
    // on the original item staying there. The copy is hidden, which is why addRow makes each row
    // visible.
    _rowTemplate = _rowTemplate->cloneWidget();
    _rowTemplate->setVisible(false);
    _messageList->removeAllItems();
    // Hidden for good: addRow uses it only to measure how wide a text would be.
    _tempText = require<engine::ui::Text>("temp_text");
    _tempText->setVisible(false);
    _textCount = require<engine::ui::Text>("text_count");
    _textCount->setVisible(false);

    require<engine::ui::ImageView>("message_edit_bg_img");
    _editBox = FormKit::replaceTextField(require<engine::ui::TextField>("message_textfield"));
    _editBox->setMaxLength(kSpeakerEditMaxChars);
    _editBox->setFontColor(engine::Color3B::WHITE);
    std::weak_ptr<PlazaMessageLayer> weak = std::static_pointer_cast<PlazaMessageLayer>(shared_from_this());
    // The edit box is held by the dialog, so its handler keeps only a weak pointer back. On iOS
    // the whole window moves up by half the visible height when editing begins and down by the
    // same amount when it ends, so the two moves must stay equal and opposite.
    _editBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox* box) {
        auto self = weak.lock();
        if (!self || !box) return;
        const float rise = engine::Director::getInstance()->getVisibleSize().height / 2;
        if (ev == "began" && FormKit::onIos()) {
            self->_rootNode->runAction(engine::MoveBy::create(0.1f, engine::Vec2(0, rise)));
        } else if (ev == "ended" && FormKit::onIos()) {
            self->_rootNode->runAction(engine::MoveBy::create(0.1f, engine::Vec2(0, -rise)));
        } else if (ev == "return") {
            // The counter shows half the display width, so a width of 20 reads as 10. It appears
            // after the first return and is hidden again when a send is confirmed.
            self->_textCount->setString(std::to_string(FormKit::displayWidth(box->getText()) / 2));
            self->_textCount->setVisible(true);
        }
    });
}

void PlazaMessageLayer::onEnter() {
    DialogBase::onEnter();
    if (HallContext::current()) {
        auto self = std::static_pointer_cast<PlazaMessageLayer>(shared_from_this());
        std::weak_ptr<PlazaMessageLayer> weak = self;
        theHallEventMgr().registerUiHandler(HallEventType::EVENT_PLAZA_MESSAGE, self, [weak](const HallEventArgs& a) {
            auto s = weak.lock();
            if (!s) return;
            // The text argument may be absent, in which case the message counts as empty.
            const std::string text = a.has(2) ? a.get<std::string>(2) : std::string();
            s->onPlazaMessage(intArg(a, 0), intArg(a, 1), text);
        });
    }
    showEnterAnimation(_rootNode);
}

// Fills the list once the opening transition is over. Log entries that aren't objects are skipped,
// a type that isn't an integer becomes 0, and a context that isn't a string becomes an empty text.
// Horn updates are registered last, after the first count has been read.
void PlazaMessageLayer::onEnterTransitionFinish() {
    if (!HallContext::current()) return;
    for (const auto& entry : speakerLogTail(theHallDataMgr().plazaMessageLog)) {
        if (!entry.is_object()) continue;
        const auto text = entry.value("context", nlohmann::json());
        const auto type = entry.value("msgType", nlohmann::json());
        addRow(type.is_number_integer() ? type.get<int64_t>() : 0, text.is_string() ? text.get<std::string>() : "");
    }
    _messageList->jumpToBottom();
    refreshHornCount();
    auto self = std::static_pointer_cast<PlazaMessageLayer>(shared_from_this());
    std::weak_ptr<PlazaMessageLayer> weak = self;
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_ITEM_UPDATE, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->onItemUpdate(intArg(a, 0));
    });
}

void PlazaMessageLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    DialogBase::onExit();
}

// Nothing is returned both without a hall context and when the player has no such item, so callers
// treat an absent value as zero horns.
std::optional<int64_t> PlazaMessageLayer::hornsHeld() const {
    if (!HallContext::current()) return std::nullopt;
    const auto* item = native::theMyself().GetItemByID(HallConstants::ITEM_BIG_HORN);
    if (!item) return std::nullopt;
    return item->count;
}

// Also stores the count as the baseline that onItemUpdate compares with, so anyone who needs the
// old value must read it before this call.
void PlazaMessageLayer::refreshHornCount() {
    _knownHorns = hornsHeld();
    _hornCount->setString(hornCountLabel(_knownHorns));
}

void PlazaMessageLayer::onPlazaMessage(int64_t msgType, int64_t flags, const std::string& text) {
    const int64_t scroller = native::GameDefine::MSG_FLAG_SHOW_SCROLLER;
    // Only messages carrying the scroller flag become rows. The comparison with the whole mask
    // requires all of its bits to be set, not just one.
    if ((flags & scroller) == scroller) addRow(msgType, text);
    _messageList->jumpToBottom();
}

void PlazaMessageLayer::addRow(int64_t msgType, const std::string& text) {
    const bool system = msgType == native::GameDefine::MSG_TYPE_SYSTEM;
    const bool itemUse = msgType == native::GameDefine::MSG_TYPE_ITEM_USE;
    // A system text is shown once in the life of this dialog, whether it comes from the log or
    // live: insert() reports false for a text already in the set. Other message types may repeat.
    if (system && !_shownSystemTexts.insert(text).second) return;

    auto row = _rowTemplate->cloneWidget();
    auto message = GameClientLibUtil::seekChildByName<engine::ui::Text>(row.get(), "message_text");
    auto playFlag = GameClientLibUtil::seekChildByName<engine::Node>(row.get(), "play_flag");
    auto systemFlag = GameClientLibUtil::seekChildByName<engine::Node>(row.get(), "system_flag");
    if (!message || !playFlag || !systemFlag) return;

    // The hidden label gives the width of the text, from which the number of lines follows.
    _tempText->setString(text);
    const int lines = speakerRowLines(_tempText->getContentSize().width, message->getContentSize().width);
    const float n = static_cast<float>(lines);
    const auto rowSize = row->getContentSize();
    // Heights and vertical positions all grow by the line count. For 3 lines, a row 30 high
    // becomes 90 and a flag at 15 moves to 45, so it keeps its relative place. The row is a fresh
    // clone, so the factors don't pile up.
    row->setContentSize({rowSize.width, rowSize.height * n});
    const engine::Vec2 flagAt(playFlag->getPositionX(), playFlag->getPositionY() * n);
    systemFlag->setVisible(system);
    playFlag->setVisible(itemUse);
    systemFlag->setPosition(flagAt);
    playFlag->setPosition(flagAt);
    const auto textSize = message->getContentSize();
    const engine::Size area(textSize.width, textSize.height * n);
    message->setPositionY(message->getPositionY() * n);
    message->setTextAreaSize(area);
    // A plain text, never markup: a broadcast shows exactly what was sent.
    message->setString(itemUse ? splitItemUseText(text) : text);
    message->setContentSize(area);
    row->setVisible(true);
    _messageList->pushBackCustomItem(row);
}

void PlazaMessageLayer::onBackBtnClick() {
    close(false);  // the button has played its click
}

void PlazaMessageLayer::onClose() {
    close(false);  // the back key closes without the click
}

// Both the back button and the back key end here. The flag lets the closing animation start only
// once, and confirmSend checks it too. The timer and the indicator are ended before the animation.
void PlazaMessageLayer::close(bool click) {
    if (_closing) return;
    _closing = true;
    if (click) playClickSound();
    endWaiting();
    runCloseAnimationAndRemove(_rootNode);
}

void PlazaMessageLayer::onBuyHornBtnClick() {
    openPropDetails();
}

// The purchase dialog is created by its registered name, so it may be unavailable. That, a missing
// scene or an unknown item is reported instead of opening anything. The dialog gets its own copy
// of the item prototype.
void PlazaMessageLayer::openPropDetails() {
    auto& registry = engine::ModuleRegistry::instance();
    auto scene = engine::Director::getInstance()->getRunningScene();
    const auto* proto =
        HallContext::current() ? native::theObjectMgr().FindItemPrototype(HallConstants::ITEM_BIG_HORN) : nullptr;
    if (!scene || !proto || !registry.exists(kPropDetailsModule)) {
        GameClientLibUtil::reportUnavailableScreen("PlazaMessageLayer: no item purchase dialog for the big horn");
        return;
    }
    if (auto dlg = registry.create<engine::Node>(kPropDetailsModule, native::ItemPrototype(*proto)))
        scene->addChild(dlg);
}

// The text is read once and captured by value, so what was checked is what gets sent, even if the
// box is edited while the question is open. Repeating the last text is ignored without a message.
void PlazaMessageLayer::onSendOutBtnClick() {
    const std::string text = _editBox->getText();
    switch (checkSpeakerSend(hornsHeld(), text, _lastSent)) {
        case SpeakerSendCheck::NoHorn: {
            std::weak_ptr<PlazaMessageLayer> weak = std::static_pointer_cast<PlazaMessageLayer>(shared_from_this());
            native::MessageBoxLayer::show(ClientString::get("STRING_PLAZA_MESSAGE_NO_HORN"),
                                          native::MSGBOX_TYPE_OK_CANCEL, [weak](native::MessageBoxLayer& box) {
                                              auto s = weak.lock();
                                              if (s && box.getResult() == native::MSGBOX_RESULT_OK)
                                                  s->openPropDetails();
                                          });
            return;
        }
        case SpeakerSendCheck::Empty:
            ToastLayer::show(ClientString::get("STRING_PLAZA_MESSAGE_MSG_EMPTY"));
            return;
        case SpeakerSendCheck::SameAsLast:
            return;
        case SpeakerSendCheck::TooLong:
            ToastLayer::show(ClientString::get("STRING_PLAZA_MESSAGE_STRING_LEN_LONG"));
            return;
        case SpeakerSendCheck::Ok:
            break;
    }
    std::weak_ptr<PlazaMessageLayer> weak = std::static_pointer_cast<PlazaMessageLayer>(shared_from_this());
    native::MessageBoxLayer::show(ClientString::get("STRING_PLAZA_MESSAGE_SEND_OUT_TIP"), native::MSGBOX_TYPE_OK_CANCEL,
                                  [weak, text](native::MessageBoxLayer& box) {
                                      auto s = weak.lock();
                                      if (s && box.getResult() == native::MSGBOX_RESULT_OK) s->confirmSend(text);
                                  });
}

void PlazaMessageLayer::confirmSend(const std::string& text) {
    // The question box can be answered after this dialog has begun to close, so the state is
    // checked again before anything is sent.
    if (_closing || !HallContext::current()) return;
    GameClientLibUtil::showWaitingLayer(_messagePanel, true);
    // Baseline and flag are set before the request, so that the horn update answering it finds
    // them. With 5 horns noted here, an update to 4 confirms the send.
    _knownHorns = hornsHeld();
    _sending = true;
    _lastSent = text;
    native::thePlazaSession().SendSpeakOverAll(text);
    // No answer may leave the indicator up for good; a late horn update
    // still confirms the send.
    std::weak_ptr<PlazaMessageLayer> weak = std::static_pointer_cast<PlazaMessageLayer>(shared_from_this());
    scheduleOnce(
        [weak](float) {
            if (auto s = weak.lock()) s->endWaiting();
        },
        kSpeakerSendWait, kSendTimer);
}

// Ends the wait but leaves _sending set, which is what lets a horn update after the timeout still
// count as the confirmation. Cancelling the timer keeps it from firing after an earlier end.
void PlazaMessageLayer::endWaiting() {
    unschedule(kSendTimer);
    GameClientLibUtil::showWaitingLayer(_messagePanel, false);
}

void PlazaMessageLayer::onItemUpdate(int64_t itemId) {
    if (itemId != HallConstants::ITEM_BIG_HORN) return;
    // Read before refreshHornCount overwrites it. Missing counts compare as 0, so losing the last
    // horn, with the item gone altogether, still counts as spent: 0 is less than 1.
    const auto before = _knownHorns;
    const auto now = hornsHeld();
    const bool spent = _sending && now.value_or(0) < before.value_or(0);
    refreshHornCount();
    if (!spent) return;
    _sending = false;
    // Once a send is confirmed, the same text may be sent again. The empty string can't block
    // anything, because checkSpeakerSend refuses an empty text before it compares with the last
    // one.
    _lastSent = std::string();
    _textCount->setVisible(false);
    endWaiting();
    _editBox->setText("");
}

// Makes the dialog available by name through the module registry, the same way openPropDetails
// finds its own target. The arguments are ignored.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.PlazaMeaasgeLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return PlazaMessageLayer::create(); });

}  // namespace hall
