/*
 * Checks the hall's head panel: the network lag with its icon and colour, the user's name and
 * face, the tap on the head and the event handlers. Each test starts from a layer created over a
 * fixed user and a lag of 85 ms. New values are set in the runtime and reach the layer by a direct
 * call, by its five-second timer or by an event, after which the widgets are looked up by name and
 * read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/2d/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/lobby/HeadInfoLayer.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

class HeadInfoLayerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        native::UserRecord u;
        u.id = 1001;
        u.nickname = "Alice";
        u.faceId = 3;
        rt().myself().setRecord(u);
        rt().plazaSession().setNetworkLag(85);
        layer = HeadInfoLayer::create();
        _scene->addChild(layer);
        // A step of zero adds no time, so the five seconds of the timing test are counted from
        // here.
        advance(0);
    }
    // Lets go of the layer before the base fixture is torn down, so the test does not keep it
    // alive past that.
    void TearDown() override {
        layer.reset();
        ScreenFixture::TearDown();
    }
    // The helpers below dereference the result at once, so the name must exist in the layer with
    // the type asked for.
    template <typename T>
    std::shared_ptr<T> w(const char* name) {
        return GameClientLibUtil::seekChildByName<T>(layer.get(), name);
    }
    std::string lagText() { return w<engine::ui::Text>("networklag_text")->getString(); }
    std::string icon() { return w<engine::ui::ImageView>("wifi_img")->getTextureFile(); }
    std::shared_ptr<HeadInfoLayer> layer;
};

// One row of the lag table. The test compares red, green and blue only; the alpha of colour is not
// checked.
struct LagCase {
    int delay;
    int netStatus;
    const char* icon;
    const char* text;
    engine::Color4B colour;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of LagCase. A failing
// row then reads "201 ms, network 2" and not a dump of bytes.
void PrintTo(const LagCase& c, std::ostream* os) {
    *os << c.delay << " ms, network " << c.netStatus;
}

// A separate fixture, so that only the TEST_P below runs once per row while the plain tests run
// once.
class HeadInfoLag : public HeadInfoLayerTest, public ::testing::WithParamInterface<LagCase> {};

TEST_P(HeadInfoLag, ShowsTheDelayWithItsLevelIconAndColour) {
    const auto& c = GetParam();
    rt().plazaSession().setNetworkLag(c.delay);
    rt().appDelegate().setNetWorkStatus(c.netStatus);
    // Called directly, so a row does not have to wait for the timer.
    layer->setNetworkLag();
    EXPECT_EQ(icon(), c.icon);
    EXPECT_EQ(lagText(), c.text);
    const auto got = w<engine::ui::Text>("networklag_text")->getTextColor();
    EXPECT_EQ(got.r, c.colour.r);
    EXPECT_EQ(got.g, c.colour.g);
    EXPECT_EQ(got.b, c.colour.b);
}

// The rows sit on the edges: 200 is still green, 201 is yellow and 301 is red, while 0 has a grey
// level of its own. A lag of -20 is shown as "0ms" yet takes the red level, so the text is clamped
// but the level is not chosen as for 0. Network 2 takes the mobile icons; 1 and 0 take the wifi
// ones.
INSTANTIATE_TEST_SUITE_P(
    Table, HeadInfoLag,
    ::testing::Values(LagCase{0, 1, "images/NetworkLag/wifi_4.png", "0ms", {127, 127, 127, 255}},
                      LagCase{200, 1, "images/NetworkLag/wifi_1.png", "200ms", {87, 252, 42, 255}},
                      LagCase{201, 2, "images/NetworkLag/mobile_2.png", "201ms", {255, 248, 36, 255}},
                      LagCase{301, 0, "images/NetworkLag/wifi_3.png", "301ms", {251, 3, 15, 255}},
                      LagCase{-20, 2, "images/NetworkLag/mobile_3.png", "0ms", {251, 3, 15, 255}}));

TEST_F(HeadInfoLayerTest, TheDelayIsShownAtOnceAndReadAgainEveryFiveSeconds) {
    EXPECT_EQ(lagText(), "85ms");
    rt().plazaSession().setNetworkLag(250);
    // 4.9 seconds stay just short of the period and the next 0.2 bring the total to 5.1, so
    // exactly one new reading falls between the two checks.
    advance(4.9);
    EXPECT_EQ(lagText(), "85ms");
    advance(0.2);
    EXPECT_EQ(lagText(), "250ms");
}

TEST_F(HeadInfoLayerTest, UpdateInfoShowsTheNameAndTheRoundFace) {
    // The record was set before the layer was created, yet name and face stay blank until
    // updateInfo runs.
    EXPECT_EQ(w<engine::ui::Text>("nickname_text")->getString(), "");
    EXPECT_FALSE(w<engine::Sprite>("head_sprite")->isVisible());
    layer->updateInfo();
    EXPECT_EQ(w<engine::ui::Text>("nickname_text")->getString(), "Alice");
    auto face = w<engine::Sprite>("head_sprite");
    EXPECT_TRUE(face->isVisible());
    // The sprite takes the place of head_img, which is hidden so that the two faces do not lie
    // over each other.
    EXPECT_EQ(face->getPosition(), w<engine::ui::ImageView>("head_img")->getPosition());
    EXPECT_FALSE(w<engine::ui::ImageView>("head_img")->isVisible());
}

TEST_F(HeadInfoLayerTest, OneUserUpdateShowsBothANewNameAndANewFace) {
    // The edits are made on a copy; deliverUserUpdate is what hands them over. Both fields change
    // in one record, so handling the name must not keep the face from being refreshed.
    native::UserRecord u = rt().myself().record();
    u.nickname = "Alicia";
    u.faceId = 5;
    rt().plazaSession().deliverUserUpdate(u);
    EXPECT_EQ(w<engine::ui::Text>("nickname_text")->getString(), "Alicia");
    EXPECT_TRUE(w<engine::Sprite>("head_sprite")->isVisible());
}

TEST_F(HeadInfoLayerTest, ADownloadedFaceCountsOnlyForTheUsersOwnFace) {
    native::UserRecord u = rt().myself().record();
    u.customFace = "cf-1";
    rt().myself().setRecord(u);
    // The sprite is still hidden here, so an event for another user's face that wrongly refreshed
    // it would show.
    theHallEventMgr().send(HallEventType::EVENT_CUSTOM_FACE_DOWNLOADED, std::string("cf-other"));
    EXPECT_FALSE(w<engine::Sprite>("head_sprite")->isVisible());
    theHallEventMgr().send(HallEventType::EVENT_CUSTOM_FACE_DOWNLOADED, std::string("cf-1"));
    // Not downloaded into the user folder: the built-in face of its number.
    EXPECT_TRUE(w<engine::Sprite>("head_sprite")->isVisible());
}

TEST_F(HeadInfoLayerTest, ATapOpensTheUserCentreAndIsCounted) {
    fakeLayer("hall.uibehave_3.ui.UserInfoLayer");
    const auto p = w<engine::ui::Button>("head_btn")->getWorldCenter();
    tap(p.x, p.y);
    EXPECT_EQ(madeNames(), (std::vector<std::string>{"hall.uibehave_3.ui.UserInfoLayer"}));
    // The user centre is added to the scene, not to the small head panel.
    EXPECT_EQ(made[0]->getParent(), _scene.get());
    EXPECT_EQ(audio().effects.size(), 1u);
    ASSERT_EQ(rt().analyticsMgr().entries().size(), 1u);
    EXPECT_EQ(rt().analyticsMgr().entries()[0].event, "head_img_clicked");
    EXPECT_EQ(rt().analyticsMgr().entries()[0].page, "hall_scene");
}

TEST_F(HeadInfoLayerTest, LeavingTheSceneDropsItsBusHandlers) {
    // Checked before the removal too, so the later false is known to come from leaving the scene.
    // The fixture still holds the layer, which keeps the pointer valid as a key.
    EXPECT_TRUE(theHallEventMgr().isRegistered(layer.get()));
    layer->removeFromParent();
    EXPECT_FALSE(theHallEventMgr().isRegistered(layer.get()));
}

}  // namespace
}  // namespace hall::test
