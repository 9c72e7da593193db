/*
 * Runs the message centre, a dialog with a page of system messages from a file and a page of mails
 * from the server. onCreate loads the messages, builds the rows and opens the system page; the
 * mail page is loaded anew each time its tab is chosen. Requests go out from button handlers and
 * their answers return through the event bus, which the dialog joins in onEnter and leaves in
 * onExit. Receiving or deleting ends in another load of the mail page, so its rows follow the
 * server's list and not local edits. The unread count lives in the shared configuration, and an
 * event tells the tab's mark to redraw.
 */
#include "hall/uibehave_3/ui/mail/MessageLayer.h"

#include <any>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/services/HallServices.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/lobby/HallRules.h"
#include "hall/uibehave_3/ui/mail/MailDetailLayer.h"
#include "hall/uibehave_3/ui/mail/MailRules.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/AppDelegateBase.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"

namespace hall {

using nlohmann::json;
namespace R = MailRules;

namespace {

// For the expiry text of a mail with a day or less left.
constexpr engine::Color4B kRed{230, 40, 30, 255};

template <typename W>
std::shared_ptr<W> child(const std::shared_ptr<engine::ui::Widget>& row, const char* name) {
    return GameClientLibUtil::seekChildByName<W>(row.get(), name);
}

// During a scene change the next scene is preferred, since a dialog added to the outgoing one
// would leave the screen with it.
std::shared_ptr<engine::Scene> runningScene() {
    auto* director = engine::Director::getInstance();
    return director->getNextScene() ? director->getNextScene() : director->getRunningScene();
}

}  // namespace

std::shared_ptr<MessageLayer> MessageLayer::self() {
    return std::static_pointer_cast<MessageLayer>(shared_from_this());
}

// The messages are read before the list is filled from them, and the list is filled before the
// first message is selected, because selecting looks up its row. Without a hall context the system
// page stays empty.
void MessageLayer::onCreate() {
    if (HallContext::current())
        _messages = R::systemMessages(GameClientLibUtil::loadXml(HallContext::current()->services(), kMessageFile));
    loadUI();
    fillSystemList();
    onSystemTabClick();
}

// Fetches the widgets, takes row models out of both lists and hides what has no content yet. The
// closing refreshUnreadMark needs _tipFlag and _tipText, so it comes last.
void MessageLayer::loadUI() {
    _rootNode = loadFullWindowLayout(kLayout);
    _bg = require<engine::ui::Widget>("message_layer_bg");
    wire(require<engine::ui::Button>("back_btn"), &MessageLayer::onBackBtnClick);
    _systemTab = require<engine::ui::Widget>("system_msg_label");
    _mailTab = require<engine::ui::Widget>("game_msg_label");
    _systemTab->setTouchEnabled(true);
    _mailTab->setTouchEnabled(true);
    // Widgets owned by the dialog hold these listeners, so they capture it weakly to avoid a ring.
    std::weak_ptr<MessageLayer> weak = self();
    // The tab handlers play the click themselves: the mail tab is also
    // tapped on the user's behalf when a mail detail closes.
    _systemTab->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->onSystemTabClick();
    });
    _mailTab->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->onMailTabClick();
    });
    _systemMark = require<engine::ui::Widget>("system_msg_btn");
    _mailMark = require<engine::ui::Widget>("game_msg_btn");
    _systemPanel = require<engine::ui::Widget>("system_message_panel");
    _mailPanel = require<engine::ui::Widget>("game_message_panel");
    _tipFlag = require<engine::ui::Widget>("tip_flag_img");
    _tipText = require<engine::ui::Text>("tip_flag_text");
    _msgList = require<engine::ui::ListView>("msg_list");
    _msgList->setScrollBarEnabled(false);
    // The first row of the layout is the model and has to be cloned before the list is emptied. If
    // there is none, a plain button stands in, so fillSystemList can clone without a null check.
    if (auto first = _msgList->getItem(0)) {
        _msgRowModel = first->cloneWidget();
    } else {
        engine::cclog(std::string("MessageLayer: ") + kLayout + " has no row model in msg_list");
        _msgRowModel = engine::ui::Button::create();
    }
    _msgList->removeAllItems();
    _nameText = require<engine::ui::Text>("name_text");
    _timeText = require<engine::ui::Text>("time_text");
    _infoText = require<engine::ui::Text>("info_text");
    _goBtn = require<engine::ui::Button>("btn_ok");
    _goBtn->setVisible(false);
    wire(_goBtn, &MessageLayer::onGoBtnClick);
    _mailList = require<engine::ui::ListView>("mail_list");
    _mailList->setScrollBarEnabled(false);
    auto example = require<engine::ui::Widget>("item_example");
    _mailRowTemplate = example->cloneWidget();
    _mailList->removeAllItems();
    _mailBtnPanel = require<engine::ui::Widget>("mail_btn_panel");
    // Hidden until onMailList finds a mail to show, so receive-all and delete-all cannot be tapped
    // on an empty page.
    _mailBtnPanel->setVisible(false);
    wire(require<engine::ui::Button>("receive_btn"), &MessageLayer::onReceiveAllBtnClick);
    wire(require<engine::ui::Button>("delete_btn"), &MessageLayer::onDeleteAllBtnClick);
    _noMailTips = require<engine::ui::Widget>("mail_no_tips");
    _noMailTips->setVisible(false);
    refreshUnreadMark();
}

