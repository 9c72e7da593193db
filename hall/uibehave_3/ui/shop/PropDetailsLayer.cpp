/*
 * Shows one shop item with its prices, lets the user set a count and sends the purchase. The count
 * lives only in the label _countText: the buttons and the edit box go through applyCount, which
 * writes the label, sets the buttons and then recomputes the prices from it. A purchase sets
 * _awaiting and covers the panel with a waiting layer until the bus brings the answer. That answer
 * leads to the rewards, a toast or a box offering a recharge, and the last two also close the
 * dialog.
 */
#include "hall/uibehave_3/ui/shop/PropDetailsLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/FormKit.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shop/PropRules.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shop/RechargeScene.h"
#include "hall/uibehave_3/ui/shop/RechargeWealthPanel.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/MessageBoxLayer.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

namespace PR = PropRules;

namespace {

constexpr engine::Color4B kNormalPrice{162, 90, 44, 255};
constexpr engine::Color4B kShortPrice{255, 0, 0, 255};

// Falls back to the default reward picture, so the rewards screen is not given a path to an absent
// file.
std::string itemIcon(const native::ItemPrototype& item) {
    const std::string icon = PR::iconPath(item.imageId);
    return engine::FileUtils::getInstance().isFileExist(icon) ? icon : GameClientLibUtil::DEFAULT_REWARD_ICON;
}

// A hidden line keeps its old text and picture, which are rewritten when it is shown again. The
// total turns red when the line is marked `over`.
void showLine(const std::shared_ptr<engine::ui::Text>& text, const std::shared_ptr<engine::ui::ImageView>& img,
              const PR::PriceLine& line) {
    text->setVisible(line.shown);
    if (!line.shown) return;
    text->setString(std::to_string(line.total));
    text->setTextColor(line.over ? kShortPrice : kNormalPrice);
    img->loadTexture(line.vb ? "images/Misc3/vb_img.png" : "images/Misc3/wealth_img.png");
}

// The right edge of a text, in its parent's space.
float rightOf(const engine::ui::Text& t) {
    // Works for any horizontal anchor: at x 100 with a width of 80, anchor 0 gives 180, anchor 0.5
    // gives 140 and anchor 1 gives 100.
    return t.getPositionX() + t.getContentSize().width * (1 - t.getAnchorPoint().x);
}

bool vbListed() {
    const auto& list = theConfigMgr().getVBJson();
    return list.is_array() && !list.empty();
}

// The bus is asked first, and a true answer ends the matter. Otherwise a new recharge scene is
// added to the running one; it needs a call only for the Vb tab and is left as created for wealth.
void openRechargeScene(RechargeScene::Tab tab) {
    if (theHallEventMgr().sendUiHandler(HallEventType::EVENT_RECHARGE_SCENE_SHOW, HallEventArgs::of(int(tab))))
        return;
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto shop = RechargeScene::new_();
    if (tab == RechargeScene::Tab::Vb) shop->showVBPanel();
    scene->addChild(shop);
}

}  // namespace

void PropDetailsLayer::showRechargeSceneWithWealth() {
    openRechargeScene(RechargeScene::Tab::Wealth);
}

void PropDetailsLayer::showRechargeSceneWithVB() {
    openRechargeScene(RechargeScene::Tab::Vb);
}

