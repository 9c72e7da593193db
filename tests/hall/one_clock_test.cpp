/*
 * Pins the engine clock and checks that three separate readings of time agree with it: the date
 * the hall remembers for its pop-ups, the server time posted to the hall, and the services' own
 * now. A simulated plaza answers the requests, and one read() call takes all three readings in a
 * single pass. The test reads, moves the clock on by a day and reads again.
 */
#include <gtest/gtest.h>

#include <string>

#include "BridgeFixture.h"
#include "engine/base/MainQueue.h"
#include "engine/text/Clock.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/sim/SimPlaza.h"

namespace hall::test {
namespace {

// The engine's clock is the only "now": pinning it moves the date the daily
// pop-ups remember, the time the native runtime stamps on what it hands out,
// and the hall services' time, all alike.
class OneClockTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_POPUP_HIDE);
        fakeLayer("plugin.veskPluginSignIn2.src.64bit.SignInLayer");
        writeRes("config/popup.json", R"({"popups":[{"event":"signIn","sortId":1}]})");
        _plaza = sim::SimPlaza::install(rt(), VESK_SOURCE_DIR "/res");
        listen({HallEventType::EVENT_SERVER_TIME});
    }
    void TearDown() override {
        // The runtime lets go of the server before the fixture drops its own reference to it.
        rt().setPlazaServer(nullptr);
        _plaza.reset();
        BridgeFixture::TearDown();
    }

    struct Reading {
        std::string popUpDate;
        int64_t serverTime = 0;
        std::time_t hallNow = 0;
    };
    Reading read() {
        rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_LOGIN_SUCCESS);
        theHallEventMgr().PopUpEvent();
        // The pop-up is closed again so that a second read() does not start with it still shown;
        // made.back() needs the check for an empty list.
        if (const auto kind = theHallEventMgr().shownPopUp(); kind && !made.empty())
            theHallEventMgr().removePopUpHandler(*kind, made.back().get());
        rt().plazaSession().SendSysSync();
        engine::MainQueue::instance().drain();
        Reading r;
        r.popUpDate = theConfigMgr()._lastLoginDate;
        // The sync is drained before this line. Without a post the value stays 0, which can't
        // equal the pinned time.
        if (!posts.empty()) r.serverTime = posts.back().args.get<native::NativeTime>(0).seconds();
        r.hallNow = services().now();
        return r;
    }

    std::shared_ptr<sim::SimPlaza> _plaza;
};

TEST_F(OneClockTest, PinningTheEngineClockPinsTheRuntimeAndTheHall) {
    constexpr double kNewYear = 1767261600;  // 2026-01-01 10:00 UTC
    engine::ScopedFixedClock clock(kNewYear);
    const Reading first = read();
    EXPECT_EQ(first.popUpDate, "01/01/26");
    EXPECT_EQ(first.serverTime, static_cast<int64_t>(kNewYear));
    EXPECT_EQ(first.hallNow, static_cast<std::time_t>(kNewYear));

    // One day is 86400 seconds, so the date goes from 01/01/26 to 01/02/26 and both other readings
    // grow by the same amount.
    engine::Clock::advance(86400);
    const Reading next = read();
    EXPECT_EQ(next.popUpDate, "01/02/26");
    EXPECT_EQ(next.serverTime, first.serverTime + 86400);
    EXPECT_EQ(next.hallNow, first.hallNow + 86400);
}

}  // namespace
}  // namespace hall::test
