/*
 * Shows one mail in a dialog and carries it from entrance to removal. onCreate fills the widgets
 * and then the attachment cells, and that second step decides whether the button offers a receive
 * or a close. onEnter joins the event bus and marks the mail read once the entrance animation is
 * over. A tap on the button sends a request; its answer comes back over the bus, opens the reward
 * pop-up and closes the dialog. The flags _receiving, _received and _closing are shared by these
 * steps, so taps and answers that come at the wrong moment are dropped.
 */
#include "hall/uibehave_3/ui/mail/MailDetailLayer.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <ctime>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/text/Clock.h"
#include "engine/text/Codecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/services/HallServices.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/ObjectMgr.h"
#include "native/Runtime.h"

namespace hall {

using nlohmann::json;
namespace R = MailRules;

namespace {

// Callers test the result before use, so a cell without the named widget loses that one detail and
// is still built.
template <typename W>
std::shared_ptr<W> child(const std::shared_ptr<engine::ui::Widget>& row, const char* name) {
    return GameClientLibUtil::seekChildByName<W>(row.get(), name);
}

}  // namespace

// Needs a shared_ptr that already owns the dialog: shared_from_this throws without one, so this
// cannot be called from a constructor.
std::shared_ptr<MailDetailLayer> MailDetailLayer::self() {
    return std::static_pointer_cast<MailDetailLayer>(shared_from_this());
}

// A mail that is no object leaves _mail as the empty object: title and body stay blank, no entries
// are found and the button turns into a close button. loadUI has to run first, since
// buildAttachmentList works on the widgets and the cell template it fetches.
void MailDetailLayer::onCreate(json mail) {
    if (mail.is_object()) _mail = std::move(mail);
    loadUI();
    buildAttachmentList();
}

void MailDetailLayer::loadUI() {
    _rootNode = loadFullWindowLayout(kLayout);
    _bg = require<engine::ui::Widget>("bg_img");
    require<engine::ui::Text>("title_text")->setString(GameClientLibUtil::getShortName(R::textField(_mail, "Title"), 32, 30));
    // CreateTime is converted only when it is a number; a missing or textual one gives an empty
    // time text.
    const json created = _mail.value("CreateTime", json());
    require<engine::ui::Text>("time_text")
        ->setString(created.is_number() ? engine::Clock::formatLocal("%m/%d %H:%M", created.get<std::time_t>())
                                        : std::string());
    _contentView = require<engine::ui::ScrollView>("content_scrollView");
    _contentText = require<engine::ui::Text>("content_text");
    _contentText->setString(R::textField(_mail, "Body"));
    _receiveBtn = require<engine::ui::Button>("receive_btn");
    // The receive plays no click; the close word's tap closes with one.
    std::weak_ptr<MailDetailLayer> weak = self();
    // The dialog owns the button and the button owns this listener, so a strong pointer here would
    // keep the dialog alive for good.
    _receiveBtn->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->onReceiveBtnClick();
    });
    _receiveImg = require<engine::ui::ImageView>("receive_img");
    _attachmentList = require<engine::ui::ListView>("attachment_list");
    _attachmentList->setScrollBarEnabled(false);
    // Cloned before the list is emptied, so the template does not depend on a row that the
    // clearing takes away.
    _entryTemplate = require<engine::ui::Widget>("item_example")->cloneWidget();
    _attachmentList->removeAllItems();
    _infoPanel = require<engine::ui::Widget>("attachment_info_panel");
    _infoPanel->setVisible(false);
    _infoName = require<engine::ui::Text>("name_txt");
    _infoText = require<engine::ui::Text>("info_content_txt");
    // Kept from the layout, because showItemInfo shrinks the font for a long name and needs the
    // old size back for the next short one.
    _infoNameFontSize = _infoName->getFontSize();
}

// The content fills the scroll view from the top, however long it is.
static void fitContent(engine::ui::ScrollView& view, engine::ui::Text& text) {
    // The inner height is the larger of view and text, and the text is placed at that height. With
    // a view 300 high, a text of 520 gives an inner height of 520 and y = 520, which scrolls; a
    // text of 120 gives 300 and y = 300, so it still starts at the top.
    const auto size = view.getContentSize();
    const float h = std::max(size.height, text.getAutoRenderSize().height);
    view.setInnerContainerSize(engine::Size(size.width, h));
    text.setPosition(engine::Vec2(0, h));
    view.jumpToTop();
}

