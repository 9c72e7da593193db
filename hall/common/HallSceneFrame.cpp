#include "hall/common/HallSceneFrame.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "hall/common/DialogBase.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace hall::HallSceneFrame {

namespace {
// The width the moving background was drawn for.
constexpr float kBackgroundWidth = 1364.0f;
}  // namespace

std::shared_ptr<engine::Node> makeModule(const std::string& who, const std::string& name,
                                         const engine::ModuleArgs& args, bool asked) {
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(name)) {
        const std::string line = who + ": " + name + " is not there";
        // Only a screen the player asked for answers with a toast.
        if (asked) {
            GameClientLibUtil::reportUnavailableScreen(line);
        } else {
            engine::cclog(line);
        }
        return nullptr;
    }
    return std::static_pointer_cast<engine::Node>(
        registry.createRaw(name, std::type_index(typeid(engine::Node)), args));
}

std::shared_ptr<engine::Scene> makeScene(const std::string& who, const std::string& name) {
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(name)) {
        GameClientLibUtil::reportUnavailableScreen(who + ": " + name + " is not there");
        return nullptr;
    }
    return registry.create<engine::Scene>(name);
}

std::shared_ptr<engine::Node> replacePlaceholder(engine::Node* root, const std::string& placeholder,
                                                 const std::shared_ptr<engine::Node>& content, engine::Node* parent) {
    auto marker = GameClientLibUtil::seekChildByName(root, placeholder);
    if (!marker) return nullptr;
    if (content && parent) {
        engine::Vec2 at = marker->getPosition();
        if (auto* holder = marker->getParent(); holder && holder != parent)
            at = parent->convertToNodeSpace(holder->convertToWorldSpace(at));
        content->setPosition(at);
        parent->addChild(content);
    }
    marker->removeFromParent();
    return content;
}

void playTimeline(const std::shared_ptr<engine::Node>& node) {
    if (!node) return;
    auto tl =
        std::dynamic_pointer_cast<engine::cocostudio::timeline::ActionTimeline>(node->getActionByTag(node->getTag()));
    if (!tl) return;
    tl->setTimeSpeed(0.5f);
    tl->gotoFrameAndPlay(0, true);
}

void showBackground(ScreenKit& kit) {
    const bool showAnimation = native::Runtime::current() &&
                               native::theConfigMgr().GetBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ANIMATION);
    playTimeline(kit.require<engine::Node>("game_box_ani"));
    auto bgAni = kit.require<engine::Node>("bg_ani");
    auto bgImg = kit.require<engine::ui::ImageView>("bg_img");
    if (showAnimation) {
        bgAni->setScaleX(engine::Director::getInstance()->getWinSize().width / kBackgroundWidth);
        playTimeline(bgAni);
    } else {
        bgAni->setVisible(false);
        bgImg->setVisible(true);
        if (engine::FileUtils::getInstance().isFileExist("images/addin/hall/bg.png"))
            bgImg->loadTexture("images/addin/hall/bg.png");
    }
}

void placeTopBar(const std::string& who, engine::Node* root, int scene, engine::Node* upperPanel) {
    auto topBar = makeModule(who, kTopBarModule, {scene});
    if (topBar) {
        topBar->setRotationSkewX(180);
        topBar->setRotationSkewY(180);
        topBar->setAnchorPoint(engine::Vec2(0, 0));
    }
    replacePlaceholder(root, "top_btns_node", topBar, topBar ? upperPanel : nullptr);
}

void placeBottomBar(const std::string& who, engine::Node* root, int scene, engine::Node* belowPanel) {
    auto bottomBar = makeModule(who, kBottomBarModule, {scene});
    replacePlaceholder(root, "bottom_btns_node", bottomBar, bottomBar ? belowPanel : nullptr);
}

std::shared_ptr<DialogBase> addEntryMask(engine::Node& scene) {
    auto mask = DialogBase::create(engine::Color4B{0, 0, 0, 0});
    mask->setKeyboardEnabled(false);
    scene.addChild(mask);
    return mask;
}

}  // namespace hall::HallSceneFrame
