#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/EditBox.h"

namespace engine {
class Node;
}
namespace engine::ui {
class TextField;
}

// What every dialog with typed input uses: edit boxes made from the layout's
// text fields, the outside-touch guard around the keyboard's return key, the
// phone number check, the re-send countdown and the display width of a text.
namespace hall::FormKit {

// --- Display width -------------------------------------------------------------

// The text's characters as UTF-8 lead bytes say: 1..127 one byte, 192..223
// two, 224..239 three, 240..247 four. Any other byte starts nothing and is
// skipped; a character cut off at the end keeps the bytes it has.
struct Utf8Char {
    size_t start = 0, length = 0;
    int width = 0;  // one-byte characters 1, every longer one 2
};
std::vector<Utf8Char> utf8Chars(std::string_view text);
size_t utf8Length(std::string_view text);
// A Chinese character is as wide as two Latin letters.
int displayWidth(std::string_view text);

// --- Phone number ------------------------------------------------------------

// The conditions in the order they are checked; the first that fails counts.
enum class PhoneCheck { Ok, Empty, WrongLength, NotDigits };
inline constexpr size_t kPhoneNumberLength = 11;
PhoneCheck checkPhoneNumber(std::string_view text);
// The toast of a failed check (a ClientString key); empty for Ok.
const char* phoneCheckToast(PhoneCheck result);

// --- Edit box from a text field --------------------------------------------------

// An edit box in the template's place: same parent, z-order, name, position,
// anchor, size, layout settings, font, text and placeholder colours, max
// length (when the template limits it) and the password flag; the keyboard
// is `mode`. The template is removed. A template on no parent (a layout that
// lacked it) still gives a box, on no parent either.
std::shared_ptr<engine::ui::EditBox> replaceTextField(
    const std::shared_ptr<engine::ui::TextField>& field,
    engine::ui::EditBox::InputMode mode = engine::ui::EditBox::InputMode::SINGLE_LINE);

// --- Outside touch after the return key -------------------------------------------

// The keyboard's return key lands as a touch on the dialog too; the first
// touch after an edit box returned must not close the dialog, wherever it
// ends. Closing is armed at creation.
class ReturnTouchGuard {
public:
    void editBoxReturned() { _armed = false; }
    // Whether a released touch closes the dialog: only an outside one while
    // armed; a touch while disarmed only arms it again.
    bool closesOn(bool outside) {
        if (!_armed) {
            _armed = true;
            return false;
        }
        return outside;
    }
    bool armed() const { return _armed; }

private:
    bool _armed = true;
};

// --- Keyboard shift on iOS ---------------------------------------------------------

// Whether the client runs on an iPhone or an iPad.
bool onIos();

// On iOS the keyboard covers the lower screen, so a dialog's root moves up
// by a fixed distance (per input) in 0.1 s while a box is edited, and back
// when editing ends with the return key. Elsewhere nothing moves. The shift
// happens once however often editing begins, and a return always brings the
// root back to where it started.
class KeyboardShift {
public:
    static constexpr float kMoveTime = 0.1f;

    void editingBegan(engine::Node* root, float distance);
    void editingReturned(engine::Node* root);
    float shifted() const { return _shifted; }

private:
    float _shifted = 0;
};

// --- Re-send countdown ----------------------------------------------------------

// "Ask again in N seconds": shows N at once, then one less each second, and
// ends one second after it showed 0 (N + 1 seconds in all). The timer is
// bound to the node it runs on, so it dies with the screen.
class ResendCountdown {
public:
    using Tick = std::function<void(int secondsLeft)>;
    using Done = std::function<void()>;

    explicit ResendCountdown(std::string key = "resend_countdown") : _key(std::move(key)) {}

    // Restarts when already running.
    void start(engine::Node* owner, int seconds, Tick tick, Done done);
    // Stops without calling done.
    void stop();
    bool running() const { return _owner != nullptr; }
    int secondsLeft() const { return _left; }

private:
    std::string _key;
    engine::Node* _owner = nullptr;
    int _left = 0;
    Tick _tick;
    Done _done;
};

}  // namespace hall::FormKit
