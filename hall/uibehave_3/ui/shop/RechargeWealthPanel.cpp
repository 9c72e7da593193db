/*
 * Builds the shop's package list as cells cloned from one template and carries a buy click through
 * to its answer. onBuyClick chooses the road: a VB purchase that is confirmed and sent to the
 * server, a payment with money, or a money payment for VB that is followed by the VB purchase.
 * Answers come back over the hall event bus, so _topUp, _confirming and _awaitingPurchase hold
 * what is pending between the click and the event. The panel listens only between onEnter and
 * onExit. The free functions after the click handlers read pay results and present them, without
 * needing a panel.
 */
#include "hall/uibehave_3/ui/shop/RechargeWealthPanel.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "hall/uibehave_3/ui/shop/RechargePayLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;
namespace RR = RechargeRules;

// The pointer form of any_cast matches the exact stored type and gives null otherwise, so each
// integer type is tried in turn. An unsigned 4000000000 keeps its value, because it widens
// straight to 64 bits. A missing argument, a bool or a string gives nothing, which callers must
// tell apart from a real 0.
std::optional<int64_t> busIntArg(const HallEventArgs& args, size_t index) {
    if (!args.has(index)) return std::nullopt;
    const std::any& v = args.values()[index];
    if (const auto* p = std::any_cast<int64_t>(&v)) return *p;
    if (const auto* p = std::any_cast<int>(&v)) return *p;
    if (const auto* p = std::any_cast<unsigned>(&v)) return static_cast<int64_t>(*p);
    return std::nullopt;
}

namespace {

void showBox(const std::string& text) {
    native::MessageBoxLayer::show(text, native::MSGBOX_TYPE_OK);
}

}  // namespace

// Any kind other than Diamond ends up as the wealth panel.
std::shared_ptr<RechargePackagePanel> RechargePackagePanel::create(Kind kind, const engine::Size& size) {
    if (kind == Kind::Diamond) return RechargeDiamondPanel::create(size);
    return RechargeWealthPanel::create(size);
}

// Building is a second step after make_shared, because fillCell calls shared_from_this, which
// works only once a shared_ptr owns the panel. It can't move into the constructor.
std::shared_ptr<RechargeWealthPanel> RechargeWealthPanel::create(const engine::Size& size) {
    auto p = std::make_shared<RechargeWealthPanel>();
    p->build(Kind::Wealth, size);
    return p;
}

std::shared_ptr<RechargeDiamondPanel> RechargeDiamondPanel::create(const engine::Size& size) {
    auto p = std::make_shared<RechargeDiamondPanel>();
    p->build(Kind::Diamond, size);
    return p;
}

// Returns a reference into the configuration, not a copy. The buy buttons therefore keep their own
// copy of their package.
const json& RechargePackagePanel::packages() const {
    return _kind == Kind::Diamond ? theConfigMgr().getDiamondJson() : theConfigMgr().getRechargeJson();
}

const char* RechargePackagePanel::failureKey() const {
    return _kind == Kind::Diamond ? "STRING_EXCHANGE_DIAMOND_ERROR" : "STRING_EXCHANGE_WEALTH_ERROR";
}

// Sets the kind first, since fillList picks its package list by it, and fills the cells last, when
// the list and the cell template are in place.
void RechargePackagePanel::build(Kind kind, const engine::Size& size) {
    _kind = kind;
    ShopListLayout shop = loadShopList(*this, _kit, size);
    _root = shop.root;
    _list = shop.list;
    _cellTemplate = shop.cellTemplate;
    _confirm = shop.confirm;
    _confirmRecharge = shop.confirmRecharge;

    // Each box gets a ScreenKit of its own, because both hold a cancel_btn and an ok_btn. Pointing
    // the kit at the box decides which of the two is wired.
    ScreenKit confirm(this);
    confirm.useLayout(_confirm, kLayout);
    confirm.wire(confirm.require<engine::ui::Button>("cancel_btn"), &RechargePackagePanel::hideConfirm);
    confirm.wire(confirm.require<engine::ui::Button>("ok_btn"), &RechargePackagePanel::onConfirmOk);
    ScreenKit recharge(this);
    recharge.useLayout(_confirmRecharge, kLayout);
    recharge.wire(recharge.require<engine::ui::Button>("cancel_btn"), &RechargePackagePanel::hideConfirm);
    recharge.wire(recharge.require<engine::ui::Button>("ok_btn"), &RechargePackagePanel::onRechargeConfirmOk);

    fillList();
}

