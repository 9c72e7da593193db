#include "native/MessageBoxLayer.h"

#include "engine/base/Log.h"

namespace native {

namespace {
std::weak_ptr<MessageBoxLayer> g_current;
}

MessageBoxLayer::MessageBoxLayer(std::string text, int type, Callback cb)
    : _text(std::move(text)),
      _type(type == MSGBOX_TYPE_OK_CANCEL ? MSGBOX_TYPE_OK_CANCEL : MSGBOX_TYPE_OK),
      _cb(std::move(cb)) {}

std::shared_ptr<MessageBoxLayer> MessageBoxLayer::create(const std::string& text, int type, Callback cb) {
    return std::make_shared<MessageBoxLayer>(text, type, std::move(cb));
}

std::shared_ptr<MessageBoxLayer> MessageBoxLayer::show(const std::string& text, int type, Callback cb) {
    auto box = create(text, type, std::move(cb));
    g_current = box;
    engine::cclog("message box: " + text);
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
    // Kept alive while the callback runs, even if the caller dropped it.
    auto self = shared_from_this();
    if (_cb) {
        auto cb = std::move(_cb);
        cb(*this);
    }
}

}  // namespace native
