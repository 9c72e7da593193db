// Every visible control of every registered screen, tapped once from a fresh
// screen over alice's hall against the simulated world: a control whose tap
// leaves no trace (no log line, no native call, no web request, no scene,
// no change of what the screen shows) is a dead control.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/EventDispatcher.h"
#include "engine/network/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "native/Records.h"
#include "native/Runtime.h"
#include "support/AppStartTest.h"

namespace {

using engine::ModuleArgs;

// The arguments each screen's callers pass; a screen not listed is made
// with none.
const std::map<std::string, ModuleArgs>& callerArgs() {
    static const std::map<std::string, ModuleArgs> args{
        {"hall.uibehave_3.ui.ReceiveRewardsLayer",
         {std::optional<engine::Color4B>{},
          nlohmann::json::array({{{"img", "items/img/002.png"}, {"wealth", 3}, {"name", "horn"}}})}},
        {"hall.uibehave_3.ui.ToastLayer", {std::string("hello"), 3.0f}},
        {"hall.uibehave_3.ui.DownloadProgressLayer", {engine::Color4B(0, 0, 0, 0), 528}},
        {"hall.uibehave_3.ui.PropDetailsLayer",
         {native::ItemPrototype{2, "大喇叭", "全服广播一条消息", 2, 0, true, 2000, 2, 1002, true, 1}}},
        {"hall.uibehave_3.ui.GameBoxMiniHallLayer", {225}},
        {"hall.uibehave_3.ui.PreferentialRechargeLayer",
         {nlohmann::json{{"sortId", 1}, {"img", "images/PreRecharge3/offer1.png"}, {"id", 401}, {"name", "特惠礼包"},
                         {"price", 1}, {"wealth", 20000}}}},
        {"hall.uibehave_3.ui.MatchInfoLayer", {std::shared_ptr<hall::MatchRoomDaemon>()}},
        {"hall.uibehave_3.ui.MatchPrepareLayer", {std::shared_ptr<hall::MatchRoomDaemon>()}},
        {"hall.uibehave_3.ui.MatchTimerLayer", {std::shared_ptr<hall::MatchRoomDaemon>()}},
    };
    return args;
}

// What a screen shows, node by node: the path of names (with the place
// among siblings of one name) to what a player sees of that node.
using Picture = std::map<std::string, std::string>;

std::string looksOf(const engine::Node& n) {
    std::ostringstream o;
    o << app::HeadlessDriver::typeName(n) << (n.isVisible() ? " shown" : " hidden");
    if (const auto* w = dynamic_cast<const engine::ui::Widget*>(&n)) o << (w->isEnabled() ? "" : " disabled");
    const auto d = app::HeadlessDriver::dump(n);
    if (d.contains("text")) o << " text=" << d["text"].get<std::string>();
    if (d.contains("selected")) o << " selected=" << d["selected"].get<bool>();
    if (d.contains("percent")) o << " percent=" << d["percent"].dump();
    if (const auto* i = dynamic_cast<const engine::ui::ImageView*>(&n)) o << " image=" << i->getTextureFile();
    if (const auto* b = dynamic_cast<const engine::ui::Button*>(&n)) o << " image=" << b->getNormalFile();
    if (const auto* s = dynamic_cast<const engine::Sprite*>(&n)) o << " image=" << s->getTextureFile();
    o << " at " << std::lround(n.getPositionX()) << "," << std::lround(n.getPositionY());
    return o.str();
}

void draw(const engine::Node& n, const std::string& path, Picture& out) {
    out[path] = looksOf(n);
    std::map<std::string, int> seen;
    for (const auto& c : n.getChildren()) {
        const int k = seen[c->getName()]++;
        draw(*c, path + "/" + c->getName() + (k ? "#" + std::to_string(k) : ""), out);
    }
}

Picture pictureOfScene() {
    Picture p;
    if (auto scene = engine::Director::getInstance()->getRunningScene()) draw(*scene, scene->getName(), p);
    return p;
}

// The nodes whose looks differ between two pictures.
std::set<std::string> changed(const Picture& a, const Picture& b) {
    std::set<std::string> out;
    for (const auto& [k, v] : a) {
        const auto it = b.find(k);
        if (it == b.end() || it->second != v) out.insert(k);
    }
    for (const auto& [k, v] : b)
        if (!a.count(k)) out.insert(k);
    return out;
}

// A control is what a player can tap: a shown, enabled, touchable button or
// check box, or any other widget whose touches reach code. Scroll views
// scroll and text boxes take typing; neither does anything on a tap.
bool isControl(const engine::Node& n) {
    const auto* w = dynamic_cast<const engine::ui::Widget*>(&n);
    if (!w || !w->isTouchEnabled() || !w->isEnabled() || !w->isVisibleInTree()) return false;
    if (dynamic_cast<const engine::ui::ScrollView*>(w) || dynamic_cast<const engine::ui::EditBox*>(w) ||
        dynamic_cast<const engine::ui::TextField*>(w) || dynamic_cast<const engine::ui::Slider*>(w))
        return false;
    if (dynamic_cast<const engine::ui::Button*>(w) || dynamic_cast<const engine::ui::CheckBox*>(w)) return true;
    return w->hasTouchCallbacks();
}

struct Control {
    std::string path;  // names from the screen's root
    engine::Vec2 at;   // where a tap lands
    std::shared_ptr<engine::Node> node;
};

void collect(const std::shared_ptr<engine::Node>& n, const std::string& path, std::vector<Control>& out) {
    const auto win = engine::Director::getInstance()->getWinSize();
    if (isControl(*n)) {
        const auto s = n->getContentSize();
        const auto at = n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        if (at.x >= 0 && at.y >= 0 && at.x <= win.width && at.y <= win.height) out.push_back({path, at, n});
    }
    std::map<std::string, int> seen;
    for (const auto& c : n->getChildren()) {
        const int k = seen[c->getName()]++;
        collect(c, path + "/" + c->getName() + (k ? "#" + std::to_string(k) : ""), out);
    }
}

// Where each widget of the scene last felt a touch begin: a tap reached the
// widgets whose place changed.
std::map<const engine::ui::Widget*, std::pair<std::string, engine::Vec2>> touchMarks() {
    std::map<const engine::ui::Widget*, std::pair<std::string, engine::Vec2>> out;
    std::function<void(const engine::Node&, const std::string&)> walk = [&](const engine::Node& n,
                                                                            const std::string& path) {
        if (const auto* w = dynamic_cast<const engine::ui::Widget*>(&n)) out[w] = {path, w->getTouchBeganPosition()};
        for (const auto& c : n.getChildren()) walk(*c, path + "/" + c->getName());
    };
    if (auto scene = engine::Director::getInstance()->getRunningScene()) walk(*scene, scene->getName());
    return out;
}

std::vector<Control> controlsOf(const std::shared_ptr<engine::Node>& screen) {
    std::vector<Control> out;
    collect(screen, screen->getName(), out);
    return out;
}

class ControlWalkTest : public apptest::AppStartTest {
protected:
    ControlWalkTest() : AppStartTest("vesk_control_walk_") {}

