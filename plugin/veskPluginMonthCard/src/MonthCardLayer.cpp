/*
 * Runs the month-card dialog as a chain of requests and bus events. Once the enter animation ends,
 * requestState() asks for the user's card; the answer either fills the receive panel or leads to a
 * second request for the cards on sale. Buying stores a payment token that handleIAPPlugin()
 * matches before it reloads the state. Claiming shows a rewards layer, whose button event reloads
 * the state too. _closing stops new state and claim requests once the dialog starts to close.
 */
#include "plugin/veskPluginMonthCard/src/MonthCardLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "hall/uibehave_3/ui/shop/OfferRules.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shop/RechargePayLayer.h"
#include "hall/uibehave_3/ui/shop/RechargeWealthPanel.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace plugin {

using hall::HallEventArgs;
namespace HallEventType = hall::HallEventType;
using nlohmann::json;
namespace OR = hall::OfferRules;

namespace {

// Strings are returned as they are because dump() would put quotes round them. The number 30 gives
// "30" and null gives an empty text.
std::string textOf(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

// Reads a number as a whole one, cutting off any fraction: 12.9 gives 12. A missing key, a record
// that is not an object or a number sent as text gives 0.
int64_t wholeOf(const json& record, const char* key) {
    if (!record.is_object()) return 0;
    const auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return 0;
    return it->is_number_integer() ? it->get<int64_t>() : static_cast<int64_t>(it->get<double>());
}

// The search goes on behind the inserted text, so a replacement that contains the placeholder is
// not replaced again. The placeholder must not be empty, since an empty one matches everywhere and
// the loop would not end.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// A template cell is taken out of its layout, so it is drawn only as copies.
std::shared_ptr<engine::ui::Widget> takeOut(const std::shared_ptr<engine::ui::Widget>& w) {
    // The returned pointer keeps the widget alive after its parent lets go of it.
    if (w && w->getParent()) w->removeFromParent();
    return w;
}

// Null without a hall context, so callers test it before they look up an item icon.
const hall::HallServices* services() {
    return hall::HallContext::current() ? &hall::HallContext::current()->services() : nullptr;
}

}  // namespace

void MonthCardLayer::onCreate() {
    _rootNode = loadFullWindowLayout(kLayout);
    _bgPanel = require<engine::ui::Widget>("bg_panel");
    wire(require<engine::ui::Button>("close_btn"), &MonthCardLayer::onCloseBtnClick);
    auto ani = require<engine::Node>("ani_2");
    // The timeline is looked up under the node's own tag. If none is found the node simply stays
    // still.
    if (auto t = std::dynamic_pointer_cast<engine::cocostudio::timeline::ActionTimeline>(ani->getActionByTag(ani->getTag())))
        t->gotoFrameAndPlay(0, true);
    _rechargePanel = require<engine::ui::Widget>("recharge_panel");
    _cardList = require<engine::ui::ScrollView>("monthcard_scrollView");
    // Besides being hidden, the template must be gone from the list because layoutRow() counts and
    // places every child it finds there.
    _cardTemplate = takeOut(require<engine::ui::Widget>("monthcard_example"));
    _receivePanel = require<engine::ui::Widget>("receive_panel");
    _rewardRow = require<engine::ui::ScrollView>("reward_scrollview");
    _rewardTemplate = takeOut(require<engine::ui::Widget>("border_1"));
    _receiveTitle = require<engine::ui::ImageView>("receive_title");
    _receiveDailyWealth = require<engine::ui::Text>("receive_dailyWealth");
    _receiveDays = require<engine::ui::Text>("receive_days");
    _receiveBtn = require<engine::ui::Button>("receive_btn");
    wire(_receiveBtn, &MonthCardLayer::onReceiveBtnClick);
    _receivedText = require<engine::ui::Widget>("received_text");
    _msgText = require<engine::ui::Text>("msg_text");
    // The sale panel, with no cards in it yet, is what the user sees until the first state answer
    // arrives.
    _rechargePanel->setVisible(true);
    _receivePanel->setVisible(false);
    _msgText->setVisible(false);
}

void MonthCardLayer::onEnter() {
    hall::DialogBase::onEnter();
    std::weak_ptr<MonthCardLayer> weak = std::static_pointer_cast<MonthCardLayer>(shared_from_this());
    if (hall::HallContext::current()) {
        auto& bus = hall::theHallEventMgr();
        auto self = shared_from_this();
        // Ties a bus event to a member function. The closure holds a weak pointer, so an event
        // that comes after the dialog is gone does nothing.
        auto on = [&](int id, void (MonthCardLayer::*h)(const HallEventArgs&)) {
            bus.registerUiHandler(id, self, [weak, h](const HallEventArgs& a) {
                if (auto s = weak.lock()) ((*s).*h)(a);
            });
        };
        on(HallEventType::EVENT_MONTH_CARD_STATE, &MonthCardLayer::handleMonthCardState);
        on(HallEventType::EVENT_MONTH_CARD_RECEIVE, &MonthCardLayer::handleMonthCardReceive);
        on(HallEventType::EVENT_MONTH_CARD_RECHARGE_LIST, &MonthCardLayer::handleMonthCardList);
        on(HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK, &MonthCardLayer::handleReceiveReward);
        on(HallEventType::EVENT_IAP_PLUGIN_CALL_BACK, &MonthCardLayer::handleIAPPlugin);
    }
    // The first request waits for the animation to end, so the waiting layer and the answer do not
    // change the panel while it moves in.
    showEnterAnimation(_bgPanel, [weak] {
        if (auto s = weak.lock()) s->requestState();
    });
}

void MonthCardLayer::onExit() {
    if (hall::HallContext::current()) hall::theHallEventMgr().removeUiHandler(shared_from_this());
    // An answer can no longer reach the dialog once its handlers are removed, so the waiting layer
    // has to be taken down here.
    showWaiting(false);
    hall::DialogBase::onExit();
}

void MonthCardLayer::showWaiting(bool on) {
    hall::GameClientLibUtil::showWaitingLayer(_bgPanel, on);
}

void MonthCardLayer::requestState() {
    // The enter animation may end after the user has already closed the dialog; no request is sent
    // then.
    if (_closing || !hall::HallContext::current()) return;
    showWaiting(true);
    hall::theVeskApiRequestLua().requestMonthCardState();
}

void MonthCardLayer::handleMonthCardState(const HallEventArgs& args) {
    showWaiting(false);
    _rechargePanel->setVisible(false);
    // This handler runs again after a purchase or a claim, so the cells of the last answer must go
    // first or they would pile up.
    _rewardRow->removeAllChildren();
    const json answer = hall::jsonArg(args, 1);
    // value() may not be called on a JSON value that is not an object, hence the test. A missing
    // card becomes null and takes the branch for no card.
    const json card = answer.is_object() ? answer.value("MonthCard", json()) : json();
    if (!hall::okArg(args) || !card.is_object()) {
        // No card held (or no answer): the cards on sale.
        _receivePanel->setVisible(false);
        _rechargePanel->setVisible(true);
        showWaiting(true);
        if (hall::HallContext::current()) hall::theVeskApiRequestLua().requestMonthCardList();
        return;
    }
    _receivePanel->setVisible(true);
    std::string text = hall::ClientString::get("STRING_MONTHCARD_DAILYWEALTH2");
    replaceAll(text, "$daily$", textOf(card.value("DailyReturnWealth", json(0))));
    // The layout's own picture stands for the daily wealth.
    auto wealthCell = _rewardTemplate->cloneWidget();
    wealthCell->setName("border_1_wealth");
    _rewardRow->addChild(wealthCell);
    const json items = OR::packageItems(card);
    int n = 0;
    for (const json& it : items) {
        if (!it.is_object()) continue;
        auto cell = _rewardTemplate->cloneWidget();
        // Skipped entries do not use up a number, so the names run border_1_1, border_1_2 and so
        // on without gaps.
        cell->setName("border_1_" + std::to_string(++n));
        // If the cell has no such image or there are no services, the cell keeps the picture from
        // the layout.
        if (auto icon = std::dynamic_pointer_cast<engine::ui::ImageView>(cell->seekByName("receive_img")); icon && services())
            icon->loadTexture(OR::packageItemIcon(*services(), wholeOf(it, "ItemType"), wholeOf(it, "ItemParam")));
        _rewardRow->addChild(cell);
    }
    text = OR::withItems(text, items);
    // Must follow the last addChild(), since the layout depends on the number of cells: two valid
    // items make three cells with the wealth cell.
    layoutRow(*_rewardRow, *_rewardTemplate, kRewardRowHeight);
    _receiveTitle->loadTexture(OR::cardPictures(textOf(card.value("Name", json("")))).title);
    _receiveTitle->ignoreContentAdaptWithSize(true);
    _receiveDailyWealth->setString(text);
    std::string days = hall::ClientString::get("STRING_MONTHCARD_DAYS");
    // A missing "Days" reads as "0", while one that is present but null gives an empty text.
    replaceAll(days, "$days$", textOf(answer.value("Days", json(0))));
    _receiveDays->setString(days);
    // Just a JSON true counts as received. If the key is missing, or holds 1 or "true", the claim
    // button is shown.
    const bool received = answer.value("HasReceived", json(false)) == json(true);
    _receiveBtn->setVisible(!received);
    _receivedText->setVisible(received);
}

void MonthCardLayer::handleMonthCardList(const HallEventArgs& args) {
    showWaiting(false);
    _cardList->removeAllChildren();
    const json answer = hall::jsonArg(args, 1);
    // The order matters: value() needs an object, and the const operator[] needs a key known to
    // exist, so is_object() and contains() come before them.
    const bool good = hall::okArg(args) && answer.is_object() && answer.value("IsSuccess", json(false)) == json(true) &&
                      answer.contains("MonthCardItem") && answer["MonthCardItem"].is_array();
    if (!good) {
        std::string notice = hall::ClientString::get("STRING_MONTHCARD_DATA_FAILED");
        if (answer.is_object()) {
            const auto m = answer.find("Message");
            // The server's own message replaces the standard notice when it is a text that is not
            // empty.
            if (m != answer.end() && m->is_string() && !m->get<std::string>().empty()) notice = m->get<std::string>();
        }
        _rechargePanel->setVisible(false);
        _msgText->setString(notice);
        _msgText->setVisible(true);
        return;
    }
    std::weak_ptr<MonthCardLayer> weak = std::static_pointer_cast<MonthCardLayer>(shared_from_this());
    for (const json& card : answer["MonthCardItem"]) {
        if (!card.is_object()) continue;
        auto cell = _cardTemplate->cloneWidget();
        cell->setName("monthcard_example_" + textOf(card.value("RechargeId", json(0))));
        hall::ScreenKit kit(this);
        // All clones share the same child names, so a new kit is set on this cell before its
        // title, texts and button are looked up.
        kit.useLayout(cell, kLayout);
        const auto pictures = OR::cardPictures(textOf(card.value("Name", json(""))));
        auto title = kit.require<engine::ui::ImageView>("title_image");
        title->loadTexture(pictures.title);
        title->ignoreContentAdaptWithSize(true);
        auto content = kit.require<engine::ui::ImageView>("content_image");
        content->loadTexture(pictures.content);
        content->ignoreContentAdaptWithSize(true);
        if (auto glow = engine::CSLoader::createNode(kCardAnimation)) {
            // Read after the picture is loaded and sized, so the glow sits in the middle of the
            // picture shown: 200 by 100 puts it at 100, 50.
            const auto size = content->getContentSize();
            glow->setPosition({size.width / 2, size.height / 2});
            content->addChild(glow);
            if (auto t = engine::CSLoader::createTimeline(kCardAnimation)) {
                glow->runAction(t);
                t->gotoFrameAndPlay(0, true);
            }
        }
        kit.require<engine::ui::Text>("wealth")->setString(OR::wealthInWan(card.value("Wealth", json(0))));
        std::string daily = hall::ClientString::get("STRING_MONTHCARD_DAILYWEALTH");
        replaceAll(daily, "$daily$", textOf(card.value("DailyReturnWealth", json(0))));
        kit.require<engine::ui::Text>("dailyWealth")->setString(OR::withItems(daily, OR::packageItems(card)));
        kit.require<engine::ui::Text>("amount")->setString(textOf(card.value("Price", json(0))));
        auto buy = kit.require<engine::ui::Button>("buy_btn");
        // The card is captured by value because the answer is local to this handler and gone by
        // the time of a click. The weak pointer avoids a cycle, as the dialog owns the list that
        // owns this button.
        buy->addClickEventListener([weak, card](engine::ui::Widget*) {
            if (auto s = weak.lock()) {
                hall::playClickSound();
                s->buyCard(card);
            }
        });
        _cardList->addChild(cell);
    }
    layoutRow(*_cardList, *_cardTemplate, kCardRowHeight);
}

// Asks centredRow() for one x position per cell. If it gives none, the view becomes a sideways
// scroller and alignItemsWithAverage() places the cells. The height is used in the centred case
// alone.
void MonthCardLayer::layoutRow(engine::ui::ScrollView& view, const engine::ui::Widget& cellTemplate, float height) {
    const auto& cells = view.getInnerChildren();
    const float cellWidth = cellTemplate.getContentSize().width;
    const auto xs = OR::centredRow(view.getContentSize().width, cellWidth, cells.size());
    if (xs) {
        size_t i = 0;
        for (const auto& c : cells) {
            // The x values are left edges and the height is a lower edge, so the anchor has to be
            // the lower left corner.
            c->setAnchorPoint({0, 0});
            c->setPosition({(*xs)[i++], height});
        }
        // With the inner container as large as the view there is nothing to scroll. This also
        // undoes a wider container that an earlier, longer row may have left.
        view.setInnerContainerSize(view.getContentSize());
        view.setDirection(engine::ui::ScrollView::Direction::NONE);
        view.setScrollBarEnabled(false);
        return;
    }
    view.setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    hall::GameClientLibUtil::alignItemsWithAverage(&view, &cellTemplate, "Vertically", 1);
}

// Starts a payment for one card. With exactly one payment plugin it pays straight away; otherwise
// the user gets a chooser, which hands back the token of the payment it starts. On Windows, or
// without a payment manager, nothing happens.
void MonthCardLayer::buyCard(const json& card) {
    const json product{{"id", card.value("RechargeId", json())},
                       {"name", card.value("Name", json(""))},
                       {"price", card.value("Price", json())}};
    if (engine::Device::getTargetPlatform() == engine::TargetPlatform::Windows || !hall::PayEventMgr::current()) return;
    auto& pay = hall::thePayEventMgr();
    pay.loadIAPPlugins();
    if (pay.getIAPCount() == 1 && !pay.getIAPPlugins().empty()) {
        native::WaitingLayer::show(true);
        // The token is stored before the call so that a result delivered during payInPlugin()
        // already matches. A return of 0 clears it, and no result is awaited then.
        _token = pay.nextToken();
        if (pay.payInPlugin(product, pay.getIAPPlugins()[0]) == 0) _token = 0;
        return;
    }
    std::weak_ptr<MonthCardLayer> weak = std::static_pointer_cast<MonthCardLayer>(shared_from_this());
    auto chooser = hall::RechargePayLayer::create(std::nullopt, product, false, json(), [weak](int64_t token) {
        if (auto s = weak.lock()) s->_token = token;
    });
    // The scene tree owns the chooser. The weak pointer serves to find it again after a successful
    // payment.
    _chooser = chooser;
    addChild(chooser);
}

void MonthCardLayer::handleIAPPlugin(const HallEventArgs& args) {
    const auto r = hall::readPayResult(args);
    // Results of other payments arrive on the same event and are dropped here. With _token 7 a
    // result for 6 is ignored; the first for 7 is handled and sets _token to 0, so a repeat of it
    // is ignored as well.
    if (!r || _token == 0 || r->token != _token) return;
    _token = 0;
    native::WaitingLayer::show(false);
    hall::ToastLayer::show(OR::monthCardPayToast(r->code));
    if (r->code == hall::HallConstants::kPayFail && native::Runtime::current())
        native::theAnalyticsMgr().LogEvent(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE_FAILED,
                                           "recharge_layer", 0);
    // Any other outcome ends with the toast, and a chooser that is open stays up.
    if (r->code != hall::HallConstants::kPaySuccess) return;
    if (auto c = _chooser.lock(); c && c->getParent()) c->removeFromParent();
    _chooser.reset();
    // Asks for the state again, so that the answer decides which panel to show after the purchase.
    requestState();
}

void MonthCardLayer::onReceiveBtnClick() {
    if (_closing || !hall::HallContext::current()) return;
    showWaiting(true);
    hall::theVeskApiRequestLua().requestMonthCardReceive();
}

void MonthCardLayer::handleMonthCardReceive(const HallEventArgs& args) {
    showWaiting(false);
    const json answer = hall::jsonArg(args, 1);
    // A failed claim shows a toast and closes the whole dialog, so the claim button cannot be
    // pressed again on old data.
    if (!hall::okArg(args) || !answer.is_object() || answer.value("IsSuccess", json(false)) != json(true)) {
        hall::ToastLayer::show(hall::ClientString::get("STRING_MONTHCARD_RECEIVE_FAILED"));
        onCloseBtnClick();
        return;
    }
    // The daily wealth goes in first and the card's items follow, the same order as the cells in
    // the receive panel.
    json rewards = json::array();
    hall::GameClientLibUtil::rewardConfig(rewards, answer.value("DailyWealth", json(0)), "images/Task3/wealth.png",
                                          hall::ClientString::get("STRING_SCORE_TYPE_WEALTH"), false);
    for (const json& it : OR::packageItems(answer.value("MonthCard", json()))) {
        if (!it.is_object()) continue;
        const std::string icon =
            services() ? OR::packageItemIcon(*services(), wholeOf(it, "ItemType"), wholeOf(it, "ItemParam"))
                       : hall::GameClientLibUtil::DEFAULT_REWARD_ICON;
        hall::GameClientLibUtil::rewardConfig(rewards, it.value("ItemNum", json(0)), icon,
                                              textOf(it.value("ItemName", json(""))), false);
    }
    // Added to the running scene and not to this dialog, so the rewards do not vanish if the
    // dialog closes under them.
    if (auto scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(hall::ReceiveRewardsLayer::create(std::nullopt, rewards));
}

void MonthCardLayer::handleReceiveReward(const HallEventArgs&) {
    // The reward event's arguments are not looked at: any such event reloads the state, which
    // brings the received mark up to date.
    requestState();
}

void MonthCardLayer::onCloseBtnClick() {
    if (_closing) return;
    // Set before anything else so that a second close does nothing. The handlers go before the
    // animation starts, so a late answer cannot alter the panels while they move out.
    _closing = true;
    showWaiting(false);
    if (hall::HallContext::current()) hall::theHallEventMgr().removeUiHandler(shared_from_this());
    runCloseAnimationAndRemove(_bgPanel);
}

void MonthCardLayer::onClose() {
    // Tested here as well as in onCloseBtnClick(), so that a repeated close makes no second click
    // sound.
    if (_closing) return;
    hall::playClickSound();
    onCloseBtnClick();
}

// Registered under both names the month-card button opens.
VESK_REGISTER_MODULE("plugin.veskPluginMonthCard.src.MonthCardLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return MonthCardLayer::create(); });
VESK_REGISTER_MODULE("plugin.veskPluginMonthCard.src.64bit.MonthCardLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return MonthCardLayer::create(); });

}  // namespace plugin
