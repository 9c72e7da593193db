#pragma once

#include <any>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace hall {

// The argument list of a hall bus event. A handler that reads an argument of
// the wrong type, or one that was not sent, gets an exception naming it: a
// silent default would hide a sender and a receiver that disagree.
class HallEventArgs {
public:
    HallEventArgs() = default;
    template <typename... Ts>
    static HallEventArgs of(Ts&&... values) {
        HallEventArgs a;
        (a._values.emplace_back(std::forward<Ts>(values)), ...);
        return a;
    }

    // The values of a native event, passed on as they came.
    static HallEventArgs fromValues(std::vector<std::any> values) {
        HallEventArgs a;
        a._values = std::move(values);
        return a;
    }

    size_t size() const { return _values.size(); }
    bool has(size_t i) const { return i < _values.size() && _values[i].has_value(); }

    template <typename T>
    const T& get(size_t i) const {
        if (i >= _values.size()) {
            throw std::out_of_range("hall event argument " + std::to_string(i) + " is missing (" +
                                    std::to_string(_values.size()) + " given)");
        }
        const T* v = std::any_cast<T>(&_values[i]);
        if (!v) {
            throw std::invalid_argument("hall event argument " + std::to_string(i) + " is a " +
                                        _values[i].type().name() + ", not a " + typeid(T).name());
        }
        return *v;
    }

    const std::vector<std::any>& values() const { return _values; }

private:
    std::vector<std::any> _values;
};

}  // namespace hall
