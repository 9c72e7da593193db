/*
 * Draws the hand held by the shared CardViewExLogic model and turns touches into a selection.
 * render rebuilds all sprites from the model's groups, either as one line (style 1) or as one
 * column per group. A touch marks slots, toggleMarked flips their cards, and E_SELECTED_CARD tells
 * listeners to look again. Slots are 1-based places in cardSprites and follow drawing order, while
 * idx is the card's number in the model; the two differ in columns. Methods that change the hand
 * alter the model first and then render, which drops the selection.
 */
#include "baohuang/views/CardViewEx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "baohuang/models/GameEventEnum.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"

namespace baohuang {

namespace {
constexpr const char* kSelectSound = "sound/selectcard.mp3";
}

std::shared_ptr<CardViewEx> CardViewEx::create() {
    auto v = std::make_shared<CardViewEx>();
    if (!v->init()) return nullptr;
    return v;
}

bool CardViewEx::init() {
    if (!Layer::init()) return false;
    // Only the width follows the cards; the height stays the layer's own.
    setContentSize(engine::Size(0, getContentSize().height));
    setCoveredChildrenMargin(kCoverMargin);
    return true;
}

// Views share this one model, so cards or a level set through one view are what another will draw
// at its next render.
CardViewExLogic& CardViewEx::model() const {
    return CardViewExLogic::instance();
}

void CardViewEx::onEnter() {
    Layer::onEnter();
    touchSprites.clear();
    _touch_begin = _pre_touch = engine::Vec2();
    // A fresh listener is made on each entry and removed in onExit. Its callbacks capture a plain
    // this pointer, so it must not outlive the view's time on stage.
    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
    // Entering switches touch on even if it was switched off before, so a caller who wants it off
    // has to say so after the view has entered.
    setTouchEnabled(true);
}

void CardViewEx::onExit() {
    if (_listener) getEventDispatcher()->removeEventListener(_listener);
    _listener.reset();
    _touchEnabled = false;
    Layer::onExit();
}

void CardViewEx::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
    if (_listener) _listener->setEnabled(enabled);
}

// Turns a sheet path into the folder part of its frame names: cards/a.png becomes cards/a/. The
// cut is at the first dot, so folder names in the path must not contain one.
void CardViewEx::prefix(const std::string& sheetPath) {
    resPrefix = sheetPath.substr(0, sheetPath.find('.')) + "/";
}

void CardViewEx::setRenderStyle(int style) {
    if (style == _render_style) return;
    _render_style = style;
    render();
}

// Without a level this falls back to 2, not to the level in force, unlike nextThs and arrange.
void CardViewEx::setSuiteLv(std::optional<int> level) {
    model().levelRank = level.value_or(2);
}

// A missing hand leaves the display as it is, whereas an empty one clears it. The level is stored
// before normalise reads it, and the prefix before render looks up frames by name.
void CardViewEx::setCards(const std::optional<Cards>& cards, const std::string& sheetPath, std::optional<int> level) {
    if (!cards) return;
    setSuiteLv(level);
    auto& m = model();
    m.normalise(*cards, m.levelRank);
    m.dumpInfo("dealt");
    prefix(sheetPath);
    render();
}

std::string CardViewEx::getCardRes(uint8_t card) const {
    char name[32];
    // The high four bits are printed in decimal and the low four in hex: 0x1a gives card_1a.png.
    std::snprintf(name, sizeof name, "card_%d%x.png", card / 16, card % 16);
    return resPrefix + name;
}

std::shared_ptr<engine::Sprite> CardViewEx::makeCard(uint8_t card) const {
    auto blank = engine::Sprite::createWithSpriteFrameName(resPrefix + "poke.png");
    // A sheet without the blank still gives a (zero-sized) card, so the
    // running indices and slots stay in step with the model.
    if (!blank) blank = engine::Sprite::create();
    blank->setAnchorPoint(engine::Vec2(0, 0));
    if (auto face = engine::Sprite::createWithSpriteFrameName(getCardRes(card))) {
        face->setAnchorPoint(engine::Vec2(0, 0));
        face->setPosition(inner_offsetx, inner_offsety);
        blank->addChild(face);
    }
    return blank;
}

engine::Size CardViewEx::cardSize() const {
    auto frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(resPrefix + "poke.png");
    if (!frame) return engine::Size();
    auto s = engine::Sprite::createWithSpriteFrame(frame);
    return s ? s->getContentSize() : engine::Size();
}

void CardViewEx::clearCards() {
    for (auto& e : cardSprites)
        if (e.sprite) e.sprite->removeFromParent();
    cardSprites.clear();
    // Marked slots are positions in cardSprites and would point at nothing once that list is
    // empty.
    touchSprites.clear();
}

