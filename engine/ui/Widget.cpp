/*
 * Turns raw touches into highlight changes, touch-phase callbacks and clicks, and keeps a widget's
 * size, state and clones consistent. A press starts in onTouchBegan, which checks state and
 * position; moves then update the highlight, and the end is either a click or a cancel. At every
 * phase the nearest scroll container is told before the widget's own callback, so it can take the
 * touch over through cancelPress. The enabled, bright and highlight setters all end in the
 * onPressStateChanged hooks, which subclasses use to change their look.
 */
#include "engine/ui/Widget.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Texture2D.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/ui/LayoutComponent.h"

namespace engine::ui {

Size imageSizeOf(const std::string& path, Widget::TextureResType type) {
    if (path.empty()) return Size::ZERO;
    if (type == Widget::TextureResType::PLIST) {
        // A frame must already be in the cache to be found by name; a missing one gives zero
        // instead of an error.
        auto f = SpriteFrameCache::getInstance()->getSpriteFrameByName(path);
        return f ? f->getOriginalSize() : Size::ZERO;
    }
    auto t = TextureCache::getInstance()->addImage(path);
    return t ? t->getContentSize() : Size::ZERO;
}

Widget::Widget() = default;
Widget::~Widget() = default;

std::shared_ptr<Widget> Widget::create() {
    auto w = std::make_shared<Widget>();
    return w->init() ? w : nullptr;
}

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Cascading lets a tint or fade set on a widget reach its children as well.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        // The listener is created on first use and afterwards just switched on and off, so
        // toggling touch does not register it twice. It copies the swallow flag here, which makes
        // setSwallowTouches work before touch is enabled.
        if (!_touchListener) {
            _touchListener = EventListenerTouchOneByOne::create();
            _touchListener->setSwallowTouches(_swallowTouches);
            _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
            _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
            _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
            _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
            getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
        }
        _touchListener->setEnabled(true);
    } else if (_touchListener) {
        _touchListener->setEnabled(false);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (const Node* p = getParent(); p; p = p->getParent()) {
        const auto* w = dynamic_cast<const Widget*>(p);
        if (!w || !w->isClippingEnabledForHitTest()) continue;
        // The point is converted into each clipping ancestor's own space, so the test still holds
        // when ancestors are moved, scaled or rotated.
        const Vec2 local = w->convertToNodeSpace(worldPoint);
        const Size s = w->getContentSize();
        if (!Rect(0, 0, s.width, s.height).containsPoint(local)) return false;
    }
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local) &&
           isClippingParentContainsPoint(worldPoint);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // State left from the previous press is cleared before any check can refuse the touch;
    // otherwise an old cancelPress would suppress this press too.
    _highlight = false;
    _pressCancelled = false;
    if (!_touchEnabled || !_enabled || !isVisibleInTree()) return false;
    // A disabled ancestor blocks its whole subtree, even where the child itself is enabled.
    for (const Node* p = getParent(); p; p = p->getParent())
        if (const auto* w = dynamic_cast<const Widget*>(p); w && !w->isEnabled()) return false;
    _touchBeganPosition = touch->getLocation();
    if (!hitTest(_touchBeganPosition)) return false;
    setHighlighted(true);
    // The callbacks may drop the last other reference to this widget.
    auto keep = shared_from_this();
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    _touchMovePosition = touch->getLocation();
    // The highlight goes off when the finger leaves and returns when it comes back, unless a
    // scroll container has cancelled the press.
    setHighlighted(!_pressCancelled && hitTest(_touchMovePosition));
    auto keep = shared_from_this();
    propagateTouchEvent(TouchEventType::MOVED, touch);
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    auto keep = shared_from_this();
    // This must come before the inside test: the container may call cancelPress in response, and
    // the release then counts as a cancel and not a click.
    propagateTouchEvent(TouchEventType::ENDED, touch);
    // A touch that ends outside (or once the widget was disabled) is a cancel.
    const bool inside = _enabled && !_pressCancelled && hitTest(_touchEndPosition);
    // The highlight is dropped before the callbacks run, so a callback that disables or restyles
    // the widget has the last word on its look.
    setHighlighted(false);
    if (inside)
        releaseUpEvent();
    else
        fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    setHighlighted(false);
    auto keep = shared_from_this();
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::releaseUpEvent() {
    // The touch callback sees ENDED before the click callback runs.
    fireTouchEvent(TouchEventType::ENDED);
    if (_clickEventListener) {
        // A copy is called because the callback may set a new listener, which would destroy the
        // function while it is still running.
        auto cb = _clickEventListener;
        cb(this);
    }
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (_touchEventCallback) {
        auto cb = _touchEventCallback;
        cb(this, type);
    }
}

