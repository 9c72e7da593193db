/*
 * Lets the user type a nickname or fetch a random one and sends it to the plaza. The end of an
 * edit runs the nickname check, which sets the tip line and enables or disables the sure button.
 * Both requests are answered through hall events registered on entering: a random name fills the
 * box, while the rename answer removes the dialog, shows a tip or, when the needed item is
 * missing, leads to an offer to buy it. Closing unregisters the handlers before the animation
 * starts.
 */
#include "hall/uibehave_3/ui/account/RenameLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/AccountDialogKit.h"
#include "hall/uibehave_3/ui/account/AccountRules.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/MessageBoxLayer.h"
#include "native/ObjectMgr.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"

namespace hall {

void RenameLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/rename_layer.csb");
    _bg = require<engine::ui::Widget>("bg_img");
    require<engine::ui::Widget>("nickname_bg_img");
    _nameBox = AccountDialogKit::makeBox(require<engine::ui::TextField>("nickname_textfield"),
                                         int(AccountRules::kNicknameMaxMeasure),
                                         engine::ui::EditBox::InputMode::SINGLE_LINE, false);
    _nameBox->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
    _diceBtn = require<engine::ui::Button>("dice_btn");
    _sureBtn = require<engine::ui::Button>("sure_btn");
    _tipText = require<engine::ui::Text>("tip_text");
    // The layout's own text is kept before anything overwrites it; checkNickname puts it back once
    // a name passes.
    _defaultTip = _tipText->getString();
    std::weak_ptr<RenameLayer> weak = std::static_pointer_cast<RenameLayer>(shared_from_this());
    // This dialog plays no click sound.
    auto click = [weak](const std::shared_ptr<engine::ui::Widget>& w, void (RenameLayer::*fn)()) {
        w->addClickEventListener([weak, fn](engine::ui::Widget*) {
            if (auto s = weak.lock()) ((*s).*fn)();
        });
    };
    click(_diceBtn, &RenameLayer::onDiceBtnClick);
    click(_sureBtn, &RenameLayer::onSureBtnClick);
    click(require<engine::ui::Button>("cacel_btn"), &RenameLayer::onCancelBtnClick);
    _nameBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox*) {
        auto s = weak.lock();
        if (!s) return;
        AccountDialogKit::liftWhileEditing(s->_rootNode, ev, 75);
        if (ev == "return") {
            s->_bEditClose.editBoxReturned();
            // The name is checked when an edit ends, not on each key, so the tip and the sure
            // button reflect the last finished edit.
            s->checkNickname();
        }
    });
}

void RenameLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
    auto self = std::static_pointer_cast<RenameLayer>(shared_from_this());
    std::weak_ptr<RenameLayer> weak = self;
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_MODIFY_NICKNAME, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->handleModifyNickName(a);
    });
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_RANDOM_NICK_NAME, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->handleRandomNickName(a);
    });
}

// Repeats the unregistering of onClose() for a dialog that leaves another way, such as the removal
// after a successful rename.
void RenameLayer::onExit() {
    if (HallContext::current())
        theHallEventMgr().removeUiHandler(std::static_pointer_cast<RenameLayer>(shared_from_this()));
    DialogBase::onExit();
}

void RenameLayer::checkNickname() {
    // A non-null result is the ClientString key of the tip to show. The sure button then stays off
    // until a later edit passes or a random name answer arrives.
    if (const char* tip = AccountRules::checkNickname(_nameBox->getText())) {
        _tipText->setString(ClientString::get(tip));
        _sureBtn->setEnabled(false);
        return;
    }
    _tipText->setString(_defaultTip);
    _sureBtn->setEnabled(true);
}

void RenameLayer::onDiceBtnClick() {
    // Both buttons are off until the answer: dice so that no second request is started, sure so
    // that the name about to be replaced is not sent.
    _diceBtn->setEnabled(false);
    _sureBtn->setEnabled(false);
    theVeskApiRequestLua().requestRandomNickName();
}

void RenameLayer::handleRandomNickName(const HallEventArgs& a) {
    // Done before anything can return, because a failed answer would otherwise leave both buttons
    // dead.
    _diceBtn->setEnabled(true);
    _sureBtn->setEnabled(true);
    const bool ok = a.has(0) && a.get<bool>(0);
    // Stays empty unless the call succeeded and brought a non-empty string. An answer of (true,
    // "") therefore ends in the same toast as a failed one, and the box keeps its text.
    std::optional<std::string> name;
    if (ok && a.has(1)) {
        const auto& body = a.get<nlohmann::json>(1);
        if (body.is_string() && !body.get<std::string>().empty()) name = body.get<std::string>();
    }
    if (!name) {
        ToastLayer::show(ClientString::get("STRING_CONNECT_FAILED"));
        return;
    }
    _nameBox->setText(*name);
}

