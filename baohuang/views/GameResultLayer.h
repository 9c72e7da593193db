#pragma once

#include <memory>

#include "baohuang/views/CCSLayerLoaderBase.h"

namespace engine {
class EventCustom;
}

namespace baohuang {

class GameClockNode;

// The older round result, laid out for a four-seat partnership game: win or
// lose, the level rise from my rank and my partner's, names by finishing
// rank and each seat's score; at a box table it leads to the box total.
class GameResultLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameResultLayer.csb";
    static constexpr int kTotalClockSeconds = 10;

    static std::shared_ptr<GameResultLayer> create() { return CCSLayerLoaderBase::create<GameResultLayer>(); }
    const char* getTypeName() const override { return "GameResultLayer"; }

    // The partner sits opposite at a four-seat table.
    static int GetFriendChairIdByMyChairId(int myChair) { return (myChair + 2) % 4; }
    const std::shared_ptr<GameClockNode>& clock() const { return _clock; }
    bool totalWaiting() const { return _isShowTotalResult; }

    void onEnter() override;
    void onExit() override;

protected:
    GameResultLayer() = default;
    friend class CCSLayerLoaderBase;
    void onMemberAsigned() override;
    void onLinkBtnCallBack() override;
    void onNodeLoaded() override;
    void registEvent() override;

private:
    void onEventGameEnd(engine::EventCustom* e);
    void onGameStart(engine::EventCustom*);
    void showTotal();

    std::shared_ptr<GameClockNode> _clock;
    bool _isShowTotalResult = false;
    bool _isAllUserAgreeDismissBox = false;
};

}  // namespace baohuang
