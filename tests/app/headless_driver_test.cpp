#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/HeadlessDriver.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
class HeadlessDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::resetInstance();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        panel = ui::Layout::create();
        panel->setName("dialog");
        panel->setContentSize(Size(400, 300));
        panel->setPosition(Vec2(100, 100));
        scene->addChild(panel);
        ok = ui::Button::create();
        ok->setName("ok_btn");
        ok->ignoreContentAdaptWithSize(false);
        ok->setContentSize(Size(80, 40));
        ok->setPosition(Vec2(200, 150));
        ok->addClickEventListener([this](ui::Widget*) { ++clicks; });
        panel->addChild(ok);
    }
    void TearDown() override {
        scene.reset();
        panel.reset();
        ok.reset();
        Director::destroyInstance();
    }
    // Runs one line; its printed JSON.
    nlohmann::json run(const std::string& line, bool expectOk = true) {
        std::ostringstream out;
        app::HeadlessDriver driver(out);
        EXPECT_EQ(driver.execute(line), expectOk) << line << " -> " << out.str();
        const std::string text = out.str();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        return nlohmann::json::parse(text);
    }

    std::shared_ptr<Scene> scene;
    std::shared_ptr<ui::Layout> panel;
    std::shared_ptr<ui::Button> ok;
    int clicks = 0;
};
}  // namespace

TEST_F(HeadlessDriverTest, TapGoesThroughTheTouchDispatchAtTheWorldCentre) {
    auto r = run("tap dialog/ok_btn");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(r["at"], nlohmann::json::array({300.0, 250.0}));

    // A disabled button is not pressed, yet the tap itself happened.
    ok->setEnabled(false);
    run("tap dialog/ok_btn");
    EXPECT_EQ(clicks, 1);
    ok->setEnabled(true);

    // A swallowing widget in front takes the touch, as it would a finger's.
    auto mask = ui::Layout::create();
    mask->setContentSize(Size(1364, 768));
    mask->setTouchEnabled(true);
    scene->addChild(mask);
    run("tap ok_btn");
    EXPECT_EQ(clicks, 1);
    mask->removeFromParent();
    run("touch 300 250");
    EXPECT_EQ(clicks, 2);

    ok->setVisible(false);
    auto fail = run("tap ok_btn", false);
    EXPECT_EQ(fail["ok"], false);
    EXPECT_NE(fail["error"].get<std::string>().find("not visible"), std::string::npos);
}

TEST_F(HeadlessDriverTest, DumpDescribesTheSubtree) {
    auto r = run("dump");
    EXPECT_EQ(r["result"]["type"], "Scene");
    auto d = run("dump dialog")["result"];
    EXPECT_EQ(d["type"], "Layout");
    EXPECT_EQ(d["name"], "dialog");
    ASSERT_EQ(d["children"].size(), 1u);
    const auto& b = d["children"][0];
    EXPECT_EQ(b["type"], "Button");
    EXPECT_EQ(b["enabled"], true);
    EXPECT_EQ(b["size"], nlohmann::json::array({80.0, 40.0}));
    EXPECT_EQ(b["position"], nlohmann::json::array({200.0, 150.0}));
}

TEST_F(HeadlessDriverTest, TypeAdvanceAndWaitFor) {
    auto field = ui::TextField::create();
    field->setName("name_textfield");
    panel->addChild(field);
    run("type name_textfield hello world");
    EXPECT_EQ(field->getString(), "hello world");
    run("type ok_btn x", false);

    auto later = ui::Text::create("later", "Arial", 20);
    later->setName("later_text");
    later->setVisible(false);
    scene->addChild(later);
    scene->scheduleOnce([later](float) { later->setVisible(true); }, 0.5f, "show");
    auto fail = run("wait-for later_text 0.2", false);
    EXPECT_NE(fail["error"].get<std::string>().find("not shown"), std::string::npos);
    auto w = run("wait-for later_text 1");
    EXPECT_NEAR(w["waited"].get<double>(), 0.3, 0.02);
    const double before = Director::getInstance()->getTotalTime();
    run("advance 1.5");
    EXPECT_NEAR(Director::getInstance()->getTotalTime() - before, 1.5, 1e-6);
}

TEST_F(HeadlessDriverTest, BadCommandsFailWithAReasonAndANonZeroExit) {
    for (const char* line : {"jump", "tap", "tap nowhere", "touch 1", "key home", "advance soon", "advance -1",
                             "wait-for", "dump nowhere"}) {
        auto r = run(line, false);
        EXPECT_EQ(r["ok"], false) << line;
        EXPECT_FALSE(r["error"].get<std::string>().empty()) << line;
    }
    std::istringstream script("dump\n\n# a comment\ntap dialog/ok_btn\n");
    std::ostringstream out;
    app::HeadlessDriver driver(out);
    EXPECT_EQ(driver.run(script), 0);
    const std::string printed = out.str();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2);
    std::istringstream bad("tap nowhere\ndump\n");
    EXPECT_EQ(driver.run(bad), 1);
}

TEST_F(HeadlessDriverTest, TypingIntoAnEditBoxRunsAKeyboardSessionAndDumpsNoPassword) {
    auto box = ui::EditBox::create(Size(200, 40));
    box->setName("pwd_edit");
    box->setMaxLength(18);
    box->setInputFlag(ui::EditBox::InputFlag::PASSWORD);
    panel->addChild(box);
    std::vector<std::string> events;
    box->registerScriptEditBoxHandler([&](const std::string& e, ui::EditBox*) { events.push_back(e); });
    EXPECT_EQ(run("type dialog/pwd_edit hunter22")["text"], "********");
    EXPECT_EQ(box->getText(), "hunter22");
    EXPECT_EQ(events, (std::vector<std::string>{"began", "changed", "ended", "return"}));
    const auto d = run("dump dialog/pwd_edit")["result"];
    EXPECT_EQ(d["type"], "EditBox");
    EXPECT_EQ(d["text"], "********");
    box->setEnabled(false);
    run("type pwd_edit x", false);
    EXPECT_EQ(box->getText(), "hunter22");
}
