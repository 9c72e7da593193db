/*
 * Shows a discount offer as one touchable picture, takes its payment and hands out the rewards. A
 * tap either pays at once through the single plug-in or opens a chooser, and both ways leave the
 * payment's token in _token. The result arrives over the event bus, which the dialog listens to
 * between onEnter and onExit, and counts only if its token matches. Success leads through a short
 * delay to the rewards and the dialog's removal; closing unbought may lead elsewhere. _closing is
 * shared by both endings, so only one of them runs its course from a close request.
 */
#include "hall/uibehave_3/ui/shop/PreferentialRechargeLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "hall/uibehave_3/ui/rewards/GetReliefLayer.h"
#include "hall/uibehave_3/ui/shop/OfferRules.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shop/RechargePayLayer.h"
#include "hall/uibehave_3/ui/shop/RechargeRules.h"
#include "hall/uibehave_3/ui/shop/RechargeWealthPanel.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;

void PreferentialRechargeLayer::onCreate(json offer) {
    _offer = std::move(offer);
    _rootNode = loadFullWindowLayout(kLayout);
    _panel = require<engine::ui::Widget>("offer_panel");
    wire(require<engine::ui::Button>("close_btn"), &PreferentialRechargeLayer::onCloseBtnClick);
    _bg = require<engine::ui::ImageView>("bg_img");
    // The type is tested before the text is read, because value() with a text default throws when
    // the field holds another type.
    const std::string img = _offer.is_object() && _offer.value("img", json()).is_string() ? _offer.value("img", "") : "";
    // With no picture named, or the file absent, the picture from the layout stays.
    if (!img.empty() && engine::FileUtils::getInstance().isFileExist(img)) _bg->loadTexture(img);
    _bg->setTouchEnabled(true);
    wire(_bg, &PreferentialRechargeLayer::onBuyClick);
    // Asked for here, ahead of the first tap, since onBuyClick only reads the plug-in list and
    // shows a toast while it is empty.
    if (PayEventMgr::current()) thePayEventMgr().loadIAPPlugins();
}

// Nothing happens once the offer is bought, without a payment manager, or on Windows.
void PreferentialRechargeLayer::onBuyClick() {
    if (_bought || !PayEventMgr::current()) return;
    if (engine::Device::getTargetPlatform() == engine::TargetPlatform::Windows) return;
    auto& pay = thePayEventMgr();
    const auto& plugins = pay.getIAPPlugins();
    if (pay.getIAPCount() <= 0 || plugins.empty()) {
        ToastLayer::show(ClientString::get("STRING_FAILED_TO_GET_DATA"));
        return;
    }
    if (pay.getIAPCount() == 1) {
        // The token is stored before the payment starts, so a result delivered during the call
        // would already match; onIAPPluginCallback ignores results while _token is 0. A return of
        // 0 means no payment is running, and the token is cleared again.
        _token = pay.nextToken();
        if (pay.payInPlugin(_offer, plugins[0]) == 0) _token = 0;
        return;
    }
    std::weak_ptr<PreferentialRechargeLayer> weak =
        std::static_pointer_cast<PreferentialRechargeLayer>(shared_from_this());
    // With several plug-ins the chooser starts the payment and reports its token back. The
    // callback holds the dialog weakly, so an open chooser does not keep it alive.
    auto chooser = RechargePayLayer::create(std::nullopt, _offer, false, json(), [weak](int64_t token) {
        if (auto s = weak.lock()) s->_token = token;
    });
    _chooser = chooser;
    if (auto scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(chooser, kChooserZ);
}

void PreferentialRechargeLayer::onEnter() {
    DialogBase::onEnter();
    if (HallContext::current()) {
        theHallEventMgr().listen(HallEventType::EVENT_IAP_PLUGIN_CALL_BACK,
                                 std::static_pointer_cast<PreferentialRechargeLayer>(shared_from_this()),
                                 &PreferentialRechargeLayer::onIAPPluginCallback);
    }
    showEnterAnimation(_panel);
}

void PreferentialRechargeLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeUiHandler(shared_from_this());
    DialogBase::onExit();
}

// The bus may carry results of payments begun on other screens, so an unreadable result, or one
// whose token is not this dialog's, is dropped before anything changes.
void PreferentialRechargeLayer::onIAPPluginCallback(const HallEventArgs& args) {
    const auto r = readPayResult(args);
    if (!r || _token == 0 || r->token != _token) return;
    native::WaitingLayer::show(false);
    // Cleared for every outcome, so a repeated result is ignored and a failed payment can be tried
    // again with a new token.
    _token = 0;
    const auto out = RechargeRules::payOutcome(r->code, r->message, false);
    if (r->code == HallConstants::kPaySuccess) {
        ToastLayer::show(ClientString::get("STRING_PAY_SUCCESS"));
        onPaid();
        return;
    }
    if (out.failure && native::Runtime::current())
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE_FAILED,
                                           "recharge_layer", 0);
    presentPayOutcome(out, r->plugin);
}

void PreferentialRechargeLayer::onPaid() {
    _bought = true;
    // The rewards come with the removal; a close meanwhile would drop them.
    _closing = true;
    if (native::Runtime::current())
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE_SUCCESS,
                                           "recharge_layer", 0);
    json rewards = json::array();
    // Built now and copied into the timer's callback, so the delayed step needs nothing more from
    // the offer. Without a hall context the list stays empty.
    if (HallContext::current()) rewards = OfferRules::preferentialRewards(_offer, HallContext::current()->services());
    std::weak_ptr<PreferentialRechargeLayer> weak =
        std::static_pointer_cast<PreferentialRechargeLayer>(shared_from_this());
    scheduleOnce(
        [weak, rewards](float) {
            // The locked pointer also keeps the dialog alive through its own removal at the end of
            // this callback.
            auto self = weak.lock();
            if (!self) return;
            if (auto scene = engine::Director::getInstance()->getRunningScene())
                scene->addChild(ReceiveRewardsLayer::create(std::nullopt, rewards));
            // The chooser may have left the scene by itself already, hence the check for a parent.
            if (auto c = self->_chooser.lock(); c && c->getParent()) c->removeFromParent();
            self->removeFromParent();
        },
        kRewardDelay, "preferential_paid");
}

// Called directly by the close button and by onClose, which adds the click sound. The follow-up is
// sent or opened before the closing animation starts, and a bought offer has none.
void PreferentialRechargeLayer::onCloseBtnClick() {
    if (_closing) return;
    _closing = true;
    if (!_bought) {
        if (_inGame) {
            if (HallContext::current())
                theHallEventMgr().sendUiHandler(HallEventType::EVENT_PREFERENTIAL_RECHAREGE_LAYER_CLOSE);
        } else if (HallContext::current() && OfferRules::reliefLeft(theHallDataMgr().reliefWealthInfo)) {
            if (auto scene = engine::Director::getInstance()->getRunningScene())
                scene->addChild(GetReliefLayer::create());
        }
    }
    runCloseAnimationAndRemove(_panel);
}

void PreferentialRechargeLayer::onClose() {
    // Tested here as well as in onCloseBtnClick, so that a repeated close stays silent.
    if (_closing) return;
    playClickSound();
    onCloseBtnClick();
}

// Without an argument the offer is an empty object, and the dialog opens with the layout's own
// picture.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.PreferentialRechargeLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return PreferentialRechargeLayer::create(engine::moduleArg<json>(a, 0, json::object()));
});

}  // namespace hall