// Finds and wires the widgets first; applyCount and placeButtons come last because they use the
// labels, currency pictures and buttons bound before them.
void PropDetailsLayer::onCreate(const native::ItemPrototype& item) {
    _itemInfo = item;
    _rootNode = loadFullWindowLayout(kLayout);

    require<engine::ui::ImageView>("props_bg_img");
    _bgPanel = require<engine::ui::Widget>("bg_panel");
    wire(require<engine::ui::Button>("close_btn"), &PropDetailsLayer::onCloseBtnClick);
    require<engine::ui::Text>("name_text")->setString(item.name);
    require<engine::ui::Text>("detail_text")->setString(item.intro);
    const std::string icon = PR::iconPath(item.imageId);
    // An absent icon file leaves the layout's picture in place, unlike itemIcon, which switches to
    // the default reward picture.
    if (engine::FileUtils::getInstance().isFileExist(icon)) require<engine::ui::ImageView>("props_img")->loadTexture(icon);

    _price = require<engine::ui::Text>("price_text");
    _price2 = require<engine::ui::Text>("price_text_2");
    _or = require<engine::ui::Text>("or");
    _priceImg = std::dynamic_pointer_cast<engine::ui::ImageView>(_price->getChildByName("img"));
    _price2Img = std::dynamic_pointer_cast<engine::ui::ImageView>(_price2->getChildByName("img"));
    if (!_priceImg || !_price2Img) {
        engine::cclog(std::string("PropDetailsLayer: ") + kLayout + ": a price has no currency picture img");
        if (!_priceImg) _priceImg = engine::ui::ImageView::create();
        if (!_price2Img) _price2Img = engine::ui::ImageView::create();
    }

    _reduceBtn = require<engine::ui::Button>("reduce_btn");
    _addBtn = require<engine::ui::Button>("add_btn");
    wire(_reduceBtn, &PropDetailsLayer::onRecuceBtnClick);
    wire(_addBtn, &PropDetailsLayer::onAddBtnClick);
    _countText = require<engine::ui::Text>("count_text");
    // The edit box only collects typing. It takes at most two characters, so 99 is the largest
    // number that can be entered, and it is kept blank because the label shows the count.
    _countEdit = FormKit::replaceTextField(require<engine::ui::TextField>("count_edit"),
                                           engine::ui::EditBox::InputMode::NUMERIC);
    _countEdit->setMaxLength(2);
    _countEdit->setText("");
    // The dialog owns the edit box, so a shared pointer in its handler would form a cycle and
    // neither would be freed.
    std::weak_ptr<PropDetailsLayer> weak = std::static_pointer_cast<PropDetailsLayer>(shared_from_this());
    _countEdit->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox* box) {
        if (auto self = weak.lock()) self->countEditboxHandle(ev, box);
    });

    _vbBtn = require<engine::ui::Button>("vb_purchase_btn");
    _wealthBtn = require<engine::ui::Button>("purchase_btn");
    wire(_vbBtn, &PropDetailsLayer::onVbPurchaseBtnClick);
    wire(_wealthBtn, &PropDetailsLayer::onWealthPurchaseBtnClick);

    applyCount(PR::kMinCount, true, false);
    placeButtons();
}

void PropDetailsLayer::placeButtons() {
    const PR::Buttons b = PR::buttons(_itemInfo);
    _vbBtn->setVisible(b.vb);
    _wealthBtn->setVisible(b.wealth);
    // When one button is to stand alone it moves to the middle of the panel, at x 300 for a width
    // of 600. Otherwise both keep their places from the layout.
    if (!b.centred()) return;
    const float middle = _bgPanel->getContentSize().width / 2;
    (b.vb ? _vbBtn : _wealthBtn)->setPositionX(middle);
}

// Reads the label back through the same parser as typed input, so a label left blank while the
// user is editing is handled by the rules of typed().
int PropDetailsLayer::count() const {
    return PR::typed(_countText->getString()).count;
}

// The label must be written before refreshPrices, which reads the count back from it. setEnabled
// governs touches and setBright the look, so the two are set together.
void PropDetailsLayer::applyCount(int n, bool addEnabled, bool reduceEnabled) {
    _countText->setString(std::to_string(n));
    _addBtn->setEnabled(addEnabled);
    _addBtn->setBright(addEnabled);
    _reduceBtn->setEnabled(reduceEnabled);
    _reduceBtn->setBright(reduceEnabled);
    refreshPrices();
}