void Widget::propagateTouchEvent(TouchEventType event, Touch* touch) {
    if (!_propagateTouchEvents) return;
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p); w && w->isScrollContainer()) {
            w->interceptTouchEvent(event, this, touch);
            // Stops at the nearest scroll container; one nested further out is not told by this
            // call.
            return;
        }
    }
}

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    // setBright already runs the matching hook and the branches below run it again, so hook
    // overrides must tolerate repeated calls.
    setBright(enabled);
    if (!enabled) {
        _highlight = false;
        onPressStateChangedToDisabled();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::setBright(bool bright) {
    _bright = bright;
    if (_bright) {
        // Resetting to NONE gets past the equality check in setBrightStyle. Without it, a widget
        // whose style was still NORMAL would not run its normal hook and would keep the disabled
        // look.
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (_brightStyle == style) return;
    _brightStyle = style;
    if (style == BrightStyle::HIGHLIGHT)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlight) return;
    _highlight = highlighted;
    // A dimmed widget keeps its disabled look whatever the highlight; the flag is still recorded.
    if (!_bright) {
        onPressStateChangedToDisabled();
        return;
    }
    setBrightStyle(highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    _ignoreSize = ignore;
    adaptRenderers();
}

void Widget::adaptRenderers() {
    if (!_ignoreSize) return;
    const Size natural = getVirtualRendererSize();
    // One positive side is enough. A natural size of 0 by 0 means unknown, so a widget of 100 by
    // 40 stays that size when its image is not found.
    if (natural.width > 0 || natural.height > 0) setContentSize(natural);
}

void Widget::setSizePercent(const Vec2& percent) {
    // The percent is a fraction: (0.5, 0.25) in a parent of 400 by 200 gives 200 by 50. It is
    // worked out once, so it does not follow later parent resizes, and without a parent nothing
    // happens.
    if (const Node* p = getParent()) {
        const Size ps = p->getContentSize();
        setContentSize(Size(ps.width * percent.x, ps.height * percent.y));
    }
}

Vec2 Widget::getWorldCenter() const {
    return convertToWorldSpace(Vec2(_contentSize.width / 2, _contentSize.height / 2));
}

LayoutComponent* Widget::getOrCreateLayoutComponent() {
    // Created on first request and owned by the widget; the returned pointer must not be deleted
    // or outlive it.
    if (!_layoutComponent) _layoutComponent = std::make_unique<LayoutComponent>();
    return _layoutComponent.get();
}

void Widget::copyProperties(const Node& source) {
    Node::copyProperties(source);
    const auto* w = dynamic_cast<const Widget*>(&source);
    if (!w) return;
    _ignoreSize = w->_ignoreSize;
    // Goes through the setter so that the clone registers its own listener, bound to itself and
    // not to the source.
    setTouchEnabled(w->_touchEnabled);
    setSwallowTouches(w->_swallowTouches);
    _propagateTouchEvents = w->_propagateTouchEvents;
    // The state fields are assigned directly, so no press-state hook runs here; a subclass must
    // bring its own look into line.
    _enabled = w->_enabled;
    _bright = w->_bright;
    _brightStyle = w->_brightStyle;
    _focused = w->_focused;
    _touchEventCallback = w->_touchEventCallback;
    _clickEventListener = w->_clickEventListener;
    // The component is copied by value, so later layout changes to a clone do not reach the
    // source's component.
    if (w->_layoutComponent) _layoutComponent = std::make_unique<LayoutComponent>(*w->_layoutComponent);
}

}  // namespace engine::ui
