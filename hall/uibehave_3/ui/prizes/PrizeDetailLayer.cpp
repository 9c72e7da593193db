/*
 * Shows one prize in a pop-up that runs in two modes: an owned prize, looked up by prize id, or an
 * award template, looked up by template id. Creation hides the data fields, entering registers for
 * both detail answers, and the enter animation's callback sends the one request that fits the
 * mode. The answer handler for that mode then fills and reveals the fields. The exchange button
 * either opens the claim dialog with the stored answer or sends the template id over the event
 * bus. Once _closing is set, late answers, touches and repeated clicks are ignored.
 */
#include "hall/uibehave_3/ui/prizes/PrizeDetailLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/prizes/BindTipLayer.h"
#include "hall/uibehave_3/ui/prizes/PrizeRules.h"
#include "native/Runtime.h"

namespace hall {

using nlohmann::json;

namespace {

// A scene already queued as next wins over the running one, since a dialog added to the outgoing
// scene would leave with it.
std::shared_ptr<engine::Scene> runningScene() {
    auto* director = engine::Director::getInstance();
    return director->getNextScene() ? director->getNextScene() : director->getRunningScene();
}

// Keeps a missing or unreadable time as nullopt instead of 0, which would otherwise count as an
// expiry in 1970.
std::optional<std::time_t> timeField(const json& record, const char* name) {
    const auto v = PrizeRules::intField(record, name);
    return v ? std::optional<std::time_t>(static_cast<std::time_t>(*v)) : std::nullopt;
}

}  // namespace

std::shared_ptr<PrizeDetailLayer> PrizeDetailLayer::self() {
    return std::static_pointer_cast<PrizeDetailLayer>(shared_from_this());
}

void PrizeDetailLayer::onCreate(std::optional<int64_t> prizeId, int64_t templateId) {
    _prizeId = prizeId;
    _templateId = templateId;
    // The ids are also published in the shared hall data, which exists only while there is a hall
    // context.
    if (HallContext::current()) {
        theHallDataMgr().PrizeId = prizeId;
        theHallDataMgr().PrizeTempId = templateId;
    }
    _rootNode = loadFullWindowLayout("ui/ui_3/prize_details_layer.csb");

    _bg = require<engine::ui::Widget>("prize_bg_img");
    wire(require<engine::ui::Button>("close_btn"), &PrizeDetailLayer::onCloseBtnClick);
    _tipBtn = require<engine::ui::Button>("tip_btn");
    wire(_tipBtn, &PrizeDetailLayer::onTipBtnClick);
    _tipBorder = require<engine::ui::Widget>("tip_border");
    _tipBorder->setVisible(false);
    _name = require<engine::ui::Text>("name_text");
    _number = require<engine::ui::Text>("number_text");
    _expiryLabel = require<engine::ui::Widget>("expiration_date_label");
    _date = require<engine::ui::Text>("date_text");
    _detail = require<engine::ui::Text>("detail_text");
    _stockLabel = require<engine::ui::Widget>("stock_label");
    _stock = require<engine::ui::Text>("stock_text");
    _picture = require<engine::ui::ImageView>("prize_img");
    _exchangeBtn = require<engine::ui::Button>("exchange_btn");
    wire(_exchangeBtn, &PrizeDetailLayer::onExchangeBtnClick);
    _ticketPanel = require<engine::ui::Widget>("ticket_img");
    _mine = require<engine::ui::Text>("mine_ticket_text");
    _cost = require<engine::ui::Text>("cost_ticket_text");
    // These stay hidden until there is something to show: the detail answers reveal most of them,
    // setPrizeTicket the ticket panel, and showWithAward the stock label.
    for (const auto& hidden : std::initializer_list<std::shared_ptr<engine::Node>>{
             _name, _number, _date, _detail, _stockLabel, _stock, _picture, _ticketPanel}) {
        hidden->setVisible(false);
    }
}

// Must run before the enter animation's callback, which reads the mode to choose the request. Both
// answer handlers test the mode too, so each drops answers meant for the other.
void PrizeDetailLayer::showWithAward() {
    _showType = 1;
    _stockLabel->setVisible(true);
    _expiryLabel->setVisible(false);
    _tipBtn->setVisible(false);
}

// Without a native runtime the owned count is taken as 0, so a positive cost shows in the short
// colour. A cost equal to the owned count is still enough.
void PrizeDetailLayer::setPrizeTicket(int64_t cost) {
    const int64_t mine = native::Runtime::current() ? native::theMyself().GetAwardTicket() : 0;
    _ticketPanel->setVisible(true);
    _mine->setString(std::to_string(mine));
    _mine->setTextColor(cost > mine ? kTicketsShort : kTicketsEnough);
    _cost->setString("/" + std::to_string(cost));
    // The cost follows the owned count, whatever its width.
    _cost->setAnchorPoint({0, _cost->getAnchorPoint().y});
    // Measured after setString, so the width is that of the new text. With the owned count at x
    // 100, anchor 0.5 and width 40, its right edge, and so the cost's left edge, is at 120.
    _cost->setPositionX(_mine->getPositionX() + (1 - _mine->getAnchorPoint().x) * _mine->getContentSize().width);
}

void PrizeDetailLayer::onEnter() {
    DialogBase::onEnter();
    // _entered keeps a repeated enter from registering the listeners twice. They are in place
    // before the request goes out, so its answer cannot be missed.
    if (!_entered && HallContext::current()) {
        _entered = true;
        auto s = self();
        auto& bus = theHallEventMgr();
        bus.listenForAnswer(HallEventType::EVENT_PRIZE_DETAIL, s, &PrizeDetailLayer::onPrizeDetail);
        bus.listenForAnswer(HallEventType::EVENT_EXCHANGE_AWARD_DETAIL, s, &PrizeDetailLayer::onAwardDetail);
    }
    // The callback holds only a weak pointer: the dialog may be closed or destroyed before the
    // animation ends, and then nothing is requested.
    std::weak_ptr<PrizeDetailLayer> weak = self();
    showEnterAnimation(_rootNode, [weak] {
        auto t = weak.lock();
        if (!t || t->_closing || !HallContext::current()) return;
        if (t->awardMode()) {
            theVeskApiRequestLua().requestAwardDetail(t->_templateId);
        } else if (t->_prizeId) {
            theVeskApiRequestLua().requestPrizeDetail(*t->_prizeId);
        }
    });
}

// Can be called repeatedly: the closing paths call it early and onExit calls it again, where the
// cleared flag makes it a no-op. Clearing the flag also lets a later onEnter register anew.
void PrizeDetailLayer::removeHandlers() {
    if (!_entered) return;
    _entered = false;
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
}

void PrizeDetailLayer::onExit() {
    removeHandlers();
    DialogBase::onExit();
}

// A failed answer leaves the dialog as it was. An answer without a readable PrizeId is accepted;
// for prize 7, a PrizeId of 7 or "7" passes and 8 is dropped.
void PrizeDetailLayer::onPrizeDetail(bool ok, const json& answer) {
    if (awardMode() || _closing || !PrizeRules::succeeded(ok, answer)) return;
    // An answer that names another prize is not this dialog's.
    if (const auto id = PrizeRules::intField(answer, "PrizeId"); id && id != _prizeId) return;
    // Kept for the claim: onExchangeBtnClick does nothing for an owned prize until this holds an
    // object.
    _detail_record = answer;
    if (HallContext::current()) theHallDataMgr().PrizeDetail = answer;
    _name->setString(PrizeRules::textField(answer, "PrizeName"));
    _number->setString(PrizeRules::textField(answer, "PrizeNum"));
    _name->setVisible(true);
    _number->setVisible(true);
    const auto expire = timeField(answer, "ExpireTime");
    _date->setString(PrizeRules::expiryText(expire));
    _date->setVisible(true);
    const std::string detail = PrizeRules::textField(answer, "PrizeDetail");
    _detail->setString(detail);
    _detail->setVisible(answer.contains("PrizeDetail"));
    if (HallContext::current()) {
        _picture->loadTexture(PrizeRules::prizeImage(theConfigMgr().getPrizeJson(), _templateId));
        _picture->ignoreContentAdaptWithSize(true);
    }
    _picture->setVisible(true);
    // A prize without an expiry time never gets here, so its button stays enabled.
    if (PrizeRules::isExpired(expire, engine::Clock::time())) {
        _date->setTextColor(kExpiredDate);
        _exchangeBtn->setEnabled(false);
    }
}

// Nothing is stored from this answer, because the exchange of a template needs only _templateId.
void PrizeDetailLayer::onAwardDetail(bool ok, const json& answer) {
    if (!awardMode() || _closing || !PrizeRules::succeeded(ok, answer)) return;
    _name->setString(PrizeRules::textField(answer, "PrizeName"));
    _number->setString("1");
    _stock->setString(PrizeRules::textField(answer, "StockQty"));
    if (HallContext::current()) {
        _picture->loadTexture(PrizeRules::awardLook(theConfigMgr().getAwardJson(), _templateId, std::nullopt).image);
        _picture->ignoreContentAdaptWithSize(true);
    }
    for (const auto& shown : std::initializer_list<std::shared_ptr<engine::Node>>{_name, _number, _stock, _picture}) {
        shown->setVisible(true);
    }
    _detail->setString(PrizeRules::textField(answer, "PrizeDetail"));
    _detail->setVisible(answer.contains("PrizeDetail"));
}

void PrizeDetailLayer::onExchangeBtnClick() {
    if (_closing || !HallContext::current()) return;
    if (awardMode()) {
        // Removal from the parent may drop the last other reference, and _templateId is still read
        // afterwards, so this one keeps the dialog alive to the end of the branch.
        auto keep = self();
        _closing = true;
        removeHandlers();
        removeFromParent();
        // Sent last, so whoever handles the event finds this dialog already detached and no longer
        // listening.
        theHallEventMgr().send(HallEventType::EVENT_EXCHANGE_PRIZE_TEMPLATE_DETAIL_EXCHANGE_BTN_CLICKED,
                               int64_t{_templateId});
        return;
    }
    if (!_prizeId || !_detail_record.is_object()) return;
    // The scene is looked up before anything changes: without one the dialog stays open and the
    // click has no effect.
    auto scene = runningScene();
    if (!scene) return;
    auto claim = BindTipLayer::create(_detail_record, *_prizeId);
    // Without a native runtime the phone counts as unbound, which leads to the tip panel.
    const bool bound = native::Runtime::current() && native::theMyself().IsBindMobile();
    if (bound) {
        claim->showConfirmPanel();
    } else {
        claim->showTipPanel();
    }
    scene->addChild(claim);
    auto keep = self();
    _closing = true;
    removeHandlers();
    removeFromParent();
}

void PrizeDetailLayer::onTipBtnClick() {
    _tipBorder->setVisible(!_tipBorder->isVisible());
}

void PrizeDetailLayer::onCloseBtnClick() {
    close();
}

void PrizeDetailLayer::onClose() {
    // Tested here as well as in close(), so that a second call does not play the click sound
    // again.
    if (_closing) return;
    playClickSound();
    close();
}

void PrizeDetailLayer::close() {
    if (_closing) return;
    _closing = true;
    // Listeners go before the animation starts, so no answer refills the fields while the dialog
    // is on its way out.
    removeHandlers();
    runCloseAnimationAndRemove(_rootNode);
}

void PrizeDetailLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || _closing) return;
    auto inside = [&](const std::shared_ptr<engine::ui::Widget>& w) {
        if (!w || !w->getParent()) return false;
        // The bounding box is in the parent's coordinates, so the touch has to be converted
        // through the parent and not through the widget itself.
        return w->getBoundingBox().containsPoint(w->getParent()->convertToNodeSpace(touch->getLocation()));
    };
    // While the tip is open a touch can only dismiss the tip; closing the dialog by touching
    // outside the background takes another touch.
    if (_tipBorder->isVisible()) {
        if (!inside(_tipBorder)) _tipBorder->setVisible(false);
        return;
    }
    if (!inside(_bg)) onClose();
}

// Arguments are the prize id, then the template id. A prize id of 0 or less becomes nullopt, the
// form the dialog uses for having no owned prize.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.PrizeDetailLayer", engine::Node, [](const engine::ModuleArgs& a) {
    const int64_t prizeId = engine::moduleArg<int64_t>(a, 0, 0);
    return PrizeDetailLayer::create(prizeId > 0 ? std::optional<int64_t>(prizeId) : std::nullopt,
                                    engine::moduleArg<int64_t>(a, 1, 0));
});

}  // namespace hall
