/*
 * Scrolls by moving the lower-left corner of one inner container that holds the view's children.
 * Drags, jumps and timed scrolls all end in moveContainerTo, which clamps the target, holds the
 * axes the direction locks and raises the events. It compares edge flags that
 * resizeInnerKeepingTop refreshes silently after a size change. Touches on the view and those
 * handed on from children meet in interceptTouchEvent, where a new touch stops a timed scroll.
 * init has to create the container before the scrolling calls, which use it unchecked.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/event/Touch.h"

namespace engine::ui {

namespace {
// Absorbs float rounding when a position is compared with an edge: y = -0.005 still counts as the
// bottom.
constexpr float kEdgeEpsilon = 0.01f;
// A touch that moves less than this stays a tap on the child below it.
constexpr float kDragThreshold = 7.0f;
const char* const kAutoScrollKey = "__scrollview_autoscroll";

// The container of a scroll view. A copy of one, handed to a copied view,
// passes its children over instead of becoming a child itself.
class InnerContainer : public Layout {
public:
    static std::shared_ptr<InnerContainer> create() {
        auto c = std::make_shared<InnerContainer>();
        return c->init() ? c : nullptr;
    }

protected:
    // Keeps the copy an InnerContainer, the type addChild's cast looks for; a plain Layout would
    // be added as an ordinary child.
    std::shared_ptr<Node> createCloneInstance() const override { return InnerContainer::create(); }
};
}  // namespace

bool ScrollView::isContainerCopy(const Node* node) {
    return dynamic_cast<const InnerContainer*>(node) != nullptr;
}

std::shared_ptr<ScrollView> ScrollView::create() {
    auto s = std::make_shared<ScrollView>();
    return s->init() ? s : nullptr;
}

bool ScrollView::init() {
    Layout::init();
    _innerContainer = InnerContainer::create();
    _innerContainer->setName("");
    // The qualified call attaches the container to the view itself. The view's own addChild would
    // take it for a copied container and never attach it.
    Node::addChild(_innerContainer, 1, INVALID_TAG);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::addChild(const std::shared_ptr<Node>& child) {
    addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : INVALID_TAG);
}

void ScrollView::addChild(const std::shared_ptr<Node>& child, int localZOrder) {
    addChild(child, localZOrder, child ? child->getTag() : INVALID_TAG);
}

void ScrollView::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    if (!child) return;
    if (auto copied = std::dynamic_pointer_cast<InnerContainer>(child)) {
        // A copy of the list, so the children stay alive and the loop stays valid while they leave
        // their old parent.
        auto kids = copied->getChildren();
        copied->removeAllChildrenWithCleanup(false);
        for (auto& k : kids) addChild(k, k->getLocalZOrder(), k->getTag());
        resizeInnerKeepingTop(copied->getContentSize());
        // Overrides the position the resize worked out, so the copy keeps its source's scroll
        // offset; the edge flags must then be computed again.
        _innerContainer->setPosition(copied->getPosition());
        resetEdgeState();
        return;
    }
    _innerContainer->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, localZOrder, child->getTag());
}

void ScrollView::removeChild(const std::shared_ptr<Node>& child, bool cleanup) {
    if (child && child->getParent() == _innerContainer.get())
        _innerContainer->removeChild(child, cleanup);
    else
        Layout::removeChild(child, cleanup);
}

// Empties the container but leaves it attached, ready for new children.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    _innerContainer->removeAllChildrenWithCleanup(cleanup);
}

const std::vector<std::shared_ptr<Node>>& ScrollView::getInnerChildren() const {
    return _innerContainer->getChildren();
}

// In a view 100 high, a container 100 high at y = 0 has its top at 100. Resized to 300 it moves to
// y = -200, and the top is still at 100. The clamp can override this: shrinking from 300 to 150 at
// y = 0 asks for y = 150 and gets 0.
void ScrollView::resizeInnerKeepingTop(const Size& size) {
    const Size s(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    const Size old = _innerContainer->getContentSize();
    Vec2 pos = _innerContainer->getPosition();
    pos.y -= s.height - old.height;  // the top edge stays put on screen
    // Has to come before clampContainer, which derives its limits from the container's current
    // size.
    _innerContainer->setContentSize(s);
    _innerContainer->setPosition(clampContainer(pos));
    resetEdgeState();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    resizeInnerKeepingTop(size);
}

const Size& ScrollView::getInnerContainerSize() const {
    return _innerContainer->getContentSize();
}

// Takes the position as given, with no clamp, direction check or edge event, and reports a move
// even if nothing changed.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    _innerContainer->setPosition(position);
    fireScroll(EventType::CONTAINER_MOVED);
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return _innerContainer->getPosition();
}

void ScrollView::onContentSizeChanged() {
    Layout::onContentSizeChanged();
    // The check covers a size change that arrives before init has made the container. Passing the
    // current size grows the container if the view outgrew it and brings its position back into
    // range.
    if (_innerContainer) resizeInnerKeepingTop(_innerContainer->getContentSize());
}

// A view 200 wide over a container 500 wide gives -300. The cap at 0 covers a container smaller
// than the view and keeps the lower limit from passing the upper one, which std::clamp requires.
Vec2 ScrollView::minContainerPosition() const {
    const Size in = _innerContainer->getContentSize();
    return Vec2(std::min(0.0f, _contentSize.width - in.width), std::min(0.0f, _contentSize.height - in.height));
}

Vec2 ScrollView::clampContainer(const Vec2& p) const {
    const Vec2 lo = minContainerPosition();
    return Vec2(std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f));
}

// y = 0 shows the container's bottom and the minimum shows its top: 0 and -200 for a view of 100
// over 300. Where the container just fits, both flags of that axis are true.
void ScrollView::resetEdgeState() {
    const Vec2 p = _innerContainer->getPosition();
    const Vec2 lo = minContainerPosition();
    _atBottom = p.y >= -kEdgeEpsilon;
    _atTop = p.y <= lo.y + kEdgeEpsilon;
    _atLeft = p.x >= -kEdgeEpsilon;
    _atRight = p.x <= lo.x + kEdgeEpsilon;
}

void ScrollView::fireScroll(EventType type) {
    if (_scrollViewCallback) {
        // Runs a copy, so a listener that replaces the callback does not destroy the function
        // being executed.
        auto cb = _scrollViewCallback;
        cb(this, type);
    }
}

void ScrollView::moveContainerTo(const Vec2& target) {
    Vec2 p = clampContainer(target);
    const Vec2 now = _innerContainer->getPosition();
    // A locked axis keeps its present value, not the clamped one.
    if (_direction == Direction::VERTICAL) p.x = now.x;
    if (_direction == Direction::HORIZONTAL) p.y = now.y;
    if (_direction == Direction::NONE) p = now;
    // Without movement there are no events, so pulling on against an edge stays silent.
    if (p == now) return;
    // A listener may release the last outside reference; this one keeps the view alive for the
    // remaining events.
    auto keep = shared_from_this();
    _innerContainer->setPosition(p);
    // The old flags are saved so that an edge event marks an arrival, not a stay.
    const bool top = _atTop, bottom = _atBottom, left = _atLeft, right = _atRight;
    resetEdgeState();
    fireScroll(EventType::CONTAINER_MOVED);
    fireScroll(EventType::SCROLLING);
    if (_atTop && !top) fireScroll(EventType::SCROLL_TO_TOP);
    if (_atBottom && !bottom) fireScroll(EventType::SCROLL_TO_BOTTOM);
    if (_atLeft && !left) fireScroll(EventType::SCROLL_TO_LEFT);
    if (_atRight && !right) fireScroll(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::dragBy(const Vec2& delta) {
    moveContainerTo(_innerContainer->getPosition() + delta);
}

void ScrollView::jumpToBottom() {
    stopAutoScroll();
    moveContainerTo(Vec2(_innerContainer->getPositionX(), 0));
}
void ScrollView::jumpToTop() {
    stopAutoScroll();
    moveContainerTo(Vec2(_innerContainer->getPositionX(), minContainerPosition().y));
}
void ScrollView::jumpToLeft() {
    stopAutoScroll();
    moveContainerTo(Vec2(0, _innerContainer->getPositionY()));
}
void ScrollView::jumpToRight() {
    stopAutoScroll();
    moveContainerTo(Vec2(minContainerPosition().x, _innerContainer->getPositionY()));
}
// Percent counts from the top but y from the bottom, hence 1 - p: with a minimum of -200, 25
// percent gives -150.
void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
    moveContainerTo(Vec2(_innerContainer->getPositionX(), minContainerPosition().y * (1 - p)));
}
// Needs no inversion: with a minimum of -300, 25 percent gives -75.
void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
    moveContainerTo(Vec2(minContainerPosition().x * p, _innerContainer->getPositionY()));
}
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    stopAutoScroll();
    const Vec2 lo = minContainerPosition();
    const float px = std::clamp(percent.x, 0.0f, 100.0f) / 100, py = std::clamp(percent.y, 0.0f, 100.0f) / 100;
    moveContainerTo(Vec2(lo.x * px, lo.y * (1 - py)));
}

void ScrollView::scrollToBottom(float time, bool attenuated) {
    startAutoScroll(Vec2(_innerContainer->getPositionX(), 0), time, attenuated);
}
void ScrollView::scrollToTop(float time, bool attenuated) {
    startAutoScroll(Vec2(_innerContainer->getPositionX(), minContainerPosition().y), time, attenuated);
}
void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
    startAutoScroll(Vec2(_innerContainer->getPositionX(), minContainerPosition().y * (1 - p)), time, attenuated);
}
void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
    startAutoScroll(Vec2(minContainerPosition().x * p, _innerContainer->getPositionY()), time, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    stopAutoScroll();
    // The negated test also catches NaN. Such a scroll becomes a jump but still reports its end.
    if (!(time > 0)) {
        moveContainerTo(target);
        fireScroll(EventType::AUTOSCROLL_ENDED);
        return;
    }
    _autoStart = _innerContainer->getPosition();
    // Clamped up front, so the easing runs to the reachable end instead of hitting the edge early.
    _autoTarget = clampContainer(target);
    _autoTime = time;
    _autoElapsed = 0;
    _autoAttenuated = attenuated;
    _autoScrolling = true;
    schedule(
        [this](float dt) {
            _autoElapsed += dt;
            float t = std::min(1.0f, _autoElapsed / _autoTime);
            // Summed frame times can fall a hair short of the duration; this lets the scroll
            // finish on that tick.
            if (_autoElapsed + 1e-6f >= _autoTime) t = 1;
            // Attenuated scrolls slow down towards the end: at half the time, 1 - 0.5^3 = 0.875 of
            // the way is done, against 0.5 when linear.
            const float e = _autoAttenuated ? 1 - std::pow(1 - t, 3.0f) : t;
            auto keep = shared_from_this();
            moveContainerTo(_autoStart + (_autoTarget - _autoStart) * e);
            if (t >= 1) {
                // Stopping before the event lets a listener start another scroll without having it
                // cancelled on return.
                stopAutoScroll();
                fireScroll(EventType::AUTOSCROLL_ENDED);
            }
        },
        kAutoScrollKey);
}

// Raises no AUTOSCROLL_ENDED, so a scroll cut short by a touch, a jump or a new scroll ends
// without it.
void ScrollView::stopAutoScroll() {
    if (!_autoScrolling) return;
    _autoScrolling = false;
    unschedule(kAutoScrollKey);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    return true;
}
void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    interceptTouchEvent(TouchEventType::MOVED, this, touch);
}
void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    interceptTouchEvent(TouchEventType::ENDED, this, touch);
}
void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    interceptTouchEvent(TouchEventType::CANCELED, this, touch);
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!_touchEnabled || !_enabled) return;
    switch (event) {
        case TouchEventType::BEGAN:
            stopAutoScroll();
            _dragging = false;
            break;
        case TouchEventType::MOVED: {
            // The distance is tested until the drag begins; after that, moving back towards the
            // start keeps scrolling.
            if (!_dragging && touch->getLocation().distance(touch->getStartLocation()) < kDragThreshold) break;
            if (!_dragging) {
                _dragging = true;
                fireScroll(EventType::SCROLLING_BEGAN);
                // A child that was pressed loses the touch to the scroll.
                if (sender != this) sender->cancelPress();
            }
            dragBy(touch->getDelta());
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            // A touch that never became a drag ends without a scrolling event.
            if (_dragging) fireScroll(EventType::SCROLLING_ENDED);
            _dragging = false;
            break;
    }
}

// Copies settings and the listener. Children arrive separately through addChild, and a drag or
// timed scroll in progress is not carried over.
void ScrollView::copyProperties(const Node& source) {
    Layout::copyProperties(source);
    if (const auto* s = dynamic_cast<const ScrollView*>(&source)) {
        _direction = s->_direction;
        _bounceEnabled = s->_bounceEnabled;
        _inertiaEnabled = s->_inertiaEnabled;
        _scrollBarEnabled = s->_scrollBarEnabled;
        _scrollViewCallback = s->_scrollViewCallback;
    }
}

}  // namespace engine::ui
