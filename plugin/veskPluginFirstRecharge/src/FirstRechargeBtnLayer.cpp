/*
 * Builds a wobbling button that starts hidden and becomes visible through hall events. create()
 * reads the numeric package id from the hall config, and onEnter() registers two handlers before
 * it asks the web API about that package. The answer handler sets visibility from the reply, while
 * the refresh handler goes by the used flag alone. onExit() takes the handlers off the bus again.
 */
#include "plugin/veskPluginFirstRecharge/src/FirstRechargeBtnLayer.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace plugin {

namespace {
// The flag is the signed-in user's: another account on this device may still buy.
bool offerUsed() { return hall::HallContext::current() && hall::theConfigMgr()._firstRechargeUsed != 0; }
// Without a runtime the switch counts as off, so isShowBtn() returns false then.
bool offerSwitchedOn() {
    return native::Runtime::current() &&
           native::theConfigMgr().HasSwitchOption(hall::HallConstants::SWITCH_OPT_FIRST_RECHARGE);
}
}  // namespace

std::shared_ptr<FirstRechargeBtnLayer> FirstRechargeBtnLayer::create() {
    auto layer = std::make_shared<FirstRechargeBtnLayer>();
    layer->init();
    layer->loadTemplate("plugin/ui/top_big_ui.csb", "plugin/veskPluginFirstRecharge/res/first_recharge_btn.png");
    if (hall::HallContext::current()) {
        const auto& offer = hall::theConfigMgr().getFirstRechargeJson();
        // A config value that is not an object takes the end() branch and is treated like a
        // missing id. A string id such as "12" is not converted either: _packageId stays empty and
        // onEnter() sends no request.
        const auto it = offer.is_object() ? offer.find("id") : offer.end();
        if (it != offer.end() && it->is_number_integer()) layer->_packageId = it->get<int64_t>();
    }
    layer->_kit.wire(layer->_btn, &FirstRechargeBtnLayer::onFirstRechargeBtnClick);
    // Three quick wobbles, then a rest, for as long as the button stands.
    std::vector<engine::FiniteTimeActionPtr> wobble;
    // Each turn of +10 is undone by one of -10, so the button ends where it began and repeats do
    // not drift. One cycle lasts 3 x 0.4 + 2 = 3.2 seconds.
    for (int i = 0; i < 3; ++i) {
        wobble.push_back(engine::RotateBy::create(0.2f, 10));
        wobble.push_back(engine::RotateBy::create(0.2f, -10));
    }
    wobble.push_back(engine::DelayTime::create(2));
    layer->_btn->runAction(engine::RepeatForever::create(engine::Sequence::createWithVector(wobble)));
    // isShowBtn() tests just the switch and the flag, so the button must start invisible until a
    // handler shows it.
    layer->setVisible(false);
    return layer;
}

bool FirstRechargeBtnLayer::isShowBtn() { return offerSwitchedOn() && !offerUsed(); }

void FirstRechargeBtnLayer::onEnter() {
    PluginBtnLayer::onEnter();
    if (!hall::HallContext::current()) return;
    std::weak_ptr<FirstRechargeBtnLayer> weak = std::static_pointer_cast<FirstRechargeBtnLayer>(shared_from_this());
    auto& bus = hall::theHallEventMgr();
    bus.registerUiHandler(hall::HallEventType::EVENT_REFRESH_FIRST_RECHARGE, shared_from_this(),
                          [weak](const hall::HallEventArgs&) {
                              if (auto self = weak.lock()) self->onRefreshFirstRecharge();
                          });
    bus.registerUiHandler(hall::HallEventType::EVENT_CHECK_VIRGIN_RECHARGE, shared_from_this(),
                          [weak](const hall::HallEventArgs& args) {
                              if (auto self = weak.lock()) self->onCheckVirginRecharge(args);
                          });
    // This tests whether an id is present, not its value, so an id of 0 would still be sent.
    if (_packageId) {
        hall::theVeskApiRequestLua().requestUserPurchaseCountCheck(*_packageId);
    } else {
        engine::cclog("FirstRechargeBtnLayer: the first-recharge package has no numeric id; the offer stays hidden");
    }
}

void FirstRechargeBtnLayer::onExit() {
    if (hall::HallContext::current()) hall::theHallEventMgr().removeUiHandler(shared_from_this());
    PluginBtnLayer::onExit();
}

void FirstRechargeBtnLayer::onCheckVirginRecharge(const hall::HallEventArgs& args) {
    if (!args.has(0) || !args.get<bool>(0) || !args.has(1)) return;
    const auto& data = args.get<nlohmann::json>(1);
    // The switch and the flag are read again here because either may have changed while the
    // request was under way.
    if (data.is_null() || data.empty() || !offerSwitchedOn() || offerUsed()) return;
    const auto it = data.find("IsSuccess");
    if (it == data.end() || !it->is_boolean()) return;
    setVisible(it->get<bool>());
}

void FirstRechargeBtnLayer::onRefreshFirstRecharge() { setVisible(!offerUsed()); }

void FirstRechargeBtnLayer::onFirstRechargeBtnClick() { openScreen(hallScreen("FirstRechargeLayer")); }

VESK_REGISTER_PLUGIN_BUTTON("FirstRecharge", FirstRechargeBtnLayer);

}  // namespace plugin
