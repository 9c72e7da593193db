/*
 * Draws one playing card as a blank frame with the face as a child sprite, and moves, tints and
 * raises it. Frame names are built from the sheet prefix, so the prefix must be set before a card
 * code is. Moves go through one stored destination, which raising shifts up or down, so a raise
 * and a row layout build on the same point even while an animation runs.
 */
#include "baohuang/models/pkui/CardSprite.h"

#include "baohuang/models/pkui/CardGeometry.h"
#include "baohuang/models/pkui/CardView.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"

namespace baohuang {

const engine::Color3B CardSprite::SELECTED_TINT{128, 128, 128};

std::shared_ptr<CardSprite> CardSprite::create() {
    auto s = std::make_shared<CardSprite>();
    if (!s->init()) return nullptr;
    // The face is a child; a selected card darkens as a whole.
    s->setCascadeColorEnabled(true);
    return s;
}

std::shared_ptr<CardSprite> CardSprite::create(const std::string& prefix, int card) {
    auto s = create();
    if (s) s->initWithData(prefix, card);
    return s;
}

void CardSprite::initWithData(const std::string& prefix, int card) {
    setFilePrefix(prefix);
    setCard(card);
}

void CardSprite::setCard(int card) {
    // An unset card differs from code 0 here, so a first call with 0 still builds the sprite
    // although getCard() already answers 0.
    if (_card && *_card == card) return;
    _card = card;
    auto* cache = engine::SpriteFrameCache::getInstance();
    const std::string blankName = cardgeo::blankFrame(_imageFilePrefix);
    auto blank = cache->getSpriteFrameByName(blankName);
    if (!blank) {
        engine::cclog("cannot find cardname: " + blankName);
        return;
    }
    // Drop the old face first, or faces would pile up under the same name.
    removeChildByName(FACE_NAME);
    setSpriteFrame(blank);
    auto face = engine::Sprite::createWithSpriteFrameName(cardgeo::faceFrame(_imageFilePrefix, card));
    if (!face) return;
    // Pins the face's top-left corner to the card's: with a card 150 high it sits at (0, 150).
    face->setAnchorPoint(engine::Vec2(0, 1));
    face->setPosition(engine::Vec2(0, getCardSize().height));
    addChild(face, 0, FACE_NAME);
}

engine::Size CardSprite::getCardSize() const {
    auto frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(cardgeo::faceFrame(_imageFilePrefix, 0));
    return frame ? frame->getOriginalSize() : engine::Size::ZERO;
}

void CardSprite::setShooted(bool flag) {
    // The shift below is relative, so a repeated call with the same flag would lift the card
    // twice.
    if (flag == _isShooted) return;
    _isShooted = flag;
    auto row = _cardView.lock();
    const float altitude = row ? row->getShootAltitude() : 50.0f;
    const bool animate = row ? row->isMoveAnimationEnabled() : true;
    setDestPositionOffsetest(0, flag ? altitude : -altitude, animate);
}

void CardSprite::setSellected(bool flag) {
    // Unselecting returns to the card's own colour, not to plain white.
    updateColor(flag ? SELECTED_TINT : _cardColor);
}

void CardSprite::setCardColor(const engine::Color3B& colour) {
    _cardColor = colour;
    updateColor(colour);
}

void CardSprite::updateColor(const engine::Color3B& colour) {
    setColor(colour);
}

void CardSprite::setDestPosition(const engine::Vec2& point, bool animate) {
    _destPosition = point;
    // Two tagged moves running together would fight over the position.
    stopActionByTag(MOVE_ACTION_TAG);
    if (animate) {
        auto move = engine::MoveTo::create(MOVE_SECONDS, point);
        move->setTag(MOVE_ACTION_TAG);
        runAction(move);
    } else {
        setPosition(point);
    }
}

void CardSprite::setDestPositionOffsetest(float dx, float dy, bool animate) {
    // Starts from the destination, not the current spot: a card lowered halfway through a 50 lift
    // still ends at its old height.
    const engine::Vec2 from = getDestPosition();
    setDestPosition(engine::Vec2(from.x + dx, from.y + dy), animate);
}

std::shared_ptr<CardSprite> CardSprite::cloneCard() const {
    // Raised state, tint, position and the link to the row are not carried over.
    return create(_imageFilePrefix, getCard());
}

}  // namespace baohuang
