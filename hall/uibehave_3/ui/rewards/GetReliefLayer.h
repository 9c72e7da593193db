#pragma once

#include <memory>

#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/core/HallEventArgs.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace hall {

// The relief fund: says how much one grant gives and how many there are a
// day, and claims one from the web API.
class GetReliefLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/get_relief_layer.csb";

    static std::shared_ptr<GetReliefLayer> create() { return DialogBase::create<GetReliefLayer>(std::nullopt); }
    const char* getTypeName() const override { return "GetReliefLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;

    void onGetBtnClick();
    void getReliefCallback(const HallEventArgs& args);

    const std::shared_ptr<engine::ui::Button>& getButton() const { return _getBtn; }
    const std::shared_ptr<engine::ui::Text>& tip() const { return _tip; }

private:
    void dropHandlers();

    bool _closing = false;
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::Node> _panel;
    std::shared_ptr<engine::ui::Text> _tip;
    std::shared_ptr<engine::ui::Button> _getBtn;
};

}  // namespace hall
