/*
 * Gives bridge tests a hall context on a fresh native runtime, with a running scene and a
 * logged-in user, and doubles that record what the hall opens and posts. A test registers fake
 * layers or scenes by module name before the code it runs asks for them, then reads the recorded
 * objects. Bus events are collected in the same way once their ids have been passed to listen.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HallFixture.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/Device.h"
#include "engine/base/MainQueue.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/Runtime.h"

namespace hall::test {

// A screen double: records its creation and its module arguments.
struct FakeScreen : engine::Node {
    explicit FakeScreen(std::string n, engine::ModuleArgs a) : module(std::move(n)), args(std::move(a)) {}
    std::string module;
    engine::ModuleArgs args;
};

struct FakeScene : engine::Scene {
    explicit FakeScene(std::string n, engine::ModuleArgs a) : module(std::move(n)), args(std::move(a)) {}
    std::string module;
    engine::ModuleArgs args;
};

// A hall context on a fresh native runtime, a running scene and a logged-in user.
class BridgeFixture : public HallFixture {
protected:
    void SetUp() override {
        // The runtime must exist before the base SetUp, because the context puts its handlers on
        // the runtime's native objects while it is being built.
        _runtime = std::make_unique<native::Runtime>();
        HallFixture::SetUp();
        // Has to follow the base SetUp, which provides the _root folder.
        _runtime->setWritablePath((_root / "data").string());
        engine::Director::resetInstance();
        _scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(_scene);
        login(1001);
        // Replaces the real request with a counter; the hooks belong to the context, so it must
        // already be up.
        theHallEventMgr().hooks().requestGetReliefWealthInfo = [this] { ++reliefRequests; };
    }
    void TearDown() override {
        // The factories capture this fixture, so they are unregistered first. The runtime goes
        // last, after the context and the queued main-thread work that may still refer to it.
        _modules.clear();
        HallFixture::TearDown();
        engine::Director::resetInstance();
        engine::MainQueue::instance().drain();
        _runtime.reset();
        // The clipboard is the process's: a test's copy stays out of the next test.
        engine::Device::setClipboardText("");
    }

    void login(int64_t userId) {
        // A fresh record: apart from the id, its fields keep their defaults.
        native::UserRecord u;
        u.id = userId;
        _runtime->myself().setRecord(u);
    }

    // Registers a layer double; every one made is kept in `made`.
    void fakeLayer(const std::string& name) {
        // The explicit std::function type says that this module makes a Node and not a Scene. The
        // name is captured by copy because the factory runs after this call has returned.
        _modules.push_back(std::make_unique<engine::ScopedModule>(
            name, std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>(
                      [this, name](const engine::ModuleArgs& a) {
                          auto s = std::make_shared<FakeScreen>(name, a);
                          made.push_back(s);
                          return s;
                      })));
    }
    void fakeScene(const std::string& name) {
        _modules.push_back(std::make_unique<engine::ScopedModule>(
            name, std::function<std::shared_ptr<engine::Scene>(const engine::ModuleArgs&)>(
                      [this, name](const engine::ModuleArgs& a) {
                          auto s = std::make_shared<FakeScene>(name, a);
                          scenes.push_back(s);
                          return s;
                      })));
    }

    // Names are in order of creation, and a layer opened twice is listed twice.
    std::vector<std::string> madeNames() const {
        std::vector<std::string> n;
        for (const auto& s : made) n.push_back(s->module);
        return n;
    }

    // Records the bus posts of the given ids.
    struct Post {
        int id;
        HallEventArgs args;
    };
    void listen(const std::vector<int>& ids) {
        for (int id : ids) {
            // The shared pointer stands for the listener, and the id is captured so that one
            // handler body serves every id. The arguments are copied, so they can be read after
            // the post has ended.
            theHallEventMgr().registerUiHandler(id, _listener, [this, id](const HallEventArgs& a) {
                posts.push_back({id, a});
            });
        }
    }

    native::Runtime& rt() { return *_runtime; }

    std::unique_ptr<native::Runtime> _runtime;
    std::shared_ptr<engine::Scene> _scene;
    std::vector<std::unique_ptr<engine::ScopedModule>> _modules;
    std::vector<std::shared_ptr<FakeScreen>> made;
    std::vector<std::shared_ptr<FakeScene>> scenes;
    std::shared_ptr<int> _listener = std::make_shared<int>(0);
    std::vector<Post> posts;
    int reliefRequests = 0;
};

}  // namespace hall::test
