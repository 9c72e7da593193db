/*
 * Fills and shows the card of one seat and lets the player throw catalogue items at that seat. A
 * show event moves the card to the seat's marker, showView writes the figures and remembers the
 * view and user id, and showItemsList chooses between the throw list and the self list. Picking an
 * item only sends a request through the client; the outcome arrives later as an event, which
 * updates the charm and the counts. Those counts sit in the shared GameItems::interactive() rows
 * and are read again from the player's item map whenever the throw list is built.
 */
#include "baohuang/views/UserInfoLayer.h"

#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/models/core/GameShare.h"
#include "baohuang/models/utility.h"
#include "baohuang/views/GameItems.h"
#include "baohuang/views/TableLayerRules.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "native/AppDelegateBase.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/Myself.h"

namespace baohuang {

void UserInfoLayer::onMemberAsigned() {
    _panelTouch = findWidget<engine::ui::Widget>("panel_touch");
    _bg = findWidget<engine::ui::Widget>("layout_bg_1");
    _name = findWidget<engine::ui::Text>("text_name");
    _head = findWidget<engine::ui::ImageView>("img_head");
    _gold = findWidget<engine::ui::Text>("text_gold");
    _win = findWidget<engine::ui::Text>("text_win");
    _lose = findWidget<engine::ui::Text>("text_lose");
    _winRatio = findWidget<engine::ui::Text>("text_winratio");
    _fleeRate = findWidget<engine::ui::Text>("text_fleeRate");
    _tick = findWidget<engine::ui::Text>("text_tick");
    _charm = findWidget<engine::ui::Text>("text_charm");
    _titleInteractive = findWidget<engine::ui::Widget>("title_interactive");
    _titleUseself = findWidget<engine::ui::Widget>("title_useself");
    _interactive = findWidget<engine::ui::ListView>("interactive_items");
    _useself = findWidget<engine::ui::ListView>("useself_items");
    // The model is cloned before the list is emptied, so rows can still be made even if
    // item_layout was one of the list's own items.
    if (_interactive) {
        if (auto model = findWidget<engine::ui::Widget>("item_layout")) {
            _itemModel = model->cloneWidget();
            _interactive->removeAllItems();
        }
    }
}

void UserInfoLayer::onLinkBtnCallBack() {
    // The callbacks are stored in widgets this layer owns, so a strong pointer in them would form
    // a cycle and keep the layer alive.
    std::weak_ptr<UserInfoLayer> weak = std::static_pointer_cast<UserInfoLayer>(shared_from_this());
    if (auto close = findWidget<engine::ui::Button>("btn_close")) {
        close->addClickEventListener([weak](engine::ui::Widget*) {
            if (auto s = weak.lock()) {
                engine::AudioEngine::getInstance().playEffect(kButtonSound);
                s->hideCard();
            }
        });
    }
    if (_panelTouch) {
        _panelTouch->setTouchEnabled(true);
        _panelTouch->addTouchEventListener([weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType t) {
            if (t != engine::ui::Widget::TouchEventType::BEGAN) return;
            if (auto s = weak.lock()) s->hideCard();
        });
    }
    if (_interactive) {
        _interactive->addEventListener([weak](engine::ui::Widget* sender, engine::ui::ListView::EventType type) {
            // Only the end of a selection counts, so one tap does not send a throw at the press
            // and another at the release.
            if (type != engine::ui::ListView::EventType::ON_SELECTED_ITEM_END) return;
            if (auto s = weak.lock()) s->onItemPicked(static_cast<engine::ui::ListView*>(sender)->getCurSelectedIndex());
        });
    }
}

void UserInfoLayer::onNodeLoaded() {
    // The layout must contain layout_bg_1 and text_fleeRate, since both are dereferenced here. The
    // card then stays hidden until a show event finds a player.
    _bg->setTouchEnabled(true);
    _fleeRate->setVisible(false);
    setVisible(false);
}

void UserInfoLayer::registEvent() {
    addEvent(GameEvents::E_SHOW_USERINFO, this, &UserInfoLayer::onShowUserInfo);
    addEvent(GameEvents::E_HIDE_USERINFO, this, &UserInfoLayer::onHideUserInfo);
    // A game result closes the card whichever seat it shows, while the hide event has to name the
    // shown view.
    addEvent(GameEvents::E_GAME_RESULT, static_cast<engine::Node*>(this), [this](engine::EventCustom*) { hideCard(); });
    addEvent(GameEvents::E_EVENT_INTERACTIVE_ITEM2, this, &UserInfoLayer::onItemResult);
}

void UserInfoLayer::onEnter() {
    CCSLayerLoaderBase::onEnter();
    ViewManager::getInstance()->setView(ViewKey::GAME_USERINFO, shared_from_this());
}

void UserInfoLayer::onExit() {
    CCSLayerLoaderBase::onExit();
    // Undoes the registration made in onEnter, so the slot does not go on naming a card that has
    // left the scene.
    ViewManager::getInstance()->setView(ViewKey::GAME_USERINFO, nullptr);
}

// Changes the visibility alone. The remembered user and view stay set, so currentUserId() still
// answers and a throw result for that view still updates the hidden card.
void UserInfoLayer::hideCard() {
    setVisible(false);
}

void UserInfoLayer::onShowUserInfo(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<ViewIndexPayload>();
    if (!p) return;
    // Views 0 to 4 each look for a marker, node_infopos0 to node_infopos4. The position is copied
    // unconverted, so marker and background must share a coordinate space; for another view or an
    // absent marker the card stays where it was.
    if (p->view >= 0 && p->view < 5 && _bg) {
        if (auto pos = m_rootNode->seekByName("node_infopos" + std::to_string(p->view))) _bg->setPosition(pos->getPosition());
    }
    showView(p->view);
    showItemsList(p->view);
}

void UserInfoLayer::onHideUserInfo(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<ViewIndexPayload>();
    // A hide for view 2 leaves a card opened for view 3 alone, and before the first show there is
    // nothing to match.
    if (p && _current_vid && p->view == *_current_vid) hideCard();
}

// Views are seats as seen on this screen, so the client turns the view into a chair before the
// user is looked up. An invalid view or an absent client returns with the card untouched.
void UserInfoLayer::showView(int view) {
    if (view == GameShare::INVALID_VIEW_ID) return;
    auto client = GameCore::getInstance()->getClient();
    if (!client) return;
    const int chair = client->viewToChair(view);
    const auto table = client->GetTable();
    const auto user = table ? table->GetChair(chair) : nullptr;
    // An empty chair hides the card and returns before the ids change, so they go on naming the
    // last player shown.
    setVisible(user != nullptr);
    if (!user) return;
    _current_cid = user->GetId();
    _current_vid = view;
    _name->setString(utility::GetShortName(user->GetNickName()));
    if (_head) {
        const auto face = native::AppDelegateBase::getInstance().loadFace(user->GetCustomFace(), user->GetFaceId());
        // With an empty path there is nothing to load, and the head keeps its present picture.
        if (!face.empty()) _head->loadTexture(face);
    }
    _gold->setString(hall::GameClientLibUtil::amountText(user->GetWealth()));
    _win->setString(std::to_string(user->GetWinRound()));
    _lose->setString(std::to_string(user->GetLostRound()));
    // The rate is in hundredths of a percent and the fraction is cut off: 5678 shows as "56%".
    _winRatio->setString(TableLayerRules::formatWinRate(user->GetWinRate()));
    _fleeRate->setVisible(false);
    const bool mine = chair == client->myChair();
    if (_tick) {
        _tick->setString(std::to_string(user->GetTicket()));
        _tick->setVisible(mine);
    }
    _charm->setString(std::to_string(user->GetCharm()));
}

void UserInfoLayer::showItemsList(int view) {
    if (view == GameShare::INVALID_VIEW_ID) return;
    auto client = GameCore::getInstance()->getClient();
    // Without a client this is false, so the throw list is the one shown.
    const bool mine = client && client->viewToChair(view) == client->myChair();
    const auto show = [](const std::shared_ptr<engine::ui::Widget>& w, bool on) {
        if (w) w->setVisible(on);
    };
    show(_interactive, !mine);
    show(_titleInteractive, !mine);
    show(_titleUseself, mine);
    show(_useself, mine);
    if (!mine) showInteractiveItems(view);
}

// Clones one item per catalogue row, in catalogue order. updateInteractiveItems and onItemPicked
// use the list index as the row index, so no row may be skipped or moved here.
void UserInfoLayer::showInteractiveItems(int) {
    if (!_interactive || !_itemModel) return;
    _interactive->removeAllItems();
    for (auto& row : GameItems::interactive()) {
        auto item = _itemModel->cloneWidget();
        if (auto icon = std::dynamic_pointer_cast<engine::ui::ImageView>(item->seekByName("img_icon")))
            icon->loadTexture(std::string("baohuang/images/item/") + row.icon);
        if (auto charm = std::dynamic_pointer_cast<engine::ui::TextAtlas>(item->seekByName("label_charm")))
            charm->setString(row.append);
        _interactive->pushBackCustomItem(item);
        // The row is taken by reference, so the count lands in the shared catalogue, where
        // updateInteractiveItems reads it.
        row.count = getItemCount(row._id);
    }
    updateInteractiveItems();
}

void UserInfoLayer::updateInteractiveItems() {
    if (!_interactive) return;
    const auto& rows = GameItems::interactive();
    for (size_t i = 0; i < _interactive->getItemCount() && i < rows.size(); ++i) {
        auto item = _interactive->getItem(static_cast<int>(i));
        auto prop = std::dynamic_pointer_cast<engine::ui::TextAtlas>(item->seekByName("label_prop"));
        auto wealth = item->seekByName("img_wealth");
        // An owned item shows its count, any other its price with the wealth icon: count 3 and
        // price 500 give "3" without the icon, count 0 gives "500" with it.
        const bool owned = rows[i].count > 0;
        if (prop) prop->setString(std::to_string(owned ? rows[i].count : rows[i].price));
        if (wealth) wealth->setVisible(!owned);
    }
}

int64_t UserInfoLayer::getItemCount(int itemId) {
    const auto& items = native::theMyself().GetItemMap();
    const auto it = items.find(itemId);
    return it == items.end() ? 0 : it->second.count;
}

void UserInfoLayer::onItemPicked(int index) {
    const auto& rows = GameItems::interactive();
    // A negative index means no row is selected, and without a remembered user there is nobody to
    // throw at.
    if (index < 0 || static_cast<size_t>(index) >= rows.size() || !_current_cid) return;
    auto client = GameCore::getInstance()->getClient();
    if (!client) return;
    const auto& row = rows[static_cast<size_t>(index)];
    engine::cclog("UserInfoLayer: throw item " + std::to_string(row._id) + " at user " + std::to_string(*_current_cid));
    // The last argument is true when the item map holds none of this item. It is looked up afresh,
    // not taken from row.count, which onItemResult lowers by itself.
    client->SendUseInteractiveItem(row._id, *_current_cid, getItemCount(row._id) == 0);
}

void UserInfoLayer::onItemResult(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<InteractiveItem2Payload>();
    if (!p) return;
    // A failed throw changes neither charm nor counts, and a result without a text passes
    // silently.
    if (p->result_ != 0) {
        if (const auto text = TableLayerRules::itemResultText(p->result_))
            native::MessageBoxLayer::show(*text, native::MSGBOX_TYPE_OK);
        return;
    }
    if (!p->data_ || !_current_vid) return;
    auto client = GameCore::getInstance()->getClient();
    // Results aimed at another seat are ignored, because the charm on display belongs to the shown
    // player.
    if (!client || client->chairToView(p->data_->toChair) != *_current_vid) return;
    const auto table = client->GetTable();
    if (const auto target = table ? table->GetChair(p->data_->toChair) : nullptr; target && _charm)
        _charm->setString(std::to_string(target->GetCharm()));
    // Only my own throws use up my stock. A count of 1 drops to 0 and the row turns to its price;
    // a count already at 0 stays there.
    if (p->data_->fromChair == client->myChair()) {
        for (auto& row : GameItems::interactive())
            if (row._id == p->data_->itemId && row.count > 0) --row.count;
    }
    updateInteractiveItems();
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.UserInfoLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::UserInfoLayer::create(); });
