#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/2d/Layer.h"

namespace native {

enum : int { MSGBOX_TYPE_OK = 1, MSGBOX_TYPE_OK_CANCEL = 2 };
enum : int { MSGBOX_RESULT_NONE = 0, MSGBOX_RESULT_OK = 1, MSGBOX_RESULT_CANCEL = 2 };

// The native modal message box: a window-sized layer that swallows every touch
// behind it. show() adds one to the running scene; create() gives a box the
// caller adds itself. The callback runs once, when the box closes, with the
// box (getResult()); the box then leaves its parent.
class MessageBoxLayer : public engine::Layer {
public:
    using Callback = std::function<void(MessageBoxLayer&)>;
    static constexpr int SHOW_Z_ORDER = 30000;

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

    MessageBoxLayer(std::string text, int type, Callback cb);

private:
    void close(int result);
    std::string _text;
    int _type;
    Callback _cb;
    int _result = MSGBOX_RESULT_NONE;
    bool _open = true;
};

}  // namespace native
