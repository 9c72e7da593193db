#pragma once

#include <cstdint>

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
};

// "hall.uibehave_3.ui.ExchangeLayer": opened on its award tab by the hall's
// exchange button.
class ExchangeLayerContract {
public:
    virtual ~ExchangeLayerContract() = default;
    virtual void showWithAward() = 0;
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

// Module arguments:
//   "hall.uibehave_3.ui.LoginScene": (bool switchAccount), none for a normal start
//   "hall.uibehave_3.ui.DownloadProgressLayer": (engine::Color4B backdrop, int gameId)

}  // namespace hall
