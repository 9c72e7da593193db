/*
 * Fills a scrolling grid with one cell for each item prototype that passes the listing rule, and
 * opens the purchase dialog for the item whose button is clicked. create() does the whole build up
 * front: it loads the layout, clones the cell template from it for each listed item, then fills
 * the clone and gives its button a copy of the record. Later changes to the prototypes or the
 * login therefore do not reach cells already made.
 */
#include "hall/uibehave_3/ui/shop/RechargePropPanel.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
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
#include "hall/uibehave_3/ui/account/AccountRules.h"
#include "hall/uibehave_3/ui/shop/PropDetailsLayer.h"
#include "hall/uibehave_3/ui/shop/PropRules.h"
#include "hall/uibehave_3/ui/shop/RechargeWealthPanel.h"
#include "native/AnalyticsMgr.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace hall {

namespace PR = PropRules;

namespace {
// Between the amount and its unit picture.
constexpr float kUnitGap = 6;
}  // namespace

std::shared_ptr<RechargePropPanel> RechargePropPanel::create(const engine::Size& size) {
    // build() runs on a finished shared object because fillCell() calls shared_from_this(), which
    // needs an owning shared_ptr and would throw from a constructor.
    auto p = std::make_shared<RechargePropPanel>();
    p->build(size);
    return p;
}

bool RechargePropPanel::wechatLogin() const {
    // The order matters: the platform and the runtime are tested before the SDK agent is asked for
    // anything, and the plug-in pointer is tested before its name is read.
    if (engine::Device::getTargetPlatform() == engine::TargetPlatform::Windows) return false;
    if (!native::Runtime::current()) return false;
    auto plugin = native::theSdkAgent().getUserPlugin();
    return plugin && plugin->getPluginName() == "Weixin" &&
           native::thePlazaController().getLoginType() == native::GlobalDef::LOGIN_T_THIRD_PLATFORM;
}

void RechargePropPanel::build(const engine::Size& size) {
    ShopListLayout shop = loadShopList(*this, _kit, size);
    _root = shop.root;
    _list = shop.list;
    _cellTemplate = shop.cellTemplate;
    // Without the native runtime the panel keeps its laid-out but empty list; root, list and
    // template are already set.
    if (!native::Runtime::current()) return;

    // Both answers are read once before the loop, so the whole list is judged under the same
    // conditions.
    const bool renameSwitch = native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_RENAMW_HIDE);
    const bool wechat = wechatLogin();
    for (const auto& [id, item] : native::theObjectMgr().GetItemPrototypeMap()) {
        if (!PR::listed(item, renameSwitch, wechat)) continue;
        auto cell = _cellTemplate->cloneWidget();
        if (!cell) continue;
        cell->setName("item_" + std::to_string(item.itemId));
        _list->addChild(cell);
        fillCell(cell, item);
    }
    // Runs after the loop because it arranges the cells already in the list. When it gives no
    // size, the inner container keeps the one it had.
    if (auto inner = GameClientLibUtil::alignItemsWithAverage(_list.get(), _cellTemplate.get(), "Horizontally", 4))
        _list->setInnerContainerSize(*inner);
}

void RechargePropPanel::fillCell(const std::shared_ptr<engine::ui::Widget>& cell, const native::ItemPrototype& item) {
    // The widget names repeat in every clone, so each cell gets a kit of its own bound to that
    // cell; the panel-wide _kit is not tied to a single one.
    ScreenKit kit(this);
    kit.useLayout(cell, kLayout);
    auto title = kit.require<engine::ui::Text>("item_title");
    title->setString(item.name);
    if (AccountRules::nicknameNeedsSmallFont(item.name)) title->setFontSize(AccountRules::kLongNicknameFontSize);
    kit.require<engine::ui::Widget>("label_img")->setVisible(item.hotFlag != 0);
    const std::string icon = PR::iconPath(item.imageId);
    // A picture missing from the disk falls back to the default reward icon, so the template's own
    // picture never stands in for an item.
    kit.require<engine::ui::ImageView>("icon_img")
        ->loadTexture(engine::FileUtils::getInstance().isFileExist(icon) ? icon
                                                                         : GameClientLibUtil::DEFAULT_REWARD_ICON);
    kit.require<engine::ui::Widget>("extra_label")->setVisible(false);

    const PR::CellAmount amount = PR::cellAmount(item);
    auto currency = kit.require<engine::ui::ImageView>("vb_img");
    auto price = kit.require<engine::ui::TextAtlas>("price_text");
    auto unit = kit.require<engine::ui::ImageView>("wan_img");
    auto buy = kit.require<engine::ui::Button>("buy_btn");
    currency->setVisible(true);
    currency->loadTexture(amount.wealth ? "images/Misc3/wealth_img.png" : "images/Misc3/vb_img.png");
    if (!amount.buyable) {
        // Sold for nothing at all: listed, but it cannot be bought. The price
        // is a digit label, so the words go on the greyed button instead.
        currency->setVisible(false);
        price->setVisible(false);
        buy->setTitleText(ClientString::get("STRING_PROPS_NOT_ON_SALE"));
        unit->setVisible(false);
        buy->setEnabled(false);
        buy->setBright(false);
        // Leaves before a click listener is attached, so enabling this button later would not make
        // the item purchasable.
        return;
    }
    price->setString(amount.number);
    unit->setVisible(amount.unit != PR::AmountUnit::None);
    if (amount.unit != PR::AmountUnit::None) {
        unit->loadTexture(PR::amountUnitImage(amount.unit));
        // The label's right edge, worked out for any horizontal anchor. With x 100, width 40 and
        // anchor 0.5 it is 100 + 40 * 0.5 = 120, and the unit goes to 126. The width depends on
        // the text, so this has to follow setString().
        const float right = price->getPositionX() + price->getContentSize().width * (1 - price->getAnchorPoint().x);
        unit->setPositionX(right + kUnitGap);
    }
    // The panel owns the list, which owns the button and its listener; a strong pointer in the
    // listener would close that circle and keep the panel alive. The item is captured by value, as
    // the parameter is only a reference.
    std::weak_ptr<RechargePropPanel> weak = std::static_pointer_cast<RechargePropPanel>(shared_from_this());
    buy->addClickEventListener([weak, item](engine::ui::Widget*) {
        auto self = weak.lock();
        if (!self) return;
        playClickSound();
        self->onBuyClick(item);
    });
}

void RechargePropPanel::onBuyClick(const native::ItemPrototype& item) {
    // Only the analytics record depends on the runtime; the dialog opens either way.
    if (native::Runtime::current()) {
        native::StrStrMap params;
        params["ItemId"] = std::to_string(item.itemId);
        params["ItemName"] = item.name;
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_BUY_ITEM_BTN_CLICKED,
                                           params, "recharge_layer", 0);
    }
    // The dialog hangs on the running scene, not on this panel, so it outlives a change of tab.
    // With no running scene the click opens nothing.
    if (auto scene = engine::Director::getInstance()->getRunningScene())
        scene->addChild(PropDetailsLayer::create(item));
}

// build() is the template's only user, so the cells cloned from it stay usable if the panel is
// entered again.
void RechargePropPanel::onExit() {
    // Leaving the screen lets the cell template go.
    _cellTemplate.reset();
    engine::Layer::onExit();
}

}  // namespace hall
