#include "baohuang/GameApp.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "baohuang/Loader.h"
#include "baohuang/models/AudioModule.h"
#include "baohuang/models/GameCore.h"
#include "baohuang/models/ViewManager.h"
#include "engine/2d/Animation.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Texture2D.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/Armature.h"
#include "engine/platform/FileUtils.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "native/GameAppRuntime.h"

namespace baohuang {

GameApp::GameApp() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    clearResLoaded();
}

void GameApp::showScene() {
    ViewManager::getInstance();
    auto scene = engine::Scene::create();
    const std::string name = vesk().name(".views.GameScene");
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(name)) throw std::runtime_error("module '" + name + "' not found");
    auto layer = registry.create<engine::Node>(name);
    if (!layer) throw std::runtime_error("the table scene '" + name + "' could not be made");
    scene->addChild(layer);
    auto* director = engine::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

namespace {

// Appended once per application run: a path already present is not added
// again. Only resources are looked up in the writable folder: the package's
// code is built into the client, and an update there is data only.
void addPackageSearchPaths() {
    auto& files = engine::FileUtils::getInstance();
    const std::string updated = files.getWritablePath() + kPackageFolder + "/res/";
    const std::string installed = std::string(kPackageFolder) + "/res/";
    files.addSearchPath(updated);
    files.addSearchPath(installed);
}

void trimEngineCaches() {
    engine::cocostudio::ArmatureDataManager::getInstance()->removeArmatureFileInfo("animation/lodingMatchTable.json");
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}


// The table's audio wrapper plays through the hall's audio manager, so the
// switches and volumes a player set in the hall hold at the table too.
class HallAudioMgr : public HallAudio {
public:
    bool getBGMSwitch() const override { return live() && hall::theAudioMgr().getBGMSwitch(); }
    bool getEffectSwitch() const override { return live() && hall::theAudioMgr().getEffectSwitch(); }
    void setBGMSwitch(bool on) override {
        if (live()) hall::theAudioMgr().setBGMSwitch(on);
    }
    void setEffectSwitch(bool on) override {
        if (live()) hall::theAudioMgr().setEffectSwitch(on);
    }
    void setBGMVolume(int percent) override {
        if (live()) hall::theAudioMgr().setBGMVolume(percent);
    }
    void setEffectVolume(int percent) override {
        if (live()) hall::theAudioMgr().setEffectVolume(percent);
    }
    void playClick() override {
        if (live()) hall::theAudioMgr().playClick();
    }

private:
    static bool live() { return hall::HallContext::current() != nullptr; }
};

}  // namespace

void runGamePackage() {
    engine::FileUtils::getInstance().setPopupNotify(false);
    AudioModule::setHallAudio(std::make_shared<HallAudioMgr>());
    addPackageSearchPaths();
    Vesk& v = vesk();
    // The last visit's core may outlive its modules (old objects can still
    // hold it): it stops hearing the hall bus before the visit is forgotten.
    if (auto core = Loader::instance().loaded<GameCore>("baohuang.models.GameCore")) core->releaseVisit();
    v.release();
    try {
        trimEngineCaches();
        engine::Director::getInstance()->setAnimationInterval(1.0 / 60.0);
        v.gameInstance.reset();
        v.gameName = "baohuang";
        auto app = std::make_shared<GameApp>();
        v.gameInstance = app;
        app->showScene();
    } catch (const std::exception& e) {
        engine::cclog(std::string("baohuang: start of the table failed: ") + e.what());
    }
}

namespace {
class GamePackageMain : public native::GamePackageMain {
public:
    void run() override { runGamePackage(); }
};
}  // namespace

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.main", native::GamePackageMain,
                     [](const engine::ModuleArgs&) { return std::make_shared<baohuang::GamePackageMain>(); });