void MessageLayer::fillSystemList() {
    std::weak_ptr<MessageLayer> weak = self();
    for (const json& m : _messages) {
        // systemMessages lets through only objects with a whole-number Id and drops repeated ones,
        // so the read cannot fail and row names are unique.
        const int64_t id = m["Id"].get<int64_t>();
        auto row = _msgRowModel->cloneWidget();
        row->setVisible(true);
        row->setTag(static_cast<int>(id));
        // rowOf finds a row by this name, which carries the id in full where the tag holds it as
        // an int.
        row->setName("msg_item_" + std::to_string(id));
        if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(row)) b->setTitleText(R::captionOf(m));
        // The listener keeps the id and not a pointer into _messages, and the message is looked up
        // at the tap.
        row->addClickEventListener([weak, id](engine::ui::Widget*) {
            auto s = weak.lock();
            if (!s) return;
            playClickSound();
            s->selectMessage(id);
        });
        _msgList->pushBackCustomItem(row);
    }
}

// ---- life ----

void MessageLayer::onEnter() {
    DialogBase::onEnter();
    // Keeps a repeated entrance from adding the handlers twice; onExit takes them off again and
    // lowers the flag.
    if (!_registered && HallContext::current()) {
        _registered = true;
        auto s = self();
        std::weak_ptr<MessageLayer> weak = s;
        auto& bus = theHallEventMgr();
        bus.listenForAnswer(HallEventType::EVENT_MAIL_LIST_DETAIL, s, &MessageLayer::onMailList);
        bus.listenForAnswer(HallEventType::EVENT_MAIL_LIST_RECEIVE, s, &MessageLayer::onReceiveAll);
        bus.listenForAnswer(HallEventType::EVENT_MAIL_LIST_DELETE, s, &MessageLayer::onDeleteAll);
        // setUnreadCount sends this event, here or from elsewhere, and the mark redraws from the
        // configuration.
        bus.registerUiHandler(HallEventType::EVENT_UNREAD_LETTER_COUNT, s, [weak](const HallEventArgs&) {
            if (auto t = weak.lock()) t->refreshUnreadMark();
        });
        // A closed mail detail may have read the mail or taken its attachment, so the mail page is
        // loaded again as if its tab had been tapped.
        bus.registerUiHandler(HallEventType::EVENT_MAIL_DETAIL_CLOSED, s, [weak](const HallEventArgs&) {
            if (auto t = weak.lock()) t->onMailTabClick();
        });
    }
    showEnterAnimation(_rootNode);
    if (HallContext::current()) {
        auto& cfg = theConfigMgr();
        // Remembers that the message centre was opened today. The write below names only the key,
        // so the field is set first.
        cfg._lastMessageClickDate = engine::Clock::formatLocalNow("%x");
        cfg.writeStringUserConfig(ConfigStringValues::CONFIG_STRING_LAST_MESSAGE_CLICK_DATE);
    }
}

