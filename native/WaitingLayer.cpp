#include "native/WaitingLayer.h"

namespace native {

namespace {
std::shared_ptr<WaitingLayer> g_shared;
}

WaitingLayer::WaitingLayer(bool cancellable, float seconds, Callback cb)
    : _cancellable(cancellable), _seconds(seconds), _cb(std::move(cb)) {}

void WaitingLayer::show(bool on, bool cancellable, float seconds, Callback cb) {
    if (g_shared) {
        auto old = g_shared;
        g_shared.reset();
        old->finish(WAITINGLAYER_RESULT_CLOSE);
    }
    if (on) g_shared = std::make_shared<WaitingLayer>(cancellable, seconds, std::move(cb));
}

std::shared_ptr<WaitingLayer> WaitingLayer::create() {
    return std::make_shared<WaitingLayer>(false, 0.f, Callback{});
}

std::shared_ptr<WaitingLayer> WaitingLayer::shared() {
    return g_shared;
}

bool WaitingLayer::isShown() {
    return g_shared != nullptr;
}

void WaitingLayer::onCancel() {
    if (_cancellable) finish(WAITINGLAYER_RESULT_CANCEL);
}

void WaitingLayer::advance(float dt) {
    if (!_active || _seconds <= 0) return;
    _elapsed += dt;
    if (_elapsed >= _seconds) finish(WAITINGLAYER_RESULT_TIMEOUT);
}

void WaitingLayer::finish(int result) {
    if (!_active) return;
    _active = false;
    _result = result;
    auto self = shared_from_this();
    if (g_shared == self) g_shared.reset();
    if (_cb) {
        auto cb = std::move(_cb);
        cb(*this);
    }
}

}  // namespace native
