/*
 * Shows an activity taken from the hall config and opens its page in a web view. create() only
 * loads the template; isShowBtn() does the rest once its checks pass, wiring the tap, setting the
 * picture and starting the animation. A tap hands the captured address to onWebActivityBtnClick(),
 * which checks the host before it loads anything.
 */
#include "plugin/veskPluginWebActivity/src/WebActivityBtnLayer.h"

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/base/Log.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/ui/lobby/HallRules.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/AppDelegateBase.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace plugin {

std::shared_ptr<WebActivityBtnLayer> WebActivityBtnLayer::create() {
    auto layer = std::make_shared<WebActivityBtnLayer>();
    layer->init();
    layer->loadTemplate("plugin/ui/top_ani_ui.csb");
    return layer;
}

bool WebActivityBtnLayer::isShowBtn() {
    if (!hall::HallContext::current() || !native::Runtime::current()) return false;
    if (!native::theConfigMgr().GetBoolConfig(hall::ConfigBoolValues::CONFIG_BOOL_SHOW_EXTRA_ACTIVITY)) return false;
    const auto& activity = hall::theConfigMgr().getExtraActivityJson();
    const auto img = activity.find("imgPath");
    const auto url = activity.find("url");
    // The end() tests come first because the later ones dereference the iterators, and is_string()
    // precedes get<std::string>(), which throws on another type.
    if (img == activity.end() || url == activity.end() || !img->is_string() || !url->is_string() ||
        img->get<std::string>().empty() || url->get<std::string>().empty())
        return false;
    std::weak_ptr<WebActivityBtnLayer> weak = std::static_pointer_cast<WebActivityBtnLayer>(shared_from_this());
    // The address is copied into the listener, so a tap opens what was configured when this check
    // ran. The layer is held weakly, and a tap after its end does nothing.
    _btn->addClickEventListener([weak, address = url->get<std::string>()](engine::ui::Widget*) {
        auto self = weak.lock();
        if (!self) return;
        hall::playClickSound();
        self->onWebActivityBtnClick(address);
    });
    _kit.require<engine::Sprite>("img")->setTexture(img->get<std::string>());
    playAnimation();
    return true;
}

void WebActivityBtnLayer::onWebActivityBtnClick(const std::string& url) {
    auto scene = targetScene();
    if (!scene || !native::Runtime::current()) return;
    // The address comes from resource data: only a page of the maker's own
    // https hosts gets the user's placeholders, and never the session key.
    if (!hall::GameClientLibUtil::isWebPageAllowed(url)) {
        engine::cclog("WebActivityBtnLayer: the activity's address is not on an allowed host; no page opens");
        return;
    }
    auto web = hall::WebViewLayer::create();
    // withoutSessionKey() works on the raw address, before replaceUrl() has substituted anything.
    web->loadURL(native::theAppDelegateBase().replaceUrl(hall::HallRules::withoutSessionKey(url)));
    scene->addChild(web);
}

VESK_REGISTER_PLUGIN_BUTTON("WebActivity", WebActivityBtnLayer);

}  // namespace plugin
