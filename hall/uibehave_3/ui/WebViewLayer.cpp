#include "hall/uibehave_3/ui/WebViewLayer.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/WebView.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"

namespace hall {

void WebViewLayer::onCreate() {
    _rootNode = engine::CSLoader::createNode("ui/ui_3/webview_layer.csb");
    if (!_rootNode) {
        engine::cclog("WebViewLayer: layout ui/ui_3/webview_layer.csb cannot be loaded");
        return;
    }
    _rootNode->setContentSize(engine::Director::getInstance()->getWinSize());
    engine::ui::Helper::doLayout(_rootNode.get());
    addChild(_rootNode);
    auto* root = _rootNode.get();
    _btnsPanel = GameClientLibUtil::seekChildByName<engine::ui::Layout>(root, "btns_panel");
    _webPanel = GameClientLibUtil::seekChildByName<engine::ui::Layout>(root, "web_panel");
    _closeBtn = GameClientLibUtil::seekChildByName<engine::ui::Button>(root, "close_btn");
    _goBackBtn = GameClientLibUtil::seekChildByName<engine::ui::Button>(root, "goback_btn");
    _goForwardBtn = GameClientLibUtil::seekChildByName<engine::ui::Button>(root, "goforward_btn");
    _reloadBtn = GameClientLibUtil::seekChildByName<engine::ui::Button>(root, "reload_btn");
    _stopBtn = GameClientLibUtil::seekChildByName<engine::ui::Button>(root, "stop_btn");
    _shareBtn = GameClientLibUtil::seekChildByName<engine::ui::Button>(root, "share_btn");

    std::weak_ptr<WebViewLayer> weak = std::static_pointer_cast<WebViewLayer>(shared_from_this());
    const auto wire = [&weak](const std::shared_ptr<engine::ui::Button>& b, void (WebViewLayer::*fn)()) {
        if (!b) return;
        b->addClickEventListener([weak, fn](engine::ui::Widget*) {
            if (auto self = weak.lock()) ((*self).*fn)();
        });
    };
    wire(_closeBtn, &WebViewLayer::onCloseBtnClick);
    wire(_goBackBtn, &WebViewLayer::onGoBackBtnClick);
    wire(_goForwardBtn, &WebViewLayer::onGoForwardBtnClick);
    wire(_reloadBtn, &WebViewLayer::onReloadBtnClick);
    wire(_stopBtn, &WebViewLayer::onStopBtnClick);
    if (_goBackBtn) _goBackBtn->setEnabled(false);
    if (_goForwardBtn) _goForwardBtn->setEnabled(false);
    if (_stopBtn) _stopBtn->setVisible(false);
    if (_reloadBtn) _reloadBtn->setVisible(true);
    if (_shareBtn) _shareBtn->setVisible(false);

    if (!_webPanel) return;
    _webView = engine::ui::WebView::create();
    if (!_webView) return;
    const auto size = _webPanel->getContentSize();
    _webView->setContentSize(size);
    _webView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _webView->setPosition(size.width / 2, size.height / 2);
    _webView->setScalesPageToFit(true);
    _webView->setOnShouldStartLoading([weak](engine::ui::WebView*, const std::string& url) {
        if (!GameClientLibUtil::isWebPageAllowed(url)) return false;
        if (auto self = weak.lock()) {
            if (self->_stopBtn) self->_stopBtn->setVisible(true);
            if (self->_reloadBtn) self->_reloadBtn->setVisible(false);
        }
        return true;
    });
    const auto ended = [weak](engine::ui::WebView*, const std::string&) {
        if (auto self = weak.lock()) self->onLoadEnded();
    };
    _webView->setOnDidFinishLoading(ended);
    _webView->setOnDidFailLoading(ended);
    _webPanel->addChild(_webView);
}

void WebViewLayer::onLoadEnded() {
    if (_stopBtn) _stopBtn->setVisible(false);
    if (_reloadBtn) _reloadBtn->setVisible(true);
    if (!_webView) return;
    if (_goBackBtn) _goBackBtn->setEnabled(_webView->canGoBack());
    if (_goForwardBtn) _goForwardBtn->setEnabled(_webView->canGoForward());
}

void WebViewLayer::loadURL(const std::string& url) {
    if (_webView && !url.empty()) _webView->loadURL(url);
}

void WebViewLayer::onCloseBtnClick() {
    onClose();
}

void WebViewLayer::onGoBackBtnClick() {
    if (_webView && _webView->canGoBack()) _webView->goBack();
}

void WebViewLayer::onGoForwardBtnClick() {
    if (_webView && _webView->canGoForward()) _webView->goForward();
}

void WebViewLayer::onReloadBtnClick() {
    if (_webView) _webView->reload();
}

void WebViewLayer::onStopBtnClick() {
    if (_webView) _webView->stopLoading();
}

void WebViewLayer::onClose() {
    auto keep = shared_from_this();
    if (HallContext::current()) theAudioMgr().playClick();
    if (_webView) _webView->stopLoading();
    removeFromParent();
}

void WebViewLayer::onExit() {
    if (_webView) _webView->stopLoading();
    if (HallContext::current()) theHallEventMgr().removePopUpHandler(getName(), this);
    DialogBase::onExit();
}

}  // namespace hall
