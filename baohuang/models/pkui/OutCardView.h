#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "baohuang/models/pkui/CardView.h"

namespace baohuang {

// A row of played or remaining cards: nothing can be picked, and it keeps to
// one line unless it stands at a side of the table.
class OutCardView : public CardView {
public:
    static constexpr int OUT_CARD_POS_BOTTOM = 1;
    static constexpr int OUT_CARD_POS_TOP = 2;
    static constexpr int OUT_CARD_POS_RIGHT = 3;
    static constexpr int OUT_CARD_POS_LEFT = 4;
    static constexpr const char* LOGO_NAME = "logo";
    static constexpr const char* COUNT_ATLAS = "tosk/image/atlasFont/card_count_num.png";

    static std::shared_ptr<OutCardView> create(const std::string& path);
    const char* getTypeName() const override { return "OutCardView"; }

    void addCard(int card) override;
    void clearCards();
    void removeCard(int i);
    std::shared_ptr<CardSprite> getCardByIndex(int i) const { return getCardSpxByIndex(i); }
    const CardList& getAllCards() const { return _cardsVector; }
    void setOutCardDirection(int dir) { _outCardDirector = dir; }
    std::optional<int> getOutCardDirection() const { return _outCardDirector; }
    int checkRows(int n) const override;
    void setCardsValue(const std::optional<std::vector<uint8_t>>& cards,
                       const std::optional<engine::Vec2>& position = std::nullopt);
    void setCardLogo();

private:
    std::optional<int> _outCardDirector;
};

// The sheet every table row draws from.
constexpr const char* TABLE_ROW_SHEET = "baohuang/images/card/card-52803.png";

// How the table sets up a row for one view seat (0 own, 1 and 2 on the right,
// 3 and 4 on the left).
struct TableRowSetup {
    engine::Vec2 anchor;
    float maxWidth = 0;
    std::optional<int> direction;
};
// The play layer's played rows: one line each.
TableRowSetup playedRowSetup(int view, float screenWidth);
// The end-card layer's remaining hands: the side rows wrap.
TableRowSetup endCardRowSetup(int view, float screenWidth);
// A row on the table's sheet with that set-up: lines 36 apart, every step 30,
// touch off.
std::shared_ptr<OutCardView> createTableRow(const TableRowSetup& setup);

}  // namespace baohuang
