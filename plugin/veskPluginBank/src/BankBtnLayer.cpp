/*
 * Builds the bank button and picks one of two ways in on a click. With a remembered password it
 * shows the waiting layer and sends the login to the plaza session; otherwise it opens the login
 * dialog. Either way the more pop-up is then told to close.
 */
#include "plugin/veskPluginBank/src/BankBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "native/ConfigMgr.h"
#include "native/Defines.h"
#include "native/Myself.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace plugin {

std::shared_ptr<BankBtnLayer> BankBtnLayer::create() {
    auto layer = std::make_shared<BankBtnLayer>();
    layer->init();
    layer->loadTemplate("plugin/ui/bottom_normal_ui.csb", "plugin/veskPluginBank/res/bank_btn.png");
    // loadTemplate has to run first, as it sets _btn.
    layer->_kit.wire(layer->_btn, &BankBtnLayer::onBankBtnClick);
    return layer;
}

void BankBtnLayer::onBankBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_BANK_BTN_CLICKED, "hall_scene");
    // The remembered password comes from the secret store through the
    // local user; it goes to the session and nowhere else.
    const bool remembered = native::Runtime::current() &&
                            native::theConfigMgr().GetBoolConfig(hall::ConfigBoolValues::CONFIG_BOOL_RECORD_BANK_PWD) &&
                            !native::theMyself().GetBankPasswd().empty();
    // The runtime is tested first, so without one the native singletons are not reached; an empty
    // password counts as not remembered even when the option is on.
    if (remembered) {
        native::WaitingLayer::show(true);
        native::thePlazaSession().SendLoginBank(native::theMyself().GetBankPasswd(), native::UserDefine::BANK_VERIFY_TYPE_PWD);
    } else {
        openScreen(hallScreen("BankLoginLayer"));
    }
    postMoreBottomClick();
}

VESK_REGISTER_PLUGIN_BUTTON("Bank", BankBtnLayer);

}  // namespace plugin
