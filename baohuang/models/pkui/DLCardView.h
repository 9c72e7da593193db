#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "baohuang/models/pkui/CardView.h"
#include "baohuang/models/pkui/OutCardView.h"

namespace baohuang {

// A card row for a player's own hand: touching a card that is not raised
// raises every card of its face value, a play flies from the row into a
// played-card row, a deal shows the cards one by one, neighbouring equal
// cards can carry a count label, and the hand sorts by group size.
class DLCardView : public CardView {
public:
    static constexpr const char* CardImageFileName = "baohuang/images/card/card-52801.png";
    static constexpr const char* CardImageFileFix = "baohuang/images/card/card-52801/";
    static constexpr float ANI_OUTCARD_TIME = 0.1f;
    static constexpr float SameCardDis = 5;
    static constexpr float DiffCardDis = 47;
    struct ActionTag {
        static constexpr int DealCard = 2000;
        static constexpr int ResetCards = 2001;
        static constexpr int DelayOutCard = 2002;
    };
    static constexpr float DEAL_INTERVAL = 0.05f;
    static constexpr const char* DEAL_TIMER = "DLCardView.deal";

    static std::shared_ptr<DLCardView> create(const std::string& path = CardImageFileName);
    const char* getTypeName() const override { return "DLCardView"; }

    void setCardsValue(const std::optional<std::vector<uint8_t>>& cards) { setCards(cards); }
    void setOutView(const std::shared_ptr<OutCardView>& row) { _outCardView = row; }
    void outCards(const std::vector<uint8_t>& cards);
    void dealCards();
    bool isDealing() const { return _scheduler.has_value(); }

    void flipCardsShoot(int a, int b) override;
    void removeShootedCards();
    std::vector<uint8_t> getShootedCardsValue() const;
    // 0-based positions of the raised cards.
    std::vector<int> getShootedCardsIndex() const;
    int getShootedCardCount() const;
    std::vector<uint8_t> getNoShootedCardsValue() const;
    const CardList& getAllCards() const { return _cardsVector; }
    std::vector<uint8_t> getAllCardsValue() const;
    void setAllCardsabled();
    void setAllCardsDisabled();
    using CardView::removeCards;
    void removeCards(const CardList& cards);
    void removeCardsByValue(const std::vector<uint8_t>& cards);
    void setCardLogo();
    void clearCardLogo();
    static void SortCardByCount(std::vector<uint8_t>& list) { cardgeo::sortCardByCount(list); }
    float getShootOffSetStartX() const;
    float getNoShootOffSetStartX() const;
    // The cards at the given 1-based positions (missing ones skipped).
    CardList getCardsByIndex(const std::vector<int>& positions) const;

private:
    void dealTick();
    void stopDeal();

    std::weak_ptr<OutCardView> _outCardView;
    std::optional<std::string> _scheduler;
    size_t _dealShown = 0;
};

}  // namespace baohuang
