/*
 * Tests three process-wide services: the registry that makes objects by name, the queue that
 * carries work to the draining thread, and the log with its capture. The registry tests register
 * small factories, create through them with typed arguments and check the null results. Because
 * registry and queue outlive a test, the tests use scoped registrations or clean up by hand.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/ModuleRegistry.h"

namespace {

struct Thing {
    virtual ~Thing() = default;
    int value = 0;
};
// Unrelated to Thing, for asking the registry for the wrong type.
struct Other {};

TEST(ModuleRegistry, NamesAreCheckedBeforeLookup) {
    struct Case {
        const char* name;
        bool valid;
    };
    // Dots, digits, underscores and mixed case are accepted; an empty name, slashes, spaces and
    // semicolons are not.
    const Case cases[] = {{"hall.uibehave_3.ui.LoginScene", true},
                          {"plugin.veskPluginShop", true},
                          {"", false},
                          {"../etc/passwd", false},
                          {"a/b", false},
                          {"a b", false},
                          {"a;b", false}};
    for (const auto& c : cases) EXPECT_EQ(engine::ModuleRegistry::isValidName(c.name), c.valid) << c.name;
}

TEST(ModuleRegistry, CreatesOnlyRegisteredNamesOfTheRightType) {
    engine::LogCapture log;
    engine::ScopedModule m(
        "test.Thing", std::function<std::shared_ptr<Thing>(const engine::ModuleArgs&)>([](const engine::ModuleArgs& a) {
            auto t = std::make_shared<Thing>();
            // Reads argument 0 as an int, or gives -1 if the caller passed none. Creating with 7
            // therefore gives 7, and creating without arguments gives -1.
            t->value = engine::moduleArg<int>(a, 0, -1);
            return t;
        }));
    auto& reg = engine::ModuleRegistry::instance();
    EXPECT_TRUE(reg.exists("test.Thing"));
    auto t = reg.create<Thing>("test.Thing", 7);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->value, 7);
    EXPECT_EQ(reg.create<Thing>("test.Thing")->value, -1);
    // The name exists but makes a Thing, so asking for an Other gives null.
    EXPECT_FALSE(reg.create<Other>("test.Thing"));
    EXPECT_FALSE(reg.create<Thing>("test.Missing"));
    EXPECT_TRUE(log.contains("module not found test.Missing"));
}

// An argument of another type than the factory reads makes nothing and says
// which module, which argument and both types.
TEST(ModuleRegistry, AnArgumentOfAnotherTypeMakesNothingAndIsLogged) {
    engine::LogCapture log;
    int made = 0;
    engine::ScopedModule m("test.Typed", std::function<std::shared_ptr<Thing>(const engine::ModuleArgs&)>(
                                             [&made](const engine::ModuleArgs& a) {
                                                 auto t = std::make_shared<Thing>();
                                                 t->value = engine::moduleArg<int>(a, 1, -1);
                                                 // Comes after the argument is read, so the count
                                                 // stays 0 when that read fails.
                                                 ++made;
                                                 return t;
                                             }));
    auto& reg = engine::ModuleRegistry::instance();
    // Argument 1 is a 64-bit 7. The value would fit an int, but the types must match exactly and
    // nothing is converted.
    EXPECT_FALSE(reg.create<Thing>("test.Typed", std::string("x"), int64_t{7}));
    EXPECT_EQ(made, 0);
    // The type name in the message relies on int64_t being long, as on 64-bit Linux.
    EXPECT_TRUE(log.contains("module test.Typed not made: argument 1 is long, read as int"));
    ASSERT_TRUE(reg.create<Thing>("test.Typed", std::string("x"), 7));
    EXPECT_EQ(made, 1);
}

TEST(ModuleRegistry, ScopedModuleIsGoneAfterScope) {
    {
        engine::ScopedModule m("test.Scoped", std::function<std::shared_ptr<Thing>(const engine::ModuleArgs&)>(
                                                  [](const engine::ModuleArgs&) { return std::make_shared<Thing>(); }));
        EXPECT_TRUE(engine::ModuleRegistry::instance().exists("test.Scoped"));
    }
    EXPECT_FALSE(engine::ModuleRegistry::instance().exists("test.Scoped"));
}

// A double over a module the program registered gives the real one back.
TEST(ModuleRegistry, ScopedModuleOverARegisteredModuleRestoresIt) {
    using F = std::function<std::shared_ptr<Thing>(const engine::ModuleArgs&)>;
    auto& reg = engine::ModuleRegistry::instance();
    // Value 1 marks the real module and 2 the double, so the value shows which factory ran.
    reg.add<Thing>("test.Real", F([](const engine::ModuleArgs&) {
        auto t = std::make_shared<Thing>();
        t->value = 1;
        return t;
    }));
    {
        engine::ScopedModule m("test.Real", F([](const engine::ModuleArgs&) {
                                   auto t = std::make_shared<Thing>();
                                   t->value = 2;
                                   return t;
                               }));
        EXPECT_EQ(reg.create<Thing>("test.Real")->value, 2);
    }
    ASSERT_TRUE(reg.exists("test.Real"));
    EXPECT_EQ(reg.create<Thing>("test.Real")->value, 1);
    // Registered without a scope, so it has to be removed by hand or later tests would still find
    // it.
    reg.remove("test.Real");
}

TEST(MainQueue, RunsPostsFromOtherThreadsOnDrainOnly) {
    auto& q = engine::MainQueue::instance();
    // The queue is shared, and leftover work would upset the counts below.
    q.clear();
    int ran = 0;
    std::thread worker([&] { q.post([&] { ++ran; }); });
    // Joining first means the post is complete and `ran` can be read without a race.
    worker.join();
    EXPECT_EQ(ran, 0);
    // Work posted during a drain waits for the next one.
    q.post([&] {
        ++ran;
        q.post([&] { ++ran; });
    });
    // Runs the worker's post and the outer one, which makes `ran` 2. The inner post was added
    // during this drain and is left for the next, which brings it to 3.
    EXPECT_EQ(q.drain(), 2u);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(q.drain(), 1u);
    EXPECT_EQ(ran, 3);
}

TEST(Log, CaptureCollectsLinesAndRestores) {
    {
        engine::LogCapture outer;
        {
            engine::LogCapture inner;
            engine::cclogf("value %d", 5);
            EXPECT_TRUE(inner.contains("value 5"));
        }
        engine::cclog("after");
        // Only "after" arrives here: the inner capture kept its line to itself, and its end handed
        // logging back to this one.
        EXPECT_EQ(outer.lines().size(), 1u);
    }
    // Six letters become four stars, so the mask does not show the length.
    EXPECT_EQ(engine::maskSecret("secret"), "****");
    EXPECT_EQ(engine::maskSecret(""), "");
}

}  // namespace
