#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "baohuang/views/CardViewExLogic.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace baohuang {

// The player's own cards along the bottom of the table: one card picture per
// card of the shared hand model, picked by tapping or sweeping. Every touch
// that changes or clears the selection posts GameEvents.E_SELECTED_CARD.
class CardViewEx : public engine::Layer {
public:
    using Cards = CardViewExLogic::Cards;
    using Indices = CardViewExLogic::Indices;

    struct CardEntry {
        bool hit = false;        // raised (spread in the vertical style)
        bool ignorehit = false;  // touches leave this card alone
        bool status = false;     // selected
        std::shared_ptr<engine::Sprite> sprite;
        uint8_t card = 0;
        int idx = 0;  // running index
        // Where the card rests, and its row within its column (vertical style).
        engine::Vec2 rest;
        int row = 1;
        bool lifted = false;  // raised by setSelectCard in the vertical style
    };

    static std::shared_ptr<CardViewEx> create();
    bool init() override;
    const char* getTypeName() const override { return "CardViewEx"; }
    void onEnter() override;
    void onExit() override;

    void setMaxWidth(float width) { maxWidth = width; }
    void prefix(const std::string& sheetPath);
    void setRenderStyle(int style);
    void setCards(const std::optional<Cards>& cards, const std::string& sheetPath, std::optional<int> level = {});
    // The selected cards and their running indices, in slot order.
    std::pair<Cards, Indices> getSelectCard() const;
    void setSelectCard(const Cards& cards);
    void restatus();
    void resethints();
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }

    // Operations the table does not call.
    void clearCards();
    void shootSelectCard();
    Indices nextThs(std::optional<int> level = {});
    void hints() {}
    bool arrange(std::optional<int> level = {});
    void setSelectCard1(const Cards& cards, bool lock);
    void removeByCards(const Cards& cards);
    void removeByIndices(const Indices& indices);
    void setSuiteLv(std::optional<int> level);
    bool reCardView();
    std::string getCardRes(uint8_t card) const;
    static bool OOB(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2);

    // Touch handling, in world coordinates as the dispatcher gives them.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // The slot (1-based) of the top card at a point of the hand, 0 for none.
    int hitSlot(const engine::Vec2& local) const;
    const std::vector<CardEntry>& entries() const { return cardSprites; }

    static constexpr float width_space = 70;
    static constexpr float offsetY = 36;
    static constexpr float inner_offsetx = 6;
    static constexpr float inner_offsety = 6;
    static constexpr float chose_space = 9;
    static constexpr float chose_spawn = 0.2f;
    static constexpr float kRaise = 30;
    static constexpr float kSampleStep = 20;
    static constexpr uint8_t kGrey = 128;
    // What of a covered card is still drawn past the left edge of the card
    // on it: the covering card's rounded corners let that much show through.
    static constexpr float kCoverMargin = 16;

    int _render_style = 1;
    float maxWidth = 0;
    float offsetX = 0;
    std::string resPrefix;
    std::vector<CardEntry> cardSprites;
    std::vector<int> touchSprites;
    engine::Vec2 _touch_begin;
    engine::Vec2 _pre_touch;
    bool vert_up = false;

private:
    CardViewExLogic& model() const;
    engine::Size cardSize() const;
    std::shared_ptr<engine::Sprite> makeCard(uint8_t card) const;
    void render();
    void tint(CardEntry& e, uint8_t level);
    void tintBySelection();
    void mark(int slot);
    // Samples the line at height y every 20 px from x1 to x2, marking the
    // card each sample hits; with preview the tints follow the samples.
    void sample(float x1, float x2, float y, bool preview);
    void toggleMarked();
    void spread(CardEntry& e);
    void collapse(CardEntry& e);
    engine::Vec2 local(engine::Touch* touch) const;

    std::shared_ptr<engine::EventListenerTouchOneByOne> _listener;
    engine::Size _cardSize;  // measured by the last drawing
    bool _touchEnabled = true;
};

}  // namespace baohuang