// Bad data costs as little as possible: an entry that isn't an object is skipped and the others
// still show, while a list that isn't an array leaves the panel empty with a log line. Cells are
// aligned once, after the last is added.
void RechargePackagePanel::fillList() {
    const json& list = packages();
    if (!list.is_array()) {
        engine::cclog("RechargePackagePanel: the package list is not a list; nothing is offered");
        return;
    }
    for (const json& package : list) {
        if (!package.is_object()) continue;
        auto cell = _cellTemplate->cloneWidget();
        if (!cell) continue;
        // Named by its package, so each cell can be told apart.
        if (const auto id = productIdOf(package)) cell->setName("item_" + std::to_string(*id));
        _list->addChild(cell);
        fillCell(cell, package);
    }
    // The inner size is changed only when the alignment returns one.
    if (auto inner = GameClientLibUtil::alignItemsWithAverage(_list.get(), _cellTemplate.get(), "Horizontally", 4))
        _list->setInnerContainerSize(*inner);
}

void RechargePackagePanel::fillCell(const std::shared_ptr<engine::ui::Widget>& cell, const json& package) {
    ScreenKit kit(this);
    kit.useLayout(cell, kLayout);
    // The default is a json value, so value() returns the field whatever its type and packageText
    // turns it into text. With a string default, a numeric name would throw.
    kit.require<engine::ui::Text>("item_title")->setString(packageText(package.value("name", json(""))));
    auto icon = kit.require<engine::ui::ImageView>("icon_img");
    if (auto image = package.find("image"); image != package.end() && image->is_string()) {
        icon->ignoreContentAdaptWithSize(true);
        icon->loadTexture(image->get<std::string>());
    }

    // The badge depends on extraCount2 alone. When it is shown, extral_type is hidden, and the
    // unit picture is loaded only if the badge has a unit.
    const RR::Badge badge = RR::bonusBadge(package.value("extraCount2", json()));
    auto extra = kit.require<engine::ui::Widget>("extra_label");
    extra->setVisible(badge.shown);
    if (badge.shown) {
        kit.require<engine::ui::Widget>("extral_type")->setVisible(false);
        kit.require<engine::ui::Text>("extra_count")->setString(badge.number);
        auto unit = kit.require<engine::ui::ImageView>("extral_unit");
        unit->setVisible(badge.unit != RR::BadgeUnit::None);
        if (badge.unit != RR::BadgeUnit::None) unit->loadTexture(RR::badgeUnitImage(badge.unit));
    }

    auto price = kit.require<engine::ui::TextAtlas>("price_text");
    auto vbImg = kit.require<engine::ui::Widget>("vb_img");
    if (const auto vb = RR::vbPriceOf(package)) {
        price->setString(std::to_string(*vb));
        vbImg->setVisible(true);
        // Moves the number right by half the picture's width to make room for it: a picture 40
        // wide moves it by 20. The shift adds to the current position, so it must run once per
        // cell, which holds because each cell is a fresh clone.
        price->setPositionX(price->getPositionX() + vbImg->getContentSize().width / 2);
    } else {
        price->setString("/" + RR::priceText(package.value("price", json())));
        vbImg->setVisible(false);
    }
    // Only a JSON true shows the label. A 1 or the string "true" is of another type, compares
    // unequal and leaves it hidden.
    kit.require<engine::ui::Widget>("label_img")->setVisible(package.value("hot", json(false)) == json(true));

    auto buy = kit.require<engine::ui::Button>("buy_btn");
    // The button sits inside the panel, so a strong pointer in its listener would keep the panel
    // alive through its own child. The package is captured by value and doesn't depend on the
    // configuration list staying as it was.
    std::weak_ptr<RechargePackagePanel> weak = std::static_pointer_cast<RechargePackagePanel>(shared_from_this());
    buy->addClickEventListener([weak, package](engine::ui::Widget*) {
        auto self = weak.lock();
        if (!self) return;
        playClickSound();
        self->onBuyClick(package);
    });
}

