/*
 * Implements the scene tree: each node owns its children through shared pointers and points back
 * to its parent with a raw one. Adding and removing children keeps them sorted by z order and
 * drives the enter, exit and cleanup hooks, which pause or resume the node's timers, actions and
 * listeners in the director's managers. Drawing walks the tree from parent to child, multiplying
 * transforms on the way down. Colour and opacity are pushed down ahead of drawing, whenever they
 * or the tree change. Hooks may edit the tree while it is being walked, so the walks work on
 * copies of the child list.
 */
#include "engine/2d/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Renderer.h"
#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"

namespace engine {

namespace {
// Both counters are shared by all nodes and are not atomic, so trees must be built, changed and
// destroyed on one thread.
uint64_t s_globalOrderOfArrival = 1;
// Goes up when a child is inserted, reordered or detached and when a node is destroyed. Moving,
// recolouring or hiding a node does not change it.
uint64_t s_graphRevision = 1;
}

uint64_t Node::getGraphRevision() {
    return s_graphRevision;
}

Node::Node() = default;

Node::~Node() {
    // The managers may already be gone when the director itself is torn down.
    if (Director* d = Director::peekInstance()) {
        // The managers know this node by its raw address, so entries left behind would call into
        // freed memory.
        d->getActionManager()->removeAllActionsFromTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // A child held elsewhere outlives this node; clearing its back pointer stops it from walking
    // up into a destroyed parent and lets it be added to another one.
    for (auto& child : _children) child->_parent = nullptr;
    ++s_graphRevision;
}

std::shared_ptr<Node> Node::create() {
    auto node = std::make_shared<Node>();
    return node->init() ? node : nullptr;
}

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}
EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

// --- Tree ---------------------------------------------------------------------

void Node::addChild(const std::shared_ptr<Node>& child) {
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder) {
    // Passing the child's own tag on keeps it through the general overload; clone relies on this.
    addChild(child, localZOrder, child ? child->_tag : INVALID_TAG);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    if (!child) return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(const std::shared_ptr<Node>& child, int z) {
    // A node has one parent, and a node cannot hold one of its ancestors.
    if (child->_parent || child.get() == this || child->isAncestorOf(this)) {
        cclogf("addChild: node \"%s\" already has a parent or would form a cycle", child->_name.c_str());
        return;
    }
    child->_localZOrder = z;
    child->_orderOfArrival = s_globalOrderOfArrival++;
    // upper_bound puts the child after siblings of equal z, so later ones draw on top. With z
    // orders 0, 0, 1, a new 0 goes to index 2. visit needs this sorting to find the negative
    // children first.
    auto pos = std::upper_bound(_children.begin(), _children.end(), z,
                                [](int zz, const std::shared_ptr<Node>& n) { return zz < n->_localZOrder; });
    _children.insert(pos, child);
    child->_parent = this;
    ++s_graphRevision;
    // Inherited colour and opacity are settled before the enter hooks run, so the hooks see the
    // final displayed values.
    if (_cascadeColorEnabled) updateCascadeColor();
    if (_cascadeOpacityEnabled) updateCascadeOpacity();
    // Under a parent that is not running, the child waits; the parent's own onEnter will reach it.
    if (_running) {
        child->onEnter();
        if (_transitionFinished) child->onEnterTransitionDidFinish();
    }
    onChildrenChanged();
}

void Node::sortChild(Node* child) {
    auto it = std::find_if(_children.begin(), _children.end(), [child](const auto& c) { return c.get() == child; });
    if (it == _children.end()) return;
    // This reference keeps the child alive between erase and insert, when the parent may have been
    // its only owner.
    auto keep = *it;
    _children.erase(it);
    // The child's z order must already hold its new value, and the rest of the list must be
    // sorted, for this search to work.
    auto pos = std::upper_bound(_children.begin(), _children.end(), keep->_localZOrder,
                                [](int zz, const std::shared_ptr<Node>& n) { return zz < n->_localZOrder; });
    _children.insert(pos, keep);
    ++s_graphRevision;
}

void Node::setLocalZOrder(int z) {
    if (z == _localZOrder) return;
    _localZOrder = z;
    if (_parent) {
        // Changing z counts as a new arrival: with A, B, C all at 0, setting A to 1 and back to 0
        // leaves B, C, A. Setting the same value returns early and moves nothing.
        _orderOfArrival = s_globalOrderOfArrival++;
        _parent->sortChild(this);
    }
}

void Node::detachChild(size_t index, bool doCleanup) {
    // The copy keeps the child alive through its hooks even if they remove it from the list. The
    // index is not used again, since the hooks may shift it.
    auto child = _children[index];
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the child's actions and timers stay registered, paused by onExit if it was
    // running, and go on when it enters a tree again.
    if (doCleanup) child->cleanup();
    // The exit hooks may already have moved the child.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        child->_parent = nullptr;
        _children.erase(it);
        ++s_graphRevision;
        onChildrenChanged();
    }
}

void Node::removeChild(const std::shared_ptr<Node>& child, bool cleanup) {
    removeChild(child.get(), cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (auto c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (auto c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Each removal erases from _children, so the loop runs over a copy. A child that a hook has
    // already removed is not found by removeChild and is passed over.
    auto children = _children;
    for (auto& c : children) removeChild(c.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so the caller must not touch this node afterwards
    // unless it holds its own shared pointer.
    if (_parent) _parent->removeChild(this, cleanup);
}

std::shared_ptr<Node> Node::getChildByTag(int tag) const {
    // INVALID_TAG marks a node without a tag, so it matches nothing. Only direct children are
    // searched, and the first in drawing order wins when tags repeat.
    if (tag == INVALID_TAG) return nullptr;
    for (const auto& c : _children)
        if (c->_tag == tag) return c;
    return nullptr;
}

std::shared_ptr<Node> Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const auto& c : _children)
        if (c->_name == name) return c;
    return nullptr;
}

std::shared_ptr<Node> Node::seekByName(const std::string& name) {
    // The search starts with this node and goes depth first, so a match deep under the first child
    // is found before the second child itself.
    if (_name == name) return shared_from_this();
    for (const auto& c : _children)
        if (auto found = c->seekByName(name)) return found;
    return nullptr;
}

std::shared_ptr<Node> Node::getParentShared() const {
    // shared_from_this needs the parent to be owned by a shared pointer; a parent built on the
    // stack would throw here.
    return _parent ? _parent->shared_from_this() : nullptr;
}

Node* Node::getRootNode() {
    Node* n = this;
    while (n->_parent) n = n->_parent;
    return n;
}

bool Node::isAncestorOf(const Node* other) const {
    for (const Node* p = other ? other->_parent : nullptr; p; p = p->_parent)
        if (p == this) return true;
    return false;
}

// --- Geometry --------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    // Transforms are worked out on request, so there is no cached matrix to refresh.
    _position = position;
}

void Node::setNormalizedPosition(const Vec2& p) {
    // The fraction is turned into points once: (0.5, 0.5) in a parent of 800 by 600 gives (400,
    // 300), and a later resize of the parent does not move the node. Without a parent the result
    // is (0, 0), so add the node first.
    const Size s = _parent ? _parent->getContentSize() : Size::ZERO;
    setPosition(Vec2(p.x * s.width, p.y * s.height));
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
}

void Node::setContentSize(const Size& size) {
    // An unchanged size does not call the hook, which also ends any loop where the hook sets the
    // same size again.
    if (size == _contentSize) return;
    _contentSize = size;
    onContentSizeChanged();
}

void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
}

void Node::setRotation(float degrees) {
    _rotationX = _rotationY = degrees;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

AffineTransform Node::getNodeToParentTransform() const {
    // The matrices apply to a point from right to left: shift by the anchor, skew, scale and
    // rotate, then move to the position. A 100 by 50 node with a middle anchor at (200, 100) has
    // its lower-left corner at (150, 75).
    const Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = _position;
    // Adding the anchor offset cancels the later shift when the node is neither scaled nor turned,
    // so its corner lands on the position, while turning and scaling still happen about the
    // anchor.
    if (_ignoreAnchorPointForPosition) pos += ap;
    // Rotation is clockwise; the x axis turns by the y skew-rotation and the
    // y axis by the x one, so equal values are a plain rotation.
    const float rx = -degreesToRadians(_rotationX);
    // The minus sign makes positive degrees clockwise: at 90 degrees and scale 1, the point (1, 0)
    // goes to (0, -1).
    const float ry = -degreesToRadians(_rotationY);
    AffineTransform rs{
        std::cos(ry) * _scaleX, std::sin(ry) * _scaleX, -std::sin(rx) * _scaleY, std::cos(rx) * _scaleY, 0, 0};
    AffineTransform m = AffineTransform::translation(pos.x, pos.y) * rs;
    if (_skewX != 0 || _skewY != 0) {
        const AffineTransform skew{1, std::tan(degreesToRadians(_skewY)), std::tan(degreesToRadians(_skewX)), 1, 0, 0};
        m = m * skew;
    }
    if (!ap.isZero()) m = m * AffineTransform::translation(-ap.x, -ap.y);
    return m;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left because its transform applies after those below it.
    // The chain is rebuilt at each call, so the cost grows with depth.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    // For a turned node this is the upright box around it, in the parent's coordinates.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The AR variants measure from the anchor point instead of the lower-left corner, so a touch
    // on the anchor of a node gives (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

// --- Colour and opacity -------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    _displayedOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Opacity is rounded where colour is cut off: 128 under 127 is 63.75, which gives 64 here and
    // 63 in updateDisplayedColor.
    _displayedOpacity = static_cast<uint8_t>(std::lround(_realOpacity * parentOpacity / 255.0));
    // The push stops at a node that does not cascade, so the nodes below it keep the values they
    // have.
    if (_cascadeOpacityEnabled)
        for (auto& c : _children) c->updateDisplayedOpacity(_displayedOpacity);
}

void Node::updateCascadeOpacity() {
    // A missing or non-cascading parent counts as 255, which leaves the node's own opacity
    // unchanged.
    const uint8_t parentOpacity =
        _parent && _parent->isCascadeOpacityEnabled() ? _parent->getDisplayedOpacity() : uint8_t{255};
    updateDisplayedOpacity(parentOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    if (enabled) {
        updateCascadeOpacity();
    } else {
        // Children show their own opacity again.
        _displayedOpacity = _realOpacity;
        // The flag is already off, so updates of this node no longer reach the children; a last
        // push of 255 clears what they had inherited.
        for (auto& c : _children) c->updateDisplayedOpacity(255);
        // The switch concerns the children only, so this node still takes its parent's opacity if
        // the parent cascades.
        updateCascadeOpacity();
    }
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    _displayedColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parent) {
    // White is the neutral parent colour, since c * 255 / 255 gives c back exactly.
    _displayedColor = Color3B(static_cast<uint8_t>(_realColor.r * parent.r / 255),
                              static_cast<uint8_t>(_realColor.g * parent.g / 255),
                              static_cast<uint8_t>(_realColor.b * parent.b / 255));
    if (_cascadeColorEnabled)
        for (auto& c : _children) c->updateDisplayedColor(_displayedColor);
}

void Node::updateCascadeColor() {
    const Color3B parentColor =
        _parent && _parent->isCascadeColorEnabled() ? _parent->getDisplayedColor() : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled) {
        updateCascadeColor();
    } else {
        _displayedColor = _realColor;
        // White plays the part that 255 plays for opacity and removes the inherited tint from the
        // children.
        for (auto& c : _children) c->updateDisplayedColor(Color3B::WHITE);
        updateCascadeColor();
    }
}

// --- Life cycle --------------------------------------------------------------------------

void Node::onEnter() {
    // Reset here rather than on exit, so a node that enters again waits for the new transition to
    // finish.
    _transitionFinished = false;
    // A child's hook may remove siblings: walk a copy.
    auto children = _children;
    // Children enter before their parent is marked as running. The parent check skips those that a
    // sibling's hook has already taken away.
    for (auto& c : children)
        if (c->_parent == this) c->onEnter();
    resume();
    // Set before the callback, so actions and timers started there are not registered as paused.
    _running = true;
    if (_onEnterCallback) _onEnterCallback();
}

void Node::onEnterTransitionDidFinish() {
    _transitionFinished = true;
    auto children = _children;
    for (auto& c : children)
        if (c->_parent == this) c->onEnterTransitionDidFinish();
    if (_onEnterTransitionCallback) _onEnterTransitionCallback();
}

void Node::onExitTransitionDidStart() {
    auto children = _children;
    for (auto& c : children)
        if (c->_parent == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Pausing keeps timers, actions and listeners registered, so resume in a later onEnter can
    // bring them back; cleanup is what drops the timers and actions.
    pause();
    _running = false;
    auto children = _children;
    for (auto& c : children)
        if (c->_parent == this) c->onExit();
    if (_onExitCallback) _onExitCallback();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (_onCleanupCallback) _onCleanupCallback();
    auto children = _children;
    // There is no parent check here, unlike in the enter and exit walks: a child moved away by a
    // hook during this loop still loses its actions and timers.
    for (auto& c : children) c->cleanup();
}

void Node::pause() {
    // Only this node is paused, not its children; onExit covers a subtree by calling pause on each
    // node it reaches.
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- Traversal ------------------------------------------------------------------------------

namespace {

// How much of `a`, from its left edge in its own units, shows under `b`
// drawn right after it; nothing when `b` does not cover it in the same row
// (raised, moving apart, turned, scaled apart, see-through or hidden).
std::optional<float> shownWidth(const Node& a, const Node* b, float margin) {
    if (!b || !b->isVisible() || !a.isVisible()) return std::nullopt;
    if (a.getRotationSkewX() != 0 || a.getRotationSkewY() != 0 || b->getRotationSkewX() != 0 ||
        b->getRotationSkewY() != 0 || a.getSkewX() != 0 || a.getSkewY() != 0 || b->getSkewX() != 0 ||
        b->getSkewY() != 0)
        return std::nullopt;
    // Equal scales let the distance be converted with one factor, and requiring them to be
    // positive rules out mirrored nodes and division by zero.
    if (a.getScaleX() != b->getScaleX() || a.getScaleY() != b->getScaleY() || a.getScaleX() <= 0 ||
        a.getScaleY() <= 0)
        return std::nullopt;
    // With equal anchors and sizes, the distance between positions is also the distance between
    // left edges.
    if (a.getAnchorPoint() != b->getAnchorPoint() || a.getContentSize() != b->getContentSize()) return std::nullopt;
    // A cover that is even slightly see-through would let the clipped part show as a gap.
    if (b->getDisplayedOpacity() != 255) return std::nullopt;
    if (std::fabs(a.getPositionY() - b->getPositionY()) > 0.01f) return std::nullopt;
    const float dx = b->getPositionX() - a.getPositionX();
    // A next sibling at the same place or further left does not leave a visible strip on the left,
    // which is the only shape handled here.
    if (dx <= 0) return std::nullopt;
    // Positions are in the parent's units, so dx is divided by the scale: at scale 0.5, a step of
    // 15 is 30 of the node's own units, and a margin of 5 makes 35.
    const float shown = dx / a.getScaleX() + margin;
    // When the strip is as wide as the node, a clip would cut nothing, so none is pushed.
    if (shown >= a.getContentSize().width) return std::nullopt;
    return shown;
}

}  // namespace

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    const AffineTransform t = parentTransform * getNodeToParentTransform();
    // Drawing may change the tree, and the copy keeps both the order and the children themselves
    // alive until the walk ends.
    auto children = _children;
    size_t i = 0;
    // Children with negative z draw behind this node. The index carries on into the loops below,
    // which draw the rest in front of it.
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i) children[i]->visit(renderer, t);
    draw(renderer, t);
    if (!_coveredMargin) {
        for (; i < children.size(); ++i) children[i]->visit(renderer, t);
        return;
    }
    for (; i < children.size(); ++i) {
        const auto& child = children[i];
        // Only the next sibling in drawing order is tested as a cover, so the last child is always
        // drawn whole.
        const Node* over = i + 1 < children.size() ? children[i + 1].get() : nullptr;
        if (auto shown = shownWidth(*child, over, *_coveredMargin)) {
            // The clip is given in the child's own space, hence the extra transform; visit gets
            // plain t because the child multiplies in its own transform itself. The clip holds for
            // the child's whole subtree, and each push needs its pop before the next sibling.
            renderer.pushClip(t * child->getNodeToParentTransform(),
                              Rect(0, 0, *shown, child->getContentSize().height));
            child->visit(renderer, t);
            renderer.popClip();
        } else {
            child->visit(renderer, t);
        }
    }
}

// --- Clone ------------------------------------------------------------------------------------

std::shared_ptr<Node> Node::createCloneInstance() const {
    return Node::create();
}

void Node::copyProperties(const Node& s) {
    // Fields are copied directly, without setters, so no cascade runs on the way. Parent,
    // children, running state, callbacks, actions and timers are left out, so the copy starts
    // detached and idle.
    _position = s._position;
    _anchorPoint = s._anchorPoint;
    _scaleX = s._scaleX;
    _scaleY = s._scaleY;
    _rotationX = s._rotationX;
    _rotationY = s._rotationY;
    _skewX = s._skewX;
    _skewY = s._skewY;
    _ignoreAnchorPointForPosition = s._ignoreAnchorPointForPosition;
    _visible = s._visible;
    _coveredMargin = s._coveredMargin;
    _localZOrder = s._localZOrder;
    _tag = s._tag;
    _userTag = s._userTag;
    _name = s._name;
    _userData = s._userData;
    _realOpacity = s._realOpacity;
    _displayedOpacity = s._displayedOpacity;
    _realColor = s._realColor;
    _displayedColor = s._displayedColor;
    _cascadeOpacityEnabled = s._cascadeOpacityEnabled;
    _cascadeColorEnabled = s._cascadeColorEnabled;
    // The size goes last and through its setter, so a subclass hook on size changes sees the other
    // properties already in place.
    setContentSize(s._contentSize);
}

std::shared_ptr<Node> Node::clone() const {
    // The virtual call picks the concrete type, and the virtual copyProperties then fills in that
    // type's fields. A subclass that overrides neither is cloned as its base class.
    auto copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(*this);
    for (const auto& c : _children) {
        // Children are added in list order, so those of equal z keep their drawing order. This
        // overload also keeps the tag just copied.
        if (auto cc = c->clone()) copy->addChild(cc, c->_localZOrder);
    }
    return copy;
}

// --- Actions ------------------------------------------------------------------------------------

std::shared_ptr<Action> Node::runAction(std::shared_ptr<Action> action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and resume in onEnter sets it
    // going.
    getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAction(const std::shared_ptr<Action>& action) {
    getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    getActionManager()->removeAllActionsByTag(tag, this);
}
void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}
std::shared_ptr<Action> Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Timers ------------------------------------------------------------------------------------

void Node::schedule(SchedulerFunc fn, const std::string& key) {
    schedule(std::move(fn), 0.0f, key);
}

void Node::schedule(SchedulerFunc fn, float interval, const std::string& key) {
    // The shorter overloads all end in the full one below, so the paused rule for nodes outside a
    // running tree is kept in one place.
    schedule(std::move(fn), interval, CC_REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(SchedulerFunc fn, float interval, unsigned int repeat, float delay, const std::string& key) {
    getScheduler()->schedule(std::move(fn), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(SchedulerFunc fn, float delay, const std::string& key) {
    // Only the delay sets the time of the call; the repeat count of 0 asks for no further ones.
    schedule(std::move(fn), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    getScheduler()->unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a raw pointer to this node, so the registration must not outlive it; the
    // destructor removes it through unscheduleAllForTarget.
    getScheduler()->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

}  // namespace engine
