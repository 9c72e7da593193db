#include <gtest/gtest.h>

#include "app/HallStartup.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"

namespace {

TEST(HallStartup, WithoutALoginSceneTheErrorIsTrappedAndTheGlobalsStay) {
    engine::LogCapture log;
    app::StartupResult r = app::runHallStartup(app::defaultSearchPaths());
    ASSERT_TRUE(r.context);
    EXPECT_FALSE(r.loginSceneShown);
    EXPECT_NE(r.error.find("hall.uibehave_3.ui.LoginScene"), std::string::npos);
    EXPECT_TRUE(log.contains("error while making the login scene"));
    EXPECT_TRUE(hall::theHallEventMgr().plazaHandlersRegistered());
    EXPECT_EQ(r.context->startupLog().front(), "UIBehave");
}

TEST(HallStartup, TheLoginSceneReplacesTheRunningScene) {
    std::shared_ptr<engine::Scene> made;
    engine::ScopedModule m(
        "hall.uibehave_3.ui.LoginScene",
        std::function<std::shared_ptr<engine::Scene>(const engine::ModuleArgs&)>([&](const engine::ModuleArgs& a) {
            EXPECT_TRUE(a.empty()) << "a normal start passes no argument";
            return made = engine::Scene::create();
        }));
    engine::Director::resetInstance();
    app::StartupResult r = app::runHallStartup(app::defaultSearchPaths());
    EXPECT_TRUE(r.loginSceneShown);
    ASSERT_TRUE(made);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), made);
    r.context.reset();
    engine::Director::resetInstance();
}

}  // namespace
