/*
 * The tests drive the hall event manager's pop-up queue through its whole life: a JSON table is
 * read, its entries are ordered by sortId, and one dialog at a time is made until the queue runs
 * dry. A test writes the table first, then logs in, because the login run is what puts the entries
 * to use. The fake layers record each dialog in `made`, which serves both as the list of what was
 * shown and as the source of the node handed back on closing. What was already shown is remembered
 * across logins, so a second login in the same test is a check of its own.
 */
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "engine/base/Log.h"
#include "engine/text/Clock.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"

namespace hall::test {
namespace {

// Ten in the morning leaves the date unchanged in zones from UTC-10 to UTC+13, and adding kDay
// moves local time to the next date.
constexpr double kDay1 = 1767261600;  // 2026-01-01 10:00 UTC
constexpr double kDay = 86400;

class PopUpQueueTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        // In spite of its name, this bit has to be set for the queue to fill: the "bit clear" case
        // below expects no entries at all.
        rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_POPUP_HIDE);
        rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_TASK, true);
        // This is the layer a signIn entry without a src resolves to. A table that names another
        // sign-in layer needs a fake of its own.
        fakeLayer("plugin.veskPluginSignIn2.src.64bit.SignInLayer");
        fakeLayer("hall.uibehave_3.ui.TaskLayer");
        fakeLayer("hall.uibehave_3.ui.GuideLayer");
        fakeLayer("hall.uibehave_3.ui.NoticeLayer");
    }

    // A login as the bridge runs it, then the hall's entry animation ends.
    void loginAndEnterHall() {
        rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_LOGIN_SUCCESS);
        theHallEventMgr().PopUpEvent();
    }
    // The dialog on screen closes as a queue dialog does.
    void closeShown() {
        // A failed ASSERT returns from this helper and not from the test, so the test body carries
        // on after it.
        ASSERT_FALSE(made.empty());
        const auto kind = theHallEventMgr().shownPopUp();
        ASSERT_TRUE(kind);
        // The newest entry of `made` is the dialog on screen, since the next one is made when the
        // current one closes. Its pointer is passed along so that the queue can recognise its own
        // dialog.
        theHallEventMgr().removePopUpHandler(*kind, made.back().get());
    }

    // The fixture is built anew for each test, so each test starts at kDay1 whatever an earlier
    // one added with Clock::advance.
    engine::ScopedFixedClock _clock{kDay1};
};

TEST_F(PopUpQueueTest, TwoLoginsOnOneDayShowTheChainOnce) {
    // The entries stand in the order 3, 1, 2, so the expected signIn, task, notice can come from
    // sorting but not from file order.
    writeRes("config/popup.json", R"({"popups":[
        {"event":"notice","src":"hall.uibehave_3.ui.NoticeLayer","sortId":3},
        {"event":"signIn","sortId":1},
        {"event":"task","src":"","sortId":2}]})");
    loginAndEnterHall();
    // The dialog on screen stays at the head of the queue until it closes: three kinds are listed
    // while one layer has been made.
    EXPECT_EQ(theHallEventMgr().popUpKinds(), (std::vector<std::string>{"signIn", "task", "notice"}));
    EXPECT_EQ(madeNames(), std::vector<std::string>{"plugin.veskPluginSignIn2.src.64bit.SignInLayer"});
    // The first close makes the task layer, the second the notice layer, and the third empties the
    // queue and stores the finish date.
    closeShown();
    closeShown();
    closeShown();
    EXPECT_EQ(madeNames(),
              (std::vector<std::string>{"plugin.veskPluginSignIn2.src.64bit.SignInLayer",
                                        "hall.uibehave_3.ui.TaskLayer", "hall.uibehave_3.ui.NoticeLayer"}));
    EXPECT_TRUE(theHallEventMgr().popUpKinds().empty());
    const std::string today = engine::Clock::formatLocalNow("%x");
    EXPECT_EQ(theConfigMgr()._lastPopupFinishDate, today);

    made.clear();
    loginAndEnterHall();
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(theHallEventMgr().popUpKinds().empty());

    // The next day the daily kinds come back.
    engine::Clock::advance(kDay);
    loginAndEnterHall();
    // One dialog is enough here, because the rest of the chain waits behind the open one.
    ASSERT_EQ(made.size(), 1u);
}