    void SetUp() override {
        AppStartTest::SetUp();
        start();
        ASSERT_TRUE(r.loginSceneShown) << r.error;
        for (const char* line : {"wait-for login_ui/account_login_btn", "tap login_ui/account_login_btn",
                                 "wait-for login_layer/login_btn", "advance 0.5",
                                 "type login_layer/account_textfield alice", "type login_layer/pwd_textfield alice123",
                                 "tap login_layer/login_btn", "wait-for hall_layer 600",
                                 "wait-for novice_boot_layer/goto_hall_btn 600", "tap novice_boot_layer/goto_hall_btn",
                                 "advance 1"}) {
            ASSERT_TRUE(driver().execute(line)) << line << "\n" << _driverOut.str();
        }
        _hall = engine::Director::getInstance()->getRunningScene();
        ASSERT_TRUE(_hall);
        // The day's pop-ups would come up in the middle of the walk, and a
        // dialog the start left open would take the taps of the screens
        // behind it: the walk starts from the bare hall.
        hall::theHallEventMgr().cleanAllPopUpHandler();
        frames(10);
        std::vector<std::shared_ptr<engine::Node>> dialogs;
        for (const auto& c : _hall->getChildren())
            if (std::dynamic_pointer_cast<hall::DialogBase>(c)) dialogs.push_back(c);
        for (const auto& d : dialogs) d->removeFromParent();
        frames(2);
        for (const auto& c : _hall->getChildren()) _hallChildren.insert(c.get());
    }
    void TearDown() override {
        _driver.reset();
        _hall.reset();
        AppStartTest::TearDown();
    }

    app::HeadlessDriver& driver() {
        if (!_driver) _driver = std::make_unique<app::HeadlessDriver>(_driverOut);
        return *_driver;
    }

