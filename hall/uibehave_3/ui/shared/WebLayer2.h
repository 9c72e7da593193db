/*
 * Declares a dialog whose frame, placeholder and web view are kept apart: layout passes move the
 * first two, and the private helpers bring the web view and the waiting layer after them.
 */
#pragma once

#include <memory>
#include <string>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class Widget;
class WebView;
}  // namespace engine::ui

namespace native {
class WaitingLayer;
}

namespace hall {

// A framed page with only a close button, whose frame can be sized to the page.
class WebLayer2 : public DialogBase {
public:
    // The z-order show gives the page in the running scene.
    static constexpr int kShowZOrder = 1000;

    static std::shared_ptr<WebLayer2> create() { return DialogBase::create<WebLayer2>(std::nullopt); }
    // Opens a framed page named `name` over the running scene.
    static std::shared_ptr<WebLayer2> show(const std::string& url, float width, float height, const std::string& name);

    void onCreate();
    void loadURL(const std::string& url);
    // Sizes the page area; the frame grows or shrinks by the same amount, up to the window.
    void setWebSize(float width, float height);
    void onCloseBtnClick();
    void onClose() override;
    void onExit() override;

    const std::shared_ptr<engine::ui::WebView>& webView() const { return _webView; }
    const std::shared_ptr<engine::ui::Layout>& frame() const { return _bgLayout; }
    const std::shared_ptr<engine::ui::Widget>& placeholder() const { return _webBg; }
    const std::shared_ptr<native::WaitingLayer>& waitingLayer() const { return _waitingLayer; }

private:
    void followPlaceholder();
    void placeWaitingLayer();
    void removeWaitingLayer();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Layout> _bgLayout;
    std::shared_ptr<engine::ui::ImageView> _bgImg;
    std::shared_ptr<engine::ui::Widget> _webBg;
    std::shared_ptr<engine::ui::Button> _closeBtn;
    // Null when the engine could not make a web view; the dialog then still opens and closes.
    std::shared_ptr<engine::ui::WebView> _webView;
    // Null once the first load has ended or the page has been closed.
    std::shared_ptr<native::WaitingLayer> _waitingLayer;
};

}  // namespace hall
