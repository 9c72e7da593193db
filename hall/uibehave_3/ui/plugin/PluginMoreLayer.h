#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/core/ScreenContracts.h"

namespace engine::ui {
class Button;
}

namespace hall {

class PluginBottomMoreLayer;

// The bottom bar's last cell when more buttons qualify than it has cells: a
// tap opens a pop-up row with the rest, a second tap closes it. The pop-up
// also closes on EVENT_MORE_BOTTOM_BTN_CLICK and by itself after four
// seconds; that time is the pop-up's own, so a pop-up opened again soon
// after another closed gets its full four seconds.
class PluginMoreLayer : public engine::Layer, public PluginButtonContract {
public:
    static std::shared_ptr<PluginMoreLayer> create(nlohmann::json entries, int scene);
    const char* getTypeName() const override { return "PluginMoreLayer"; }

    bool isShowBtn() override { return _entries.is_array() && !_entries.empty(); }
    void onEnter() override;
    void onExit() override;

    void onMoreBtnClick();

    const nlohmann::json& entries() const { return _entries; }
    // The open pop-up, or nullptr.
    std::shared_ptr<PluginBottomMoreLayer> popup() const;
    const std::shared_ptr<engine::ui::Button>& button() const { return _btn; }

private:
    void build(nlohmann::json entries, int scene);
    void closePopup();

    ScreenKit _kit{this};
    nlohmann::json _entries;
    int _scene = 0;
    std::shared_ptr<engine::ui::Button> _btn;
    std::weak_ptr<PluginBottomMoreLayer> _popup;
};

}  // namespace hall
