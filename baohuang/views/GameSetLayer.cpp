/*
 * Runs the table's drop-down menu and the way out of the table. Clicks and the back key come in
 * through weak-pointer callbacks; whether the menu is open is read from the background panel's
 * visibility. Leaving takes two steps: the table state is turned into an exit row that picks the
 * text and buttons of a message box, and on OK the state is read again and must give the same row
 * before a request is sent or the game core is dropped.
 */
#include "baohuang/views/GameSetLayer.h"

#include <cstdio>

#include "baohuang/conf/GameString.h"
#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "engine/2d/Scene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "hall/common/ScreenHelpers.h"
#include "native/MessageBoxLayer.h"

namespace baohuang {

namespace {
void playButton() {
    engine::AudioEngine::getInstance().playEffect(GameSetLayer::kButtonSound);
}
// Replaces only the first "%s"; a format without one comes back unchanged. For example
// "玩家%s申请解散包厢" with the name "Li" gives "玩家Li申请解散包厢".
std::string fill(std::string_view format, const std::string& name) {
    const auto at = format.find("%s");
    if (at == std::string_view::npos) return std::string(format);
    return std::string(format.substr(0, at)) + name + std::string(format.substr(at + 2));
}
}  // namespace

void GameSetLayer::onMemberAsigned() {
    _btnDown = findWidget<engine::ui::Button>("btn_down");
    _btnUp = findWidget<engine::ui::Button>("btn_up");
    _setBg = findWidget<engine::ui::Widget>("setBg");
    _btnAuto = findWidget<engine::ui::Button>("btn_auto");
    _btnExit = findWidget<engine::ui::Button>("btn_exit");
    _btnSet = findWidget<engine::ui::Button>("btn_set");
    _btnTask = findWidget<engine::ui::Button>("btn_task");
    _touchLayer = findWidget<engine::ui::Widget>("touch_layer");
}

// The callbacks hold the layer weakly, because its own buttons store them: a strong pointer would
// make the layer keep itself alive. A button absent from the layout is skipped.
void GameSetLayer::onLinkBtnCallBack() {
    std::weak_ptr<GameSetLayer> weak = std::static_pointer_cast<GameSetLayer>(shared_from_this());
    const auto wire = [weak](const std::shared_ptr<engine::ui::Button>& b, void (GameSetLayer::*fn)()) {
        if (!b) return;
        b->addClickEventListener([weak, fn](engine::ui::Widget*) {
            // The locked pointer keeps the layer alive until the handler returns, even if the
            // handler takes it off the stage.
            if (auto s = weak.lock()) {
                playButton();
                ((*s).*fn)();
            }
        });
    };
    wire(_btnDown, &GameSetLayer::openMenu);
    wire(_btnUp, &GameSetLayer::closeMenu);
    wire(_btnAuto, &GameSetLayer::onAutoBtnClick);
    wire(_btnExit, &GameSetLayer::onBtnExitClickBack);
    wire(_btnSet, &GameSetLayer::onSetBtnClick);
    wire(_btnTask, &GameSetLayer::onTaskBtnClick);
    if (_touchLayer) {
        _touchLayer->addTouchEventListener([weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType t) {
            if (t != engine::ui::Widget::TouchEventType::ENDED) return;
            // Only a finished touch counts, and a tap with the menu already shut does nothing.
            if (auto s = weak.lock(); s && s->isMenuOpen()) s->closeMenu();
        });
    }
    // Back folds an open menu first; with the menu shut it asks to leave.
    hall::GameClientLibUtil::registerKeyBackEvent(shared_from_this(), [weak](engine::Event*) {
        if (auto s = weak.lock()) {
            playButton();
            if (s->isMenuOpen())
                s->closeMenu();
            else
                s->onBtnExitClickBack();
        }
    });
}

// Puts the widgets into the shut state whatever visibility the layout file was saved with.
void GameSetLayer::onNodeLoaded() {
    closeMenu();
}

void GameSetLayer::registEvent() {
    addEvent(GameEvents::E_EVENT_REINIT, this, [](engine::EventCustom*) {});
    addEvent(GameEvents::E_REQ_SHOWDISMISS, this, [](engine::EventCustom*) {});
    // The flag is only remembered here; it takes effect at the next exit question, which then
    // clears it.
    addEvent(GameEvents::E_FLAG_BOX_DISMISS, this, [this](engine::EventCustom*) { _dismissbox = true; });
}

// Swaps the down button for the up button and panel. Visibility and enabling change together, so a
// hidden button cannot be pressed.
void GameSetLayer::openMenu() {
    const auto show = [](const std::shared_ptr<engine::ui::Widget>& w, bool on) {
        if (!w) return;
        w->setVisible(on);
        w->setEnabled(on);
    };
    show(_btnUp, true);
    show(_setBg, true);
    show(_btnDown, false);
    if (_touchLayer) _touchLayer->setTouchEnabled(true);
}

void GameSetLayer::closeMenu() {
    const auto show = [](const std::shared_ptr<engine::ui::Widget>& w, bool on) {
        if (!w) return;
        w->setVisible(on);
        w->setEnabled(on);
    };
    show(_btnDown, true);
    show(_btnUp, false);
    show(_setBg, false);
    // The touch layer listens only while the menu is open, since its one job is to fold it.
    if (_touchLayer) _touchLayer->setTouchEnabled(false);
}

// There is no separate flag, so openMenu and closeMenu must keep changing the panel's visibility.
// Without a panel the menu counts as shut.
bool GameSetLayer::isMenuOpen() const {
    return _setBg && _setBg->isVisible();
}

// Box tables refuse auto-play with a message. Elsewhere the local event goes out even without a
// client, and the server is told only when there is one.
void GameSetLayer::onAutoBtnClick() {
    auto client = GameCore::getInstance()->getClient();
    if (client && client->GetBoxMode()) {
        native::MessageBoxLayer::show(std::string(GameString::STRING_53), native::MSGBOX_TYPE_OK);
    } else {
        postEvent(GameEvents::E_EVENT_AUTO);
        if (client) client->SendTuoGuan(true);
    }
    closeMenu();
}

void GameSetLayer::onSetBtnClick() {
    closeMenu();
    if (auto dialog = ViewManager::getInstance()->getView(ViewKey::Game_SETTING)) dialog->setVisible(true);
}

void GameSetLayer::onTaskBtnClick() {
    auto& registry = engine::ModuleRegistry::instance();
    if (registry.exists(kTaskCentre)) {
        if (auto centre = registry.create<engine::Node>(kTaskCentre)) addChild(centre);
    } else {
        hall::GameClientLibUtil::reportUnavailableScreen(std::string("GameSetLayer: no task centre module ") + kTaskCentre);
    }
    closeMenu();
}

// Without a client only the dismiss flag is filled in and the other fields keep their defaults.
// Ownership and being in play also need the player's own record, so both are false while it is
// missing.
TableLayerRules::ExitState GameSetLayer::exitState() const {
    TableLayerRules::ExitState s;
    s.dismissBox = _dismissbox;
    auto client = GameCore::getInstance()->getClient();
    if (!client) return s;
    s.boxMode = client->GetBoxMode();
    s.currentRound = client->GetCurrentRound();
    const auto me = client->GetMyself();
    s.isOwner = me && me->GetId() == client->GetOwnerUserId();
    s.inPlay = me && me->GetUserState() == native::TableUser::US_PLAY;
    return s;
}

// Serves both the exit button and the back key, and is called again by onExitConfirmed when the
// table has changed.
void GameSetLayer::onBtnExitClickBack() {
    const auto asked = exitState();
    const auto row = TableLayerRules::chooseExit(asked);
    const std::string text(TableLayerRules::exitText(row));
    const int type = TableLayerRules::exitHasCancel(row) ? native::MSGBOX_TYPE_OK_CANCEL : native::MSGBOX_TYPE_OK;
    std::weak_ptr<GameSetLayer> weak = std::static_pointer_cast<GameSetLayer>(shared_from_this());
    // The row and the flag are captured by value, because the member flag is cleared below, long
    // before the player answers. Any result but OK leaves the table as it is.
    auto onClose = [weak, row, dismissed = asked.dismissBox](native::MessageBoxLayer& box) {
        if (box.getResult() != native::MSGBOX_RESULT_OK) return;
        if (auto s = weak.lock()) s->onExitConfirmed(row, dismissed);
    };
    // These two rows put the box on the running scene themselves, and without a running scene no
    // box appears; the other rows go through show.
    if (row == TableLayerRules::ExitRow::InPlay || row == TableLayerRules::ExitRow::LeaveRoom) {
        auto box = native::MessageBoxLayer::create(text, type, onClose);
        if (auto scene = engine::Director::getInstance()->getRunningScene())
            scene->addChild(box, native::MessageBoxLayer::SHOW_Z_ORDER);
    } else {
        native::MessageBoxLayer::show(text, type, onClose);
    }
    // One dismissal notice shapes one exit question; the next one starts from a clear flag.
    _dismissbox = false;
    closeMenu();
}

void GameSetLayer::onExitConfirmed(TableLayerRules::ExitRow shown, bool dismissed) {
    using Row = TableLayerRules::ExitRow;
    // The box may have stood open for a while: a round may have started or
    // the box may have moved on, so the answer counts only for the table it
    // was asked about. Otherwise the player is asked again.
    auto state = exitState();
    // The live flag was cleared when the box was shown. Without putting the captured value back, a
    // question asked with the flag set could be taken for a changed table.
    state.dismissBox = dismissed;
    if (TableLayerRules::chooseExit(state) != shown) {
        engine::cclog("GameSetLayer: the table changed while the exit box was open; asking again");
        onBtnExitClickBack();
        return;
    }
    auto client = GameCore::getInstance()->getClient();
    switch (shown) {
        case Row::AskDismiss:
            if (!client) return;
            // The player's name falls back to an empty string when the own record is missing.
            client->SendStandUpReq(fill("玩家%s申请解散包厢", client->GetMyself() ? client->GetMyself()->GetNickName() : ""));
            postEvent(GameEvents::E_SHOW_DISMISS_BOX);
            return;
        case Row::OwnerLeaveBox:
        case Row::MemberLeaveBox:
            // Owner and member differ only in the text they were shown; the action is the same.
            // The core is dropped as well only if the box result view is on screen, otherwise just
            // the stand-up request goes out.
            if (client) client->SendSafeStandUp();
            if (auto result = ViewManager::getInstance()->getView(ViewKey::GAME_BOXRESULT); result && result->isVisible())
                GameCore::getInstance()->deletIntance();
            return;
        // OK merely closes this box; a player in a running round stays seated.
        case Row::InPlay:
            return;
        case Row::LeaveRoom:
            // With a table the seat is given up through the server. With no client or no table
            // there is nothing to stand up from, so the core is dropped at once.
            if (client && client->GetTable()) {
                client->SendSafeStandUp();
            } else {
                GameCore::getInstance()->deletIntance();
            }
            return;
    }
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.GameSetLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameSetLayer::create(); });