void MessageLayer::onExit() {
    if (_registered) {
        _registered = false;
        // Removes by address the handlers that onEnter added, including the three answer
        // listeners.
        if (HallContext::current()) theHallEventMgr().removeRaw(this);
    }
    // However the dialog was opened, the day's pop-up queue moves on.
    if (HallContext::current()) theHallEventMgr().removePopUpHandler(kPopUpKind, this);
    DialogBase::onExit();
}

// The one place that starts the closing. _closing makes it run once, and the waiting layer is
// taken down before the animation.
void MessageLayer::onBackBtnClick() {
    if (_closing) return;
    _closing = true;
    showWaiting(false);
    runCloseAnimationAndRemove(_rootNode);
}

void MessageLayer::onClose() {
    // Tested here as well as in onBackBtnClick, so that a tap during the closing animation does
    // not play another click.
    if (_closing) return;
    playClickSound();
    onBackBtnClick();
}

void MessageLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Only a tap outside the background closes. The box is in the coordinates of the parent of
    // _bg, so the touch is converted to that space first.
    if (!touch || _closing || !_bg->getParent()) return;
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

void MessageLayer::showWaiting(bool on) {
    // The waiting layer is put on the mail panel, so the system page stays free of it.
    GameClientLibUtil::showWaitingLayer(_mailPanel, on);
}

// ---- tabs and the system page ----

void MessageLayer::showPage(Page page) {
    // Marks and panels are switched in pairs, which keeps exactly one page and its mark visible.
    _page = page;
    _systemMark->setVisible(page == Page::System);
    _systemPanel->setVisible(page == Page::System);
    _mailMark->setVisible(page == Page::Mail);
    _mailPanel->setVisible(page == Page::Mail);
}

void MessageLayer::onSystemTabClick() {
    playClickSound();
    // Returns to the first message each time the tab is chosen; if it is already the selected one,
    // selectMessage does nothing.
    if (!_messages.empty()) selectMessage(_messages.front()["Id"].get<int64_t>());
    showPage(Page::System);
}

void MessageLayer::onMailTabClick() {
    playClickSound();
    // Asks the server on each call and keeps no cached list, so the rows from the last answer stay
    // until the new one comes.
    loadMailPage();
    showPage(Page::Mail);
}

// The pointer leads into _messages and is valid only while that array is left unchanged.
const json* MessageLayer::messageOf(int64_t id) const {
    for (const json& m : _messages)
        if (m["Id"].get<int64_t>() == id) return &m;
    return nullptr;
}

// Gives null for an id without a row, which the callers test for.
std::shared_ptr<engine::ui::Widget> MessageLayer::rowOf(int64_t id) const {
    for (const auto& row : _msgList->getItems())
        if (row->getName() == "msg_item_" + std::to_string(id)) return row;
    return nullptr;
}

void MessageLayer::selectMessage(int64_t id) {
    // Selecting the shown message again would only redo the same work. An unknown id returns below
    // before anything is touched, so the old selection stays whole.
    if (_selected == id) return;
    const json* m = messageOf(id);
    if (!m) return;
    // The selected row is the disabled one, which sets it apart and takes no further taps. The
    // previous row is enabled first, or it could not be chosen again.
    if (_selected)
        if (auto before = rowOf(*_selected)) before->setEnabled(true);
    if (auto row = rowOf(id)) row->setEnabled(false);
    _nameText->setString(R::textField(*m, "Name"));
    _infoText->setString(R::textField(*m, "Info"));
    _timeText->setString(R::textField(*m, "TimeText"));
    // The button shows only for a message with an address to open.
    _goBtn->setVisible(!R::textField(*m, "Url").empty());
    _selected = id;
}

void MessageLayer::onGoBtnClick() {
    if (!_selected) return;
    const json* m = messageOf(*_selected);
    const std::string url = m ? R::textField(*m, "Url") : std::string();
    if (url.empty()) return;
    // Only a page of the maker's own https hosts gets the user's
    // placeholders, and never the session key.
    if (!GameClientLibUtil::isWebPageAllowed(url) || !native::Runtime::current()) return;
    // The key is dropped from the raw address before replaceUrl fills in values, so it is not
    // there to be filled.
    const std::string page = native::theAppDelegateBase().replaceUrl(HallRules::withoutSessionKey(url));
    if (page.empty()) return;
    auto web = WebViewLayer::create();
    web->loadURL(page);
    // One step above kWaitingZ, so a waiting layer at that height does not cover the page.
    addChild(web, kWaitingZ + 1);
}

