/*
 * Plays whole draws on the lottery layer against canned web answers and a stepped clock. A test
 * fills the answers map, calls open(), which returns once the opening requests are answered, then
 * taps buttons by name and moves time on. A draw goes from Waiting to Stopping to Idle, and the
 * checks follow the wheel's angle, the chances, the stored day count, the sound and the layers
 * that appear. Modules that the layer finds by name are replaced or removed for the length of a
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/LotteryModules.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rewards/LotteryLayer.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shop/RechargeScene.h"
#include "native/MessageBoxLayer.h"
#include "web_screen_fixture.h"

namespace hall::test {
namespace {

using nlohmann::json;
using State = LotteryLayer::DrawState;

// Gives an empty string when the file can't be opened, as nothing is then read into the stream.
std::string readRes(const std::string& rel) {
    std::ifstream in(std::string(VESK_SOURCE_DIR "/res/") + rel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stopping motion from its start: three fast turns and the ease-out.
constexpr double kStopTime = 3 * LotteryLayer::kFastTurnTime + LotteryLayer::kEaseTime + 0.1;

// Works on the project's real lottery files and replaces only the server's side, so prize ids and
// cell positions in the tests follow those files.
class LotteryLayerTest : public WebScreenFixture {
protected:
    void SetUp() override {
        WebScreenFixture::SetUp();
        // Copied into the test's own resources, where a single test can overwrite one of them
        // without touching the project's file.
        for (const char* f : {"lottery/lottery.json", "lottery/collection_lottery.json", "lottery/approach.json"})
            writeRes(f, readRes(f));
        answers["/v2/Lottery/DrawResults"] = R"({"IsSuccess":true,"Records":[]})";
        answers["/v2/Activity/CurrentFeeValue"] = R"({"IsSuccess":true,"FeeValue":1,"FeeType":0})";
        // The two lotteries have different counts, 2 and 1, so a layer reading the wrong entry
        // would show the wrong number.
        answers["/v2/Login/UserInfo"] = R"({"IsSuccess":true,"Lottery":[{"Id":1,"Count":2},{"Id":2,"Count":1}]})";
    }
    void TearDown() override {
        // Let go before the base class takes down the services the layer works with.
        layer.reset();
        WebScreenFixture::TearDown();
    }
    // The layer sends its requests while opening, so answers that should differ from the defaults
    // must be set before this call.
    void open(int type = LotteryLayer::kDaily) {
        layer = LotteryLayer::create(type);
        _scene->addChild(layer);
        advance(1.0);  // past the pop-in: the answers are in
    }
    void press(const char* name) { tapIn(layer->rootNode().get(), name); }
    template <typename W = engine::Node>
    std::shared_ptr<W> node(const std::string& name) {
        return GameClientLibUtil::seekChildByName<W>(layer->rootNode().get(), name);
    }
    std::string text(const std::string& name) { return node<engine::ui::Text>(name)->getString(); }
    std::string atlas(const std::string& name) { return node<engine::ui::TextAtlas>(name)->getString(); }
    std::string toast() const { return theHallDataMgr().toastMsg.value_or(""); }
    int sentTo(const std::string& path) const {
        int n = 0;
        // Compares whole paths, which keeps DrawResult, the draw itself, apart from DrawResults,
        // the list of winners. The comparison adds 1 or 0.
        for (const auto& p : sentPaths()) n += p == path;
        return n;
    }
    // A stopped effect can still be in the list, so its playing flag decides and not its presence.
    bool lotterySoundPlaying() {
        for (const auto& e : audio().effects)
            if (e.file == AudioMgr::Sound::LOTTERY && e.playing) return true;
        return false;
    }
    // Looks at direct children only and returns the first of the type, or null if there is none.
    template <typename T>
    std::shared_ptr<T> childOf(engine::Node* parent) {
        for (const auto& c : parent->getChildren())
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        return nullptr;
    }
    // fmod keeps the sign of its first operand, so ten turns are added first: a rotation of -90
    // becomes 3510 and then 270.
    double wheelRest() { return std::fmod(layer->wheel()->getRotation() + 3600.0, 360.0); }

    std::shared_ptr<LotteryLayer> layer;
};

// The daily lottery has id 1, so its chances come from the entry with Id 1 and Count 2. The price
// is drawn with a slash in front of the number, which makes a fee of 1 read /1.
TEST_F(LotteryLayerTest, OpeningFillsTheWheelAndAsksForTheWinnersThePriceAndTheChances) {
    open();
    EXPECT_EQ(theHallDataMgr().lotteryId, 1);
    EXPECT_EQ(text("item_text_3"), "1钻石");
    EXPECT_EQ(text("item_text_8"), "5钻石");
    EXPECT_EQ(sentTo("/v2/Lottery/DrawResults"), 1);
    EXPECT_EQ(sentTo("/v2/Activity/CurrentFeeValue"), 1);
    EXPECT_EQ(sentTo("/v2/Login/UserInfo"), 1);
    EXPECT_TRUE(rt().callLog().contains("thePlazaSession.SendSysSync("));
    EXPECT_EQ(layer->chances(), 2);
    EXPECT_EQ(text("lottery_total_num"), "2");
    EXPECT_EQ(atlas("cost_num"), "/1");
    EXPECT_FALSE(node("rule_panel")->isVisible());
    EXPECT_FALSE(node("approach_panel")->isVisible());
    EXPECT_EQ(layer->layoutErrorCount(), 0);
}

// Draws here are paid with wealth, so the total shows that instead of chances and the user's
// chances are not requested. 123456 is shown in units of ten thousand: 12.3456, rounded to 12.35,
// with the wan sign beside it. The panel of ways is absent from this layout, not just hidden.
TEST_F(LotteryLayerTest, TheCollectionLotteryShowsTheWealthAndHasNoPanelOfWays) {
    native::UserRecord me;
    me.id = 1001;
    me.wealth = 123456;
    rt().myself().setRecord(me);
    answers["/v2/Activity/CurrentFeeValue"] = R"({"IsSuccess":true,"FeeValue":1000,"FeeType":1})";
    open(LotteryLayer::kCollection);
    EXPECT_EQ(theHallDataMgr().lotteryId, 2);
    EXPECT_EQ(sentTo("/v2/Login/UserInfo"), 0);
    EXPECT_EQ(text("lottery_total_num"), "12.35");
    EXPECT_TRUE(node("wan_img")->isVisible());
    EXPECT_FALSE(node("yi_img")->isVisible());
    EXPECT_EQ(node<engine::ui::ImageView>("cost_img")->getTextureFile(), "images/Misc3/wealth_img.png");
    EXPECT_EQ(atlas("cost_num"), "/1000");
    EXPECT_FALSE(node("approach_panel"));
}

TEST_F(LotteryLayerTest, ADailyDrawSpinsEasesOntoThePrizeCountsTheDayAndShowsThePopUp) {
    // Holds the date still, so the day stored with the draw can be compared exactly.
    engine::ScopedFixedClock clock(1798714800);  // 2026-12-31 11:00 UTC
    answers["/v2/Lottery/DrawResult"] = R"({"IsSuccess":true,"ItemId":102,"Opportunities":1})";
    open();
    press("lottery_btn");
    EXPECT_EQ(layer->drawState(), State::Waiting);
    advance(0.1);
    // The answer came within the wait: the wheel goes straight into its stop.
    EXPECT_EQ(sentTo("/v2/Lottery/DrawResult"), 1);
    EXPECT_EQ(layer->drawState(), State::Stopping);
    EXPECT_FLOAT_EQ(layer->wheel()->getRotation() > 0, true);
    EXPECT_FALSE(node<engine::ui::Button>("lottery_btn")->isEnabled());
    EXPECT_FALSE(node<engine::ui::Button>("rule_btn")->isEnabled());
    EXPECT_TRUE(node("lottery_inner_ani")->isVisible());
    EXPECT_TRUE(lotterySoundPlaying());
    // Taken from Opportunities in the answer. The chances and the day's count change as soon as
    // the answer is in, while the wheel is still turning.
    EXPECT_EQ(layer->chances(), 1);
    EXPECT_EQ(theConfigMgr()._lotteryCount, 1);
    // Both sides use local time, so the result does not depend on the time zone of the machine.
    EXPECT_EQ(theConfigMgr()._lotteryTime, engine::Clock::formatLocal("%Y%m%d", 1798714800));
    // The close button is refused while the draw is open.
    press("close_btn");
    // Long enough for a closing layer to be gone, so a parent that is still there means the tap
    // was refused.
    advance(1);
    EXPECT_TRUE(layer->getParent());
    EXPECT_FALSE(childOf<ReceiveRewardsLayer>(layer.get()));

    // The third cell lies two steps of 45 degrees from the first, so the wheel has to rest at 360
    // - 90 = 270. The window checked below, 266.9 to 270.1, allows for the 3 degrees it may stop
    // short.
    advance(kStopTime);
    EXPECT_EQ(layer->drawState(), State::Idle);
    // 1钻石 is the third cell: 90 degrees from the pointer, so the wheel
    // rests at 270 or up to 3 degrees short of it.
    EXPECT_NEAR(wheelRest(), 268.5, 1.6);
    EXPECT_TRUE(node<engine::ui::Button>("lottery_btn")->isEnabled());
    EXPECT_FALSE(lotterySoundPlaying());
    auto popUp = childOf<ReceiveRewardsLayer>(layer.get());
    ASSERT_TRUE(popUp);
    ASSERT_EQ(popUp->rewards().size(), 1u);
    EXPECT_EQ(popUp->rewards()[0].value("name", ""), "1钻石");
}

// An ItemId of 0 is a valid answer that means no win. It is mapped to the wheel's own prize entry
// with id 100, so lastPrize() is set even though nothing was won.
TEST_F(LotteryLayerTest, AMissStopsOnTheNoPrizeCellWithoutAPopUp) {
    answers["/v2/Lottery/DrawResult"] = R"({"IsSuccess":true,"ItemId":0,"Opportunities":1})";
    open();
    // From a wheel that is not at rest on a cell.
    layer->wheel()->setRotation(123.4f);
    press("lottery_btn");
    advance(kStopTime);
    EXPECT_EQ(layer->drawState(), State::Idle);
    ASSERT_TRUE(layer->lastPrize());
    EXPECT_EQ(layer->prizes()[*layer->lastPrize()].lotteryItemId, 100);
    // The "no prize" cell is the first, at the pointer.
    const double rest = wheelRest();
    // Stopping up to 3 degrees short of 0 gives angles from 357 upwards, so the accepted range
    // wraps around zero and needs two comparisons.
    EXPECT_TRUE(rest > 356.9 || rest < 0.1) << rest;
    EXPECT_FALSE(childOf<ReceiveRewardsLayer>(layer.get()));
    EXPECT_EQ(layer->chances(), 1);
}

// An empty toast stands for the client's general failure text. It is expected when the request
// fails and also when a refusal brings no message.
struct FailCase {
    const char* name;
    std::optional<std::string> body;  // none: the request fails
    std::string toast;
};

// Joins the layer's fixture with the table of failures, so each row runs on a newly opened layer.
class LotteryDrawFailTest : public LotteryLayerTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(LotteryDrawFailTest, AFailedOrRefusedDrawStopsAtOnceAndChangesNoCount) {
    const auto& c = GetParam();
    if (c.body) answers["/v2/Lottery/DrawResult"] = *c.body;
    open();
    press("lottery_btn");
    advance(0.1);
    EXPECT_EQ(layer->drawState(), State::Idle);
    EXPECT_EQ(toast(), c.toast.empty() ? ClientString::get("STRING_FAILED_TO_GET_DATA") : c.toast);
    EXPECT_TRUE(node<engine::ui::Button>("lottery_btn")->isEnabled());
    EXPECT_FALSE(node("lottery_inner_ani")->isVisible());
    EXPECT_FALSE(lotterySoundPlaying());
    EXPECT_EQ(layer->chances(), 2);
    EXPECT_EQ(theConfigMgr()._lotteryCount, 0);
    // Waits past the moment at which a spin would have begun, to prove that the failed draw left
    // no delayed start behind.
    advance(LotteryLayer::kWaitBeforeSpin + 1);
    EXPECT_FLOAT_EQ(layer->wheel()->getRotation(), 0);
}

// The row names become part of the test names, for which GoogleTest accepts only letters, digits
// and underscores, and no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Table, LotteryDrawFailTest,
    ::testing::Values(FailCase{"Transport", std::nullopt, ""},
                      FailCase{"RefusedWithMessage", R"({"IsSuccess":false,"Message":"No draws left today"})",
                               "No draws left today"},
                      FailCase{"RefusedWithoutMessage", R"({"IsSuccess":false})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The server has already made this draw, so asking again would use up another chance. The layer
// stops on the first cell, logs the unknown id and asks for the user's chances once more.
TEST_F(LotteryLayerTest, APrizeOffTheWheelStopsOnNoPrizeAndIsNotDrawnAgain) {
    answers["/v2/Lottery/DrawResult"] = R"({"IsSuccess":true,"ItemId":13,"Opportunities":1})";
    engine::LogCapture log;
    open();
    // Opening has already asked once, so the later check is made against this number.
    const int infoAsked = sentTo("/v2/Login/UserInfo");
    press("lottery_btn");
    advance(kStopTime);
    EXPECT_EQ(sentTo("/v2/Lottery/DrawResult"), 1);
    EXPECT_EQ(sentTo("/v2/Login/UserInfo"), infoAsked + 1);
    EXPECT_EQ(layer->drawState(), State::Idle);
    // The wheel rests where a miss would leave it, but no prize is recorded, which tells this case
    // from a real miss.
    EXPECT_FALSE(layer->lastPrize());
    EXPECT_FALSE(childOf<ReceiveRewardsLayer>(layer.get()));
    EXPECT_TRUE(log.contains("the prize 13 of the draw is not on the wheel"));
    const double rest = wheelRest();
    EXPECT_TRUE(rest > 356.9 || rest < 0.1) << rest;
}

// Two limits are checked, each with its own toast and without a request: three draws on one day,
// and no chances left. The day cap is tested first, with chances still available.
TEST_F(LotteryLayerTest, TheDayCapAndAnEmptyCountRefuseADailyDraw) {
    engine::ScopedFixedClock clock(1798714800);
    const std::string today = engine::Clock::formatLocal("%Y%m%d", 1798714800);
    auto& cfg = theConfigMgr();
    cfg.loadUserConfigValue();
    cfg._lotteryTime = today;
    cfg._lotteryCount = 3;
    // Date and count are also written to the stored user configuration, so loading it again gives
    // the same values as those set above.
    cfg.writeStringUserConfig(ConfigStringValues::CONFIG_STRING_LOTTERY_TIME);
    cfg.writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_LOTTERY_COUNT);
    // A miss: no pop-up covers the wheel afterwards.
    answers["/v2/Lottery/DrawResult"] = R"({"IsSuccess":true,"ItemId":0,"Opportunities":1})";
    open();
    press("lottery_btn");
    EXPECT_EQ(toast(), ClientString::get("STRING_NO_LOTTERY_TORROW_AGAIN"));
    EXPECT_EQ(sentTo("/v2/Lottery/DrawResult"), 0);

    // The server's next day: the count starts again.
    theHallEventMgr().send(HallEventType::EVENT_SERVER_TIME, native::NativeTime::fromSeconds(1798714800 + 86400));
    press("lottery_btn");
    EXPECT_EQ(sentTo("/v2/Lottery/DrawResult"), 1);
    advance(kStopTime + 1);
    // The new day starts from 0 and the draw adds 1; without the restart the old count of 3 would
    // have refused it.
    EXPECT_EQ(cfg._lotteryCount, 1);
    EXPECT_EQ(cfg._lotteryTime, engine::Clock::formatLocal("%Y%m%d", 1798714800 + 86400));

    // No chance left: the other toast.
    theHallEventMgr().send(HallEventType::EVENT_USER_LOGIN_INFO, true, json{{"Lottery", {{{"Id", 1}, {"Count", 0}}}}});
    // Clears the earlier toast, so the text checked next can only come from this press.
    theHallDataMgr().toastMsg.reset();
    press("lottery_btn");
    EXPECT_EQ(toast(), ClientString::get("STRING_NO_LOTTERY_PALY_GAME_AGAIN"));
    EXPECT_EQ(sentTo("/v2/Lottery/DrawResult"), 1);
}

// Wealth of 400 does not cover the fee of 500, so the press leads to a message box instead of a
// request. Confirming it opens the recharge scene on top of the layer, which stays Idle.
TEST_F(LotteryLayerTest, ACollectionDrawShortOfWealthOffersTheRecharge) {
    native::UserRecord me;
    me.id = 1001;
    me.wealth = 400;
    rt().myself().setRecord(me);
    answers["/v2/Activity/CurrentFeeValue"] = R"({"IsSuccess":true,"FeeValue":500,"FeeType":1})";
    open(LotteryLayer::kCollection);
    press("lottery_btn");
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), ClientString::get("STRING_WEALTH_NOT_ENOUGH_RECHARGE"));
    box->onOkBtnClick();
    advance(0.5);
    EXPECT_TRUE(childOf<RechargeScene>(layer.get()));
    EXPECT_EQ(sentTo("/v2/Lottery/DrawResult"), 0);
    EXPECT_EQ(layer->drawState(), State::Idle);
}

// A stand-in exchange centre that records how it was opened.
class ExchangeDouble : public engine::Node, public ExchangePrizeContract {
public:
    // Counted rather than flagged, so that opening the centre twice would show.
    void showWithPrize() override { ++opened; }
    int opened = 0;
};

TEST_F(LotteryLayerTest, APhysicalPrizeLeadsToTheExchangeCentreAfterThePopUp) {
    answers["/v2/Lottery/DrawResult"] = R"({"IsSuccess":true,"ItemId":105,"Opportunities":1})";
    std::shared_ptr<ExchangeDouble> centre;
    // The wrapper fixes the factory's result as a pointer to engine::Node, where the lambda alone
    // would return a pointer to the double. The lambda also keeps the made object in centre for
    // the checks below.
    engine::ScopedModule exchange(LotteryLayer::kExchangeModule,
                                  std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>(
                                      [&](const engine::ModuleArgs&) {
                                          centre = std::make_shared<ExchangeDouble>();
                                          return centre;
                                      }));
    open();
    press("lottery_btn");
    advance(kStopTime);
    ASSERT_TRUE(childOf<ReceiveRewardsLayer>(layer.get()));
    // Sent by hand in place of a tap on the pop-up's button. The box about the physical prize
    // comes only after this event.
    theHallEventMgr().send(HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK);
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), "恭喜您抽中10元话费！");
    box->onOkBtnClick();
    advance(0.1);
    // Stays null until the layer asks for the module, so this proves that the box's button led
    // there.
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->opened, 1);
    EXPECT_EQ(centre->getParent(), layer.get());
}

TEST_F(LotteryLayerTest, WithoutTheExchangeCentreThePrizeBoxOnlyLogs) {
    answers["/v2/Lottery/DrawResult"] = R"({"IsSuccess":true,"ItemId":105,"Opportunities":1})";
    // Makes the name unknown for this test even where the module is registered, so the result is
    // the same in any build.
    engine::ScopedModuleAbsence absent(LotteryLayer::kExchangeModule);
    engine::LogCapture log;
    open();
    press("lottery_btn");
    advance(kStopTime);
    theHallEventMgr().send(HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK);
    ASSERT_TRUE(native::MessageBoxLayer::current());
    native::MessageBoxLayer::current()->onOkBtnClick();
    advance(0.1);
    EXPECT_TRUE(log.contains("hall.uibehave_3.ui.ExchangeLayer is not part of this build"));
}

// The text has several paragraphs, so comparing it also shows that the blank lines reach the
// panel.
class RuleDouble : public LotteryRuleModule {
public:
    std::string info() const override { return "1.第一条\n\n2.第二条\n\n3.第三条"; }
};
// The layer obtains its own instance through the factory and the test never holds it, so calls are
// counted in a variable of the test, which must outlive the module.
class ApproachDouble : public LotteryApproachModule {
public:
    explicit ApproachDouble(int& calls) : _calls(calls) {}
    void approachTo() override { ++_calls; }

private:
    int& _calls;
};

// The first press finds no module, keeps the layout's text and still opens the panel. The second
// press succeeds after the module is registered, which shows that the earlier miss was not
// remembered.
TEST_F(LotteryLayerTest, TheRulePanelLooksForItsModuleUntilOneIsThere) {
    engine::LogCapture log;
    open();
    const std::string layoutText = text("rule_text");
    press("rule_btn");
    EXPECT_TRUE(node("rule_panel")->isVisible());
    EXPECT_TRUE(log.contains("no this rule"));
    EXPECT_EQ(text("rule_text"), layoutText);
    press("rule_close_btn");
    EXPECT_FALSE(node("rule_panel")->isVisible());

    engine::ScopedModule rule(LotteryLayer::kRuleModule,
                              std::function<std::shared_ptr<LotteryRuleModule>(const engine::ModuleArgs&)>(
                                  [](const engine::ModuleArgs&) { return std::make_shared<RuleDouble>(); }));
    press("rule_btn");
    EXPECT_TRUE(layer->hasRule());
    EXPECT_EQ(text("rule_text"), "1.第一条\n\n2.第二条\n\n3.第三条");
    auto view = node<engine::ui::ScrollView>("rule_scrollView");
    const float h = node<engine::ui::Text>("rule_text")->getContentSize().height;
    // The scrolled area is the text's height plus 20 but never less than the view: in a view of
    // 300, a text of 400 gives 420 and a text of 100 gives 300.
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, std::max(h + 20, view->getContentSize().height));
}

TEST_F(LotteryLayerTest, TheWaysRunTheirApproachModulesByNameAndIgnoreAnyOther) {
    // The first two entries are out of order on purpose, because the rows must follow sortId and
    // not the file. The last two have a button but no usable module: one id is not a number, the
    // other leads to a module of the wrong kind.
    writeRes("lottery/approach.json", R"({"approaches": [
        {"approachId": 2, "sortId": 2, "way": "绑定手机", "detail": "d2", "showBtn": true},
        {"approachId": 1, "sortId": 1, "way": "完成对局", "detail": "d1", "showBtn": true},
        {"approachId": 3, "sortId": 3, "way": "每日登录", "detail": "d3", "showBtn": false},
        {"approachId": "../x", "sortId": 4, "way": "坏的", "detail": "d4", "showBtn": true},
        {"approachId": 9, "sortId": 5, "way": "没有模块", "detail": "d5", "showBtn": true}]})");
    int calls = 0;
    engine::ScopedModule two("lottery.approach_rule_2",
                             std::function<std::shared_ptr<LotteryApproachModule>(const engine::ModuleArgs&)>(
                                 [&](const engine::ModuleArgs&) { return std::make_shared<ApproachDouble>(calls); }));
    // A module of the right name but another kind is no approach.
    engine::ScopedModule nine("lottery.approach_rule_9",
                              std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>(
                                  [](const engine::ModuleArgs&) { return engine::Node::create(); }));
    engine::LogCapture log;
    open();
    press("right_top_btn");
    EXPECT_TRUE(node("approach_panel")->isVisible());
    const auto& rows = layer->approachScrollView()->getInnerChildren();
    // Entries without a usable module still get their row; the problem shows only when the button
    // is tapped.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0]->getName(), "example_item_1");
    EXPECT_EQ(GameClientLibUtil::seekChildByName<engine::ui::Text>(rows[1].get(), "way_text")->getString(), "绑定手机");
    // The y axis points up, so the earlier row has the larger value.
    EXPECT_GT(rows[0]->getPositionY(), rows[1]->getPositionY());
    EXPECT_FALSE(GameClientLibUtil::seekChildByName<engine::Node>(rows[2].get(), "approach_btn")->isVisible());

    tapIn(rows[1].get(), "approach_btn");
    EXPECT_EQ(calls, 1);
    // The log is cleared before each tap, so the message belongs to that row and is not left over
    // from the one before.
    for (size_t i : {size_t{3}, size_t{4}}) {
        log.clear();
        tapIn(rows[i].get(), "approach_btn");
        EXPECT_TRUE(log.contains("no this rule")) << rows[i]->getName();
    }
    EXPECT_EQ(calls, 1);
    press("approach_close_btn");
    EXPECT_FALSE(node("approach_panel")->isVisible());
}

// The number at the end of the nickname tells the rows apart. Starting from json::array() makes
// Records an empty array, not null, when n is 0.
json winners(size_t n) {
    json records = json::array();
    for (size_t i = 1; i <= n; ++i)
        records.push_back({{"Nickname", "一个名字很长的玩家" + std::to_string(i)}, {"ItemName", "1000金蛋"}});
    return json{{"IsSuccess", true}, {"Records", records}};
}

TEST_F(LotteryLayerTest, ThirtyWinnersScrollWithoutEndAndThreeStayStill) {
    answers["/v2/Lottery/DrawResults"] = winners(30).dump();
    open();
    advance(1.5);  // one row a frame
    auto list = layer->winList();
    // Thirty winners give sixty rows: the list is laid twice, so the scroll runs on into the
    // second half before the content is put back.
    ASSERT_EQ(list->getItemCount(), 60u);
    EXPECT_FALSE(layer->isWinRowsFilling());
    EXPECT_TRUE(layer->isWinListScrolling());
    EXPECT_EQ(GameClientLibUtil::seekChildByName<engine::ui::Text>(list->getItem(0).get(), "nickname")->getString(),
              GameClientLibUtil::getShortName("一个名字很长的玩家1", 10, 8));
    EXPECT_EQ(list->getItem(30)->getName(), "win_example_31");
    const float start = list->getInnerContainerPosition().y;
    advance(1.0);
    // The content moves about 50 units a second; the tolerance of 2 absorbs the steps between
    // frames.
    EXPECT_NEAR(list->getInnerContainerPosition().y - start, 50, 2);
    // Long enough to pass the end: the content is put back, never out of its range.
    advance(40);
    const float y = list->getInnerContainerPosition().y;
    EXPECT_LE(y, 0);
    // The lowest position allowed is view height minus content height: a view of 300 over content
    // of 2400 may go down to -2100.
    EXPECT_GE(y, list->getContentSize().height - list->getInnerContainerSize().height);

    // Closing stops both entries.
    press("close_btn");
    EXPECT_FALSE(layer->isWinListScrolling());
    // The rows go as soon as closing starts, while the layer itself leaves its parent only once
    // the closing motion is over.
    EXPECT_EQ(list->getItemCount(), 0u);
    advance(1);
    EXPECT_FALSE(layer->getParent());
}

// Rows that fit in the view are not laid twice, so three winners stay three items and no scrolling
// starts.
TEST_F(LotteryLayerTest, ThreeWinnersThatFitStayStill) {
    answers["/v2/Lottery/DrawResults"] = winners(3).dump();
    open();
    advance(0.5);
    EXPECT_EQ(layer->winList()->getItemCount(), 3u);
    EXPECT_FALSE(layer->isWinListScrolling());
}

TEST_F(LotteryLayerTest, ARefusedWinnersListToastsAndTheBackKeyCloses) {
    answers["/v2/Lottery/DrawResults"] = R"({"IsSuccess":false,"Message":"No such lottery"})";
    open();
    EXPECT_EQ(toast(), "No such lottery");
    // The waiting animation has to end on a refusal as well, or the list would seem to be loading
    // for good.
    EXPECT_FALSE(node("waiting_ani")->isVisible());
    dispatcher()->dispatchBackKey();
    advance(1);
    EXPECT_FALSE(layer->getParent());
}

// Leaving the argument out gives the daily lottery, and 1 selects the collection lottery.
TEST_F(LotteryLayerTest, TheModuleIsMadeByNameWithTheTypeAsItsArgument) {
    auto& registry = engine::ModuleRegistry::instance();
    auto daily = std::dynamic_pointer_cast<LotteryLayer>(registry.create<engine::Node>("hall.uibehave_3.ui.LotteryLayer"));
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->type(), LotteryLayer::kDaily);
    auto collection =
        std::dynamic_pointer_cast<LotteryLayer>(registry.create<engine::Node>("hall.uibehave_3.ui.LotteryLayer", 1));
    ASSERT_TRUE(collection);
    EXPECT_EQ(collection->type(), LotteryLayer::kCollection);
}

}  // namespace
}  // namespace hall::test
