#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/event/Touch.h"

namespace engine {

class Node;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, MOUSE, CUSTOM };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    // No further listener hears this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (nullptr for fixed priority).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    explicit EventTouch(EventCode code) : Event(Type::TOUCH), _code(code) {}
    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(std::vector<Touch*> touches) { _touches = std::move(touches); }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

class EventKeyboard : public Event {
public:
    enum class KeyCode { KEY_NONE, KEY_BACK, KEY_ESCAPE, KEY_MENU, KEY_ENTER, KEY_SPACE, KEY_BACKSPACE };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), _keyCode(code), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _keyCode;
    bool _pressed;
};

// A mouse button, move or wheel, at a point in world space. Only a window
// backend with a pointer sends these; touches stay the input of the screens.
class EventMouse : public Event {
public:
    enum class MouseEventType { MOUSE_DOWN, MOUSE_UP, MOUSE_MOVE, MOUSE_SCROLL };
    enum class MouseButton { BUTTON_UNSET = -1, BUTTON_LEFT = 0, BUTTON_RIGHT = 1, BUTTON_MIDDLE = 2 };

    EventMouse(MouseEventType type, const Vec2& location) : Event(Type::MOUSE), _mouseType(type), _location(location) {}
    MouseEventType getMouseEventType() const { return _mouseType; }
    const Vec2& getLocation() const { return _location; }
    void setMouseButton(MouseButton button) { _button = button; }
    MouseButton getMouseButton() const { return _button; }
    void setScrollData(float x, float y) {
        _scrollX = x;
        _scrollY = y;
    }
    float getScrollX() const { return _scrollX; }
    float getScrollY() const { return _scrollY; }

private:
    MouseEventType _mouseType;
    Vec2 _location;
    MouseButton _button = MouseButton::BUTTON_UNSET;
    float _scrollX = 0, _scrollY = 0;
};

// A named event with a payload. The payload lives in `_usedata`; the hall's
// and the card game's buses read it back with getUserData().
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), _eventName(std::move(name)) {}

    const std::string& getEventName() const { return _eventName; }
    void setUserData(std::any data) { _usedata = std::move(data); }
    const std::any& getUserData() const { return _usedata; }
    // The payload as T, or nullptr when it holds something else.
    template <typename T>
    const T* getUserDataAs() const {
        return std::any_cast<T>(&_usedata);
    }

    std::any _usedata;

private:
    std::string _eventName;
};

}  // namespace engine