void PropDetailsLayer::refreshPrices() {
    // Without a running runtime both balances count as 0.
    const int64_t wealth = native::Runtime::current() ? native::theMyself().GetWealth() : 0;
    const int64_t gold = native::Runtime::current() ? native::theMyself().GetGold() : 0;
    const PR::Prices p = PR::prices(_itemInfo, count(), wealth, gold);
    showLine(_price, _priceImg, p.first);
    showLine(_price2, _price2Img, p.second);
    _or->setVisible(p.second.shown);
    if (!p.second.shown) return;
    // `or` and the second price follow the first on its line.
    constexpr float gap = 12;
    // Each position builds on the one before, after showLine has set the new texts, since a longer
    // total widens its label. If the first price ends at 200, `or` goes to 212; if `or` then ends
    // at 240 and the icon is 30 wide, the second price goes to 240 + 12 + 30 + 6 = 288.
    _or->setPositionX(rightOf(*_price) + gap);
    const float iconWidth = _price2Img->getContentSize().width;
    _price2->setPositionX(rightOf(*_or) + gap + iconWidth + 6);
}

void PropDetailsLayer::onRecuceBtnClick() {
    const PR::Count c = PR::reduce(count());
    applyCount(c.count, c.addEnabled, c.reduceEnabled);
}

void PropDetailsLayer::onAddBtnClick() {
    const PR::Count c = PR::add(count());
    // Reducing is switched on after every add, without asking the returned state.
    applyCount(c.count, c.addEnabled, true);
}

// Starting to type blanks the label, so the old count does not show behind the new digits. At the
// end the text is parsed, the box is blanked again and the label takes over; prices are recomputed
// only then.
void PropDetailsLayer::countEditboxHandle(const std::string& event, engine::ui::EditBox* box) {
    if (!box) return;
    if (event == "began") {
        _countText->setString("");
    } else if (event == "ended") {
        const PR::Count c = PR::typed(box->getText());
        box->setText("");
        applyCount(c.count, c.addEnabled, c.reduceEnabled);
    }
}

// Both must hold: the active user plug-in is Weixin and the session was opened through a
// third-party login. Having the plug-in alone is not enough.
bool PropDetailsLayer::wechatLogin() const {
    if (!native::Runtime::current()) return false;
    auto plugin = native::theSdkAgent().getUserPlugin();
    return plugin && plugin->getPluginName() == "Weixin" &&
           native::thePlazaController().getLoginType() == native::GlobalDef::LOGIN_T_THIRD_PLATFORM;
}

// The layer is held weakly and may be removed by others, so it counts only while it still has a
// parent.
bool PropDetailsLayer::waiting() const {
    auto w = _waiting.lock();
    return w && w->getParent();
}

// Can be called repeatedly: switching on twice keeps one layer, and switching off without one does
// nothing. The layer is sized to the panel and added to it, not to the whole window.
void PropDetailsLayer::showWaiting(bool on) {
    if (!on) {
        if (auto w = _waiting.lock(); w && w->getParent()) w->removeFromParent();
        _waiting.reset();
        return;
    }
    if (waiting()) return;
    auto w = native::WaitingLayer::create();
    if (!w) return;
    w->setContentSize(_bgPanel->getContentSize());
    _bgPanel->addChild(w, kWaitingZ);
    _waiting = w;
}

void PropDetailsLayer::onPurchaseBtnClick(int payType) {
    if (!native::Runtime::current()) return;
    const bool android = engine::Device::getTargetPlatform() == engine::TargetPlatform::Android;
    // Refusals are settled before the waiting layer appears or anything is sent, so a refused
    // purchase leaves the dialog as it was.
    const PR::Refusal r = PR::refusal(_itemInfo.itemId, native::theMyself().GetWealth(), android, wechatLogin());
    if (r != PR::Refusal::None) {
        ToastLayer::show(ClientString::get(PR::refusalKey(r)));
        return;
    }
    showWaiting(true);
    // Set before sending, because handlePurchaseResult ignores any answer while this is false.
    _awaiting = true;
    const int n = count();
    // An item without a mall id is bought by its item id, and `payType` is not passed on; with a
    // mall id, the mall purchase carries it.
    if (_itemInfo.mallid == 0) {
        native::thePlazaSession().SendBuyItemPacket(_itemInfo.itemId, n, false);
    } else {
        native::thePlazaSession().SendBuyMallItem(_itemInfo.mallid, n, payType);
    }
}

