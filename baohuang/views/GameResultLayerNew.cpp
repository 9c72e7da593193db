/*
 * Shows the result of a five-seat round, with rows sorted by finishing order. The result event
 * fills the rows at once, and a delayed action pops the panel up unless the layer was hidden or a
 * newer result came in meanwhile. _isUsage marks a result that is pending or on display; hiding
 * the layer clears it and posts the event that tells the table the result is closed.
 * _boxTotalPending and _boxDismissed remember box events until the close button or the delayed
 * action acts on them.
 */
#include "baohuang/views/GameResultLayerNew.h"

#include <string>

#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/models/utility.h"
#include "baohuang/views/SeatRules.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "native/table/GameTable.h"
#include "native/table/TableUser.h"

namespace baohuang {

namespace {

// Returns null both when the name is not found and when the widget has another type; the two cases
// log the same message. Callers store the null and test it at the point of use.
template <typename T>
std::shared_ptr<T> below(const std::shared_ptr<engine::Node>& parent, const std::string& name) {
    if (!parent) return nullptr;
    auto w = std::dynamic_pointer_cast<T>(parent->seekByName(name));
    if (!w) engine::cclog("layout error: baohuang/ui/GameResultLayerNew.csb has no widget " + name);
    return w;
}

void show(const std::shared_ptr<engine::Node>& n, bool visible) {
    if (n) n->setVisible(visible);
}

}  // namespace

// The client is cached here, so onReinit runs this again to pick up the one the game core holds by
// then.
void GameResultLayerNew::onInit() {
    _client = GameCore::getInstance()->getClient();
}

void GameResultLayerNew::onMemberAsigned() {
    _bg = findWidget<engine::Node>("bg_all");
    _win = below<engine::Node>(_bg, "pannel_win");
    _lose = below<engine::Node>(_bg, "pannel_lose");
    _draw = below<engine::Node>(_bg, "pannel_ping");
    _close = below<engine::ui::Button>(_bg, "btn_close");
    // A row stands for a place in the result order, not for a chair; updateGameEndUI maps one to
    // the other.
    for (int r = 0; r < 5; ++r) {
        const std::string n = std::to_string(r);
        Row& row = _rows[r];
        row.head = below<engine::ui::ImageView>(_bg, "img_head_" + n);
        row.name = below<engine::ui::Text>(_bg, "text_name_" + n);
        row.plus = below<engine::ui::TextAtlas>(_bg, "text_s_plus_" + n);
        row.minus = below<engine::ui::TextAtlas>(_bg, "gold_min_" + n);
        row.highlight = below<engine::ui::ImageView>(_bg, "img_li_bg_" + n);
        row.rank = below<engine::ui::ImageView>(_bg, "img_rank_" + n);
    }
}

void GameResultLayerNew::onLinkBtnCallBack() {
    if (!_close) return;
    std::weak_ptr<GameResultLayerNew> weak = std::static_pointer_cast<GameResultLayerNew>(shared_from_this());
    _close->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) self->onCloseBtnClick();
    });
}

void GameResultLayerNew::onNodeLoaded() {
    hideGameResult();
}

void GameResultLayerNew::registEvent() {
    ViewManager::getInstance()->setView(ViewKey::GAME_RESULT, shared_from_this());
    // The handlers are added once even if this method runs again. The view is set above the guard
    // because unregistEvent may have cleared it in between.
    if (_eventsAdded) return;
    _eventsAdded = true;
    using L = GameResultLayerNew;
    addEvent(GameEvents::E_EVENT_REINIT, this, &L::onReinit);
    addEvent(GameEvents::E_GAME_RESULT, this, &L::onGameResult);
    addEvent(GameEvents::E_GAME_START, this, &L::onGameStart);
    addEvent(GameEvents::E_BOX_RESULT, this, &L::onBoxResult);
    addEvent(GameEvents::E_FLAG_BOX_DISMISS, this, &L::onFlagBoxDismiss);
}

void GameResultLayerNew::unregistEvent() {
    auto views = ViewManager::getInstance();
    // Clears the entry only while it still points to this layer, so another view that has taken
    // over the key is left in place.
    if (views->getView(ViewKey::GAME_RESULT).get() == this) views->setView(ViewKey::GAME_RESULT, nullptr);
}

// Hiding ends the use of a result and posts the closed event. The flag is cleared before posting,
// so a repeated hide, even one made by a handler of that event, posts nothing more.
void GameResultLayerNew::setVisible(bool visible) {
    CCSLayerLoaderBase::setVisible(visible);
    if (visible || !_isUsage) return;
    // Gone by any road: the table may now show what it held back.
    _isUsage = false;
    // During a click on the close button the event is held back, because onCloseBtnClick posts it
    // after the box total.
    if (!_closing) postEvent(GameEvents::E_EVENT_ON_RET_CLOSED);
}

void GameResultLayerNew::hideGameResult() {
    setVisible(false);
    _isUsage = false;
}

void GameResultLayerNew::runShowAction() {
    setVisible(true);
    if (!_bg) return;
    // Stops a pop-up still running from an earlier show, which would otherwise go on changing the
    // scale beside the new one.
    _bg->stopAllActions();
    _bg->setScale(0);
    _bg->runAction(engine::EaseExponentialOut::create(engine::ScaleTo::create(0.1f, 1.0f)));
}

