// The hall's advertisement pager: a page per configured advertisement, the
// dots under it, the timed page turn and what a tap on a picture opens.

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/ui/lobby/HallScene.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/Runtime.h"

namespace hall {

namespace {

// Fills the pager with one page and one dot for each configured advertisement and keeps the dots
// in step with the page shown. initAdsPanel sets up the page view, the dot list and the count that
// the other methods share, so those return early while they are unset. With two or more entries it
// also installs a page listener and a repeating timer; the timer only scrolls, and the dots are
// moved by the listener. A tap goes another way: its entry is classified by HallRules and then
// opened by kind.
constexpr int kAdTimerTag = 0x4144;  // the page-turn timer on the page view

}  // namespace

// No handle to the timer is kept, so it is found by its tag on the page view. Before the first
// build there is no page view and nothing to stop.
void HallScene::stopAdTimer() {
    if (_adsPage) _adsPage->stopActionByTag(kAdTimerTag);
}

void HallScene::initAdsPanel(const std::shared_ptr<engine::Node>& panel) {
    if (!panel || !HallContext::current()) return;
    const nlohmann::json ads = theConfigMgr().getAdsJson();
    if (!ads.is_array() || ads.empty()) {
        panel->setVisible(false);
        return;
    }
    panel->setVisible(true);
    _adCount = static_cast<int>(ads.size());
    _adsPage = GameClientLibUtil::seekChildByName<engine::ui::PageView>(panel.get(), "ad_page");
    _pointList = GameClientLibUtil::seekChildByName<engine::ui::ListView>(panel.get(), "point_list");
    if (!_adsPage || !_pointList) {
        engine::cclog("HallScene: the advertisement panel has no ad_page or point_list");
        return;
    }
    // Built from scratch each time: the pages and timer of an earlier build go.
    stopAdTimer();
    // An empty callback goes in first, so no page event raised while pages and dots are being
    // replaced can reach pageEvent.
    _adsPage->addEventListener(engine::ui::PageView::ccPageViewCallback{});
    _adsPage->removeAllPages();
    // The first dot of the layout must be cloned before removeAllItems drops it. The clone is
    // kept, and later builds use it again.
    if (!_pointModel && _pointList->getItemCount() > 0) _pointModel = _pointList->getItem(0)->cloneWidget();
    if (_pointModel) _pointList->setItemModel(_pointModel);
    _pointList->removeAllItems();

    const engine::Size pageSize = _adsPage->getContentSize();
    std::weak_ptr<HallScene> weak = std::static_pointer_cast<HallScene>(shared_from_this());
    for (const auto& entry : ads) {
        auto page = engine::ui::Layout::create();
        page->setContentSize(pageSize);
        // An entry that is not an object still gets a page and a dot, so both numbers stay equal
        // to _adCount.
        const std::string name = entry.is_object() ? entry.value("imgName", std::string{}) : std::string{};
        auto picture = engine::ui::ImageView::create("hallAds/" + name);
        // Named by the entry, so a driver script can tap a given advertisement.
        if (entry.is_object() && entry.contains("sortId") && entry["sortId"].is_number_integer())
            picture->setName("ad_img_" + std::to_string(entry["sortId"].get<int64_t>()));
        picture->setPosition(engine::Vec2(pageSize.width / 2, pageSize.height / 2));
        picture->setTouchEnabled(true);
        // The scene owns the page view and so, through it, this listener; a shared pointer here
        // would keep the scene alive for good. The entry is copied because the array is local to
        // this method.
        picture->addClickEventListener([weak, entry](engine::ui::Widget*) {
            if (auto self = weak.lock()) self->onAdClicked(entry);
        });
        page->addChild(picture);
        _adsPage->addPage(page);
        _pointList->pushBackDefaultItem();
    }
    const engine::Size dot = _pointModel ? _pointModel->getContentSize() : engine::Size(24, 24);
    // The strip is exactly as wide as its dots: three dots of 24 make 72.
    _pointList->setContentSize(engine::Size(dot.width * static_cast<float>(_adCount), dot.height));
    _pointList->setPosition(engine::Vec2(pageSize.width / 2, dot.height));
    _pointList->refreshView();

    _adsPage->setCurrentPageIndex(0);
    // The disabled look marks the current page, so dot 0 starts disabled and the others enabled.
    for (int i = 0; i < _adCount; ++i)
        if (auto d = _pointList->getItem(i)) d->setEnabled(i != 0);
    _currentIndex = 0;
    // A single advertisement has nowhere to turn, so it gets neither listener nor timer.
    if (_adCount == 1) return;

    _adsPage->addEventListener(engine::ui::PageView::ccPageViewCallback([weak](engine::ui::Widget*, auto) {
        if (auto self = weak.lock()) self->pageEvent();
    }));
    // An unset, zero or negative interval becomes 10 seconds; a configured 5 is used as it is.
    int every = theConfigMgr()._hallAdRepeatTime.value_or(10);
    if (every <= 0) every = 10;  // a zero would turn a page every frame
    auto timer = engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(static_cast<float>(every)), engine::CallFunc::create([weak] {
                                     if (auto self = weak.lock()) self->adPageAutoTurning();
                                 })));
    timer->setTag(kAdTimerTag);
    _adsPage->runAction(timer);
}

