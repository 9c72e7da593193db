#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/2d/Sprite.h"

namespace baohuang {

class CardView;

// One card of a row: the sheet's blank as its own frame and the card's face
// as a child. It can be tinted as selected, raised ("shot") and marked as
// followed by a widened gap.
class CardSprite : public engine::Sprite {
public:
    static constexpr int MOVE_ACTION_TAG = 1000;
    static constexpr float MOVE_SECONDS = 0.1f;
    static constexpr const char* FACE_NAME = "face";

    static std::shared_ptr<CardSprite> create();
    static std::shared_ptr<CardSprite> create(const std::string& prefix, int card);
    const char* getTypeName() const override { return "CardSprite"; }

    void initWithData(const std::string& prefix, int card);
    void setFilePrefix(const std::string& prefix) { _imageFilePrefix = prefix; }
    const std::string& getFilePrefix() const { return _imageFilePrefix; }
    void setCardView(const std::shared_ptr<CardView>& row) { _cardView = row; }

    void setCard(int card);
    int getCard() const { return _card.value_or(0); }
    // The untrimmed size of the sheet's face frame of code 0.
    engine::Size getCardSize() const;

    void setIndex(int i) { _index = i; }
    int getIndex() const { return _index; }
    void setCanSellect(bool flag) { _canSellect = flag; }
    bool getCanSellect() const { return _canSellect; }
    void setDisabled(bool flag) { _isDisabled = flag; }
    bool getDisabled() const { return _isDisabled; }
    void setShooted(bool flag);
    bool getShooted() const { return _isShooted; }
    void setShootedOrder(int n) { _shootedOrder = n; }
    int getShootedOrder() const { return _shootedOrder; }

    void setSellected(bool flag);
    void setCardColor(const engine::Color3B& colour);
    const engine::Color3B& getCardColor() const { return _cardColor; }
    void updateColor(const engine::Color3B& colour);

    void setDestPosition(const engine::Vec2& point, bool animate);
    void setDestPositionOffsetest(float dx, float dy, bool animate);
    engine::Vec2 getDestPosition() const { return _destPosition.value_or(getPosition()); }

    void setExpanded(bool flag) { _expanded = flag; }
    bool isExpanded() const { return _expanded; }
    void setPosInfo(int line, int column) {
        _row = line;
        _col = column;
    }
    std::pair<int, int> getPosInfo() const { return {_row, _col}; }

    // A new sprite with the same sheet and card.
    std::shared_ptr<CardSprite> cloneCard() const;

    static const engine::Color3B SELECTED_TINT;

private:
    std::optional<int> _card;
    std::string _imageFilePrefix;
    bool _canSellect = true;
    bool _isDisabled = true;
    bool _isShooted = false;
    int _shootedOrder = 0;
    bool _expanded = false;
    std::weak_ptr<CardView> _cardView;
    int _row = 1;
    int _col = 1;
    int _index = -1;
    engine::Color3B _cardColor{255, 255, 255};
    std::optional<engine::Vec2> _destPosition;
};

}  // namespace baohuang
