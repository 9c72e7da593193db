/*
 * Runs the claim of an owned prize in one dialog whose panels start hidden: the opener shows the
 * tip or the confirmation, and an accepted claim brings up the success panel. On entry it
 * subscribes to the phone and exchange answers, and once the entrance animation ends it shows the
 * cached phone number or asks for it. Submit sends the exchange itself or leaves that to the
 * address form, and both ways come back to the same answer handler. The handlers go before the
 * dialog does, and _closing makes late calls do nothing.
 */
#include "hall/uibehave_3/ui/prizes/BindTipLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/prizes/AddresseeInfoLayer.h"
#include "hall/uibehave_3/ui/account/BindMobileLayer.h"
#include "hall/uibehave_3/ui/prizes/PrizeRules.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;

namespace {

// While a scene change is pending the next scene is taken, because a node added to the outgoing
// scene would go away with it.
std::shared_ptr<engine::Scene> runningScene() {
    auto* director = engine::Director::getInstance();
    return director->getNextScene() ? director->getNextScene() : director->getRunningScene();
}

void loadTitle(const std::shared_ptr<engine::ui::ImageView>& title, const char* path) {
    title->loadTexture(path);
    title->ignoreContentAdaptWithSize(true);
}

}  // namespace

std::shared_ptr<BindTipLayer> BindTipLayer::self() {
    return std::static_pointer_cast<BindTipLayer>(shared_from_this());
}

void BindTipLayer::onCreate(json detail, std::optional<int64_t> prizeId) {
    // Anything other than an object becomes an empty object, so later field lookups always work on
    // an object.
    _detail = detail.is_object() ? std::move(detail) : json::object();
    _prizeId = prizeId;
    _rootNode = loadFullWindowLayout("ui/ui_3/bind_tip_layer.csb");

    _panel = require<engine::ui::Widget>("bind_tip_img");
    auto close = require<engine::ui::Button>("close_btn");
    close->setLocalZOrder(100);
    wire(close, &BindTipLayer::onFinishBtnClick);
    _title = require<engine::ui::ImageView>("title_img");
    _tipPanel = require<engine::ui::Widget>("tip_panel");
    _confirmPanel = require<engine::ui::Widget>("confirm_panel");
    _successPanel = require<engine::ui::Widget>("success_panel");
    // With all three hidden, the opener has to call showTipPanel or showConfirmPanel to give the
    // dialog any content.
    for (const auto& p : {_tipPanel, _confirmPanel, _successPanel}) p->setVisible(false);
    wire(GameClientLibUtil::seekChildByName<engine::ui::Button>(_tipPanel.get(), "bind_btn"),
         &BindTipLayer::onBindBtnClick);
    // The confirmation panel is searched first, and the lookup by require is used only when that
    // finds nothing.
    _submitBtn = GameClientLibUtil::seekChildByName<engine::ui::Button>(_confirmPanel.get(), "submit_btn");
    if (!_submitBtn) _submitBtn = require<engine::ui::Button>("submit_btn");
    wire(_submitBtn, &BindTipLayer::onSubmitBtnClick);
    _phoneText = GameClientLibUtil::seekChildByName<engine::ui::Text>(_confirmPanel.get(), "phone_text");
    if (!_phoneText) _phoneText = require<engine::ui::Text>("phone_text");
    _phoneText->setVisible(false);
    wire(GameClientLibUtil::seekChildByName<engine::ui::Button>(_successPanel.get(), "finish_btn"),
         &BindTipLayer::onFinishBtnClick);
    auto record = require<engine::ui::Widget>("record_text");
    record->setTouchEnabled(true);
    wire(record, &BindTipLayer::onRecordTextClick);

    // The prize fields are filled only when both the detail and the id are known; without an id
    // onSubmitBtnClick returns at once too.
    if (!_detail.empty() && _prizeId) {
        const std::string name = PrizeRules::textField(_detail, "PrizeName");
        for (const auto& panel : {_confirmPanel, _successPanel}) {
            if (auto t = GameClientLibUtil::seekChildByName<engine::ui::Text>(panel.get(), "name_text")) {
                t->setString(name);
            }
        }
        if (auto n = GameClientLibUtil::seekChildByName<engine::ui::Text>(_confirmPanel.get(), "number_text")) {
            n->setString(PrizeRules::textField(_detail, "PrizeNum"));
        }
    }
}

