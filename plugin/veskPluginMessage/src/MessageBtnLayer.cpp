/*
 * Opens the message screen and keeps a tip flag on the button up to date. refreshTip() is the one
 * place that decides the flag, from the last click date and the mail count. It runs on creation,
 * after the enter transition, after a click and on the unread-count event, whose handler lives
 * from onEnter() to onExit().
 */
#include "plugin/veskPluginMessage/src/MessageBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace plugin {

namespace {
bool showMessage() {
    return native::Runtime::current() &&
           native::theConfigMgr().GetBoolConfig(hall::ConfigBoolValues::CONFIG_BOOL_SHOW_MESSAGE);
}
}  // namespace

std::shared_ptr<MessageBtnLayer> MessageBtnLayer::create() {
    auto layer = std::make_shared<MessageBtnLayer>();
    layer->init();
    layer->loadTemplate("plugin/ui/bottom_tip_ui.csb", "plugin/veskPluginMessage/res/message_btn.png");
    layer->_tip = layer->_kit.require<engine::Node>("tip_flag_img");
    // This button alone makes no click sound.
    std::weak_ptr<MessageBtnLayer> weak = layer;
    // The layer holds the button and the button holds this closure, so a strong pointer here would
    // form a cycle and keep the layer alive.
    layer->_btn->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) self->onMessageBtnClick();
    });
    layer->refreshTip();
    return layer;
}

bool MessageBtnLayer::isShowBtn() { return showMessage(); }

bool MessageBtnLayer::tipShown() const { return _tip->isVisible(); }

void MessageBtnLayer::refreshTip() {
    if (!hall::HallContext::current()) {
        _tip->setVisible(false);
        return;
    }
    // Either reason is enough. With 3 mails the flag shows even if today's date is stored; with 0
    // mails it shows until the stored date equals today's.
    _tip->setVisible(hall::theConfigMgr()._lastMessageClickDate != today() || hall::theHallDataMgr().mailCount != 0);
}

void MessageBtnLayer::onEnter() {
    PluginBtnLayer::onEnter();
    if (!hall::HallContext::current()) return;
    std::weak_ptr<MessageBtnLayer> weak = std::static_pointer_cast<MessageBtnLayer>(shared_from_this());
    hall::theHallEventMgr().registerUiHandler(hall::HallEventType::EVENT_UNREAD_LETTER_COUNT, shared_from_this(),
                                              [weak](const hall::HallEventArgs&) {
                                                  auto self = weak.lock();
                                                  // While the message option is off, the event leaves
                                                  // the flag as it was.
                                                  if (self && showMessage()) self->refreshTip();
                                              });
}

void MessageBtnLayer::onEnterTransitionDidFinish() {
    PluginBtnLayer::onEnterTransitionDidFinish();
    // The date or the count may have changed since create(), so the flag is worked out again once
    // the button is on screen.
    refreshTip();
}

void MessageBtnLayer::onExit() {
    if (hall::HallContext::current()) hall::theHallEventMgr().removeUiHandler(shared_from_this());
    PluginBtnLayer::onExit();
}

void MessageBtnLayer::onMessageBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_MESSAGE, "hall_scene");
    openScreen(hallScreen("MessageLayer"));
    postMoreBottomClick();
    refreshTip();
}

VESK_REGISTER_PLUGIN_BUTTON("Message", MessageBtnLayer);

}  // namespace plugin
