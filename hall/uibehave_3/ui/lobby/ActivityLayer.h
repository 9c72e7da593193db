#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hall/common/DialogBase.h"
#include "native/Types.h"

namespace engine::ui {
class Button;
class Layout;
class ListView;
class Widget;
}  // namespace engine::ui

namespace hall {

class HallEventArgs;

// The activities current at the server's time, in list order: an entry with
// a "timeRange" text holding "~" only while the time is inside it, any other
// entry always. The list itself is left as it is, so an activity that has
// not begun yet shows once a later server time reaches it.
nlohmann::json currentActivities(const nlohmann::json& activities, native::NativeTime serverTime);

// The module of an activity's rule page, or nothing when the entry's
// activityId is not a whole number of at most nine digits.
std::optional<std::string> activityRuleModule(const nlohmann::json& activityId, bool is64bit);

// The activity centre: current activities on the left, the selected one's
// rule page on the right. Rule pages are registered modules, made on first
// selection and kept while the centre is open.
class ActivityLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/activity_layer.csb";

    static std::shared_ptr<ActivityLayer> create() { return DialogBase::create<ActivityLayer>(std::nullopt); }
    const char* getTypeName() const override { return "ActivityLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onCloseBtnClick();
    void onServerTime(native::NativeTime serverTime);
    void selectItem(const std::shared_ptr<engine::ui::Widget>& item);
    void showRulePage(int activityId);

    const std::shared_ptr<engine::ui::ListView>& activityList() const { return _activityList; }
    const std::shared_ptr<engine::ui::Layout>& activityPanel() const { return _activityPanel; }
    const std::map<int, std::shared_ptr<engine::Node>>& pageCache() const { return _pages; }
    const std::shared_ptr<engine::Node>& shownPage() const { return _shownPage; }
    const std::shared_ptr<engine::ui::Widget>& currentItem() const { return _currentItem; }
    native::NativeTime serverTime() const { return _serverTime; }
    bool isClosing() const { return _closing; }

private:
    void close(bool click);
    void rebuildList(const nlohmann::json& activities);

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::ListView> _activityList;
    std::shared_ptr<engine::ui::Widget> _itemModel;
    std::shared_ptr<engine::ui::Layout> _activityPanel;
    std::map<int, std::shared_ptr<engine::Node>> _pages;
    native::NativeTime _serverTime;
    std::shared_ptr<engine::ui::Widget> _currentItem;
    std::shared_ptr<engine::Node> _shownPage;
    bool _closing = false;
};

}  // namespace hall
