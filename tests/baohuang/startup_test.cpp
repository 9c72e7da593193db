#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "baohuang/GameApp.h"
#include "baohuang/Loader.h"
#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/views/GameTaskMgr.h"
#include "engine/2d/Animation.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/cocostudio/Armature.h"
#include "engine/event/Event.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "hall/HallFixture.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/Runtime.h"

namespace {

using namespace baohuang;

// The table scene double: a layer that says which visit made it.
class SceneDouble : public engine::Layer {
public:
    // Counts the doubles made since SetUp set it to zero, so visit is 1 for the first start of a
    // test and 3 for the third.
    static inline int made = 0;
    int visit = ++made;
};

class StartupTest : public hall::test::HallFixture {
protected:
    void SetUp() override {
        // Callbacks queued by an earlier test must not run against the new director.
        engine::MainQueue::instance().clear();
        engine::Director::resetInstance();
        hall = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(hall);
        // One frame makes hall the running scene, so the tests can tell a start that replaced it
        // from one that did not.
        engine::Director::getInstance()->step(0);
        hall::test::HallFixture::SetUp();
        // Drops modules that an earlier test may have loaded, so the first start of this test
        // builds its own.
        vesk().release();
        SceneDouble::made = 0;
    }
    void TearDown() override {
        // Package modules go before the hall fixture and the director, while the objects they may
        // refer to still exist.
        vesk().release();
        vesk().gameInstance.reset();
        hall::test::HallFixture::TearDown();
        hall.reset();
        engine::Director::destroyInstance();
        engine::MainQueue::instance().clear();
    }
    // The start as the native runtime runs it, and the frame that shows its scene.
    void start() {
        auto main = engine::ModuleRegistry::instance().create<native::GamePackageMain>("baohuang.main");
        ASSERT_TRUE(main);
        main->run();
        // The director changes scenes on a frame, so without this step the old scene would still
        // be reported as running. No time passes.
        engine::Director::getInstance()->step(0);
    }
    std::shared_ptr<SceneDouble> table() const {
        auto running = engine::Director::getInstance()->getRunningScene();
        // A null result means that the table is not shown. The hall scene is given no children, so
        // it fails this test as well.
        if (!running || running->getChildrenCount() != 1) return nullptr;
        return std::dynamic_pointer_cast<SceneDouble>(running->getChildren().front());
    }
    size_t packagePaths() const {
        const auto paths = engine::FileUtils::getInstance().getSearchPaths();
        // Counts entries, not distinct ones, so a path added twice shows up as a larger number.
        return std::count_if(paths.begin(), paths.end(),
                             [](const std::string& p) { return p.find(kPackageFolder) != std::string::npos; });
    }

    std::shared_ptr<engine::Scene> hall;
    // Registered as a member, so the double is in place for the whole of each test, and a test can
    // still replace or remove it.
    engine::ScopedModule sceneModule{"baohuang.views.GameScene", std::function<std::shared_ptr<engine::Node>(
                                                                     const engine::ModuleArgs&)>(
                                                                     [](const engine::ModuleArgs&) {
                                                                         return std::make_shared<SceneDouble>();
                                                                     })};
};

TEST_F(StartupTest, AStartShowsTheRegisteredTableSceneInANewSceneAtSixtyFrames) {
    // The loading animation, the armature and the popup flag are set up first, because the checks
    // that the start clears them would otherwise pass without it doing anything.
    engine::AnimationCache::getInstance()->addAnimation(engine::Animation::create(), "hall.loading");
    writeRes("animation/lodingMatchTable.json",
             R"({"armatures": [{"name": "lodingMatchTable", "movements": [{"name": "play", "duration": 1}]}]})");
    // The file was written under the test's own root, so that folder must be searched before the
    // armature can be found by its relative name.
    engine::FileUtils::getInstance().addSearchPath((_root / "res").string());
    auto* armatures = engine::cocostudio::ArmatureDataManager::getInstance();
    ASSERT_TRUE(armatures->addArmatureFileInfo("animation/lodingMatchTable.json"));
    engine::FileUtils::getInstance().setPopupNotify(true);
    start();
    // Checked with ASSERT because the table is dereferenced at the end of the test.
    auto shown = table();
    ASSERT_TRUE(shown);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), hall);
    EXPECT_DOUBLE_EQ(engine::Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(vesk().gameName, "baohuang");
    EXPECT_TRUE(vesk().gameInstance);
    EXPECT_FALSE(engine::FileUtils::getInstance().isPopupNotify());
    EXPECT_FALSE(engine::AnimationCache::getInstance()->getAnimation("hall.loading"));
    EXPECT_FALSE(armatures->getArmatureData("lodingMatchTable"));
    EXPECT_TRUE(Loader::instance().loaded("baohuang.models.ViewManager"));

    // Package files: the updated ones in the writable folder first, resources
    // only, and added once however many visits there are.
    const auto paths = engine::FileUtils::getInstance().getSearchPaths();
    const std::string writable = engine::FileUtils::getInstance().getWritablePath();
    const auto updated = std::find(paths.begin(), paths.end(), writable + kPackageFolder + "/res/");
    ASSERT_NE(updated, paths.end());
    // Whatever folder the checkout or the writable folder is in, a package
    // path ends in the package's res/, never in its sources.
    const std::string folder = kPackageFolder;
    for (const auto& p : paths) {
        // The last match is taken, as a parent folder may contain the same name. What follows it
        // must be exactly /res/, so a path to the package's sources would fail.
        const auto at = p.rfind(folder);
        if (at == std::string::npos) continue;
        EXPECT_EQ(p.substr(at + folder.size()), "/res/") << p;
    }
    const size_t before = packagePaths();
    // Two more visits, making three with the one above. The path count must stay the same while
    // each visit makes a new scene.
    start();
    start();
    EXPECT_EQ(packagePaths(), before);
    EXPECT_EQ(table()->visit, 3);
}

