#pragma once

#include <memory>

namespace engine {
class Node;
}

namespace baohuang {

// What the table scene and the play layer ask of layers that live in modules
// of their own. Each layer is made from the module registry as a plain node;
// the caller casts to the contract and goes without the call when a layer
// does not implement it.

// "baohuang.views.GameResultLayerNew": in use from a round's result until the
// popup is closed or the next round starts.
class ResultLayerContract {
public:
    virtual ~ResultLayerContract() = default;
    virtual bool isUsage() const = 0;
};

// "baohuang.views.GameChatLayer": the chat button opens it.
class ChatLayerContract {
public:
    virtual ~ChatLayerContract() = default;
    virtual void showChatLayer() = 0;
};

// "baohuang.views.GameScene": the change-table button asks it for a seat.
class SeatRequestContract {
public:
    virtual ~SeatRequestContract() = default;
    virtual void requestSeat() = 0;
};

// What a refused or unanswered sit-down tells the player when no text of its
// own fits.
inline constexpr const char* kSitDownFailedText = "进入桌子失败，请稍后再试。";

// The node of the seat layer in which the hand and the played rows are
// placed, so that they are drawn at the seats' depth.
inline constexpr const char* kHandPanelName = "Panel_HandCard";

}  // namespace baohuang
