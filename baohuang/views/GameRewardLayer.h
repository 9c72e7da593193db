/*
 * Declares the treasure box layer, whose picture, sound and claim handling all hang on one State
 * value. Task events and hall answers arrive through the handlers, which move the state and the
 * two animations together. The state and the reward tally can be read from outside but are changed
 * only by the layer itself.
 */
#pragma once

#include <memory>
#include <optional>

#include "baohuang/views/CCSLayerLoaderBase.h"
#include "baohuang/views/TableLayerRules.h"

namespace engine {
class EventCustom;
}
namespace engine::cocostudio::timeline {
class ActionTimeline;
}

namespace baohuang {

class GameClient;

// The table's treasure box: it jumps while a finished task waits, a tap
// claims every finished task at once, and the rewards fly up at the top right.
class GameRewardLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameRewardLayer.csb";
    static constexpr const char* kJumpAnimation = "baohuang/animation/ani_baoxiang/01tiaodong.csb";
    static constexpr const char* kOpenAnimation = "baohuang/animation/ani_baoxiang/03kaixiang.csb";
    static constexpr const char* kLoadSound = "sound/baoxianghuangdong_1.mp3";
    static constexpr const char* kOpenSound = "sound/baoxianghuangdong_2.mp3";

    // The usual round is Hidden, Jumping, Opening, Rewarding and back to Hidden. A failed claim
    // goes from Opening to Hidden, and a task update can also take Opening to Jumping or Hidden.
    enum class State { Hidden, Jumping, Opening, Rewarding };

    static std::shared_ptr<GameRewardLayer> create() { return CCSLayerLoaderBase::create<GameRewardLayer>(); }
    const char* getTypeName() const override { return "GameRewardLayer"; }

    void updateTreasureBox();
    void showRewards();
    State state() const { return _state; }
    const TableLayerRules::RewardTally& rewards() const { return _rewards; }

    void onEnter() override;
    void onExit() override;

protected:
    GameRewardLayer() = default;
    friend class CCSLayerLoaderBase;
    void onInit() override;
    void onMemberAsigned() override;
    void onLinkBtnCallBack() override;
    void onNodeLoaded() override;
    void registEvent() override;

private:
    void onBoxTapped();
    void onEventWebTaskReward(engine::EventCustom* e);
    void onClaimAnswer(bool ok, bool hasRewards);
    void claimFailed();
    void stopLoadSound();

    std::shared_ptr<GameClient> _client;
    // Holds the last list answer and stays readable after the fly-up, until the next one replaces
    // it.
    TableLayerRules::RewardTally _rewards;
    // Handle of the looping sound; empty means there is nothing to stop.
    std::optional<unsigned int> _loadSnd;
    std::shared_ptr<engine::Node> _jumpNode, _openNode, _target;
    std::shared_ptr<engine::Node> _rewardImg, _rewardAtlas;
    std::shared_ptr<engine::cocostudio::timeline::ActionTimeline> _jumpAni, _openAni;
    State _state = State::Hidden;
    // Serves only as an identity for the hall's handler list; the number in it is not used.
    std::shared_ptr<int> _hallOwner = std::make_shared<int>(0);
};

}  // namespace baohuang
