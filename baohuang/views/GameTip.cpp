/*
 * Shows two kinds of text tip. The banner sizes itself to its text, plays one chain of actions and
 * removes itself, so its creator need not keep it. The plain tip stays until its owner acts, and
 * is found through the view manager under its key while on stage.
 */
#include "baohuang/views/GameTip.h"

#include "baohuang/models/ViewManager.h"
#include "engine/actions/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace baohuang {

void GameTip::onMemberAsigned() {
    _bg = findWidget<engine::ui::ImageView>("img_tip_bg");
    _label = findWidget<engine::ui::Text>("label_tip");
    _bang = findWidget<engine::ui::ImageView>("img_bang");
}

void GameTip::showTip(const std::string& text) {
    _label->setString(text);
    // Measured after the text is set, as the width depends on it. A 300 wide label gives a 550
    // wide banner with the label placed at 275; heights stay as laid out.
    const engine::Size bgSize{_label->getContentSize().width + kTextPadding, _bg->getContentSize().height};
    _bg->setContentSize(bgSize);
    _label->setPosition({bgSize.width / 2, _label->getPosition().y});
    _bang->setPosition({kIconX, _bang->getPosition().y});
    // The whole tip goes with its banner, so no empty layer stays behind on
    // the scene.
    std::weak_ptr<engine::Node> self = shared_from_this();
    // The steps take 0.4, 1.5, 1 and 1 seconds, so the tip leaves after 3.9. The callback holds it
    // weakly, because the banner belongs to the tip and a strong pointer would tie them in a
    // cycle.
    _bg->runAction(engine::Sequence::create(engine::MoveBy::create(kRiseTime, {0, kRise}),
                                            engine::DelayTime::create(kStay), engine::FadeOut::create(kFadeTime),
                                            engine::DelayTime::create(kAfterFade), engine::CallFunc::create([self] {
                                                if (auto tip = self.lock()) tip->removeFromParent();
                                            })));
}

void GameTipsNode::onMemberAsigned() {
    findWidget<engine::ui::ImageView>("tips_bg");
    _text = findWidget<engine::ui::Text>("text_tips");
}

void GameTipsNode::setTipsText(const std::string& text) {
    if (_text) _text->setString(text);
}

void GameTipsNode::onEnter() {
    CCSLayerLoaderBase::onEnter();
    // Registers under the key set by create, replacing whatever view held it.
    ViewManager::getInstance()->setView(_viewKey, shared_from_this());
}

void GameTipsNode::onExit() {
    CCSLayerLoaderBase::onExit();
    // Another tip that took the key since keeps it.
    auto views = ViewManager::getInstance();
    if (views->getView(_viewKey).get() == this) views->setView(_viewKey, nullptr);
}

}  // namespace baohuang
