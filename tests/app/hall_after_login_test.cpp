// The hall as the whole client reaches it: the start-up, a guest login on
// the simulated plaza, the native request for the hall, and the simulated
// game tree on the hall's pages.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/HallStartup.h"
#include "app/HeadlessDriver.h"
#include "engine/base/Director.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "hall/common/DialogBase.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/ui/lobby/HallScene.h"
#include "native/Defines.h"
#include "native/Runtime.h"
#include "support/AppStartTest.h"

namespace {

namespace fs = std::filesystem;

class HallAfterLoginTest : public apptest::AppStartTest {
protected:
    HallAfterLoginTest() : AppStartTest("vesk_hall_login_") {}
    void SetUp() override {
        AppStartTest::SetUp();
        start();
        ASSERT_TRUE(r.context);
    }
    std::shared_ptr<hall::HallScene> hallScene() {
        return std::dynamic_pointer_cast<hall::HallScene>(engine::Director::getInstance()->getRunningScene());
    }
    // What the login scene does: a guest login, then the hall on its success.
    std::shared_ptr<hall::HallScene> loginAsGuest() {
        auto& pc = native::thePlazaController();
        pc.setLoginType(native::GlobalDef::LOGIN_T_GUEST);
        pc.setGuestSerialId("guest-hall-test");
        pc.connectPlaza();
        EXPECT_TRUE(pump([&] { return pc.isPlazaInitFinished(); }));
        pc.swithToHallScene();
        EXPECT_TRUE(pump([&] { return hallScene() != nullptr; }));
        // Past the entry animation, and past the novice guide a new guest
        // meets first.
        for (int i = 0; i < 40; ++i) engine::Director::getInstance()->step(1 / 60.0f);
        app::HeadlessDriver driver(std::cout);
        EXPECT_TRUE(driver.execute("wait-for novice_boot_layer/goto_hall_btn"));
        EXPECT_TRUE(driver.execute("tap novice_boot_layer/goto_hall_btn"));
        for (int i = 0; i < 40; ++i) engine::Director::getInstance()->step(1 / 60.0f);
        return hallScene();
    }
};

TEST_F(HallAfterLoginTest, AGuestLandsOnTheHallWithTheSimulatedTreeAndItsName) {
    auto hall = loginAsGuest();
    ASSERT_TRUE(hall);
    EXPECT_FALSE(hall->maskLayer()->getParent()) << "the hall takes taps after its entry";
    // Slot 1 holds the card-game category, slot 2 the match category.
    auto slot1 = hall::GameClientLibUtil::seekChildByName<engine::ui::ImageView>(
        hall::GameClientLibUtil::seekChildByName(hall.get(), "fGame_panel").get(), "img");
    ASSERT_TRUE(slot1);
    EXPECT_TRUE(slot1->isVisibleInTree());
    EXPECT_NE(hall::GameClientLibUtil::seekChildByName(hall.get(), "nickname_text"), nullptr);

    // The more button opens the rest of the root, which fits in one row.
    auto more = hall::GameClientLibUtil::seekChildByName<engine::ui::Button>(hall.get(), "sub_btn_1");
    ASSERT_TRUE(more && more->isVisibleInTree());
    app::HeadlessDriver driver(std::cout);
    EXPECT_TRUE(driver.execute("tap hall_layer/tGame_panel/sub_btn_1"));
    for (int i = 0; i < 40; ++i) engine::Director::getInstance()->step(1 / 60.0f);
    ASSERT_TRUE(hall->pageViewList());
    auto view =
        hall::GameClientLibUtil::seekChildByName<engine::ui::ScrollView>(hall->pageViewList().get(), "game_ScrollView");
    ASSERT_TRUE(view);
    EXPECT_GE(view->getInnerChildren().size(), 3u);
    EXPECT_EQ(hall->_treeDeep, 1);
    if (const char* shot = std::getenv("VESK_HALL_SHOT")) {
        driver.execute(std::string("screenshot ") + shot + "_more.png");
        driver.execute("tap hall_layer/back_btn");
        for (int i = 0; i < 40; ++i) engine::Director::getInstance()->step(1 / 60.0f);
        driver.execute(std::string("screenshot ") + shot + "_hall.png");
    }
}

}  // namespace
