/*
 * Lists the VB packages of the hall configuration and carries a buy click through to the pay
 * result and the reward dialog. A click stores the package in _current, then either pays at once
 * through the only plug-in or opens the chooser; on both roads the request token ends up in
 * _token. onPayResult() takes only a result with that token, shows the outcome and, on success,
 * schedules showReward(), which reads _current again and takes the chooser away. Results are heard
 * only between onEnter() and onExit().
 */
#include "hall/uibehave_3/ui/shop/RechargeVBPanel.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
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
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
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
namespace RR = RechargeRules;

std::shared_ptr<RechargeVBPanel> RechargeVBPanel::create(const engine::Size& size) {
    // The object must already be owned by a shared_ptr when build() runs, because build() takes a
    // weak pointer to it for the buttons.
    auto p = std::make_shared<RechargeVBPanel>();
    p->build(size);
    return p;
}

void RechargeVBPanel::build(const engine::Size& size) {
    ShopListLayout shop = loadShopList(*this, _kit, size);
    _root = shop.root;
    _list = shop.list;
    _cellTemplate = shop.cellTemplate;

    const json& list = theConfigMgr().getVBJson();
    // A configuration without a package array leaves the layout in place with no cells.
    if (!list.is_array()) return;
    std::weak_ptr<RechargeVBPanel> weak = std::static_pointer_cast<RechargeVBPanel>(shared_from_this());
    for (const json& package : list) {
        if (!package.is_object()) continue;
        auto cell = _cellTemplate->cloneWidget();
        if (!cell) continue;
        // A package without a product id is still listed; its cell just keeps the template's name.
        if (const auto id = productIdOf(package)) cell->setName("item_" + std::to_string(*id));
        _list->addChild(cell);
        ScreenKit kit(this);
        kit.useLayout(cell, kLayout);
        // The default is a json value, so a name of any type comes back as it is; a default of
        // type std::string would make value() throw on a number.
        kit.require<engine::ui::Text>("item_title")->setString(packageText(package.value("name", json(""))));
        if (auto image = package.find("image"); image != package.end() && image->is_string()) {
            auto icon = kit.require<engine::ui::ImageView>("icon_img");
            // The laid-out size is read before the texture is loaded and set again afterwards,
            // with adapting to the content switched off, so pictures of any size fill the same
            // box.
            const auto laidOut = icon->getContentSize();
            icon->ignoreContentAdaptWithSize(false);
            icon->loadTexture(image->get<std::string>());
            icon->setContentSize(laidOut);
        }
        // An absent count becomes a null value, for which bonusBadge() shows no badge.
        const RR::Badge badge = RR::bonusBadge(package.value("extraCount2", json()));
        kit.require<engine::ui::Widget>("extra_label")->setVisible(badge.shown);
        if (badge.shown) {
            kit.require<engine::ui::Widget>("extral_type")->setVisible(false);
            kit.require<engine::ui::Text>("extra_count")->setString(badge.number);
            auto unit = kit.require<engine::ui::ImageView>("extral_unit");
            unit->setVisible(badge.unit != RR::BadgeUnit::None);
            if (badge.unit != RR::BadgeUnit::None) unit->loadTexture(RR::badgeUnitImage(badge.unit));
        }
        // A price of "6.00" puts "/6" in the label, and an absent price leaves the "/" alone.
        kit.require<engine::ui::TextAtlas>("price_text")->setString("/" + RR::priceText(package.value("price", json())));
        kit.require<engine::ui::Widget>("vb_img")->setVisible(false);
        // Only the boolean true shows the label; the number 1 or the text "true" is a different
        // JSON type and hides it.
        kit.require<engine::ui::Widget>("label_img")->setVisible(package.value("hot", json(false)) == json(true));
        auto buy = kit.require<engine::ui::Button>("buy_btn");
        // Each listener keeps its own copy of the package, so a click does not depend on the
        // configuration list staying as it was.
        buy->addClickEventListener([weak, package](engine::ui::Widget*) {
            auto self = weak.lock();
            if (!self) return;
            playClickSound();
            self->onBuyClick(package);
        });
    }
    // Arranges the finished cells, so it has to follow the loop.
    if (auto inner = GameClientLibUtil::alignItemsWithAverage(_list.get(), _cellTemplate.get(), "Horizontally", 4))
        _list->setInnerContainerSize(*inner);
}

