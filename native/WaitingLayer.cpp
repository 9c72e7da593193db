#include "native/WaitingLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace native {

namespace {
std::shared_ptr<WaitingLayer> g_shared;
}

WaitingLayer::WaitingLayer(bool cancellable, float seconds, Callback cb)
    : _cancellable(cancellable), _seconds(seconds), _cb(std::move(cb)) {}

bool WaitingLayer::init() {
    if (!Layer::init()) return false;
    setName("WaitingLayer");
    auto modal = engine::EventListenerTouchOneByOne::create();
    modal->setSwallowTouches(true);
    modal->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        onCancel();
        return true;
    };
    if (auto* d = getEventDispatcher()) d->addEventListenerWithSceneGraphPriority(modal, this);

    const auto win = getContentSize();
    _waitingText = engine::ui::Text::create("加载中...", "", 28);
    _waitingText->setName("waiting_text");
    _waitingText->setPosition(win.width / 2, win.height / 2);
    addChild(_waitingText);
    if (_cancellable) {
        _cancelBtn = engine::ui::Button::create();
        // No button art ships with the runtime; the button keeps this size.
        _cancelBtn->ignoreContentAdaptWithSize(false);
        _cancelBtn->setContentSize(engine::Size(180, 64));
        _cancelBtn->setTitleText("取消");
        _cancelBtn->setTitleFontSize(28);
        _cancelBtn->setName("cancel_btn");
        _cancelBtn->setPosition(win.width / 2, win.height / 2 - 80);
        std::weak_ptr<WaitingLayer> weak = std::static_pointer_cast<WaitingLayer>(shared_from_this());
        _cancelBtn->addClickEventListener([weak](engine::ui::Widget*) {
            if (auto self = weak.lock()) self->onCancel();
        });
        addChild(_cancelBtn);
    }
    return true;
}

void WaitingLayer::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
}

void WaitingLayer::show(bool on, bool cancellable, float seconds, Callback cb) {
    if (g_shared) {
        auto old = g_shared;
        g_shared.reset();
        old->finish(WAITINGLAYER_RESULT_CLOSE);
    }
    if (!on) return;
    auto layer = std::make_shared<WaitingLayer>(cancellable, seconds, std::move(cb));
    if (!layer->init()) return;
    g_shared = layer;
    if (auto* dir = engine::Director::peekInstance())
        if (auto scene = dir->getRunningScene()) scene->addChild(layer, SHOW_Z_ORDER);
}

std::shared_ptr<WaitingLayer> WaitingLayer::create() {
    auto layer = std::make_shared<WaitingLayer>(false, 0.f, Callback{});
    return layer->init() ? layer : nullptr;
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
    auto self = std::static_pointer_cast<WaitingLayer>(shared_from_this());
    if (g_shared == self) g_shared.reset();
    if (_cb) {
        auto cb = std::move(_cb);
        cb(*this);
    }
    removeFromParent();
}

}  // namespace native