// Rebuilds the cells from _mail and can run again, as onRewardsClosed calls it after a receive.
// Besides drawing, it sets the state of the button: it either leaves _received false with the
// receive word, or sets it with the close word.
void MailDetailLayer::buildAttachmentList() {
    _attachmentList->setVisible(true);
    _attachmentList->removeAllItems();
    _rewards = json::array();
    const auto entries = R::attachmentEntries(_mail);
    const bool taken = R::attachmentTaken(_mail);
    std::weak_ptr<MailDetailLayer> weak = self();
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        auto cell = _entryTemplate->cloneWidget();
        cell->setVisible(true);
        cell->setName("attachment_" + std::to_string(i + 1));
        // Icon and name lookups need the services of the hall context; without one the cell keeps
        // the template's picture.
        if (HallContext::current()) {
            const auto [icon, name] = GameClientLibUtil::getRewardIconPathAndName(
                HallContext::current()->services(), e.type, e.id,
                e.name.empty() ? std::nullopt : std::optional(e.name));
            if (auto img = child<engine::ui::ImageView>(cell, "attachment_image")) img->loadTexture(icon);
        }
        if (auto img = child<engine::ui::ImageView>(cell, "attachment_image")) {
            img->setTouchEnabled(e.showsItemInfo());
            if (e.showsItemInfo()) {
                const int64_t id = e.id;
                // The cell holds the image and the image holds the listener, so the cell is
                // captured weakly to avoid a ring. A rebuild may also have dropped the cell by the
                // time of the tap.
                std::weak_ptr<engine::ui::Widget> weakCell = cell;
                img->addClickEventListener([weak, id, weakCell](engine::ui::Widget*) {
                    auto s = weak.lock();
                    auto c = weakCell.lock();
                    if (s && c) s->showItemInfo(id, c);
                });
            }
        }
        // The amount comes back as a short value and a unit: unit 0 shows wan_img, unit 1 shows
        // yi_img, and any other unit hides both.
        const auto amount = GameClientLibUtil::wealthConvertion(e.count);
        if (auto t = child<engine::ui::Text>(cell, "attachment_number_txt")) t->setString(amount.value);
        if (auto n = child<engine::Node>(cell, "wan_img")) n->setVisible(amount.unit == 0);
        if (auto n = child<engine::Node>(cell, "yi_img")) n->setVisible(amount.unit == 1);
        // _received is tested too, because _mail itself is not changed by a receive and would
        // still read as not taken.
        if (auto n = child<engine::Node>(cell, "attachment_receive")) n->setVisible(taken || _received);
        _attachmentList->pushBackCustomItem(cell);
    }
    if (HallContext::current()) _rewards = R::detailRewards(entries, HallContext::current()->services());
    // The one case with something left to take. It returns early so that _received stays false and
    // the next tap sends the request.
    if (!entries.empty() && !taken && !_received) {
        _receiveImg->loadTexture(kReceiveWord);
        fitContent(*_contentView, *_contentText);
        return;
    }
    if (entries.empty()) {
        _attachmentList->setVisible(false);
        // The text area takes over the room of the hidden list: 100 higher and moved down by the
        // same 100. _grown keeps a rebuild from adding the 100 a second time.
        if (!_grown) {
            _grown = true;
            const auto size = _contentView->getContentSize();
            _contentView->setContentSize(engine::Size(size.width, size.height + kGrowWithoutAttachment));
            _contentView->setPositionY(_contentView->getPositionY() - kGrowWithoutAttachment);
        }
    }
    fitContent(*_contentView, *_contentText);
    _receiveImg->loadTexture(kCloseWord);
    // Here the flag means that nothing is left to take, which also covers a mail that came without
    // an attachment; onReceiveBtnClick then closes.
    _received = true;
}

// ---- life ----

void MailDetailLayer::onEnter() {
    DialogBase::onEnter();
    // Guards against a second registration if the dialog enters again; onExit clears the flag so
    // that a later entrance registers anew.
    if (!_registered && HallContext::current()) {
        _registered = true;
        auto s = self();
        std::weak_ptr<MailDetailLayer> weak = s;
        auto& bus = theHallEventMgr();
        bus.listenForAnswer(HallEventType::EVENT_MAIL_ID_RECEIVE, s, &MailDetailLayer::onReceiveAnswer);
        bus.registerUiHandler(HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK, s, [weak](const HallEventArgs&) {
            if (auto t = weak.lock()) t->onRewardsClosed();
        });
    }
    std::weak_ptr<MailDetailLayer> weak = self();
    showEnterAnimation(_rootNode, [weak] {
        // The dialog may be gone or on its way out when the animation ends, and then the mail is
        // not marked by this path.
        if (auto s = weak.lock(); s && !s->_closing) s->markRead();
    });
}

void MailDetailLayer::onExit() {
    if (_registered) {
        _registered = false;
        if (HallContext::current()) theHallEventMgr().removeRaw(this);
    }
    DialogBase::onExit();
}