void CardViewEx::render() {
    clearCards();
    vert_up = false;
    const auto& groups = model().cardDatas;
    _cardSize = cardSize();
    const float w = _cardSize.width;
    const float avail = maxWidth - width_space;
    // Overlap so the last card's right edge lands on avail; none when the
    // cards fit, for a single card (nothing to overlap with), and when not
    // even one card fits (the overlap would stack the cards or run them
    // backwards).
    auto layoutWidth = [&](size_t n) {
        offsetX = 0;
        const float full = static_cast<float>(n) * w;
        if (full <= avail || n <= 1 || avail < w) return full;
        // The surplus is shared among the gaps between cards. Eleven cards of width 100 in a space
        // of 600 overlap by (1100 - 600) / 10 = 50, so the last starts at 500 and ends at 600.
        offsetX = (full - avail) / static_cast<float>(n - 1);
        return avail;
    };
    if (_render_style == 1) {
        const int n = model().getCardSize();
        const float width = layoutWidth(static_cast<size_t>(n));
        setContentSize(engine::Size(n > 0 ? std::max(width, 0.0f) : 0, getContentSize().height));
        int i = 0;
        for (const auto& g : groups)
            for (uint8_t card : g) {
                ++i;
                CardEntry e;
                e.card = card;
                e.idx = i;
                e.sprite = makeCard(card);
                e.rest = engine::Vec2(static_cast<float>(i - 1) * (w - offsetX), 0);
                e.sprite->setPosition(e.rest);
                addChild(e.sprite, i);
                cardSprites.push_back(std::move(e));
            }
        return;
    }
    // Vertical style: one column per group, its first card at the bottom and
    // drawn over the cards above it.
    const float width = layoutWidth(groups.size());
    setContentSize(engine::Size(groups.empty() ? 0 : std::max(width, 0.0f), getContentSize().height));
    // Sized up front because each column fills its slots from the back. The model's card count
    // must equal the sum of its group sizes.
    cardSprites.resize(static_cast<size_t>(model().getCardSize()));
    int base = 0;
    for (size_t col = 0; col < groups.size(); ++col) {
        const int m = static_cast<int>(groups[col].size());
        for (int j = 1; j <= m; ++j) {
            // Reverses the order within a column. In a first group of three, the bottom card has
            // idx 1 but slot 3, and the top card idx 3 but slot 1; the slot doubles as z-order, so
            // the bottom card is in front.
            const int slot = base + m - j + 1;
            CardEntry& e = cardSprites[static_cast<size_t>(slot - 1)];
            e.card = groups[col][static_cast<size_t>(j - 1)];
            e.idx = base + j;
            e.row = j;
            e.sprite = makeCard(e.card);
            e.rest = engine::Vec2(static_cast<float>(col) * (w - offsetX), static_cast<float>(j - 1) * offsetY);
            e.sprite->setPosition(e.rest);
            addChild(e.sprite, slot);
        }
        base += m;
    }
}

// Searches from the highest slot down, so where cards overlap the front one wins. It uses current
// positions, which means raised or spread cards are hit where they now stand. Returns 0 for a
// miss.
int CardViewEx::hitSlot(const engine::Vec2& p) const {
    const engine::Size& size = _cardSize;
    for (int s = static_cast<int>(cardSprites.size()); s >= 1; --s) {
        const auto& e = cardSprites[static_cast<size_t>(s - 1)];
        const engine::Vec2 at = e.sprite->getPosition();
        if (p.x >= at.x && p.x <= at.x + size.width && p.y >= at.y && p.y <= at.y + size.height) return s;
    }
    return 0;
}

void CardViewEx::tint(CardEntry& e, uint8_t level) {
    e.sprite->setColor(engine::Color3B(level, level, level));
    // The face is a child sprite on the blank card, so it is coloured along with it.
    for (const auto& child : e.sprite->getChildren()) child->setColor(engine::Color3B(level, level, level));
}

void CardViewEx::tintBySelection() {
    for (auto& e : cardSprites) tint(e, e.status ? kGrey : 255);
}

// Keeps a slot listed once however many samples hit it; a second entry would make toggleMarked
// undo the first.
void CardViewEx::mark(int slot) {
    if (std::find(touchSprites.begin(), touchSprites.end(), slot) == touchSprites.end()) touchSprites.push_back(slot);
}

