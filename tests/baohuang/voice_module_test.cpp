#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/VoiceModule.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/event/Event.h"
#include "engine/platform/Device.h"
#include "native/Runtime.h"
#include "native/sdk/StandInVoicePlugin.h"
#include "native/table/GameTable.h"
#include "native/table/TableUser.h"

using baohuang::VoiceEventPayload;
using baohuang::VoiceLineCheck;
using baohuang::VoiceModule;
using native::sdk::PluginAnswer;
using native::sdk::StandInVoicePlugin;

namespace {

// An address on the voice service's own host, so a line with it is accepted from a seated sender.
const std::string kRec = "https://voice.vesk.local/rec/7.amr";

class VoiceModuleTest : public ::testing::Test {
protected:
    // The listener and the plug-in come before initModule, which starts the service and sets the
    // module's result listener on the plug-in in place at that moment. The sender gets chair 3, as
    // lines from unseated users are dropped.
    void SetUp() override {
        engine::Director::resetInstance();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        listener = engine::Node::create();
        scene->addChild(listener);
        baohuang::addEvent(VoiceModule::Event, listener.get(), [this](engine::EventCustom* e) {
            // The payload is copied, so the tests can read it after the event is over.
            if (auto* p = e->getUserDataAs<VoiceEventPayload>()) events.push_back(*p);
        });
        plugin = std::make_shared<StandInVoicePlugin>();
        runtime.sdkAgent().setVoicePlugin(plugin);
        table = std::make_shared<native::GameTable>(1);
        sender = std::make_shared<native::TableUser>(42);
        table->SetChair(3, sender);
        VoiceModule::initModule();
    }
    // Undoes what a test may have switched off, then runs the init without a plug-in. This cuts
    // the static module's tie to this test's objects while they still exist.
    void TearDown() override {
        VoiceModule::_ON = true;
        runtime.sdkAgent().setVoicePlugin(nullptr);
        VoiceModule::initModule();
        scene.reset();
        engine::Director::destroyInstance();
    }
    // Runs what was posted to the main loop, such as a deferred upload answer.
    void drain() { engine::MainQueue::instance().drain(); }
    // Sends a line from the seated sender. True means that the line was taken out of the chat, not
    // that it was played.
    bool chat(const std::string& text, VoiceModule::PlayCallback cb = {}) {
        return VoiceModule::handleChatMsg(text, std::move(cb), sender.get(), table.get());
    }

public:
    // Public because the last test's lambdas get a VoiceModuleTest reference, and a derived test
    // class may not reach protected members through its base type. The platform is set before the
    // runtime is built, following the order of the members.
    engine::ScopedTargetPlatform android{engine::TargetPlatform::Android};
    native::Runtime runtime;
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Node> listener;
    std::shared_ptr<StandInVoicePlugin> plugin;
    std::shared_ptr<native::GameTable> table;
    std::shared_ptr<native::TableUser> sender;
    std::vector<VoiceEventPayload> events;
};

}  // namespace

