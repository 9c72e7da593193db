#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/2d/Layer.h"
#include "engine/base/Types.h"

namespace engine::ui {
class Button;
class Layout;
class Text;
}  // namespace engine::ui

namespace native {

enum : int { MSGBOX_TYPE_OK = 1, MSGBOX_TYPE_OK_CANCEL = 2 };
enum : int { MSGBOX_RESULT_NONE = 0, MSGBOX_RESULT_OK = 1, MSGBOX_RESULT_CANCEL = 2 };

// The native modal message box: a window-sized layer that dims the scene
// behind it ("msgbox_dim") and swallows every touch there, with an opaque
// panel "msgbox_panel" holding the text "msg_text", the drawn button "ok_btn"
// and, for OK and Cancel, "cancel_btn". show() adds one to the running scene;
// create() gives a box the caller adds itself. The callback runs once, when
// the box closes, with the box (getResult()); the box then leaves its parent.
class MessageBoxLayer : public engine::Layer {
public:
    using Callback = std::function<void(MessageBoxLayer&)>;
    static constexpr int SHOW_Z_ORDER = 30000;
    static constexpr engine::Color4B kDim{0, 0, 0, 160};
    static constexpr engine::Color3B kPanelColor{250, 244, 230};
    static constexpr engine::Color4B kTextColor{84, 52, 28, 255};
    static constexpr const char* kPanelImage = "images/MessageBox/panel_bg.png";
    static constexpr const char* kOkImage = "images/MessageBox/ok_btn.png";
    static constexpr const char* kCancelImage = "images/MessageBox/btn_cancel.png";
    static constexpr engine::Color3B kTitleColor{60, 36, 16};

    static std::shared_ptr<MessageBoxLayer> show(const std::string& text, int type = MSGBOX_TYPE_OK, Callback cb = {});
    static std::shared_ptr<MessageBoxLayer> create(const std::string& text, int type, Callback cb);
    // The box shown last with show() and still open, for tests and the driver.
    static std::shared_ptr<MessageBoxLayer> current();

    bool init() override;
    int getResult() const { return _result; }
    const std::string& getText() const { return _text; }
    int getType() const { return _type; }
    bool hasCancelButton() const { return _type == MSGBOX_TYPE_OK_CANCEL; }
    bool isOpen() const { return _open; }
    void onOkBtnClick() { close(MSGBOX_RESULT_OK); }
    // A box without a Cancel button ignores it.
    void onCancelBtnClick();

    const std::shared_ptr<engine::LayerColor>& dim() const { return _dim; }
    const std::shared_ptr<engine::ui::Layout>& panel() const { return _panel; }
    const std::shared_ptr<engine::ui::Text>& textLabel() const { return _msgText; }
    const std::shared_ptr<engine::ui::Button>& okBtn() const { return _okBtn; }
    // nullptr on a box with only OK.
    const std::shared_ptr<engine::ui::Button>& cancelBtn() const { return _cancelBtn; }

    MessageBoxLayer(std::string text, int type, Callback cb);

private:
    void buildPanel();
    void close(int result);
    std::shared_ptr<engine::LayerColor> _dim;
    std::shared_ptr<engine::ui::Layout> _panel;
    std::shared_ptr<engine::ui::Text> _msgText;
    std::shared_ptr<engine::ui::Button> _okBtn;
    std::shared_ptr<engine::ui::Button> _cancelBtn;
    std::string _text;
    int _type;
    Callback _cb;
    int _result = MSGBOX_RESULT_NONE;
    bool _open = true;
};

}  // namespace native
