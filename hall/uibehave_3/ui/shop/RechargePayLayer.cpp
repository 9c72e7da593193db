/*
 * Offers the payment channels for one package and starts the order with the chosen one. Creation
 * fills in the name, price and optional tip, then looks at the channel count: a single channel is
 * ordered from at once, while several get a button each. Both ways lead to createOrder, which
 * tells the opener the payment's token through _started and hands the package to the plug-in. On
 * Windows the dialog shows the package without channels. Closing is announced by an event, so that
 * others can follow it.
 */
#include "hall/uibehave_3/ui/shop/RechargePayLayer.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/Touch.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shop/RechargeRules.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;

namespace {

// Strings are taken out directly because dump would keep their quotes: "6" and the number 6 both
// give 6. Null gives an empty text.
std::string textOf(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty pattern is found at every position, so the loop below would not end.
    if (what.empty()) return;
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

void sendClosed() {
    if (HallContext::current()) theHallEventMgr().sendUiHandler(HallEventType::EVENT_CLOSE_PAY_LAYER);
}

}  // namespace

std::shared_ptr<RechargePayLayer> RechargePayLayer::create(std::optional<engine::Color4B> colour, json package,
                                                           bool tip, json wanted, PayStarted started) {
    return DialogBase::create<RechargePayLayer>(colour, std::move(package), tip, std::move(wanted),
                                                std::move(started));
}

std::string RechargePayLayer::tipText(const json& wanted) {
    std::string text = ClientString::get("STRING_QUICK_RECHARGE_TIP_RECHARGE");
    // The parsed VB price is preferred; when there is none, the raw vb field is shown as text.
    const auto vb = RechargeRules::vbPriceOf(wanted);
    replaceAll(text, "$VBCount$", vb ? std::to_string(*vb) : textOf(wanted.value("vb", json(""))));
    replaceAll(text, "$itemName$", textOf(wanted.is_object() ? wanted.value("name", json("")) : json("")));
    return "（" + text + "）";
}

void RechargePayLayer::onCreate(json package, bool tip, json wanted, PayStarted started) {
    _package = std::move(package);
    _tip = tip;
    _wanted = std::move(wanted);
    _started = std::move(started);
    _rootNode = loadFullWindowLayout(kLayout);
    // After this return _bg and _list stay null, which is why onTouchEnded and buttonCount test
    // them.
    if (layoutErrorCount() > 0 && _rootNode->getChildrenCount() == 0) return;  // nothing to show

    _bg = require<engine::ui::Widget>("pay_bg");
    wire(require<engine::ui::Button>("close_btn"), &RechargePayLayer::onCloseBtnClick);
    // A package with a vb field is titled by its amount, 60 giving "60" followed by the VB text;
    // another one by its name.
    const bool hasVb = _package.is_object() && _package.contains("vb");
    require<engine::ui::Text>("name_info_text")
        ->setString(hasVb ? textOf(_package["vb"]) + ClientString::get("STRING_VB")
                          : textOf(_package.value("name", json(""))));
    require<engine::ui::TextAtlas>("price_num_atlas")->setString(textOf(_package.value("price", json(""))));
    if (_tip) require<engine::ui::Text>("tip")->setString(tipText(_wanted));

    _list = require<engine::ui::ListView>("pay_listview");
    // The layout's first item serves as the pattern for the buttons. It has to be cloned before
    // the list is emptied, since addButton builds its items from this model.
    if (auto model = _list->getItem(0)) _list->setItemModel(model->cloneWidget());
    _list->removeAllItems();
    _list->setScrollBarEnabled(false);

    if (engine::Device::getTargetPlatform() == engine::TargetPlatform::Windows) return;
    auto& pay = thePayEventMgr();
    const auto& plugins = pay.getIAPPlugins();
    if (pay.getIAPCount() == 1) {
        // The order starts while the dialog is still being created, so _started can run before the
        // opener has received the layer.
        if (!plugins.empty()) createOrder(plugins[0]);
        return;
    }
    if (pay.getIAPCount() <= 1) return;
    for (size_t i = 0; i < plugins.size(); ++i) addButton(plugins[i], i);
    // Counts the buttons really made, since addButton skips a null plug-in; n can therefore be
    // lower than the channel count.
    const int n = buttonCount();
    if (n >= 1 && n <= 2) {
        const float w = _list->getItem(0)->getContentSize().width;
        auto size = _list->getContentSize();
        // One or two buttons shrink the list to their own width: two of 200 with a margin of 20
        // give 2 x 200 + 20 = 420. Three or more keep the width of the layout.
        size.width = n * w + (n - 1) * _list->getItemsMargin();
        _list->setContentSize(size);
    }
}

int RechargePayLayer::buttonCount() const {
    return _list ? static_cast<int>(_list->getItems().size()) : 0;
}

void RechargePayLayer::addButton(const PayEventMgr::Plugin& plugin, size_t index) {
    if (!plugin) return;
    _list->pushBackDefaultItem();
    // The new item was appended, so it is the last one.
    auto item = _list->getItem(static_cast<int>(_list->getItems().size()) - 1);
    ScreenKit kit(this);
    // The clones share their widget names, so the lookup is tied to this item; otherwise it could
    // reach another channel's button.
    kit.useLayout(item, kLayout);
    auto btn = kit.require<engine::ui::Button>("default_btn");
    auto img = kit.require<engine::ui::ImageView>("btn_img");
    auto title = kit.require<engine::ui::ImageView>("title");
    auto text = kit.require<engine::ui::Text>("title_text");
    const std::string name = plugin->getPluginName();
    // Named by its channel, so each button can be told apart.
    item->setName("pay_item_" + (name.empty() ? std::to_string(index + 1) : name));
    const std::string imgPath = "plugins/" + name + "/btn_img.png";
    const std::string titlePath = "plugins/" + name + "/btn_title.png";
    auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(imgPath) && !files.isFileExist(titlePath)) {
        // No pictures of its own: the button names the channel.
        text->setString(name.empty() ? std::to_string(index + 1) : name);
        img->setVisible(false);
        title->setVisible(false);
    } else {
        img->loadTexture(imgPath);
        title->loadTexture(titlePath);
        text->setString("");
    }
    // The layer owns the button and so its listener; a strong pointer to the layer in there would
    // form a cycle and keep both alive. The plug-in is held weakly too, and a click after either
    // is gone does nothing.
    std::weak_ptr<RechargePayLayer> weak = std::static_pointer_cast<RechargePayLayer>(shared_from_this());
    std::weak_ptr<native::PaymentPlugin> weakPlugin = plugin;
    btn->addClickEventListener([weak, weakPlugin](engine::ui::Widget*) {
        auto self = weak.lock();
        auto p = weakPlugin.lock();
        if (!self || !p) return;
        playClickSound();
        self->createOrder(p);
    });
}

