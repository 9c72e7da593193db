#pragma once

#include <any>
#include <cstddef>
#include <nlohmann/json.hpp>

#include "hall/uibehave_3/core/HallEventArgs.h"

namespace hall {

// Readers of a web answer's bus event, (success, answer, ...): a failed or
// refused request may send fewer arguments, so a missing one reads as a
// failure or as no answer.
inline bool okArg(const HallEventArgs& a) {
    const auto* b = a.has(0) ? std::any_cast<bool>(&a.values()[0]) : nullptr;
    return b && *b;
}

inline nlohmann::json jsonArg(const HallEventArgs& a, size_t i) {
    const auto* j = a.has(i) ? std::any_cast<nlohmann::json>(&a.values()[i]) : nullptr;
    return j ? *j : nlohmann::json();
}

}  // namespace hall