// Without a hall context there is no bus to register with, and the panel only displays. The
// handlers hold weak pointers, so an event that arrives after the panel is gone does nothing.
void RechargePackagePanel::onEnter() {
    engine::Layer::onEnter();
    if (!HallContext::current()) return;
    auto self = std::static_pointer_cast<RechargePackagePanel>(shared_from_this());
    std::weak_ptr<RechargePackagePanel> weak = self;
    auto& bus = theHallEventMgr();
    bus.listen(HallEventType::EVENT_IAP_PLUGIN_CALL_BACK, self, &RechargePackagePanel::onPayResult);
    bus.registerUiHandler(HallEventType::EVENT_BUY_MALL, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->onBuyMall(a);
    });
    bus.registerUiHandler(HallEventType::EVENT_USER_UPDATE, self, [weak](const HallEventArgs&) {
        if (auto s = weak.lock()) s->onUserUpdate();
    });
    bus.registerUiHandler(HallEventType::EVENT_CLOSE_PAY_LAYER, self, [weak](const HallEventArgs&) {
        if (auto s = weak.lock()) s->onClosePayLayer();
    });
}

// Takes this panel's registrations off the bus by its raw address, before the base class runs its
// own exit.
void RechargePackagePanel::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    engine::Layer::onExit();
}

void RechargePackagePanel::onBuyClick(const json& package) {
    // Runs before the road is chosen, because the top-up branch below records its wanted package
    // in the same _topUp.
    _topUp.startBuyClick();
    // The gold field is the VB balance that buyRoad weighs against the package. Without a runtime
    // it counts as 0.
    const int64_t gold = native::Runtime::current() ? native::theMyself().GetGold() : 0;
    switch (RR::buyRoad(package, gold)) {
        case RR::BuyRoad::VbPurchase:
            confirmVbPurchase(package);
            return;
        case RR::BuyRoad::TopUp: {
            // The dereference relies on buyRoad choosing TopUp only for a package that has a VB
            // price. The lookup turns that price into the VB package to be paid for with money.
            const auto vbPackage = theVeskClientLogic().checkRightVbRechargePay(*RR::vbPriceOf(package));
            if (!vbPackage) {
                // No VB package to top up with: the server's refusal says why.
                buyWithVb(package);
                return;
            }
            // Must come before payWithMoney, which reads _topUp.wanted() to name the wanted
            // package in the box or pass it to the chooser.
            _topUp.want(package);
            payWithMoney(*vbPackage);
            return;
        }
        case RR::BuyRoad::Money:
            payWithMoney(package);
            return;
    }
}

// Only fills and shows the box. The package waits in _confirming until onConfirmOk takes it, and
// the other box is hidden so that the two don't show together.
void RechargePackagePanel::confirmVbPurchase(const json& package) {
    _confirming = package;
    ScreenKit kit(this);
    kit.useLayout(_confirm, kLayout);
    kit.require<engine::ui::Text>("tip_vb")->setString(std::to_string(RR::vbPriceOf(package).value_or(0)) +
                                                       ClientString::get("STRING_VB"));
    kit.require<engine::ui::Text>("tip_item")->setString(packageText(package.value("name", json(""))));
    _confirmRecharge->setVisible(false);
    _confirm->setVisible(true);
}

// Hides both boxes but leaves _confirming alone. The next question overwrites it, and the OK
// handlers empty it.
void RechargePackagePanel::hideConfirm() {
    _confirm->setVisible(false);
    _confirmRecharge->setVisible(false);
}

