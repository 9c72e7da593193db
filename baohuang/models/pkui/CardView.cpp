/*
 * Keeps a row of card sprites, places them through the cardgeo arithmetic and turns touches into
 * raised cards. Positions are 1-based throughout, while the vector behind them is 0-based. A touch
 * runs begin, move, end: begin fixes the first card, moves tint the range up to the finger, and
 * the end flips the raised state of that range and calls the callback. The working begin and end
 * indices are cleared when a touch finishes, but a second pair is kept so that the last gesture
 * can still be queried. Widening around a tapped card changes x only, raising changes y only, and
 * both start from each card's destination, so they combine.
 */
#include "baohuang/models/pkui/CardView.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"

namespace baohuang {

std::shared_ptr<CardView> CardView::create() {
    auto v = std::make_shared<CardView>();
    return v->init() ? v : nullptr;
}

std::shared_ptr<CardView> CardView::createWithFile(const std::string& path) {
    auto v = create();
    if (v) v->initWithFile(path);
    return v;
}

bool CardView::init() {
    // Transparent and sizeless: the row is its cards, placed around its origin.
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), 0, 0)) return false;
    // shape() passes this anchor on to the layout, so changing it shifts where the cards go around
    // the origin.
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Covered cards are drawn only where they show; the sheets' rounded
    // corners stay inside this margin.
    setCoveredChildrenMargin(16);
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    // Needs a shared_ptr that already owns the row, as create() provides; otherwise the pointer
    // stays empty and every touch is refused.
    std::weak_ptr<Node> weak = weak_from_this();
    // The listener lives on this node and dies with it; the weak check keeps a
    // touch delivered during teardown harmless.
    _touchListener->onTouchBegan = [this, weak](engine::Touch* t, engine::Event*) {
        auto self = weak.lock();
        if (!self || !_touchEnabled) return false;
        return touchBegin(convertTouchToNodeSpace(t));
    };
    _touchListener->onTouchMoved = [this, weak](engine::Touch* t, engine::Event*) {
        if (auto self = weak.lock()) touchMove(convertTouchToNodeSpace(t));
    };
    _touchListener->onTouchEnded = [this, weak](engine::Touch* t, engine::Event*) {
        if (auto self = weak.lock()) touchEnd(convertTouchToNodeSpace(t));
    };
    _touchListener->onTouchCancelled = [this, weak](engine::Touch* t, engine::Event*) {
        if (auto self = weak.lock()) touchCancel(convertTouchToNodeSpace(t));
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    return true;
}

void CardView::initWithFile(const std::string& path) {
    if (path.empty()) return;
    // The prefix names both the .plist loaded here and the frames looked up later, so this has to
    // run before cards are added.
    _imageFilePrefix = cardgeo::prefixOfSheet(path);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(_imageFilePrefix + ".plist");
}

std::shared_ptr<CardSprite> CardView::makeCard(int card) const {
    return CardSprite::create(_imageFilePrefix, card);
}

// Only appends the card; it gets its place in the row at the next updateCardsView().
void CardView::addCard(int card) {
    auto sprite = makeCard(card);
    if (!sprite) return;
    // The card holds the row weakly, so row and card do not keep each other alive. It reads the
    // raise height and the animation switch through this link.
    sprite->setCardView(std::static_pointer_cast<CardView>(shared_from_this()));
    addChild(sprite);
    _cardsVector.push_back(sprite);
    // Set after the push, so the count is already the new card's 1-based position.
    sprite->setIndex(getCardsCount());
}

void CardView::setCards(const std::optional<std::vector<uint8_t>>& cards) {
    cleanCards();
    if (!cards) return;
    for (uint8_t c : *cards) addCard(c);
    // A new hand appears in place at once, since its cards have no earlier position to slide from.
    updateCardsView(false);
}

void CardView::cleanCards() {
    for (auto& c : _cardsVector) c->removeFromParent();
    _cardsVector.clear();
}

engine::Size CardView::getCardSize() const {
    auto frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(cardgeo::faceFrame(_imageFilePrefix, 0));
    return frame ? frame->getOriginalSize() : engine::Size::ZERO;
}

cardgeo::RowShape CardView::shape() const {
    cardgeo::RowShape s;
    s.maxWidth = _maxWidth;
    s.maxOffsetX = _limits.maxOffsetX;
    s.offsetY = _offsetY;
    s.cardSize = getCardSize();
    s.anchor = getAnchorPoint();
    s.alignMode = _alignMode;
    return s;
}

