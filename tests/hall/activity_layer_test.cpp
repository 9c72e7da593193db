/*
 * Checks three things: which activities are current at a given server time, which module name an
 * activity id leads to, and how the activity screen behaves once it is fed. The fixture writes a
 * small activity list into the resources and registers page modules that count their builds. A
 * screen test usually opens the layer, which starts out empty, and then fires a server time on the
 * plaza session; that event fills the list, selects the first row and shows its page. The closing
 * test takes another way in and lets the pop-up queue create the layer.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/ui/lobby/ActivityLayer.h"
#include "native/Types.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

using nlohmann::json;

// 2026-06-01 00:00:00 UTC.
const native::NativeTime kJune = native::NativeTime::fromSeconds(1780272000);

// A range decides only when it is text containing a ~. With no range, a number in its place or a
// text without ~, the entry counts as current, while a ~ between two unreadable times drops it. At
// 2026-06-01 the range from May to July keeps its entry; the one starting in July is too early and
// the one ending in February too late.
TEST(ActivityFilter, ByServerTimeOnTheEntriesThatCarryARange) {
    struct Case {
        const char* what;
        json entry;
        bool kept;
    };
    const Case cases[] = {
        {"before", {{"activityId", 1}, {"timeRange", "2026-07-01 00:00:00~2026-08-01 00:00:00"}}, false},
        {"inside", {{"activityId", 1}, {"timeRange", "2026-05-01 00:00:00~2026-07-01 00:00:00"}}, true},
        {"after", {{"activityId", 1}, {"timeRange", "2026-01-01 00:00:00~2026-02-01 00:00:00"}}, false},
        {"no ~", {{"activityId", 1}, {"timeRange", "2026-01-01 00:00:00"}}, true},
        {"no range", {{"activityId", 1}}, true},
        {"a range that is no text", {{"activityId", 1}, {"timeRange", 5}}, true},
        {"unreadable range", {{"activityId", 1}, {"timeRange", "soon~later"}}, false},
    };
    for (const auto& c : cases) {
        // json::array makes the one-element list explicit; braces around a single json value may
        // copy that value instead of wrapping it, depending on the compiler.
        const json list = json::array({c.entry});
        EXPECT_EQ(currentActivities(list, kJune).size(), c.kept ? 1u : 0u) << c.what;
        EXPECT_EQ(list.size(), 1u) << c.what;  // the list it was given is untouched
    }
}

// The flag chooses between the two folders and the id ends the name, so 2 with true gives
// 64bit.ActivityRuleLayer2.
TEST(ActivityFilter, RulePageModulesByCheckedId) {
    EXPECT_EQ(activityRuleModule(2, false), "activities.uibehave_3.src.ActivityRuleLayer2");
    EXPECT_EQ(activityRuleModule(2, true), "activities.uibehave_3.src.64bit.ActivityRuleLayer2");
    // The id becomes part of a module name, so text is refused even when it is just a digit. 1e12
    // is a floating value and also beyond 32 bits, so this case does not tell which of the two
    // turns it away.
    for (const json& bad : {json("2"), json("2;x"), json(-1), json(2.5), json(nullptr), json(1e12)})
        EXPECT_FALSE(activityRuleModule(bad, true)) << bad.dump();
}

class ActivityLayerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Seven has no range, Eight covers 1 June and Nine starts on 1 July, so one date can tell
        // them apart: June lists Seven and Eight, mid July lists Seven and Nine.
        writeRes("activities/uibehave_3/activities.json", R"({"activities":[
            {"activityId":7,"itemName":"Seven","sortId":1,"channels":"all"},
            {"activityId":8,"itemName":"Eight","sortId":2,"channels":"all",
             "timeRange":"2026-05-01 00:00:00~2026-07-01 00:00:00"},
            {"activityId":9,"itemName":"Nine","sortId":3,"channels":"all",
             "timeRange":"2026-07-01 00:00:00~2026-08-01 00:00:00"}]})");
        // Registered under the 64-bit folder alone, so a lookup in the plain folder finds no page
        // and its build count stays at zero.
        page("activities.uibehave_3.src.64bit.ActivityRuleLayer7");
        page("activities.uibehave_3.src.64bit.ActivityRuleLayer8");
        page("activities.uibehave_3.src.64bit.ActivityRuleLayer9");
    }
    // What was built on top of the base goes before the base itself. The registered callbacks
    // capture this, so they must not outlive the fixture.
    void TearDown() override {
        layer.reset();
        _pages.clear();
        ScreenFixture::TearDown();
    }
    // The module stays registered as long as its entry in _pages lives. The callback copies the
    // name because the reference it came in by may be gone when the layer asks for the page.
    void page(const std::string& name) {
        _pages.push_back(std::make_unique<engine::ScopedModule>(
            name, std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>(
                      [this, name](const engine::ModuleArgs&) {
                          ++built[name];
                          return engine::Node::create();
                      })));
    }
    // Each call makes a new layer and leaves the former one in the scene, so a test that opens
    // twice removes the first itself. The second that passes lets the opening finish before
    // anything is tapped.
    void open() {
        layer = ActivityLayer::create();
        _scene->addChild(layer);
        advance(1.0);
    }
    // Goes through the session's event instead of calling the layer, so the forwarding from
    // session to layer is tested too.
    void serverTime(native::NativeTime t) {
        rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_SERVER_TIME, {t});
        advance(0);
    }
    // Reads the rows in list order, so a comparison checks the sorting as well as the filter.
    // Every row must have an item_name text.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& item : layer->activityList()->getItems())
            out.push_back(GameClientLibUtil::seekChildByName<engine::ui::Text>(item.get(), "item_name")->getString());
        return out;
    }
    // Touches the row's centre on the screen rather than calling its handler; the index must be
    // that of a listed row.
    void tapItem(size_t i) {
        const auto p = layer->activityList()->getItem(static_cast<int>(i))->getWorldCenter();
        tap(p.x, p.y);
    }

    // A reference of the test's own, so the layer can still be examined after it has left the
    // scene.
    std::shared_ptr<ActivityLayer> layer;
    // Builds per module name. Reading with [] adds a zero entry, so empty() says that nothing was
    // built only while no name has been looked up.
    std::map<std::string, int> built;
    std::vector<std::unique_ptr<engine::ScopedModule>> _pages;
};

TEST_F(ActivityLayerTest, AsksTheServerTimeAndListsOnlyWhatIsCurrentThen) {
    open();
    EXPECT_TRUE(rt().callLog().contains("thePlazaSession.SendSysSync()"));
    // Opening sends the request but lists nothing: without a time there is nothing to filter by.
    EXPECT_TRUE(layer->activityList()->getItems().empty());
    serverTime(kJune);
    EXPECT_EQ(names(), (std::vector<std::string>{"Seven", "Eight"}));
    EXPECT_EQ(layer->currentItem(), layer->activityList()->getItem(0));
    // The selected row is the disabled one; choosing another row enables it again.
    EXPECT_FALSE(layer->currentItem()->isEnabled());
    EXPECT_EQ(built["activities.uibehave_3.src.64bit.ActivityRuleLayer7"], 1);
    EXPECT_EQ(layer->shownPage()->getParent(), layer->activityPanel().get());
}

// The list is filtered afresh at each answer: the activity that has not begun
// at the first answer shows when a later one reaches it.
TEST_F(ActivityLayerTest, AServerTimeOfAnotherTypeIsIgnored) {
    open();
    engine::LogCapture log;
    // The same second as kJune, but as a bare integer instead of a NativeTime; the next line sends
    // the event with no argument at all. Neither may fill the list.
    theHallEventMgr().send(HallEventType::EVENT_SERVER_TIME, int64_t{1780272000});
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_SERVER_TIME);
    EXPECT_TRUE(layer->activityList()->getItems().empty());
    EXPECT_TRUE(log.contains("a server time without its time is ignored"));
}

TEST_F(ActivityLayerTest, AnActivityThatBeginsLaterInTheRunShowsThen) {
    open();
    serverTime(kJune);
    EXPECT_EQ(names().size(), 2u);
    // Forty days after 1 June is 11 July: Eight ended on 1 July and Nine began that day.
    const auto july = native::NativeTime::fromSeconds(kJune.seconds() + 40 * 86400);
    serverTime(july);
    EXPECT_EQ(names(), (std::vector<std::string>{"Seven", "Nine"}));
    // A second layer reads the same configuration. Had the June answer removed Nine from the
    // stored list rather than from a filtered copy, it would be missing here; the final count of
    // three checks the same rule.
    layer->removeFromParent();
    open();
    serverTime(july);
    EXPECT_EQ(names(), (std::vector<std::string>{"Seven", "Nine"}));
    EXPECT_EQ(theConfigMgr().getActivityJson().size(), 3u);
}

TEST_F(ActivityLayerTest, SelectingBuildsEachPageOnceAndShowsItAgainFromTheCache) {
    open();
    serverTime(kJune);
    tapItem(1);
    EXPECT_EQ(layer->currentItem(), layer->activityList()->getItem(1));
    EXPECT_TRUE(layer->activityList()->getItem(0)->isEnabled());
    const auto second = layer->shownPage();
    tapItem(0);
    tapItem(1);
    // Seven is shown on the first answer and again by a tap, Eight by two taps: two showings each,
    // yet one build each.
    EXPECT_EQ(built["activities.uibehave_3.src.64bit.ActivityRuleLayer7"], 1);
    EXPECT_EQ(built["activities.uibehave_3.src.64bit.ActivityRuleLayer8"], 1);
    EXPECT_EQ(layer->shownPage(), second);
    EXPECT_TRUE(second->isVisible());
    // The cache is keyed by activity id, and a page that is not selected stays in it hidden.
    EXPECT_FALSE(layer->pageCache().at(7)->isVisible());
    // A further answer rebuilds the list and reuses the cached pages.
    serverTime(kJune);
    EXPECT_EQ(built["activities.uibehave_3.src.64bit.ActivityRuleLayer7"], 1);
}

TEST_F(ActivityLayerTest, APageOnlyInTheOtherFolderOrNotRegisteredIsNoRule) {
    // Drops the pages of the set-up, leaving id 7 with a module in the plain folder and none where
    // the layer looks.
    _pages.clear();
    page("activities.uibehave_3.src.ActivityRuleLayer7");  // not the 64-bit folder
    engine::LogCapture log;
    open();
    serverTime(kJune);
    EXPECT_TRUE(log.contains("no this rule"));
    EXPECT_TRUE(built.empty());
    EXPECT_FALSE(layer->shownPage());
    // The row stays selected although it has no page to show.
    EXPECT_EQ(layer->currentItem(), layer->activityList()->getItem(0));
}

TEST_F(ActivityLayerTest, EntriesWithoutAUsableIdAreLeftOutWithALogLine) {
    writeRes("activities/uibehave_3/activities.json", R"({"activities":[
        {"activityId":"7;rm","itemName":"Bad","sortId":1,"channels":"all"},
        {"itemName":"None","sortId":2,"channels":"all"},
        {"activityId":7,"itemName":"Seven","sortId":3,"channels":"all"}]})");
    // The set-up's context came before this file was rewritten, so a new one is made to load the
    // new list.
    makeContext({(_root / "res").string()});
    engine::LogCapture log;
    open();
    serverTime(kJune);
    EXPECT_EQ(names(), std::vector<std::string>{"Seven"});
    EXPECT_TRUE(log.contains("without a usable activityId"));
}

TEST_F(ActivityLayerTest, EveryCloseAdvancesThePopUpQueue) {
    const char* const cases[] = {"close button", "back key", "outside touch", "bus event"};
    // Next in the queue after the activity; its creation is the sign that a close moved the queue
    // on.
    fakeLayer("test.After");
    // Copying into a std::string makes the comparisons below compare text, not pointers.
    for (const std::string how : cases) {
        SCOPED_TRACE(how);
        made.clear();
        rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_POPUP_HIDE);
        rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ACTIVITY, true);
        writeRes("config/popup.json", R"({"popups":[{"event":"activity","sortId":1},
            {"event":"after","src":"test.After","sortId":2}]})");
        makeContext({(_root / "res").string()});
        rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_LOGIN_SUCCESS);
        // Each round is a new day for the once-a-day kinds.
        theConfigMgr()._lastActivityDate.clear();
        theConfigMgr()._lastPopupFinishDate.clear();
        theHallEventMgr().PopUpEvent();
        // The queue creates the layer itself, so the test has to find it among the scene's
        // children.
        std::shared_ptr<ActivityLayer> shown;
        for (const auto& child : _scene->getChildren())
            if (auto a = std::dynamic_pointer_cast<ActivityLayer>(child)) shown = a;
        ASSERT_TRUE(shown);
        layer = shown;
        advance(1.0);
        // Forgets the sounds of opening, so the single effect counted below belongs to the close.
        audio().effects.clear();
        if (how == "close button") {
            const auto p =
                GameClientLibUtil::seekChildByName<engine::ui::Button>(layer.get(), "close_btn")->getWorldCenter();
            tap(p.x, p.y);
        } else if (how == "back key") {
            dispatcher()->dispatchBackKey();
        } else if (how == "outside touch") {
            tap(5, 5);
        } else {
            theHallEventMgr().sendUiHandler(HallEventType::EVENT_ACTIVITY_LAYER_CLOSE);
        }
        advance(1.0);
        EXPECT_FALSE(shown->getParent());
        EXPECT_EQ(audio().effects.size(), 1u);
        EXPECT_EQ(madeNames(), std::vector<std::string>{"test.After"});
        // Clears the follow-up layer away, so the next round finds just its own activity layer and
        // its touches meet nothing left over.
        _scene->removeAllChildren();
    }
}

}  // namespace
}  // namespace hall::test
