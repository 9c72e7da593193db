#include "hall/uibehave_3/ui/account/AccountListLayer.h"

#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/account/LoginRules.h"
#include "native/Runtime.h"

namespace hall {

using nlohmann::json;

void AccountListLayer::onCreate(std::optional<std::string> token) {
    _token = std::move(token);
    _rootNode = loadFullWindowLayout("ui/ui_3/account_list_layer.csb");
    require<engine::ui::Widget>("bg_img");
    wire(require<engine::ui::Button>("cancel_btn"), &AccountListLayer::onCancelBtnClick);
    _list = require<engine::ui::ListView>("account_list");
    if (auto model = _list->getItem(0)) {
        _list->setItemModel(model->cloneWidget());
        _list->removeAllItems();
    }
}

void AccountListLayer::onEnter() {
    DialogBase::onEnter();
    std::weak_ptr<AccountListLayer> weak = std::static_pointer_cast<AccountListLayer>(shared_from_this());
    showEnterAnimation(_rootNode, [weak] {
        if (auto self = weak.lock()) self->fillList();
    });
}

void AccountListLayer::fillList() {
    const json accounts = HallContext::current() ? theHallDataMgr().accountList : json();
    if (!accounts.is_array() || accounts.empty()) {
        removeFromParent();
        return;
    }
    _list->removeAllItems();
    if (!_list->getItemModel()) return;
    std::weak_ptr<AccountListLayer> weak = std::static_pointer_cast<AccountListLayer>(shared_from_this());
    int index = 0;
    for (const auto& row : LoginRules::orderChooserRows(accounts)) {
        _list->pushBackDefaultItem();
        auto item = _list->getItem(static_cast<int>(_list->getItemCount()) - 1);
        item->setName("account_item_" + std::to_string(index++));
        item->setTag(static_cast<int>(LoginRules::idOf(row.account, "UserId")));
        item->setEnabled(row.enabled);
        item->setBright(row.enabled);
        item->setTouchEnabled(row.enabled);
        if (auto text = GameClientLibUtil::seekChildByName<engine::ui::Text>(item.get(), "item_text"))
            text->setString(LoginRules::textOf(row.account, "NickName"));
        item->addClickEventListener([weak](engine::ui::Widget* w) {
            if (auto self = weak.lock()) self->onRowClick(w);
        });
    }
    _list->refreshView();
}

void AccountListLayer::onRowClick(engine::ui::Widget* row) {
    if (!row || !HallContext::current()) return;
    playClickSound();
    const json accounts = theHallDataMgr().accountList;
    if (!accounts.is_array()) return;
    for (const json& a : accounts) {
        if (!a.is_object() || LoginRules::idOf(a, "UserId") != row->getTag()) continue;
        if (_token) {
            onAccountBtnClick(a, *_token);
        } else {
            onGuestBtnClick(a);
        }
        return;
    }
}

void AccountListLayer::setSmsMobileLoginInfo(const std::string& phone, const std::string& code) {
    _phone = phone;
    _code = code;
}

void AccountListLayer::onAccountBtnClick(const json& account, const std::string& token) {
    auto& plaza = native::thePlazaController();
    plaza.setUserId(LoginRules::idOf(account, "UserId"));
    plaza.setAccessToken(token);
    plaza.setLoginMobilephoneNum(_phone);
    plaza.setLoginType(native::GlobalDef::LOGIN_T_MOBILE);
    plaza.connectPlaza();
}

void AccountListLayer::onGuestBtnClick(const json& account) {
    const std::string serial = LoginRules::textOf(account, "SerialId");
    if (!serial.empty()) theVeskClientLogic().guestLoginPlaza(serial);
}

void AccountListLayer::onCancelBtnClick() {
    if (_closing) return;
    _closing = true;
    runCloseAnimationAndRemove(_rootNode);
}

void AccountListLayer::onClose() {
    if (_closing) return;
    playClickSound();
    onCancelBtnClick();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.AccountListLayer", engine::Node, [](const engine::ModuleArgs& a) {
    auto token = engine::moduleArg<std::string>(a, 0, std::string());
    return AccountListLayer::createWithData(token.empty() ? std::nullopt : std::optional<std::string>(token));
});

}  // namespace hall