// Rejected and NotVoice differ in effect: a rejected line is swallowed, while one that is not
// voice goes on to the chat. The command is matched by case, the host is not.
TEST(VoiceLine, OnlySeatedSendersWithTheServicesHttpsAddressesArePlayed) {
    const std::vector<std::string> hosts = {"voice.vesk.local"};
    struct Case {
        const char* what;
        std::string text;
        bool seated;
        VoiceLineCheck::Kind kind;
    };
    // The limit of 512 bytes applies to the address without "/voice". Scheme, host and slash take
    // 8 + 16 + 1 = 25 bytes, so 512 - 25 letters fill it exactly. The host has to match as a
    // whole, which is why a longer name that begins with it fails.
    const Case cases[] = {
        {"a recording of the service", "/voice" + kRec, true, VoiceLineCheck::Accepted},
        {"host case does not matter", "/voicehttps://VOICE.vesk.local/rec/1.amr", true, VoiceLineCheck::Accepted},
        {"sender not seated", "/voice" + kRec, false, VoiceLineCheck::Rejected},
        {"plain http", "/voicehttp://voice.vesk.local/rec/1.amr", true, VoiceLineCheck::Rejected},
        {"another host", "/voicehttps://evil.example/rec/1.amr", true, VoiceLineCheck::Rejected},
        {"the host as a prefix", "/voicehttps://voice.vesk.local.evil.example/1", true, VoiceLineCheck::Rejected},
        {"the host as user info", "/voicehttps://voice.vesk.local@evil.example/1", true, VoiceLineCheck::Rejected},
        {"a local file", "/voicefile:///etc/passwd", true, VoiceLineCheck::Rejected},
        {"\"/voice\" alone", "/voice", true, VoiceLineCheck::Rejected},
        {"typed text after the command", "/voice hello", true, VoiceLineCheck::Rejected},
        {"exactly 512 bytes", "/voicehttps://voice.vesk.local/" + std::string(512 - 25, 'a'), true,
         VoiceLineCheck::Accepted},
        {"513 bytes", "/voicehttps://voice.vesk.local/" + std::string(513 - 25, 'a'), true, VoiceLineCheck::Rejected},
        {"shorter than the command", "/voic", true, VoiceLineCheck::NotVoice},
        {"a chat line", "hello /voice", true, VoiceLineCheck::NotVoice},
        {"the command in capitals", "/VOICE" + kRec, true, VoiceLineCheck::NotVoice},
    };
    for (const auto& c : cases) EXPECT_EQ(baohuang::checkVoiceLine(c.text, c.seated, hosts).kind, c.kind) << c.what;
    EXPECT_EQ(baohuang::checkVoiceLine("/voice" + kRec, true, {}).kind, VoiceLineCheck::Rejected)
        << "with no voice service no address is its own";
    // The address is the text after the command, unchanged.
    EXPECT_EQ(baohuang::checkVoiceLine("/voice" + kRec, true, hosts).url, kRec);
}

// The sender's chair number is looked up at this table, and the same user object has to sit there.
// An equal id is not enough, and a null sender or table counts as not seated.
TEST(VoiceLine, ASenderIsSeatedOnlyOnTheirChairOfThisTable) {
    auto table = std::make_shared<native::GameTable>(1);
    auto other = std::make_shared<native::GameTable>(2);
    auto seated = std::make_shared<native::TableUser>(1);
    auto elsewhere = std::make_shared<native::TableUser>(2);
    table->SetChair(0, seated);
    other->SetChair(1, elsewhere);
    EXPECT_TRUE(baohuang::isSeatedAt(seated.get(), table.get()));
    EXPECT_FALSE(baohuang::isSeatedAt(elsewhere.get(), table.get())) << "chair 1 here is empty";
    auto lookalike = std::make_shared<native::TableUser>(1);
    lookalike->SetChairId(0);
    EXPECT_FALSE(baohuang::isSeatedAt(lookalike.get(), table.get())) << "another user claiming chair 0";
    EXPECT_FALSE(baohuang::isSeatedAt(nullptr, table.get()));
    EXPECT_FALSE(baohuang::isSeatedAt(seated.get(), nullptr));
}