void PropDetailsLayer::handlePurchaseResult(const HallEventArgs& args) {
    // Only the answer to this dialog's own purchase: another screen's answer
    // must not close it.
    if (!_awaiting) return;
    // Cleared at once, so a second answer is ignored and a new purchase can be started from the
    // same dialog.
    _awaiting = false;
    showWaiting(false);
    // An answer without a readable code counts as -1. Whether any vb goods are listed is passed
    // along because it influences the answer chosen.
    const int64_t code = busIntArg(args, 0).value_or(-1);
    const PR::ResultAnswer a = PR::resultAnswer(code, vbListed());
    switch (a.show) {
        case PR::ResultAnswer::Show::Success: {
            native::StrStrMap params;
            params["ItemId"] = std::to_string(_itemInfo.itemId);
            params["ItemName"] = _itemInfo.name;
            params["result"] = std::to_string(code);
            params["msg"] = "";
            native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_BUY_ITEM_RESULT,
                                               params, "pro_details_layer", 0);
            nlohmann::json rewards = nlohmann::json::array();
            GameClientLibUtil::rewardConfig(rewards, count(), itemIcon(_itemInfo), _itemInfo.name, false);
            if (auto scene = engine::Director::getInstance()->getRunningScene())
                scene->addChild(ReceiveRewardsLayer::create(std::nullopt, rewards));
            // Success leaves the dialog open beneath the rewards, ready for another purchase.
            return;
        }
        case PR::ResultAnswer::Show::Toast:
            ToastLayer::show(a.text);
            onClose();
            return;
        case PR::ResultAnswer::Show::RechargeBox: {
            // Copied out because the box's callback runs after this function, and `a` with it, is
            // gone.
            const bool vbTab = a.vbTab;
            std::weak_ptr<PropDetailsLayer> weak = std::static_pointer_cast<PropDetailsLayer>(shared_from_this());
            native::MessageBoxLayer::show(a.text, native::MSGBOX_TYPE_OK_CANCEL, [weak, vbTab](native::MessageBoxLayer& box) {
                if (box.getResult() == native::MSGBOX_RESULT_OK) {
                    if (vbTab) {
                        showRechargeSceneWithVB();
                    } else {
                        showRechargeSceneWithWealth();
                    }
                }
                // The dialog closes whichever button was pressed. It may already be gone by then,
                // which is why the recharge functions above need no instance.
                if (auto self = weak.lock()) self->onClose();
            });
            return;
        }
    }
}

void PropDetailsLayer::onEnter() {
    DialogBase::onEnter();
    if (HallContext::current()) {
        auto self = std::static_pointer_cast<PropDetailsLayer>(shared_from_this());
        std::weak_ptr<PropDetailsLayer> weak = self;
        auto& bus = theHallEventMgr();
        // Either purchase packet may have been sent, so both answer events lead to the same
        // handler. The callback holds the dialog weakly and does not prolong its life.
        for (int id : {HallEventType::EVENT_BUY_MALL, HallEventType::EVENT_BUY_ITEM}) {
            bus.registerUiHandler(id, self, [weak](const HallEventArgs& a) {
                if (auto s = weak.lock()) s->handlePurchaseResult(a);
            });
        }
    }
    showEnterAnimation(_rootNode);
}

void PropDetailsLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    DialogBase::onExit();
}

void PropDetailsLayer::onClose() {
    close(true);
}

void PropDetailsLayer::onCloseBtnClick() {
    close(false);  // the button has played its click
}

// Every way of closing ends here, and the flag lets only the first one play the sound and start
// the animation.
void PropDetailsLayer::close(bool click) {
    if (_closing) return;
    _closing = true;
    if (click) playClickSound();
    runCloseAnimationAndRemove(_rootNode);
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.PropDetailsLayer", engine::Node, [](const engine::ModuleArgs& a) {
    // A copy of a known prototype; without one there is nothing to show.
    if (a.empty() || a[0].type() != typeid(native::ItemPrototype)) {
        engine::cclog("PropDetailsLayer: made without an item prototype; nothing is shown");
        return std::shared_ptr<engine::Node>();
    }
    return std::static_pointer_cast<engine::Node>(PropDetailsLayer::create(std::any_cast<native::ItemPrototype>(a[0])));
});

}  // namespace hall
