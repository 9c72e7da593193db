#include "hall/common/DialogBase.h"

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"

namespace hall {

ModalListeners installModalListeners(engine::Node* owner, std::function<void(engine::Touch*, engine::Event*)> ended,
                                     std::function<void(engine::Event*)> keyBack) {
    ModalListeners l;
    l.touch = engine::EventListenerTouchOneByOne::create();
    l.touch->setSwallowTouches(true);
    // No hit test: a touch anywhere belongs to the top-most modal layer.
    l.touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    l.touch->onTouchEnded = std::move(ended);
    l.keyboard = engine::EventListenerKeyboard::create();
    l.keyboard->onKeyReleased = [keyBack = std::move(keyBack)](engine::EventKeyboard::KeyCode key,
                                                               engine::Event* event) {
        if (key == engine::EventKeyboard::KeyCode::KEY_BACK) keyBack(event);
    };
    auto* dispatcher = owner->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(l.touch, owner);
    dispatcher->addEventListenerWithSceneGraphPriority(l.keyboard, owner);
    return l;
}

void DialogBase::initDialog(std::optional<engine::Color4B> colour) {
    initWithColor(colour.value_or(kDefaultDim));
    setName("DialogBase");
    // The listeners are owned by the dispatcher and bound to this node; the
    // handlers reach the dialog weakly so they never keep it alive.
    std::weak_ptr<DialogBase> weak = std::static_pointer_cast<DialogBase>(shared_from_this());
    auto l = installModalListeners(
        this,
        [weak](engine::Touch* t, engine::Event* e) {
            if (auto self = weak.lock()) self->onTouchEnded(t, e);
        },
        [weak](engine::Event* e) {
            if (auto self = weak.lock()) self->onKeyBack(e);
        });
    _listener = l.touch;
    _listenerKeyboard = l.keyboard;
}

void DialogBase::setTouchEnabled(bool enabled) {
    if (_listener) _listener->setEnabled(enabled);
}

bool DialogBase::isTouchEnabled() const {
    return _listener && _listener->isEnabled();
}

void DialogBase::setKeyboardEnabled(bool enabled) {
    if (_listenerKeyboard) _listenerKeyboard->setEnabled(enabled);
}

void DialogBase::onKeyBack(engine::Event* event) {
    if (event) event->stopPropagation();
    auto keep = shared_from_this();
    onClose();
}

void DialogBase::onClose() {
    auto keep = shared_from_this();
    removeFromParent();
}

void DialogBase::onEnterTransitionDidFinish() {
    engine::LayerColor::onEnterTransitionDidFinish();
    onEnterTransitionFinish();
}

void DialogBase::showEnterAnimation(const std::shared_ptr<engine::Node>& node, std::function<void()> callback) {
    if (!node) return;
    const auto win = engine::Director::getInstance()->getWinSize();
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    node->setPosition(win.width / 2, win.height / 2);
    std::vector<engine::FiniteTimeActionPtr> steps{
        engine::ScaleTo::create(0, 0),
        engine::ScaleTo::create(0.168f, 1.04f),
        engine::ScaleTo::create(0.048f, 0.98f),
        engine::ScaleTo::create(0.024f, 1.0f),
    };
    if (callback) {
        std::weak_ptr<engine::Node> weak = shared_from_this();
        steps.push_back(engine::CallFunc::create([weak, callback = std::move(callback)] {
            if (weak.lock()) callback();
        }));
    }
    node->runAction(engine::Sequence::createWithVector(steps));
}

void DialogBase::runCloseAnimationAndRemove(const std::shared_ptr<engine::Node>& node, std::function<void()> callback) {
    std::weak_ptr<engine::Node> weak = shared_from_this();
    auto finish = [weak, callback = std::move(callback)] {
        // The removal stops the action that runs this; keep what is needed.
        auto self = weak.lock();
        auto cb = callback;
        if (!self) return;
        self->removeFromParent();
        if (cb) cb();
    };
    if (!node) {
        finish();
        return;
    }
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.024f, 0.98f),
                                             engine::ScaleTo::create(0.048f, 1.04f),
                                             engine::ScaleTo::create(0.168f, 0.0f), engine::CallFunc::create(finish)));
}

}  // namespace hall