// Both the layout and the widening take their line count from here, so an override changes the two
// together.
int CardView::checkRows(int n) const {
    return cardgeo::checkRows(n, _maxWidth, getCardSize().width, _limits.minOffsetX, _limits.maxOffsetX);
}

void CardView::updateCardsView(bool animate) {
    const int n = getCardsCount();
    if (n == 0) return;
    const int lines = checkRows(n);
    if (lines == 0) return;
    const auto places = cardgeo::layoutCards(n, lines, shape());
    // Both the row's switch and the caller must want the animation.
    const bool anim = _isMoveAnimationEnable && animate;
    for (int k = 0; k < n; ++k) {
        const auto& p = places[static_cast<size_t>(k)];
        auto& card = _cardsVector[static_cast<size_t>(k)];
        card->setDestPosition(p.pos, anim);
        card->setLocalZOrder(p.zOrder);
        card->setPosInfo(p.row, p.col);
    }
    // The layout has just put every card back at its normal step, so old widened marks no longer
    // match the positions.
    resetAllExpandCards();
}

std::shared_ptr<CardSprite> CardView::getCardSpxByIndex(int i) const {
    if (i < 1 || i > getCardsCount()) return nullptr;
    return _cardsVector[static_cast<size_t>(i - 1)];
}

int CardView::hitTest(const engine::Vec2& point, int anchorIndex) const {
    if (_isHitAccurate) return hitTestEx(point, anchorIndex);
    std::vector<cardgeo::HitCard> cards;
    cards.reserve(_cardsVector.size());
    for (const auto& c : _cardsVector)
        cards.push_back({c->getBoundingBox(), c->getPosInfo().first, c->getCanSellect(), c->isVisible()});
    return cardgeo::hitTest(cards, point, anchorIndex, _singleLineSelected);
}

int CardView::hitTestEx(const engine::Vec2& point, int anchorIndex) const {
    // The same answer without building the list: the front-most card first.
    const int n = getCardsCount();
    const auto anchor = getCardSpxByIndex(anchorIndex);
    // The line limit applies only when the anchor is a real position; otherwise all lines are
    // searched.
    const bool anchored = _singleLineSelected && anchor;
    for (int i = n; i >= 1; --i) {
        const auto& c = _cardsVector[static_cast<size_t>(i - 1)];
        if (anchored && c->getPosInfo().first != anchor->getPosInfo().first) continue;
        if (!c->getCanSellect() || !c->isVisible()) continue;
        const engine::Rect b = c->getBoundingBox();
        if (point.x >= b.origin.x && point.x <= b.origin.x + b.size.width && point.y >= b.origin.y &&
            point.y <= b.origin.y + b.size.height)
            return i;
    }
    return INVALIDINDEX;
}

bool CardView::checkIsInSameLine(int i, int j) const {
    auto a = getCardSpxByIndex(i), b = getCardSpxByIndex(j);
    // A position outside the row counts as being on the same line.
    if (!a || !b) return true;
    return a->getPosInfo().first == b->getPosInfo().first;
}

bool CardView::touchBegin(const engine::Vec2& p) {
    if (!_touchEnabled) return false;
    _beginTouchPos = p;
    // No anchor is passed, so a touch may start on any line; later hits use this card as the
    // anchor.
    _beginTouchCardIndex = _currentBeginTouchCardIndex = hitTest(p);
    _currentEndTouchCardIndex = INVALIDINDEX;
    // A touch that misses the cards lowers them all, lays the row out afresh, which also closes
    // widened gaps, and passes true to the callback. Returning false leaves the touch unclaimed.
    if (_beginTouchCardIndex == INVALIDINDEX) {
        setAllShooted(false);
        updateCardsView();
        onCardsShootedChanged(true);
        return false;
    }
    return true;
}

void CardView::touchMove(const engine::Vec2& q) {
    if (_isSingleTouch || _beginTouchCardIndex == INVALIDINDEX) return;
    const int i = hitTest(q, _beginTouchCardIndex);
    if (i == INVALIDINDEX) return;
    // Untint the old range before tinting the new one, or a shrinking slide leaves marks behind:
    // going from 3..7 back to 3..5 must clear 6 and 7. On the first move the old end is
    // INVALIDINDEX, so with begin 4 this clears 1..4, where nothing is tinted yet.
    setCardsSellected(_beginTouchCardIndex, _endTouchCardIndex, false);
    _endTouchCardIndex = i;
    setCardsSellected(_beginTouchCardIndex, i, true);
}