// Does not hide the confirmation panel, so a dialog should be opened with either this or
// showConfirmPanel, not both.
void BindTipLayer::showTipPanel() {
    loadTitle(_title, "images/Exchange/tip_title.png");
    _tipPanel->setVisible(true);
}

void BindTipLayer::showConfirmPanel() {
    loadTitle(_title, "images/Exchange/confirm_title.png");
    _confirmPanel->setVisible(true);
}

void BindTipLayer::showSuccessPanel() {
    loadTitle(_title, "images/Exchange/exhcange_title.png");
    _confirmPanel->setVisible(false);
    _successPanel->setVisible(true);
}

void BindTipLayer::onEnter() {
    DialogBase::onEnter();
    // _entered stops a second onEnter from subscribing twice; removeHandlers clears it, so a
    // dialog that left and enters again subscribes anew.
    if (!_entered && HallContext::current()) {
        _entered = true;
        auto s = self();
        auto& bus = theHallEventMgr();
        bus.listenForAnswer(HallEventType::EVENT_GET_BIND_MOBILE, s, &BindTipLayer::onBindMobileAnswer);
        bus.listenForAnswer(HallEventType::EVENT_PRIZE_ECHANGE, s, &BindTipLayer::onPrizeExchangeAnswer);
    }
    // The animation may outlive the dialog, so its callback holds only a weak pointer and checks
    // _closing before it acts.
    std::weak_ptr<BindTipLayer> weak = self();
    showEnterAnimation(_rootNode, [weak] {
        auto t = weak.lock();
        if (!t || t->_closing || !HallContext::current()) return;
        if (theHallDataMgr().mobilePhone) {
            t->showPhone();
        } else {
            theVeskApiRequestLua().requestGetBindMobile();
        }
    });
}

void BindTipLayer::onEnterTransitionFinish() {}

void BindTipLayer::showPhone() {
    if (!HallContext::current() || !theHallDataMgr().mobilePhone) return;
    _phoneText->setString(*theHallDataMgr().mobilePhone);
    _phoneText->setVisible(true);
}

// A failed answer disables submit for the rest of this dialog. A successful answer without a
// number leaves submit usable and the phone text hidden.
void BindTipLayer::onBindMobileAnswer(bool ok, const json& answer) {
    if (_closing) return;
    if (!PrizeRules::succeeded(ok, answer)) {
        _phoneRefused = true;
        _submitBtn->setEnabled(false);
        return;
    }
    const std::string number = PrizeRules::textField(answer, "MobileNum");
    if (number.empty()) return;
    // A number already cached is kept, while the text below shows the number from this answer.
    if (!theHallDataMgr().mobilePhone) theHallDataMgr().mobilePhone = number;
    _phoneText->setString(number);
    _phoneText->setVisible(true);
}

void BindTipLayer::setRequestOpen(bool open) {
    _requestOpen = open;
    // Both conditions must allow the button: with _phoneRefused true, setRequestOpen(false) gives
    // true && false, so the end of a request does not re-enable it.
    _submitBtn->setEnabled(!open && !_phoneRefused);
}

void BindTipLayer::onBindBtnClick() {
    auto scene = runningScene();
    // The dialog may be destroyed once removeNow returns, so what follows uses only the local
    // scene and no member.
    removeNow();
    if (scene) scene->addChild(BindMobileLayer::create());
}

