/*
 * Animates a thrown item in two stages: a sprite flies along a Bezier curve, then a timeline plays
 * the hit effect at the target. build prepares both parts hidden, play starts the flight, and
 * onHit hides the sprite, starts the effect and plays the sound. The node leaves its parent when
 * the timeline reports event_end, or at impact if there is no hit layout.
 */
#include "baohuang/views/item/ItemAniBase.h"

#include "baohuang/views/TableLayerRules.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/cocostudio/CSLoader.h"

namespace baohuang {

std::string ItemAniBase::hitLayout(const GameItems::Interactive& row) {
    return std::string("baohuang/ui/item/item_") + row.img + ".csb";
}

std::string ItemAniBase::hitSound(const GameItems::Interactive& row) {
    return std::string("sound/item_") + row.img + ".mp3";
}

std::shared_ptr<ItemAniBase> ItemAniBase::create(const GameItems::Interactive& row) {
    auto self = std::make_shared<ItemAniBase>();
    self->init();
    self->setName("ItemAniBase");
    // build calls shared_from_this, which needs an owning shared_ptr, so this cannot move into the
    // constructor.
    self->build(row);
    return self;
}

void ItemAniBase::build(const GameItems::Interactive& row) {
    _sound = hitSound(row);
    _image = engine::Sprite::create(std::string("baohuang/images/item/") + row.icon);
    _image->setVisible(false);
    addChild(_image);
    _hit = engine::CSLoader::createNode(hitLayout(row));
    _timeline = engine::CSLoader::createTimeline(hitLayout(row));
    if (!_hit) return;
    _hit->setVisible(false);
    addChild(_hit);
    if (!_timeline) return;
    _hit->runAction(_timeline);
    // Paused at once so the effect does not run during the flight; onHit starts it.
    _timeline->pause();
    // The timeline belongs to this object and stores the callback, so a strong capture would keep
    // both alive.
    std::weak_ptr<ItemAniBase> weak = std::static_pointer_cast<ItemAniBase>(shared_from_this());
    _timeline->setFrameEventCallFunc([weak](engine::cocostudio::timeline::Frame* f) {
        auto self = weak.lock();
        if (!self || !f) return;
        // The layout decides when the hit appears: frames before event_start play unseen.
        if (f->getEvent() == "event_start") {
            self->_hit->setVisible(true);
        } else if (f->getEvent() == "event_end") {
            self->_hit->setVisible(false);
            self->removeFromParent();
        }
    });
}

// Both points are in this node's own space, as the sprite and the hit are its children. The target
// is kept because onHit needs it after the flight.
void ItemAniBase::play(engine::Vec2 from, engine::Vec2 to) {
    _to = to;
    const auto curve = TableLayerRules::flightCurve(from, to);
    engine::ccBezierConfig config;
    config.controlPoint_1 = curve.control1;
    config.controlPoint_2 = curve.control2;
    config.endPosition = curve.end;
    _image->setPosition(from);
    _image->setVisible(true);
    std::weak_ptr<ItemAniBase> weak = std::static_pointer_cast<ItemAniBase>(shared_from_this());
    _image->runAction(engine::Sequence::create(engine::BezierTo::create(kFlightSeconds, config),
                                               engine::CallFunc::create([weak] {
                                                   if (auto s = weak.lock()) s->onHit();
                                               })));
}

void ItemAniBase::onHit() {
    _image->setVisible(false);
    if (_hit) {
        _hit->setPosition(_to);
        if (_timeline) _timeline->gotoFrameAndPlay(0, false);
    } else {
        // Without its hit layout the item would stay forever.
        removeFromParent();
    }
    // This still works after removeFromParent, because the calling lambda holds a strong pointer
    // until onHit returns.
    engine::AudioEngine::getInstance().playEffect(_sound);
}

}  // namespace baohuang

// Finds the catalogue row by item id and returns a null node when no row has it. The cast gives
// both return statements the same type, which the lambda's return type deduction requires.
VESK_REGISTER_MODULE("baohuang.views.item.ItemAniBase", engine::Node, [](const engine::ModuleArgs& a) {
    const int id = engine::moduleArg<int>(a, 0, 0);
    for (const auto& row : baohuang::GameItems::interactive())
        if (row._id == id) return std::static_pointer_cast<engine::Node>(baohuang::ItemAniBase::create(row));
    return std::shared_ptr<engine::Node>();
});