// ---- the mail page ----

void MessageLayer::setUnreadCount(int count, bool store) {
    if (!HallContext::current()) return;
    auto& cfg = theConfigMgr();
    cfg._unreadLetterCount = count;
    if (store) cfg.writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_UNREADLETTER_COUNT);
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_UNREAD_LETTER_COUNT);
}

void MessageLayer::refreshUnreadMark() {
    // Without a hall context there is no configuration to read, and the mark is hidden as for a
    // count of 0.
    const int count = HallContext::current() ? theConfigMgr()._unreadLetterCount : 0;
    _tipFlag->setVisible(count > 0);
    _tipText->setString(std::to_string(count));
}

void MessageLayer::loadMailPage() {
    // onMailList takes the waiting layer down again, whether the load succeeded or not.
    showWaiting(true);
    if (HallContext::current()) theVeskApiRequestLua().requestMailListDetail();
}

// Replaces the mail rows with those of the answer. A failed or unreadable answer gives an empty
// listing, so the page ends up with the hint for no mails.
void MessageLayer::onMailList(bool ok, const json& answer) {
    showWaiting(false);
    _mailList->removeAllItems();
    // Collected anew from the rows below, so that a mail from the previous load cannot trigger the
    // warning in onDeleteAllBtnClick.
    _holdsAttachment = false;
    const bool listed = ok && answer.is_array();
    // One reading of the clock serves both the filter and the expiry texts. A mail that passed the
    // filter has at least 1 second left, so expiryText gets a value above 0.
    const auto now = static_cast<int64_t>(engine::Clock::time());
    const R::Listing listing = R::listMails(answer, now);
    std::weak_ptr<MessageLayer> weak = self();
    for (const json& mail : listing.mails) {
        auto row = _mailRowTemplate->cloneWidget();
        row->setVisible(true);
        // A mail without a usable id is still listed, under the name the row model had.
        if (const auto id = R::mailIdText(mail)) row->setName("mail_item_" + *id);
        if (auto bg = child<engine::ui::ImageView>(row, "mail_bg_image")) {
            bg->setTouchEnabled(true);
            // The mail is captured by value, because the listing is gone when this method returns
            // and the tap comes later.
            bg->addClickEventListener([weak, mail](engine::ui::Widget*) {
                auto s = weak.lock();
                if (!s) return;
                playClickSound();
                s->openMail(mail);
            });
            if (R::hasReadLook(mail)) bg->loadTexture(kReadBg);
        }
        if (auto t = child<engine::ui::Text>(row, "mail_title_text"))
            t->setString(GameClientLibUtil::getShortName(R::textField(mail, "Title"), 22, 20));
        if (auto t = child<engine::ui::Text>(row, "mail_content_text"))
            t->setString(GameClientLibUtil::getShortName(R::textField(mail, "Body"), 42, 40));
        if (auto t = child<engine::ui::Text>(row, "mail_time_text")) {
            const auto created = mail.value("CreateTime", json());
            t->setString(created.is_number()
                             ? engine::Clock::formatLocal("%m/%d  %H:%M", created.get<std::time_t>())
                             : std::string());
        }
        if (auto t = child<engine::ui::Text>(row, "mail_deltime_text")) {
            // The direct read is possible because listMails dropped mails without a numeric
            // ExpireTime. With 7200 seconds left the text says 2 hours and turns red.
            const auto left = R::expiryText(mail["ExpireTime"].get<int64_t>() - now);
            t->setString(left ? left->text : std::string());
            if (left && left->red) t->setTextColor(kRed);
        }
        if (R::hasReadLook(mail)) {
            if (auto tip = child<engine::Node>(row, "mail_tip")) tip->setVisible(false);
            if (auto face = child<engine::ui::ImageView>(row, "mail_customface")) face->loadTexture(kReadFace);
        }
        // Once true it stays true for the rest of the loop, so a single untaken attachment among
        // the mails is enough.
        _holdsAttachment = _holdsAttachment || R::holdsAttachment(mail);
        _mailList->pushBackCustomItem(row);
    }
    // A failed load leaves the stored count as it was.
    if (listed) setUnreadCount(listing.unread, true);
    const bool any = !listing.mails.empty();
    _noMailTips->setVisible(!any);
    // The buttons, the list and the hint depend on the same test, so the hint and the list are not
    // shown together.
    _mailBtnPanel->setVisible(any);
    _mailList->setVisible(any);
}