// Walks through success, failure and cancel. The first answer waits on the main queue, so no event
// may arrive before drain.
TEST_F(VoiceModuleTest, ARecordingIsUploadedAndBecomesAChatLine) {
    EXPECT_EQ(plugin->serviceStarts(), 1);
    VoiceModule::startVoice();
    EXPECT_TRUE(plugin->isRecording());
    VoiceModule::stopVoice();
    EXPECT_TRUE(events.empty()) << "the upload answers on the main loop";
    drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].resultId, VoiceModule::kVoiceUploadSuccess);
    // The text is a finished chat line in the form that handleChatMsg accepts, so it can be sent
    // as it is.
    EXPECT_EQ(events[0].chat_msg, "/voicehttps://voice.vesk.local/rec/1.amr");

    // With When::Now the answer arrives inside stopVoice, so this part needs no drain.
    plugin->setUploadAnswer({VoiceModule::kVoiceUploadFail, "no network", PluginAnswer::When::Now});
    VoiceModule::startVoice();
    VoiceModule::stopVoice();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].resultId, VoiceModule::kVoiceUploadFail);
    // A failed upload reports its code but has no line to send.
    EXPECT_FALSE(events[1].chat_msg);

    VoiceModule::startVoice();
    VoiceModule::cancelVoice();
    drain();
    EXPECT_EQ(events.size(), 2u) << "a cancelled recording uploads nothing";
    EXPECT_EQ(plugin->recordCancels(), 1);
}

// Accepted and rejected lines both return true, so neither shows up as chat. The log gives the
// reason for a drop.
TEST_F(VoiceModuleTest, VoiceLinesArePlayedOrDroppedAndNeverReachTheChat) {
    EXPECT_TRUE(chat("/voice" + kRec));
    EXPECT_EQ(plugin->played(), (std::vector<std::string>{kRec}));

    engine::LogCapture log;
    EXPECT_TRUE(chat("/voicehttps://evil.example/x.amr"));
    // A null sender is treated as not seated, and the line is still taken out.
    EXPECT_TRUE(VoiceModule::handleChatMsg("/voice" + kRec, {}, nullptr, table.get()));
    EXPECT_TRUE(chat("/voice"));
    EXPECT_EQ(plugin->played().size(), 1u) << "rejected lines are not played";
    EXPECT_TRUE(log.contains("voice line dropped (host evil.example is not the voice service's)"));
    EXPECT_TRUE(log.contains("voice line dropped (sender is not seated at this table)"));

    EXPECT_FALSE(chat("hello"));
    EXPECT_FALSE(chat("/voi"));
}

TEST_F(VoiceModuleTest, BackToBackPlaysEachEndWithTheirOwnCallback) {
    // Held plays end when the test says so, which keeps two of them running at the same time.
    plugin->setPlayAnswer({VoiceModule::kVoicePlaySuccess, "done", PluginAnswer::When::Held});
    std::vector<std::string> calls;
    chat("/voice" + kRec, [&](bool ok) { calls.push_back(std::string("first ") + (ok ? "ok" : "failed")); });
    chat("/voicehttps://voice.vesk.local/rec/8.amr",
         [&](bool ok) { calls.push_back(std::string("second ") + (ok ? "ok" : "failed")); });
    EXPECT_EQ(VoiceModule::getPlayingCount(), 2);
    // The ids stand in the order of the requests, so held[0] belongs to the first line. Each
    // result must find its callback by this id.
    const auto held = plugin->heldPlays();
    ASSERT_EQ(held.size(), 2u);

    plugin->finishPlay(held[0]);
    EXPECT_EQ(calls, (std::vector<std::string>{"first ok"}));
    EXPECT_FALSE(VoiceModule::isAllVoicePlayFinished());
    EXPECT_EQ(VoiceModule::getPlayingCount(), 1);

    // A failed play also ends: it runs its callback with false and lowers the count from 1 to 0.
    plugin->finishPlay(held[1], VoiceModule::kVoicePlayFail);
    EXPECT_EQ(calls, (std::vector<std::string>{"first ok", "second failed"}));
    EXPECT_TRUE(VoiceModule::isAllVoicePlayFinished());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].resultId, VoiceModule::kVoicePlayFail);

    // A repeated result for an ended id finds no callback and must not lower the count again.
    plugin->report(VoiceModule::kVoicePlaySuccess, "again", held[1]);
    EXPECT_EQ(calls.size(), 2u) << "a play ends once";
    EXPECT_EQ(VoiceModule::getPlayingCount(), 0);
}

