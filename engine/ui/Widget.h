#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/2d/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Event;
}  // namespace engine

namespace engine::ui {

class LayoutComponent;

// Base of every layout widget: touch handling with a hit test on the content
// rectangle, click and touch-phase callbacks, enabled / bright / highlighted
// state, and the layout component that doLayout reads.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class TextureResType { LOCAL, PLIST };
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };

    using ccWidgetTouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    using ccWidgetClickCallback = std::function<void(Widget* sender)>;

    Widget();
    ~Widget() override;
    static std::shared_ptr<Widget> create();
    bool init() override;

    // --- Touch --------------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Touches that a child widget receives are also shown to the nearest
    // scrolling ancestor (list, scroll and page views scroll under buttons).
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    void addTouchEventListener(ccWidgetTouchCallback callback) { _touchEventCallback = std::move(callback); }
    void addClickEventListener(ccWidgetClickCallback callback) { _clickEventListener = std::move(callback); }
    // Whether the widget's own touches reach any code (a touch or click callback).
    bool hasTouchCallbacks() const { return _touchEventCallback || _clickEventListener; }

    // World point inside the content rectangle (edges included) and inside
    // every clipping ancestor.
    virtual bool hitTest(const Vec2& worldPoint) const;
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // Panels with clipping on cut their children's hit areas too.
    virtual bool isClippingEnabledForHitTest() const { return false; }
    // List, scroll and page views.
    virtual bool isScrollContainer() const { return false; }

    // The touch handlers the listener calls; public so containers can forward.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Scroll containers watch their children's touches through this.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {}
    // A scrolling ancestor took the current touch over: its release is no click.
    void cancelPress() {
        _pressCancelled = true;
        setHighlighted(false);
    }

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // --- State ----------------------------------------------------------------
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlight; }
    void setFocused(bool focused) { _focused = focused; }
    bool isFocused() const { return _focused; }

    // --- Size -----------------------------------------------------------------
    // With ignore on, the widget takes its renderer's natural size (image or
    // text); with it off, the size given stays.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    // The renderer's own size (the image's, the text's); zero when unknown.
    virtual Size getVirtualRendererSize() const { return _contentSize; }
    void setSizePercent(const Vec2& percent);
    void setPositionPercent(const Vec2& percent) { setNormalizedPosition(percent); }
    Size getLayoutSize() const { return _contentSize; }
    // World-space centre of the content rectangle (what a tap aims at).
    Vec2 getWorldCenter() const;

    // --- Layout component -------------------------------------------------------
    LayoutComponent* getLayoutComponent() const { return _layoutComponent.get(); }
    LayoutComponent* getOrCreateLayoutComponent();

    // cocos names for the kind, e.g. "Button"; the headless dump prints it.
    virtual std::string getDescription() const { return "Widget"; }

    std::shared_ptr<Widget> cloneWidget() const { return std::dynamic_pointer_cast<Widget>(clone()); }

    // Fired by the widget itself; kinds call it when a touch ends inside.
    virtual void releaseUpEvent();

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return Widget::create(); }
    void copyProperties(const Node& source) override;
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // Applies the renderer's natural size when ignoring the given size.
    void adaptRenderers();
    void propagateTouchEvent(TouchEventType event, Touch* touch);
    void fireTouchEvent(TouchEventType type);

    bool _enabled = true;
    bool _bright = true;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _highlight = false;
    bool _pressCancelled = false;
    bool _focused = false;
    bool _ignoreSize = false;
    BrightStyle _brightStyle = BrightStyle::NONE;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    ccWidgetTouchCallback _touchEventCallback;
    ccWidgetClickCallback _clickEventListener;
    std::shared_ptr<EventListenerTouchOneByOne> _touchListener;
    std::unique_ptr<LayoutComponent> _layoutComponent;
};

}  // namespace engine::ui

namespace engine::ui {
// The natural size of an image file or sheet frame; zero when it cannot be
// found (the widget then keeps the size it has).
Size imageSizeOf(const std::string& path, Widget::TextureResType type);
}  // namespace engine::ui