void MailDetailLayer::markRead() {
    // Only a Readed that is exactly false is reported; a missing field or another value sends
    // nothing.
    auto readed = _mail.find("Readed");
    if (readed == _mail.end() || *readed != json(false)) return;
    const auto id = R::mailIdText(_mail);
    if (!id || !HallContext::current()) return;
    theVeskApiRequestLua().requestMailIdRead(*id);
    // The dialog's own copy is updated without waiting for an answer, so another entrance does not
    // send the request again.
    _mail["Readed"] = true;
}

void MailDetailLayer::close() {
    if (_closing) return;
    _closing = true;
    playClickSound();
    // Holds the dialog alive through the event below, whose handlers could release the last other
    // reference.
    auto keep = shared_from_this();
    if (HallContext::current()) theHallEventMgr().sendUiHandler(HallEventType::EVENT_MAIL_DETAIL_CLOSED);
    runCloseAnimationAndRemove(_rootNode);
}

void MailDetailLayer::onClose() {
    close();
}

void MailDetailLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || _closing) return;
    // While the information panel is open, a tap anywhere only puts it away and does not also
    // close the dialog.
    if (_infoShown) {
        _infoShown = false;
        _infoPanel->setVisible(false);
        return;
    }
    if (!_bg->getParent()) return;
    // The bounding box is in the coordinates of the parent of _bg, so the touch is converted to
    // that space and not to the space of _bg.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) close();
}

// ---- receiving ----

void MailDetailLayer::onReceiveBtnClick() {
    if (_closing) return;
    if (_received) {
        close();
        return;
    }
    // One request at a time: a second tap while the first is open sends nothing.
    if (_receiving) return;
    const auto id = R::mailIdText(_mail);
    if (!id) {
        ToastLayer::show(ClientString::get("STRING_GET_MAIL_ATTACH_FAILED"));
        return;
    }
    // Set before the request goes out, because onReceiveAnswer ignores an answer that finds the
    // flag down.
    _receiving = true;
    if (HallContext::current()) theVeskApiRequestLua().requestMailIdReceive(*id);
}

void MailDetailLayer::onReceiveAnswer(bool ok, const json& answer) {
    if (!_receiving) return;  // not this dialog's request
    _receiving = false;
    if (ok && answer.is_object() && !answer.empty() && R::isSuccess(answer)) {
        // Set before the pop-up opens, since onRewardsClosed does nothing while this is false.
        _received = true;
        if (auto scene = engine::Director::getInstance()->getRunningScene())
            scene->addChild(ReceiveRewardsLayer::create(std::nullopt, _rewards));
        close();
        return;
    }
    // A refusal leaves _received false and _receiving is already down, so the player can tap
    // again. The answer's own message is preferred over the general text.
    const std::string message = R::messageOf(answer);
    ToastLayer::show(message.empty() ? ClientString::get("STRING_GET_MAIL_ATTACH_FAILED") : message);
}

void MailDetailLayer::onRewardsClosed() {
    // Another screen's reward pop-up says nothing of this mail's attachment.
    if (!_received) return;
    buildAttachmentList();
}

// ---- the item information ----

void MailDetailLayer::showItemInfo(int64_t itemId, const std::shared_ptr<engine::ui::Widget>& entry) {
    _infoShown = true;
    _infoPanel->setVisible(false);
    // FindItemPrototype takes an int, so an id outside that range is turned away before the cast;
    // 4294967297 would otherwise be looked up as item 1.
    if (!native::Runtime::current() || itemId < INT32_MIN || itemId > INT32_MAX) return;
    const auto* proto = native::theObjectMgr().FindItemPrototype(static_cast<int>(itemId));
    if (!proto) return;
    _infoName->setString(proto->name);
    // A name of 7 by this length keeps the layout's size and one of 8 gets size 20.
    _infoName->setFontSize(engine::utf8Length(proto->name) > kLongNameChars ? kLongNameFontSize : _infoNameFontSize);
    _infoText->setString(proto->intro);
    // Just above the tapped entry, inside the panel.
    if (auto* parent = _infoPanel->getParent()) {
        // The middle of the entry's top edge, (40, 100) for an entry of 80 by 100. It goes through
        // world space because entry and panel may have different parents.
        const auto top = entry->convertToWorldSpace(engine::Vec2(entry->getContentSize().width / 2,
                                                                 entry->getContentSize().height));
        _infoPanel->setPosition(parent->convertToNodeSpace(top));
    }
    _infoPanel->setVisible(true);
}

// Without a first argument the dialog opens on an empty object, which onCreate handles as a mail
// with nothing in it.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.MailDetailLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return MailDetailLayer::create(std::nullopt, engine::moduleArg<nlohmann::json>(a, 0, nlohmann::json::object()));
});

}  // namespace hall
