#include "native/MessageBoxLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"

namespace native {

namespace {
std::weak_ptr<MessageBoxLayer> g_current;
}

MessageBoxLayer::MessageBoxLayer(std::string text, int type, Callback cb)
    : _text(std::move(text)),
      _type(type == MSGBOX_TYPE_OK_CANCEL ? MSGBOX_TYPE_OK_CANCEL : MSGBOX_TYPE_OK),
      _cb(std::move(cb)) {}

bool MessageBoxLayer::init() {
    if (!Layer::init()) return false;
    setName("MessageBoxLayer");
    // Modal: every touch stops here while the box is on the scene.
    auto modal = engine::EventListenerTouchOneByOne::create();
    modal->setSwallowTouches(true);
    modal->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    if (auto* d = getEventDispatcher()) d->addEventListenerWithSceneGraphPriority(modal, this);
    return true;
}

std::shared_ptr<MessageBoxLayer> MessageBoxLayer::create(const std::string& text, int type, Callback cb) {
    auto box = std::make_shared<MessageBoxLayer>(text, type, std::move(cb));
    return box->init() ? box : nullptr;
}

std::shared_ptr<MessageBoxLayer> MessageBoxLayer::show(const std::string& text, int type, Callback cb) {
    auto box = create(text, type, std::move(cb));
    if (!box) return nullptr;
    g_current = box;
    engine::cclog("message box: " + text);
    if (auto* dir = engine::Director::peekInstance())
        if (auto scene = dir->getRunningScene()) scene->addChild(box, SHOW_Z_ORDER);
    return box;
}

std::shared_ptr<MessageBoxLayer> MessageBoxLayer::current() {
    auto b = g_current.lock();
    return b && b->isOpen() ? b : nullptr;
}

void MessageBoxLayer::onCancelBtnClick() {
    if (_type == MSGBOX_TYPE_OK_CANCEL) close(MSGBOX_RESULT_CANCEL);
}

void MessageBoxLayer::close(int result) {
    if (!_open) return;
    _open = false;
    _result = result;
    // Kept alive while the callback runs, even after it leaves the scene.
    auto self = std::static_pointer_cast<MessageBoxLayer>(shared_from_this());
    if (_cb) {
        auto cb = std::move(_cb);
        cb(*this);
    }
    removeFromParent();
}

}  // namespace native
