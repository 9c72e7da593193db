/*
 * Runs a small browser: the buttons of the bar act on one web view, and the web view's load
 * callbacks set the state of the buttons. When an allowed load starts, stop takes the place of
 * reload; when it ends, well or badly, onLoadEnded swaps them back and asks the web view afresh
 * whether it can go back or forward. Both ways of closing meet in close, and onExit does the final
 * clean-up.
 */
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"

#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/WebView.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"

namespace hall {

void WebViewLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/webview_layer.csb");
    _btnsPanel = require<engine::ui::Layout>("btns_panel");
    _webPanel = require<engine::ui::Layout>("web_panel");
    _closeBtn = require<engine::ui::Button>("close_btn");
    _goBackBtn = require<engine::ui::Button>("goback_btn");
    _goForwardBtn = require<engine::ui::Button>("goforward_btn");
    _reloadBtn = require<engine::ui::Button>("reload_btn");
    _stopBtn = require<engine::ui::Button>("stop_btn");
    _shareBtn = require<engine::ui::Button>("share_btn");
    wire(_closeBtn, &WebViewLayer::onCloseBtnClick);
    wire(_goBackBtn, &WebViewLayer::onGoBackBtnClick);
    wire(_goForwardBtn, &WebViewLayer::onGoForwardBtnClick);
    wire(_reloadBtn, &WebViewLayer::onReloadBtnClick);
    wire(_stopBtn, &WebViewLayer::onStopBtnClick);
    // The state before any page is loaded: no history, and reload shown in place of stop.
    _goBackBtn->setEnabled(false);
    _goForwardBtn->setEnabled(false);
    _stopBtn->setVisible(false);
    _reloadBtn->setVisible(true);
    _shareBtn->setVisible(false);

    std::weak_ptr<WebViewLayer> weak = std::static_pointer_cast<WebViewLayer>(shared_from_this());
    _webView = engine::ui::WebView::create();
    // The buttons are wired by now and their handlers check _webView, so the dialog still works as
    // an empty window that can be closed.
    if (!_webView) return;
    const auto size = _webPanel->getContentSize();
    _webView->setContentSize(size);
    _webView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // With its anchor in the middle the web view sits at half the panel's size and so fills it: a
    // panel of 1200 by 600 puts it at 600, 300.
    _webView->setPosition(size.width / 2, size.height / 2);
    _webView->setScalesPageToFit(true);
    _webView->setOnShouldStartLoading([weak](engine::ui::WebView*, const std::string& url) {
        // A refused address returns before the buttons are touched, so stop does not appear for a
        // load that never starts.
        if (!GameClientLibUtil::isWebPageAllowed(url)) return false;
        if (auto self = weak.lock()) {
            self->_stopBtn->setVisible(true);
            self->_reloadBtn->setVisible(false);
        }
        return true;
    });
    // Held weakly because this layer owns the web view that stores the callback.
    const auto ended = [weak](engine::ui::WebView*, const std::string&) {
        if (auto self = weak.lock()) self->onLoadEnded();
    };
    _webView->setOnDidFinishLoading(ended);
    _webView->setOnDidFailLoading(ended);
    _webPanel->addChild(_webView);
}

void WebViewLayer::onLoadEnded() {
    _stopBtn->setVisible(false);
    _reloadBtn->setVisible(true);
    if (!_webView) return;
    _goBackBtn->setEnabled(_webView->canGoBack());
    _goForwardBtn->setEnabled(_webView->canGoForward());
}

void WebViewLayer::loadURL(const std::string& url) {
    if (_webView && !url.empty()) _webView->loadURL(url);
}

void WebViewLayer::onCloseBtnClick() {
    // The button has played its click.
    close();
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

// Plays the click itself, since this close does not come from the close button, which has its own.
void WebViewLayer::onClose() {
    playClickSound();
    close();
}

void WebViewLayer::close() {
    // Keeps the layer alive through the removal, which may drop its last other reference.
    auto keep = shared_from_this();
    if (_webView) _webView->stopLoading();
    removeFromParent();
}

void WebViewLayer::onExit() {
    if (_webView) _webView->stopLoading();
    // The context is checked first because the event manager belongs to a running hall.
    if (_openedByPopUpQueue && HallContext::current()) theHallEventMgr().removePopUpHandler(getName(), this);
    DialogBase::onExit();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.WebViewLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return WebViewLayer::create(); });

}  // namespace hall