    // Frames of the main loop, with web answers let in between.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::HttpClient::getInstance().waitIdle(5);
            engine::MainQueue::instance().drain();
            engine::Director::getInstance()->step(1 / 30.0f);
        }
    }

    // Back to the bare hall: what the last screen or its taps added goes,
    // and a scene they switched to gives way to the hall again.
    void clearUp() {
        auto* dir = engine::Director::getInstance();
        if (dir->getRunningScene() != _hall || dir->getNextScene()) {
            dir->replaceScene(_hall);
            frames(2);
        }
        std::vector<std::shared_ptr<engine::Node>> extra;
        for (const auto& c : _hall->getChildren())
            if (!_hallChildren.count(c.get())) extra.push_back(c);
        for (const auto& c : extra) c->removeFromParent();
        if (hall::HallContext::current()) hall::theHallDataMgr().toastMsg.reset();
        frames(1);
    }

    // Makes the screen as its callers do: a scene replaces the hall, any
    // other screen goes over it. Answers the node whose controls are its own.
    std::shared_ptr<engine::Node> show(const std::string& name) {
        clearUp();
        auto& registry = engine::ModuleRegistry::instance();
        const auto it = callerArgs().find(name);
        const ModuleArgs args = it == callerArgs().end() ? ModuleArgs{} : it->second;
        const auto type = registry.typeOf(name);
        if (!type) return nullptr;
        std::shared_ptr<engine::Node> screen;
        if (*type == std::type_index(typeid(engine::Scene))) {
            auto scene = std::static_pointer_cast<engine::Scene>(registry.createRaw(name, *type, args));
            if (!scene) return nullptr;
            engine::Director::getInstance()->replaceScene(scene);
            screen = scene;
        } else {
            screen = std::static_pointer_cast<engine::Node>(registry.createRaw(name, *type, args));
            if (!screen) return nullptr;
            _hall->addChild(screen, 5000);
        }
        frames(45);
        return screen;
    }

    std::uint64_t lastRequest() const {
        std::uint64_t id = 0;
        for (const auto& e : engine::HttpClient::getInstance().requestLog()) id = std::max(id, e.id);
        return id;
    }

    // Taps the control at `index` of a fresh `name` and answers what
    // followed, empty when nothing did.
    std::string tapAndSee(const std::string& name, const std::string& path, const std::set<std::string>& restless,
                          const std::set<std::string>& idleLog) {
        auto screen = show(name);
        if (!screen) return "!screen not made";
        const auto controls = controlsOf(screen);
        const auto found = std::find_if(controls.begin(), controls.end(), [&](const Control& c) { return c.path == path; });
        // An earlier tap changed the world (a reward taken, a day signed).
        if (found == controls.end()) return "gone from a fresh screen";
        const size_t index = static_cast<size_t>(found - controls.begin());
        auto* dir = engine::Director::getInstance();
        const auto scene = dir->getRunningScene();
        const auto before = pictureOfScene();
        const auto calls = r.runtime->callLog().calls().size();
        const auto request = lastRequest();
        auto* widget = dynamic_cast<engine::ui::Widget*>(controls[index].node.get());
        const auto reachedBefore = widget->getTouchBeganPosition();
        const auto marks = touchMarks();
        engine::LogCapture log;
        auto* dispatcher = dir->getEventDispatcher();
        dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, controls[index].at);
        dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, controls[index].at);
        const bool reached = widget->getTouchBeganPosition() != reachedBefore;
        const auto marksAfter = touchMarks();
        frames(15);
        for (const auto& line : log.lines())
            if (!idleLog.count(line)) return "log: " + line;
        if (r.runtime->callLog().calls().size() != calls) return "native call";
        if (lastRequest() != request) return "web request";
        if (dir->getRunningScene() != scene || dir->getNextScene()) return "scene";
        for (const auto& k : changed(before, pictureOfScene()))
            if (!restless.count(k)) return "shown: " + k;
        if (reached) return "";
        std::string front;
        for (const auto& [w, mark] : marksAfter) {
            const auto it = marks.find(w);
            if (it != marks.end() && it->second.second != mark.second) front += " " + mark.first;
        }
        return "!the tap lands on what is in front of it:" + (front.empty() ? " no widget" : front);
    }

    // What a screen does untouched over the same frames: nodes that move by
    // themselves and lines it logs by itself prove nothing about a tap.
    void idleRun(const std::string& name, std::set<std::string>& restless, std::set<std::string>& idleLog) {
        if (!show(name)) return;
        for (int round = 0; round < 8; ++round) {
            const auto before = pictureOfScene();
            engine::LogCapture log;
            frames(15);
            for (const auto& k : changed(before, pictureOfScene())) restless.insert(k);
            for (const auto& l : log.lines()) idleLog.insert(l);
        }
    }

    std::vector<std::string> screens() const {
        auto& registry = engine::ModuleRegistry::instance();
        std::vector<std::string> out, scenes;
        for (const auto& name : registry.names()) {
            const auto type = registry.typeOf(name);
            if (!type) continue;
            if (*type == std::type_index(typeid(engine::Node))) out.push_back(name);
            if (*type == std::type_index(typeid(engine::Scene))) scenes.push_back(name);
        }
        // Scenes last: each takes the hall's place for a while.
        out.insert(out.end(), scenes.begin(), scenes.end());
        return out;
    }

    std::ostringstream _driverOut;
    std::unique_ptr<app::HeadlessDriver> _driver;
    std::shared_ptr<engine::Scene> _hall;
    std::set<const engine::Node*> _hallChildren;
};

TEST_F(ControlWalkTest, EveryVisibleControlOfEveryScreenDoesSomething) {
    std::string dead, walked;
    for (const auto& name : screens()) {
        std::set<std::string> restless, idleLog;
        idleRun(name, restless, idleLog);
        auto screen = show(name);
        if (!screen) continue;
        for (const auto& control : controlsOf(screen)) {
            const auto what = tapAndSee(name, control.path, restless, idleLog);
            walked += name + " " + control.path + ": " + (what.empty() ? "NOTHING" : what) + "\n";
            if (what.empty() || what[0] == '!')
                dead += name + " " + control.path + (what.empty() ? "" : " (" + what.substr(1) + ")") + "\n";
        }
    }
    clearUp();
    std::cout << walked;
    EXPECT_EQ(dead, "");
}

}  // namespace
