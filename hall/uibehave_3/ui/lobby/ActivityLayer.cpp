#include "hall/uibehave_3/ui/lobby/ActivityLayer.h"

#include <any>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/Runtime.h"

namespace hall {

namespace {

constexpr int64_t kMaxActivityId = 999999999;

std::optional<int> activityIdOf(const nlohmann::json& id) {
    if (!id.is_number_integer()) return std::nullopt;
    const int64_t v = id.get<int64_t>();
    if (v < 0 || v > kMaxActivityId) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

nlohmann::json currentActivities(const nlohmann::json& activities, native::NativeTime serverTime) {
    nlohmann::json kept = nlohmann::json::array();
    if (!activities.is_array()) return kept;
    for (const auto& entry : activities) {
        const auto range = entry.is_object() ? entry.find("timeRange") : entry.end();
        if (!entry.is_object() || range == entry.end() || !range->is_string() ||
            range->get<std::string>().find('~') == std::string::npos) {
            kept.push_back(entry);
            continue;
        }
        native::TimeRange tr;
        tr.Reset();
        if (!tr.Parse(range->get<std::string>(), false)) {
            engine::cclog("ActivityLayer: activity with the unreadable time range " + range->dump() + " left out");
            continue;
        }
        if (tr.IsInRange(serverTime)) kept.push_back(entry);
    }
    return kept;
}

std::optional<std::string> activityRuleModule(const nlohmann::json& activityId, bool is64bit) {
    const auto id = activityIdOf(activityId);
    if (!id) return std::nullopt;
    return std::string(is64bit ? "activities.uibehave_3.src.64bit.ActivityRuleLayer"
                               : "activities.uibehave_3.src.ActivityRuleLayer") +
           std::to_string(*id);
}

void ActivityLayer::onCreate() {
    _rootNode = loadFullWindowLayout(kLayout);
    _bg = require<engine::ui::Widget>("bg_img");
    wire(require<engine::ui::Button>("close_btn"), &ActivityLayer::onCloseBtnClick);
    _activityList = require<engine::ui::ListView>("activity_list");
    _activityList->setScrollBarEnabled(false);
    auto model = require<engine::ui::Widget>("activity_item");
    require<engine::ui::Text>("item_name");
    _itemModel = model->cloneWidget();
    _activityList->removeAllItems();
    _activityPanel = require<engine::ui::Layout>("activity_panel");
}

void ActivityLayer::onEnter() {
    DialogBase::onEnter();
    if (HallContext::current()) {
        auto self = std::static_pointer_cast<ActivityLayer>(shared_from_this());
        std::weak_ptr<ActivityLayer> weak = self;
        auto& bus = theHallEventMgr();
        bus.registerUiHandler(HallEventType::EVENT_SERVER_TIME, self, [weak](const HallEventArgs& a) {
            auto s = weak.lock();
            if (!s) return;
            const auto* t = a.has(0) ? std::any_cast<native::NativeTime>(&a.values()[0]) : nullptr;
            if (!t) {
                engine::cclog("ActivityLayer: a server time without its time is ignored");
                return;
            }
            s->onServerTime(*t);
        });
        bus.registerUiHandler(HallEventType::EVENT_ACTIVITY_LAYER_CLOSE, self, [weak](const HallEventArgs&) {
            if (auto s = weak.lock()) s->onClose();
        });
    }
    showEnterAnimation(_rootNode);
    if (HallContext::current()) native::thePlazaSession().SendSysSync();
}

void ActivityLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    DialogBase::onExit();
}

void ActivityLayer::onServerTime(native::NativeTime serverTime) {
    _serverTime = serverTime;
    // Filtered afresh from the whole list at every answer: an activity that
    // begins later in the run shows once the server's time has reached it.
    rebuildList(currentActivities(theConfigMgr().getActivityJson(), serverTime));
}

void ActivityLayer::rebuildList(const nlohmann::json& activities) {
    _activityList->removeAllItems();
    _currentItem.reset();
    std::weak_ptr<ActivityLayer> weak = std::static_pointer_cast<ActivityLayer>(shared_from_this());
    for (const auto& entry : activities) {
        const auto id = entry.is_object() ? activityIdOf(entry.value("activityId", nlohmann::json())) : std::nullopt;
        if (!id) {
            engine::cclog("ActivityLayer: an activity without a usable activityId is left out: " + entry.dump());
            continue;
        }
        auto item = _itemModel->cloneWidget();
        item->setTag(*id);
        item->setVisible(true);
        item->setEnabled(true);
        const auto name = entry.value("itemName", nlohmann::json());
        if (auto label = GameClientLibUtil::seekChildByName<engine::ui::Text>(item.get(), "item_name"))
            label->setString(name.is_string() ? name.get<std::string>() : std::string());
        std::weak_ptr<engine::ui::Widget> weakItem = item;
        item->setTouchEnabled(true);
        item->addClickEventListener([weak, weakItem](engine::ui::Widget*) {
            auto s = weak.lock();
            auto i = weakItem.lock();
            if (s && i) s->selectItem(i);
        });
        _activityList->pushBackCustomItem(item);
        if (!_currentItem) _currentItem = item;
    }
    if (_currentItem) {
        _currentItem->setEnabled(false);
        showRulePage(_currentItem->getTag());
    } else if (_shownPage) {
        _shownPage->setVisible(false);
        _shownPage.reset();
    }
}

void ActivityLayer::selectItem(const std::shared_ptr<engine::ui::Widget>& item) {
    if (!item || item == _currentItem) return;
    playClickSound();
    if (_currentItem) _currentItem->setEnabled(true);
    item->setEnabled(false);
    _currentItem = item;
    showRulePage(item->getTag());
}

void ActivityLayer::showRulePage(int activityId) {
    if (_shownPage) _shownPage->setVisible(false);
    _shownPage.reset();
    if (auto it = _pages.find(activityId); it != _pages.end()) {
        it->second->setVisible(true);
        _shownPage = it->second;
        return;
    }
    const bool wide = HallContext::current() && native::thePlazaController().is64bit();
    const auto name = activityRuleModule(activityId, wide);
    auto& registry = engine::ModuleRegistry::instance();
    if (!name || !registry.exists(*name)) {
        engine::cclog("no this rule");
        return;
    }
    auto page = registry.create<engine::Node>(*name);
    if (!page) {
        engine::cclog("ActivityLayer: rule page " + *name + " made nothing");
        return;
    }
    _pages[activityId] = page;
    _activityPanel->addChild(page);
    page->setVisible(true);
    _shownPage = page;
}

void ActivityLayer::onCloseBtnClick() {
    close(false);  // the button has played its click
}

void ActivityLayer::onClose() {
    close(true);
}

void ActivityLayer::close(bool click) {
    if (_closing) return;
    _closing = true;
    if (click) playClickSound();
    const engine::Node* self = this;
    runCloseAnimationAndRemove(_rootNode, [self] {
        if (HallContext::current()) theHallEventMgr().removePopUpHandler("activity", self);
    });
}

void ActivityLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.ActivityLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return ActivityLayer::create(); });

}  // namespace hall
