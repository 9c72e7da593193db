/*
 * Runs the compact recharge dialog and the balance bars above its list. Creation loads the layout,
 * binds the bars and fills them; a showWith method then puts one panel into the list area,
 * replacing the one before. While the dialog is entered, user updates flow from the hall's event
 * manager to the bars, and leaving unregisters it and announces the close. The close button,
 * onClose and a touch outside the background end in the same guarded close path.
 */
#include "hall/uibehave_3/ui/shop/RechargeLayer.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "hall/uibehave_3/ui/shop/RechargePropPanel.h"
#include "hall/uibehave_3/ui/shop/RechargeWealthPanel.h"
#include "native/ConfigMgr.h"
#include "native/Defines.h"
#include "native/Runtime.h"

namespace hall {

namespace {
// Without a runtime there is no switch to read, and the diamonds count as not hidden.
bool diamondHidden() {
    return native::Runtime::current() &&
           native::theConfigMgr().HasSwitchOption(HallConstants::SWITCH_OPT_DIAMOND_HIDE);
}
}  // namespace

// The two name tables follow the order of the Bar enum, because refresh and panel index _bars by
// it. Reordering one without the others would show an amount in the wrong bar.
void RechargeBalanceBars::find(ScreenKit& host, const std::shared_ptr<engine::Node>& root, const std::string& layout) {
    static const char* panels[] = {"wealth_panel", "diamond_panel", "vb_panel"};
    static const char* atlases[] = {"wealth_atlas", "diamond_atlas", "vb_atlas"};
    for (int i = 0; i < 3; ++i) {
        Parts& p = _bars[i];
        p.panel = host.require<engine::ui::Widget>(panels[i]);
        // A new kit for each panel: wan_img and yi_img are asked for by the same names in the
        // three bars, so the lookup has to start from the bar's own panel.
        ScreenKit kit(root.get());
        kit.useLayout(p.panel, layout);
        p.atlas = kit.require<engine::ui::TextAtlas>(atlases[i]);
        p.wan = kit.require<engine::Node>("wan_img");
        p.yi = kit.require<engine::Node>("yi_img");
    }
}

void RechargeBalanceBars::refresh(Bar bar) {
    if (!native::Runtime::current()) return;
    const auto& me = native::theMyself();
    const int64_t amount = bar == Wealth ? me.GetWealth() : bar == Diamond ? me.GetDiamond() : me.GetGold();
    const auto text = GameClientLibUtil::wealthConvertion(amount);
    Parts& p = _bars[bar];
    // Before find has run there is nothing to fill, and the call does nothing.
    if (!p.atlas) return;
    p.atlas->setString(text.value);
    // Unit 0 shows the ten-thousands mark, unit 1 the hundred-millions mark, and another unit
    // hides both.
    p.wan->setVisible(text.unit == 0);
    p.yi->setVisible(text.unit == 1);
}

void RechargeBalanceBars::refreshAll() {
    refresh(Wealth);
    refresh(Diamond);
    refresh(Vb);
}

void RechargeBalanceBars::onUserUpdate() {
    if (!native::Runtime::current()) return;
    // Every bar whose amount the update carries follows it.
    const auto& me = native::theMyself();
    if (me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_WEALTH)) refresh(Wealth);
    if (me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_DIAMOND)) refresh(Diamond);
    // The VB bar shows the gold amount, so it follows the gold flag.
    if (me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_GOLD)) refresh(Vb);
}

std::shared_ptr<RechargeLayer> RechargeLayer::create() {
    auto layer = new_();
    // Needs _listPanel, which onCreate sets, so the panel can be put in only once new_ has
    // returned.
    layer->showWithRecharge();
    return layer;
}

void RechargeLayer::onCreate() {
    _rootNode = loadFullWindowLayout(kLayout);
    _bg = require<engine::ui::Widget>("bg_panel");
    _listPanel = require<engine::ui::Widget>("list_panel");
    wire(require<engine::ui::Button>("close_btn"), &RechargeLayer::onCloseBtnClick);
    // The bars must be found before the lines below, which use their panels and texts. A hidden
    // diamond bar is still refreshed, so its amount is right if it is shown later.
    _bars.find(_kit, _rootNode, kLayout);
    _bars.panel(RechargeBalanceBars::Diamond)->setVisible(!diamondHidden());
    _bars.panel(RechargeBalanceBars::Vb)->setVisible(true);
    _bars.refreshAll();
    if (PayEventMgr::current()) thePayEventMgr().loadIAPPlugins();
}

// Clears the area first, so it holds one panel at a time; a null panel leaves it empty.
void RechargeLayer::putPanel(std::shared_ptr<engine::Node> panel) {
    _listPanel->removeAllChildren();
    if (panel) _listPanel->addChild(panel);
}

void RechargeLayer::showWithRecharge() {
    // The panel is sized from the list area as it is at this moment, here and in the two methods
    // below.
    putPanel(RechargeWealthPanel::create(_listPanel->getContentSize()));
}

void RechargeLayer::showWithDiamond() {
    putPanel(RechargeDiamondPanel::create(_listPanel->getContentSize()));
}

void RechargeLayer::showWithProps() {
    putPanel(RechargePropPanel::create(_listPanel->getContentSize()));
}

void RechargeLayer::onEnter() {
    DialogBase::onEnter();
    if (HallContext::current()) {
        auto self = std::static_pointer_cast<RechargeLayer>(shared_from_this());
        // The handler holds the dialog weakly, so the callback itself does not keep it alive and
        // does nothing once it is gone.
        std::weak_ptr<RechargeLayer> weak = self;
        theHallEventMgr().registerUiHandler(HallEventType::EVENT_USER_UPDATE, self, [weak](const HallEventArgs&) {
            if (auto s = weak.lock()) s->_bars.onUserUpdate();
        });
    }
    showEnterAnimation(_rootNode);
}

void RechargeLayer::onExit() {
    if (HallContext::current()) {
        // Unregisters before the close event goes out. The event is sent on exit, not on the tap,
        // so it also covers a dialog removed without its close button.
        theHallEventMgr().removeRaw(this);
        theHallEventMgr().sendUiHandler(HallEventType::EVENT_RECHAREGE_LAYER_CLOSE);
    }
    DialogBase::onExit();
}

void RechargeLayer::onCloseBtnClick() {
    // The flag is not reset, so a second tap during the animation cannot start another removal.
    if (_closing) return;
    _closing = true;
    runCloseAnimationAndRemove(_rootNode);
}

void RechargeLayer::onClose() {
    // Tested here as well, so that a repeated call stays silent; the flag itself is set in
    // onCloseBtnClick.
    if (_closing) return;
    playClickSound();
    onCloseBtnClick();
}

void RechargeLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    // The bounding box is in the coordinates of the parent, so the touch is converted to the
    // parent's space, not to that of _bg.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

// A dialog made through the registry starts with an empty list area, unlike one from create; its
// opener has to call a showWith method.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.RechargeLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return RechargeLayer::new_(); });

}  // namespace hall
