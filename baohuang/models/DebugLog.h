#pragma once

#include <string_view>

namespace baohuang {

// Lines about the player's holdings (the hand, item counts) are debug output:
// written only while debug logging is on, which VESK_DEBUG_LOG=1 turns on at
// start and tests switch directly.
bool debugLogging();
void setDebugLogging(bool on);
void debugLog(std::string_view line);

}  // namespace baohuang
