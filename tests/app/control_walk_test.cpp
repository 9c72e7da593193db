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
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "native/ObjectMgr.h"
#include "native/Records.h"
#include "native/Runtime.h"
#include "support/AppStartTest.h"
#include "support/CallerArgs.h"

namespace {

using engine::ModuleArgs;

// Controls that do nothing on a tap, each with its reason. Paths are the
// screen's module, a blank, and the control's names from the screen's root.
const std::map<std::string, std::string>& knownQuiet() {
    static const std::map<std::string, std::string> known{
        {"baohuang.views.GameInfoLayer /GameMainLayer/node_btngroup/btn_chat",
         "opens the chat layer its table scene makes; alone it has none (on the table it opens)"},
        {"hall.uibehave_3.ui.AuctionHouseLayer DialogBase/auction_house_layer/bg_img/auction_house_page/paste_btn",
         "pastes an order code from the clipboard; with none there, there is nothing to paste"},
        {"hall.uibehave_3.ui.BankLayer DialogBase/bank_layer/bank_bg_img/access_wealth_label", "the open tab"},
        {"hall.uibehave_3.ui.BankLayer DialogBase/bank_layer/bank_bg_img/make_bank_panel/add_btn",
         "the amount is at its most already"},
        {"hall.uibehave_3.ui.BankLayer DialogBase/bank_layer/bank_bg_img/make_bank_panel/reset_btn",
         "the amount is at its start already"},
        {"hall.uibehave_3.ui.GameBoxLayer DialogBase/game_box_layer/bg_img/create_box_label", "the open tab"},
        {"hall.uibehave_3.ui.GameBoxLayer DialogBase/game_box_layer/bg_img/create_panel//game_box_rule_225/"
         "setting_bg/spring_checkBox_0",
         "the chosen one of its choices"},
        {"hall.uibehave_3.ui.MatchTimerLayer /match_timer_layer/timer_bg",
         "the countdown of a match with no start ahead stops at once and takes no taps; the match list opens "
         "it only for a coming start"},
        {"hall.uibehave_3.ui.MessageLayer DialogBase/message_layer/message_layer_bg/system_msg_label", "the open tab"},
        {"hall.uibehave_3.ui.PrizeDetailLayer DialogBase/prize_details_layer/prize_bg_img/exchange_btn",
         "its callers then fill it with a prize or a ticket offer; made bare it offers nothing to exchange"},
        {"hall.uibehave_3.ui.RankListLayer DialogBase/rank_list_layer/bg_img/top_active_list_label", "the open tab"},
        {"hall.uibehave_3.ui.RoomScene /room_layer/mid_bg_img/fast_start_btn",
         "the hall gives the room list its game; made bare it has none (from the hall it starts a table)"},
        {"hall.uibehave_3.ui.ShareSelectLayer DialogBase/share_layer/bg_img/wechat_btn",
         "its callers give it what to share; made bare it has nothing"},
        {"hall.uibehave_3.ui.ShareSelectLayer DialogBase/share_layer/bg_img/wechat_moments_btn",
         "its callers give it what to share; made bare it has nothing"},
        {"hall.uibehave_3.ui.TaskLayer DialogBase/task_layer/quest_bg_img/liveness_node/box_btn_1",
         "an opened chest: the table's task centre took its reward earlier in the walk"},
        {"hall.uibehave_3.ui.UserFaceLayer DialogBase/user_face_layer/bg_img/custom_btn",
         "the face upload is the phone's own; on Windows there is none"},
        {"hall.uibehave_3.ui.UserFaceLayer DialogBase/user_face_layer/bg_img/ok_btn",
         "no face chosen yet; the dialog waits for one"},
        {"hall.uibehave_3.ui.UserInfoLayer DialogBase/user_info_layer/bg_panel/user_center_label", "the open tab"},
        {"hall.uibehave_3.ui.WebViewLayer DialogBase/webview_layer/btns_panel/reload_btn",
         "reloads the page; made bare it shows none"},
        {"plugin.veskPluginWebActivity.src.64bit.WebActivityBtnLayer WebActivityBtnLayer/top_ani_ui/btn",
         "the bar shows it only for a configured web activity, which the simulated world has not"},
        {"plugin.veskPluginWebActivity.src.WebActivityBtnLayer WebActivityBtnLayer/top_ani_ui/btn",
         "the bar shows it only for a configured web activity, which the simulated world has not"},
        {"rules.uibehave_3.GameBoxRuleLayer225 /game_box_rule_225/setting_bg/base_checkBox_0",
         "the chosen one of its choices"},
        {"rules.uibehave_3.GameBoxRuleLayer225 /game_box_rule_225/setting_bg/spring_checkBox_0",
         "the chosen one of its choices"},
        {"rules.uibehave_3.GameBoxRuleLayer230 /game_box_rule_230/setting_bg/main_checkBox_0",
         "the chosen one of its choices"},
        {"rules.uibehave_3.GameBoxRuleLayer230 /game_box_rule_230/setting_bg/model_checkBox_1",
         "the chosen one of its choices"},
        {"rules.uibehave_3.GameBoxRuleLayer230 /game_box_rule_230/setting_bg/fee_checkBox_1",
         "the chosen one of its choices"},
        {"hall.uibehave_3.ui.HallScene "
         "WholeSceneBase/hall_layer/game_list_panel/hall_panel/ad_panel/point_list//point#1",
         "a dot marks the advertisement shown; the pages turn by a swipe and by the timer"},
        {"hall.uibehave_3.ui.HallScene "
         "WholeSceneBase/hall_layer/game_list_panel/hall_panel/ad_panel/point_list//point#2",
         "a dot marks the advertisement shown; the pages turn by a swipe and by the timer"},
        {"hall.uibehave_3.ui.HallScene "
         "WholeSceneBase/hall_layer/game_list_panel/hall_panel/ad_panel/point_list//point#3",
         "a dot marks the advertisement shown; the pages turn by a swipe and by the timer"},
    };
    return known;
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

bool onStage(const engine::Node& n) {
    const auto scene = engine::Director::getInstance()->getRunningScene();
    for (const engine::Node* p = &n; p; p = p->getParent())
        if (p == scene.get()) return true;
    return false;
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
        for (const char* line :
             {"wait-for login_ui/account_login_btn", "tap login_ui/account_login_btn", "wait-for login_layer/login_btn",
              "advance 0.5", "type login_layer/account_textfield alice", "type login_layer/pwd_textfield alice123",
              "tap login_layer/login_btn", "wait-for hall_layer 600", "wait-for novice_boot_layer/goto_hall_btn 600",
              "tap novice_boot_layer/goto_hall_btn", "advance 1"}) {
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
        const auto type = registry.typeOf(name);
        if (!type) return nullptr;
        const auto args = argsOf(name);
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

    // The match screens take the daemon of a listed match, as the match
    // list gives it.
    ModuleArgs argsOf(const std::string& name) {
        if (name == "hall.uibehave_3.ui.MatchInfoLayer" || name == "hall.uibehave_3.ui.MatchPrepareLayer" ||
            name == "hall.uibehave_3.ui.MatchTimerLayer") {
            constexpr int kMatchRoom = 52810;
            auto& map = hall::theHallDataMgr().matchRoomDaemonMap;
            if (!map.count(kMatchRoom))
                hall::theHallDataMgr().addMatchRoomDaemon(r.runtime->objectMgr().GetRoom(kMatchRoom), nullptr);
            const auto it = map.find(kMatchRoom);
            return {it == map.end() ? nullptr : std::dynamic_pointer_cast<hall::MatchRoomDaemon>(it->second)};
        }
        const auto it = testsupport::callerArgs().find(name);
        return it == testsupport::callerArgs().end() ? ModuleArgs{} : it->second;
    }

    // Each control of a fresh `name`, tapped from a fresh one, with what its
    // tap did ("" for nothing, "!..." for a tap that never reached it).
    std::vector<std::pair<std::string, std::string>> walk(const std::string& name) {
        std::vector<std::pair<std::string, std::string>> out;
        std::set<std::string> restless, idleLog;
        idleRun(name, restless, idleLog);
        auto screen = show(name);
        if (!screen) return out;
        for (const auto& control : controlsOf(screen))
            out.emplace_back(control.path, tapAndSee(name, control.path, restless, idleLog));
        clearUp();
        return out;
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
        // A screen that its arguments leave nothing to show (a match not
        // about to start) closes at once; it has nothing left to tap.
        if (!onStage(*screen)) return "closed by itself";
        const auto controls = controlsOf(screen);
        const auto found =
            std::find_if(controls.begin(), controls.end(), [&](const Control& c) { return c.path == path; });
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
    std::set<std::string> quiet;
    for (const auto& name : screens()) {
        for (const auto& [path, what] : walk(name)) {
            const std::string control = name + " " + path;
            walked += control + ": " + (what.empty() ? "nothing" : what) + "\n";
            if (!what.empty() && what[0] != '!') continue;
            quiet.insert(control);
            if (!knownQuiet().count(control))
                dead += control + (what.empty() ? "" : " (" + what.substr(1) + ")") + "\n";
        }
    }
    RecordProperty("walked", walked);
    EXPECT_EQ(dead, "") << "controls whose tap leaves no trace";
    // A listed control that works in every run leaves the list.
    for (const auto& [control, reason] : knownQuiet())
        if (!quiet.count(control)) std::cout << "listed as quiet, not quiet in this run: " << control << "\n";
}

// The walk is only worth something if it fails: of a screen with one live
// and one dead button, the dead one is named, and a button covered by a
// swallowing panel is told apart from one that ignores its tap.
TEST_F(ControlWalkTest, AButtonThatDoesNothingIsNamedAndACoveredOneToldApart) {
    const char* kProbe = "hall.uibehave_3.ui.ControlWalkProbe";
    engine::ScopedModule probe(
        kProbe, std::function<std::shared_ptr<engine::Node>(const ModuleArgs&)>([](const ModuleArgs&) {
            auto root = engine::Node::create();
            root->setName("probe");
            auto live = engine::ui::Button::create();
            live->setName("live_btn");
            live->setContentSize({100, 60});
            live->setPosition({200, 200});
            auto label = engine::ui::Text::create();
            label->setName("label");
            label->setString("0");
            live->addClickEventListener([l = label.get()](engine::ui::Widget*) { l->setString("1"); });
            auto dead = engine::ui::Button::create();
            dead->setName("dead_btn");
            dead->setContentSize({100, 60});
            dead->setPosition({400, 200});
            auto hidden = engine::ui::Button::create();
            hidden->setName("covered_btn");
            hidden->setContentSize({100, 60});
            hidden->setPosition({600, 200});
            auto cover = engine::ui::Layout::create();
            cover->setName("cover");
            cover->setContentSize({200, 200});
            cover->setPosition({500, 100});
            cover->setTouchEnabled(true);
            for (const auto& n : std::vector<std::shared_ptr<engine::Node>>{live, label, dead, hidden, cover})
                root->addChild(n);
            return root;
        }));
    const auto seen = walk(kProbe);
    std::map<std::string, std::string> what(seen.begin(), seen.end());
    ASSERT_EQ(what.size(), 3u);
    EXPECT_EQ(what["probe/live_btn"], "shown: WholeSceneBase/probe/label");
    EXPECT_EQ(what["probe/dead_btn"], "");
    EXPECT_EQ(what["probe/covered_btn"], "!the tap lands on what is in front of it: WholeSceneBase/probe/cover");
}

}  // namespace
