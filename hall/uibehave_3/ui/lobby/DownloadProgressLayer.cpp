#include "hall/uibehave_3/ui/lobby/DownloadProgressLayer.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Slider.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/MessageBoxLayer.h"
#include "native/Records.h"

namespace hall {

void DownloadProgressLayer::onCreate(int gameId) {
    _gameId = gameId;
    _rootNode = loadFullWindowLayout("ui/ui_3/download_progress_layer.csb");
    require<engine::ui::Widget>("bg_img");
    require<engine::ui::Widget>("loadingbar_bg");
    _bar = require<engine::ui::LoadingBar>("loadingbar");
    _bar->setPercent(0);
    wire(require<engine::ui::Button>("cancel_btn"), &DownloadProgressLayer::onCancelBtnClick);
}

float DownloadProgressLayer::percent() const {
    return _bar->getPercent();
}

void DownloadProgressLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
    if (!HallContext::current()) return;
    std::weak_ptr<DownloadProgressLayer> weak = std::static_pointer_cast<DownloadProgressLayer>(shared_from_this());
    auto self = weak.lock();
    theHallEventMgr().registerUiHandler(
        HallEventType::EVENT_GAMEAPP_UPDATE_STATUS_CHANGED, self, [weak](const HallEventArgs& a) {
            auto me = weak.lock();
            if (!me || !a.has(0)) return;
            // Other senders than the native bridge may post this id; a value
            // that is no game-app object is not ours to read.
            const auto* app = std::any_cast<std::shared_ptr<native::GameAppInfo>>(&a.values()[0]);
            if (!app) {
                engine::cclog("DownloadProgressLayer: a status event without a game-app object is ignored");
                return;
            }
            me->onStatusChanged(*app);
        });
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_CANCEL_DOWNLOAD_WHILE_IN_LTE, self,
                                        [weak](const HallEventArgs&) {
                                            if (auto me = weak.lock()) me->onClose();
                                        });
}

void DownloadProgressLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    DialogBase::onExit();
}

void DownloadProgressLayer::onStatusChanged(const std::shared_ptr<native::GameAppInfo>& app) {
    if (!app || app->GetGameId() != _gameId || _closing) return;
    switch (app->GetUpdateStatus()) {
        case 1:
            _bar->setPercent(static_cast<float>(app->GetUpdatePercent()));
            break;
        case 2:
            native::MessageBoxLayer::show(ClientString::get("STRING_GAMEAPP_UPDATE_STATUS_ERROR"));
            onClose();
            break;
        case 3:
            _bar->setPercent(100);
            onClose();
            break;
        default:
            break;
    }
}

void DownloadProgressLayer::onCancelBtnClick() {
    onClose();
}

void DownloadProgressLayer::onClose() {
    if (_closing) return;
    _closing = true;
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    runCloseAnimationAndRemove(_rootNode);
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.DownloadProgressLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return DownloadProgressLayer::create(engine::moduleArg<engine::Color4B>(a, 0, engine::Color4B(0, 0, 0, 0)),
                                         engine::moduleArg<int>(a, 1));
});

}  // namespace hall
