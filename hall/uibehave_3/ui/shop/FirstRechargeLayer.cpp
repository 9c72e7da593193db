/*
 * Sells the first-recharge offer: it shows the offer's pictures, places an order through a payment
 * plug-in and hands out the rewards once the payment succeeds. onCreate reads the offer and either
 * starts the order, when there is one way to pay, or fills a list with a button per plug-in.
 * createOrder notes a token, and onIAPPluginCallback, listened for between onEnter and onExit,
 * accepts only the answer that carries it. Success leads to onPaid, which shows the rewards after
 * a delay, marks the offer as used and removes the dialog; a failure leaves it open.
 */
#include "hall/uibehave_3/ui/shop/FirstRechargeLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shop/OfferRules.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shop/RechargeRules.h"
#include "hall/uibehave_3/ui/shop/RechargeWealthPanel.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;

void FirstRechargeLayer::onCreate() {
    if (HallContext::current()) _offer = theConfigMgr().getFirstRechargeJson();
    _rootNode = loadFullWindowLayout(kLayout);

    _bg = require<engine::ui::Widget>("bg_img");
    // Closes on the touch's release, without the click sound.
    std::weak_ptr<FirstRechargeLayer> weak = std::static_pointer_cast<FirstRechargeLayer>(shared_from_this());
    require<engine::ui::Button>("close_btn")->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->onClose();
    });
    require<engine::ui::Widget>("pannel_bg");
    auto& files = engine::FileUtils::getInstance();
    auto detail = require<engine::ui::ImageView>("detail_image");
    // Calling value() on JSON that is not an object throws, hence the test before it. A missing
    // key gives an empty path, and an empty or unknown path leaves the picture from the layout in
    // place.
    const std::string detailPath = _offer.is_object() ? _offer.value("detailImage", "") : "";
    if (!detailPath.empty() && files.isFileExist(detailPath)) {
        detail->loadTexture(detailPath);
        // The detail picture takes the size of its own texture; the reward picture below keeps the
        // size setting of the layout.
        detail->ignoreContentAdaptWithSize(true);
    }
    auto reward = require<engine::ui::ImageView>("reward_img");
    const std::string rewardPath = _offer.is_object() ? _offer.value("rewardImage", "") : "";
    if (!rewardPath.empty() && files.isFileExist(rewardPath)) reward->loadTexture(rewardPath);

    _list = require<engine::ui::ListView>("pay_btn_list");
    // The layout's first item is the pattern for the pay buttons. It is cloned before the list is
    // emptied, since the list would have no item left to copy afterwards.
    if (auto model = _list->getItem(0)) _list->setItemModel(model->cloneWidget());
    _list->removeAllItems();
    _list->setScrollBarEnabled(false);

    // Without a payment manager the offer is still shown, only with no button to pay.
    if (!PayEventMgr::current()) return;
    auto& pay = thePayEventMgr();
    pay.loadIAPPlugins();
    if (engine::Device::getTargetPlatform() == engine::TargetPlatform::Windows) return;
    const auto& plugins = pay.getIAPPlugins();
    // The count and the list are checked separately, because reading plugins[0] from an empty list
    // would be undefined.
    if (pay.getIAPCount() == 1 && !plugins.empty()) {
        // One way to pay: the order starts at once.
        createOrder(plugins[0]);
        return;
    }
    if (pay.getIAPCount() <= 1) return;
    for (size_t i = 0; i < plugins.size(); ++i) addPayButton(plugins[i], i);
    // Counts the buttons really made, as addPayButton passes over null plug-ins.
    const int n = payButtonCount();
    if (n >= 1 && n <= 2 && _list->getItem(0)) {
        const float w = _list->getItem(0)->getContentSize().width;
        auto size = _list->getContentSize();
        // Shrinks the list to fit one or two buttons, with a margin only between them: two of 200
        // with a margin of 20 need 420, a single one 200. From three on the list keeps the width
        // of the layout.
        size.width = n * w + (n - 1) * _list->getItemsMargin();
        _list->setContentSize(size);
    }
}

int FirstRechargeLayer::payButtonCount() const {
    return _list ? static_cast<int>(_list->getItems().size()) : 0;
}

// Appends a copy of the item model and sets it up for one plug-in. The new item is the last in the
// list, which is how it is found again. A plug-in without a name goes by its place counted from
// one, so index 0 gives "pay_btn_1".
void FirstRechargeLayer::addPayButton(const PayEventMgr::Plugin& plugin, size_t index) {
    if (!plugin) return;
    _list->pushBackDefaultItem();
    auto item = _list->getItem(static_cast<int>(_list->getItems().size()) - 1);
    const std::string name = plugin->getPluginName();
    item->setName("pay_btn_" + (name.empty() ? std::to_string(index + 1) : name));
    auto btn = std::dynamic_pointer_cast<engine::ui::Button>(item);
    const std::string picture = "plugins/" + name + "/pay_btn_img.png";
    const bool own = engine::FileUtils::getInstance().isFileExist(picture);
    if (btn && own) btn->loadTextureNormal(picture);
    // Without a picture of its own the button names its channel.
    if (auto label = std::dynamic_pointer_cast<engine::ui::Text>(item->seekByName("pay_name")))
        label->setString(own ? "" : (name.empty() ? std::to_string(index + 1) : name));
    std::weak_ptr<FirstRechargeLayer> weak = std::static_pointer_cast<FirstRechargeLayer>(shared_from_this());
    // The button does not keep the plug-in alive; once either the plug-in or the dialog is gone, a
    // click does nothing.
    std::weak_ptr<native::PaymentPlugin> weakPlugin = plugin;
    item->addClickEventListener([weak, weakPlugin](engine::ui::Widget*) {
        auto self = weak.lock();
        auto p = weakPlugin.lock();
        if (self && p) self->createOrder(p);
    });
}

