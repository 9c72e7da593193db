/*
 * Runs the full shop: it builds the row of tabs, swaps one panel at a time into the list area,
 * keeps the balance bars current and asks for the re-delivery of an order. onCreate() builds the
 * widgets and shows the wealth tab; onEnter() subscribes to the bus and onExit() unsubscribes. Tab
 * clicks, the add buttons and the show event all end in selectTab(), which makes a new panel each
 * time. Pay results are broadcast, so the scene answers only the one carrying the token it kept.
 */
#include "hall/uibehave_3/ui/shop/RechargeScene.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "hall/uibehave_3/ui/shop/RechargePropPanel.h"
#include "hall/uibehave_3/ui/shop/RechargeRules.h"
#include "hall/uibehave_3/ui/shop/RechargeVBPanel.h"
#include "hall/uibehave_3/ui/shop/RechargeWealthPanel.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

namespace {

// Without the native runtime every switch reads as unset: the diamond bar and tab are then shown
// and the replace-order button is hidden.
bool switchSet(unsigned option) {
    return native::Runtime::current() && native::theConfigMgr().HasSwitchOption(option);
}

// Decides both the VB balance bar and the VB tab, so the two appear or stay away together.
bool vbListed() {
    const auto& list = theConfigMgr().getVBJson();
    return list.is_array() && !list.empty();
}

const char* tabName(RechargeScene::Tab tab) {
    switch (tab) {
        case RechargeScene::Tab::Wealth: return "wealth";
        case RechargeScene::Tab::Diamond: return "diamond";
        case RechargeScene::Tab::Vb: return "vb";
        case RechargeScene::Tab::Items: return "item";
    }
    return "wealth";
}

}  // namespace

void RechargeScene::onCreate() {
    _rootNode = loadFullWindowLayout(kLayout);
    wire(require<engine::ui::Button>("back_btn"), &RechargeScene::onBackBtnClick);

    // The bars have to be found in the loaded layout before they are refreshed or hidden.
    _bars.find(_kit, _rootNode, kLayout);
    _bars.refreshAll();
    _bars.panel(RechargeBalanceBars::Vb)->setVisible(vbListed());
    _bars.panel(RechargeBalanceBars::Diamond)->setVisible(!switchSet(HallConstants::SWITCH_OPT_DIAMOND_HIDE));
    wire(require<engine::ui::Button>("add_wealth_btn"), &RechargeScene::onAddWealthBtnClick);
    wire(require<engine::ui::Button>("add_vb_btn"), &RechargeScene::onAddVbBtnClick);
    wire(require<engine::ui::Button>("add_diamond_btn"), &RechargeScene::onAddDiamondBtnClick);

    _tabList = require<engine::ui::ListView>("task_type_list");
    // The layout's first item becomes the model for the tabs. It is cloned before the list is
    // emptied, and addTab() depends on it.
    if (auto model = _tabList->getItem(0)) _tabList->setItemModel(model->cloneWidget());
    _tabList->removeAllItems();
    // The order of these calls is the order on screen: wealth, diamond, items, VB. It differs from
    // the Tab values, where VB is 2 and items is 3, so a row position must not be used as a Tab.
    addTab(Tab::Wealth, "wealth");
    if (!switchSet(HallConstants::SWITCH_OPT_DIAMOND_HIDE)) addTab(Tab::Diamond, "diamond");
    addTab(Tab::Items, "item");
    if (vbListed()) addTab(Tab::Vb, "vb");

    auto replace = require<engine::ui::Button>("replace_order_btn");
    replace->setVisible(switchSet(HallConstants::SWITCH_OPT_REPLACE_ORDER_SHOW));
    wire(replace, &RechargeScene::onReplaceOrderBtnClick);

    // The buy and replace-order clicks read the plug-in count, so the plug-ins are loaded while
    // the scene is built. Without the manager the shop still opens.
    if (PayEventMgr::current()) thePayEventMgr().loadIAPPlugins();
    _listPanel = require<engine::ui::Widget>("list_panel");
    _listPanel->removeAllChildren();
    // Comes last because selectTab() needs both the filled _tabs and the emptied _listPanel.
    selectTab(Tab::Wealth);
}

void RechargeScene::addTab(Tab tab, const char* picture) {
    _tabList->pushBackDefaultItem();
    auto item = _tabList->getItem(static_cast<int>(_tabList->getItems().size()) - 1);
    auto button = std::dynamic_pointer_cast<engine::ui::Button>(item);
    // The list item may be the button itself or a container with the button inside; both forms of
    // the layout are accepted.
    if (!button) {
        ScreenKit kit(this);
        kit.useLayout(item, kLayout);
        button = kit.require<engine::ui::Button>("tab_btn");
    }
    const std::string base = std::string("images/RechargeFull3/recharge_type_") + picture;
    // The selected tab is the disabled one: its disabled picture is the selected look.
    button->loadTextures(base + "_2.png", base + "_2.png", base + "_1.png");
    button->setName(std::string("tab_") + tabName(tab));
    // The scene holds the button in _tabs, so a strong pointer in its listener would keep the
    // scene alive for good.
    std::weak_ptr<RechargeScene> weak = std::static_pointer_cast<RechargeScene>(shared_from_this());
    button->addClickEventListener([weak, tab](engine::ui::Widget*) {
        auto self = weak.lock();
        if (!self) return;
        playClickSound();
        self->selectTab(tab);
    });
    // hasTab(), tabs() and selectTab() go by this list alone; a tab never added here cannot be
    // shown.
    _tabs.push_back({tab, button});
}

