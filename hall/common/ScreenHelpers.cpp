#include "hall/common/ScreenHelpers.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/network/HttpClient.h"
#include "engine/network/Url.h"
#include "engine/text/Clock.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/ScrollView.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/ConfigMgr.h"
#include "native/GameAppRuntime.h"
#include "native/ObjectMgr.h"
#include "native/RoomController.h"
#include "native/RoomSession.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

namespace GameClientLibUtil {

namespace {

// The one indicator showWaitingLayer put up. Held weakly: its parent owns it,
// and a parent that goes away takes the indicator with it.
std::weak_ptr<native::WaitingLayer> g_waiting;

std::shared_ptr<engine::Scene> runningScene() {
    auto* d = engine::Director::getInstance();
    if (auto next = d->getNextScene()) return next;
    return d->getRunningScene();
}

}  // namespace

std::shared_ptr<engine::Node> seekChildByName(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    return root->seekByName(name);
}

std::optional<engine::Size> alignItemsWithAverage(engine::Node* view, const engine::Node* cellTemplate,
                                                  const std::string& direction, int perLine, std::optional<float> gap,
                                                  float scale) {
    if (!view || !cellTemplate || perLine <= 0) return std::nullopt;
    if (direction != "Horizontally" && direction != "Vertically") return std::nullopt;
    const auto W = view->getContentSize().width;
    const auto H = view->getContentSize().height;
    const auto w = cellTemplate->getContentSize().width;
    const auto h = cellTemplate->getContentSize().height;
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(view);
    const auto& children = scroll ? scroll->getInnerChildren() : view->getChildren();
    const int n = static_cast<int>(children.size());
    const int lines = (n + perLine - 1) / perLine;
    engine::Size inner;
    if (direction == "Horizontally") {
        const float colGap = (W - w * perLine) / perLine;
        const float rowGap = gap.value_or(h / 11);
        inner = engine::Size(W, std::max(H, (h + rowGap) * lines) * scale);
        for (int i = 0; i < n; ++i) {
            const int r = i / perLine, c = i % perLine;
            auto& child = children[static_cast<size_t>(i)];
            child->setAnchorPoint(engine::Vec2(0, 0));
            child->setPosition(colGap / 3 + c * (w + colGap), inner.height + rowGap / 2 - (r + 1) * (rowGap + h));
        }
    } else {
        const float rowGap = (H - h * perLine) / perLine;
        const float colGap = gap.value_or(w / 11);
        inner = engine::Size(std::max(W, (w + colGap) * lines), H);
        for (int i = 0; i < n; ++i) {
            const int c = i / perLine, r = i % perLine;
            auto& child = children[static_cast<size_t>(i)];
            child->setAnchorPoint(engine::Vec2(0, 0));
            child->setPosition(c * (w + colGap), 0.7f * rowGap + r * (h + rowGap));
        }
    }
    if (scroll) scroll->setInnerContainerSize(inner);
    return inner;
}

void setAllChildCascadeColorAndCascadeOpacityEnabled(engine::Node* node) {
    if (node) engine::ui::Helper::setAllChildCascadeColorAndCascadeOpacityEnabled(node);
}

void copyLayoutComponent(engine::ui::LayoutComponent* target, const engine::ui::LayoutComponent* source) {
    if (!target || !source) return;
    target->setHorizontalEdge(source->getHorizontalEdge());
    target->setVerticalEdge(source->getVerticalEdge());
    target->setLeftMargin(source->getLeftMargin());
    target->setRightMargin(source->getRightMargin());
    target->setTopMargin(source->getTopMargin());
    target->setBottomMargin(source->getBottomMargin());
    target->setPositionPercentXEnabled(source->isPositionPercentXEnabled());
    target->setPositionPercentX(source->getPositionPercentX());
    target->setPositionPercentYEnabled(source->isPositionPercentYEnabled());
    target->setPositionPercentY(source->getPositionPercentY());
    target->setStretchWidthEnabled(source->isStretchWidthEnabled());
    target->setStretchHeightEnabled(source->isStretchHeightEnabled());
    target->setPercentWidth(source->getPercentWidth());
    target->setPercentWidthEnabled(source->isPercentWidthEnabled());
    target->setPercentHeight(source->getPercentHeight());
    target->setPercentHeightEnabled(source->isPercentHeightEnabled());
}

std::shared_ptr<engine::Texture2D> circleTexture(const std::string& imagePath, const std::string& maskPath) {
    auto mask = engine::Sprite::create(maskPath);
    auto image = engine::Sprite::create(imagePath);
    if (!image || !mask) {
        engine::cclog("createCircleSprite: missing image " + (image ? maskPath : imagePath));
        return nullptr;
    }
    const auto ms = mask->getContentSize();
    const auto is = image->getContentSize();
    auto target = engine::RenderTexture::create(static_cast<int>(ms.width), static_cast<int>(ms.height));
    if (!target || is.width <= 0 || is.height <= 0) {
        engine::cclog("createCircleSprite: empty image " + (target ? imagePath : maskPath));
        return nullptr;
    }
    // The mask is copied as it is; the image, stretched over it, then takes the
    // mask's alpha as its own factor, so only the mask's shape keeps colour.
    mask->setPosition(ms.width / 2, ms.height / 2);
    mask->setBlendFunc({engine::BlendFactor::ONE, engine::BlendFactor::ZERO});
    image->setPosition(ms.width / 2, ms.height / 2);
    image->setScaleX(ms.width / is.width);
    image->setScaleY(ms.height / is.height);
    image->setBlendFunc({engine::BlendFactor::DST_ALPHA, engine::BlendFactor::ZERO});
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(*mask);
    target->drawNode(*image);
    target->end();
    return target->getTexture();
}

std::shared_ptr<engine::Sprite> createCircleSprite(const std::string& imagePath, const std::string& maskPath) {
    auto tex = circleTexture(imagePath, maskPath);
    return tex ? engine::Sprite::createWithTexture(tex) : nullptr;
}

void registerNodeEvent(const std::shared_ptr<engine::Node>& node, NodeEventHooks hooks) {
    if (!node) return;
    if (hooks.onEnter) node->setOnEnterCallback(std::move(hooks.onEnter));
    if (hooks.onExit) node->setOnExitCallback(std::move(hooks.onExit));
    if (hooks.onEnterTransitionFinish)
        node->setOnEnterTransitionDidFinishCallback(std::move(hooks.onEnterTransitionFinish));
}

std::shared_ptr<engine::EventListenerKeyboard> registerKeyBackEvent(const std::shared_ptr<engine::Node>& node,
                                                                    std::function<void(engine::Event*)> onKeyBack) {
    if (!node || !onKeyBack) return nullptr;
    auto listener = engine::EventListenerKeyboard::create();
    std::weak_ptr<engine::Node> weak = node;
    listener->onKeyReleased = [weak, onKeyBack](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        if (key != engine::EventKeyboard::KeyCode::KEY_BACK) return;
        if (auto self = weak.lock()) onKeyBack(event);
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node.get());
    return listener;
}

std::shared_ptr<native::WaitingLayer> shownWaitingLayer() {
    auto held = g_waiting.lock();
    if (held && !held->getParent()) {
        g_waiting.reset();
        return nullptr;
    }
    return held;
}

void showWaitingLayer(const std::shared_ptr<engine::Node>& parent, bool show) {
    auto held = shownWaitingLayer();
    if (show) {
        if (held || !parent) return;
        auto indicator = native::WaitingLayer::create();
        if (!indicator) return;
        indicator->setAnchorPoint(engine::Vec2(0, 0));
        indicator->setPosition(parent->convertToNodeSpace(engine::Vec2(0, 0)));
        // Leaving the running scene with its parent ends the hold too, so a
        // closed panel never keeps the next screen from showing its own.
        std::weak_ptr<native::WaitingLayer> weak = indicator;
        indicator->setOnExitCallback([weak] {
            if (auto self = weak.lock(); self && g_waiting.lock() == self) g_waiting.reset();
        });
        parent->addChild(indicator, 10);
        g_waiting = indicator;
        return;
    }
    if (!held) return;
    g_waiting.reset();
    held->removeFromParent();
}

void reportUnavailableScreen(const std::string& logLine) {
    engine::cclog(logLine);
    ToastLayer::show(ClientString::get("STRING_PLEASE_LOOK_FORWARD_TO"));
}

bool ExchangeGameRoom(std::optional<int> roomId) {
    if (roomId) {
        if (auto room = native::theObjectMgr().GetRoom(*roomId)) {
            native::theRoomController().EnterRoom(room);
            return true;
        }
    }
    auto session = native::theGameAppRuntime().GetRoomSession();
    if (!session) return false;
    auto room = session->GetGameRoom();
    if (!room) return false;
    const int gameId = room->GetGameId();
    auto game = native::theObjectMgr().GetGame(gameId);
    if (!game) return false;
    auto& hooks = theHallEventMgr().hooks();
    const bool current = hooks.checkUpdateGame ? hooks.checkUpdateGame(gameId) : true;
    if (current) {
        native::theGameAppRuntime()._Reset();
        native::theRoomController().FastStartGame(game->GetGameTreeNode());
        return true;
    }
    const std::string name = std::string(UIBehave) + ".ui.DownloadProgressLayer";
    auto scene = runningScene();
    if (scene && engine::ModuleRegistry::instance().exists(name)) {
        if (auto dlg =
                engine::ModuleRegistry::instance().create<engine::Node>(name, engine::Color4B(0, 0, 0, 0), gameId))
            scene->addChild(dlg);
    }
    return false;
}

void showPreRechargeLayer(bool inGame) {
    auto& cfg = theConfigMgr();
    const std::string today = engine::Clock::formatLocalNow("%x");
    if (cfg._preferentialRechargeDate.empty()) {
        cfg._preferentialRechargeDate = today;
    } else if (cfg._preferentialRechargeDate != today) {
        cfg._preferentialRechargeCount = 0;
        cfg._preferentialRechargeDate = today;
    }
    cfg.writeStringUserConfig(ConfigStringValues::CONFIG_STRING_PREFERENTIAL_RECHARGE_DATE);
    ++cfg._preferentialRechargeCount;
    const auto& offers = cfg.getActivityRechargeJson();
    if (offers.is_array() && !offers.empty()) {
        const int count = static_cast<int>(offers.size());
        if (count < cfg._preferentialRechargeCount) cfg._preferentialRechargeCount = count;
        const auto& offer = offers[static_cast<size_t>(cfg._preferentialRechargeCount - 1)];
        const std::string name = std::string(UIBehave) + ".ui.PreferentialRechargeLayer";
        auto scene = runningScene();
        std::shared_ptr<engine::Node> dlg;
        if (engine::ModuleRegistry::instance().exists(name))
            dlg = engine::ModuleRegistry::instance().create<engine::Node>(name, nlohmann::json(offer));
        if (dlg) {
            if (inGame) {
                if (auto* c = dynamic_cast<PreferentialRechargeLayerContract*>(dlg.get())) c->setInGame(true);
            }
            if (scene) scene->addChild(dlg, 3);
        } else {
            engine::cclog("showPreRechargeLayer: no discount-offer dialog");
        }
    }
    cfg.writeIntUserConfig(ConfigUInt32Values::CONFIG_UINT32_PREFERENTIAL_RECHARGE_COUNT);
}

void setWebPageLoopbackAllowed(bool allowed) {
    if (auto* context = HallContext::current()) context->loopback().webPages = allowed;
}

bool isWebPageAllowed(const std::string& url) {
    const auto parts = engine::parseUrl(url);
    bool allowed = false;
    if (parts && parts->isWeb() && !parts->host.empty()) {
        auto* context = HallContext::current();
        if (context && context->loopback().webPages && parts->isLoopback()) {
            allowed = true;
        } else if (parts->isHttps() && native::Runtime::current()) {
            auto& cfg = native::theConfigMgr();
            for (int i = ConfigUrlIndex::CONFIG_URL_CUSTOMFACE_DOWNLOAD;
                 i <= ConfigUrlIndex::CONFIG_URL_GAMEREPLAY_DOWNLOAD && !allowed; ++i) {
                auto maker = engine::parseUrl(cfg.GetUrl(i, true));
                allowed = maker && maker->host == parts->host;
            }
        }
    }
    if (!allowed) engine::cclog("web page refused: " + engine::maskUrl(url));
    return allowed;
}

}  // namespace GameClientLibUtil
}  // namespace hall
