#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"

namespace hall {
namespace {

// The one reader of an integer bus argument: the integer types the bridge
// and the managers post; a missing argument or one of another type (a
// server's field sent wrong) is 0, the wrong type logged, never thrown.
TEST(BusArgs, AnIntegerArgumentOfAnyPostedTypeOrZero) {
    struct Case {
        const char* what;
        HallEventArgs args;
        size_t index;
        int64_t value;
        bool logged;
    } cases[] = {
        {"int64_t", HallEventArgs::of(int64_t{1} << 40), 0, int64_t{1} << 40, false},
        {"int", HallEventArgs::of(std::string("x"), -7), 1, -7, false},
        {"uint32_t", HallEventArgs::of(uint32_t{4000000000u}), 0, 4000000000, false},
        {"missing", HallEventArgs::of(int64_t{3}), 1, 0, false},
        {"empty", HallEventArgs::fromValues({std::any()}), 0, 0, false},
        {"a text", HallEventArgs::of(std::string("12")), 0, 0, true},
        {"a double", HallEventArgs::of(2.5), 0, 0, true},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(intArg(c.args, c.index), c.value) << c.what;
        EXPECT_EQ(log.contains("hall event argument " + std::to_string(c.index) + " is a "), c.logged) << c.what;
    }
}

}  // namespace
}  // namespace hall