// The result arrives while the play request is still running. The callback and the count therefore
// have to be recorded before the plug-in is called, or this result would find nothing to end.
TEST_F(VoiceModuleTest, APlayThatEndsInsideTheRequestStillCallsBackOnce) {
    plugin->setPlayAnswer({VoiceModule::kVoicePlaySuccess, "done", PluginAnswer::When::Now});
    int calls = 0;
    chat("/voice" + kRec, [&](bool) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(VoiceModule::getPlayingCount(), 0);
}

TEST_F(VoiceModuleTest, ResultsFromBeforeTheLastInitAreIgnored) {
    plugin->setPlayAnswer({VoiceModule::kVoicePlaySuccess, "done", PluginAnswer::When::Held});
    int calls = 0;
    chat("/voice" + kRec, [&](bool) { ++calls; });
    // Kept so that the play can be ended after the next init, when its result is out of date.
    const int old = plugin->heldPlays().at(0);

    // The init forgets running plays without calling them back. The late result then gives neither
    // a callback nor an event, and the count stays at 0.
    VoiceModule::initModule();
    EXPECT_EQ(plugin->serviceStarts(), 2);
    // Once in SetUp and once here: each init sets the listener again.
    EXPECT_EQ(plugin->listenerSets(), 2);
    plugin->finishPlay(old);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(VoiceModule::getPlayingCount(), 0) << "never below zero";
    EXPECT_TRUE(VoiceModule::isAllVoicePlayFinished());
    EXPECT_TRUE(events.empty());

    // A plug-in replaced at the init: its late results are stale too.
    auto first = plugin;
    plugin = std::make_shared<StandInVoicePlugin>();
    runtime.sdkAgent().setVoicePlugin(plugin);
    VoiceModule::initModule();
    // The old plug-in, kept alive by first, still reports through the listener of the earlier
    // init. The module has to tell this from the present one.
    first->report(VoiceModule::kVoiceUploadSuccess, "late");
    EXPECT_TRUE(events.empty());
}

// Each of the seven codes becomes one event. No play is running, so none of them may move the
// count.
TEST_F(VoiceModuleTest, OtherResultsArePassedOnAndChangeNothing) {
    for (int code : {0, 1, 2, 3, 4, 5, 90000}) plugin->report(code, "note");
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events.back().resultId, VoiceModule::kVoiceExtension);
    EXPECT_EQ(VoiceModule::getPlayingCount(), 0);
}

TEST_F(VoiceModuleTest, WithoutAPluginVoiceLinesAreTakenOutAndNothingPlays) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture and get the test passed
        // in.
        void (*set)(VoiceModuleTest&);
    };
    const Case cases[] = {
        {"switched off", [](VoiceModuleTest&) { VoiceModule::_ON = false; }},
        {"windows build", [](VoiceModuleTest&) { engine::Device::setTargetPlatform(engine::TargetPlatform::Windows); }},
        {"no voice plug-in", [](VoiceModuleTest& t) { t.runtime.sdkAgent().setVoicePlugin(nullptr); }},
    };
    for (const auto& c : cases) {
        c.set(*this);
        // The change takes effect through a new init, as at a real start.
        VoiceModule::initModule();
        EXPECT_FALSE(VoiceModule::getUrl()) << c.what;
        VoiceModule::startVoice();
        EXPECT_FALSE(plugin->isRecording()) << c.what;
        // The line is still taken out of the chat although nothing can play it, so players do not
        // see a raw address.
        EXPECT_TRUE(chat("/voice" + kRec)) << c.what;
        EXPECT_TRUE(plugin->played().empty()) << c.what;
        EXPECT_EQ(VoiceModule::getPlayingCount(), 0) << c.what;
        // Puts back all three settings whichever one the case changed, so the next case differs
        // from the normal state in one point.
        VoiceModule::_ON = true;
        engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
        runtime.sdkAgent().setVoicePlugin(plugin);
    }
}
