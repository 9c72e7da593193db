/*
 * Lays out two scrolling containers: a list that stacks items along one axis, and a pager whose
 * pages each fill the view. Both keep an ordered vector beside the children of _innerContainer,
 * and additions and removals must change the two together before refreshView or layoutPages
 * recomputes positions. Touches go to ScrollView first; the list then reports the touched item,
 * and the pager decides whether to turn. Both copy a callback before calling it and hold a
 * reference to themselves meanwhile, since a handler may replace the callback or release the
 * container.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/event/Touch.h"

namespace engine::ui {

// --- ListView -----------------------------------------------------------------------

std::shared_ptr<ListView> ListView::create() {
    auto l = std::make_shared<ListView>();
    return l->init() ? l : nullptr;
}

bool ListView::init() {
    ScrollView::init();
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    if (!child) return;
    auto item = std::dynamic_pointer_cast<Widget>(child);
    // Non-widgets cannot be items, and a container copy is a child of the scroll view itself, so
    // both take the base route and stay out of _items.
    if (!item || isContainerCopy(child.get())) {
        ScrollView::addChild(child, localZOrder, tag);
        return;
    }
    child->setTag(tag);
    _items.push_back(item);
    _innerContainer->addChild(child, localZOrder, tag);
    refreshView();
}

void ListView::pushBackDefaultItem() {
    // The model serves as a template: a clone goes into the list, and without a model nothing is
    // added.
    if (!_model) return;
    if (auto item = _model->cloneWidget()) pushBackCustomItem(item);
}

void ListView::insertDefaultItem(int index) {
    if (!_model) return;
    if (auto item = _model->cloneWidget()) insertCustomItem(item, index);
}

void ListView::pushBackCustomItem(const std::shared_ptr<Widget>& item) {
    if (!item) return;
    addChild(item, item->getLocalZOrder(), item->getTag());
}

void ListView::insertCustomItem(const std::shared_ptr<Widget>& item, int index) {
    // An item that already has a parent is refused, so a widget cannot end up in two places.
    if (!item || item->getParent()) return;
    // Out-of-range indexes are pulled in: in a list of 3, index 99 appends and -5 inserts at the
    // front.
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(_items.size())));
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(at), item);
    _innerContainer->addChild(item, item->getLocalZOrder(), item->getTag());
    refreshView();
}

void ListView::removeItem(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _items.size()) return;
    // This reference keeps the item alive after the erase, until removeChild has taken it out of
    // the container.
    auto item = _items[static_cast<size_t>(index)];
    _items.erase(_items.begin() + index);
    if (_curSelectedIndex == index) _curSelectedIndex = -1;
    _innerContainer->removeChild(item, true);
    refreshView();
}

void ListView::removeLastItem() {
    // On an empty list this passes -1, which removeItem ignores. The cast comes before the
    // subtraction so the unsigned size cannot wrap.
    removeItem(static_cast<int>(_items.size()) - 1);
}

void ListView::removeAllItems() {
    _items.clear();
    _curSelectedIndex = -1;
    // Empties the whole inner container, including any child there that is not an item.
    _innerContainer->removeAllChildrenWithCleanup(true);
    refreshView();
}

void ListView::removeChild(const std::shared_ptr<Node>& child, bool cleanup) {
    // A child that is not a widget casts to null, which matches no entry, so it falls through to
    // the base class. Items go through removeItem to keep _items in step with the container.
    const int i = getIndex(dynamic_cast<const Widget*>(child.get()));
    if (i >= 0) {
        removeItem(i);
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildrenWithCleanup(bool) {
    // Routed here so that _items does not keep widgets that have left the tree.
    removeAllItems();
}

std::shared_ptr<Widget> ListView::getItem(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _items.size()) return nullptr;
    return _items[static_cast<size_t>(index)];
}

int ListView::getIndex(const Widget* item) const {
    for (size_t i = 0; i < _items.size(); ++i)
        if (_items[i].get() == item) return static_cast<int>(i);
    return -1;
}

int ListView::itemIndexOf(const Node* n) const {
    // Climbs the parents until it meets an item or the list itself, so a touch on a label deep
    // inside a row finds that row. The result is -1 when no item lies on the way.
    for (; n && n != this; n = n->getParent()) {
        const int i = getIndex(dynamic_cast<const Widget*>(n));
        if (i >= 0) return i;
    }
    return -1;
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    refreshView();
}

void ListView::setGravity(Gravity g) {
    _gravity = g;
    refreshView();
}

void ListView::setListDirection(Direction d) {
    setDirection(d);
    refreshView();
}

void ListView::onContentSizeChanged() {
    ScrollView::onContentSizeChanged();
    // A size can be set before the inner container exists, and there is nothing to lay out then.
    if (_innerContainer) refreshView();
}

void ListView::refreshView() {
    // Resizing or moving things below may lead back here; the flag makes such a nested call return
    // at once instead of recursing.
    if (_refreshing) return;
    _refreshing = true;
    const bool horizontal = _direction == Direction::HORIZONTAL;
    float total = 0;
    for (size_t i = 0; i < _items.size(); ++i) {
        const Size s = _items[i]->getContentSize();
        // The margin goes between items, not before the first: three items of 40 with margin 10
        // total 140.
        total += (horizontal ? s.width : s.height) + (i ? _itemsMargin : 0);
    }
    // The inner size does not drop below the view's, so a short list still fills it and starts at
    // the proper edge.
    const Size inner = horizontal ? Size(std::max(total, _contentSize.width), _contentSize.height)
                                  : Size(_contentSize.width, std::max(total, _contentSize.height));
    resizeInnerKeepingTop(inner);
    // Read after the resize, because the positions below are measured from the container's new
    // size.
    const Size in = _innerContainer->getContentSize();
    float at = 0;
    for (auto& item : _items) {
        const Size s = item->getContentSize();
        const Vec2 ap = item->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : item->getAnchorPoint();
        Vec2 p;
        if (horizontal) {
            p.x = at + ap.x * s.width;
            switch (_gravity) {
                case Gravity::TOP:
                    p.y = in.height - (1 - ap.y) * s.height;
                    break;
                case Gravity::BOTTOM:
                    p.y = ap.y * s.height;
                    break;
                // Gravities that do not apply to this axis centre the item. In a height of 100, an
                // item 40 high spans 30 to 70 whatever its anchor.
                default:
                    p.y = in.height / 2 + (ap.y - 0.5f) * s.height;
                    break;
            }
            at += s.width + _itemsMargin;
        } else {
            // Counts down from the top since y grows upwards. With inner height 200, margin 10 and
            // items 40 high anchored at 0.5, the first lands at y 180 and the second at 130.
            p.y = in.height - at - (1 - ap.y) * s.height;
            switch (_gravity) {
                case Gravity::LEFT:
                    p.x = ap.x * s.width;
                    break;
                case Gravity::RIGHT:
                    p.x = in.width - (1 - ap.x) * s.width;
                    break;
                default:
                    p.x = in.width / 2 + (ap.x - 0.5f) * s.width;
                    break;
            }
            at += s.height + _itemsMargin;
        }
        item->setPosition(p);
    }
    _refreshing = false;
}

void ListView::jumpToItem(int index, const Vec2& ratio, const Vec2& anchor) {
    auto item = getItem(index);
    if (!item) return;
    stopAutoScroll();
    const Size s = item->getContentSize();
    const Vec2 ap = item->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : item->getAnchorPoint();
    // An item's position is that of its anchor point, so the anchor offset is taken off to get the
    // lower-left corner.
    const Vec2 corner = item->getPosition() - Vec2(ap.x * s.width, ap.y * s.height);
    const Vec2 itemPoint = corner + Vec2(anchor.x * s.width, anchor.y * s.height);
    // Both arguments are fractions from the lower left: ratio picks a point in the view, anchor
    // one in the item. With (0, 1) for both, the item's upper-left corner is aimed at the view's.
    const Vec2 viewPoint(ratio.x * _contentSize.width, ratio.y * _contentSize.height);
    // The container must shift by the difference: an item point at y 180 meant for view y 100 asks
    // for container y -80.
    moveContainerTo(viewPoint - itemPoint);
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    auto keep = shared_from_this();
    ScrollView::interceptTouchEvent(event, sender, touch);
    // A touch on the list's own background concerns no item, and without a callback the selected
    // index is left as it was.
    if (sender == this || !_listViewCallback) return;
    if (event == TouchEventType::BEGAN) {
        _curSelectedIndex = itemIndexOf(sender);
        if (_curSelectedIndex >= 0) {
            auto cb = _listViewCallback;
            cb(this, EventType::ON_SELECTED_ITEM_START);
        }
    } else if (event == TouchEventType::ENDED && touch->getLocation().distance(touch->getStartLocation()) < 7.0f) {
        // Reached when the touch ends less than 7 units from its start, so a drag that scrolls the
        // list does not count as picking an item. The index is looked up again from the sender.
        _curSelectedIndex = itemIndexOf(sender);
        if (_curSelectedIndex >= 0) {
            auto cb = _listViewCallback;
            cb(this, EventType::ON_SELECTED_ITEM_END);
        }
    }
}

void ListView::copyProperties(const Node& source) {
    ScrollView::copyProperties(source);
    if (const auto* l = dynamic_cast<const ListView*>(&source)) {
        // Settings, model and callback are copied here, but not _items, which is filled as
        // children are added.
        _itemsMargin = l->_itemsMargin;
        _gravity = l->_gravity;
        _model = l->_model;
        _listViewCallback = l->_listViewCallback;
    }
}

// --- PageView -------------------------------------------------------------------------

std::shared_ptr<PageView> PageView::create() {
    auto p = std::make_shared<PageView>();
    return p->init() ? p : nullptr;
}

bool PageView::init() {
    ScrollView::init();
    setDirection(Direction::HORIZONTAL);
    return true;
}

void PageView::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    auto page = std::dynamic_pointer_cast<Widget>(child);
    if (!page || isContainerCopy(child.get())) {
        ScrollView::addChild(child, localZOrder, tag);
        return;
    }
    // Has to come first, because insertPage reads the tag back from the page when adding it to the
    // container.
    child->setTag(tag);
    insertPage(page, static_cast<int>(_pages.size()));
}

void PageView::addPage(const std::shared_ptr<Widget>& page) {
    insertPage(page, static_cast<int>(_pages.size()));
}

void PageView::insertPage(const std::shared_ptr<Widget>& page, int index) {
    if (!page || page->getParent()) return;
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(_pages.size())));
    _pages.insert(_pages.begin() + static_cast<std::ptrdiff_t>(at), page);
    _innerContainer->addChild(page, page->getLocalZOrder(), page->getTag());
    // The first page becomes the current one; -1 stands for having no pages.
    if (_currentPage < 0) _currentPage = 0;
    layoutPages();
}

void PageView::removePage(const std::shared_ptr<Widget>& page) {
    for (size_t i = 0; i < _pages.size(); ++i)
        if (_pages[i] == page) return removePageAtIndex(static_cast<int>(i));
}

void PageView::removePageAtIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _pages.size()) return;
    auto page = _pages[static_cast<size_t>(index)];
    _pages.erase(_pages.begin() + index);
    _innerContainer->removeChild(page, true);
    if (_pages.empty())
        _currentPage = -1;
    else
        _currentPage = std::min(_currentPage, static_cast<int>(_pages.size()) - 1);
    layoutPages();
}

void PageView::removeAllPages() {
    _pages.clear();
    _currentPage = -1;
    _innerContainer->removeAllChildrenWithCleanup(true);
    layoutPages();
}

std::shared_ptr<Widget> PageView::getItem(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _pages.size()) return nullptr;
    return _pages[static_cast<size_t>(index)];
}

void PageView::onContentSizeChanged() {
    ScrollView::onContentSizeChanged();
    if (_innerContainer) layoutPages();
}

void PageView::layoutPages() {
    const float w = _contentSize.width;
    for (size_t i = 0; i < _pages.size(); ++i) {
        auto& p = _pages[i];
        // Pages take the view's size, overriding any size they had, because the page offsets
        // assume equal widths.
        p->setContentSize(_contentSize);
        const Vec2 ap = p->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : p->getAnchorPoint();
        // With a width of 300, page 2 has its left edge at 600; the anchor term then moves from
        // that edge to the anchor point.
        p->setPosition(Vec2(static_cast<float>(i) * w + ap.x * w, ap.y * _contentSize.height));
    }
    // At least one page wide, so an empty pager does not shrink its container to nothing.
    resizeInnerKeepingTop(Size(w * static_cast<float>(std::max<size_t>(1, _pages.size())), _contentSize.height));
    // Set after the resize so the current page decides the final position. For page 2 at width 300
    // the container sits at x -600, and the max treats -1 as page 0.
    _innerContainer->setPosition(Vec2(-static_cast<float>(std::max(0, _currentPage)) * w, 0));
    resetEdgeState();
}

void PageView::setCurrentPageIndex(int index) {
    if (_pages.empty()) return;
    // Out-of-range indexes go to the nearest page. The container jumps there without raising an
    // event; scrollToPage is the one that reports a turn.
    _currentPage = std::clamp(index, 0, static_cast<int>(_pages.size()) - 1);
    _innerContainer->setPosition(Vec2(-static_cast<float>(_currentPage) * _contentSize.width, 0));
    resetEdgeState();
}

void PageView::scrollToPage(int index) {
    if (_pages.empty()) return;
    // The index and position are updated before the callback, so a handler that asks for the
    // current page sees the new one.
    setCurrentPageIndex(index);
    if (_pageViewCallback) {
        auto keep = shared_from_this();
        auto cb = _pageViewCallback;
        cb(this, EventType::TURNING);
    }
}

void PageView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!_touchEnabled || !_enabled) return;
    auto keep = shared_from_this();
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (event != TouchEventType::ENDED && event != TouchEventType::CANCELED) return;
    // A swipe of more than a sixth of the page turns it; anything less snaps back.
    const float dx = touch->getLocation().x - touch->getStartLocation().x;
    int target = _currentPage;
    // Dragging left moves on and dragging right goes back. At width 300 the threshold is 50, so dx
    // -60 turns to the next page while exactly 50 does not.
    if (std::fabs(dx) > _contentSize.width / 6) target += dx < 0 ? 1 : -1;
    // The inner max keeps the upper bound from falling below 0 when there are no pages, which
    // clamp does not allow. The target is then 0, and scrollToPage returns without an event.
    target = std::clamp(target, 0, std::max(0, static_cast<int>(_pages.size()) - 1));
    if (target != _currentPage)
        scrollToPage(target);
    else
        setCurrentPageIndex(_currentPage);
}

void PageView::copyProperties(const Node& source) {
    ScrollView::copyProperties(source);
    if (const auto* p = dynamic_cast<const PageView*>(&source)) {
        _pageViewCallback = p->_pageViewCallback;
        // Starts the copy without a current page; the first page inserted sets it to 0.
        _currentPage = -1;
    }
}

}  // namespace engine::ui
