#include "hall/common/DialogBase.h"

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"

namespace hall {

void DialogBase::initDialog(std::optional<engine::Color4B> colour) {
    initWithColor(colour.value_or(kDefaultDim));
    setName("DialogBase");
    installListeners();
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