engine::Vec2 CardViewEx::local(engine::Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// Walks a horizontal line at height y in steps of kSampleStep and marks the front card at each
// point. Equal ends, as in a plain tap, give a single sample. In preview the cards in slots above
// the one hit go back to white before it turns grey, and a point over no card whitens the whole
// hand.
void CardViewEx::sample(float x1, float x2, float y, bool preview) {
    const float lo = std::min(x1, x2), hi = std::max(x1, x2);
    for (float x = lo; x <= hi; x += kSampleStep) {
        const int s = hitSlot(engine::Vec2(x, y));
        if (preview) {
            const int above = s ? s : 0;
            for (int k = static_cast<int>(cardSprites.size()); k > above; --k)
                tint(cardSprites[static_cast<size_t>(k - 1)], 255);
        }
        if (!s) continue;
        mark(s);
        if (preview) tint(cardSprites[static_cast<size_t>(s - 1)], kGrey);
    }
}

bool CardViewEx::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A hidden hand lets touches through, as one with touch switched off does.
    if (!_touchEnabled || !isVisible()) return false;
    const engine::Vec2 p = local(touch);
    touchSprites.clear();
    _touch_begin = _pre_touch = p;
    if (const int s = hitSlot(p)) {
        mark(s);
        tint(cardSprites[static_cast<size_t>(s - 1)], kGrey);
        return true;
    }
    // A touch beside the cards clears the selection and reports it, then returns false so that the
    // touch goes on to whatever else listens.
    restatus();
    postEvent(GameEvents::E_SELECTED_CARD);
    return false;
}

void CardViewEx::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 q = local(touch);
    // Only sideways movement counts, and _pre_touch is kept until the step is exceeded, so slow
    // movement adds up. The sweep then restarts from the first touch point, which lets cards drop
    // out when the finger moves back.
    if (std::fabs(q.x - _pre_touch.x) <= kSampleStep) return;
    for (auto& e : cardSprites) tint(e, 255);
    sample(_touch_begin.x, q.x, q.y, true);
    _pre_touch = q;
}

void CardViewEx::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 e = local(touch);
    // The preview also marked cards the finger has since left, so the final set is computed afresh
    // from the start to the end point at the final height.
    touchSprites.clear();
    sample(_touch_begin.x, e.x, e.y, false);
    const bool any = !touchSprites.empty();
    toggleMarked();
    tintBySelection();
    touchSprites.clear();
    postEvent(GameEvents::E_SELECTED_CARD);
    if (any) engine::AudioEngine::getInstance().playEffect(kSelectSound);
}

// Discards the preview and recolours from status, so the selection from before the touch survives.
void CardViewEx::onTouchCancelled(engine::Touch*, engine::Event*) {
    touchSprites.clear();
    tintBySelection();
}

// Flips the marked cards, leaving out locked ones. In style 1 selection and raising change
// together. In columns a card turns grey, and the model answers with the columns of indices to
// open or close for the toggled cards; hit remembers which are open.
void CardViewEx::toggleMarked() {
    if (_render_style == 1) {
        for (int s : touchSprites) {
            auto& e = cardSprites[static_cast<size_t>(s - 1)];
            if (e.ignorehit) continue;
            e.status = !e.status;
            e.hit = !e.hit;
            e.sprite->setPositionY(e.rest.y + (e.hit ? kRaise : 0));
        }
        return;
    }
    Indices toggled;
    for (int s : touchSprites) {
        auto& e = cardSprites[static_cast<size_t>(s - 1)];
        if (e.ignorehit) continue;
        e.status = !e.status;
        tint(e, e.status ? kGrey : 255);
        toggled.push_back(e.idx);
    }
    for (const Indices& column : model().getVerticalHits(toggled))
        for (int idx : column)
            for (auto& e : cardSprites)
                if (e.idx == idx) {
                    if (!e.hit) {
                        e.hit = true;
                        // With vert_up set the columns are already open, so the card is only
                        // recorded as hit and does not move again.
                        if (!vert_up) spread(e);
                    } else {
                        vert_up = false;
                        e.hit = false;
                        collapse(e);
                    }
                }
}

// Lifts a card in proportion to its row: the bottom card stays put and the fourth rises by three
// times chose_space. Starting from rest keeps an interrupted animation from adding to the offset.
void CardViewEx::spread(CardEntry& e) {
    const float lift = chose_space * static_cast<float>(e.row - 1);
    e.sprite->stopAllActions();
    e.sprite->runAction(engine::Sequence::create(engine::Place::create(e.rest),
                                                 engine::MoveBy::create(chose_spawn, engine::Vec2(0, lift))));
}

// The reverse of spread. It first places the card at its full lift, then moves down by the same
// amount, so it ends at rest wherever the card was before.
void CardViewEx::collapse(CardEntry& e) {
    const float lift = chose_space * static_cast<float>(e.row - 1);
    e.sprite->stopAllActions();
    e.sprite->runAction(engine::Sequence::create(engine::Place::create(e.rest + engine::Vec2(0, lift)),
                                                 engine::MoveBy::create(chose_spawn, engine::Vec2(0, -lift))));
}