void RechargePackagePanel::onConfirmOk() {
    if (!_confirming) return hideConfirm();
    // Copied out before the reset, because buyWithVb takes a reference and would otherwise read a
    // package that has just been destroyed. With _confirming empty, a second OK click merely hides
    // the boxes.
    const json package = *_confirming;
    _confirming.reset();
    buyWithVb(package);
}

void RechargePackagePanel::buyWithVb(const json& package) {
    hideConfirm();
    const auto mallId = productIdOf(package);
    // The request carries the id as an int, so a larger one is refused here instead of being cut
    // down to the id of some other item.
    if (!mallId || *mallId > INT32_MAX) {
        engine::cclog("RechargePackagePanel: the package has no numeric mall id; nothing is bought");
        showBox(ClientString::get(failureKey()));
        return;
    }
    native::WaitingLayer::show(true);
    // Set before the request goes out, since onBuyMall ignores every answer that arrives while
    // this is false.
    _awaitingPurchase = true;
    native::thePlazaSession().SendBuyMallItem(static_cast<int>(*mallId), 1, 0);
}

// The number of payment plug-ins decides what follows: none gives a toast, one gives the
// confirmation box, several open the chooser. The click is logged once a plug-in is known to
// exist, before the player has confirmed anything.
void RechargePackagePanel::payWithMoney(const json& package) {
    auto& pay = thePayEventMgr();
    if (pay.getIAPCount() <= 0) {
        ToastLayer::show(ClientString::get("STRING_FAILED_TO_GET_DATA"));
        return;
    }
    const std::string name = packageText(package.value("name", json("")));
    const std::string price = RR::priceText(package.value("price", json()));
    native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE_BTN_CLICKED,
                                       purchaseParams(name, price), "recharge_layer", 0);
    const auto& wanted = _topUp.wanted();
    if (pay.getIAPCount() == 1) {
        _confirming = package;
        ScreenKit kit(this);
        kit.useLayout(_confirmRecharge, kLayout);
        kit.require<engine::ui::Text>("tip_vb")->setString(name + "(￥" + price + ")");
        auto item = kit.require<engine::ui::Text>("tip_item");
        auto wealth = kit.require<engine::ui::Text>("tip_wealth");
        // These two lines say what the top-up is for, so they show only when a package is waiting
        // for it. For a plain money payment they are hidden, which also clears away what an
        // earlier top-up left there.
        item->setVisible(wanted.has_value());
        wealth->setVisible(wanted.has_value());
        if (wanted) {
            item->setString(std::to_string(RR::vbPriceOf(*wanted).value_or(0)) + ClientString::get("STRING_VB"));
            wealth->setString(packageText(wanted->value("name", json(""))));
        }
        _confirm->setVisible(false);
        _confirmRecharge->setVisible(true);
        return;
    }
    std::weak_ptr<RechargePackagePanel> weak = std::static_pointer_cast<RechargePackagePanel>(shared_from_this());
    _topUp.raisePaying();
    // The chooser starts the payment itself and reports the request token through the callback, so
    // that onPayResult can recognise the answer. An empty json stands in when no package is
    // wanted.
    auto chooser = RechargePayLayer::create(std::nullopt, package, wanted.has_value(), wanted.value_or(json()),
                                            [weak](int64_t token) {
                                                if (auto s = weak.lock()) s->onPayStarted(token);
                                            });
    _chooser = chooser;
    if (auto scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(chooser, kChooserZ);
}

void RechargePackagePanel::onRechargeConfirmOk() {
    hideConfirm();
    if (!_confirming) return;
    const json package = *_confirming;
    _confirming.reset();
    auto& pay = thePayEventMgr();
    // The plug-in list is read again here, because time has passed since the box was opened. If it
    // is empty now, the click ends without a payment.
    if (pay.getIAPPlugins().empty()) return;
    _topUp.raisePaying();
    // Noted first: the plug-in may answer before the call returns.
    _topUp.paymentStarted(pay.nextToken());
    // A 0 from payInPlugin takes back the token noted above by setting it to 0.
    if (pay.payInPlugin(package, pay.getIAPPlugins()[0]) == 0) _topUp.paymentStarted(0);
}

