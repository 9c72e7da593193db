#pragma once

#include <cstdint>
#include <memory>

namespace native {
class GameTreeNode;
}

// What the hall core calls on screens of later packages right after creating
// them by module name. A screen module is registered with engine::Node (a
// dialog or layer) or engine::Scene (a whole scene) as its base; a screen
// that offers one of these operations also derives from its contract here.
namespace hall {

// "hall.uibehave_3.ui.BankLayer"
class BankLayerContract {
public:
    virtual ~BankLayerContract() = default;
    virtual void setBankWealth(int64_t amount) = 0;
};

// "hall.uibehave_3.ui.RechargeLayer"
class RechargeLayerContract {
public:
    virtual ~RechargeLayerContract() = default;
    virtual void showWithDiamond() = 0;
    // Opens the dialog on its first package list (the table after a kick for
    // too little wealth); a dialog without a wealth list shows its diamonds.
    virtual void showWithWealth() { showWithDiamond(); }
};

// "hall.uibehave_3.ui.ExchangeLayer": opened on its award tab by the hall's
// exchange button.
class ExchangeLayerContract {
public:
    virtual ~ExchangeLayerContract() = default;
    virtual void showWithAward() = 0;
};

// "hall.uibehave_3.ui.ExchangeLayer" opened by the lottery wheel after a
// physical prize: on the user's own prizes, before it is added.
class ExchangePrizeContract {
public:
    virtual ~ExchangePrizeContract() = default;
    virtual void showWithPrize() = 0;
};

// "hall.uibehave_3.ui.NoviceBootLayer": opened on its first page by the
// hall's guide button.
class NoviceBootLayerContract {
public:
    virtual ~NoviceBootLayerContract() = default;
    virtual void showWithFirstPage() = 0;
};

// Every plug-in button module ("plugin.veskPlugin<N>.src[.64bit].<N>BtnLayer"):
// the bars show a button only when it answers exactly true, and the button
// may finish its own set-up while it answers.
class PluginButtonContract {
public:
    virtual ~PluginButtonContract() = default;
    virtual bool isShowBtn() = 0;
};

// "hall.uibehave_3.ui.RoomScene": the room list of one game, laid over the hall.
class RoomSceneContract {
public:
    virtual ~RoomSceneContract() = default;
    virtual void setGameTreeNodeInfo(int gameId, std::shared_ptr<native::GameTreeNode> node) = 0;
    // The back button of the room list (hidden in single-game mode).
    virtual void hideBackBtn() = 0;
};

// "hall.uibehave_3.ui.MatchScene": the match list of a match category.
class MatchSceneContract {
public:
    virtual ~MatchSceneContract() = default;
    virtual void setTreeNodeInfo(std::shared_ptr<native::GameTreeNode> node) = 0;
};

// "hall.uibehave_3.ui.RechargeScene": the shop opens on its wealth tab; each
// call selects another tab and is made only when that tab exists. The shop
// derives from both.
class RechargeSceneContract {
public:
    virtual ~RechargeSceneContract() = default;
    virtual void showVBPanel() = 0;
};
class RechargeSceneDiamondContract {
public:
    virtual ~RechargeSceneDiamondContract() = default;
    virtual void showDiamondPanel() = 0;
};

// Module arguments:
//   "hall.uibehave_3.ui.LoginScene": (bool switchAccount), none for a normal start
//   "hall.uibehave_3.ui.DownloadProgressLayer": (engine::Color4B backdrop, int gameId)
//   "hall.uibehave_3.ui.plugin.PluginTopLayer", "...PluginBottomLayer": (int scene), 0 the hall
//   "hall.uibehave_3.ui.PropDetailsLayer": (native::ItemPrototype prototype), a copy of a known one

}  // namespace hall
