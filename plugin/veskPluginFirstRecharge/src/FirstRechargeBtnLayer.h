#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "plugin/common/PluginBtnLayer.h"

namespace hall {
class HallEventArgs;
}

namespace plugin {

// The first-recharge offer's button. It stays hidden until the web API says
// the user may still buy the package, and goes once the package is bought.
class FirstRechargeBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<FirstRechargeBtnLayer> create();
    const char* getTypeName() const override { return "FirstRechargeBtnLayer"; }

    bool isShowBtn() override;
    void onEnter() override;
    void onExit() override;
    void onFirstRechargeBtnClick();

    std::optional<int64_t> packageId() const { return _packageId; }

private:
    void onCheckVirginRecharge(const hall::HallEventArgs& args);
    void onRefreshFirstRecharge();

    std::optional<int64_t> _packageId;
};

}  // namespace plugin
