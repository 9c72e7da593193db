/*
 * Shows one web page inside a frame that can be sized to it, with a waiting layer over it until
 * the first load ends. onCreate builds the frame and lays the web view over a placeholder widget
 * from the layout; setWebSize resizes the frame, and the web view and waiting layer are then
 * placed again. show does the whole opening: it makes the page, names it, sizes it from its
 * arguments or from the url, starts the load and adds it to the running scene. The web view may be
 * null, so each use checks it first.
 */
#include "hall/uibehave_3/ui/shared/WebLayer2.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/WebView.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/WaitingLayer.h"

namespace hall {

void WebLayer2::onCreate() {
    _rootNode = loadLayout("ui/web_ui.csb");
    auto* root = _rootNode.get();
    _bgLayout = require<engine::ui::Layout>("bg_panel");
    _bgImg = require<engine::ui::ImageView>("bg_img");
    _webBg = require<engine::ui::Widget>("web_bg");
    _closeBtn = require<engine::ui::Button>("close_btn");
    wire(_closeBtn, &WebLayer2::onCloseBtnClick);
    // The web view belongs to this layer and keeps the callbacks below, so a strong pointer in
    // them would form a cycle and the layer would never be freed.
    std::weak_ptr<WebLayer2> weak = std::static_pointer_cast<WebLayer2>(shared_from_this());

    _webView = engine::ui::WebView::create();
    if (_webView) {
        _webView->setAnchorPoint(_webBg->getAnchorPoint());
        _webView->setPosition(_webBg->getPosition());
        _webView->setContentSize(_webBg->getContentSize());
        _webView->setName("web_view");
        // Each address the page wants to open is put to the allow check first; false stops that
        // load.
        _webView->setOnShouldStartLoading(
            [](engine::ui::WebView*, const std::string& url) { return GameClientLibUtil::isWebPageAllowed(url); });
        // Used for success and failure alike, so a page that fails to load does not leave the
        // waiting layer up for good. A later load ends here too and finds the waiting layer
        // already gone.
        const auto ended = [weak](engine::ui::WebView*, const std::string&) {
            auto self = weak.lock();
            if (!self) return;
            self->removeWaitingLayer();
            if (self->_webView) self->_webView->setVisible(true);
        };
        _webView->setOnDidFinishLoading(ended);
        _webView->setOnDidFailLoading(ended);
        _webView->setScalesPageToFit(true);
        // Hidden until the first load ends; the callback above shows it, and nothing hides it
        // again afterwards.
        _webView->setVisible(false);
        _bgImg->addChild(_webView);
    }

    const auto win = engine::Director::getInstance()->getWinSize();
    _rootNode->setContentSize(win);
    engine::ui::Helper::doLayout(root);
    const auto s = _bgLayout->getContentSize();
    // The frame is cut to the window on each axis by itself: a frame of 1000 by 700 in a window of
    // 960 by 800 becomes 960 by 700. The second layout pass then fits the frame's children to the
    // new size.
    _bgLayout->setContentSize(engine::Size(std::min(s.width, win.width), std::min(s.height, win.height)));
    engine::ui::Helper::doLayout(_bgLayout.get());
    addChild(_rootNode);
    // Has to come after both layout passes, as the position and size given to the web view above
    // were those from before them.
    followPlaceholder();

    _waitingLayer = native::WaitingLayer::create();
    if (_waitingLayer) {
        _waitingLayer->setAnchorPoint(engine::Vec2(0, 0));
        _bgImg->addChild(_waitingLayer, 10);
        placeWaitingLayer();
    }
    _closeBtn->setLocalZOrder(100);
}

// The engine's web view is a plain node without a layout component of its
// own, so it takes the placeholder's place after every layout pass instead.
void WebLayer2::followPlaceholder() {
    if (!_webView) return;
    _webView->setAnchorPoint(_webBg->getAnchorPoint());
    _webView->setPosition(_webBg->getPosition());
    _webView->setContentSize(_webBg->getContentSize());
}

// Finds the point of _bgImg's space that lies over the window's origin, so the waiting layer
// starts at the window's corner and not at the image's. When the frame changes size that point can
// move, which is why setWebSize calls this again.
void WebLayer2::placeWaitingLayer() {
    if (!_waitingLayer) return;
    _waitingLayer->setPosition(_bgImg->convertToNodeSpace(engine::Vec2(0, 0)));
}

void WebLayer2::removeWaitingLayer() {
    if (!_waitingLayer) return;
    _waitingLayer->removeFromParent();
    _waitingLayer.reset();
}

void WebLayer2::loadURL(const std::string& url) {
    if (_webView && !url.empty()) _webView->loadURL(url);
}

// Takes the size wanted for the page, not for the frame, and keeps the margins between the two.
// With a frame of 640 by 480 around a page area of 600 by 400 the margins are 40 and 80, so a page
// of 800 by 500 gives a frame of 840 by 580.
void WebLayer2::setWebSize(float width, float height) {
    // Written as a negated test so that NaN is turned away along with zero and negative sizes.
    if (!(width > 0 && height > 0)) return;
    const auto current = _webBg->getContentSize();
    if (current.width == width && current.height == height) return;
    const auto frame = _bgLayout->getContentSize();
    const float marginW = frame.width - current.width;
    const float marginH = frame.height - current.height;
    const auto win = engine::Director::getInstance()->getWinSize();
    // The frame stays as it is when both sides would reach the window. If only one does, that side
    // is cut to the window below.
    if (width + marginW >= win.width && height + marginH >= win.height) return;
    _bgLayout->setContentSize(
        engine::Size(std::min(win.width, width + marginW), std::min(win.height, height + marginH)));
    engine::ui::Helper::doLayout(_bgLayout.get());
    followPlaceholder();
    placeWaitingLayer();
}

void WebLayer2::onCloseBtnClick() {
    onClose();
}

void WebLayer2::onClose() {
    // Leaving the parent may drop the last reference to this layer; the local one keeps it alive
    // until the method returns.
    auto keep = shared_from_this();
    removeWaitingLayer();
    if (_webView) _webView->stopLoading();
    removeFromParent();
}

// Stops the load here as well, for a layer that is taken off its parent without onClose. The
// handler is removed under the layer's name, so the name given in show must not change while the
// page is open.
void WebLayer2::onExit() {
    if (_webView) _webView->stopLoading();
    if (HallContext::current()) theHallEventMgr().removePopUpHandler(getName(), this);
    DialogBase::onExit();
}

std::shared_ptr<WebLayer2> WebLayer2::show(const std::string& url, float width, float height, const std::string& name) {
    auto page = create();
    page->setName(name);
    const auto cx = url.find("cx="), cy = url.find("cy=");
    if (cx != std::string::npos && cy != std::string::npos) {
        // Parsing starts at whichever of the two keys stands first in the url, so their order does
        // not matter.
        const auto pairs = GameClientLibUtil::parseKeyValueString(std::string_view(url).substr(std::min(cx, cy)));
        // A positive width or height from the caller wins over the numbers in the url.
        if (width <= 0 && height <= 0) {
            const auto number = [&pairs](const char* key, float fallback) {
                auto it = pairs.find(key);
                if (it == pairs.end()) return fallback;
                try {
                    size_t used = 0;
                    // std::stof stops at the first character that does not fit and reports how
                    // many it read. For "800px" that is 3 of 5, so the value is refused and the
                    // fallback stands; text without a number, or one out of range, throws and ends
                    // the same way.
                    const float v = std::stof(it->second, &used);
                    // "inf" and "nan" read as numbers too; a page size is neither.
                    return used == it->second.size() && std::isfinite(v) ? v : fallback;
                } catch (const std::exception&) {
                    return fallback;
                }
            };
            width = number("cx", width);
            height = number("cy", height);
        }
        page->setWebSize(width, height);
    }
    page->loadURL(url);
    if (auto scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(page, kShowZOrder);
    return page;
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.WebLayer2", engine::Node,
                     [](const engine::ModuleArgs&) { return WebLayer2::create(); });

}  // namespace hall
