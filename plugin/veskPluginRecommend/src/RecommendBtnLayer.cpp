/*
 * Drives the invite-code button and its dot from state kept in HallDataMgr, so a new button can
 * reuse an earlier answer. onEnter() subscribes to the check event and the request waits until the
 * transition has finished, so the handler is in place before the answer. The answer is stored
 * first and then drawn by showTip(); a tap reads the same flag to choose between toast and dialog.
 */
#include "plugin/veskPluginRecommend/src/RecommendBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace plugin {

std::shared_ptr<RecommendBtnLayer> RecommendBtnLayer::create() {
    auto layer = std::make_shared<RecommendBtnLayer>();
    layer->init();
    layer->loadTemplate("plugin/ui/bottom_tip_ui.csb", "plugin/veskPluginRecommend/res/recommend_btn.png");
    layer->_tip = layer->_kit.require<engine::Node>("tip_flag_img");
    // Stays hidden until showTip() has an answer to draw.
    layer->_tip->setVisible(false);
    layer->_kit.wire(layer->_btn, &RecommendBtnLayer::onRecommendBtnClick);
    return layer;
}

bool RecommendBtnLayer::isShowBtn() {
    return native::Runtime::current() &&
           !native::theConfigMgr().HasSwitchOption(hall::HallConstants::SWITCH_OPT_RECOMMEND);
}

bool RecommendBtnLayer::tipShown() const { return _tip->isVisible(); }

void RecommendBtnLayer::showTip() {
    // The flag has three states: unset hides the dot, false shows it, true hides it. has_value()
    // goes first because dereferencing an empty optional is undefined.
    const auto& bound = hall::theHallDataMgr().bindedInviteCode;
    _tip->setVisible(bound.has_value() && !*bound);
}

void RecommendBtnLayer::onEnter() {
    PluginBtnLayer::onEnter();
    if (!hall::HallContext::current()) return;
    // The handler holds the layer weakly, so it does not extend the layer's life and does nothing
    // once the layer is gone.
    std::weak_ptr<RecommendBtnLayer> weak = std::static_pointer_cast<RecommendBtnLayer>(shared_from_this());
    hall::theHallEventMgr().registerUiHandler(hall::HallEventType::EVENT_CHECK_BIND_INVITE_CODE, shared_from_this(),
                                              [weak](const hall::HallEventArgs& args) {
                                                  if (auto self = weak.lock()) self->onCheckBindInviteCode(args);
                                              });
}

void RecommendBtnLayer::onEnterTransitionDidFinish() {
    PluginBtnLayer::onEnterTransitionDidFinish();
    if (!hall::HallContext::current()) return;
    auto& data = hall::theHallDataMgr();
    // Asks only when nothing is known; a flag already set, even to false, is drawn without a new
    // request.
    if (data.inviteCodeInfo.is_null() && !data.bindedInviteCode) {
        hall::theVeskApiRequestLua().requestCheckBindInviteCode();
    } else {
        showTip();
    }
}

void RecommendBtnLayer::onExit() {
    if (hall::HallContext::current()) hall::theHallEventMgr().removeUiHandler(shared_from_this());
    PluginBtnLayer::onExit();
}

void RecommendBtnLayer::onCheckBindInviteCode(const hall::HallEventArgs& args) {
    auto& data = hall::theHallDataMgr();
    const bool ok = args.has(0) && args.get<bool>(0);
    data.inviteCodeInfo = ok && args.has(1) ? args.get<nlohmann::json>(1) : nlohmann::json();
    // A failed check counts as not bound, so the dot invites the user to bind.
    const auto& info = data.inviteCodeInfo;
    // {"IsSuccess": false} gives true and hides the dot, while {"IsSuccess": true}, a missing key
    // or a null record gives false and shows it.
    const bool bound = info.is_object() && info.contains("IsSuccess") && info["IsSuccess"] == false;
    data.bindedInviteCode = bound;
    showTip();
}

void RecommendBtnLayer::onRecommendBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_INVITE, "game_box_hall_scene");
    // An unset flag counts as not bound here, so the dialog can open before a check has answered.
    if (hall::HallContext::current() && hall::theHallDataMgr().bindedInviteCode.value_or(false)) {
        hall::ToastLayer::show(hall::ClientString::get("STRING_BINDED_INVITE_CODE"));
    } else {
        openScreen(hallScreen("InviteCodeLayer"));
    }
    postMoreBottomClick();
}

VESK_REGISTER_PLUGIN_BUTTON("Recommend", RecommendBtnLayer);

}  // namespace plugin
