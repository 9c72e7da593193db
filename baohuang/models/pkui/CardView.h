#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "baohuang/models/pkui/CardGeometry.h"
#include "baohuang/models/pkui/CardSprite.h"
#include "engine/2d/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace baohuang {

// The base of every card row: cards from one sheet laid out on one or more
// lines around the row's origin, and, while touch is on, taps and slides that
// raise cards and widen the cards around a tap.
class CardView : public engine::LayerColor {
public:
    static constexpr int INVALIDINDEX = cardgeo::INVALIDINDEX;
    struct AlignMode {
        static constexpr int UP = cardgeo::UP;
        static constexpr int DOWN = cardgeo::DOWN;
    };
    // A single-touch end this far from its start still counts as a tap.
    static constexpr float TAP_SLOP = 30;

    using CardList = std::vector<std::shared_ptr<CardSprite>>;

    static std::shared_ptr<CardView> create();
    static std::shared_ptr<CardView> createWithFile(const std::string& path);
    bool init() override;
    const char* getTypeName() const override { return "CardView"; }

    // The sheet image path ("....png"); loads its frames. An empty path does nothing.
    void initWithFile(const std::string& path);
    const std::string& getFilePrefix() const { return _imageFilePrefix; }

    virtual void addCard(int card);
    // Every card is replaced; no list leaves the row empty.
    virtual void setCards(const std::optional<std::vector<uint8_t>>& cards);
    void cleanCards();
    void updateCardsView(bool animate = true);
    virtual int checkRows(int n) const;

    void setMaxViewWidth(float w) { _maxWidth = w; }
    float getMaxViewWidth() const { return _maxWidth; }
    void setOffsetY(float d) { _offsetY = d; }
    float getOffsetY() const { return _offsetY; }
    void setMaxOffsetX(float v) { _limits.setMaxOffsetX(v); }
    void setMinOffsetX(float v) { _limits.setMinOffsetX(v); }
    float getMaxOffsetX() const { return _limits.maxOffsetX; }
    float getMinOffsetX() const { return _limits.minOffsetX; }
    void setExpandWidth(float v) { _limits.setExpandWidth(v); }
    float getExpandWidth() const { return _limits.expandedWidth; }
    void setAlignMode(int m) { _alignMode = m; }
    int getAlignMode() const { return _alignMode; }
    void setShootAltitude(float h) { _shootAltitude = h; }
    float getShootAltitude() const { return _shootAltitude; }
    void setTouchEnabled(bool flag) { _touchEnabled = flag; }
    bool isTouchEnabled() const { return _touchEnabled; }
    void setIsSingleTouch(bool flag) { _isSingleTouch = flag; }
    void setSingleLineSelectedEnabled(bool flag) { _singleLineSelected = flag; }
    bool isSingleLineSelectedEnabled() const { return _singleLineSelected; }
    void setHitAccurate(bool flag) { _isHitAccurate = flag; }
    bool isHitAccurate() const { return _isHitAccurate; }
    void setMoveAnimationEnable(bool flag) { _isMoveAnimationEnable = flag; }
    bool isMoveAnimationEnabled() const { return _isMoveAnimationEnable; }
    void setCardShootCallBack(std::function<void(bool)> fn) { _cardShootCallBack = std::move(fn); }

    int getCardsCount() const { return static_cast<int>(_cardsVector.size()); }
    // The cards showing these codes, one card per code in the list's order
    // (a code listed twice takes two equal cards); nothing without a list.
    std::optional<CardList> getCardsByValue(const std::optional<std::vector<uint8_t>>& cards) const;
    // Every card showing this code; nothing without a code.
    std::optional<CardList> getCardsSpriteByValue(const std::optional<int>& card) const;
    // 1-based; nullptr outside the row.
    std::shared_ptr<CardSprite> getCardSpxByIndex(int i) const;
    // The card size of the row's sheet (the face frame of code 0).
    engine::Size getCardSize() const;

    int hitTest(const engine::Vec2& point, int anchorIndex = INVALIDINDEX) const;
    int hitTestEx(const engine::Vec2& point, int anchorIndex = INVALIDINDEX) const;
    bool checkIsInSameLine(int i, int j) const;

    // Points in row coordinates. touchBegin answers whether the touch is claimed.
    bool touchBegin(const engine::Vec2& p);
    void touchMove(const engine::Vec2& q);
    void touchEnd(const engine::Vec2& e);
    void touchCancel(const engine::Vec2& e) { touchEnd(e); }

    void setCardsSellected(int a, int b, bool flag);
    virtual void flipCardsShoot(int a, int b);
    void onSellectConfirmCallBack();
    void onCardsShootedChanged(bool flag);
    void setAllShooted(bool flag);
    CardList getShootedCards(bool sorted = false) const;
    std::pair<std::vector<int>, std::vector<uint8_t>> getShootedCardsIndex(bool sorted = false) const;
    std::pair<std::vector<int>, std::vector<uint8_t>> getCurrentShootedIndex() const;
    std::vector<int> getCurrentTouchedIndex() const;
    std::pair<int, int> getCurrentTouchRange() const {
        return {_currentBeginTouchCardIndex, _currentEndTouchCardIndex};
    }

    void expandCards(int i, int count);
    void updateExpandCardsView(int count, int line);
    void resetAllExpandCards();
    // Positions outside the row are ignored; the rest close up and renumber.
    void removeCards(const std::vector<int>& indices);

protected:
    cardgeo::RowShape shape() const;
    // The walk from the last touch's begin towards its end, inside the row.
    std::vector<int> currentWalk() const;
    std::shared_ptr<CardSprite> makeCard(int card) const;

    CardList _cardsVector;
    std::string _imageFilePrefix;
    cardgeo::OffsetLimits _limits;
    float _offsetY = 100;
    float _maxWidth = 0;
    float _shootAltitude = 50;
    bool _touchEnabled = true;
    bool _isSingleTouch = false;
    engine::Vec2 _beginTouchPos;
    int _alignMode = AlignMode::DOWN;
    int _shootedOrder = 0;
    bool _isMoveAnimationEnable = true;
    bool _singleLineSelected = false;
    bool _isHitAccurate = false;
    int _beginTouchCardIndex = INVALIDINDEX;
    int _endTouchCardIndex = INVALIDINDEX;
    int _currentBeginTouchCardIndex = INVALIDINDEX;
    int _currentEndTouchCardIndex = INVALIDINDEX;
    std::function<void(bool)> _cardShootCallBack;
    std::shared_ptr<engine::EventListenerTouchOneByOne> _touchListener;
};

}  // namespace baohuang
