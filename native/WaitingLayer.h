#pragma once

#include <functional>
#include <memory>

#include "engine/2d/Layer.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace native {

enum : int {
    WAITINGLAYER_RESULT_NONE = 0,
    WAITINGLAYER_RESULT_OK = 1,
    WAITINGLAYER_RESULT_TIMEOUT = 2,
    WAITINGLAYER_RESULT_CANCEL = 3,
    WAITINGLAYER_RESULT_CLOSE = 4,
};

// The waiting indicator. show() drives the one screen-wide modal indicator on
// the running scene; create() gives a separate one that a dialog places and
// removes itself. The callback runs once when the indicator ends, with its
// result; the time-out runs on the engine clock. It shows the text
// "waiting_text" and, when cancellable, the button "cancel_btn".
class WaitingLayer : public engine::Layer {
public:
    using Callback = std::function<void(WaitingLayer&)>;
    static constexpr int SHOW_Z_ORDER = 29000;

    // on=false hides the shared indicator (result CLOSE for its callback).
    // seconds 0: no time-out.
    static void show(bool on, bool cancellable = false, float seconds = 0, Callback cb = {});
    static std::shared_ptr<WaitingLayer> create();
    static std::shared_ptr<WaitingLayer> shared();  // the shown one, or nullptr
    static bool isShown();

    bool init() override;
    void onEnter() override;
    void update(float dt) override { advance(dt); }

    int getResult() const { return _result; }
    bool isCancellable() const { return _cancellable; }
    float timeout() const { return _seconds; }
    bool isActive() const { return _active; }
    // A tap on a cancellable indicator cancels it.
    void onCancel();
    // The clock moved on; an indicator with a time-out ends when it is spent.
    void advance(float dt);
    void finish(int result);

    const std::shared_ptr<engine::ui::Text>& textLabel() const { return _waitingText; }
    // nullptr on an indicator that cannot be cancelled.
    const std::shared_ptr<engine::ui::Button>& cancelBtn() const { return _cancelBtn; }

    WaitingLayer(bool cancellable, float seconds, Callback cb);

private:
    std::shared_ptr<engine::ui::Text> _waitingText;
    std::shared_ptr<engine::ui::Button> _cancelBtn;
    bool _cancellable;
    float _seconds;
    float _elapsed = 0;
    Callback _cb;
    int _result = WAITINGLAYER_RESULT_NONE;
    bool _active = true;
};

}  // namespace native
