#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class ImageView;
}

namespace hall {

// The action of a picture guide entry: its "event" as a number, whether
// given as a number or as a text holding one; nothing when it is missing,
// empty or no whole number.
std::optional<int> guideEventOf(const nlohmann::json& entry);

// The picture guide: full pictures from config/GuideRule.json shown one
// page at a time, whose taps and buttons page, close, open a screen module,
// run an app URL or open a web page. One of the daily pop-ups ("guide").
class GuideLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/guide_layer.csb";
    static constexpr const char* kRuleFile = "config/GuideRule.json";

    static std::shared_ptr<GuideLayer> create() { return DialogBase::create<GuideLayer>(std::nullopt); }
    const char* getTypeName() const override { return "GuideLayer"; }

    void onCreate();
    void onEnter() override;
    void onClose() override;

    void onBtnClicked(const nlohmann::json& entry);

    // Page number -> picture.
    const std::map<int, std::shared_ptr<engine::ui::ImageView>>& pages() const { return _pages; }
    int currentPage() const { return _currentPage; }
    bool isClosed() const { return _closed; }

private:
    void buildPages(const nlohmann::json& config);
    void turnTo(int page);

    std::shared_ptr<engine::Node> _rootNode;
    std::map<int, std::shared_ptr<engine::ui::ImageView>> _pages;
    int _currentPage = 0;
    bool _closed = false;
};

}  // namespace hall
