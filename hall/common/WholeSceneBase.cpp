#include "hall/common/WholeSceneBase.h"

#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

namespace hall {

void WholeSceneBase::initWholeScene() {
    init();
    setName("WholeSceneBase");
    std::weak_ptr<WholeSceneBase> weak = std::static_pointer_cast<WholeSceneBase>(shared_from_this());
    auto l = installModalListeners(
        this,
        [weak](engine::Touch* t, engine::Event* e) {
            if (auto self = weak.lock()) self->onTouchEnded(t, e);
        },
        [weak](engine::Event* e) {
            if (auto self = weak.lock()) self->onKeyBack(e);
        });
    // Behind every control of the scene: it hears what none of them took.
    l.touch->setSwallowTouches(false);
    _listener = l.touch;
    _listenerKeyboard = l.keyboard;
}

void WholeSceneBase::setTouchEnabled(bool enabled) {
    if (_listener) _listener->setEnabled(enabled);
}

bool WholeSceneBase::isTouchEnabled() const {
    return _listener && _listener->isEnabled();
}

void WholeSceneBase::setKeyboardEnabled(bool enabled) {
    if (_listenerKeyboard) _listenerKeyboard->setEnabled(enabled);
}

void WholeSceneBase::onKeyBack(engine::Event* event) {
    if (event) event->stopPropagation();
    auto keep = shared_from_this();
    onClose();
}

void WholeSceneBase::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    onEnterTransitionFinish();
}

}  // namespace hall