TEST_F(PopUpQueueTest, AnUnfinishedChainShowsOnlyWhatWasNotShown) {
    writeRes("config/popup.json", R"({"popups":[{"event":"signIn","sortId":1},{"event":"task","sortId":2},
        {"event":"notice","src":"hall.uibehave_3.ui.NoticeLayer","sortId":3}]})");
    loginAndEnterHall();
    // Closing signIn opens task, which stays open. The next login shows notice alone, so a kind
    // counts as shown once it opens, not once it closes.
    closeShown();  // the task centre is open when the application ends
    made.clear();
    loginAndEnterHall();
    EXPECT_EQ(madeNames(), std::vector<std::string>{"hall.uibehave_3.ui.NoticeLayer"});
}

TEST_F(PopUpQueueTest, TheGuideShowsOnlyAtAUsersFirstLogin) {
    // `made` is not cleared in this test, so its size counts guides over all the logins: 1 after
    // the first, still 1 two days later, and 2 after the other user's login.
    writeRes("config/popup.json", R"({"popups":[{"event":"guide","sortId":1}]})");
    loginAndEnterHall();
    EXPECT_EQ(madeNames(), std::vector<std::string>{"hall.uibehave_3.ui.GuideLayer"});
    closeShown();
    for (int day = 1; day <= 2; ++day) {
        engine::Clock::advance(kDay);
        loginAndEnterHall();
    }
    EXPECT_EQ(made.size(), 1u);
    // Another user on this device sees it at their first login.
    login(2002);
    loginAndEnterHall();
    EXPECT_EQ(made.size(), 2u);
}

TEST_F(PopUpQueueTest, APopUpThatCannotBeMadeIsDroppedAndTheNextShows) {
    writeRes("config/popup.json", R"({"popups":[
        {"event":"lottery","sortId":1},
        {"event":"broken","src":"hall.uibehave_3.ui.NoSuchLayer","sortId":2},
        {"event":"bad","src":"../../etc/passwd","sortId":3},
        {"event":"nosrc","sortId":4},
        {"event":"task","sortId":5}]})");
    // With this setting off the lottery entry would not be queued at all, and the log line about
    // it could not appear.
    rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_LOTTERY, true);
    // A build without the lottery wheel.
    engine::ScopedModuleAbsence noLottery("hall.uibehave_3.ui.LotteryLayer");
    // The capture has to exist before the login, since the messages are written while the chain
    // looks for a dialog it can make.
    engine::LogCapture log;
    loginAndEnterHall();
    EXPECT_EQ(madeNames(), std::vector<std::string>{"hall.uibehave_3.ui.TaskLayer"});
    // Four entries fail in a row within one login and leave the queue, so the fifth is both its
    // head and its sole member.
    EXPECT_EQ(theHallEventMgr().popUpKinds(), std::vector<std::string>{"task"});
    EXPECT_TRUE(log.contains("cannot show the pop-up 'broken'"));
    EXPECT_TRUE(log.contains("cannot show the pop-up 'lottery'"));
}

TEST_F(PopUpQueueTest, OnlyTheQueuesOwnDialogMovesItOn) {
    writeRes("config/popup.json", R"({"popups":[{"event":"notice","src":"hall.uibehave_3.ui.NoticeLayer","sortId":1},
        {"event":"task","sortId":2}]})");
    loginAndEnterHall();
    ASSERT_EQ(made.size(), 1u);
    // A web view closes with its node name; the task centre opened from its
    // button closes with its kind; an empty name from another dialog.
    theHallEventMgr().removePopUpHandler("WebViewLayer");
    // task is in the queue but second, so its name must neither remove it nor close the notice in
    // front of it.
    theHallEventMgr().removePopUpHandler("task");
    engine::Node other;
    theHallEventMgr().removePopUpHandler("", &other);
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(theHallEventMgr().popUpKinds(), (std::vector<std::string>{"notice", "task"}));
    closeShown();
    EXPECT_EQ(madeNames().back(), "hall.uibehave_3.ui.TaskLayer");
}

