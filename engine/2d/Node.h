#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Scheduler.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;
class Touch;

// cocos-style factory: make_shared, then init(); nullptr when init fails.
#define CREATE_FUNC(T)                        \
    static std::shared_ptr<T> create() {      \
        auto node = std::make_shared<T>();    \
        return node->init() ? node : nullptr; \
    }

// The scene-graph element. Shared-owned; a parent owns its children and a
// child only observes its parent. Timers, actions and listeners bound to a
// node are paused while it is off the running scene, stopped by cleanup()
// (every removal with cleanup) and dropped when the node dies.
class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int INVALID_TAG = -1;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create();
    virtual bool init() { return true; }

    // --- Tree -----------------------------------------------------------
    virtual void addChild(const std::shared_ptr<Node>& child);
    virtual void addChild(const std::shared_ptr<Node>& child, int localZOrder);
    virtual void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag);
    virtual void addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name);

    virtual void removeChild(const std::shared_ptr<Node>& child, bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);

    // In drawing order: local z-order, then arrival order.
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    std::shared_ptr<Node> getChildByTag(int tag) const;
    std::shared_ptr<Node> getChildByName(const std::string& name) const;
    template <typename T>
    std::shared_ptr<T> getChildByName(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    // First node of that name in the subtree, this node included, depth-first
    // in child order.
    std::shared_ptr<Node> seekByName(const std::string& name);

    Node* getParent() const { return _parent; }
    std::shared_ptr<Node> getParentShared() const;
    // The scene this node is attached to (nullptr when detached).
    Node* getRootNode();
    bool isAncestorOf(const Node* other) const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void setZOrder(int z) { setLocalZOrder(z); }
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }
    // Moves on whenever any node gains, loses or reorders a child, or dies:
    // whoever caches an order of nodes knows when to build it again.
    static uint64_t getGraphRevision();

    // --- Identity -------------------------------------------------------
    // The kind's name as dumps show it ("Node", "Layer", "Button", ...).
    virtual const char* getTypeName() const { return "Node"; }
    virtual void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    virtual void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(std::any data) { _userData = std::move(data); }
    const std::any& getUserData() const { return _userData; }
    // Free-form text some layouts attach ("user data" of the editor).
    void setUserTag(int tag) { _userTag = tag; }
    int getUserTag() const { return _userTag; }

    // --- Geometry -------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // Position as a fraction of the parent's content size.
    void setNormalizedPosition(const Vec2& p);

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }
    // When set, the position places the lower-left corner whatever the anchor
    // (scenes and layers).
    void setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchorPointForPosition = ignore; }
    void ignoreAnchorPointForPosition(bool ignore) { _ignoreAnchorPointForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    void setContentSize(float w, float h) { setContentSize(Size(w, h)); }
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, _scaleY); }
    void setScaleY(float sy) { setScale(_scaleX, sy); }
    // The x scale when both agree (cocos answers scaleX then).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotationX; }
    void setRotationSkewX(float degrees) { _rotationX = degrees; }
    void setRotationSkewY(float degrees) { _rotationY = degrees; }
    float getRotationSkewX() const { return _rotationX; }
    float getRotationSkewY() const { return _rotationY; }
    void setSkewX(float degrees) { _skewX = degrees; }
    void setSkewY(float degrees) { _skewY = degrees; }
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;

    // Parent space: the content rectangle (0,0,w,h) through the node's transform.
    Rect getBoundingBox() const;

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- Colour and opacity ----------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }

    // --- Life cycle -------------------------------------------------------
    // Children enter before the rest of an override's onEnter runs (call the
    // base first); exit is sent on every removal from a running tree.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // Called at the end of the matching notice, after the children's.
    void setOnEnterCallback(std::function<void()> fn) { _onEnterCallback = std::move(fn); }
    void setOnExitCallback(std::function<void()> fn) { _onExitCallback = std::move(fn); }
    void setOnEnterTransitionDidFinishCallback(std::function<void()> fn) { _onEnterTransitionCallback = std::move(fn); }
    void setonEnterTransitionDidFinishCallback(std::function<void()> fn) {
        setOnEnterTransitionDidFinishCallback(std::move(fn));
    }
    void setOnCleanupCallback(std::function<void()> fn) { _onCleanupCallback = std::move(fn); }

    // --- Drawing-less traversal ---------------------------------------------
    // Visible nodes in drawing order (children below 0, the node, the rest).
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer& renderer, const AffineTransform& transform) {}
    // For a row of overlapping opaque pictures (the cards of a hand): a child
    // that the next child covers in the same row is drawn only as far as it
    // shows, plus `margin` of its own units where the covering child's edge
    // is see-through (rounded corners). The picture is unchanged; a software
    // renderer is spared every covered pixel. Empty: children drawn whole.
    void setCoveredChildrenMargin(std::optional<float> margin) { _coveredMargin = margin; }
    const std::optional<float>& getCoveredChildrenMargin() const { return _coveredMargin; }

    // --- Clone ---------------------------------------------------------------
    // A deep copy: the node's properties and a clone of every child. Kinds
    // that carry more state override createCloneInstance and copyProperties.
    std::shared_ptr<Node> clone() const;

    // --- Actions --------------------------------------------------------------
    std::shared_ptr<Action> runAction(std::shared_ptr<Action> action);
    void stopAction(const std::shared_ptr<Action>& action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    std::shared_ptr<Action> getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Timers ---------------------------------------------------------------
    void schedule(SchedulerFunc fn, const std::string& key);
    void schedule(SchedulerFunc fn, float interval, const std::string& key);
    void schedule(SchedulerFunc fn, float interval, unsigned int repeat, float delay, const std::string& key);
    void scheduleOnce(SchedulerFunc fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Per-frame call of update(dt).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // Pauses or resumes timers, actions and listeners of this node only.
    virtual void pause();
    virtual void resume();

    // --- Managers ---------------------------------------------------------------
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    virtual std::shared_ptr<Node> createCloneInstance() const;
    virtual void copyProperties(const Node& source);
    // Hook for kinds that lay themselves out from their size.
    virtual void onContentSizeChanged() {}
    virtual void onChildrenChanged() {}

    void updateCascadeOpacity();
    void updateCascadeColor();

    std::vector<std::shared_ptr<Node>> _children;
    Node* _parent = nullptr;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotationX = 0, _rotationY = 0;
    float _skewX = 0, _skewY = 0;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    std::optional<float> _coveredMargin;
    bool _running = false;
    bool _transitionFinished = false;

    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    int _userTag = 0;
    std::string _name;
    std::any _userData;

    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

private:
    void insertChild(const std::shared_ptr<Node>& child, int z);
    void detachChild(size_t index, bool cleanup);
    void sortChild(Node* child);

    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
    std::function<void()> _onEnterTransitionCallback;
    std::function<void()> _onCleanupCallback;
};

}  // namespace engine
