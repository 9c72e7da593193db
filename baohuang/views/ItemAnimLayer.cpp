/*
 * Plays the interactive items players throw at each other and shows short tips. A successful item
 * event is mapped from chairs to view seats, counted as a hit on the target and then animated
 * between the two seats. Hits that follow closely build a combo shown at the target's seat, each
 * seat having its own counter and timer.
 */
#include "baohuang/views/ItemAnimLayer.h"

#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/views/GameItems.h"
#include "baohuang/views/GameTip.h"
#include "baohuang/views/item/ItemAniBase.h"
#include "engine/2d/Scene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"

namespace baohuang {

void ItemAnimLayer::onMemberAsigned() {
    for (int v = 0; v < 5; ++v) {
        auto panel = findWidget<engine::Node>("Panel" + std::to_string(v));
        _seats[v].player = panel->seekByName("node_player");
        _seats[v].label = panel->seekByName("label_num");
        // The label appears only from the second hit of a combo.
        if (_seats[v].label) _seats[v].label->setVisible(false);
    }
    _aniLayout = findWidget<engine::Node>("ani_layout");
}

void ItemAnimLayer::registEvent() {
    addEvent(GameEvents::E_EVENT_INTERACTIVE_ITEM2, this, &ItemAnimLayer::onItemUsed);
    addEvent(kShowTipEvent, this, &ItemAnimLayer::onShowTip);
}

void ItemAnimLayer::onShowTip(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<ShowTipPayload>();
    auto* director = engine::Director::getInstance();
    auto scene = director->getRunningScene();
    if (!p || !scene) return;
    auto tip = GameTip::create();
    const auto win = director->getWinSize();
    tip->setPosition({win.width / 2, win.height / 2 + kTipRise});
    // The tip goes on the running scene rather than this layer, and the scene keeps it alive once
    // this function returns.
    scene->addChild(tip);
    tip->showTip(p->text);
}

engine::Vec2 ItemAnimLayer::seatPoint(int view) const {
    if (view < 0 || view >= 5 || !_seats[view].player) return {};
    const auto& n = _seats[view].player;
    // A node's position is relative to its parent, so the parent does the conversion. A view
    // outside 0 to 4 gives the zero point.
    return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

void ItemAnimLayer::onItemUsed(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<InteractiveItem2Payload>();
    if (!p || p->result_ != 0 || !p->data_) return;
    auto client = GameCore::getInstance()->getClient();
    if (!client) return;
    const int from = client->chairToView(p->data_->fromChair);
    const int to = client->chairToView(p->data_->toChair);
    const GameItems::Interactive* row = nullptr;
    for (const auto& r : GameItems::interactive())
        if (r._id == p->data_->itemId) {
            row = &r;
            break;
        }
    // An unknown item or a target off the table is dropped before counting, as countHit indexes
    // the seats with this view unchecked.
    if (!row || to < 0 || to >= 5) return;
    countHit(to);
    if (!_aniLayout) return;
    auto ani = ItemAniBase::create(*row);
    _aniLayout->addChild(ani);
    ani->play(seatPoint(from), seatPoint(to));
}

void ItemAnimLayer::countHit(int view) {
    const std::string key = "combo_reset_" + std::to_string(view);
    // Each hit restarts the seat's countdown, so the combo ends kComboSeconds after the last hit,
    // not the first. The key carries the view, which keeps the seats' timers apart.
    unschedule(key);
    scheduleOnce([this, view](float) { _combo[view] = 0; }, kComboSeconds, key);
    const int n = ++_combo[view];
    auto label = std::dynamic_pointer_cast<engine::ui::TextAtlas>(_seats[view].label);
    if (n <= 1 || !label) return;
    // A rise still running from the previous hit would go on moving and fading the label.
    label->stopAllActions();
    const auto base = _seats[view].player ? _seats[view].player->getPosition() : engine::Vec2{};
    // It starts 35 below the player node and rises 35 in two seconds, ending level with it.
    label->setPosition({base.x, base.y - 35});
    label->setVisible(true);
    // The previous fade may have left the label transparent.
    label->setOpacity(255);
    // The third hit gives ";3"; the atlas font draws the picture mapped to ';' in front of the
    // number.
    label->setString(";" + std::to_string(n));
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(2.0f, {0, 35}), engine::FadeOut::create(2.0f)),
        engine::Hide::create()));
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.ItemAnimLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::ItemAnimLayer::create(); });