// Clears selection, tint and displacement, but not ignorehit: a card locked by setSelectCard1
// remains untouchable until that method unlocks it or render builds new entries.
void CardViewEx::restatus() {
    for (auto& e : cardSprites) {
        tint(e, 255);
        e.status = false;
    }
    if (_render_style == 1) {
        for (auto& e : cardSprites) {
            e.hit = false;
            e.sprite->setPosition(e.rest);
        }
        return;
    }
    for (auto& e : cardSprites) {
        if (e.lifted) {
            e.sprite->setPositionY(e.sprite->getPositionY() - kRaise);
            e.lifted = false;
        }
        if (vert_up || e.hit) {
            collapse(e);
            e.hit = false;
        }
    }
    vert_up = false;
}

// Opens or closes all columns at once. It refuses, returning false, in the one-line style or while
// a card is selected.
bool CardViewEx::reCardView() {
    if (_render_style != 0) return false;
    if (std::any_of(cardSprites.begin(), cardSprites.end(), [](const CardEntry& e) { return e.status; })) return false;
    for (auto& e : cardSprites) vert_up ? collapse(e) : spread(e);
    vert_up = !vert_up;
    return true;
}

// Both lists follow slot order and match position by position. For a fully selected first column
// of three, the indices come out as 3, 2, 1.
std::pair<CardViewEx::Cards, CardViewEx::Indices> CardViewEx::getSelectCard() const {
    std::pair<Cards, Indices> out;
    for (const auto& e : cardSprites)
        if (e.status) {
            out.first.push_back(e.card);
            out.second.push_back(e.idx);
        }
    return out;
}

void CardViewEx::setSelectCard(const Cards& cards) {
    if (cards.empty()) return;
    restatus();
    for (uint8_t card : cards) {
        auto it = std::find_if(cardSprites.begin(), cardSprites.end(),
                               [card](const CardEntry& e) { return e.card == card && !e.status; });
        if (it == cardSprites.end()) continue;
        it->status = true;
        it->hit = true;
        if (_render_style == 0) it->lifted = true;
        it->sprite->setPositionY(it->sprite->getPositionY() + kRaise);
        tint(*it, kGrey);
    }
}

// Adds to the present selection without moving a card. With lock set, later touches cannot toggle
// these cards; a call with lock false releases them.
void CardViewEx::setSelectCard1(const Cards& cards, bool lock) {
    if (cards.empty()) return;
    for (int idx : model().getCardsIndices(cards))
        for (auto& e : cardSprites)
            if (e.idx == idx) {
                e.status = true;
                e.ignorehit = lock;
                tint(e, kGrey);
            }
}

void CardViewEx::resethints() {
    model().resetHint();
}

void CardViewEx::shootSelectCard() {
    // Read before the model changes and render discards the entries that hold the selection.
    const Indices selected = getSelectCard().second;
    if (selected.empty()) return;
    model().rmByIndices(selected);
    model().resetThs();
    render();
}

CardViewEx::Indices CardViewEx::nextThs(std::optional<int> level) {
    const Indices next = model().nextThs(level.value_or(model().levelRank));
    // With nothing to suggest, the player's own selection is left alone. Otherwise the suggestion
    // replaces it and can be read through getSelectCard, though the cards do not rise.
    if (next.empty()) return next;
    restatus();
    for (int idx : next)
        for (auto& e : cardSprites)
            if (e.idx == idx) {
                e.status = true;
                tint(e, kGrey);
            }
    return next;
}

// Passes the selected cards to the model for regrouping and returns false if there are none. The
// level applies to this call and is not stored here.
bool CardViewEx::arrange(std::optional<int> level) {
    const Indices selected = getSelectCard().second;
    if (selected.empty()) return false;
    model().arrange(selected, level.value_or(model().levelRank));
    model().resetThs();
    render();
    return true;
}

void CardViewEx::removeByCards(const Cards& cards) {
    model().rmByCards(cards);
    model().resetThs();
    render();
}

void CardViewEx::removeByIndices(const Indices& indices) {
    model().rmByIndices(indices);
    model().resetThs();
    render();
}

// True when the two rectangles overlap or merely touch: x ranges 0 to 10 and 10 to 20 count as
// meeting if the y ranges do too. Opposite corners may come in either order.
bool CardViewEx::OOB(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2) {
    const float aL = std::min(ax1, ax2), aR = std::max(ax1, ax2), aB = std::min(ay1, ay2), aT = std::max(ay1, ay2);
    const float bL = std::min(bx1, bx2), bR = std::max(bx1, bx2), bB = std::min(by1, by2), bT = std::max(by1, by2);
    return aL <= bR && bL <= aR && aB <= bT && bB <= aT;
}

VESK_REGISTER_MODULE("baohuang.views.CardViewEx", CardViewEx,
                     [](const engine::ModuleArgs&) { return CardViewEx::create(); });

}  // namespace baohuang
