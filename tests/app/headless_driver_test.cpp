/*
 * Sends text commands to a HeadlessDriver over a small scene and checks the JSON line each one
 * answers, its effect on the nodes and the virtual time it takes. The fixture's run() makes a new
 * driver for each line, so what lasts from one line to the next is held by the scene and the
 * Director, not by a driver. Tests of what a driver keeps itself, such as script line numbers, the
 * prompt or the captured log, build their own. A loopback web server that answers in real time
 * shows how waiting for the web and the virtual clock go together.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/HeadlessDriver.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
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
        // The panel's offset adds to the button's place in it: 100 + 200 and 100 + 150 put the
        // button's centre at 300, 250 in the world, which the tap test relies on.
        panel->setPosition(Vec2(100, 100));
        scene->addChild(panel);
        ok = ui::Button::create();
        ok->setName("ok_btn");
        // Without this the button would take its size from its content, and it has no picture; the
        // 80 by 40 set next must stay for a touch to hit it.
        ok->ignoreContentAdaptWithSize(false);
        ok->setContentSize(Size(80, 40));
        ok->setPosition(Vec2(200, 150));
        ok->addClickEventListener([this](ui::Widget*) { ++clicks; });
        panel->addChild(ok);
    }
    void TearDown() override {
        // The fixture lets go of its nodes before the Director is destroyed, so that no node is
        // kept alive past it from here.
        scene.reset();
        panel.reset();
        ok.reset();
        Director::destroyInstance();
    }
    // Runs one line; its printed JSON.
    nlohmann::json run(const std::string& line, bool expectOk = true) {
        std::ostringstream out;
        // A new driver for each line: nothing a driver remembers can leak from one call to the
        // next.
        app::HeadlessDriver driver(out);
        // Pass false for expectOk when the command is meant to fail; the failed answer is still
        // returned, so its error can be read.
        EXPECT_EQ(driver.execute(line), expectOk) << line << " -> " << out.str();
        const std::string text = out.str();
        // Holds each command, failed or not, to exactly one line of output; text that is no JSON
        // makes the parse below throw and fails the test.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        return nlohmann::json::parse(text);
    }

    std::shared_ptr<Scene> scene;
    std::shared_ptr<ui::Layout> panel;
    std::shared_ptr<ui::Button> ok;
    int clicks = 0;
};

// A web server on 127.0.0.1 that takes its time: each request is answered
// ("answer 1", "answer 2", ...) a while after it came, in real time, as a
// web server's answers come while the virtual clock runs far faster.
class SlowLoopback {
public:
    // Listens before the constructor returns, so a request sent right after it is queued even if
    // the thread has not yet run.
    explicit SlowLoopback(std::chrono::milliseconds delay) : _delay(delay) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port in addr is 0, so the system picks a free one and getsockname writes it back
        // into addr. Test runs side by side thus never fight over a fixed port.
        if (_listen < 0 || ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(_listen, 4) != 0 || ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            // No thread is started on this path, which is why the destructor checks joinable() and
            // the descriptor.
            ADD_FAILURE() << "no loopback socket";
            return;
        }
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { serve(); });
    }
    ~SlowLoopback() {
        // The order matters: the flag ends the loop, the join waits for it, and only then is the
        // socket closed, so that the thread never polls a closed descriptor. A request being
        // answered is finished first, its delay included.
        _stop = true;
        if (_thread.joinable()) _thread.join();
        if (_listen >= 0) ::close(_listen);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/slow"; }

private:
    // Takes one connection at a time on the server's own thread; others wait in the listen queue
    // while this one sleeps.
    void serve() {
        int answered = 0;
        while (!_stop) {
            pollfd p{_listen, POLLIN, 0};
            // Wakes at least every 50 ms to look at _stop; a plain accept would block with no
            // client and the destructor's join would never return.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(_listen, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buf[1024];
            // An empty line ends the request's headers, and they may come in several pieces, so
            // reading goes on until it is found. A body is not waited for, as the tests only send
            // GET.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const auto n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            std::this_thread::sleep_for(_delay);
            // The count goes up with each connection, so a test can tell a new answer from an old
            // text still on the screen.
            const std::string body = "answer " + std::to_string(++answered);
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            (void)::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    }
    std::chrono::milliseconds _delay;
    int _listen = -1;
    int _port = 0;
    // Set by the test's thread and read by the server's, hence atomic.
    std::atomic<bool> _stop{false};
    std::thread _thread;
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
    // Added to the scene after the panel and large enough to cover 300, 250, so it lies in front
    // of the button there.
    mask->setContentSize(Size(1364, 768));
    mask->setTouchEnabled(true);
    scene->addChild(mask);
    // A path may be the bare name of a node deeper in the tree. The tap still succeeds here
    // although the mask gets the touch: it reports that the touch was made, not that the button
    // was clicked.
    run("tap ok_btn");
    EXPECT_EQ(clicks, 1);
    mask->removeFromParent();
    // Touches the button's world centre by its numbers, with the mask gone, so the count goes from
    // 1 to 2.
    run("touch 300 250");
    EXPECT_EQ(clicks, 2);

    // Unlike a disabled button, a hidden one makes the tap itself fail, since there is nothing on
    // the screen to touch.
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
    // The dump gives the position within the parent, 200, 150, while a tap answers with the world
    // point 300, 250.
    EXPECT_EQ(b["position"], nlohmann::json::array({200.0, 150.0}));
}

TEST_F(HeadlessDriverTest, TypeAdvanceAndWaitFor) {
    auto field = ui::TextField::create();
    field->setName("name_textfield");
    panel->addChild(field);
    // All that follows the path is the text, spaces included.
    run("type name_textfield hello world");
    EXPECT_EQ(field->getString(), "hello world");
    // The path is found, but a button takes no text.
    run("type ok_btn x", false);

    auto later = ui::Text::create("later", "Arial", 20);
    later->setName("later_text");
    later->setVisible(false);
    scene->addChild(later);
    // Due after 0.5 s. The first wait gives up after 0.2 s and the clock keeps that time, so the
    // second wait needs only the 0.3 s left; its tolerance of 0.02 leaves room for one frame.
    scene->scheduleOnce([later](float) { later->setVisible(true); }, 0.5f, "show");
    auto fail = run("wait-for later_text 0.2", false);
    EXPECT_NE(fail["error"].get<std::string>().find("not shown"), std::string::npos);
    auto w = run("wait-for later_text 1");
    EXPECT_NEAR(w["waited"].get<double>(), 0.3, 0.02);
    const double before = Director::getInstance()->getTotalTime();
    run("advance 1.5");
    EXPECT_NEAR(Director::getInstance()->getTotalTime() - before, 1.5, 1e-6);
}

// A screen that asks the web for its contents while the clock runs shows
// the answer once advance returns, within its first frame-by-frame seconds
// and past them alike, as a screenshot taken next would.
TEST_F(HeadlessDriverTest, AnAdvanceAppliesTheWebAnswersThatCameWhileItRan) {
    SlowLoopback server(std::chrono::milliseconds(300));
    auto status = ui::Text::create("加载中...", "Arial", 20);
    status->setName("status_text");
    scene->addChild(status);
    // Holds the server by reference, so the server must outlive every scheduled call; the label is
    // held by a shared pointer and is safe to fill in later.
    auto load = [&server, status](float) {
        engine::HttpClient::getInstance().get(server.url(), [status](const engine::HttpResponse& r) {
            status->setString(r.succeed ? r.body : "failed: " + r.error);
        });
    };
    scene->scheduleOnce(load, 0.5f, "load");
    // The request leaves 0.5 s into the virtual second, and its answer takes 300 ms of real time.
    // The clock can be through long before that, so advance has to wait for the answer before it
    // returns.
    run("advance 1");
    EXPECT_EQ(status->getString(), "answer 1");
    run("expect status_text text answer 1");

    // Sent 40 s into an advance of 60, far behind the start, with the clock still to run another
    // 20 s.
    scene->scheduleOnce(load, 40.0f, "load later");
    const double before = Director::getInstance()->getTotalTime();
    run("advance 60");
    EXPECT_EQ(status->getString(), "answer 2");
    // Waiting for the server costs real time only: the virtual clock moves by the 60 s asked for
    // and no more.
    EXPECT_NEAR(Director::getInstance()->getTotalTime() - before, 60, 1e-6);
}

TEST_F(HeadlessDriverTest, BadCommandsFailWithAReasonAndANonZeroExit) {
    for (const char* line : {"jump", "tap", "tap nowhere", "touch 1", "key home", "advance soon", "advance -1",
                             "wait-for", "dump nowhere"}) {
        auto r = run(line, false);
        EXPECT_EQ(r["ok"], false) << line;
        EXPECT_FALSE(r["error"].get<std::string>().empty()) << line;
    }
    // Four lines but two commands: the blank line and the comment are skipped without an answer,
    // so two lines are printed.
    std::istringstream script("dump\n\n# a comment\ntap dialog/ok_btn\n");
    std::ostringstream out;
    app::HeadlessDriver driver(out);
    EXPECT_EQ(driver.run(script), 0);
    const std::string printed = out.str();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2);
    // The dump after the failed tap succeeds, yet the status is 1: one failure is enough, and a
    // later success does not clear it.
    std::istringstream bad("tap nowhere\ndump\n");
    EXPECT_EQ(driver.run(bad), 1);
}

// A command with a word too many is refused, not run as if the word were not
// there; a failed answer names the script line (blank lines and comments
// count), so a long script's failure can be found.
TEST_F(HeadlessDriverTest, AWordTooManyIsRefusedAndAFailureNamesItsLine) {
    for (const char* line : {"touch 1 2 3", "key back now", "advance 1 2", "wait-for dialog 1 2", "dump dialog more",
                             "expect-absent nowhere else", "open hall.x y", "help me"}) {
        const auto r = run(line, false);
        EXPECT_NE(r["error"].get<std::string>().find("one word too many"), std::string::npos) << line << r.dump();
    }
    EXPECT_EQ(clicks, 0);
    std::istringstream script("dump\n\n# a comment\ntap nowhere\ntap dialog/ok_btn\ntouch 1 2 3\n");
    std::ostringstream out;
    app::HeadlessDriver driver(out);
    EXPECT_EQ(driver.run(script), 1);
    std::vector<nlohmann::json> answers;
    std::istringstream printed(out.str());
    for (std::string l; std::getline(printed, l);) answers.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(answers.size(), 4u);
    // Only a failed answer carries the line number.
    EXPECT_FALSE(answers[0].contains("line"));
    EXPECT_EQ(answers[1]["line"], 4);
    EXPECT_FALSE(answers[2].contains("line"));
    EXPECT_EQ(answers[3]["line"], 6);
}

TEST_F(HeadlessDriverTest, TypingIntoAnEditBoxRunsAKeyboardSessionAndDumpsNoPassword) {
    auto box = ui::EditBox::create(Size(200, 40));
    box->setName("pwd_edit");
    box->setMaxLength(18);
    box->setInputFlag(ui::EditBox::InputFlag::PASSWORD);
    panel->addChild(box);
    std::vector<std::string> events;
    box->registerScriptEditBoxHandler([&](const std::string& e, ui::EditBox*) { events.push_back(e); });
    // Even the answer to the typing hides the password: eight characters typed, eight stars shown,
    // while the box itself keeps the real text.
    EXPECT_EQ(run("type dialog/pwd_edit hunter22")["text"], "********");
    EXPECT_EQ(box->getText(), "hunter22");
    // One type command is a whole keyboard session: the handler hears the start, one change for
    // the entire text, the end and the return, in this order.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "changed", "ended", "return"}));
    const auto d = run("dump dialog/pwd_edit")["result"];
    EXPECT_EQ(d["type"], "EditBox");
    EXPECT_EQ(d["text"], "********");
    box->setEnabled(false);
    // A disabled box refuses the typing and keeps what it held.
    run("type pwd_edit x", false);
    EXPECT_EQ(box->getText(), "hunter22");
}

// Times the virtual clock cannot cover, or that are no time at all, are
// refused at once instead of running the clock for ever.
TEST_F(HeadlessDriverTest, TimesPastADayOrNotFiniteAreRefusedAtOnce) {
    // The reason tells the cases apart: 1e300 is still a finite double and breaks the limit of a
    // day, while 1e400 is too large for a double and counts as not finite. The limit itself, 86400
    // s, is allowed; 86400.001 is not.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"advance 1e17", "more than a day"},
        {"advance 1e300", "more than a day"},
        {"advance 86400.001", "more than a day"},
        {"advance 1e400", "not a finite number"},
        {"advance inf", "not a finite number"},
        {"advance -inf", "not a finite number"},
        {"advance nan", "not a finite number"},
        {"advance -1", "cannot be negative"},
        {"advance 1s", "not a number"},
        {"wait-for dialog 1e9", "more than a day"},
        {"wait-for dialog nan", "not a finite number"},
        {"wait-for dialog soon", "not a number"},
        {"touch 1e300 0", "usage: touch X Y"},
        {"touch 0 nan", "usage: touch X Y"},
    };
    const double before = Director::getInstance()->getTotalTime();
    for (const auto& c : cases) {
        auto r = run(c.line, false);
        EXPECT_NE(r["error"].get<std::string>().find(c.reason), std::string::npos) << c.line << ": " << r.dump();
    }
    // Compared exactly, without a tolerance, because not even one frame may run for a refused
    // command.
    EXPECT_EQ(Director::getInstance()->getTotalTime(), before) << "a refused command moves no clock";

    // A whole day is still one command; long frames keep this test short.
    Director::getInstance()->setAnimationInterval(3600);
    // With frames of 3600 s a day takes 24 steps; at sixty frames a second it would take more than
    // five million.
    EXPECT_NEAR(run("advance 86400")["time"].get<double>() - before, 86400, 1e-6);
    run("wait-for nowhere 86400", false);
    // A wait that fails has still used up its whole time, so the clock is now two days past the
    // start.
    EXPECT_NEAR(Director::getInstance()->getTotalTime() - before, 2 * 86400, 1e-6);
}

TEST_F(HeadlessDriverTest, AWaitForGivesUpExactlyAtItsTimeOut) {
    // The limits include one shorter than a frame at sixty a second, 0.01 s, and none at all;
    // neither may be rounded up to a whole frame.
    for (const char* line : {"wait-for nowhere 2", "wait-for nowhere 0.01", "wait-for nowhere 0"}) {
        const double before = Director::getInstance()->getTotalTime();
        auto r = run(line, false);
        EXPECT_NE(r["error"].get<std::string>().find("not shown within"), std::string::npos) << r.dump();
        // Reads the limit back from the end of the command, so the line and the expected time
        // cannot drift apart.
        const double limit = std::stod(std::string(line).substr(std::string("wait-for nowhere ").size()));
        EXPECT_NEAR(Director::getInstance()->getTotalTime() - before, limit, 1e-6) << line;
    }
    const double before = Director::getInstance()->getTotalTime();
    run("wait-for nowhere", false);
    EXPECT_NEAR(Director::getInstance()->getTotalTime() - before, 5, 1e-6) << "the default time-out";
}

// Every command `help` lists is one the driver knows, and `help` itself
// answers one JSON line like every command.
TEST_F(HeadlessDriverTest, HelpListsEveryCommandItRuns) {
    const auto r = run("help");
    ASSERT_EQ(r["commands"].size(), app::HeadlessDriver::commandHelp().size());
    for (const auto& c : app::HeadlessDriver::commandHelp()) {
        const std::string usage = c.usage;
        // The first word of the usage is the command: "wait-for PATH [SECONDS]" gives "wait-for".
        // A usage without a space is taken whole.
        const std::string name = usage.substr(0, usage.find(' '));
        std::ostringstream out;
        app::HeadlessDriver driver(out);
        // Run without its arguments, a command may well fail, so the result is ignored; only an
        // answer of "unknown command" counts against it.
        driver.execute(name);
        EXPECT_EQ(out.str().find("unknown command"), std::string::npos) << name << ": " << out.str();
    }
    EXPECT_NE(r["commands"].dump().find("wait-for PATH [SECONDS]"), std::string::npos);
}

TEST_F(HeadlessDriverTest, AtATerminalEachCommandIsPromptedAndHelpIsReadable) {
    std::ostringstream out, prompt;
    app::HeadlessDriver driver(out);
    driver.setPrompt(&prompt);
    std::istringstream typed("dump dialog\nhelp\n");
    EXPECT_EQ(driver.run(typed), 0);
    const std::string p = prompt.str();
    EXPECT_EQ(p.rfind("vesk> ", 0), 0u) << p;
    EXPECT_NE(p.find("  tap PATH    "), std::string::npos) << p;
    // Seven characters are the six of the prompt and a line break. This last prompt belongs to the
    // read that met the end of the input.
    EXPECT_EQ(p.substr(p.size() - 7), "vesk> \n") << "a prompt per read, and a new line at the end";
    // The answers stay one JSON line each, on their own stream; the list is
    // shown once, as text, not again in the answer.
    const std::string o = out.str();
    EXPECT_EQ(std::count(o.begin(), o.end(), '\n'), 2) << o;
    EXPECT_EQ(o.find("vesk>"), std::string::npos);
    EXPECT_EQ(o.find("tap PATH"), std::string::npos) << o;
}

TEST_F(HeadlessDriverTest, WithoutAFirstSceneAMissingNodeSaysWhy) {
    std::ostringstream out;
    app::HeadlessDriver driver(out);
    // The reason is added in brackets to the error for a missing node. It does not stop commands
    // that find what they need, as the dump below shows.
    driver.setNoSceneReason("module 'hall.uibehave_3.ui.LoginScene' not found");
    EXPECT_FALSE(driver.execute("tap login_btn"));
    const auto r = nlohmann::json::parse(out.str());
    EXPECT_EQ(r["error"], "no node \"login_btn\" (no first scene: module 'hall.uibehave_3.ui.LoginScene' not found)");
    EXPECT_TRUE(driver.execute("dump")) << "the empty scene is still there to look at";
}

// The assertions scripts end-to-end tests are made of: each passes exactly
// when what it names holds, and a failure says what was found instead.
TEST_F(HeadlessDriverTest, AssertionsPassOnlyWhenWhatTheyNameHolds) {
    auto label = ui::Text::create("Guest login", "", 20);
    label->setName("title");
    panel->addChild(label);
    auto hidden = ui::Button::create();
    hidden->setName("gone_btn");
    hidden->setVisible(false);
    panel->addChild(hidden);
    ok->setEnabled(false);

    // The text must match whole, so "Guest" fails against "Guest login". A hidden node passes both
    // "hidden" and "expect-absent", but a node that does not exist passes only the second; every
    // other check on it fails with "no node".
    const struct {
        const char* line;
        bool passes;
        const char* error;  // part of the failure text
    } cases[] = {
        {"expect dialog/title text Guest login", true, ""},
        {"expect dialog/title text Guest", false, "shows \"Guest login\", not \"Guest\""},
        {"expect dialog/title visible", true, ""},
        {"expect dialog/gone_btn hidden", true, ""},
        {"expect dialog/gone_btn visible", false, "is not visible"},
        {"expect dialog/ok_btn disabled", true, ""},
        {"expect dialog/ok_btn enabled", false, "is not enabled"},
        {"expect dialog/ok_btn selected", false, "no check box"},
        {"expect dialog/ok_btn shiny", false, "usage"},
        {"expect dialog/nothing visible", false, "no node"},
        {"expect-absent dialog/gone_btn", true, ""},
        {"expect-absent dialog/nothing", true, ""},
        {"expect-absent dialog/title", false, "is shown"},
        {"open no.such.Module", false, "no module \"no.such.Module\" is registered"},
    };
    for (const auto& c : cases) {
        const auto r = run(c.line, c.passes);
        if (!c.passes) {
            // Read with a default, because indexing a const JSON object by a key it lacks is
            // undefined; a missing error then shows up as a failed check.
            EXPECT_NE(r.value("error", "").find(c.error), std::string::npos) << c.line << " -> " << r;
        }
    }
}

TEST_F(HeadlessDriverTest, LogExpectSeesEveryLineSinceTheDriverStarted) {
    std::ostringstream out;
    // Made before the driver, so this is the log sink the driver finds in place and has to pass
    // lines on to.
    engine::LogCapture captured;
    {
        // The inner block ends the driver's life before the checks below, which need the sink to
        // be given back.
        app::HeadlessDriver driver(out);
        engine::cclog("sim plaza: sms code 123456 for 13800000000");
        EXPECT_TRUE(driver.execute("log-expect sms code 123456"));
        EXPECT_FALSE(driver.execute("log-expect sms code 654321"));
        // Without a text to look for the command fails, rather than matching any line.
        EXPECT_FALSE(driver.execute("log-expect"));
    }
    EXPECT_TRUE(captured.contains("sms code 123456")) << "lines still reach the sink the driver found";
    engine::cclog("after the driver");
    EXPECT_TRUE(captured.contains("after the driver")) << "the driver gave the sink back";
}
