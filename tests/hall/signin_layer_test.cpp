/*
 * Runs the daily sign-in dialog against scripted web answers and checks its cells, requests,
 * toasts, reward pop-up and closing. The fixture's responder records each request in `sent` and
 * looks up its answer in `answers` by method and path, so a test fills that map before it lets the
 * dialog ask. An answer arrives when the test advances time, which lets the waiting state be
 * checked between the request and its answer. Other tests skip the web and send the sign-in events
 * straight to the handlers. The information held by the data manager decides whether opening asks
 * the server at all, so it is set before the layer is created.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/rewards/SignInLayer.h"
#include "web_screen_fixture.h"

namespace hall::test {
namespace {

using nlohmann::json;
using C = SignInRules::Cell;

// The user id in the path is the one SetUp logs in with; another login would leave the scripted
// answers unmatched.
constexpr const char* kPath = "/v2/SignIn/ClassId/1/UserId/10001";

std::string shippedDisplayFile() {
    std::ifstream in(VESK_SOURCE_DIR "/res/signin/signin.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds an information answer whose today is fixed at 2026-12-31, so a test signs today in or out
// by listing that date or leaving it out. The one streak value fills all three counters.
json info(json dates, int streak) {
    return {{"IsSuccess", true},         {"Today", "2026-12-31"},      {"SignInDates", std::move(dates)},
            {"ContSignInTimes", streak}, {"TotalSignInTimes", streak}, {"MaxContSignInTimes", streak}};
}

class SignInLayerTest : public WebScreenFixture {
protected:
    void SetUp() override {
        WebScreenFixture::SetUp();
        writeRes("signin/signin.json", shippedDisplayFile());
        login(10001);
        // Both sign-in requests share a path; the method tells them apart.
        engine::HttpClient::getInstance().setResponder(
            [this](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
                // Recorded before the lookup, so a request without a scripted answer is still
                // counted.
                sent.push_back(r);
                const auto it = answers.find(r.method + " " + pathOf(r.url));
                // A missing entry acts as a failed connection, with status 0 and no body, rather
                // than as a server refusal.
                if (it == answers.end()) return engine::HttpResponse{false, 0, "", "no answer"};
                return engine::HttpResponse{true, 200, it->second, ""};
            });
    }
    void TearDown() override {
        layer.reset();
        WebScreenFixture::TearDown();
    }
    void open() {
        layer = SignInLayer::create();
        _scene->addChild(layer);
        advance(1.0);
    }
    int requests(const std::string& method) const {
        int n = 0;
        for (const auto& r : sent)
            if (r.method == method && pathOf(r.url) == kPath) ++n;
        return n;
    }
    // Cells are numbered from 1, as in their node names, and are found from the layer; frame,
    // markShown and dayLabel then search inside one cell, because the child names repeat from cell
    // to cell.
    std::shared_ptr<engine::Node> cell(int i) const {
        return GameClientLibUtil::seekChildByName<engine::Node>(layer.get(), "item_" + std::to_string(i));
    }
    std::shared_ptr<engine::ui::ImageView> frame(int i) const {
        return GameClientLibUtil::seekChildByName<engine::ui::ImageView>(cell(i).get(), "item");
    }
    bool markShown(int i) const {
        return GameClientLibUtil::seekChildByName<engine::Node>(cell(i).get(), "signed_text")->isVisible();
    }
    std::string dayLabel(int i) const {
        return GameClientLibUtil::seekChildByName<engine::ui::TextAtlas>(cell(i).get(), "day_num")->getString();
    }
    std::shared_ptr<engine::ui::Widget> button() const {
        return GameClientLibUtil::seekChildByName<engine::ui::Widget>(layer.get(), "signin_btn");
    }
    // Looks at the layer's direct children, so null means that no reward pop-up was added to this
    // dialog.
    std::shared_ptr<ReceiveRewardsLayer> rewardPopUp() const {
        for (const auto& c : layer->getChildren())
            if (auto r = std::dynamic_pointer_cast<ReceiveRewardsLayer>(c)) return r;
        return nullptr;
    }
    // The cells as drawn: the state the dialog chose, and what a player sees of it.
    void expectCells(const std::array<C, 5>& want) {
        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            // Cells count from 1 and the array from 0, hence the shift.
            const C s = want[static_cast<size_t>(i - 1)];
            EXPECT_EQ(layer->cellState(i), s);
            EXPECT_EQ(markShown(i), s == C::Signed);
            EXPECT_EQ(frame(i)->getOpacity(), s == C::Signed ? 123 : 255);
            // Signed and Today share one frame picture; a signed cell is told apart by its visible
            // mark and its opacity of 123. This inner `want` hides the array of the same name for
            // the rest of the loop body.
            const char* want = s == C::Next    ? SignInLayer::kNextFrame
                               : s == C::Later ? "images/Signin3/item_bg.png"
                                               : SignInLayer::kTodayFrame;
            EXPECT_EQ(frame(i)->getTextureFile(), want);
        }
    }

    std::shared_ptr<SignInLayer> layer;
};

TEST_F(SignInLayerTest, OpeningWithoutInformationDrawsUnsignedThenTheAnswer) {
    // An empty object is the state before any answer, which makes the dialog draw an unsigned
    // first day and send the GET.
    theHallDataMgr().signInInfo = json::object();
    answers[std::string("GET ") + kPath] = info({"2026-12-29", "2026-12-30"}, 2).dump();
    // The steps of open() are written out here because its one-second advance would already
    // deliver the answer, and the waiting state could not be seen.
    layer = SignInLayer::create();
    _scene->addChild(layer);
    EXPECT_EQ(layer->layoutErrorCount(), 0);
    EXPECT_TRUE(layer->isWaiting());
    EXPECT_EQ(requests("GET"), 1);
    expectCells({C::Today, C::Later, C::Later, C::Later, C::Later});
    EXPECT_EQ(dayLabel(1), "1");
    EXPECT_EQ(GameClientLibUtil::seekChildByName<engine::ui::Text>(cell(3).get(), "wealth_num")->getString(),
              "2000金蛋");
    advance(1.0);
    EXPECT_FALSE(layer->isWaiting());
    // Two days are signed and neither is today, so cells 1 and 2 are signed and cell 3 is today's.
    expectCells({C::Signed, C::Signed, C::Today, C::Later, C::Later});
    EXPECT_TRUE(button()->isEnabled());
    EXPECT_EQ(layer->classId(), 1);
}

TEST_F(SignInLayerTest, ASignInDrawsTheNewStreakShowsTheDaysRewardAndAsksAgain) {
    theHallDataMgr().signInInfo = info({"2026-12-29", "2026-12-30"}, 2);
    // The answer's streak of 3 picks the third reward name, "2000金蛋", and its digits become the
    // "2000" that the pop-up shows.
    answers[std::string("POST ") + kPath] =
        json({{"IsSuccess", true},
              {"ContSignInTimes", 3},
              {"HasGivenReward", {{{"Name", "1000金蛋"}}, {{"Name", "1500金蛋"}}, {{"Name", "2000金蛋"}}}}})
            .dump();
    open();
    EXPECT_EQ(requests("GET"), 0);  // the held information is drawn as it is
    tapIn(layer.get(), "signin_btn");
    EXPECT_EQ(requests("POST"), 1);
    EXPECT_TRUE(layer->isWaiting());
    ASSERT_FALSE(rt().analyticsMgr().entries().empty());
    EXPECT_EQ(rt().analyticsMgr().entries().back().event, "signin_btn_clicked");
    EXPECT_EQ(rt().analyticsMgr().entries().back().page, "signin_layer");
    advance(0.1);
    EXPECT_FALSE(layer->isWaiting());
    // Today is now signed at streak 3, so cell 4 is Next rather than Today and the button goes
    // off.
    expectCells({C::Signed, C::Signed, C::Signed, C::Next, C::Later});
    EXPECT_FALSE(button()->isEnabled());
    EXPECT_EQ(theHallDataMgr().signInInfo["ContSignInTimes"], 3);
    // The dialog adds today's date to the held information itself: the POST answer carries no
    // dates, and the GET that follows has no scripted answer.
    EXPECT_EQ(theHallDataMgr().signInInfo["SignInDates"].back(), "2026-12-31");
    auto popUp = rewardPopUp();
    ASSERT_TRUE(popUp);
    ASSERT_EQ(popUp->rewards().size(), 1u);
    EXPECT_EQ(popUp->rewards()[0], json({{"wealth", "2000"}}));
    // The server's own count is asked for again.
    EXPECT_EQ(requests("GET"), 1);
}

TEST_F(SignInLayerTest, AFailedOrRefusedSignInToastsAndChangesNothing) {
    // The rows are a failed request, a refusal with a message and a refusal without one. The
    // server's message is shown when there is one, otherwise the general failure text.
    const struct {
        bool ok;
        json answer;
        std::string toast;
    } cases[] = {
        {false, json(), ClientString::get("STRING_FAILED_TO_GET_DATA")},
        {true, {{"IsSuccess", false}, {"Message", "Already signed in today"}}, "Already signed in today"},
        {true, {{"IsSuccess", false}}, ClientString::get("STRING_FAILED_TO_GET_DATA")},
    };
    const json held = info({"2026-12-30"}, 1);
    theHallDataMgr().signInInfo = held;
    open();
    for (const auto& c : cases) {
        // Both are cleared in each round, so a toast or request left by the row before cannot
        // satisfy or spoil the checks.
        theHallDataMgr().toastMsg.reset();
        sent.clear();
        theHallEventMgr().send(HallEventType::EVENT_SIGNIN, c.ok, c.answer);
        EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), c.toast) << c.answer.dump();
        EXPECT_EQ(theHallDataMgr().signInInfo, held);
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(button()->isEnabled());
        EXPECT_FALSE(rewardPopUp());
    }
    // A failed information answer leaves the cells as drawn.
    theHallEventMgr().send(HallEventType::EVENT_SIGNININFO, false, json());
    expectCells({C::Signed, C::Today, C::Later, C::Later, C::Later});
}

TEST_F(SignInLayerTest, FromTheFifthDayTheFifthCellRepeats) {
    // A streak of 7 is past the five cells: cells 1 to 4 stay signed and the fifth stands for
    // today until 2026-12-31 is among the dates.
    theHallDataMgr().signInInfo = info({"2026-12-30"}, 7);
    open();
    expectCells({C::Signed, C::Signed, C::Signed, C::Signed, C::Today});
    EXPECT_EQ(dayLabel(5), "5/");
    EXPECT_TRUE(button()->isEnabled());
    theHallDataMgr().signInInfo = info({"2026-12-30", "2026-12-31"}, 8);
    theHallEventMgr().send(HallEventType::EVENT_SIGNININFO, true, theHallDataMgr().signInInfo);
    expectCells({C::Signed, C::Signed, C::Signed, C::Signed, C::Signed});
    EXPECT_FALSE(button()->isEnabled());
}

TEST_F(SignInLayerTest, EveryCloseAdvancesTheDaysPopUpChain) {
    const char* const cases[] = {"back button", "back key", "outside touch"};
    // The second entry of the chain is a fake module, so `made` shows exactly when the chain moves
    // on from the sign-in dialog.
    fakeLayer("test.After");
    // Copying into std::string makes the comparisons with `how` below compare text; on the plain
    // char pointers they would compare addresses.
    for (const std::string how : cases) {
        SCOPED_TRACE(how);
        made.clear();
        rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_POPUP_HIDE);
        // The pop-up list is written before makeContext, so the context built for this round finds
        // it in place.
        writeRes("config/popup.json",
                 R"({"popups":[{"event":"signIn","src":"hall.uibehave_3.ui.SignInLayer","sortId":1},
            {"event":"after","src":"test.After","sortId":2}]})");
        makeContext({(_root / "res").string()});
        login(10001);
        rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_LOGIN_SUCCESS);
        // The stored dates are emptied so that the chain starts as on a day when nothing has been
        // shown yet.
        theConfigMgr()._lastLoginDate.clear();
        theConfigMgr()._lastPopupFinishDate.clear();
        theHallDataMgr().signInInfo = info({"2026-12-31"}, 1);
        theHallEventMgr().PopUpEvent();
        // The event manager makes the dialog, not open(), so the test has to find it among the
        // scene's children.
        layer.reset();
        for (const auto& c : _scene->getChildren())
            if (auto s = std::dynamic_pointer_cast<SignInLayer>(c)) layer = s;
        ASSERT_TRUE(layer);
        EXPECT_EQ(theHallEventMgr().shownPopUp(), "signIn");
        advance(1.0);
        EXPECT_FALSE(button()->isEnabled());  // signed today: drawn so at once
        // Sounds from opening are dropped, so the count below is the closing click alone.
        audio().effects.clear();
        if (how == "back button") {
            tapIn(layer.get(), "back_btn");
        } else if (how == "back key") {
            dispatcher()->dispatchBackKey();
        } else {
            tap(5, 5);
        }
        EXPECT_EQ(audio().effects.size(), 1u);
        EXPECT_TRUE(made.empty());  // the chain waits for the pop-out
        advance(1.0);
        EXPECT_FALSE(layer->getParent());
        EXPECT_EQ(madeNames(), std::vector<std::string>{"test.After"});
        // Late answers find no handler.
        theHallDataMgr().toastMsg.reset();
        theHallEventMgr().send(HallEventType::EVENT_SIGNIN, false, json());
        EXPECT_FALSE(theHallDataMgr().toastMsg);
        // The scene is emptied so that the next round's search cannot pick up a layer from this
        // one.
        _scene->removeAllChildren();
    }
}

TEST_F(SignInLayerTest, TheCloseButtonStaysUsableOverTheIndicator) {
    theHallDataMgr().signInInfo = info({"2026-12-30"}, 1);
    open();
    // The sign-in has no scripted answer and no time is advanced before the next tap, so the
    // indicator is still up when the close button is pressed.
    tapIn(layer.get(), "signin_btn");
    ASSERT_TRUE(layer->isWaiting());
    tapIn(layer.get(), "back_btn");
    EXPECT_TRUE(layer->isClosing());
    EXPECT_FALSE(layer->isWaiting());
}

// A layout that does not load leaves a bare dialog that logs it and closes
// at the first touch, moving the day's chain on.
TEST_F(SignInLayerTest, ALayoutThatCannotBeLoadedIsLoggedAndSetsNothingUp) {
    // The JSON breaks off after the key, so the file exists but cannot be parsed.
    writeRes("layouts/ui/ui_3/signin_layer.json", "{\"root\": ");
    auto& fu = engine::FileUtils::getInstance();
    const auto kept = fu.getSearchPaths();
    auto paths = kept;
    // Put in front of the other paths so that the broken layout is found before the good one.
    paths.insert(paths.begin(), (_root / "res" / "layouts").string() + "/");
    fu.setSearchPaths(paths);
    engine::LogCapture log;
    open();
    // FileUtils is shared by the whole process, so the paths are put back as soon as the layer has
    // been built.
    fu.setSearchPaths(kept);
    // The misspelt text is the message as it is logged; the two must change together.
    EXPECT_TRUE(log.contains("SignInLayer open erro"));
    EXPECT_FALSE(layer->isSetUp());
    EXPECT_TRUE(sent.empty());
    tap(5, 5);
    // No time is advanced after the tap: the bare dialog leaves at once, without a pop-out.
    EXPECT_FALSE(layer->getParent());
    clearLayoutErrors();
}

}  // namespace
}  // namespace hall::test