void RechargePayLayer::createOrder(const PayEventMgr::Plugin& plugin) {
    if (_package.is_null() || !plugin) return;
    // The waiting layer goes up before the plug-in is called, because that call may already bring
    // the answer.
    native::WaitingLayer::show(true);
    auto& pay = thePayEventMgr();
    // The opener learns the token first: the plug-in may answer at once.
    if (_started) _started(pay.nextToken());
    const int64_t token = pay.payInPlugin(_package, plugin);
    // Token 0 means that no payment was started. The opener was already given the expected token,
    // so this second call with 0 takes it back: it may see 41 and then 0.
    if (token == 0 && _started) _started(0);
}

void RechargePayLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

void RechargePayLayer::onExit() {
    DialogBase::onExit();
    // Also reached when the layer is removed without a tap on close. After a tap the event goes
    // out twice, at once and again here, so its handlers must bear a repeat.
    sendClosed();
}

void RechargePayLayer::onCloseBtnClick() {
    if (_closing) return;
    // Set before the event is sent, so a handler that calls back into onClose finds the dialog
    // already closing.
    _closing = true;
    sendClosed();
    runCloseAnimationAndRemove(_rootNode);
}

void RechargePayLayer::onClose() {
    // Keeps a repeated call from playing the click sound again during the closing animation.
    if (_closing) return;
    playClickSound();
    onCloseBtnClick();
}

void RechargePayLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // _bg is null when the layout failed to load; a touch is then ignored. Otherwise the touch is
    // compared in the parent's space, where the bounding box lies, and one outside closes the
    // dialog.
    if (!touch || !_bg || !_bg->getParent()) return;
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

}  // namespace hall