void RechargePackagePanel::onPayStarted(int64_t token) {
    _topUp.paymentStarted(token);
}

// The arguments are, in order, code, message, plug-in, token and a flag saying whether a message
// was given. Only the code is required: a missing token reads as 0 and a missing flag as true. For
// example (1, "x", plug-in, 7, false) gives code 1 and token 7 but no message, because the flag is
// false.
std::optional<PayResult> readPayResult(const HallEventArgs& args) {
    const auto code = busIntArg(args, 0);
    if (!code) return std::nullopt;
    PayResult r;
    r.code = static_cast<int>(*code);
    r.token = busIntArg(args, 3).value_or(0);
    const bool given = args.has(4) && args.values()[4].type() == typeid(bool) ? args.get<bool>(4) : true;
    if (given && args.has(1) && args.values()[1].type() == typeid(std::string)) r.message = args.get<std::string>(1);
    if (args.has(2) && args.values()[2].type() == typeid(PayEventMgr::Plugin))
        r.plugin = args.get<PayEventMgr::Plugin>(2);
    return r;
}

// Accepts a result only for the payment the caller waits for, then clears the caller's token so
// that a repeat is refused. With token 7, the first result carrying 7 is returned and the token
// becomes 0; a second 7 gives nothing. The waiting indicator is left alone for results that belong
// to someone else.
std::optional<PayResult> takeOwnPayResult(const HallEventArgs& args, int64_t& token) {
    auto r = readPayResult(args);
    if (!r || token == 0 || r->token != token) return std::nullopt;
    token = 0;
    native::WaitingLayer::show(false);
    return r;
}

void logRechargeEvent(const std::string& eventId) {
    if (native::Runtime::current()) native::theAnalyticsMgr().LogEvent(eventId, "recharge_layer", 0);
}

// The timer runs on the dialog and holds it weakly, so if the dialog is gone by then, neither the
// reward nor `then` runs. The reward layer is added to the scene, not the dialog, and so outlives
// the dialog's removal.
void finishPaidOffer(const std::shared_ptr<engine::Node>& dialog, json rewards, float delay, const std::string& key,
                     std::function<void()> then) {
    logRechargeEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE_SUCCESS);
    std::weak_ptr<engine::Node> weak = dialog;
    dialog->scheduleOnce(
        [weak, rewards = std::move(rewards), then = std::move(then)](float) {
            auto self = weak.lock();
            if (!self) return;
            if (auto scene = engine::Director::getInstance()->getRunningScene())
                scene->addChild(ReceiveRewardsLayer::create(std::nullopt, rewards));
            // Runs before the removal, while the dialog is still in place; `self` keeps it alive
            // until the callback ends.
            if (then) then();
            self->removeFromParent();
        },
        delay, key);
}

// The toast and the box end here, while the now-paying question goes on. Any answer but OK resets
// the plug-in's pay state at once; OK shows a waiting layer, and cancelling that resets it as
// well. The plug-in is held weakly, so a late answer to one that no longer exists is ignored.
void presentPayOutcome(const RR::PayOutcome& out, const std::weak_ptr<native::PaymentPlugin>& plugin) {
    switch (out.show) {
        case RR::PayOutcome::Show::Toast:
            ToastLayer::show(out.text);
            return;
        case RR::PayOutcome::Show::Box:
            showBox(out.text);
            return;
        case RR::PayOutcome::Show::NowPaying:
            native::MessageBoxLayer::show(
                out.text, native::MSGBOX_TYPE_OK_CANCEL, [plugin](native::MessageBoxLayer& box) {
                    if (box.getResult() != native::MSGBOX_RESULT_OK) {
                        if (auto p = plugin.lock()) p->resetPayState();
                        return;
                    }
                    native::WaitingLayer::show(true, true, 0, [plugin](native::WaitingLayer& w) {
                        if (w.getResult() != HallConstants::WAITINGLAYER_RESULT_CANCEL) return;
                        if (auto p = plugin.lock()) p->resetPayState();
                    });
                });
            return;
    }
}

