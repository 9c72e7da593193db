#include "hall/uibehave_3/ui/shared/ToastLayer.h"

#include <cmath>

#include "engine/2d/Scene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"

namespace hall {

ToastLayer::Box ToastLayer::measure(const std::string& text, float screenWidth) {
    auto label = engine::ui::Text::create(text, "", kFontSize);
    const auto one = label->getAutoRenderSize();
    const float maxWidth = kMaxWidthRatio * screenWidth;
    if (one.width < maxWidth) return {one.width + kOneLineExtraWidth, one.height};
    return {maxWidth, std::ceil(one.width / maxWidth) * kLineHeight};
}

std::shared_ptr<ToastLayer> ToastLayer::show(const std::optional<std::string>& text, float seconds) {
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    auto toast = create(text, seconds);
    if (toast) scene->addChild(toast, kZOrder);
    return toast;
}

std::shared_ptr<ToastLayer> ToastLayer::create(const std::optional<std::string>& text, float seconds) {
    if (!HallContext::current()) {
        engine::cclog("ToastLayer: no hall is running");
        return nullptr;
    }
    auto& record = theHallDataMgr().toastMsg;
    if (text == record) return nullptr;
    auto* director = engine::Director::getInstance();
    // The class keeps the latest text it was given; which toast put the
    // shared record's text up is kept too: only that one takes it down, so a
    // toast that ends never clears the text of another still on screen.
    auto& state = HallContext::current()->toastState();
    state.lastText = text.value_or("");
    record = state.lastText;

    auto toast = std::make_shared<ToastLayer>();
    toast->init();
    toast->setLocalZOrder(kZOrder);
    toast->_text = state.lastText;
    toast->_serial = ++state.nextSerial;
    state.recordOwner = toast->_serial;
    const auto win = director->getWinSize();
    toast->_box = measure(toast->_text, win.width);
    const auto [boxW, textH] = toast->_box;

    auto label = engine::ui::Text::create(toast->_text, "", kFontSize);
    label->setTextColor(engine::Color4B(kTextColor, 255));
    label->ignoreContentAdaptWithSize(false);
    label->setTextAreaSize(engine::Size(boxW, textH));
    label->setContentSize(engine::Size(boxW, textH));
    // The lines sit in the middle of the banner, not against its top-left corner.
    label->setTextHorizontalAlignment(engine::ui::TextHAlignment::CENTER);
    label->setTextVerticalAlignment(engine::ui::TextVAlignment::CENTER);
    label->setName("toast_text");
    auto bg = engine::ui::ImageView::create(kBackground);
    bg->setScale9Enabled(true);
    bg->ignoreContentAdaptWithSize(false);
    bg->setContentSize(engine::Size(boxW, textH + 40));
    bg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bg->setPosition(0, 0);
    bg->setName("toast_bg");
    label->setPosition(boxW / 2, textH / 2 + 18);
    bg->addChild(label);
    toast->addChild(bg);

    toast->setPosition(win.width / 2, win.height + textH);
    const float slide = 1.6f * textH;
    const uint64_t serial = toast->_serial;
    toast->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideIn, engine::Vec2(0, -slide)),
                                              engine::DelayTime::create(seconds),
                                              engine::MoveBy::create(kSlideOut, engine::Vec2(0, slide)),
                                              // Cleared before the removal: removing stops this sequence.
                                              // A toast of an earlier context leaves the record alone.
                                              engine::CallFunc::create([serial, life = std::weak_ptr(state.life)] {
                                                  auto* context = HallContext::current();
                                                  if (!context || life.expired() ||
                                                      context->toastState().recordOwner != serial)
                                                      return;
                                                  context->toastState().recordOwner = 0;
                                                  theHallDataMgr().toastMsg.reset();
                                              }),
                                              engine::RemoveSelf::create()));
    return toast;
}

// The toast carries its z-order (kZOrder); callers add it to the running scene
// at that order themselves, show() does both.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.ToastLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return ToastLayer::create(engine::moduleArg<std::string>(a, 0), engine::moduleArg<float>(a, 1, 3.0f));
});

}  // namespace hall
