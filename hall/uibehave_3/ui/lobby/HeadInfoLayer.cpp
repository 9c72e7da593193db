/*
 * Fills the head panel from the native user record and keeps it current in two ways: hall events,
 * listened to between onEnter() and onExit(), and a repeating action that reads the connection
 * delay. init() leaves the nickname empty and the round face hidden until updateInfo() or a user
 * event fills them. Both the full refresh and the events change the face through setCustomFace().
 * The methods that read native data check for the runtime first, so the panel can be built without
 * one.
 */
#include "hall/uibehave_3/ui/lobby/HeadInfoLayer.h"

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/lobby/HallRules.h"
#include "native/Runtime.h"

namespace hall {

namespace {
constexpr const char* kUserInfoModule = "hall.uibehave_3.ui.UserInfoLayer";
}

std::shared_ptr<HeadInfoLayer> HeadInfoLayer::create() {
    // The shared pointer has to exist before init() runs, because init() calls shared_from_this().
    auto layer = std::make_shared<HeadInfoLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

bool HeadInfoLayer::init() {
    if (!engine::Layer::init()) return false;
    // The panel keeps the layout's own size: it sits in the upper bar, not
    // over the window.
    _rootNode = _kit.loadLayout(kLayout);
    addChild(_rootNode);
    _headSprite = _kit.require<engine::Sprite>("head_sprite");
    // Until a face has loaded, head_img stands in its place; setCustomFace() swaps the two.
    _headSprite->setVisible(false);
    _pHeadBgImg = _kit.require<engine::ui::ImageView>("head_bg_img");
    _pHeadImg = _kit.require<engine::ui::ImageView>("head_img");
    _nicknameText = _kit.require<engine::ui::Text>("nickname_text");
    _nicknameText->setString("");
    _headBtn = _kit.require<engine::ui::Button>("head_btn");
    _kit.wire(_headBtn, &HeadInfoLayer::onHeadImgClickEvent);
    _wifiImg = _kit.require<engine::ui::ImageView>("wifi_img");
    // Looked up as an optional widget, unlike the ones above. A layout without it starts no timer,
    // and setNetworkLag() then leaves the network icon alone too.
    if (auto lag = GameClientLibUtil::seekChildByName<engine::ui::Text>(_rootNode.get(), "networklag_text")) {
        _networkLagText = lag;
        // The action below waits before its first call, so without this line the indicator would
        // show no reading for the first 5 seconds.
        setNetworkLag();
        // The action never ends by itself; a strong pointer in it would keep the layer alive.
        std::weak_ptr<HeadInfoLayer> weak = std::static_pointer_cast<HeadInfoLayer>(shared_from_this());
        _networkLagText->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(kLagRefresh), engine::CallFunc::create([weak] {
                                         if (auto self = weak.lock()) self->setNetworkLag();
                                     }))));
    }
    return true;
}

void HeadInfoLayer::onEnter() {
    engine::Layer::onEnter();
    if (!HallContext::current()) return;
    auto self = std::static_pointer_cast<HeadInfoLayer>(shared_from_this());
    std::weak_ptr<HeadInfoLayer> weak = self;
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_USER_UPDATE, self, [weak](const HallEventArgs&) {
        if (auto s = weak.lock()) s->onUserUpdate();
    });
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_CUSTOM_FACE_DOWNLOADED, self,
                                        [weak](const HallEventArgs& a) {
                                            auto s = weak.lock();
                                            // The event has to carry the face name as its first
                                            // argument; without one it is ignored.
                                            if (!s || !a.has(0)) return;
                                            s->setCustomFace(a.get<std::string>(0));
                                        });
}

void HeadInfoLayer::onExit() {
    // Takes back what onEnter() registered, with this layer as the key. Once the context is gone
    // there is no manager to ask, so the step is skipped.
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    engine::Layer::onExit();
}

void HeadInfoLayer::showNickname() {
    if (native::Runtime::current()) _nicknameText->setString(native::theMyself().GetNickname());
}

// Refreshes everything without asking which fields changed, which makes it fit for a first fill;
// onUserUpdate() is the selective counterpart.
void HeadInfoLayer::updateInfo() {
    if (!native::Runtime::current()) return;
    showNickname();
    setCustomFace(native::theMyself().GetCustomFace());
}

void HeadInfoLayer::setCustomFace(const std::string& face) {
    if (!native::Runtime::current()) return;
    auto& me = native::theMyself();
    // A face downloaded for someone else leaves this one as it is.
    if (me.GetCustomFace() != face) return;
    const std::string path = native::theAppDelegateBase().loadFace(me.GetCustomFace(), me.GetFaceId());
    auto round = path.empty() ? nullptr : GameClientLibUtil::createCircleSprite(path, kFaceMask);
    // Nothing on screen has been touched yet, so a failed load leaves the previous picture
    // standing.
    if (!round) {
        engine::cclog("HeadInfoLayer: no face picture for face " + std::to_string(me.GetFaceId()));
        return;
    }
    _headSprite->setPosition(_pHeadImg->getPosition());
    _headSprite->setVisible(true);
    // Only the texture is taken over. The round sprite itself is a temporary, and the layout's
    // head_sprite stays the node on screen.
    _headSprite->setTexture(round->getTexture());
    // The round picture is drawn into an off-screen target, whose rows come
    // out upside down.
    _headSprite->setFlippedY(true);
    _pHeadImg->setVisible(false);
}

void HeadInfoLayer::setNetworkLag() {
    if (!_networkLagText || !native::Runtime::current()) return;
    // One reading decides icon, colour and text together. Network status 2 selects the mobile
    // icons and any other value the wifi ones: level 1 on status 2 gives
    // images/NetworkLag/mobile_1.png.
    const auto look = HallRules::lagLook(native::thePlazaSession().GetNetworkLag());
    const bool mobile = native::theAppDelegateBase().getNetWorkStatus() == 2;
    _wifiImg->loadTexture(std::string("images/NetworkLag/") + (mobile ? "mobile_" : "wifi_") +
                          std::to_string(look.level) + ".png");
    _networkLagText->setTextColor(engine::Color4B(look.colour, 255));
    _networkLagText->setString(look.text);
}

void HeadInfoLayer::onHeadImgClickEvent() {
    // Only the logging needs the runtime. It comes first, so a tap is counted even when the user
    // centre can't open.
    if (native::Runtime::current())
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_HEAD_IMG, "hall_scene", 0);
    auto& registry = engine::ModuleRegistry::instance();
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!registry.exists(kUserInfoModule) || !scene) {
        GameClientLibUtil::reportUnavailableScreen(std::string("HeadInfoLayer: the user centre ") + kUserInfoModule + " is not there");
        return;
    }
    if (auto layer = registry.create<engine::Node>(kUserInfoModule)) scene->addChild(layer);
}

void HeadInfoLayer::onUserUpdate() {
    if (!native::Runtime::current()) return;
    auto& me = native::theMyself();
    if (me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_NICKNAME)) showNickname();
    // Either field can change the picture, and one test for both means a single reload when they
    // change together. Passing the user's current face always gets through the comparison in
    // setCustomFace().
    if (me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_CUSTOMFACE) ||
        me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_FACE_ID))
        setCustomFace(me.GetCustomFace());
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.HeadInfoLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return HeadInfoLayer::create(); });

}  // namespace hall
