/*
 * Checks the hall's audio manager, its data manager and the order in which the hall context builds
 * its globals. The audio tests call the manager and read what reached the fixture's audio double,
 * apart from one that puts EngineAudioBackend on the real engine audio. The data tests give the
 * manager a factory for fake daemons, so that creating, connecting and resetting show up as names
 * and counters. The last test also destroys the context early, to see how the accessors behave
 * without one.
 */
#include <gtest/gtest.h>

#include "HallFixture.h"
#include "engine/audio/AudioEngine.h"
#include "hall/services/EngineServices.h"
#include "hall/uibehave_3/core/VeskAppHelper.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "native/Defines.h"
#include "native/Records.h"
#include "native/Runtime.h"

namespace hall::test {
namespace {

class AudioTest : public HallFixture {};

TEST_F(AudioTest, FirstStartDefaultsAndPreloads) {
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(audio().effectsVolume, 0.9f);
    EXPECT_EQ(audio().preloadedMusic, std::vector<std::string>{"sound/bgm.mp3"});
    EXPECT_EQ(audio().preloadedEffects.size(), 3u);
    EXPECT_TRUE(theAudioMgr().getBGMSwitch());
}

TEST_F(AudioTest, EffectsOffPlaysNothing) {
    // The click, the named effect and the looping sound all go through the effects list, so this
    // one switch must silence the three of them.
    theAudioMgr().setEffectSwitch(false);
    theAudioMgr().playClick();
    theAudioMgr().playEffect("x.mp3");
    theAudioMgr().playMusic("sound/lottery.mp3", true);
    EXPECT_TRUE(audio().effects.empty());
    // Changing the switch has to reach the stored settings, which shows as at least one flush.
    EXPECT_GT(services().flushCount(), 0);
}

TEST_F(AudioTest, LoopReplacesAndStopForgets) {
    auto& a = theAudioMgr();
    a.playMusic("sound/lottery.mp3", true);
    // Playing the same file in a loop again starts a second effect and stops the first, so two
    // copies do not sound together.
    a.playMusic("sound/lottery.mp3", true);
    ASSERT_EQ(audio().effects.size(), 2u);
    EXPECT_FALSE(audio().effects[0].playing);  // the replaced loop is stopped
    a.stopMusic("sound/lottery.mp3");
    EXPECT_FALSE(audio().effects[1].playing);
    // A sound that does not loop is not remembered by name, so the later stopMusic has nothing to
    // act on.
    a.playMusic("sound/lottery.mp3", false);  // only true loops
    EXPECT_FALSE(audio().effects[2].loop);
    // Set by hand, so that a wrong stop would show as a change to false.
    audio().effects[2].playing = true;
    a.stopMusic("sound/lottery.mp3");  // nothing remembered any more
    EXPECT_TRUE(audio().effects[2].playing);
}

TEST_F(AudioTest, BgmStartedFollowsTheSwitch) {
    auto& a = theAudioMgr();
    a.setBGMSwitch(false);
    // With the switch off the request is dropped: nothing plays and the music does not count as
    // started.
    a.playBGM();
    EXPECT_FALSE(audio().musicPlaying);
    EXPECT_FALSE(a.isBGMStarted());
    // Turning the switch on starts the music by itself, without another playBGM call.
    a.setBGMSwitch(true);
    EXPECT_TRUE(a.isBGMStarted());
}

// The card table plays its music on the engine directly; the hall's backend
// must still see it to bring it back after the background.
TEST(EngineAudio, TheBackendSeesMusicPlayedPastIt) {
    // The engine audio is one object for the process. It is destroyed at both ends so that no
    // music carries over from or into another test.
    engine::AudioEngine::destroyInstance();
    auto& engineAudio = engine::AudioEngine::getInstance();
    EngineAudioBackend backend;
    EXPECT_EQ(backend.playingMusic(), "");
    engineAudio.playBackgroundMusic("baohuang/sound/table.mp3", true);
    EXPECT_EQ(backend.playingMusic(), "baohuang/sound/table.mp3");
    EXPECT_TRUE(backend.isMusicLooped());
    engineAudio.pauseBackgroundMusic();
    // Paused music reads as an empty name, the same as no music.
    EXPECT_EQ(backend.playingMusic(), "");
    engineAudio.resumeBackgroundMusic();
    engineAudio.stopBackgroundMusic();
    EXPECT_EQ(backend.playingMusic(), "");
    // Stopping clears the loop flag as well, so the loop of the old music is not taken for that of
    // the next.
    EXPECT_FALSE(backend.isMusicLooped());
    engineAudio.playBackgroundMusic("once.mp3", false);
    EXPECT_FALSE(backend.isMusicLooped());
    engine::AudioEngine::destroyInstance();
}

TEST_F(AudioTest, SecondInitKeepsTheCache) {
    auto& a = theAudioMgr();
    // This stored value comes after the context's own init. A second init must not read it, so the
    // volume stays at the 50 already held.
    services().setIntegerForKey("sound-bg", 10);
    a.init();
    EXPECT_EQ(a.bgmVolume(), 50);
    a.setBGMVolume(100);
    // The manager counts volume from 0 to 100 and the backend from 0 to 1, so 100 arrives as 1.0.
    EXPECT_FLOAT_EQ(audio().musicVolume, 1.0f);
}

std::shared_ptr<native::RoomInfo> room(int scoreType, int id) {
    auto r = std::make_shared<native::RoomInfo>();
    r->scoreType = scoreType;
    r->id = id;
    return r;
}

std::shared_ptr<native::GameTreeNode> node(const std::string& name, int sort) {
    auto n = std::make_shared<native::GameTreeNode>();
    n->name = name;
    n->sort = sort;
    return n;
}

// A daemon without a session: it keeps the name and sort it was given and counts connects and
// resets, so a test can tell one call from two.
struct FakeDaemon : MatchRoomDaemonBase {
    explicit FakeDaemon(int64_t id) : id(id) {}
    int64_t id;
    std::string name;
    int sort = 0;
    int connects = 0;
    int64_t roomId() const override { return id; }
    void setMatchName(const std::string& n) override { name = n; }
    void setSort(int s) override { sort = s; }
    void connect() override { ++connects; }
    // Answers that there is no match timer, so no time has to be made up.
    std::optional<std::string> getMatchTimer() const override { return std::nullopt; }
    void addMatchTimer() override {}
    void reset() override { ++resets; }
    int resets = 0;
};

class DataTest : public HallFixture {};

TEST_F(DataTest, DaemonsAreMadeOncePerMatchRoom) {
    auto& d = theHallDataMgr();
    const int match = native::ScoreType::MATCH;
    d.setDaemonFactory([](std::shared_ptr<native::RoomInfo> r) { return std::make_shared<FakeDaemon>(r->GetId()); });
    // Five calls leave two daemons. The second room 7 is a repeat and changes neither name nor
    // sort, the WEALTH room is not a match room, and the null room is ignored. Room 9 has no tree
    // node but still gets a daemon, with sort -1.
    d.addMatchRoomDaemon(room(match, 7), node("m", 4));
    d.addMatchRoomDaemon(room(match, 7), node("other", 9));
    d.addMatchRoomDaemon(room(native::ScoreType::WEALTH, 8), nullptr);
    d.addMatchRoomDaemon(nullptr, nullptr);
    d.addMatchRoomDaemon(room(match, 9), nullptr);
    ASSERT_EQ(d.matchRoomDaemonList.size(), 2u);
    // The static cast holds because the factory above makes nothing but FakeDaemon objects.
    auto first = std::static_pointer_cast<FakeDaemon>(d.matchRoomDaemonList[0]);
    EXPECT_EQ(first->name, "m");
    EXPECT_EQ(first->sort, 4);
    EXPECT_EQ(std::static_pointer_cast<FakeDaemon>(d.matchRoomDaemonList[1])->sort, -1);

    // Room 123 has no daemon and is passed over; the signed list is emptied all the same.
    d.matchRoomsSigned = {9, 123};
    d.loadMatchRoomSigned();
    EXPECT_TRUE(d.matchRoomsSigned.empty());
    // Keeps its own shared pointer, so the counters can still be read after clean() drops the
    // daemons. Indexing the map would insert a null for an unknown id, but room 9 was added above.
    auto nine = std::static_pointer_cast<FakeDaemon>(d.matchRoomDaemonMap[9]);
    EXPECT_EQ(nine->connects, 1);
    EXPECT_TRUE(nine->_isReConnect && nine->_isRestartApp);

    // A login forgets the daemons; each is reset so its session closes.
    d.clean();
    EXPECT_TRUE(d.matchRoomDaemonList.empty() && d.matchRoomDaemonMap.empty());
    EXPECT_EQ(nine->resets, 1);
    EXPECT_EQ(first->resets, 1);
}

TEST_F(DataTest, CleanKeepsTheRunWideFields) {
    auto& d = theHallDataMgr();
    // The first two fields must survive clean(); the mail count, last room and main games set
    // after them must not.
    d.autoEnterGameBox = true;
    d.updateJson = {{"v", 1}};
    d.mailCount = 4;
    d.lastRoom = {225, "node"};
    d.hallMainGame.push_back(1);
    d.clean();
    EXPECT_EQ(d.autoEnterGameBox, true);
    EXPECT_EQ(d.updateJson["v"], 1);
    EXPECT_EQ(d.mailCount, 0);
    EXPECT_TRUE(d.lastRoom.empty());
    EXPECT_TRUE(d.hallMainGame.empty());
    EXPECT_TRUE(d.inviteCodeInfo.is_null());
}

TEST_F(DataTest, ContextCreatesTheGlobalsInStartUpOrder) {
    // The whole log is compared, so adding, removing or moving a start-up step means changing this
    // list too. An init or regist step comes right after the object it belongs to.
    const std::vector<std::string> order{"theAppDelegateBase",
                                         "thePlazaSession",
                                         "theConfigMgr",
                                         "theVeskApiClientLua",
                                         "theVeskApiRequestLua",
                                         "theVeskClientLogic",
                                         "theHallDataMgr",
                                         "theAudioMgr",
                                         "theAudioMgr.init",
                                         "theHallEventMgr",
                                         "theHallEventMgr.registPlazaHandler",
                                         "theVeskAppHelper",
                                         "thePayEventMgr",
                                         "ToastLayer",
                                         "AppShare"};
    EXPECT_EQ(_ctx->startupLog(), order);
    EXPECT_EQ(VeskClientLogic::current(), &_ctx->clientLogic());
    EXPECT_EQ(VeskAppHelper::current(), &_ctx->appHelper());
    EXPECT_EQ(PayEventMgr::current(), &_ctx->payEventMgr());
    const HallEventMgr::Hooks& hooks = theHallEventMgr().hooks();
    EXPECT_TRUE(hooks.startPlazaSysMsgTimer && hooks.stopPlazaSysMsgTimer && hooks.checkUpdateGame && hooks.showToast);
    EXPECT_TRUE(theHallEventMgr().plazaHandlersRegistered());
    // The real native objects, with the bridge's handlers on them.
    EXPECT_EQ(&thePlazaSession(), &native::theGameAppRuntime().GetPlazaSession());
    EXPECT_EQ(&theAppDelegateBase(), &native::AppDelegateBase::getInstance());
    EXPECT_TRUE(thePlazaSession().HasScriptHandler(native::PlazaSession::EVENT_LOGIN_SUCCESS));
    EXPECT_TRUE(theAppDelegateBase().hasConnection("Hall:AppWillClose"));
    // One context at a time: a second one throws while the first is alive.
    EXPECT_THROW(HallContext second, std::logic_error);
    // Without a context the two kinds of access differ: theHallEventMgr() throws, while the
    // current() calls give null, so their callers have to test the result.
    _ctx.reset();
    EXPECT_THROW(theHallEventMgr(), std::logic_error);
    EXPECT_EQ(VeskClientLogic::current(), nullptr);
    EXPECT_EQ(VeskAppHelper::current(), nullptr);
    EXPECT_EQ(PayEventMgr::current(), nullptr);
}

}  // namespace
}  // namespace hall::test