void MessageLayer::openMail(const json& mail) {
    auto scene = runningScene();
    if (!scene) return;
    // Added to the scene and not to this dialog, so the detail lies outside this dialog's own tree
    // and closes by itself; the event it sends leads back to onMailTabClick.
    scene->addChild(MailDetailLayer::create(std::nullopt, mail));
}

void MessageLayer::onReceiveAllBtnClick() {
    // Blocks a second request until onReceiveAll lowers the flag.
    if (_receiving) return;
    _receiving = true;
    showWaiting(true);
    if (HallContext::current()) theVeskApiRequestLua().requestMailListReceive();
}

void MessageLayer::onReceiveAll(bool ok, const json& answer) {
    _receiving = false;
    showWaiting(false);
    // Loads the page after a failure too. It follows showWaiting(false) because it puts the
    // waiting layer up again for its own request; in the other order that layer would be lost.
    loadMailPage();
    // isSuccess is false for an answer that is no object, so the fields below are read only from
    // an object.
    if (ok && R::isSuccess(answer) && answer.contains("Attachment")) {
        const json rewards = HallContext::current()
                                 ? R::receivedRewards(answer["Attachment"], HallContext::current()->services())
                                 : json::array();
        // The request can succeed with nothing to hand out, and a short notice then takes the
        // place of an empty pop-up.
        if (rewards.empty()) {
            ToastLayer::show(ClientString::get("STRING_MAIL_NO_RECEIVED"));
            return;
        }
        if (auto scene = runningScene()) scene->addChild(ReceiveRewardsLayer::create(std::nullopt, rewards));
        return;
    }
    // The server's message is used only when it refused the request. A success without an
    // Attachment, or a failed call, gets the general text.
    const std::string message = ok && !R::isSuccess(answer) ? R::messageOf(answer) : std::string();
    ToastLayer::show(message.empty() ? ClientString::get("STRING_GET_MAIL_ATTACH_FAILED") : message);
}

void MessageLayer::onDeleteAllBtnClick() {
    if (_deleting) return;
    // The player confirms first, warned when a listed mail still holds an
    // attachment.
    const std::string ask =
        ClientString::get(_holdsAttachment ? "STRING_MAIL_DELETE_ALL_ATTACHED" : "STRING_MAIL_DELETE_ALL_ASK");
    std::weak_ptr<MessageLayer> weak = self();
    native::MessageBoxLayer::show(ask, native::MSGBOX_TYPE_OK_CANCEL, [weak](native::MessageBoxLayer& box) {
        auto s = weak.lock();
        // The box can outlast the dialog, so the answer counts only while the dialog exists and is
        // not closing.
        if (s && !s->_closing && box.getResult() == native::MSGBOX_RESULT_OK) s->sendDeleteAll();
    });
}

void MessageLayer::sendDeleteAll() {
    // Tested again, as the flag goes up only here and the box stays open between the button and
    // this call.
    if (_deleting) return;
    _deleting = true;
    showWaiting(true);
    if (HallContext::current()) theVeskApiRequestLua().requestMailListDetele();
}

// Lowers the flag before anything else, so another delete is possible after success and failure
// alike. A failed call shows the general text, a refusal the server's message if it has one.
void MessageLayer::onDeleteAll(bool ok, const json& answer) {
    _deleting = false;
    showWaiting(false);
    if (ok && R::isSuccess(answer)) {
        ToastLayer::show(ClientString::get("STRING_MAIL_DELETE_SUCCESS"));
    } else {
        const std::string message = ok ? R::messageOf(answer) : std::string();
        ToastLayer::show(message.empty() ? ClientString::get("STRING_MAIL_DELETE_FAIL") : message);
    }
    // Runs on both outcomes, so the page and the unread count follow what the server now holds.
    loadMailPage();
}

// Makes the dialog available by its module name; the arguments are ignored, as it loads its own
// content.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.MessageLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return MessageLayer::create(); });

}  // namespace hall
