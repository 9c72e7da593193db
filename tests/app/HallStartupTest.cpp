/*
 * Runs the hall's start-up against a simulated web API and a simulated plaza, and checks what it
 * leaves behind. Tests go in by two doors: start(), after which `r` holds the servers, the context
 * and any error text, and app::runHall, which takes arguments and streams and answers an exit
 * status. Hall events are gathered by listen(), and pump() waits for a condition, so a test
 * listens before it sends the request that causes the event. Other tests move the director's clock
 * by hand with step(), and so need no real waiting.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "app/HallMain.h"
#include "app/HallStartup.h"
#include "app/HeadlessDriver.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/Config.h"
#include "native/Runtime.h"
#include "native/sdk/StandInPlugins.h"
#include "native/sim/SimPlaza.h"
#include "native/table/GameFrame.h"
#include "native/sim/webapi/WebApiServer.h"
#include "support/AppStartTest.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The start-up without a module (its first scene, say) for a scope.
using WithoutModule = engine::ScopedModuleAbsence;

// Each test runs the start-up with its own data folder and director.
class StartupTest : public apptest::AppStartTest {
protected:
    StartupTest() : AppStartTest("vesk_app_") {}
    // Keeps each firing of the event with its id and a copy of its arguments, so a test can look
    // at them after the firing is over. The handler writes into this fixture.
    void listen(int eventId) {
        hall::theHallEventMgr().registerUiHandler(eventId, _owner, [this, eventId](const hall::HallEventArgs& a) {
            events.push_back({eventId, a});
        });
    }
    struct Posted {
        int id;
        hall::HallEventArgs args;
    };

    // In order of arrival. A test that waits more than once has to clear it between the waits.
    std::vector<Posted> events;
    // Only a token under which the handlers are registered; the number in it is not read.
    std::shared_ptr<int> _owner = std::make_shared<int>(0);
};

TEST_F(StartupTest, WithoutALoginSceneTheErrorIsTrappedAndTheGlobalsStay) {
    // Must stand before start(): the scene is missing only while this object lives.
    WithoutModule noLogin("hall.uibehave_3.ui.LoginScene");
    // The capture also has to exist before the start, or the line about the login scene would be
    // missed.
    engine::LogCapture log;
    start();
    // An assertion that stops the test, because r.context is followed further down.
    ASSERT_TRUE(r.context);
    EXPECT_FALSE(r.loginSceneShown);
    EXPECT_NE(r.error.find("hall.uibehave_3.ui.LoginScene"), std::string::npos);
    EXPECT_TRUE(log.contains("error while making the login scene"));
    EXPECT_TRUE(hall::theHallEventMgr().plazaHandlersRegistered());
    // The first entry of the start-up log shows that the globals were set up although the scene
    // failed later.
    EXPECT_EQ(r.context->startupLog().front(), "theAppDelegateBase");
}

TEST_F(StartupTest, TheLoginSceneReplacesTheRunningScene) {
    // Declared before the module because the factory writes to it by reference; it is therefore
    // destroyed after the module is gone.
    std::shared_ptr<engine::Scene> made;
    engine::ScopedModule m(
        "hall.uibehave_3.ui.LoginScene",
        std::function<std::shared_ptr<engine::Scene>(const engine::ModuleArgs&)>([&](const engine::ModuleArgs& a) {
            EXPECT_TRUE(a.empty()) << "a normal start passes no argument";
            // Stores and returns the same pointer, so the comparison with the running scene below
            // is one of identity, not of two similar scenes.
            return made = engine::Scene::create();
        }));
    start();
    EXPECT_TRUE(r.loginSceneShown);
    ASSERT_TRUE(made);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), made);
}

TEST_F(StartupTest, TheSimulatedServersStartAndTheConfigurationPointsAtTheLoopbackWebApi) {
    start();
    ASSERT_TRUE(r.webApi);
    ASSERT_TRUE(r.plaza);
    EXPECT_TRUE(r.plaza->loaded());
    EXPECT_EQ(r.apiBase, r.webApi->baseUrl());
    // rfind with position 0 can match only at the start, so this is a test for a prefix. The port
    // follows it and is checked only for not being 0.
    EXPECT_EQ(r.apiBase.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_NE(r.webApi->port(), 0);
    native::ConfigMgr& cfg = native::Runtime::current()->configMgr();
    EXPECT_EQ(cfg.GetUrl(hall::ConfigUrlIndex::CONFIG_URL_API_DOMAIN, true), r.apiBase);
    // The names between dollar signs are expected back as they stand: only the front of the
    // address is replaced by the simulated API's base.
    EXPECT_EQ(cfg.GetUrl(hall::ConfigUrlIndex::CONFIG_URL_AUTOUPDATE_CHECK, true),
              r.apiBase + "/update/check?version=$appversion$&app=$app$&channel=$channel$&percentile=$percentile$");
    EXPECT_EQ(native::Runtime::current()->plazaServer(), static_cast<native::PlazaServer*>(r.plaza.get()));
    // The signature constant the hall sends is the one the simulated world checks.
    const std::string res = app::defaultSearchPaths().front();
    // Both sides are read again from the resource folder, the client's constant from the ini file
    // and the server's from the world file, so a change to just one of them fails here.
    native::Config pub;
    std::ifstream in(res + "/config/config.ini");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(pub.LoadText(text.str()));
    const auto world = sim::WebApiServer::loadWorld(res + "/sim/webapi/world.json");
    ASSERT_TRUE(world);
    EXPECT_EQ(pub.GetStringDefault("Public.WebApiSignConstant", ""), world->value("signConstant", std::string("-")));
}

TEST_F(StartupTest, AGuestRegistrationReachesTheSimulatedWebApi) {
    start();
    listen(hall::HallEventType::EVENT_GUEST_REGISTER);
    hall::theVeskApiRequestLua().requestGuestRegister("device-key-1");
    ASSERT_TRUE(pump([&] { return !events.empty(); }));
    // Argument 0 tells whether the request succeeded and argument 1 carries the reply. The
    // assertion comes first because the reply is read as a user record afterwards.
    ASSERT_TRUE(events[0].args.get<bool>(0));
    const json data = events[0].args.get<json>(1);
    ASSERT_TRUE(data.is_object()) << data.dump();
    const auto uid = data.at("UserId").get<int64_t>();
    const json users = r.webApi->snapshot().at("users");
    // The snapshot keys its users by the id written as a decimal string, hence to_string: id 42 is
    // looked up as "42".
    ASSERT_TRUE(users.contains(std::to_string(uid)));
    // The world holds a digest of the device key, not the key itself, so the key sent is put
    // through the same digest before comparing.
    EXPECT_EQ(users.at(std::to_string(uid)).value("clientKey", ""), sim::credentialDigest("device-key-1"));
}

TEST_F(StartupTest, APlazaIssuedSessionKeyIsValidOnTheWebApi) {
    start();
    // Plaza and web API must work on one world object; that is how a key issued by the first can
    // be known to the second.
    ASSERT_EQ(r.plaza->sharedWorld(), r.world);
    native::LoginIdentity who;
    who.loginType = native::GlobalDef::LOGIN_T_GUEST;
    who.guestSerialId = "guest-serial-0001";
    r.plaza->login(who);
    // The login is answered later. The own id is 0 until then, so a nonzero id is the sign that it
    // is done.
    ASSERT_TRUE(pump([] { return native::Runtime::current()->myself().GetId() != 0; }));
    const auto& me = native::Runtime::current()->myself();
    // Asks the web API's handler directly, without a connection. A valid key gets a JSON array of
    // mails, a refused one an object with a message, and the checks below tell the two apart by
    // that.
    auto mails = [&](int64_t uid, const std::string& key) {
        const auto reply =
            r.webApi->handle("GET", "/v2/mails", {{"Uid", std::to_string(uid)}, {"Key", key}, {"AppId", "1"}});
        return json::parse(reply.body);
    };
    EXPECT_TRUE(mails(me.GetId(), me.GetSessionKey()).is_array());
    EXPECT_EQ(mails(me.GetId(), "").value("Message", ""), "Please log in again");
    // A key belongs to one user: the same valid key with the next id is refused.
    EXPECT_EQ(mails(me.GetId() + 1, me.GetSessionKey()).value("Message", ""), "Please log in again");
}

// A pay round through the stand-in plug-in: the order is created on the
// simulated web API with a plaza-issued key, the plug-in answers, and the
// saved order stays only for a result that is not final.
TEST_F(StartupTest, APayRoundThroughTheStandInPlugin) {
    using native::sdk::PluginAnswer;
    // One round: the code the plug-in answers with, and whether the saved order must still be
    // there afterwards.
    struct Case {
        int code;
        bool kept;
    };
    const Case cases[] = {{hall::HallConstants::kPaySuccess, false},
                          {hall::HallConstants::kPayTimeOut, true},
                          {hall::HallConstants::kPayCancel, false}};
    engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
    // The login scene would log the registered guest in on its own answer.
    engine::ScopedModule quietLogin(
        "hall.uibehave_3.ui.LoginScene",
        std::function<std::shared_ptr<engine::Scene>(const engine::ModuleArgs&)>(
            [](const engine::ModuleArgs&) { return engine::Scene::create(); }));
    start();
    native::Runtime& rt = *native::Runtime::current();
    rt.configMgr().setAppFacts(1, 225, "vesk", 0, false, true);
    listen(hall::HallEventType::EVENT_GUEST_REGISTER);
    hall::theVeskApiRequestLua().requestGuestRegister("device-pay");
    ASSERT_TRUE(pump([&] { return !events.empty(); }));
    const int64_t uid = events[0].args.get<json>(1).at("UserId").get<int64_t>();
    // No plaza login happens here, so the record and the key it would bring are set by hand.
    native::UserRecord u;
    u.id = uid;
    u.nickname = "payer";
    rt.myself().setRecord(u);
    rt.myself().setSessionKey("plaza-key-1");
    // The web API gets the same key as the client above, for the same user id. With differing keys
    // the order request would not belong to a logged-in user.
    r.webApi->setSessionKey(uid, "plaza-key-1");

    // Held here as well as by the agent, because the test sets the plug-in's answers and reads its
    // payments.
    auto plugin = std::make_shared<native::sdk::StandInPaymentPlugin>("Alipay");
    rt.sdkAgent().addPaymentPlugin("a", plugin);
    listen(hall::HallEventType::EVENT_IAP_PLUGIN_CALL_BACK);
    size_t round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Without this the second round would end its wait at once on the first round's event and
        // check the old code.
        events.clear();
        // Set before the payment, since the plug-in answers at once.
        plugin->answers().setAnswer({c.code, "answer", PluginAnswer::When::Now});
        hall::thePayEventMgr().payInPlugin({{"id", 1}, {"name", "6"}, {"price", 6}}, plugin);
        ASSERT_TRUE(pump([&] { return !events.empty(); }));
        ++round;
        EXPECT_EQ(events[0].args.get<int>(0), c.code);
        // The plug-in's list grows over the rounds, so its length must equal the round number, and
        // back() is the payment just made.
        ASSERT_EQ(plugin->payments().size(), round);
        EXPECT_EQ(plugin->payments().back().at("OrderId").rfind("SIM", 0), 0u);
        // A kept order means the saved text is not empty. The cancelled round follows the
        // timed-out one, so it also shows that the order kept by the round before does not stay
        // behind.
        EXPECT_EQ(r.context->configMgr().loadPayOrderInfoJson().empty(), !c.kept);
    }
    // An order is created on the server in each round, whatever the plug-in answers: three rounds
    // leave three orders, the cancelled one included.
    const json orders = r.webApi->snapshot().at("users").at(std::to_string(uid)).at("web").at("Orders");
    EXPECT_EQ(orders.size(), round);
}

TEST_F(StartupTest, ThePlazaSystemMessagesReachTheRotation) {
    start();
    listen(hall::HallEventType::EVENT_PLAZA_MESSAGE);
    native::PlazaSysMsg now, later, over;
    now.content = "now";
    now.repeatTimes = 1;
    // A range is written as start~end, and either side may be left out. A bare "~" is open on both
    // sides, the next message starts far in the future, and the last one has already ended.
    now.validTimeRange.Parse("~", false);
    later.content = "later";
    later.validTimeRange.Parse("2999-01-01 00:00:00~", false);
    over.content = "over";
    over.validTimeRange.Parse("~2000-01-01 00:00:00", false);
    native::Runtime& rt = *native::Runtime::current();
    rt.objectMgr().setPlazaSysMsgs({now, later, over});
    // The messages are put in place first, and then the event is fired by hand, so the handler
    // finds them.
    rt.fire(rt.plazaSession(), native::PlazaSession::EVENT_PLAZA_SYS_MSGS);
    // A reference into the hall's own data, so the counts below are read before any step lets the
    // rotation play a message.
    const json& list = r.context->hallDataMgr().plazaSysMessage;
    ASSERT_EQ(list.size(), 2u);  // the one whose time is over is dropped
    for (const json& m : list) {
        native::TimeRange range;
        // The range is kept as text, so it must parse again when the rotation needs it.
        EXPECT_TRUE(range.Parse(m.at("validTimeRange").get<std::string>(), false)) << m.dump();
        EXPECT_EQ(m.at("playedTimes"), 0);
    }
    // Each step passes one second on the director's clock. The loop ends at the first message and
    // gives up after four seconds.
    for (int i = 0; i < 4 && events.empty(); ++i) engine::Director::getInstance()->step(1.0);
    ASSERT_FALSE(events.empty());
    // Argument 2 is the text. The future message is in the list too, but it must not be the one
    // played.
    EXPECT_EQ(events[0].args.get<std::string>(2), "now");
}

TEST_F(StartupTest, TheToastHookShowsAToast) {
    start();
    auto* director = engine::Director::getInstance();
    // A toast needs a scene to sit on, so one is supplied if the start left none running.
    if (!director->getRunningScene()) director->runWithScene(engine::Scene::create());
    // Runs the main loop once without letting time pass.
    director->step(0);
    hall::theHallEventMgr().hooks().showToast("hello", 2);
    int toasts = 0;
    // Looks only at the scene's direct children, where the toast is expected, and wants exactly
    // one.
    for (const auto& c : director->getRunningScene()->getChildren())
        if (dynamic_cast<hall::ToastLayer*>(c.get())) ++toasts;
    EXPECT_EQ(toasts, 1);
}

// One command line, the exit status it must give, and a piece of text expected on each stream. A
// text left empty asks for nothing, because it is found in any output. Status 2 is a command line
// that is refused and 0 a run that went through; the tests further down show 1 for a run that
// fails.
struct RunCase {
    std::vector<std::string> args;
    int rc;
    std::string inErr;
    std::string inOut;
};

TEST_F(StartupTest, TheCommandLine) {
    // Without --headless the hall opens a window where there is a display;
    // these cases are about the command line, so they run without one.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const std::string data = "--data-dir=" + _dir.string();
    const std::string folder = _dir.string();
    // The seed cases stand at the edges of an unsigned 64-bit number: 18446744073709551615 is the
    // largest and is taken, one more is refused. "-1" and "0x10" are refused as well, although the
    // C library's conversions can accept such forms. Options appear both as two arguments and
    // joined by an equals sign, and both forms must complain about a missing value.
    const RunCase cases[] = {
        {{"--api", "http://example.com"}, 2, "must be https://", ""},
        {{"--api"}, 2, "--api needs a value", ""},
        {{"--bogus"}, 2, "unknown argument \"--bogus\"\nusage: vesk-hall [--headless]", ""},
        {{"-x", data}, 2, "usage: vesk-hall", ""},
        {{"--data-dir"}, 2, "", ""},
        {{"--headless", "--script", "/nonexistent/script"}, 2, "cannot read script /nonexistent/script: No such file",
         ""},
        {{data, "--headless", "--script", folder}, 2, "cannot read script " + folder + ": it is a folder", ""},
        {{data}, 0, "", "\"simulated\":true"},
        {{data, "--api", "https://api.example.com"}, 0, "", "\"api\":\"https://api.example.com\""},
        {{data, "--headless"}, 0, "\"status\":\"started\"", "\"cmd\":\"dump\""},
        {{data, "--headless"}, 0, "\"loginScene\":true", "\"name\":\"login_ui\""},
        {{"--seed"}, 2, "--seed needs a value", ""},
        {{"--seed", "-1"}, 2, "--seed needs a whole number from 0 to 18446744073709551615, not \"-1\"", ""},
        {{"--seed=0x10"}, 2, "not \"0x10\"", ""},
        {{"--seed", "18446744073709551616"}, 2, "not \"18446744073709551616\"", ""},
        {{data, "--headless", "--seed", "18446744073709551615"}, 0, "\"status\":\"started\"", "\"cmd\":\"dump\""},
        {{"--screenshot="}, 2, "--screenshot needs a value", ""},
        {{"--script="}, 2, "--script needs a value", ""},
        {{data, "--headless", "--screenshot=" + (_dir / "shot.png").string()}, 0, "\"status\":\"started\"", ""},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // One command is on offer to each case; a refused command line must return its status
        // whether or not anything could be read.
        std::istringstream in("dump\n");
        std::ostringstream out, err;
        EXPECT_EQ(app::runHall(c.args, in, out, err), c.rc);
        // Only a part is compared, so the rest of the output may change; the whole stream is
        // printed when the part is not found.
        EXPECT_NE(err.str().find(c.inErr), std::string::npos) << err.str();
        EXPECT_NE(out.str().find(c.inOut), std::string::npos) << out.str();
        // The director is shared by the whole process. Without the reset the next case would begin
        // with the scene of this one.
        engine::Director::resetInstance();
    }
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    // Written by the last case of the table, so it can be checked only after the loop.
    EXPECT_TRUE(fs::is_regular_file(_dir / "shot.png"));
}

// Without HOME, and without a folder named by option or setting, there is no
// private place for the accounts and the secret key: the start stops and
// says what to give, and nothing is written anywhere.
TEST_F(StartupTest, WithoutAHomeOrADataFolderTheStartStops) {
    // Copied into a string at once, because the pointer from getenv need not stay valid when the
    // environment changes.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // After the variables are removed, `xdg` serves only to tell whether the setting existed; the
    // text put back comes from this copy.
    const std::string xdgSaved = xdg ? xdg : "";
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("VESK_DATA_DIR");
    // Drops the present instance, so that the run makes a new one under the changed environment.
    engine::FileUtils::destroyInstance();
    std::istringstream in("dump\n");
    std::ostringstream out, err;
    // Status 1 and not 2: the command line itself is in order, but the start cannot go on.
    EXPECT_EQ(app::runHall({"--headless"}, in, out, err), 1);
    EXPECT_NE(err.str().find("vesk-hall: no data folder: HOME is not set; give --data-dir DIR or set VESK_DATA_DIR"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(out.str(), "");
    // A direct write must be refused too, even one that names a full path.
    EXPECT_FALSE(engine::FileUtils::getInstance().writeStringToFile("x", "/tmp/vesk-hall/x"));
    if (!home.empty()) ::setenv("HOME", home.c_str(), 1);
    if (xdg) ::setenv("XDG_DATA_HOME", xdgSaved.c_str(), 1);
    // Done after the variables are back, so the next instance is made under the restored
    // environment.
    engine::FileUtils::destroyInstance();
}

// Lines of a stream's text.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line break adds no empty entry: "a\nb\n" gives two lines and an empty text none. The
    // tests that count lines rely on this.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(StartupTest, HelpListsEveryOptionAndDriverCommandAndVersionIsTheProjects) {
    // Holds no commands: help and version must be answered from the arguments alone.
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(app::runHall({"--help"}, in, out, err), 0);
    EXPECT_EQ(err.str(), "");
    const std::string help = out.str();
    EXPECT_EQ(help.rfind("usage: vesk-hall", 0), 0u) << help;
    for (const char* opt : {"--headless", "--script FILE", "--api URL", "--data-dir DIR", "--version", "--help",
                            "VESK_DATA_DIR", "XDG_DATA_HOME", "exit status"})
        EXPECT_NE(help.find(opt), std::string::npos) << opt;
    // The blanks on both sides make the whole usage text match, so a command whose name only
    // begins another one's is not taken as listed.
    for (const auto& c : app::HeadlessDriver::commandHelp())
        EXPECT_NE(help.find("  " + std::string(c.usage) + " "), std::string::npos) << c.usage;
    for (const std::string& line : linesOf(help)) EXPECT_LE(line.size(), 120u) << line;

    // The version is the one the CMake project declares.
    std::ifstream cmake(std::string(VESK_SOURCE_DIR "/CMakeLists.txt"));
    std::stringstream text;
    text << cmake.rdbuf();
    std::smatch m;
    // The match results point into the searched string, so it needs a name and must live as long
    // as `m` is used.
    const std::string lists = text.str();
    // The group takes the digits and dots after VERSION: from "project(vesk_hall VERSION 1.2.3" it
    // would take 1.2.3.
    ASSERT_TRUE(std::regex_search(lists, m, std::regex(R"(project\(vesk_hall\s+VERSION\s+([0-9.]+))")));
    std::ostringstream vout, verr;
    EXPECT_EQ(app::runHall({"--version"}, in, vout, verr), 0);
    EXPECT_EQ(vout.str(), "vesk-hall " + m[1].str() + "\n");
    EXPECT_EQ(verr.str(), "");

    // The started shell gives the same version to the login screen and the
    // update check.
    start();
    EXPECT_EQ(native::Runtime::current()->appDelegate().getVersion(), m[1].str());
}

// A data folder that cannot be made or written stops the start-up with one
// line that names it, before anything would be lost in it.
TEST_F(StartupTest, AnUnwritableDataFolderStopsTheStartUp) {
    // A plain file stands where a parent folder is needed. This fails for every user, while a
    // folder without write permission would not stop root.
    const fs::path file = _dir / "a-file";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // run.
    std::ofstream(file) << "x";
    const std::string below = (file / "data").string();
    std::istringstream in("dump\n");
    std::ostringstream out, err;
    EXPECT_EQ(app::runHall({"--headless", "--data-dir", below}, in, out, err), 1);
    const auto lines = linesOf(err.str());
    ASSERT_EQ(lines.size(), 1u) << err.str();
    // Compared only up to the colon, because the reason after it is the system's own wording.
    EXPECT_EQ(lines[0].rfind("vesk-hall: cannot write to the data folder " + below + "/: ", 0), 0u) << lines[0];
    EXPECT_EQ(out.str(), "") << "no command ran";
    EXPECT_FALSE(engine::Director::getInstance()->getRunningScene());
}

// The status line names the folders the run uses; a command that needs the
// missing first scene fails with the reason, and so does the run.
TEST_F(StartupTest, TheStatusLineAndARunWithoutItsFirstScene) {
    WithoutModule noLogin("hall.uibehave_3.ui.LoginScene");
    const std::string data = "--data-dir=" + _dir.string();
    // Two commands with different needs: dump works without a first scene, the tap does not.
    std::istringstream in("dump\ntap login_btn\n");
    std::ostringstream out, err;
    EXPECT_EQ(app::runHall({data, "--headless"}, in, out, err), 1);
    const auto errLines = linesOf(err.str());
    ASSERT_GE(errLines.size(), 2u) << err.str();
    // The first line on the error stream must be the status as JSON. The command answers go to the
    // other stream, one line for each command.
    const json status = json::parse(errLines[0]);
    EXPECT_EQ(status.at("dataDir"), _dir.string() + "/");
    // canonical resolves links and relative parts and gives no closing slash, so one is added to
    // match the form in the status.
    EXPECT_EQ(status.at("resDir"), fs::canonical(app::defaultSearchPaths().front()).string() + "/");
    EXPECT_EQ(status.at("loginScene"), false);
    const auto outLines = linesOf(out.str());
    ASSERT_EQ(outLines.size(), 2u) << out.str();
    EXPECT_EQ(json::parse(outLines[0]).at("ok"), true);
    EXPECT_NE(json::parse(outLines[1]).at("error").get<std::string>().find("(no first scene: "), std::string::npos);
    EXPECT_EQ(err.str().find("vesk>"), std::string::npos) << "no prompt when the commands do not come from a terminal";
}

TEST_F(StartupTest, AtATerminalTheDriverPromptsAndAnswersHelp) {
    const std::string data = "--data-dir=" + _dir.string();
    std::istringstream in("help\n");
    std::ostringstream out, err;
    // The last argument says that the commands come from a terminal. Prompt and help text go to
    // the error stream, which leaves the output stream with the JSON answers.
    EXPECT_EQ(app::runHall({data}, in, out, err, true), 0);
    EXPECT_NE(err.str().find("help for the list"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("vesk> "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("  advance SECONDS    "), std::string::npos) << err.str();
    EXPECT_NE(out.str().find("\"cmd\":\"help\""), std::string::npos) << out.str();
}

}  // namespace

namespace {

TEST_F(StartupTest, TheSimulatedRoomsServeATableOnTheMainLoopsClock) {
    start();
    native::Runtime& rt = *native::Runtime::current();
    auto info = std::make_shared<native::RoomInfo>();
    info->id = 52803;
    auto session = rt.sessionMgr().CreateRoomSession(info);
    std::vector<int> seen;
    // The failure event is listened for as well, so a refused connection would show up in the list
    // instead of only leaving a gap.
    for (int e : {native::RoomSession::EVENT_CONNECT_SUCCESS, native::RoomSession::EVENT_CONNECT_FAILED,
                  native::RoomSession::EVENT_LOGIN_SUCCESS, native::RoomSession::USER_SITDOWN})
        session->RegisterScriptHandler(e, [&seen, e](const native::EventArgs&) { seen.push_back(e); });
    // The three requests go out in a row without waiting; one step of the main loop then has to
    // deliver their answers in the same order.
    session->Connect(0);
    session->SendGuestLogin("serial");
    session->SendSitdown(native::GameTable::INVALID_CHAIR_ID, native::GameTable::INVALID_CHAIR_ID, "");
    engine::Director::getInstance()->step(0);
    ASSERT_EQ(seen, (std::vector<int>{native::RoomSession::EVENT_CONNECT_SUCCESS, native::RoomSession::EVENT_LOGIN_SUCCESS,
                                      native::RoomSession::USER_SITDOWN}));
    // Made only after the sit-down has been answered, since the frame is expected to have its
    // table at once.
    native::GameFrame frame(session);
    ASSERT_TRUE(frame.GetTable());
    int dealt = 0;
    frame.RegisterScriptHandler(native::GameFrame::EVENT_GAME_OPCODE, [&](const native::EventArgs& a) {
        // Adds 1 for a packet with this sub-opcode and 0 for others, so further packets from the
        // table do not disturb the count.
        dealt += native::eventArg<std::shared_ptr<native::ClientPacket>>(a, 0)->GetSubOpcode() == 201;
    });
    frame.SendGetReady();
    // Five seconds pass in a single step. The simulated table runs on this clock, so the test gets
    // its answer without real waiting.
    engine::Director::getInstance()->step(5);
    EXPECT_EQ(dealt, 1);
}

}  // namespace
