/*
 * Runs a hand of card sprites kept in _cardsVector: raising them, dealing them in one by one and
 * playing them out to a linked OutCardView. outCards works on card codes: it hides the matching
 * sprites, flies copies towards the other row, then a delayed action removes the real cards, fills
 * that row and sets the sorted remainder as the new hand. Touch stays off until the last copy
 * lands. Card positions count from 1 in getCardSpxByIndex but from 0 in _cardsVector. Deferred
 * callbacks hold the row weakly.
 */
#include "baohuang/models/pkui/DLCardView.h"

#include <cstdio>

#include "engine/2d/Label.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {

std::shared_ptr<DLCardView> DLCardView::create(const std::string& path) {
    auto v = std::make_shared<DLCardView>();
    if (!v->init()) return nullptr;
    v->initWithFile(path);
    return v;
}

// The card at the low end of the range decides what happens. If it is down, its selection key is
// applied to the whole hand, so equal cards rise, all others drop and the rest of the range is
// ignored. If it is already up, the cards from lo to hi are toggled one by one, which lets a
// player lower part of a raised group. An empty hand yields no first card and changes nothing.
void DLCardView::flipCardsShoot(int a, int b) {
    const auto [lo, hi] = cardgeo::clampRange(a, b, getCardsCount());
    auto first = getCardSpxByIndex(lo);
    if (!first) return;
    if (!first->getShooted()) {
        const int key = cardgeo::selectionKey(static_cast<uint8_t>(first->getCard()));
        for (auto& c : _cardsVector) {
            c->setShooted(cardgeo::selectionKey(static_cast<uint8_t>(c->getCard())) == key);
            c->setShootedOrder(_shootedOrder);
        }
        updateCardsView();
        return;
    }
    for (int i = lo; i <= hi; ++i) {
        auto c = getCardSpxByIndex(i);
        c->setShooted(!c->getShooted());
        c->setShootedOrder(_shootedOrder);
    }
}

void DLCardView::outCards(const std::vector<uint8_t>& cards) {
    setTouchEnabled(false);
    // Each entry of cards may claim one sprite, so duplicates are matched by number as well as by
    // code: for two entries of 0x13 and three such cards in the hand, the first two in row order
    // are played and the third stays.
    std::vector<bool> used(cards.size(), false);
    std::vector<int> played;  // 1-based, row order
    for (int i = 1; i <= getCardsCount(); ++i) {
        const int code = getCardSpxByIndex(i)->getCard();
        for (size_t k = 0; k < cards.size(); ++k) {
            if (!used[k] && cards[k] == code) {
                used[k] = true;
                played.push_back(i);
                char hex[8];
                std::snprintf(hex, sizeof hex, "%X", code);
                engine::cclog(std::string("DLCardView out card 0x") + hex);
                break;
            }
        }
    }
    auto out = _outCardView.lock();
    engine::Vec2 target;
    float outMin = 30, outMax = 30;
    if (out) {
        out->setVisible(false);
        // The copies become children of this row, so the other row's origin is converted through
        // world space into this row's coordinates.
        target = convertToNodeSpace(out->convertToWorldSpace(engine::Vec2::ZERO));
        outMin = out->getMinOffsetX();
        outMax = out->getMaxOffsetX();
    }
    const int count = static_cast<int>(played.size());
    const auto offsets = cardgeo::flyOutOffsets(count, _maxWidth, outMin, outMax);
    std::weak_ptr<DLCardView> weak = std::static_pointer_cast<DLCardView>(shared_from_this());
    bool handsTouchBack = false;
    for (int k = 1; k <= count; ++k) {
        auto card = getCardSpxByIndex(played[static_cast<size_t>(k - 1)]);
        auto copy = makeCard(card->getCard());
        if (!copy) continue;
        // Set after the null check, so it ends up true only if the last copy exists; that copy's
        // callback is the one that turns touch back on.
        handsTouchBack = k == count;
        copy->setPosition(card->getPosition());
        addChild(copy, card->getLocalZOrder());
        card->setVisible(false);
        const engine::Vec2 dest(target.x + offsets[static_cast<size_t>(k - 1)], target.y);
        auto jump = engine::EaseExponentialInOut::create(engine::JumpTo::create(0.02f, dest, 15, 1));
        auto scale = engine::EaseExponentialInOut::create(engine::ScaleTo::create(0.02f, 0.65f));
        const bool last = k == count;
        // Starts are staggered by 0.02 seconds per card: the first copy waits 0.02 and the third
        // 0.06. RemoveSelf comes last in the sequence, so a copy is gone once it has landed and
        // its callback has run.
        copy->runAction(engine::Sequence::create(engine::DelayTime::create(0.02f * static_cast<float>(k)),
                                                 engine::Spawn::create(jump, scale),
                                                 engine::CallFunc::create([weak, last] {
                                                     if (auto self = weak.lock(); self && last)
                                                         self->setTouchEnabled(true);
                                                 }),
                                                 engine::RemoveSelf::create()));
    }
    // No copy left to land (nothing matched, or the last copy could not be
    // made): touch comes back now rather than never.
    if (!handsTouchBack) setTouchEnabled(true);
    if (cards.empty()) return;
    // The hidden originals stay in _cardsVector until this fires. removeCardsByValue takes the
    // first match for each code, the same sprites the matching loop above hid, provided the hand
    // has not changed meanwhile. Sorting follows the removal, so the played cards cannot influence
    // the new order.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(ANI_OUTCARD_TIME), engine::CallFunc::create([weak, cards] {
                                     auto self = weak.lock();
                                     if (!self) return;
                                     self->removeCardsByValue(cards);
                                     if (auto row = self->_outCardView.lock()) {
                                         row->setVisible(true);
                                         row->setCardsValue(cards);
                                     }
                                     auto rest = self->getAllCardsValue();
                                     SortCardByCount(rest);
                                     self->setCards(rest);
                                 })));
}