bool RechargeScene::hasTab(Tab tab) const {
    for (const auto& t : _tabs) {
        if (t.tab == tab) return true;
    }
    return false;
}

std::vector<RechargeScene::Tab> RechargeScene::tabs() const {
    std::vector<Tab> out;
    for (const auto& t : _tabs) out.push_back(t.tab);
    return out;
}

void RechargeScene::selectTab(Tab tab) {
    if (!hasTab(tab)) {
        engine::cclog(std::string("RechargeScene: there is no ") + tabName(tab) + " tab; the wealth tab is shown");
        tab = Tab::Wealth;
    }
    // Disabling the chosen tab gives it its look and also stops a second click from rebuilding the
    // panel already shown.
    for (const auto& t : _tabs) t.button->setEnabled(t.tab != tab);
    _selected = tab;
    // The old panel goes before the new one is made, so its onExit() can end its subscriptions;
    // the VB panel also drops a reward still to come there.
    _listPanel->removeAllChildren();
    const auto size = _listPanel->getContentSize();
    std::shared_ptr<engine::Node> panel;
    switch (tab) {
        case Tab::Wealth: panel = RechargeWealthPanel::create(size); break;
        case Tab::Diamond: panel = RechargeDiamondPanel::create(size); break;
        case Tab::Vb: panel = RechargeVBPanel::create(size); break;
        case Tab::Items: panel = RechargePropPanel::create(size); break;
    }
    if (panel) _listPanel->addChild(panel);
}

void RechargeScene::onEnter() {
    SceneBase::onEnter();
    // Without a hall context there is no bus: the scene is shown but hears no events.
    if (!HallContext::current()) return;
    auto self = std::static_pointer_cast<RechargeScene>(shared_from_this());
    // The bus handlers hold the scene weakly, so a subscription does not extend its life.
    std::weak_ptr<RechargeScene> weak = self;
    auto& bus = theHallEventMgr();
    bus.registerUiHandler(HallEventType::EVENT_RECHARGE_SCENE_SHOW, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->onShowEvent(a);
    });
    bus.registerUiHandler(HallEventType::EVENT_USER_UPDATE, self, [weak](const HallEventArgs&) {
        if (auto s = weak.lock()) s->_bars.onUserUpdate();
    });
    bus.listen(HallEventType::EVENT_IAP_PLUGIN_CALL_BACK, self, &RechargeScene::onPayResult);
}

void RechargeScene::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    SceneBase::onExit();
}

void RechargeScene::onShowEvent(const HallEventArgs& args) {
    const auto index = busIntArg(args, 0);
    // Keeps the cast below within the four Tab values; a missing index or one such as 4 is
    // ignored. An index of 2 with no VB list passes here and ends on the wealth tab in
    // selectTab().
    if (!index || *index < 0 || *index > 3) return;
    selectTab(static_cast<Tab>(*index));
}

void RechargeScene::onReplaceOrderBtnClick() {
    auto& pay = thePayEventMgr();
    if (pay.getIAPCount() <= 0) {
        ToastLayer::show(ClientString::get("STRING_FAILED_TO_GET_DATA"));
        return;
    }
    // The request goes out only with exactly one plug-in. The list is tested apart from the count
    // because its first element is read below.
    if (pay.getIAPCount() != 1 || pay.getIAPPlugins().empty()) return;
    // Stored before the call, since a result that arrives during it is compared with this token. A
    // return of 0 clears it again, so nothing is waited for.
    _replaceToken = pay.nextToken();
    if (pay.replaceOrder(pay.getIAPPlugins()[0]) == 0) _replaceToken = 0;
}

void RechargeScene::onPayResult(const HallEventArgs& args) {
    // The result of the scene's own re-delivery; the panels answer their own payments.
    const auto r = readPayResult(args);
    // _replaceToken is 0 while nothing is pending, so a result with token 0 has to be refused
    // before the comparison.
    if (!r || r->token == 0 || r->token != _replaceToken) return;
    // Cleared first, so a second result for the same request is ignored.
    _replaceToken = 0;
    native::WaitingLayer::show(false);
    // The true selects the re-delivery text when the result is a success.
    presentPayOutcome(RechargeRules::payOutcome(r->code, r->message, true), r->plugin);
}

void RechargeScene::onBackBtnClick() {
    onClose();
}

void RechargeScene::onClose() {
    // Removal from the parent may drop the last owner; this reference keeps the scene alive until
    // the function returns.
    auto keep = shared_from_this();
    // Unsubscribes before the removal, so no event reaches a scene that is being taken down.
    // onExit() makes the same call for the other ways out.
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    removeFromParent();
}

// Lets the scene be created by its module name; the module arguments are not used.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.RechargeScene", engine::Node,
                     [](const engine::ModuleArgs&) { return RechargeScene::new_(); });

}  // namespace hall