// Every dialog is named "DialogBase"; the queue's own dialog reporting that
// name with itself still moves the chain on.
TEST_F(PopUpQueueTest, TheShownDialogMovesTheQueueOnWhateverItsNodeName) {
    writeRes("config/popup.json", R"({"popups":[{"event":"notice","src":"hall.uibehave_3.ui.NoticeLayer","sortId":1},
        {"event":"task","sortId":2}]})");
    loginAndEnterHall();
    ASSERT_EQ(made.size(), 1u);
    theHallEventMgr().removePopUpHandler("DialogBase", made.back().get());
    EXPECT_EQ(madeNames().back(), "hall.uibehave_3.ui.TaskLayer");
    // notice has left the queue although the reported name is not its kind: the node pointer
    // identified it.
    EXPECT_EQ(theHallEventMgr().popUpKinds(), std::vector<std::string>{"task"});
}

// The file the client ships, not a test's own: its kinds are read and the
// chain starts with the hall's own sign-in dialog, which it names.
TEST_F(PopUpQueueTest, TheShippedTableStartsTheChain) {
    fakeLayer("hall.uibehave_3.ui.SignInLayer");
    makeContext({std::string(VESK_SOURCE_DIR "/res")});
    // Set again after makeContext, because task is queued only while this setting is on.
    rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_TASK, true);
    loginAndEnterHall();
    // This pins the content and order of the shipped table, so a change to its entries has to be
    // made here too.
    EXPECT_EQ(theHallEventMgr().popUpKinds(), (std::vector<std::string>{"signIn", "task", "guide"}));
    EXPECT_EQ(madeNames(), std::vector<std::string>{"hall.uibehave_3.ui.SignInLayer"});
    EXPECT_EQ(theHallEventMgr().shownPopUp(), "signIn");
}

struct FillCase {
    const char* name;
    uint32_t switches;
    bool showActivity, showTask, showLottery;
    std::vector<std::string> queued;
};

TEST_F(PopUpQueueTest, FillingFollowsTheSwitchAndTheSettings) {
    // signIn has no sortId and lands after 3, while guide with 0 comes first. signIn and guide
    // depend on no setting, which is why they remain in the "settings off" case.
    writeRes("config/popup.json", R"({"popups":[{"event":"activity","sortId":1},{"event":"task","sortId":2},
        {"event":"lottery","sortId":3},{"event":"signIn"},{"event":"guide","sortId":0}]})");
    const std::vector<FillCase> cases{
        {"bit clear", 0, true, true, true, {}},
        {"all on",
         HallConstants::SWITCH_OPT_POPUP_HIDE,
         true,
         true,
         true,
         {"guide", "activity", "task", "lottery", "signIn"}},
        {"settings off", HallConstants::SWITCH_OPT_POPUP_HIDE, false, false, false, {"guide", "signIn"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt().configMgr().setSwitchOptions(c.switches);
        rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ACTIVITY, c.showActivity);
        rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_TASK, c.showTask);
        rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_LOTTERY, c.showLottery);
        // Entries of the previous case are dropped first. The switch and settings must be in place
        // before registerPopUpHandler, which reads them as it fills the queue.
        theHallEventMgr().cleanAllPopUpHandler();
        theHallEventMgr().registerPopUpHandler();
        EXPECT_EQ(theHallEventMgr().popUpKinds(), c.queued);
    }
}

TEST_F(PopUpQueueTest, ClosingWithAnEmptyQueueStoresTheFinishDate) {
    loginAndEnterHall();  // no pop-up list: an empty queue
    // The name matches no queued kind. With nothing left to show, the close still counts as the
    // end of the chain.
    theHallEventMgr().removePopUpHandler("message");
    EXPECT_EQ(theConfigMgr()._lastPopupFinishDate, engine::Clock::formatLocalNow("%x"));
    // Loading the user's values again shows that the date was stored and does not live in the
    // field alone.
    theConfigMgr().loadUserConfigValue();
    EXPECT_EQ(theConfigMgr()._lastPopupFinishDate, engine::Clock::formatLocalNow("%x"));
}

}  // namespace
}  // namespace hall::test