TEST_F(StartupTest, AnErrorWhileTheTableSceneIsMadeIsLoggedAndShowsNoScene) {
    // Declared after the fixture's module and under the same name, so this throwing factory is the
    // one the start uses.
    engine::ScopedModule broken{"baohuang.views.GameScene",
                                std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>(
                                    [](const engine::ModuleArgs&) -> std::shared_ptr<engine::Node> {
                                        throw std::runtime_error("layout baohuang/ui/GameMainLayer.csb is missing");
                                    })};
    // Must exist before start(), since it is there to catch the messages logged during it.
    engine::LogCapture log;
    start();
    // Reaching this line also shows that the exception did not leave main->run().
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), hall);
    EXPECT_TRUE(log.contains("creating baohuang.views.GameScene failed: layout baohuang/ui/GameMainLayer.csb is missing"));
    EXPECT_TRUE(log.contains("baohuang: start of the table failed"));
}

TEST_F(StartupTest, WithoutATableSceneModuleTheHallStays) {
    // Takes away the double registered by the fixture, so the lookup itself fails. In the test
    // above the module was found and its factory threw.
    engine::ModuleRegistry::instance().remove("baohuang.views.GameScene");
    engine::LogCapture log;
    start();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), hall);
    EXPECT_TRUE(log.contains("module 'baohuang.views.GameScene' not found"));
}

TEST_F(StartupTest, TheNextVisitStartsWithFreshModulesAndOneCoreOnTheHallBus) {
    start();
    // Keeping this reference matters twice: the second core cannot reuse its address, so the
    // comparison below is sound, and its handlers would still be able to answer the hall bus.
    auto first = GameCore::getInstance();
    first->getClient();
    // These calls give the first visit a client, a started round, a kicked flag, a view and a
    // task, so each emptiness check after the next start has something that could have leaked.
    first->handleGameStart({});
    first->handleKickedBySystem({int64_t{2}});
    first->RegisterAllHandle();
    ViewManager::getInstance()->setView(ViewKey::GAME_INFO, table());
    GameTaskMgr::getInstance()->AnalyseTask(nlohmann::json::array({{{"QuestId", 1}, {"Status", 5}}}));
    EXPECT_EQ(GameCore::getInstance(), first);

    // The second start has to let go of the first visit's modules by itself, as the test does not
    // call release() here.
    start();
    auto second = GameCore::getInstance();
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->hasClient());
    EXPECT_FALSE(second->isRoundStarted());
    EXPECT_FALSE(second->isKickedBySystem());
    EXPECT_EQ(ViewManager::getInstance()->size(), 0u);
    EXPECT_TRUE(GameTaskMgr::getInstance()->GetCompleteTasks().empty());

    // The first visit's core (still held here) hears the hall bus no more.
    second->RegisterAllHandle();
    int heard = 0;
    auto layer = table();
    // Counts the game event that a core passes on when it hears the task event from the hall.
    addEvent(GameEvents::E_EVENT_WEB_TASK, layer.get(), [&](engine::EventCustom*) { ++heard; });
    hall::theHallEventMgr().send(hall::HallEventType::EVENT_TASK, true,
                                 nlohmann::json::array({{{"QuestId", 1}, {"Status", 5}}}), nlohmann::json());
    // One core listening gives one event. If the first core were still registered, the same
    // message would be counted twice.
    EXPECT_EQ(heard, 1);
}

TEST_F(StartupTest, TheLoaderHandsOutOneInstanceAVisitAndCachesNoFailure) {
    // The first call of the factory throws and later ones succeed, so the count tells a cached
    // answer from a new attempt.
    int attempts = 0;
    engine::ScopedModule flaky{"baohuang.test.Flaky", std::function<std::shared_ptr<int>(const engine::ModuleArgs&)>(
                                                          [&](const engine::ModuleArgs&) {
                                                              if (++attempts == 1) throw std::runtime_error("bad file");
                                                              return std::make_shared<int>(attempts);
                                                          })};
    EXPECT_THROW(vesk().require<int>("baohuang.test.Flaky"), std::runtime_error);
    auto a = vesk().require<int>("baohuang.test.Flaky");
    auto b = vesk().require<int>("baohuang.test.Flaky");
    EXPECT_EQ(a, b);
    // One failed call and one successful call make two. The third require was served from the
    // cache, otherwise this would be 3.
    EXPECT_EQ(attempts, 2);
    vesk().release();
    // After a release the factory runs again. As a still holds the old object, the new one must
    // have another address.
    EXPECT_NE(vesk().require<int>("baohuang.test.Flaky"), a);
    EXPECT_THROW(vesk().require<int>("baohuang.test.Missing"), std::runtime_error);
    // A name that looks like a path gets the same error as an unknown module.
    EXPECT_THROW(vesk().require<int>("../escape"), std::runtime_error);
    vesk().release();
    vesk().release();  // nothing loaded: nothing happens
    EXPECT_TRUE(Loader::instance().loadedNames().empty());
}

}  // namespace