void BindTipLayer::onSubmitBtnClick() {
    if (!_prizeId || _requestOpen || _closing || !HallContext::current()) return;
    // A missing PrizeType does not equal Goods, so such a prize takes the direct claim below.
    if (PrizeRules::intField(_detail, "PrizeType") == PrizeRules::Goods) {
        auto form = AddresseeInfoLayer::create(*_prizeId);
        form->showWithPrize();
        std::weak_ptr<BindTipLayer> weak = self();
        // The form sends the claim and goes; the answer comes back here.
        form->setOnSent([weak] {
            if (auto t = weak.lock()) t->setRequestOpen(true);
        });
        addChild(form);
        return;
    }
    setRequestOpen(true);
    _waiting = native::WaitingLayer::create();
    if (_waiting) {
        _waiting->setAnchorPoint({0, 0});
        // The window origin is converted into the panel's space, so the indicator starts at the
        // window corner and not at the panel's.
        _waiting->setPosition(_panel->convertToNodeSpace({0, 0}));
        _panel->addChild(_waiting, 10);
    }
    theVeskApiRequestLua().requestPrizeExchange(*_prizeId);
}

// There are three ends: a failed request leaves the dialog open with submit released for another
// try, a refused claim shows the message and removes the dialog, and an accepted one goes on to
// the success panel. After a goods claim _waiting is null, because the form sent the request.
void BindTipLayer::onPrizeExchangeAnswer(bool ok, const json& answer) {
    if (_closing) return;
    if (_waiting) _waiting->removeFromParent();
    _waiting.reset();
    setRequestOpen(false);
    if (!ok) {
        ToastLayer::show(ClientString::get("STRING_REQUEST_AWARD_FAID"));
        return;
    }
    if (!PrizeRules::succeeded(ok, answer)) {
        const std::string message = PrizeRules::messageOf(answer);
        ToastLayer::show(!message.empty() ? message : ClientString::get("STRING_REQUEST_AWARD_FAID"));
        removeNow();
        return;
    }
    // Only a claim that went through changes the owned prizes.
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_EXCHANGE_PRIZE_SUCCEED);
    showSuccessPanel();
}

void BindTipLayer::onRecordTextClick() {
    // Holds the object through its own removal; the event goes out after this dialog has
    // unsubscribed.
    auto keep = self();
    removeNow();
    if (HallContext::current()) theHallEventMgr().sendUiHandler(HallEventType::EVENT_EXCHANGE_RECORD_TEXT_CLICKED);
}

void BindTipLayer::onFinishBtnClick() {
    close();
}

void BindTipLayer::onClose() {
    if (_closing) return;
    playClickSound();
    close();
}

// May be called repeatedly: removeNow, close and onExit all use it, and only the first call after
// an entry unsubscribes.
void BindTipLayer::removeHandlers() {
    if (!_entered) return;
    _entered = false;
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
}

void BindTipLayer::removeNow() {
    if (_closing) return;
    _closing = true;
    // The parent may hold the last reference, so this one keeps the object alive until the
    // function ends.
    auto keep = self();
    removeHandlers();
    removeFromParent();
}

// The animated counterpart of removeNow. Handlers and indicator go first, so no answer reaches the
// dialog while it animates out.
void BindTipLayer::close() {
    if (_closing) return;
    _closing = true;
    removeHandlers();
    if (_waiting) _waiting->removeFromParent();
    _waiting.reset();
    runCloseAnimationAndRemove(_rootNode);
}

// Covers a removal that went through neither close nor removeNow, such as the end of the whole
// scene.
void BindTipLayer::onExit() {
    removeHandlers();
    DialogBase::onExit();
}

// Argument 0 is the detail and argument 1 the prize id. A missing id, 0 or a negative one becomes
// nullopt, for example 0 > 0 is false, and submit then does nothing.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.BindTipLayer", engine::Node, [](const engine::ModuleArgs& a) {
    const int64_t prizeId = engine::moduleArg<int64_t>(a, 1, 0);
    return BindTipLayer::create(engine::moduleArg<nlohmann::json>(a, 0),
                                prizeId > 0 ? std::optional<int64_t>(prizeId) : std::nullopt);
});

}  // namespace hall
