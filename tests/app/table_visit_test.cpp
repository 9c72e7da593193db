/*
 * Drives a guest login, a visit to room 52803, the way back out and a second visit, with the table
 * scene replaced by a small layer that sets up the real game core. The fixture registers its scene
 * factories before the app starts; enter() then asks the room controller for the room and pumps
 * until table() finds the layer in the running scene. The test keeps the first layer alive
 * throughout, so the core and task count of both visits can be compared at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "app/HallStartup.h"
#include "baohuang/Loader.h"
#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/MainQueue.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Event.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/Config.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"
#include "support/AppStartTest.h"

namespace {

namespace fs = std::filesystem;

// What the table scene does when it is made: the core takes the room
// session, creates the client and registers its handlers; the scene hears
// the tasks the core passes on.
class TableSceneDouble : public engine::Layer {
public:
    bool init() override {
        core = baohuang::GameCore::getInstance();
        core->createInstance();
        core->bindingSingal();
        return true;
    }
    // Listening starts on entering, so a layer that is made but never entered counts no tasks.
    void onEnter() override {
        engine::Layer::onEnter();
        baohuang::addEvent(baohuang::GameEvents::E_EVENT_WEB_TASK, this, [this](engine::EventCustom*) { ++tasks; });
    }
    // Shared ownership keeps the core usable through the layer after its scene has left the
    // screen.
    std::shared_ptr<baohuang::GameCore> core;
    int tasks = 0;
};

class HallSceneDouble : public engine::Scene {};

class TableVisitTest : public apptest::AppStartTest {
protected:
    TableVisitTest() : AppStartTest("vesk_visit_") {}
    void SetUp() override {
        AppStartTest::SetUp();
        // The hall scene of the hall package is used when there is one.
        const std::string hallScene = "hall.uibehave_3.ui.HallScene";
        // With a hall scene already registered, the double stays empty and the real scene is what
        // the test returns to.
        if (!engine::ModuleRegistry::instance().exists(hallScene)) {
            _hallDouble.emplace(hallScene, std::function<std::shared_ptr<engine::Scene>(const engine::ModuleArgs&)>(
                                               [](const engine::ModuleArgs&) {
                                                   auto s = std::make_shared<HallSceneDouble>();
                                                   // make_shared only constructs the scene, so the
                                                   // factory has to run init() itself.
                                                   s->init();
                                                   return s;
                                               }));
        }
        start();
    }
    // The table counts as shown only when its layer is the sole child of the running scene. The
    // count check also keeps front() off an empty list; any other scene gives null.
    std::shared_ptr<TableSceneDouble> table() const {
        auto running = engine::Director::getInstance()->getRunningScene();
        if (!running || running->getChildrenCount() != 1) return nullptr;
        return std::dynamic_pointer_cast<TableSceneDouble>(running->getChildren().front());
    }
    // The room must already be in the object manager, since the lookup's result is passed on
    // unchecked. Null means the table did not appear while pumping.
    std::shared_ptr<TableSceneDouble> enter() {
        native::Runtime& rt = *native::Runtime::current();
        rt.roomController().EnterRoom(rt.objectMgr().GetRoom(52803));
        if (!pump([&] { return table() != nullptr; })) return nullptr;
        return table();
    }

    // Being a member, this is registered while the fixture is constructed, ahead of SetUp() and
    // start().
    engine::ScopedModule _tableScene{
        "baohuang.views.GameScene", std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>(
                                        [](const engine::ModuleArgs&) {
                                            auto s = std::make_shared<TableSceneDouble>();
                                            s->init();
                                            return s;
                                        })};
    std::optional<engine::ScopedModule> _hallDouble;
};

TEST_F(TableVisitTest, EnteringARoomStartsThePackageAndLeavingReturnsToTheHall) {
    native::Runtime& rt = *native::Runtime::current();
    native::LoginIdentity who;
    who.loginType = native::GlobalDef::LOGIN_T_GUEST;
    who.guestSerialId = "guest-serial-visit";
    r.plaza->login(who);
    // Login finishes over several pumps: both my id and the room have to arrive before enter() can
    // be used.
    ASSERT_TRUE(pump([&] { return rt.myself().GetId() != 0 && rt.objectMgr().GetRoom(52803) != nullptr; }));

    auto first = enter();
    ASSERT_TRUE(first);
    EXPECT_TRUE(rt.gameAppRuntime().IsStarted());
    ASSERT_TRUE(first->core->getClient()->GetRoomSession());
    EXPECT_EQ(first->core->getClient()->GetRoomSession()->GetId(), 52803);
    // Puts a game start through the first core, which gives the isRoundStarted() check on the
    // second core something to tell apart.
    first->core->handleGameStart({});

    // Every way out ends here: back to the hall, with the hall's sounds.
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(0.25f);
    first->core->deletIntance();
    ASSERT_TRUE(pump([&] { return !table(); }));
    EXPECT_FALSE(rt.gameAppRuntime().IsStarted());
    auto running = engine::Director::getInstance()->getRunningScene();
    ASSERT_TRUE(running);
    if (_hallDouble) {
        EXPECT_TRUE(std::dynamic_pointer_cast<HallSceneDouble>(running));
    }
    // The volume was moved to 0.25 before leaving, so 1.0 here has to come from the way out.
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance().getBackgroundMusicVolume(), 1.0f);
    first->core->deletIntance();  // the scene's close: no second exit
    EXPECT_EQ(rt.gameAppRuntime().exitRepeats(), 0);
    EXPECT_EQ(rt.callLog().find("theGameAppRuntime", "Exit").size(), 1u);

    // A second visit: one core, fresh state.
    auto second = enter();
    ASSERT_TRUE(second);
    // The first core is still held here, so its address cannot be reused and differing pointers do
    // mean a new object.
    EXPECT_NE(second->core, first->core);
    EXPECT_FALSE(second->core->isRoundStarted());
    EXPECT_FALSE(second->core->isKickedBySystem());
    hall::theHallEventMgr().send(hall::HallEventType::EVENT_TASK, true,
                                 nlohmann::json::array({{{"QuestId", 1}, {"Status", 5}}}), nlohmann::json());
    // Exactly one: a handler registered twice would count 2, and the first layer, though still
    // alive, must not hear the task.
    EXPECT_EQ(second->tasks, 1);
    EXPECT_EQ(first->tasks, 0);
}

}  // namespace