void CardView::touchEnd(const engine::Vec2& e) {
    if (_beginTouchCardIndex == INVALIDINDEX) return;
    const int i = hitTest(e, _beginTouchCardIndex);
    for (auto& c : _cardsVector) c->setSellected(false);
    auto finish = [this] { _beginTouchCardIndex = _endTouchCardIndex = INVALIDINDEX; };
    // Lifting off the cards drops the gesture: nothing is flipped, and the last-touch queries
    // return empty lists because their end was reset at begin.
    if (i == INVALIDINDEX) return finish();
    int end = INVALIDINDEX;
    // In single-touch mode a finger that drifts onto another card still counts as a tap on the
    // first one if it moved at most TAP_SLOP sideways; height is not looked at. Beginning at x
    // 100, an end at 125 flips the first card and an end at 140 flips nothing.
    if (_isSingleTouch) {
        if (i == _beginTouchCardIndex)
            end = i;
        else if (std::fabs(e.x - _beginTouchPos.x) <= TAP_SLOP)
            end = _beginTouchCardIndex;
        else
            return finish();
    } else if (i == _beginTouchCardIndex) {
        // Sliding out and back to the first card also lands here, so only that card is flipped.
        end = i;
        expandCards(_beginTouchCardIndex, 3);
    } else if (_endTouchCardIndex != INVALIDINDEX) {
        // Uses the last card reached by a move, which is the range the player saw tinted.
        end = _endTouchCardIndex;
    } else {
        // No move ever reached a card (the finger jumped): taken as a tap on
        // the card under the finger, not a sweep from the row's first card.
        _beginTouchCardIndex = _currentBeginTouchCardIndex = i;
        end = i;
        expandCards(i, 3);
    }
    _endTouchCardIndex = _currentEndTouchCardIndex = end;
    // Must run before finish(), because the flip reads the begin and end indices that finish()
    // clears.
    onSellectConfirmCallBack();
    finish();
}

void CardView::setCardsSellected(int a, int b, bool flag) {
    // The ends may come in either order, since a slide can run right to left.
    const auto [lo, hi] = cardgeo::clampRange(a, b, getCardsCount());
    for (int i = lo; i <= hi; ++i)
        if (auto c = getCardSpxByIndex(i)) c->setSellected(flag);
}

void CardView::flipCardsShoot(int a, int b) {
    const auto [lo, hi] = cardgeo::clampRange(a, b, getCardsCount());
    for (int i = lo; i <= hi; ++i) {
        if (auto c = getCardSpxByIndex(i)) {
            c->setShooted(!c->getShooted());
            // All cards flipped by one gesture share a number, and the counter rises only after
            // the whole range is done.
            c->setShootedOrder(_shootedOrder);
        }
    }
}

void CardView::onSellectConfirmCallBack() {
    flipCardsShoot(_beginTouchCardIndex, _endTouchCardIndex);
    ++_shootedOrder;
    onCardsShootedChanged(false);
}

void CardView::onCardsShootedChanged(bool flag) {
    if (_cardShootCallBack) _cardShootCallBack(flag);
}

void CardView::setAllShooted(bool flag) {
    for (auto& c : _cardsVector) {
        c->setSellected(false);
        // Raising all skips cards that cannot be selected, and lowers any of those that were up.
        // Cards already in the wanted state do not move.
        c->setShooted(flag && c->getCanSellect());
    }
}

CardView::CardList CardView::getShootedCards(bool sorted) const {
    CardList out;
    for (const auto& c : _cardsVector)
        if (c->getShooted()) out.push_back(c);
    if (sorted)
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& a, const auto& b) { return a->getShootedOrder() < b->getShootedOrder(); });
    return out;
}

std::pair<std::vector<int>, std::vector<uint8_t>> CardView::getShootedCardsIndex(bool sorted) const {
    std::pair<std::vector<int>, std::vector<uint8_t>> out;
    for (const auto& c : getShootedCards(sorted)) {
        out.first.push_back(c->getIndex());
        out.second.push_back(static_cast<uint8_t>(c->getCard()));
    }
    return out;
}

std::vector<int> CardView::currentWalk() const {
    std::vector<int> walk;
    const int b = _currentBeginTouchCardIndex, e = _currentEndTouchCardIndex;
    if (b == INVALIDINDEX || e == INVALIDINDEX) return walk;
    // The walk follows the finger's direction with both ends included: begin 5 and end 3 give 5,
    // 4, 3.
    const int dir = e >= b ? 1 : -1;
    for (int i = b;; i += dir) {
        // The row may have lost cards since the touch, so positions that no longer exist are left
        // out.
        if (getCardSpxByIndex(i)) walk.push_back(i);
        if (i == e) break;
    }
    return walk;
}

