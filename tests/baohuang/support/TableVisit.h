#pragma once

#include <memory>

#include "baohuang/Loader.h"
#include "baohuang/models/GameCore.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/MainQueue.h"
#include "native/Runtime.h"
#include "native/table/GameTable.h"

namespace testsupport {

// One visit of the card table, without a test framework, so the tests'
// fixtures and the benchmarks set the table up the same way: a fresh director
// with a running scene, then (on a hall context that the caller makes) the
// game started on room 52801 without a package, the visit's game core bound
// to its client, and me on chair 2 of table 1.
struct TableVisit {
    void openScene() {
        engine::MainQueue::instance().clear();
        engine::Director::resetInstance();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void closeScene() {
        scene.reset();
        engine::Director::destroyInstance();
        engine::MainQueue::instance().clear();
    }

    // Needs the hall context's runtime.
    void beginVisit() {
        baohuang::vesk().release();
        rt = native::Runtime::current();
        auto info = std::make_shared<native::RoomInfo>();
        info->id = 52801;
        session = std::make_shared<native::RoomSession>(*rt, info);
        auto app = std::make_shared<native::GameAppInfo>();
        app->gameId = 528;
        app->packageName = "nopackage";  // the game starts, no package runs
        rt->gameAppRuntime().startApp(app, session);
        core = baohuang::GameCore::getInstance();
        core->createInstance();
        core->bindingSingal();
        client = core->getClient();
        table = std::make_shared<native::GameTable>(1);
        client->SetTable(table);
        table->SetChair(2, client->GetMyself());
    }
    void endVisit() {
        core.reset();
        client.reset();
        baohuang::vesk().release();
    }

    native::Runtime* rt = nullptr;
    std::shared_ptr<native::RoomSession> session;
    std::shared_ptr<baohuang::GameCore> core;
    std::shared_ptr<baohuang::GameClient> client;
    std::shared_ptr<native::GameTable> table;
    std::shared_ptr<engine::Scene> scene;
};

}  // namespace testsupport
