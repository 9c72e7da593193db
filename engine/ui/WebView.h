#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Node.h"

namespace engine::ui {

// The platform web view, a node of the scene graph, present on Android,
// iPhone and iPad only: create() gives nothing elsewhere. This build has no
// browser engine; the view keeps its history and loads, and a test (or a
// port's browser) ends each load with finishLoading() or failLoading().
class WebView : public Node {
public:
    using ShouldStartLoading = std::function<bool(WebView* sender, const std::string& url)>;
    using LoadNotice = std::function<void(WebView* sender, const std::string& url)>;
    // Decides, before any callback, whether an address may be loaded at all.
    using AllowList = std::function<bool(const std::string& url)>;

    static std::shared_ptr<WebView> create();
    static bool isSupported();

    // The process-wide allow-list; an empty one allows every address.
    static void setAllowList(AllowList allow);

    WebView();
    ~WebView() override = default;

    void loadURL(const std::string& url);
    void reload();
    void stopLoading();
    bool canGoBack() const { return _index > 0; }
    bool canGoForward() const { return _index + 1 < static_cast<int>(_history.size()); }
    void goBack();
    void goForward();
    void setScalesPageToFit(bool scales) { _scalesPageToFit = scales; }
    bool getScalesPageToFit() const { return _scalesPageToFit; }

    // Addresses with this scheme are not loaded: they go to the JS callback.
    void setJavascriptInterfaceScheme(const std::string& scheme) { _jsScheme = scheme; }
    void evaluateJS(const std::string& js) { _evaluated.push_back(js); }

    void setOnShouldStartLoading(ShouldStartLoading cb) { _onShouldStart = std::move(cb); }
    void setOnDidFinishLoading(LoadNotice cb) { _onDidFinish = std::move(cb); }
    void setOnDidFailLoading(LoadNotice cb) { _onDidFail = std::move(cb); }
    void setOnJSCallback(LoadNotice cb) { _onJS = std::move(cb); }

    // Headless backend: the current load ends.
    void finishLoading();
    void failLoading();
    bool isLoading() const { return _loading; }
    std::string currentURL() const;
    const std::vector<std::string>& history() const { return _history; }
    // Every address the view started to load, in order.
    const std::vector<std::string>& loads() const { return _loads; }
    const std::vector<std::string>& evaluatedScripts() const { return _evaluated; }

private:
    bool start(const std::string& url);

    bool _scalesPageToFit = false;
    bool _loading = false;
    std::string _loadingURL;
    std::string _jsScheme;
    std::vector<std::string> _history;
    int _index = -1;
    std::vector<std::string> _loads;
    std::vector<std::string> _evaluated;
    ShouldStartLoading _onShouldStart;
    LoadNotice _onDidFinish, _onDidFail, _onJS;
};

}  // namespace engine::ui
