/*
 * Shows the configured faces as a scrolling grid and sends the chosen one to the server as a
 * profile change. A click on a cell goes into _choice, which decides the bordered cell and the
 * face id that the ok button sends. Sending does not close the dialog; the user-update event does,
 * once it reports a changed face. The handler for that event is registered on enter and removed on
 * exit.
 */
#include "hall/uibehave_3/ui/account/UserFaceLayer.h"

#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskAppHelper.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/Myself.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"

namespace hall {

void UserFaceLayer::onCreate() {
    // Added at its own size: the layout is not stretched to the window.
    _rootNode = loadLayout("ui/ui_3/user_face_layer.csb");
    addChild(_rootNode);
    _bg = require<engine::ui::Widget>("bg_img");
    wire(require<engine::ui::Button>("close_btn"), &UserFaceLayer::onCloseBtnClick);
    wire(require<engine::ui::Button>("ok_btn"), &UserFaceLayer::onOkBtnClick);
    std::weak_ptr<UserFaceLayer> weak = std::static_pointer_cast<UserFaceLayer>(shared_from_this());
    // Wired by hand, with a weak pointer so that the button's listener does not keep the layer
    // alive.
    require<engine::ui::Button>("custom_btn")->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->onCustomBtnClick();
    });
    _faceView = require<engine::ui::ScrollView>("face_scrollView");
    _example = require<engine::ui::Widget>("example");
    // The layout's sample cell is taken out of the tree but kept in _example, as the template for
    // the clones and for the alignment call.
    if (_example->getParent()) _example->removeFromParent();
    _faceView->removeAllChildren();
    const auto faces = AccountRules::faceCells(theConfigMgr().getFaceJson());
    for (size_t i = 0; i < faces.size(); ++i) {
        auto cell = _example->cloneWidget();
        // Names count from 1 while indexes count from 0, so "face_3" is the cell with index 2.
        cell->setName("face_" + std::to_string(i + 1));
        if (auto border = GameClientLibUtil::seekChildByName(cell.get(), "border")) border->setVisible(false);
        if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(cell)) img->loadTexture(faces[i].image);
        cell->setTouchEnabled(true);
        // Copied per cell, since the listener runs long after the loop and the local face list are
        // gone.
        const int index = static_cast<int>(i), faceId = faces[i].faceId;
        cell->addClickEventListener([weak, index, faceId](engine::ui::Widget*) {
            if (auto s = weak.lock()) {
                playClickSound();
                s->onFaceClick(index, faceId);
            }
        });
        _cells.push_back(cell);
        _faceView->addChild(cell);
    }
    // Runs after the cells have been added, as it arranges the children of the scroll view.
    GameClientLibUtil::alignItemsWithAverage(_faceView.get(), _example.get(), "Horizontally",
                                             AccountRules::kFacesPerRow, AccountRules::kFaceRowGap, 1.0f);
}

// Updates the choice first, then sets every border anew from it, so the border moves off the
// former cell. With a bordered index of 2, "face_3" shows its border and the others hide theirs.
void UserFaceLayer::onFaceClick(int index, int faceId) {
    _choice.touch(index, faceId);
    for (size_t i = 0; i < _cells.size(); ++i) {
        if (auto border = GameClientLibUtil::seekChildByName(_cells[i].get(), "border"))
            border->setVisible(_choice.borderedIndex() == static_cast<int>(i));
    }
}

void UserFaceLayer::onOkBtnClick() {
    const auto face = _choice.chosenFaceId();
    // With no face chosen nothing is sent and the dialog stays open.
    if (!face) return;
    native::PropertyData data;
    data.SetPropertyUint32(native::UserAttr::USER_ATTR_FACEID, static_cast<uint32_t>(*face));
    native::thePlazaSession().SendModifyProfile(data);
}

void UserFaceLayer::onCustomBtnClick() {
    // On Windows the button does nothing; other platforms go on to the upload.
    if (engine::Device::getTargetPlatform() == engine::TargetPlatform::Windows) return;
    theVeskAppHelper().uploadFace();
}

// User updates also arrive for other fields, so the dialog reacts when the custom face or the face
// id is marked as changed. This covers both an uploaded picture and a built-in face.
void UserFaceLayer::onUserUpdate() {
    const auto& me = native::theMyself();
    using namespace native::UpdateDefine;
    if (!me.IsFieldUpdate(USER_FIELD_CUSTOMFACE) && !me.IsFieldUpdate(USER_FIELD_FACE_ID)) return;
    close(false);
    ToastLayer::show(ClientString::get("STRING_FACE_MODIFY_SUCCESS"));
}

void UserFaceLayer::onEnter() {
    DialogBase::onEnter();
    auto self = std::static_pointer_cast<UserFaceLayer>(shared_from_this());
    std::weak_ptr<UserFaceLayer> weak = self;
    // The handler is registered with the layer as its owner, and onExit removes it by that same
    // pointer.
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_USER_UPDATE, self, [weak](const HallEventArgs&) {
        if (auto s = weak.lock()) s->onUserUpdate();
    });
    showEnterAnimation(_rootNode);
}

void UserFaceLayer::onExit() {
    // The event manager is reached only while a hall context exists, as the layer may exit during
    // teardown.
    if (HallContext::current())
        theHallEventMgr().removeUiHandler(std::static_pointer_cast<UserFaceLayer>(shared_from_this()));
    // The cells are separate clones, so they do not need the template any more.
    _example.reset();
    DialogBase::onExit();
}

void UserFaceLayer::onCloseBtnClick() {
    close(false);
}

void UserFaceLayer::onClose() {
    close(true);
}

// The flag lets one close through, so neither the sound nor the animation is repeated. The close
// button and a face change pass false; onClose passes true and gets the click sound.
void UserFaceLayer::close(bool click) {
    if (_closing) return;
    _closing = true;
    if (click) playClickSound();
    runCloseAnimationAndRemove(_rootNode);
}

void UserFaceLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    // No edit box here, so an outside touch closes without asking a guard.
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.UserFaceLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return UserFaceLayer::create(); });

}  // namespace hall