// Restarts cleanly when a deal is already running: the old timer goes first, then all cards are
// hidden and the counter returns to zero. An empty hand starts no timer, so isDealing stays false.
void DLCardView::dealCards() {
    stopDeal();
    if (_cardsVector.empty()) return;
    for (auto& c : _cardsVector) c->setVisible(false);
    _dealShown = 0;
    // A node timer: it stops with the row, so a deal cannot outlive its cards.
    std::weak_ptr<DLCardView> weak = std::static_pointer_cast<DLCardView>(shared_from_this());
    schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->dealTick();
        },
        DEAL_INTERVAL, DEAL_TIMER);
    _scheduler = DEAL_TIMER;
}

// Shows one card per tick and stops on the tick that shows the last one, so three cards take three
// ticks. The bound is tested before indexing because the hand may have shrunk since the previous
// tick.
void DLCardView::dealTick() {
    if (_dealShown < _cardsVector.size()) _cardsVector[_dealShown++]->setVisible(true);
    if (_dealShown >= _cardsVector.size()) stopDeal();
}

// _scheduler holds the timer's key while a deal runs and is empty otherwise, which makes a second
// call harmless and gives isDealing its answer.
void DLCardView::stopDeal() {
    if (!_scheduler) return;
    unschedule(*_scheduler);
    _scheduler.reset();
}

void DLCardView::removeShootedCards() {
    CardList kept;
    for (auto& c : _cardsVector) {
        if (c->getShooted())
            c->removeFromParent();
        else
            kept.push_back(c);
    }
    _cardsVector = std::move(kept);
    // The sprites carry 1-based indices, so the survivors are renumbered after the gaps close: if
    // the second of four cards goes, the old third becomes 2 and the old fourth 3.
    for (int k = 0; k < getCardsCount(); ++k) _cardsVector[static_cast<size_t>(k)]->setIndex(k + 1);
    updateCardsView();
}

std::vector<uint8_t> DLCardView::getShootedCardsValue() const {
    std::vector<uint8_t> out;
    for (const auto& c : _cardsVector)
        if (c->getShooted()) out.push_back(static_cast<uint8_t>(c->getCard()));
    return out;
}

// These positions need 1 added before they go to getCardsByIndex, which counts from 1. A raised
// third card is reported as 2 here, and 2 there would fetch the second card.
std::vector<int> DLCardView::getShootedCardsIndex() const {
    std::vector<int> out;
    for (size_t k = 0; k < _cardsVector.size(); ++k)
        if (_cardsVector[k]->getShooted()) out.push_back(static_cast<int>(k));
    return out;
}

