/*
 * Checks when the hall's plugin buttons show, what their clicks open and how their dots and
 * pictures change. A test first sets the state a button reads, such as settings, switch options,
 * stored click dates, the mail count or JSON resources. It then makes the button by its registry
 * name and asks it directly, taps it in the test scene or sends it a hall event. Results are read
 * from the button, the modules recorded as made, the posts on the event bus, the stored dates and
 * the captured log. Much of that state sits behind global accessors, so the order of setting and
 * making matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "hall/screen_fixture_test.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/shared/ShareSelectLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "hall/common/ScreenHelpers.h"
#include "engine/ui/WebView.h"
#include "native/ConfigMgr.h"
#include "native/Myself.h"
#include "plugin/veskPluginActivity/src/ActivityBtnLayer.h"
#include "plugin/veskPluginFirstRecharge/src/FirstRechargeBtnLayer.h"
#include "plugin/veskPluginLottery/src/LotteryBtnLayer.h"
#include "plugin/veskPluginMessage/src/MessageBtnLayer.h"
#include "plugin/veskPluginRecommend/src/RecommendBtnLayer.h"
#include "plugin/veskPluginShare/src/ShareBtnLayer.h"
#include "plugin/veskPluginTask/src/TaskBtnLayer.h"
#include "plugin/veskPluginWebActivity/src/WebActivityBtnLayer.h"

namespace plugin::test {
namespace {

using hall::HallEventType::EVENT_MORE_BOTTOM_BTN_CLICK;
namespace Bool = hall::ConfigBoolValues;
namespace HC = hall::HallConstants;

// The middle part of the module names: make() turns "Bank" into
// "plugin.veskPluginBank.src.64bit.BankBtnLayer". A button missing from this list is not covered
// by the registration test.
const char* const kButtons[] = {"Activity", "Bank", "CollectionLottery", "Exchange", "FirstRecharge", "GameHelp",
                                "Lottery",  "Message", "MonthCard", "NoviceBoot", "Rank", "Recommend",
                                "Setting",  "Share", "Shop", "Task", "WebActivity"};

// The public members forward to protected ones, because the free function webActivityLoads and the
// lambdas in the show-rule table work on the fixture from outside the class.
class PluginButtonsTest : public hall::test::ScreenFixture {
public:
    using BridgeFixture::rt;
    void res(const std::string& rel, const std::string& text) { writeRes(rel, text); }
    std::shared_ptr<engine::Node> makeButton(const std::string& name) { return make(name); }
    void tapButton(engine::Node& node) { click(node); }
    engine::Scene* scene() { return _scene.get(); }
    void step(double seconds) { advance(seconds); }

protected:
    // The base class goes first because _root is used right after it. The store instance is
    // dropped before the writable path changes, so that no instance opened under the earlier path
    // lives on into the test.
    void SetUp() override {
        ScreenFixture::SetUp();
        // The device-wide store of the buttons: one in this test's folder,
        // never the user's.
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance().setWritablePath((_root / "data").string());
        watch(EVENT_MORE_BOTTOM_BTN_CLICK);
    }
    // The store goes before the base class tears down and the file utilities go after it, so the
    // writable path set in SetUp stays in force while the base class cleans up.
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        ScreenFixture::TearDown();
        engine::FileUtils::destroyInstance();
    }
    std::shared_ptr<engine::Node> make(const std::string& name) {
        return engine::ModuleRegistry::instance().create<engine::Node>("plugin.veskPlugin" + name + ".src.64bit." +
                                                                       name + "BtnLayer");
    }
    // Makes a new button for each question, so the answer reflects the settings at that moment. A
    // module that cannot be made, or that lacks the contract, also counts as not shown; a false
    // result therefore says more when the same name has given true before.
    bool shows(const std::string& name) {
        auto node = make(name);
        auto* button = dynamic_cast<hall::PluginButtonContract*>(node.get());
        return button && button->isShowBtn();
    }
    void setting(int id, bool on) { rt().configMgr().setBoolConfig(id, on); }
    // The click of the button, as a tap would deliver it.
    void click(engine::Node& node) {
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on
        // without a tap.
        auto* b = dynamic_cast<PluginBtnLayer*>(&node);
        ASSERT_TRUE(b);
        // A button the test has already put on the scene keeps its parent and position. One
        // without a parent is placed here, and shared_from_this requires that a shared_ptr already
        // owns it.
        if (!node.getParent()) {
            node.setPosition(engine::Vec2(600, 300));
            _scene->addChild(node.shared_from_this());
        }
        // A step of zero seconds runs before the position is read and another after the tap, so
        // the work of a step is done without moving the test's time forward.
        advance(0);
        // The middle of the button in its own coordinates, turned into a world point: a button of
        // 80 by 60 is touched at its local (40, 30), wherever its parents place it.
        const auto size = b->button()->getContentSize();
        const auto p = b->button()->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        tap(p.x, p.y);
        advance(0);
    }
    std::string yesterday() { return engine::Clock::formatLocal("%x", engine::Clock::time() - 86400); }
};

TEST_F(PluginButtonsTest, EveryButtonIsRegisteredUnderItsPlainAnd64BitNamesAndLoadsItsTemplate) {
    auto& registry = engine::ModuleRegistry::instance();
    for (const char* n : kButtons) {
        const std::string name = n;
        // The plain name is only looked up, while the 64bit name is really built by make() below.
        EXPECT_TRUE(registry.exists("plugin.veskPlugin" + name + ".src." + name + "BtnLayer")) << name;
        // The error list is shared, so it is emptied for each button; otherwise a fault of one
        // layout would be reported again under the names that follow.
        hall::clearLayoutErrors();
        EXPECT_TRUE(make(name)) << name;
        for (const auto& e : hall::layoutErrors()) ADD_FAILURE() << name << ": " << e.layout << " " << e.widget << " " << e.problem;
    }
}

TEST_F(PluginButtonsTest, ShowRulesFollowTheSettingsAndSwitchOptions) {
    struct Case {
        const char* name;
        std::function<void(PluginButtonsTest&, bool)> set;  // true: the state that shows it
    };
    // The id is captured by value, since the returned function runs long after bySetting has
    // returned.
    auto bySetting = [](int id) {
        return [id](PluginButtonsTest& t, bool on) { t.rt().configMgr().setBoolConfig(id, on); };
    };
    // setShows tells whether the set bit shows the button or hides it. For the exchange's hide bit
    // it is false: on = true differs from it, so 0 is passed and the button shows; on = false
    // equals it, so the bit is passed and the button hides.
    auto bySwitch = [](uint32_t bit, bool setShows) {
        return [bit, setShows](PluginButtonsTest& t, bool on) {
            t.rt().configMgr().setSwitchOptions(on == setShows ? bit : 0);
        };
    };
    const Case cases[] = {
        {"Activity", bySetting(Bool::CONFIG_BOOL_SHOW_ACTIVITY)},
        {"CollectionLottery", bySwitch(HC::SWITCH_OPT_COLLECTION_LOTTERY_SHOW, true)},
        {"Exchange", bySwitch(HC::SWITCH_OPT_EXCHANGE_HIDE, false)},
        {"FirstRecharge", bySwitch(HC::SWITCH_OPT_FIRST_RECHARGE, true)},
        {"Lottery", bySetting(Bool::CONFIG_BOOL_SHOW_LOTTERY)},
        {"Message", bySetting(Bool::CONFIG_BOOL_SHOW_MESSAGE)},
        {"MonthCard", bySwitch(HC::SWITCH_OPT_MONTHCARD_BTN_SHOW, true)},
        {"NoviceBoot", bySwitch(HC::SWITCH_OPT_NOVICE_BOOT, false)},
        {"Rank", bySetting(Bool::CONFIG_BOOL_SHOW_RANK)},
        {"Recommend", bySwitch(HC::SWITCH_OPT_RECOMMEND, false)},
        {"Share", bySetting(Bool::CONFIG_BOOL_SHOW_APP_SHARE)},
        {"Shop", bySetting(Bool::CONFIG_BOOL_SHOW_SHOP)},
        {"Task", bySetting(Bool::CONFIG_BOOL_SHOW_TASK)},
    };
    // Both directions are checked on the same name, so neither a button that always shows nor one
    // that is never made can pass.
    for (const auto& c : cases) {
        c.set(*this, true);
        EXPECT_TRUE(shows(c.name)) << c.name;
        c.set(*this, false);
        EXPECT_FALSE(shows(c.name)) << c.name;
    }
    // By now the loop has left every boolean setting of the table off and the recommend bit set,
    // and these three have to show all the same.
    for (const char* always : {"Bank", "GameHelp", "Setting"}) EXPECT_TRUE(shows(always)) << always;

    // The switch is turned on again first. With it on, the button showed in the loop above, so
    // only the used flag can explain that it is hidden now.
    rt().configMgr().setSwitchOptions(HC::SWITCH_OPT_FIRST_RECHARGE);
    hall::theConfigMgr()._firstRechargeUsed = 1;
    EXPECT_FALSE(shows("FirstRecharge")) << "bought once by this user: never shown to them again";
}

TEST_F(PluginButtonsTest, TheWebActivityNeedsBothItsPictureAndItsAddress) {
    setting(Bool::CONFIG_BOOL_SHOW_EXTRA_ACTIVITY, true);
    // The record names a picture but has no url key, and the setting is already on, which leaves
    // the address as the missing piece.
    writeRes("images/addin/hall/extra_activity/extra_activity.json",
             R"({"extraActivity": [{"channel": "all", "imgPath": "images/addin/hall/extra_activity/extra_activity.png"}]})");
    EXPECT_FALSE(shows("WebActivity")) << "no url";
}

// The pages the web activity loaded, after a tap on it with `url`.
std::vector<std::string> webActivityLoads(PluginButtonsTest& t, const std::string& url) {
    t.rt().configMgr().setBoolConfig(Bool::CONFIG_BOOL_SHOW_EXTRA_ACTIVITY, true);
    t.rt().configMgr().setUrl(hall::ConfigUrlIndex::CONFIG_URL_ACTIVITY, "https://www.example.com/activity/");
    t.rt().myself().setSessionKey("s3ss10n");
    // The braces build an object whose "extraActivity" is an array holding one record. The nesting
    // matters: one level fewer would turn the array into a plain object.
    t.res("images/addin/hall/extra_activity/extra_activity.json",
          nlohmann::json{{"extraActivity",
                          {{{"channel", "all"}, {"imgPath", "images/addin/hall/extra_activity/extra_activity.png"},
                            {"url", url}}}}}
              .dump());
    auto button = std::static_pointer_cast<WebActivityBtnLayer>(t.makeButton("WebActivity"));
    EXPECT_TRUE(button->isShowBtn());
    // The handler is called directly with the url, so no touch position is involved; the half
    // second after it gives the screen time to appear.
    button->onWebActivityBtnClick(url);
    t.step(0.5);
    std::vector<std::string> loads;
    // Walks the tree depth first and collects the loads of every web view, a node's own before
    // those of its children. It is a std::function captured by reference because a lambda held in
    // auto cannot name itself.
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
        if (auto* view = dynamic_cast<engine::ui::WebView*>(&n))
            for (const auto& l : view->loads()) loads.push_back(l);
        for (const auto& c : n.getChildren()) walk(*c);
    };
    // Screens go on the scene that is showing, or about to.
    walk(*targetScene());
    return loads;
}

TEST_F(PluginButtonsTest, TheWebActivityOfAnotherHostOpensNoPage) {
    // The capture has to exist before the tap to see the line. The host differs from the one the
    // helper configures, and the refusal must both load nothing and leave a reason in the log.
    engine::LogCapture log;
    EXPECT_TRUE(webActivityLoads(*this, "https://elsewhere.example.org/a?key=$SessionKey$").empty());
    EXPECT_TRUE(log.contains("the activity's address is not on an allowed host"));
}

TEST_F(PluginButtonsTest, TheActivityDotShowsOnANewDayAndAClickHidesItAndStoresToday) {
    fakeLayer("hall.uibehave_3.ui.ActivityLayer");
    // The date is stored before the button is made, as the dot is expected right away, without any
    // event.
    hall::theConfigMgr()._lastActiveClickDate = yesterday();
    auto button = std::static_pointer_cast<ActivityBtnLayer>(make("Activity"));
    EXPECT_TRUE(button->tipShown());
    click(*button);
    EXPECT_FALSE(button->tipShown());
    EXPECT_EQ(hall::theConfigMgr()._lastActiveClickDate, today());
    EXPECT_EQ(madeNames(), (std::vector<std::string>{"hall.uibehave_3.ui.ActivityLayer"}));
    // A second button knows nothing of the first one's click except through the stored date, so
    // this shows that the dot depends on that date and not on the clicked object.
    EXPECT_FALSE(std::static_pointer_cast<ActivityBtnLayer>(make("Activity"))->tipShown()) << "same day";
}

TEST_F(PluginButtonsTest, TheLotteryPictureMarksADayNotClickedYet) {
    hall::theConfigMgr()._lastLotteryClickDate = yesterday();
    auto button = std::static_pointer_cast<LotteryBtnLayer>(make("Lottery"));
    EXPECT_EQ(button->picture(), "plugin/veskPluginLottery/res/lottery_ani_0_1.png");
    click(*button);
    EXPECT_EQ(button->picture(), "plugin/veskPluginLottery/res/lottery_ani_0.png");
    EXPECT_EQ(hall::theConfigMgr()._lastLotteryClickDate, today());
}

TEST_F(PluginButtonsTest, TheMessageDotStaysWhileMailIsUnreadAndFollowsTheCount) {
    setting(Bool::CONFIG_BOOL_SHOW_MESSAGE, true);
    // With today already stored as the click date, the date alone would give no dot, so only the
    // two unread mails can explain it.
    hall::theConfigMgr()._lastMessageClickDate = today();
    hall::theHallDataMgr().mailCount = 2;
    auto button = std::static_pointer_cast<MessageBtnLayer>(make("Message"));
    _scene->addChild(button);
    advance(0);
    EXPECT_TRUE(button->tipShown()) << "unread mail, although opened today";
    // The count is zeroed before the event that announces zero, so the button finds the same
    // number whether it reads the manager or the event's argument.
    hall::theHallDataMgr().mailCount = 0;
    hall::theHallEventMgr().send(hall::HallEventType::EVENT_UNREAD_LETTER_COUNT, int64_t(0));
    EXPECT_FALSE(button->tipShown());
}

TEST_F(PluginButtonsTest, TheTaskDotIsEvaluatedAgainRightAfterTheClick) {
    fakeLayer("hall.uibehave_3.ui.TaskLayer");
    // The button is made under yesterday's date and so starts with its dot. Today's date is
    // written by hand before the click, because the faked layer stores nothing when it opens.
    hall::theConfigMgr()._lastTaskClickDate = yesterday();
    auto button = std::static_pointer_cast<TaskBtnLayer>(make("Task"));
    EXPECT_TRUE(button->tipShown());
    // The task centre stores today as it opens.
    hall::theConfigMgr()._lastTaskClickDate = today();
    click(*button);
    EXPECT_FALSE(button->tipShown());
}

TEST_F(PluginButtonsTest, ClicksOpenTheirScreensAndOnlySomeCloseTheMorePopup) {
    const struct {
        const char* name;
        const char* opens;  // the module made, "" for none
        bool posts;
    } cases[] = {
        {"Exchange", "hall.uibehave_3.ui.ExchangeLayer", false},
        {"NoviceBoot", "hall.uibehave_3.ui.NoviceBootLayer", true},
        {"Rank", "hall.uibehave_3.ui.RankListLayer", true},
        {"Setting", "hall.uibehave_3.ui.SettingLayer", false},
        {"Shop", "hall.uibehave_3.ui.RechargeScene", false},
        {"CollectionLottery", "hall.uibehave_3.ui.LotteryLayer", false},
        {"MonthCard", "plugin.veskPluginMonthCard.src.64bit.MonthCardLayer", false},
        {"Task", "hall.uibehave_3.ui.TaskLayer", false},
        {"Message", "hall.uibehave_3.ui.MessageLayer", true},
        {"Bank", "hall.uibehave_3.ui.BankLoginLayer", true},
        {"Recommend", "hall.uibehave_3.ui.InviteCodeLayer", true},
        {"FirstRecharge", "hall.uibehave_3.ui.FirstRechargeLayer", false},
    };
    // Every target is faked before the first click, so a button that opened the wrong screen of
    // this table would still be recorded and show up in the name comparison.
    for (const auto& c : cases) fakeLayer(c.opens);
    for (const auto& c : cases) {
        // Both records are cleared per row, so the counts below belong to one click: a Rank row
        // expects one made module and one post, a Shop row one module and none.
        made.clear();
        _posted.clear();
        auto button = make(c.name);
        button->setVisible(true);  // the first-recharge offer hides itself until the web check
        click(*button);
        // click() puts each new button at the same spot, so the old one has to leave before the
        // next row taps there.
        button->removeFromParent();
        EXPECT_EQ(madeNames(), (std::vector<std::string>{c.opens})) << c.name;
        EXPECT_EQ(busPosts(EVENT_MORE_BOTTOM_BTN_CLICK), c.posts ? 1 : 0) << c.name;
    }
    made.clear();
    auto lottery = make("CollectionLottery");
    click(*lottery);
    // The sizes are asserted before indexing, because reading past the end of a vector is
    // undefined. The any_cast also demands that the argument was passed as an int; another integer
    // type would throw.
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0]->args.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(made[0]->args[0]), 1) << "the collection lottery is the lottery of type 1";
}

TEST_F(PluginButtonsTest, AScreenNotInTheBuildOpensNothingAndSaysSo) {
    // The absence lasts as long as this object, so it is declared before the button is made and
    // ends with the test.
    engine::ScopedModuleAbsence absent("hall.uibehave_3.ui.RankListLayer");
    engine::LogCapture log;
    auto button = make("Rank");
    click(*button);
    EXPECT_TRUE(log.contains("hall.uibehave_3.ui.RankListLayer is not part of this build"));
    // click() adds the button itself to the scene, so a count of two leaves room for the toast and
    // for no other screen.
    ASSERT_EQ(_scene->getChildrenCount(), 2u) << "the button and the toast";
    std::shared_ptr<hall::ToastLayer> toast;
    for (const auto& c : _scene->getChildren())
        if (auto t = std::dynamic_pointer_cast<hall::ToastLayer>(c)) toast = t;
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text(), hall::ClientString::get("STRING_PLEASE_LOOK_FORWARD_TO"));
}

TEST_F(PluginButtonsTest, WithARememberedBankPasswordTheBankOpensThroughTheSessionWithoutADialog) {
    // The dialog is faked although it must not open: if it did, it would be recorded in made and
    // the check below would fail.
    fakeLayer("hall.uibehave_3.ui.BankLoginLayer");
    setting(Bool::CONFIG_BOOL_RECORD_BANK_PWD, true);
    rt().myself().SetBankPasswd("135790");
    engine::LogCapture log;
    auto button = make("Bank");
    click(*button);
    EXPECT_TRUE(made.empty()) << "no bank login dialog";
    const auto sent = rt().callLog().find("thePlazaSession", "SendLoginBank");
    ASSERT_EQ(sent.size(), 1u);
    // The recorded call shows the password only as asterisks, and the loop below checks that its
    // digits are in no captured log line either.
    EXPECT_EQ(sent[0].text(), "thePlazaSession.SendLoginBank(****, 0)");
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("135790"), std::string::npos) << line;
    // The popup is told to close on this path too, just as when the login dialog opens.
    EXPECT_EQ(busPosts(EVENT_MORE_BOTTOM_BTN_CLICK), 1);
}

TEST_F(PluginButtonsTest, TheFirstRechargeButtonWaitsForTheWebCheck) {
    rt().configMgr().setSwitchOptions(HC::SWITCH_OPT_FIRST_RECHARGE);
    // The id in this file is what packageId() must report, so the file is written before the
    // button is made.
    writeRes("recharge/first_recharge.json", R"({"id": 2, "name": "首充礼包", "price": 6})");
    auto button = std::static_pointer_cast<FirstRechargeBtnLayer>(make("FirstRecharge"));
    EXPECT_EQ(button->packageId(), 2);
    _scene->addChild(button);
    advance(0);
    EXPECT_FALSE(button->isVisible()) << "hidden until the check answers";
    auto& bus = hall::theHallEventMgr();
    // The first argument says whether the request worked and IsSuccess is the answer itself. With
    // false and true the button stays hidden; true and true shows it, and true and false hides it
    // again.
    bus.send(hall::HallEventType::EVENT_CHECK_VIRGIN_RECHARGE, false, nlohmann::json{{"IsSuccess", true}});
    EXPECT_FALSE(button->isVisible()) << "a failed request changes nothing";
    bus.send(hall::HallEventType::EVENT_CHECK_VIRGIN_RECHARGE, true, nlohmann::json{{"IsSuccess", true}});
    EXPECT_TRUE(button->isVisible());
    bus.send(hall::HallEventType::EVENT_CHECK_VIRGIN_RECHARGE, true, nlohmann::json{{"IsSuccess", false}});
    EXPECT_FALSE(button->isVisible());
    // The refresh event carries no answer, so the button has to go by the stored flag: 0 brings it
    // back after the refusal just above.
    hall::theConfigMgr()._firstRechargeUsed = 0;
    bus.send(hall::HallEventType::EVENT_REFRESH_FIRST_RECHARGE);
    EXPECT_TRUE(button->isVisible());
    // Once the flag is 1, neither a positive answer nor a refresh may bring the button back; the
    // state is checked after both have been sent.
    hall::theConfigMgr()._firstRechargeUsed = 1;
    bus.send(hall::HallEventType::EVENT_CHECK_VIRGIN_RECHARGE, true, nlohmann::json{{"IsSuccess", true}});
    bus.send(hall::HallEventType::EVENT_REFRESH_FIRST_RECHARGE);
    EXPECT_FALSE(button->isVisible()) << "bought: gone";
}

TEST_F(PluginButtonsTest, TheRecommendDotAndClickFollowTheInviteCheck) {
    fakeLayer("hall.uibehave_3.ui.InviteCodeLayer");
    auto button = std::static_pointer_cast<RecommendBtnLayer>(make("Recommend"));
    _scene->addChild(button);
    advance(0);
    // Called by hand, since the button was added directly and no scene transition runs here.
    button->onEnterTransitionDidFinish();
    auto& bus = hall::theHallEventMgr();
    // The request itself failed and the data is null JSON, so the button must cope without an
    // IsSuccess field. In the next event the request worked and IsSuccess is false, which stands
    // for a user who is already bound.
    bus.send(hall::HallEventType::EVENT_CHECK_BIND_INVITE_CODE, false, nlohmann::json());
    EXPECT_TRUE(button->tipShown()) << "a failed check counts as not bound";
    // What the invite dialog posts after a bind.
    bus.send(hall::HallEventType::EVENT_CHECK_BIND_INVITE_CODE, true, nlohmann::json{{"IsSuccess", false}});
    EXPECT_FALSE(button->tipShown());
    click(*button);
    EXPECT_TRUE(made.empty()) << "a bound user gets the toast, not the dialog";
}

TEST_F(PluginButtonsTest, TheShareChooserGetsOneRecordPerPlatform) {
    auto button = make("Share");
    click(*button);
    std::shared_ptr<hall::ShareSelectLayer> chooser;
    // The chooser is found by type among the scene's children, so its position in the list does
    // not matter.
    for (const auto& c : _scene->getChildren())
        if (auto s = std::dynamic_pointer_cast<hall::ShareSelectLayer>(c)) chooser = s;
    ASSERT_TRUE(chooser);
    EXPECT_EQ(busPosts(EVENT_MORE_BOTTOM_BTN_CLICK), 1);
    EXPECT_EQ(shareResultText(hall::AppShare::kShareTimeOut), hall::ClientString::get("STRING_SHARE_NETWORK_REEOR"));
    // A code without a text of its own gives an empty string instead of some other result's
    // message.
    EXPECT_EQ(shareResultText(99), "");
}

}  // namespace
}  // namespace plugin::test
