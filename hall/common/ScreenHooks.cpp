/*
 * Builds the touch and back-key listeners of a screen and binds both to its node, then hands them
 * back so the screen base can switch or retune them later.
 */
#include "hall/common/ScreenHooks.h"

#include "engine/2d/Node.h"
#include "engine/event/EventDispatcher.h"

namespace hall {

// The owner must not be null, and keyBack must hold a callable: calling an empty std::function
// throws.
ModalListeners installModalListeners(engine::Node* owner, std::function<void(engine::Touch*, engine::Event*)> ended,
                                     std::function<void(engine::Event*)> keyBack) {
    ModalListeners l;
    l.touch = engine::EventListenerTouchOneByOne::create();
    // Only a starting value: installListeners sets it again on the returned listener, so a whole
    // scene ends up with false.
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

}  // namespace hall
