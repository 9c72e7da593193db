/*
 * Passes debug lines to the log only while one process-wide switch is on.
 */
#include "baohuang/models/DebugLog.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace baohuang {

namespace {
// The environment is read once, on first use; later changes to the variable have no effect.
bool& flag() {
    static bool on = [] {
        const char* v = std::getenv("VESK_DEBUG_LOG");
        return v && std::strcmp(v, "1") == 0;
    }();
    return on;
}
}  // namespace

bool debugLogging() {
    return flag();
}

void setDebugLogging(bool on) {
    flag() = on;
}

void debugLog(std::string_view line) {
    if (flag()) engine::cclog(line);
}

}  // namespace baohuang