void RechargeVBPanel::onEnter() {
    engine::Layer::onEnter();
    if (!HallContext::current()) return;
    auto self = std::static_pointer_cast<RechargeVBPanel>(shared_from_this());
    theHallEventMgr().listen(HallEventType::EVENT_IAP_PLUGIN_CALL_BACK, self, &RechargeVBPanel::onPayResult);
}

// After this the panel no longer hears the result of a payment it started.
void RechargeVBPanel::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    // A reward still to come does not appear once the panel is gone.
    unschedule("vb_reward");
    engine::Layer::onExit();
}

void RechargeVBPanel::onBuyClick(const json& package) {
    auto& pay = thePayEventMgr();
    // Checked before anything is logged or stored, so a click with no plug-in leaves _current and
    // _token as they were.
    if (pay.getIAPCount() <= 0) {
        ToastLayer::show(ClientString::get("STRING_FAILED_TO_GET_DATA"));
        return;
    }
    const std::string name = packageText(package.value("name", json("")));
    const std::string price = RR::priceText(package.value("price", json()));
    // The event id starts with the price: a package at 6.00 logs "6" followed by the constant.
    native::theAnalyticsMgr().LogEvent(price + AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_VB_RECHARGE,
                                       purchaseParams(name, price), "recharge_layer", 0);
    // Set before the payment starts, because onPayResult() needs the package and may run inside
    // the pay call.
    _current = package;
    if (pay.getIAPCount() == 1) {
        if (pay.getIAPPlugins().empty()) return;
        _token = pay.nextToken();  // the plug-in may answer before the call returns
        // A return of 0 means there is no payment to wait for, so the token is cleared and
        // onPayResult() refuses whatever comes.
        if (pay.payInPlugin(package, pay.getIAPPlugins()[0]) == 0) _token = 0;
        return;
    }
    std::weak_ptr<RechargeVBPanel> weak = std::static_pointer_cast<RechargeVBPanel>(shared_from_this());
    // With several plug-ins the token is not known yet; the chooser reports it when a payment
    // starts. Each new start replaces the token, so only the latest payment is answered.
    auto chooser = RechargePayLayer::create(std::nullopt, package, false, json(), [weak](int64_t token) {
        if (auto s = weak.lock()) s->_token = token;
    });
    // Held weakly: the scene owns the chooser, and its user may close it before the reward is due.
    _chooser = chooser;
    if (auto scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(chooser, kChooserZ);
}

void RechargeVBPanel::onPayResult(const HallEventArgs& args) {
    const auto r = readPayResult(args);
    // Only the result of this panel's own payment.
    if (!r || r->token == 0 || r->token != _token) return;
    // Reached only for this panel's own payment, so another screen's result does not hide the
    // waiting layer. _token is kept, so a final answer that follows a now-paying one under the
    // same token is still taken.
    native::WaitingLayer::show(false);
    const RR::PayOutcome out = RR::payOutcome(r->code, r->message, theHallDataMgr().replaceOrder);
    const std::string price = _current ? RR::priceText(_current->value("price", json())) : "";
    // payOutcome() sets at most one of the two flags, and a cancel or a network error sets
    // neither, so those are shown but not logged.
    if (out.success && _current)
        native::theAnalyticsMgr().LogEvent(
            price + AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_VB_RECHARGE_SUCCESS, "recharge_layer", 0);
    if (out.failure && _current)
        native::theAnalyticsMgr().LogEvent(price + AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_VB_RECHARGE_FAILED,
                                           "recharge_layer", 0);
    presentPayOutcome(out, r->plugin);
    // The callback holds a bare pointer to the panel; onExit() cancels it by the same name,
    // "vb_reward", so the two must stay equal.
    if (out.success && _current)
        scheduleOnce([this](float) { showReward(); }, kRewardDelay, "vb_reward");  // bound to the panel
}

void RechargeVBPanel::showReward() {
    if (!_current) return;
    json rewards = json::array();
    GameClientLibUtil::rewardConfig(rewards, 1, packageText(_current->value("image", json(""))),
                                    packageText(_current->value("name", json(""))), false);
    if (auto scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(ReceiveRewardsLayer::create(std::nullopt, rewards));
    // There is no chooser after a payment through a single plug-in, and a closed one has no
    // parent; both cases are passed over. As this runs only after a success, a failed or cancelled
    // payment leaves the chooser open for another try.
    if (auto c = _chooser.lock(); c && c->getParent()) c->removeFromParent();
    _chooser.reset();
}

}  // namespace hall
