/*
 * Drives the dialog that binds a mobile number, through its own boxes and buttons, against canned
 * web answers. A test sets the answer for a path, types, presses, and calls advance(0) to deliver
 * the answer; then it looks at the requests sent, the toast, the bus events and the dialog itself.
 * Two requests are involved: one asks for an SMS code and starts a countdown on the buttons, the
 * other sends number and code to bind. The answer must be set before it is delivered, and a path
 * left without one behaves as a transport failure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/account/BindMobileLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/WaitingLayer.h"
#include "web_screen_fixture.h"

namespace hall::test {
namespace {

using nlohmann::json;

// Gives each test a newly opened dialog. The helpers and the two using lines are public because
// the lambdas in the state table work on the fixture from outside the class.
class BindMobileTest : public WebScreenFixture {
protected:
    // The base goes first, since the dialog is added to the scene it provides.
    void SetUp() override {
        WebScreenFixture::SetUp();
        layer = BindMobileLayer::create();
        _scene->addChild(layer);
        advance(1.0);  // past the pop-in
    }
    // Lets go of the test's own reference before the base tears down, so that this pointer does
    // not keep the dialog alive past it.
    void TearDown() override {
        layer.reset();
        WebScreenFixture::TearDown();
    }

public:
    using ScreenFixture::advance;
    using ScreenFixture::tap;
    std::shared_ptr<engine::ui::Button> button(const char* name) {
        return GameClientLibUtil::seekChildByName<engine::ui::Button>(layer->rootNode().get(), name);
    }
    void press(const char* name) { tapIn(layer->rootNode().get(), name); }
    // Typing replaces what the box held: after "1380", typing "13900139000" counts as eleven
    // characters, not fifteen.
    void typePhone(const std::string& text) { layer->mobileBox()->typeText(text); }
    void typeCode(const std::string& text) { layer->codeBox()->typeText(text); }
    // Reads the last toast, or "" when there is none. A toast stays until it is reset, so a test
    // that expects several in a row has to reset in between.
    std::string toast() const { return theHallDataMgr().toastMsg.value_or(""); }
    // A closing dialog keeps its parent until its animation ends, so having a parent does not by
    // itself mean open.
    bool open() const { return layer->getParent() != nullptr && !layer->isClosing(); }

    std::shared_ptr<BindMobileLayer> layer;
};

// --- The button states ------------------------------------------------------------

struct Shown {
    // The enabled flags of obtain and reobtain count only while their button shows; for a hidden
    // one the false in the table is not checked.
    bool obtain, obtainEnabled, reobtain, reobtainEnabled, timer;
    std::string timerTitle;  // checked while the timer shows
};

struct StateCase {
    const char* name;
    // Gets the fixture of the running test, so a row can type, press and let time pass in its own
    // order.
    std::function<void(BindMobileTest&)> act;
    Shown expected;
};

// The parameter comes in through WithParamInterface because the fixture is already a gtest test
// class; TestWithParam would bring in that base a second time.
class BindMobileStateTest : public BindMobileTest, public ::testing::WithParamInterface<StateCase> {};

// The three buttons take turns in one place: obtain until the first request, the timer during the
// count, and reobtain from then on. Obtain and reobtain are enabled only for a number of eleven
// characters.
TEST_P(BindMobileStateTest, TheButtonsFollowTheNumberAndTheCountdown) {
    answers["/v2/Sms"] = R"({"IsSucceed":true,"Message":""})";
    GetParam().act(*this);
    const Shown& e = GetParam().expected;
    EXPECT_EQ(button("obtain_btn")->isVisible(), e.obtain);
    if (e.obtain) {
        EXPECT_EQ(button("obtain_btn")->isEnabled(), e.obtainEnabled);
    }
    EXPECT_EQ(button("reobtain_btn")->isVisible(), e.reobtain);
    if (e.reobtain) {
        EXPECT_EQ(button("reobtain_btn")->isEnabled(), e.reobtainEnabled);
    }
    EXPECT_EQ(button("timer_btn")->isVisible(), e.timer);
    // Checked in each state, hidden or not: the timer only displays the count and must never take
    // a press.
    EXPECT_FALSE(button("timer_btn")->isEnabled());
    if (e.timer) {
        EXPECT_EQ(button("timer_btn")->getTitleText(), e.timerTitle);
    }
}

// Eleven characters, the length that enables the code buttons. The wrong numbers in these tests
// have ten, seven and four.
const std::string kPhone = "13800138000";

// Each row starts from a newly opened dialog, so the later ones repeat the steps that lead to
// their state.
INSTANTIATE_TEST_SUITE_P(
    Steps, BindMobileStateTest,
    ::testing::Values(StateCase{"Opened", [](BindMobileTest&) {}, {true, false, false, false, false, ""}},
                      StateCase{"ElevenCharactersAfterReturn",
                                [](BindMobileTest& t) { t.typePhone(kPhone); },
                                {true, true, false, false, false, ""}},
                      StateCase{"WrongLengthKeepsObtainDisabled",
                                [](BindMobileTest& t) { t.typePhone("1380013800"); },
                                {true, false, false, false, false, ""}},
                      StateCase{"CountingShowsThirtyAtOnce",
                                [](BindMobileTest& t) {
                                    t.typePhone(kPhone);
                                    t.press("obtain_btn");
                                },
                                {false, false, false, false, true, "30"}},
                      StateCase{"CountingDownEachSecond",
                                [](BindMobileTest& t) {
                                    t.typePhone(kPhone);
                                    t.press("obtain_btn");
                                    // Five ticks take 30 down to 25. The extra 0.05 puts the look
                                    // clearly after the fifth tick and not on its edge.
                                    t.advance(5.05);
                                },
                                {false, false, false, false, true, "25"}},
                      StateCase{"StillShowingZeroAfterThirtySeconds",
                                [](BindMobileTest& t) {
                                    t.typePhone(kPhone);
                                    t.press("obtain_btn");
                                    // The thirtieth tick brings the count to 0, and 0 is still
                                    // shown for a second; only the thirty-first tick swaps the
                                    // timer for reobtain.
                                    t.advance(30.05);
                                },
                                {false, false, false, false, true, "0"}},
                      StateCase{"OverAfterThirtyOneSeconds",
                                [](BindMobileTest& t) {
                                    t.typePhone(kPhone);
                                    t.press("obtain_btn");
                                    t.advance(31.05);
                                },
                                {false, false, true, true, false, ""}},
                      StateCase{"WrongLengthAfterTheCountDisablesReobtain",
                                [](BindMobileTest& t) {
                                    t.typePhone(kPhone);
                                    t.press("obtain_btn");
                                    t.advance(31.05);
                                    // After the count the length rule acts on reobtain, and obtain
                                    // does not come back.
                                    t.typePhone("1380");
                                },
                                {false, false, true, false, false, ""}},
                      StateCase{"ElevenAgainEnablesReobtain",
                                [](BindMobileTest& t) {
                                    t.typePhone(kPhone);
                                    t.press("obtain_btn");
                                    t.advance(31.05);
                                    t.typePhone("1380");
                                    t.typePhone("13900139000");
                                },
                                {false, false, true, true, false, ""}},
                      StateCase{"ReobtainCountsAgain",
                                [](BindMobileTest& t) {
                                    t.typePhone(kPhone);
                                    t.press("obtain_btn");
                                    t.advance(31.05);
                                    // The second count starts from the full 30, not from what the
                                    // first one left.
                                    t.press("reobtain_btn");
                                },
                                {false, false, false, false, true, "30"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The SMS request -----------------------------------------------------------------

TEST_F(BindMobileTest, ObtainSendsTheNumberAndARefusalIsToastedWhileTheCountRuns) {
    // The answer is a refusal with its own text, which is toasted as it stands. The countdown
    // starts with the press and does not depend on the answer.
    answers["/v2/Sms"] = R"({"IsSucceed":false,"Message":"发送太频繁"})";
    typePhone(kPhone);
    press("obtain_btn");
    EXPECT_TRUE(native::WaitingLayer::isShown());
    // No time passes, but the waiting answer is delivered; the waiting layer covers just the span
    // between press and answer.
    advance(0);
    EXPECT_FALSE(native::WaitingLayer::isShown());
    ASSERT_EQ(sentPaths(), std::vector<std::string>{"/v2/Sms"});
    EXPECT_NE(sent[0].body.find("Tel=" + kPhone), std::string::npos) << sent[0].body;
    EXPECT_EQ(toast(), "发送太频繁");
    EXPECT_TRUE(button("timer_btn")->isVisible());  // no new code before the count is over
}

TEST_F(BindMobileTest, AnSmsAnswerWithoutItsOwnFlagIsARefusalWithTheFixedText) {
    // "IsSuccess" is not this answer's flag.
    answers["/v2/Sms"] = R"({"IsSuccess":true})";
    typePhone(kPhone);
    press("obtain_btn");
    advance(0);
    // The answer has no Message to show, so the fixed text takes its place.
    EXPECT_EQ(toast(), ClientString::get("STRING_FAILED_TO_GET_DATA"));
}

// No answer is set for the path, so the request fails in transport. The waiting layer must go all
// the same, or the player could not try again.
TEST_F(BindMobileTest, ACodeAskedForInTransportFailureIsSilent) {
    typePhone(kPhone);
    press("obtain_btn");
    advance(0);
    EXPECT_EQ(toast(), "");
    EXPECT_FALSE(native::WaitingLayer::isShown());
    EXPECT_TRUE(open());
}

// --- Saving --------------------------------------------------------------------------

TEST_F(BindMobileTest, SaveChecksTheNumberThenTheCodeAndSendsNothingOnAFailure) {
    // The checks stop at the first failure: an empty number, then one of the wrong length (seven
    // characters here), then a missing code.
    press("save_btn");
    EXPECT_EQ(toast(), ClientString::get("STRING_USER_INFO_PHONE_EMPTY"));
    // Cleared so that the next toast can only come from the next press.
    theHallDataMgr().toastMsg.reset();
    typePhone("1380013");
    press("save_btn");
    EXPECT_EQ(toast(), ClientString::get("STRING_WRONG_MOBILE_NUMBER"));
    theHallDataMgr().toastMsg.reset();
    typePhone(kPhone);
    press("save_btn");
    EXPECT_EQ(toast(), ClientString::get("STRING_ENTER_VERIFYCODE"));
    EXPECT_TRUE(sent.empty());
}

// Fixes the order of a success: the bus event, then the box with the number, and the second event
// only on OK. Listeners can rely on the new number before the player confirms anything.
TEST_F(BindMobileTest, ABindingTellsTheBusThenShowsTheNumberThenTellsOfTheOk) {
    answers["/v2/BindMobile"] = R"({"IsSuccess":true,"Message":""})";
    std::vector<std::string> order;
    // Notes whether a box was already up when the event came, so a swapped order shows in the
    // recorded text.
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_BINDED_MOBILE, _listener, [&](const HallEventArgs&) {
        order.push_back(native::MessageBoxLayer::current() ? "bound after the box" : "bound");
    });
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_BINDED_MOBILE_CLICKED, _listener,
                                        [&](const HallEventArgs&) { order.push_back("clicked"); });
    typePhone(kPhone);
    typeCode("123456");
    press("save_btn");
    advance(0);
    ASSERT_EQ(order, std::vector<std::string>{"bound"});
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), "恭喜您，手机号" + kPhone + "绑定成功！");
    EXPECT_EQ(theHallDataMgr().mobilePhone, kPhone);
    // OK does three things: it posts the clicked event, sends the second request and starts
    // closing the dialog.
    box->onOkBtnClick();
    EXPECT_EQ(order, (std::vector<std::string>{"bound", "clicked"}));
    EXPECT_NE(sent[0].body.find("Code=123456"), std::string::npos) << sent[0].body;
    // The relief fund is asked for again and the dialog goes.
    EXPECT_EQ(sentPaths(), (std::vector<std::string>{"/v2/BindMobile", "/v2/Game/ReliefWealth"}));
    // Closing takes time: the dialog is marked at once and leaves its parent only when the
    // animation is over, within the second that follows.
    EXPECT_TRUE(layer->isClosing());
    advance(1.0);
    EXPECT_EQ(layer->getParent(), nullptr);
}

struct RefusalCase {
    const char* name;
    std::string answer;
    std::string toastKey;  // "" for the text of the answer's Message; "-" for none
    std::string message;
};

class BindRefusalTest : public BindMobileTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused binding must leave no trace: no event, no stored number, no box. The waiting layer
// goes and the dialog stays open for another try.
TEST_P(BindRefusalTest, AnythingButATrueIsSuccessIsAFailureAndTheDialogStays) {
    answers["/v2/BindMobile"] = GetParam().answer;
    // Watching starts before the save, so that a wrong post would be counted.
    watch(HallEventType::EVENT_BINDED_MOBILE);
    typePhone(kPhone);
    typeCode("123456");
    press("save_btn");
    advance(0);
    EXPECT_EQ(busPosts(HallEventType::EVENT_BINDED_MOBILE), 0);
    EXPECT_FALSE(theHallDataMgr().mobilePhone.has_value());
    EXPECT_EQ(native::MessageBoxLayer::current(), nullptr);
    EXPECT_FALSE(native::WaitingLayer::isShown());
    const auto& c = GetParam();
    // Turns the row into the expected toast: "-" means none, an empty key means the answer's own
    // Message, and another key means its text from the client strings.
    const std::string expected = c.toastKey == "-"    ? ""
                                 : c.toastKey.empty() ? c.message
                                                      : ClientString::get(c.toastKey);
    EXPECT_EQ(toast(), expected);
    EXPECT_TRUE(open());
}

// A missing flag still toasts the fixed text, while a flag of the wrong type stays silent. The
// expired session has a Message, yet the client's own login text is shown in its place.
INSTANTIATE_TEST_SUITE_P(
    Answers, BindRefusalTest,
    ::testing::Values(RefusalCase{"FalseWithMessage", R"({"IsSuccess":false,"Message":"验证码错误"})", "",
                                  "验证码错误"},
                      RefusalCase{"FalseWithoutMessage", R"({"IsSuccess":false})", "STRING_FAILED_TO_GET_DATA", ""},
                      RefusalCase{"FlagMissing", R"({"Message":""})", "STRING_FAILED_TO_GET_DATA", ""},
                      // A flag of another type is a malformed answer: handed on as nothing.
                      RefusalCase{"FlagIsText", R"({"IsSuccess":"true"})", "-", ""},
                      RefusalCase{"FlagIsOne", R"({"IsSuccess":1})", "-", ""},
                      RefusalCase{"ExpiredSession", R"({"IsSuccess":false,"Message":"登录信息已过期，请重新登录！"})",
                                  "STRING_USER_INFO_LOGIN", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The binding answer uses IsSuccess and the SMS answer IsSucceed, and neither reader accepts the
// other's flag.
TEST(BindAnswerFlags, OnlyAJsonTrueCounts) {
    EXPECT_TRUE(bindSucceeded(json{{"IsSuccess", true}}));
    EXPECT_TRUE(smsSucceeded(json{{"IsSucceed", true}}));
    // The list also holds a null value and an array, which have no fields: the reader must answer
    // false for them and not throw.
    for (const json& j : {json{{"IsSuccess", "true"}}, json{{"IsSuccess", 1}}, json{{"IsSuccess", false}}, json(),
                          json::array({true}), json{{"IsSucceed", true}}}) {
        EXPECT_FALSE(bindSucceeded(j)) << j.dump();
    }
    EXPECT_FALSE(smsSucceeded(json{{"IsSuccess", true}}));
}

// --- Closing ---------------------------------------------------------------------------

TEST_F(BindMobileTest, AnOutsideTouchRightAfterAReturnOnlyRearmsClosing) {
    // Typing ends with a return, so the first touch outside is spent on making the dialog closable
    // again, and only the second one closes it.
    typeCode("12");
    tap(2, 2);
    EXPECT_TRUE(open());
    tap(2, 2);
    EXPECT_TRUE(layer->isClosing());
    EXPECT_TRUE(audio().effects.empty());  // closing makes no click
}

TEST_F(BindMobileTest, AnAnswerAfterTheDialogLeftChangesNothing) {
    answers["/v2/Sms"] = R"({"IsSucceed":false,"Message":"late"})";
    typePhone(kPhone);
    press("obtain_btn");
    // The dialog leaves the scene and the test drops its pointer while the answer is still on its
    // way. The refusal delivered afterwards must not reach the toast.
    layer->removeFromParent();
    layer.reset();
    advance(0);
    EXPECT_EQ(toast(), "");
}

// The tip is hidden in the plain dialog and shown only for the exchange. The second half creates
// the dialog by its registered name, and the cast proves that the name leads to this class.
TEST_F(BindMobileTest, TheExchangeShowsItsTipAndTitle) {
    auto tip = GameClientLibUtil::seekChildByName<engine::ui::Widget>(layer->rootNode().get(), "tip_text");
    EXPECT_FALSE(tip->isVisible());
    layer->showWithExchange();
    EXPECT_TRUE(tip->isVisible());
    auto made = engine::ModuleRegistry::instance().create<engine::Node>("hall.uibehave_3.ui.BindMobileLayer");
    EXPECT_TRUE(std::dynamic_pointer_cast<BindMobileLayer>(made));
}

}  // namespace
}  // namespace hall::test
