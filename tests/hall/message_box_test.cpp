/*
 * Checks that the message box shields the scene behind it, is drawn whole and passes its answer
 * on. Most boxes come straight from MessageBoxLayer::show(), while the recharge question comes
 * from an event fired on the room controller, and askToRecharge() keeps that one in the field
 * `box`. Tests that read `box` must therefore call askToRecharge() first. What the player sees is
 * checked by rendering the scene offscreen and comparing pixels. An OK to the recharge question
 * must end in an open shop or, if none can be made, in a log line and a toast.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/shop/RechargeLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/RoomController.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

using RC = native::RoomController;

class MessageBoxTest : public ScreenFixture {
protected:
    // Sends a real touch at the widget's centre and advances no time; a test that waits for an
    // effect has to do so itself.
    void tapNode(const std::shared_ptr<engine::ui::Widget>& w) {
        ASSERT_TRUE(w);
        const auto p = w->getWorldCenter();
        tap(p.x, p.y);
    }
    // Looks through the scene's direct children and gives the first that is a T, or null. Nodes
    // nested deeper are not found.
    template <typename T>
    std::shared_ptr<T> onScene() {
        for (const auto& c : _scene->getChildren())
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        return nullptr;
    }
    void askToRecharge() {
        rt().fire(rt().roomController(), RC::EVENT_ADD_RECHARGE_MESSAGE_LAYER);
        box = native::MessageBoxLayer::current();
        ASSERT_TRUE(box);
        // Makes sure the current box is the recharge question and not one left from before. A
        // failure here leaves the helper, not the calling test.
        ASSERT_EQ(box->getText(), ClientString::get("STRING_GOTO_RECHARGE"));
    }
    // Keeps the box alive after it has closed, so that a test can still ask isOpen().
    std::shared_ptr<native::MessageBoxLayer> box;
};

TEST_F(MessageBoxTest, TheSceneBehindIsDimmedAndGetsNoTouch) {
    int behind = 0;
    auto button = engine::ui::Button::create();
    // Lets the button keep the size set next instead of fitting itself to its content, of which it
    // has none.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(engine::Size(120, 80));
    button->setPosition(engine::Vec2(70, 50));  // a corner, outside the panel
    button->addClickEventListener([&](engine::ui::Widget*) { ++behind; });
    _scene->addChild(button);

    auto shown = native::MessageBoxLayer::show("text", native::MSGBOX_TYPE_OK_CANCEL);
    const auto win = director()->getWinSize();
    ASSERT_TRUE(shown->dim());
    EXPECT_EQ(shown->dim()->getParent(), shown.get());
    EXPECT_EQ(shown->dim()->getContentSize(), win);
    EXPECT_GT(shown->dim()->getFillColor().a, 0);
    tapNode(button);
    EXPECT_EQ(behind, 0) << "the box takes the touch";
    EXPECT_TRUE(shown->isOpen()) << "a touch outside the panel does not close the box";

    shown->onCancelBtnClick();
    // The same tap as before now arrives, which also proves that the button could be hit and that
    // the earlier 0 was the box's doing.
    tapNode(button);
    EXPECT_EQ(behind, 1) << "gone with the box";
}

TEST_F(MessageBoxTest, ThePanelIsOpaqueAndItsButtonsAreDrawn) {
    auto& files = engine::FileUtils::getInstance();
    for (int type : {native::MSGBOX_TYPE_OK, native::MSGBOX_TYPE_OK_CANCEL}) {
        auto shown = native::MessageBoxLayer::show("text", type);
        const auto& panel = shown->panel();
        EXPECT_EQ(panel->getOpacity(), 255);
        EXPECT_EQ(panel->getBackGroundImage(), native::MessageBoxLayer::kPanelImage);
        EXPECT_TRUE(files.isFileExist(panel->getBackGroundImage())) << "drawn";
        // The cancel button exists for the two-button type and is null for the other, which is why
        // the loop below skips nulls.
        EXPECT_EQ(static_cast<bool>(shown->cancelBtn()), type == native::MSGBOX_TYPE_OK_CANCEL);
        for (const engine::ui::Button* b : {shown->okBtn().get(), shown->cancelBtn().get()}) {
            if (!b) continue;
            EXPECT_TRUE(files.isFileExist(b->getNormalFile())) << b->getName() << " has a face";
            EXPECT_FALSE(b->getTitleText().empty()) << b->getName();
            // The bounding box is in the panel's own coordinates, so the panel's area starts at
            // 0,0 whatever its place on the screen.
            const auto box = b->getBoundingBox();
            EXPECT_TRUE(engine::Rect(0, 0, panel->getContentSize().width, panel->getContentSize().height)
                            .containsPoint(engine::Vec2(box.getMidX(), box.getMidY())))
                << b->getName() << " sits on the panel";
        }
        // Closes this box before the next type is shown.
        shown->onOkBtnClick();
    }
}

// Whatever lies under the box: the same picture inside the panel, a darker
// one around it.
TEST_F(MessageBoxTest, NothingShowsThroughThePanel) {
    auto under = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255));
    _scene->addChild(under, -1);
    auto shown = native::MessageBoxLayer::show("text", native::MSGBOX_TYPE_OK_CANCEL);
    const auto win = director()->getWinSize();
    // Points of the panel left of the OK button and under the text line, and a
    // point of the dim.
    const auto inside = shown->panel()->convertToWorldSpace(engine::Vec2(30, 100));
    const engine::Vec2 outside(20, 20);
    auto pixel = [&](engine::OffscreenTarget& t, engine::Vec2 p) {
        // Converts a scene point to a pixel: k scales to the picture's width, and y is turned over
        // because scene rows count from the bottom and picture rows from the top. In a 1280x720
        // scene drawn 640 wide, k is 0.5 and point 20,20 reads pixel 10,350.
        const float k = static_cast<float>(t.getWidth()) / win.width;
        return t.getPixel(static_cast<int>(p.x * k), static_cast<int>((win.height - p.y) * k));
    };
    engine::OffscreenTarget red(*director()->getOpenGLView());
    ASSERT_TRUE(red.isValid());
    red.render(*_scene);
    // The colour underneath is all that changes between the two pictures, so a difference inside
    // the panel could only come from it showing through.
    under->setColor(engine::Color3B(0, 0, 255));
    engine::OffscreenTarget blue(*director()->getOpenGLView());
    blue.render(*_scene);
    const auto a = pixel(red, inside), b = pixel(blue, inside);
    EXPECT_EQ(std::tie(a.r, a.g, a.b), std::tie(b.r, b.g, b.b)) << "the panel hides what is under it";
    // Undimmed, the layer would give a full 255 here.
    EXPECT_LT(pixel(red, outside).r, 160) << "the scene around the panel is dimmed";
    EXPECT_LT(pixel(blue, outside).b, 160);
}

// The room's recharge question, answered by a tap on OK, opens the compact
// shop on its diamond panel, and the shop stays open.
TEST_F(MessageBoxTest, OkOfTheRechargeQuestionOpensTheShop) {
    askToRecharge();
    tapNode(box->okBtn());
    EXPECT_FALSE(box->isOpen());
    advance(1);
    auto shop = onScene<RechargeLayer>();
    ASSERT_TRUE(shop) << "the shop opened";
    // Another second, to catch a shop that opens and then closes by itself.
    advance(1);
    EXPECT_EQ(shop->getParent(), _scene.get()) << "and is still open";
}

TEST_F(MessageBoxTest, AShopThatCannotBeMadeIsReported) {
    struct Case {
        const char* what;
        bool registered;
    };
    for (const Case c : {Case{"a factory that fails", true}, Case{"not in the build", false}}) {
        SCOPED_TRACE(c.what);
        // Declared outside the branches so that the replaced or missing module lasts to the end of
        // the pass and is undone before the next one.
        std::optional<engine::ScopedModule> failing;
        std::optional<engine::ScopedModuleAbsence> absent;
        if (c.registered) {
            failing.emplace(RechargeLayer::kModule,
                            std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>(
                                [](const engine::ModuleArgs&) { return std::shared_ptr<engine::Node>(); }));
        } else {
            absent.emplace(RechargeLayer::kModule);
        }
        askToRecharge();
        // Starts after the question is up, so the line looked for must come from the click on OK.
        engine::LogCapture log;
        box->onOkBtnClick();
        EXPECT_TRUE(log.contains("HallEventMgr: the layer hall.uibehave_3.ui.RechargeLayer cannot be created"));
        auto toast = onScene<ToastLayer>();
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->text(), ClientString::get("STRING_PLEASE_LOOK_FORWARD_TO"));
        // The toast has to leave both the scene and the shared hall data, or the second case could
        // find the first one's toast and pass without showing its own.
        toast->removeFromParent();
        theHallDataMgr().toastMsg.reset();
    }
}

}  // namespace
}  // namespace hall::test
