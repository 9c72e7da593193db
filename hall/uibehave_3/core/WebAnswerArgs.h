#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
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

// An integer argument of a bus event, posted as an int64_t, an int or a
// uint32_t. A missing one reads as 0; one of another type (a field a server
// sent wrong) reads as 0 too and is logged with the type it had, so a bad
// message never takes the handler down.
inline int64_t intArg(const HallEventArgs& a, size_t i) {
    if (!a.has(i)) return 0;
    const std::any& v = a.values()[i];
    if (const auto* p = std::any_cast<int64_t>(&v)) return *p;
    if (const auto* p = std::any_cast<int>(&v)) return *p;
    if (const auto* p = std::any_cast<uint32_t>(&v)) return *p;
    engine::cclog("hall event argument " + std::to_string(i) + " is a " + engine::typeName(v.type()) +
                  ", not an integer; read as 0");
    return 0;
}

}  // namespace hall