int DLCardView::getShootedCardCount() const {
    return static_cast<int>(getShootedCardsValue().size());
}

std::vector<uint8_t> DLCardView::getNoShootedCardsValue() const {
    std::vector<uint8_t> out;
    for (const auto& c : _cardsVector)
        if (!c->getShooted()) out.push_back(static_cast<uint8_t>(c->getCard()));
    return out;
}

std::vector<uint8_t> DLCardView::getAllCardsValue() const {
    std::vector<uint8_t> out;
    for (const auto& c : _cardsVector) out.push_back(static_cast<uint8_t>(c->getCard()));
    return out;
}

// Makes the hand selectable again and resets the tint to white. Cards that are raised stay raised,
// since the shooted flag is not touched.
void DLCardView::setAllCardsabled() {
    for (auto& c : _cardsVector) {
        c->setSellected(false);
        c->setDisabled(false);
        c->setCanSellect(true);
        c->setCardColor(engine::Color3B(255, 255, 255));
    }
}

void DLCardView::setAllCardsDisabled() {
    for (auto& c : _cardsVector) {
        c->setDisabled(true);
        c->setCanSellect(false);
    }
}

void DLCardView::removeCards(const CardList& cards) {
    for (const auto& given : cards) {
        if (!given) continue;
        for (auto it = _cardsVector.begin(); it != _cardsVector.end(); ++it) {
            if ((*it)->getCard() == given->getCard()) {
                _cardsVector.erase(it);
                break;
            }
        }
        given->removeFromParent();
    }
}

// Removes at most one card per entry, so a code listed twice takes two cards and a code that is
// not in the hand is skipped. The loop must break after erase, which invalidates the iterator.
void DLCardView::removeCardsByValue(const std::vector<uint8_t>& cards) {
    for (uint8_t code : cards) {
        for (auto it = _cardsVector.begin(); it != _cardsVector.end(); ++it) {
            if ((*it)->getCard() == code) {
                (*it)->removeFromParent();
                _cardsVector.erase(it);
                break;
            }
        }
    }
    for (int k = 0; k < getCardsCount(); ++k) _cardsVector[static_cast<size_t>(k)]->setIndex(k + 1);
    updateCardsView();
}

void DLCardView::setCardLogo() {
    if (_cardsVector.empty()) return;
    // Old labels go first; otherwise a repeated call would stack a second label on the same card.
    clearCardLogo();
    const auto counts = cardgeo::runCounts(getAllCardsValue());
    for (size_t k = 0; k < counts.size(); ++k) {
        // The counts run parallel to _cardsVector, and a zero marks a card that carries no label.
        if (counts[k] == 0) continue;
        auto label = engine::LabelAtlas::create(std::to_string(counts[k]), OutCardView::COUNT_ATLAS, 16, 26, '0');
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setPosition(engine::Vec2(5, 5));
        _cardsVector[k]->addChild(label, 1, OutCardView::LOGO_NAME);
    }
}

void DLCardView::clearCardLogo() {
    for (auto& c : _cardsVector) c->removeChildByName(OutCardView::LOGO_NAME);
}

float DLCardView::getShootOffSetStartX() const {
    if (_cardsVector.empty()) return 0;
    return cardgeo::shootOffsetStartX(getShootedCardCount());
}

float DLCardView::getNoShootOffSetStartX() const {
    return cardgeo::noShootOffsetStartX(getAllCardsValue(), getCardSize().width, SameCardDis, DiffCardDis);
}

CardView::CardList DLCardView::getCardsByIndex(const std::vector<int>& positions) const {
    CardList out;
    for (int i : positions)
        if (auto c = getCardSpxByIndex(i)) out.push_back(c);
    return out;
}

VESK_REGISTER_MODULE("baohuang.models.pkui.DLCardView", DLCardView, [](const engine::ModuleArgs& a) {
    return DLCardView::create(engine::moduleArg<std::string>(a, 0, DLCardView::CardImageFileName));
});

}  // namespace baohuang
