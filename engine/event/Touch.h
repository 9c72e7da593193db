#pragma once

#include "engine/base/Types.h"

namespace engine {

// One finger (or the mouse) in world space, the running scene's coordinates.
class Touch {
public:
    Touch() = default;
    Touch(int id, const Vec2& location) : _id(id), _location(location), _previous(location), _start(location) {}

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    // Window and world coincide in the headless build.
    Vec2 getLocationInView() const { return _location; }

    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id = 0;
    Vec2 _location;
    Vec2 _previous;
    Vec2 _start;
};

}  // namespace engine
