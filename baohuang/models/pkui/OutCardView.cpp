/*
 * Shows a row of cards that cannot be picked, with the number of cards printed on the last one.
 * setCardsValue is the usual way in: it empties the row, fills it, shows it and then adds the
 * label. The two setup functions turn a seat and a screen width into an anchor, a width limit and
 * an optional direction, and createTableRow applies these to a new row. The direction matters
 * later, when checkRows decides between one line and the base class's wrapping.
 */
#include "baohuang/models/pkui/OutCardView.h"

#include <string>

#include "engine/2d/Label.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {

std::shared_ptr<OutCardView> OutCardView::create(const std::string& path) {
    auto v = std::make_shared<OutCardView>();
    if (!v->init()) return nullptr;
    v->initWithFile(path);
    return v;
}

// Adds the sprite without laying out the row, so a direct caller has to refresh the view. A code
// for which no sprite can be made is dropped.
void OutCardView::addCard(int card) {
    auto sprite = makeCard(card);
    if (!sprite) return;
    sprite->setCanSellect(false);
    sprite->setDisabled(true);
    addChild(sprite);
    _cardsVector.push_back(sprite);
}

void OutCardView::clearCards() {
    cleanCards();
    updateCardsView();
}

void OutCardView::removeCard(int i) {
    auto c = getCardSpxByIndex(i);
    if (!c) return;
    c->removeFromParent();
    // i counts from 1 and the vector from 0. The null check above has already turned away
    // positions that hold no card.
    _cardsVector.erase(_cardsVector.begin() + (i - 1));
    updateCardsView();
}

// A row without a direction compares unequal to both sides and so stays on one line, as do the
// bottom and top rows. No cards means zero rows.
int OutCardView::checkRows(int n) const {
    if (_outCardDirector == OUT_CARD_POS_RIGHT || _outCardDirector == OUT_CARD_POS_LEFT) return CardView::checkRows(n);
    return n <= 0 ? 0 : 1;
}

void OutCardView::setCardsValue(const std::optional<std::vector<uint8_t>>& cards,
                                const std::optional<engine::Vec2>& position) {
    clearCards();
    setCards(cards);
    setVisible(true);
    if (position) setPosition(*position);
    // Must follow setCards, because the label hangs on the last card and shows the final count.
    setCardLogo();
}

void OutCardView::setCardLogo() {
    if (_cardsVector.empty()) return;
    auto& last = _cardsVector.back();
    last->removeChildByName(LOGO_NAME);
    auto label = engine::LabelAtlas::create(std::to_string(_cardsVector.size()), COUNT_ATLAS, 16, 26, '0');
    label->setAnchorPoint(engine::Vec2(0, 0));
    label->setPosition(engine::Vec2(5, 5));
    last->addChild(label, 1, LOGO_NAME);
}

TableRowSetup playedRowSetup(int view, float screenWidth) {
    if (view == 0) return {engine::Vec2(0.5f, 0.5f), 600, std::nullopt};
    // Side rows get half the screen less 250: at a width of 1280 that is 390. Seats 1 and 2 are
    // anchored at their right edge, so longer rows grow to the left; the remaining seats mirror
    // this.
    const float side = screenWidth / 2 - 250;
    if (view == 1 || view == 2) return {engine::Vec2(1, 0.5f), side, std::nullopt};
    return {engine::Vec2(0, 0.5f), side, std::nullopt};
}

TableRowSetup endCardRowSetup(int view, float screenWidth) {
    if (view == 0) return {engine::Vec2(0.5f, 0.5f), screenWidth - 300, OutCardView::OUT_CARD_POS_BOTTOM};
    const float side = screenWidth / 2 - 250;
    if (view == 1 || view == 2) return {engine::Vec2(1, 0.5f), side, OutCardView::OUT_CARD_POS_RIGHT};
    return {engine::Vec2(0, 0.5f), side, OutCardView::OUT_CARD_POS_LEFT};
}

std::shared_ptr<OutCardView> createTableRow(const TableRowSetup& setup) {
    auto row = OutCardView::create(TABLE_ROW_SHEET);
    if (!row) return nullptr;
    row->setOffsetY(36);
    row->setMinOffsetX(30);
    row->setMaxOffsetX(30);
    row->setTouchEnabled(false);
    row->setAnchorPoint(setup.anchor);
    row->setMaxViewWidth(setup.maxWidth);
    // Left unset for the played rows, which is what keeps them to a single line.
    if (setup.direction) row->setOutCardDirection(*setup.direction);
    return row;
}

VESK_REGISTER_MODULE("baohuang.models.pkui.OutCardView", OutCardView, [](const engine::ModuleArgs& a) {
    return OutCardView::create(engine::moduleArg<std::string>(a, 0));
});

}  // namespace baohuang