void GameResultLayerNew::updateGameEndUI(const std::vector<int64_t>& scores) {
    if (!_client) return;
    // The loops below index scores by chair from 0 to 4 without further checks, so a list of
    // another size is refused here.
    if (scores.size() != 5) {
        engine::cclogf("GameResultLayerNew: a result of %zu scores is not shown", scores.size());
        return;
    }
    // The local player's row changes with the finishing order, so last round's highlight is
    // cleared before the new one is set.
    for (Row& r : _rows) show(r.highlight, false);
    const int me = _client->myChair();
    // A player without a chair from 0 to 4 is judged on a score of 0.
    const int64_t mine = me >= 0 && me < 5 ? scores[me] : 0;
    const seat::Outcome outcome = seat::outcomeOf(mine);
    show(_draw, outcome == seat::Outcome::Draw);
    show(_win, outcome == seat::Outcome::Win);
    show(_lose, outcome == seat::Outcome::Lose);
    if (outcome == seat::Outcome::Win) engine::AudioEngine::getInstance().playEffect(kWinSound);
    if (outcome == seat::Outcome::Lose) engine::AudioEngine::getInstance().playEffect(kLoseSound);

    std::array<int, 5> ranks{};
    for (int c = 0; c < 5; ++c) ranks[c] = _client->GetUserRank(c);
    // Ranks are stored by chair, while order gives the chair for each row. If order[0] is 3, the
    // top row shows chair 3 with ranks[3] and scores[3].
    const std::vector<int> order = seat::resultOrder(ranks);
    auto table = _client->GetTable();
    for (int r = 0; r < 5; ++r) {
        const int c = order[r];
        Row& row = _rows[r];
        if (c == me && row.highlight) {
            row.highlight->loadTexture(seat::highlightImage(outcome));
            row.highlight->setVisible(true);
        }
        const std::string badge = seat::rankImage(ranks[c]);
        if (!badge.empty() && row.rank) {
            row.rank->loadTexture(badge);
            row.rank->setVisible(true);
        }
        // A chair left empty keeps what its row showed before.
        if (auto user = table ? table->GetChair(c) : nullptr) {
            if (row.name) row.name->setString(utility::GetShortName(user->GetNickName()));
            // The king is tested first, so a chair that is both king and guard gets the Emperor
            // portrait.
            const seat::Role role = c == _client->getKingChairId()    ? seat::Role::Emperor
                                    : c == _client->getGuardChairId() ? seat::Role::Guard
                                                                      : seat::Role::Commoner;
            if (row.head) row.head->loadTexture(seat::portraitImage(role));
        }
        const seat::ScoreText text = seat::scoreText(scores[c]);
        // The sign picks one of the row's two score widgets, and the other is hidden below so an
        // old score does not show beside the new one.
        auto& shown = text.plus ? row.plus : row.minus;
        if (shown) {
            shown->setString(text.text);
            shown->setVisible(true);
        }
        show(text.plus ? row.minus : row.plus, false);
    }
}

void GameResultLayerNew::onReinit(engine::EventCustom*) {
    onInit();
}

void GameResultLayerNew::onGameResult(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<GameResultPayload>();
    if (!p) return;
    // Set now and not when the panel appears, so that a hide during the delay clears it and the
    // delayed action can tell.
    _isUsage = true;
    updateGameEndUI(p->scores);
    // Ties the delayed action to its result. If results 1 and 2 arrive within the delay, the
    // action of the first finds the counter at 2 and gives up.
    const uint64_t seq = ++_resultSeq;
    std::weak_ptr<GameResultLayerNew> weak = std::static_pointer_cast<GameResultLayerNew>(shared_from_this());
    runAction(engine::Sequence::create(engine::DelayTime::create(kShowDelay), engine::CallFunc::create([weak, seq] {
                                           auto self = weak.lock();
                                           // Hidden before it came up (the player got ready): it stays away.
                                           if (!self || self->_resultSeq != seq || !self->_isUsage) return;
                                           self->runShowAction();
                                           // In a dismissed box the panel is hidden again at once.
                                           // Going through hideGameResult matters, because that
                                           // posts the closed event the table waits for.
                                           if (self->_boxDismissed) self->hideGameResult();
                                       })));
}

void GameResultLayerNew::onGameStart(engine::EventCustom*) {
    _boxDismissed = false;
    // Clearing the flag directly posts no closed event, and it makes a delayed action still
    // waiting from the last round do nothing.
    _isUsage = false;
}

// The total is only noted here and stays pending until the player closes the round result.
void GameResultLayerNew::onBoxResult(engine::EventCustom*) {
    _boxTotalPending = true;
}

// Unlike a plain box result, a dismissal asks for the total without waiting for the close button.
// The flag lasts until the next game start.
void GameResultLayerNew::onFlagBoxDismiss(engine::EventCustom*) {
    postEvent(GameEvents::E_TOUCH_SHOW_BOX_RESULT);
    _boxDismissed = true;
}

void GameResultLayerNew::onCloseBtnClick() {
    engine::AudioEngine::getInstance().playEffect(kButtonSound);
    // Keeps setVisible from posting the closed event during the hide; otherwise it would go out
    // twice, the first time ahead of the box total.
    _closing = true;
    hideGameResult();
    _closing = false;
    if (_client && _client->GetBoxMode() && _boxTotalPending) {
        postEvent(GameEvents::E_TOUCH_SHOW_BOX_RESULT);
        // Consumed here, so closing a later round does not open the same total again.
        _boxTotalPending = false;
    }
    postEvent(GameEvents::E_EVENT_ON_RET_CLOSED);
}

}  // namespace baohuang

// Makes the layer available under its module name; the factory takes no notice of the arguments.
VESK_REGISTER_MODULE("baohuang.views.GameResultLayerNew", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameResultLayerNew::create(); });