std::pair<std::vector<int>, std::vector<uint8_t>> CardView::getCurrentShootedIndex() const {
    std::pair<std::vector<int>, std::vector<uint8_t>> out;
    for (int i : currentWalk()) {
        auto c = getCardSpxByIndex(i);
        if (!c->getShooted()) continue;
        out.first.push_back(i);
        out.second.push_back(static_cast<uint8_t>(c->getCard()));
    }
    return out;
}

std::vector<int> CardView::getCurrentTouchedIndex() const {
    return currentWalk();
}

void CardView::expandCards(int i, int count) {
    // Clears the marks only; cards move when a line is placed again.
    resetAllExpandCards();
    const int n = getCardsCount();
    auto card = getCardSpxByIndex(i);
    if (!card) return;
    // Rounds up: 17 cards on 2 lines give 9 per line.
    const int perLine = cardgeo::cardsPerLine(n, checkRows(n));
    // A line whose cards already show enough gains nothing, so it stays as laid out.
    if (!cardgeo::lineSqueezed(perLine, shape(), _limits.expandedWidth)) return;
    const auto marks = cardgeo::expandMarks(i, count, n, perLine);
    for (int m : marks) getCardSpxByIndex(m)->setExpanded(true);
    updateExpandCardsView(static_cast<int>(marks.size()), card->getPosInfo().first);
}

void CardView::updateExpandCardsView(int count, int line) {
    CardList onLine;
    std::vector<bool> widened;
    for (const auto& c : _cardsVector) {
        if (c->getPosInfo().first != line) continue;
        onLine.push_back(c);
        widened.push_back(c->isExpanded());
    }
    // With every card widened there is no normal gap left to take the room from, so the line keeps
    // its places.
    if (static_cast<int>(onLine.size()) - count <= 0) return;
    const auto xs = cardgeo::expandedLineX(widened, shape(), _limits.expandedWidth);
    for (size_t k = 0; k < onLine.size() && k < xs.size(); ++k) {
        const engine::Vec2 dest = onLine[k]->getDestPosition();
        // Keeping the destination's y leaves raised cards raised while the line spreads.
        onLine[k]->setDestPosition(engine::Vec2(xs[k], dest.y), _isMoveAnimationEnable);
    }
}

void CardView::resetAllExpandCards() {
    for (auto& c : _cardsVector) c->setExpanded(false);
}

void CardView::removeCards(const std::vector<int>& indices) {
    // Marking first makes every index refer to the row before removal, whatever the order or
    // repeats. From five cards, {2, 2, 9} removes only card 2, and the old 3, 4, 5 become 2, 3, 4.
    std::vector<bool> drop(_cardsVector.size(), false);
    for (int i : indices)
        if (i >= 1 && i <= getCardsCount()) drop[static_cast<size_t>(i - 1)] = true;
    CardList kept;
    for (size_t k = 0; k < _cardsVector.size(); ++k) {
        if (drop[k])
            _cardsVector[k]->removeFromParent();
        else
            kept.push_back(_cardsVector[k]);
    }
    _cardsVector = std::move(kept);
    // Stored indices must match vector positions again, since getShootedCardsIndex() reports the
    // stored ones.
    for (int k = 0; k < getCardsCount(); ++k) _cardsVector[static_cast<size_t>(k)]->setIndex(k + 1);
    updateCardsView();
}

VESK_REGISTER_MODULE("baohuang.models.pkui.CardView", CardView, [](const engine::ModuleArgs& a) {
    return CardView::createWithFile(engine::moduleArg<std::string>(a, 0));
});

std::optional<CardView::CardList> CardView::getCardsByValue(const std::optional<std::vector<uint8_t>>& cards) const {
    if (!cards) return std::nullopt;
    CardList out;
    // Each sprite can be handed out once. Asking for a code twice when the row holds it once
    // yields one card, so the result may be shorter than the request.
    std::vector<bool> taken(_cardsVector.size(), false);
    for (uint8_t code : *cards) {
        for (size_t k = 0; k < _cardsVector.size(); ++k) {
            if (!taken[k] && _cardsVector[k]->getCard() == code) {
                taken[k] = true;
                out.push_back(_cardsVector[k]);
                break;
            }
        }
    }
    return out;
}

std::optional<CardView::CardList> CardView::getCardsSpriteByValue(const std::optional<int>& card) const {
    // No code gives nullopt, while a code that no card shows gives an empty list.
    if (!card) return std::nullopt;
    CardList out;
    for (const auto& c : _cardsVector)
        if (c->getCard() == *card) out.push_back(c);
    return out;
}

}  // namespace baohuang
