#pragma once

#include <memory>
#include <string>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class Button;
class Layout;
class WebView;
}  // namespace engine::ui

namespace hall {

// The in-app browser: a full-window dialog with a button bar around the page.
class WebViewLayer : public DialogBase {
public:
    static std::shared_ptr<WebViewLayer> create() { return DialogBase::create<WebViewLayer>(std::nullopt); }

    void onCreate();
    void loadURL(const std::string& url);
    // A page opened by a screen of its own (not by the daily pop-up queue)
    // reports nothing to the queue when it closes.
    void setOpenedByPopUpQueue(bool on) { _openedByPopUpQueue = on; }
    void onClose() override;
    void onExit() override;

    void onCloseBtnClick();
    void onGoBackBtnClick();
    void onGoForwardBtnClick();
    void onReloadBtnClick();
    void onStopBtnClick();

    const std::shared_ptr<engine::ui::WebView>& webView() const { return _webView; }
    const std::shared_ptr<engine::ui::Button>& goBackBtn() const { return _goBackBtn; }
    const std::shared_ptr<engine::ui::Button>& goForwardBtn() const { return _goForwardBtn; }
    const std::shared_ptr<engine::ui::Button>& reloadBtn() const { return _reloadBtn; }
    const std::shared_ptr<engine::ui::Button>& stopBtn() const { return _stopBtn; }
    const std::shared_ptr<engine::ui::Button>& shareBtn() const { return _shareBtn; }

private:
    void onLoadEnded();
    bool _openedByPopUpQueue = true;
    void close();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Layout> _btnsPanel;
    std::shared_ptr<engine::ui::Layout> _webPanel;
    std::shared_ptr<engine::ui::Button> _closeBtn, _goBackBtn, _goForwardBtn, _reloadBtn, _stopBtn, _shareBtn;
    std::shared_ptr<engine::ui::WebView> _webView;
};

}  // namespace hall