// Places an order unless the offer is already paid, so it cannot be bought twice from one dialog.
// Only the latest token is kept: after a second order, an answer to the first no longer matches.
void FirstRechargeLayer::createOrder(const PayEventMgr::Plugin& plugin) {
    if (!plugin || !PayEventMgr::current() || _paid) return;
    native::WaitingLayer::show(true);
    auto& pay = thePayEventMgr();
    // Noted first: the plug-in may answer before the call returns.
    _token = pay.nextToken();
    // A result of 0 clears the token, so no later answer is taken for this order.
    if (pay.payInPlugin(_offer, plugin) == 0) _token = 0;
}

void FirstRechargeLayer::onEnter() {
    DialogBase::onEnter();
    // The manager is tied to a running hall, so listening needs a context; onExit drops the
    // handler under the same condition.
    if (HallContext::current()) {
        theHallEventMgr().listen(HallEventType::EVENT_IAP_PLUGIN_CALL_BACK,
                                 std::static_pointer_cast<FirstRechargeLayer>(shared_from_this()),
                                 &FirstRechargeLayer::onIAPPluginCallback);
    }
    showEnterAnimation(_bg);
}

void FirstRechargeLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeUiHandler(shared_from_this());
    DialogBase::onExit();
}

void FirstRechargeLayer::onIAPPluginCallback(const HallEventArgs& args) {
    const auto r = readPayResult(args);
    // The event reaches every listener, so answers to other orders must be dropped before the
    // waiting layer is touched. The test for 0 is needed on its own, as a result with token 0
    // would otherwise match when no order is open. With _token at 7, an answer for 6 is ignored
    // and the one for 7 is taken.
    if (!r || _token == 0 || r->token != _token) return;
    native::WaitingLayer::show(false);
    // Cleared before the result is handled, so a repeated answer to the same order is ignored and
    // cannot give the rewards twice.
    _token = 0;
    if (r->code == HallConstants::kPaySuccess) {
        onPaid();
        return;
    }
    const auto out = RechargeRules::payOutcome(r->code, OfferRules::payMessageText(r->message), false);
    if (out.failure && native::Runtime::current())
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE_FAILED,
                                           "recharge_layer", 0);
    // This outcome needs the plug-in that answered and is presented separately; the others become
    // a toast. Neither _paid nor _closing is set here, so the user may order again.
    if (out.show == RechargeRules::PayOutcome::Show::NowPaying) {
        presentPayOutcome(out, r->plugin);
        return;
    }
    ToastLayer::show(out.text);
}

// Finishes a successful purchase in two steps: the flags, the log entry and the reward list at
// once, the visible part after kRewardDelay. The list is copied into the callback, so it no longer
// depends on _offer by then. Without a hall context it is an empty array.
void FirstRechargeLayer::onPaid() {
    _paid = true;
    // Closing now would drop the rewards and the bought mark with the dialog.
    _closing = true;
    if (native::Runtime::current())
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE_SUCCESS,
                                           "recharge_layer", 0);
    json rewards = json::array();
    if (HallContext::current()) rewards = OfferRules::firstRechargeRewards(_offer, HallContext::current()->services());
    std::weak_ptr<FirstRechargeLayer> weak = std::static_pointer_cast<FirstRechargeLayer>(shared_from_this());
    scheduleOnce(
        [weak, rewards](float) {
            auto self = weak.lock();
            if (!self) return;
            if (auto scene = engine::Director::getInstance()->getRunningScene())
                scene->addChild(ReceiveRewardsLayer::create(std::nullopt, rewards));
            if (HallContext::current()) {
                auto& cfg = theConfigMgr();
                // The write below is given only the key, so the field is set first. The refresh
                // event comes last, so its listeners already find the offer marked as used.
                cfg._firstRechargeUsed = 1;
                cfg.writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_FIRST_RECHARGE_USED);
                theHallEventMgr().sendUiHandler(HallEventType::EVENT_REFRESH_FIRST_RECHARGE);
            }
            // Removes the dialog directly, since onClose would return at once with _closing set.
            self->removeFromParent();
        },
        kRewardDelay, "first_recharge_paid");
}

// Runs the exit animation once. Later calls return early, as do calls made while a paid order
// waits for its rewards.
void FirstRechargeLayer::onClose() {
    if (_closing) return;
    _closing = true;
    runCloseAnimationAndRemove(_bg);
}

void FirstRechargeLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg || !_bg->getParent()) return;
    // Converted to the parent's space because that is where the panel's bounding box is measured.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.FirstRechargeLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return FirstRechargeLayer::create(); });

}  // namespace hall
