/*
 * Keeps a browser-like history and runs every navigation through start, which applies the
 * allow-list, then the script scheme, then the should-start callback. The history or index changes
 * after start has accepted the address, so a refused navigation leaves the current page in place.
 * A load stays open until finishLoading, failLoading or stopLoading clears the flag.
 */
#include "engine/ui/WebView.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"

namespace engine::ui {

namespace {
std::mutex& allowMutex() {
    static std::mutex m;
    return m;
}
WebView::AllowList& allowList() {
    static WebView::AllowList a;
    return a;
}
}  // namespace

bool WebView::isSupported() {
    return Device::hasWebView();
}

std::shared_ptr<WebView> WebView::create() {
    if (!isSupported()) return nullptr;
    auto view = std::make_shared<WebView>();
    return view->init() ? view : nullptr;
}

void WebView::setAllowList(AllowList allow) {
    std::lock_guard<std::mutex> lock(allowMutex());
    allowList() = std::move(allow);
}

WebView::WebView() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

std::string WebView::currentURL() const {
    if (_index < 0) return {};
    return _history[static_cast<size_t>(_index)];
}

// Runs the checks every navigation goes through; true when the load starts.
bool WebView::start(const std::string& url) {
    // The predicate is copied under the lock and called outside it, so it may itself call
    // setAllowList without deadlocking.
    AllowList allow;
    {
        std::lock_guard<std::mutex> lock(allowMutex());
        allow = allowList();
    }
    if (allow && !allow(url)) {
        cclog("WebView: address not allowed: " + maskUrl(url));
        if (_onDidFail) _onDidFail(this, url);
        return false;
    }
    if (!_jsScheme.empty() && url.rfind(_jsScheme + "://", 0) == 0) {
        if (_onJS) _onJS(this, url);
        return false;
    }
    // A veto here is silent, unlike an allow-list refusal, which reports a failure.
    if (_onShouldStart && !_onShouldStart(this, url)) return false;
    _loading = true;
    _loadingURL = url;
    _loads.push_back(url);
    return true;
}

void WebView::loadURL(const std::string& url) {
    if (url.empty()) return;
    if (!start(url)) return;
    // A new page drops the pages one could have gone forward to.
    _history.resize(static_cast<size_t>(_index + 1));
    // With pages A, B, C and the index at A, loading D leaves A, D and index 1.
    _history.push_back(url);
    _index = static_cast<int>(_history.size()) - 1;
}

void WebView::reload() {
    if (_index < 0) return;
    start(currentURL());
}

void WebView::stopLoading() {
    // No callback fires, and a later finishLoading or failLoading does nothing.
    _loading = false;
}

void WebView::goBack() {
    if (!canGoBack()) return;
    if (start(_history[static_cast<size_t>(_index - 1)])) --_index;
}

void WebView::goForward() {
    if (!canGoForward()) return;
    if (start(_history[static_cast<size_t>(_index + 1)])) ++_index;
}

void WebView::finishLoading() {
    if (!_loading) return;
    // Cleared before the callback, so a load started inside it stays marked as loading.
    _loading = false;
    if (_onDidFinish) _onDidFinish(this, _loadingURL);
}

void WebView::failLoading() {
    if (!_loading) return;
    _loading = false;
    if (_onDidFail) _onDidFail(this, _loadingURL);
}

}  // namespace engine::ui