// Moves the mark from the old dot to the new one: from page 1 to page 2, dot 1 is enabled and dot
// 2 disabled. Enabling comes first, so an event for the same page leaves its dot marked.
// _currentIndex must name the dot last disabled.
void HallScene::pageEvent() {
    if (!_adsPage || !_pointList || _adCount <= 0) return;
    const int index = HallRules::adDotFor(_adsPage->getCurrentPageIndex(), _adCount);
    if (index < 0) return;
    if (auto d = _pointList->getItem(_currentIndex)) d->setEnabled(true);
    if (auto d = _pointList->getItem(index)) d->setEnabled(false);
    _currentIndex = index;
}

// Starts from the pager's own index, so a turn after a swipe goes on from the page the user
// reached.
void HallScene::adPageAutoTurning() {
    if (!_adsPage || _adCount <= 0) return;
    _adsPage->scrollToPage(HallRules::nextAdPage(_adsPage->getCurrentPageIndex(), _adCount));
}

void HallScene::onAdClicked(const nlohmann::json& entry) {
    const auto tap = HallRules::adTapAction(entry);
    using Kind = HallRules::AdTap::Kind;
    switch (tap.kind) {
        case Kind::None:
            // An entry without an action stays silent unless the rules gave a reason for refusing
            // it.
            if (!tap.refused.empty()) engine::cclog("HallScene: " + tap.refused);
            return;
        case Kind::AppUrl:
            if (HallContext::current()) theVeskClientLogic().processAppUrl(tap.value);
            return;
        case Kind::Module: {
            auto scene = engine::Director::getInstance()->getRunningScene();
            auto& registry = engine::ModuleRegistry::instance();
            if (!scene || !registry.exists(tap.value)) {
                GameClientLibUtil::reportUnavailableScreen("HallScene: advertisement screen " + tap.value + " is not there");
                return;
            }
            // The screen is laid over the running scene, not put inside the hall; a null result
            // adds nothing.
            if (auto screen = registry.create<engine::Node>(tap.value)) scene->addChild(screen);
            return;
        }
        case Kind::WebPage: {
            // Only a page of the maker's own https hosts gets the user's
            // placeholders, and never the session key.
            if (!GameClientLibUtil::isWebPageAllowed(tap.value)) return;
            auto scene = engine::Director::getInstance()->getRunningScene();
            if (!scene || !native::Runtime::current()) return;
            auto web = WebViewLayer::create();
            web->loadURL(native::theAppDelegateBase().replaceUrl(HallRules::withoutSessionKey(tap.value)));
            scene->addChild(web);
            return;
        }
    }
}

}  // namespace hall
