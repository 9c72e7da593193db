/*
 * Boots a runtime with the simulated plaza installed over a throwaway folder and checks what a
 * client finds there. The switch options and settings are read straight after the install, with no
 * login. The guest test logs in through the controller and calls run() before it reads the user's
 * items, because connectPlaza() is answered from the main queue.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/MainQueue.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"

namespace {

namespace fs = std::filesystem;
using PS = native::PlazaSession;

// What the simulated server hands the client besides the login: its switch
// options and settings, and the horns a new guest starts with.
class SimPlazaClientConfigTest : public ::testing::Test {
protected:
    SimPlazaClientConfigTest() {
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/vesk-sim-cfg-XXXXXX";
        dir = mkdtemp(tmpl);
        dir += "/";
        engine::MainQueue::instance().clear();
        rt = std::make_unique<native::Runtime>();
        rt->setWritablePath(dir);
        plaza = sim::SimPlaza::install(*rt, std::string(VESK_SOURCE_DIR "/res"));
    }
    ~SimPlazaClientConfigTest() override {
        // Queued work goes first, so nothing is left to run against the plaza and runtime
        // destroyed next.
        engine::MainQueue::instance().clear();
        plaza.reset();
        rt.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void run() {
        // The cap of 100 passes ends the loop even when every pass queues more work.
        for (int n = 0; engine::MainQueue::instance().pending() && n < 100; ++n) engine::MainQueue::instance().drain();
    }

    std::string dir;
    std::unique_ptr<native::Runtime> rt;
    std::shared_ptr<sim::SimPlaza> plaza;
};

TEST_F(SimPlazaClientConfigTest, TheWorldsSwitchOptionsAndSettingsReachTheClient) {
    ASSERT_TRUE(plaza->loaded());
    EXPECT_TRUE(rt->configMgr().HasSwitchOption(256));        // the daily pop-ups
    EXPECT_FALSE(rt->configMgr().HasSwitchOption(1u << 23));  // the novice guide is on
    for (int id : {7, 9, 15}) EXPECT_TRUE(rt->configMgr().GetBoolConfig(id)) << id;
}

TEST_F(SimPlazaClientConfigTest, ANewGuestHoldsHornsAndCanSpeakToTheHall) {
    auto& c = rt->plazaController();
    c.setLoginType(native::GlobalDef::LOGIN_T_GUEST);
    c.setGuestSerialId("guest-serial-new-device");
    c.connectPlaza();
    run();
    ASSERT_NE(rt->myself().GetId(), 0);
    ASSERT_TRUE(rt->myself().GetItemByID(2));
    // A new guest starts with 3 horns, and the one message sent below leaves 2.
    EXPECT_EQ(rt->myself().GetItemByID(2)->count, 3);

    std::string said;
    rt->plazaSession().RegisterScriptHandler(
        PS::EVENT_PLAZA_MESSAGE, [&](const native::EventArgs& a) { said = native::eventArg<std::string>(a, 2); });
    rt->plazaSession().SendSpeakOverAll("hello hall");
    run();
    EXPECT_NE(said.find("hello hall"), std::string::npos);
    EXPECT_EQ(rt->myself().GetItemByID(2)->count, 2);
}

}  // namespace