void RechargePackagePanel::onPayResult(const HallEventArgs& args) {
    const auto r = readPayResult(args);
    // Several panels can hear the same event. _topUp decides by token and code whether the result
    // is this panel's, and a foreign one leaves the waiting indicator as it is.
    if (!r || !_topUp.payResult(r->token, r->code)) return;
    native::WaitingLayer::show(false);
    // Success and failure are separate flags, each logged on its own, and what is shown is chosen
    // independently of them.
    const RR::PayOutcome out = RR::payOutcome(r->code, r->message, theHallDataMgr().replaceOrder);
    if (out.success)
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE_SUCCESS,
                                           "recharge_layer", 0);
    if (out.failure)
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RECHARGE_FAILED,
                                           "recharge_layer", 0);
    presentPayOutcome(out, r->plugin);
}

void RechargePackagePanel::onBuyMall(const HallEventArgs& args) {
    // Only the answer of this panel's own purchase.
    if (!_awaitingPurchase) return;
    _awaitingPurchase = false;
    native::WaitingLayer::show(false);
    // A missing or non-integer code becomes -1 before it is compared with the success code.
    if (busIntArg(args, 0).value_or(-1) == native::BuyItemResult::BUY_ITEM_ERR_SUCCESS) {
        ToastLayer::show(ClientString::get("STRING_EXCHANGE_SUCCEED"));
    } else {
        showBox(ClientString::get(failureKey()));
    }
}

// Second half of a top-up. _topUp gets the new balance and whether the gold field changed in this
// update, and returns a package only when the wanted one should now be bought. That purchase goes
// straight to buyWithVb without another question.
void RechargePackagePanel::onUserUpdate() {
    if (!native::Runtime::current()) return;
    const auto& me = native::theMyself();
    const auto buy = _topUp.creditArrived(me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_GOLD), me.GetGold());
    if (!buy) return;
    engine::cclog("RechargePackagePanel: the VB is credited; the wanted package is bought with it");
    buyWithVb(*buy);
    removeChooser();
}

void RechargePackagePanel::onClosePayLayer() {
    _topUp.chooserClosed();
}

// The chooser may have closed itself already, so it is held weakly and removed only if it still
// has a parent.
void RechargePackagePanel::removeChooser() {
    if (auto c = _chooser.lock(); c && c->getParent()) c->removeFromParent();
    _chooser.reset();
}

// The order matters. All widgets are looked up while the template is still in the layout, and
// doLayout runs after the new sizes are set so that the children are placed for them. The template
// leaves the tree last; the pointer in the result then keeps it alive for cloning.
ShopListLayout loadShopList(engine::Node& panel, ScreenKit& kit, const engine::Size& size) {
    ShopListLayout shop;
    panel.setContentSize(size);
    shop.root = kit.loadLayout(RechargePackagePanel::kLayout);
    shop.root->setContentSize(size);
    panel.addChild(shop.root);
    shop.list = kit.require<engine::ui::ScrollView>("item_list");
    shop.list->setContentSize(size);
    shop.cellTemplate = kit.require<engine::ui::Widget>("item_example");
    shop.confirm = kit.require<engine::ui::Widget>("confirm_msg");
    shop.confirmRecharge = kit.require<engine::ui::Widget>("confirm_recharge_msg");
    engine::ui::Helper::doLayout(shop.root.get());
    shop.confirm->setVisible(false);
    shop.confirmRecharge->setVisible(false);
    shop.cellTemplate->removeFromParent();
    return shop;
}

native::StrStrMap purchaseParams(const std::string& name, const std::string& price) {
    native::StrStrMap m;
    m["ItemName"] = name;
    m["ItemPrice"] = price;
    return m;
}

// A string is returned as it is, because dump() would put quotes around it. Other values use their
// JSON form: 12 becomes "12" and true becomes "true".
std::string packageText(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

}  // namespace hall