void RenameLayer::onSureBtnClick() {
    // Only the empty name is caught here; the other rules act through the disabled button after an
    // edit. The dialog stays open until the answer comes.
    if (_nameBox->getText().empty()) {
        _tipText->setString(ClientString::get("STRING_INPUT_NICKNAME"));
        return;
    }
    native::thePlazaSession().SendModifyNickname(_nameBox->getText());
}

// Uses no instance state, since the message box that calls it may outlive the dialog.
void RenameLayer::offerRenameCard() {
    const auto* proto = native::theObjectMgr().FindItemPrototype(HallConstants::ITEM_RENAME_CARD);
    if (!proto) {
        engine::cclog("RenameLayer: the rename card's prototype is unknown; no purchase is offered");
        ToastLayer::show(ClientString::get("STRING_ITEM_NO_FIND"));
        return;
    }
    auto& registry = engine::ModuleRegistry::instance();
    // The details screen is created by its registered name, so this code needs no header of it but
    // has to ask first whether the name exists.
    const std::string module = "hall.uibehave_3.ui.PropDetailsLayer";
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!registry.exists(module) || !scene) {
        GameClientLibUtil::reportUnavailableScreen("RenameLayer: PropDetailsLayer is not available");
        return;
    }
    // The prototype is passed as a copy, so the new dialog does not depend on the pointer got from
    // the object manager.
    if (auto dlg = registry.create<engine::Node>(module, native::ItemPrototype(*proto))) scene->addChild(dlg);
}

void RenameLayer::handleModifyNickName(const HallEventArgs& a) {
    using namespace native::UserDefine;
    // An answer without a code is treated as a failed rename.
    const int64_t code = a.has(0) ? a.get<int64_t>(0) : int64_t{MODIFY_NICKNAME_ERR_FAILED};
    if (code == MODIFY_NICKNAME_ERR_SUCCESS) {
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RENAME_SUCCESS,
                                           "rename_layer", 0);
        // Keeps the layer alive while it is detached from its parent, which may hold the last
        // other reference.
        auto keep = shared_from_this();
        removeFromParent();
        ToastLayer::show(ClientString::get("MODIFY_NICKNAME_ERR_SUCCESS"));
        return;
    }
    const char* tip = AccountRules::nicknameAnswerTip(code);
    // A code without a tip leaves the dialog as it was, with its old tip line.
    if (!tip) return;
    _tipText->setString(ClientString::get(tip));
    // Only the missing item leads on to the purchase question. The tip is already set by then, and
    // the dialog stays open beneath the box.
    if (code != MODIFY_NICKNAME_ERR_NO_ITEM) return;
    native::MessageBoxLayer::show(ClientString::get("STRING_GET_NICKNAME_CARD"), native::MSGBOX_TYPE_OK_CANCEL,
                                  [](native::MessageBoxLayer& box) {
                                      // The lambda captures nothing, so it can run after the
                                      // dialog is gone. The hall context is checked at the moment
                                      // of the answer, as it may have ended while the box was
                                      // open.
                                      if (box.getResult() == native::MSGBOX_RESULT_OK && HallContext::current())
                                          offerRenameCard();
                                  });
}

void RenameLayer::onCancelBtnClick() {
    onClose();
}

void RenameLayer::onClose() {
    // A second call, for example from an outside touch during the pop-out, must not start the
    // animation again.
    if (_closing) return;
    _closing = true;
    // An answer during the pop-out is not handled any more.
    if (HallContext::current())
        theHallEventMgr().removeUiHandler(std::static_pointer_cast<RenameLayer>(shared_from_this()));
    runCloseAnimationAndRemove(_rootNode);
}

void RenameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    // The touch and the box are both in the parent's coordinates here. If the window spans x from
    // 100 to 500, a touch at x = 80 is outside and the guard is given true; one inside the window
    // gives false.
    if (_bEditClose.closesOn(!_bg->getBoundingBox().containsPoint(local))) onClose();
}

// Registered by name so that other screens can open the dialog through the module registry;
// arguments passed to it are ignored.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.RenameLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return RenameLayer::create(); });

}  // namespace hall
