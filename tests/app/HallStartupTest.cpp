#include <gtest/gtest.h>

#include "app/HallStartup.h"
#include "engine/base/Log.h"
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

}  // namespace
