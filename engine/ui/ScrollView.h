#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {

// A clipped view onto a larger inner container. Children go into the inner
// container. Vertical views show the container's top first; the container's
// lower-left corner moves between (view - inner) and 0 on each scrolling axis.
// Scrolling is a drag (own touches or a child's), a jump, or a timed scroll;
// an edge event fires once each time the view arrives at that edge.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED
    };
    using ccScrollViewCallback = std::function<void(Widget* sender, EventType type)>;

    static std::shared_ptr<ScrollView> create();
    bool init() override;

    void addChild(const std::shared_ptr<Node>& child) override;
    void addChild(const std::shared_ptr<Node>& child, int localZOrder) override;
    void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) override;
    void addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name) override;
    void removeChild(const std::shared_ptr<Node>& child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // The inner container's children (getChildren() answers the container).
    const std::vector<std::shared_ptr<Node>>& getInnerChildren() const;

    Layout* getInnerContainer() const { return _innerContainer.get(); }
    // Never smaller than the view.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }
    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }
    void setScrollBarEnabled(bool enabled) { _scrollBarEnabled = enabled; }
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }

    void jumpToBottom();
    void jumpToTop();
    void jumpToLeft();
    void jumpToRight();
    // 0 is the top (left), 100 the bottom (right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    void scrollToBottom(float timeInSec, bool attenuated);
    void scrollToTop(float timeInSec, bool attenuated);
    void scrollToPercentVertical(float percent, float timeInSec, bool attenuated);
    void scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated);
    bool isAutoScrolling() const { return _autoScrolling; }
    void stopAutoScroll();

    void addEventListener(ccScrollViewCallback callback) { _scrollViewCallback = std::move(callback); }

    bool isScrollContainer() const override { return true; }
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    std::string getDescription() const override { return "ScrollView"; }

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return ScrollView::create(); }
    void copyProperties(const Node& source) override;
    void onContentSizeChanged() override;

    // A copied view receives its source's container as a child to take over.
    static bool isContainerCopy(const Node* node);
    // Lower-left corner limits of the container on each axis.
    Vec2 minContainerPosition() const;
    Vec2 clampContainer(const Vec2& p) const;
    // Moves the container (clamped) and reports scrolling and edge arrivals.
    void moveContainerTo(const Vec2& p);
    void dragBy(const Vec2& delta);
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    // Edge state without events (after a resize).
    void resetEdgeState();
    void fireScroll(EventType type);
    // Resizes the container keeping its top edge where it is on screen.
    void resizeInnerKeepingTop(const Size& size);

    std::shared_ptr<Layout> _innerContainer;
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaEnabled = true;
    bool _scrollBarEnabled = true;
    bool _atTop = true, _atBottom = true, _atLeft = true, _atRight = true;
    bool _dragging = false;
    bool _autoScrolling = false;
    Vec2 _autoStart, _autoTarget;
    float _autoTime = 0, _autoElapsed = 0;
    bool _autoAttenuated = false;
    ccScrollViewCallback _scrollViewCallback;
};

}  // namespace engine::ui
