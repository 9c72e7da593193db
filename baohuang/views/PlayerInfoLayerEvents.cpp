// The seat layer's answers to the table's events: a game's start and end,
// a player coming, leaving or getting ready, each step of the role phase.

#include <string>

#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/core/GameClient.h"
#include "baohuang/models/core/GameShare.h"
#include "baohuang/views/PlayerInfoLayer.h"
#include "baohuang/views/PlayerInfoLayerParts.h"
#include "engine/2d/Sprite.h"
#include "engine/event/Event.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace baohuang {

using player_info::kSeats;
using player_info::show;

// --- events ---

void PlayerInfoLayer::onReinit(engine::EventCustom*) {
    onInit();
}

void PlayerInfoLayer::onGameInit(engine::EventCustom*) {
    handleFrameInitComplete();
}

// Rebuilds the whole seat layer from the client's current state, so it serves a fresh table as
// well as one joined in the middle of a round. Seat info is refreshed before the client check;
// without a client everything after that check is left as it was.
void PlayerInfoLayer::handleFrameInitComplete() {
    nextRoleStep();
    hideClock();
    // A panel of a step the table has left (a reconnect in a later step)
    // must not stay; the rebuild shows the current step's.
    hideChoicePanels();
    updataPlayersInfo();
    if (!_client) return;
    const int scene = _client->GetGameScene();
    // Between rounds there are no ranks or card counts to show. In all other scenes both are
    // filled in from the client.
    if (scene == GameShare::GAME_SCENE_FREE) {
        hideRankBadges();
        hideRemainBadges();
    } else {
        updateGameScene();
        onEventUserRank();
        for (int c = 0; c < kSeats; ++c) {
            // The client counts cards by chair, the widgets are stored by view. View 0 is the own
            // seat and gets no number here, and a negative view means the chair has no place on
            // screen.
            const int v = viewOf(c);
            if (v <= 0 || !_seats[v].number) continue;
            _seats[v].number->setString(std::to_string(_client->GetHandCardCount(c)));
            _seats[v].number->setVisible(true);
        }
    }
    // Once cards are being played the role phase is over. This must come after updateGameScene, so
    // that a tip or panel put up by the rebuild does not stay on the table.
    if (scene == GameShare::GAME_SCENE_OUT_CARD) {
        setTip(seat::Tip::Hide);
        hideChoicePanels();
        show(_bigRole, false);
        show(_bigRoleImage, false);
    }
    // A seat shows either jifen or gold, never both: box mode selects the first, other tables the
    // second.
    const bool box = _client->GetBoxMode();
    for (Seat& s : _seats) {
        show(s.jifen, box);
        show(s.gold, !box);
    }
    hideCardRows();
    if (_client->GetHandCardCount(myChair()) > 0) updateDelegate();
    updateAvatarHead();
}

void PlayerInfoLayer::onUserCome(engine::EventCustom*) {
    updataPlayersInfo();
    hideRankBadges();
    hideCardRows();
}

// A payload is needed only to close the leaver's info popup. The refresh below runs without one
// too, so the seat is updated in either case.
void PlayerInfoLayer::onUserLeft(engine::EventCustom* e) {
    if (const auto* p = e->getUserDataAs<ChairPayload>()) {
        const int v = viewOf(p->chair);
        if (v >= 0) postEvent(GameEvents::E_HIDE_USERINFO, ViewIndexPayload{v});
    }
    updataPlayersInfo();
    hideRankBadges();
    hideCardRows();
}

void PlayerInfoLayer::onUserReady(engine::EventCustom*) {
    updataPlayersInfo();
    hideRankBadges();
}

void PlayerInfoLayer::onGameStart(engine::EventCustom*) {
    // The callback holds the layer weakly, so a layer destroyed before the scheduler fires is
    // neither kept alive nor touched.
    std::weak_ptr<PlayerInfoLayer> weak = std::static_pointer_cast<PlayerInfoLayer>(shared_from_this());
    scheduleOnce(
        [weak](float) {
            if (auto self = weak.lock()) self->updataPlayersInfo();
        },
        0.0f, "PlayerInfoLayer.startRefresh");
    hideReadyMarks();
    updateAvatarHead();
    updataCardCount();

    // What the last round or step left behind is cleared before the ascend step is queued; the
    // step itself opens its panel only after the delay.
    nextRoleStep();
    setTip(seat::Tip::Hide);
    for (int v = 0; v < kSeats; ++v) hideRoleMarks(v);
    hideClock();
    hidePanel(seat::Panel::Ascend);
    // The deal runs first.
    later(kAscendDelay, GameShare::GAME_SCENE_ASCEND, [this] { startAscendStep(); });
}

// The counts are refreshed whoever played. The rest concerns only the own seat: after the own last
// card there is nothing left to play for the player, so delegation is switched off.
void PlayerInfoLayer::onOutCard(engine::EventCustom* e) {
    updataCardCount();
    const auto* p = e->getUserDataAs<OutCardPayload>();
    if (!p || !_client || p->chairId != myChair()) return;
    if (_client->GetHandCards(myChair()).empty() && _delegateBg && _delegateBg->isVisible()) {
        // The cover is hidden right away together with the request, not left for the event that
        // onTuoGuan answers.
        _client->SendTuoGuan(false);
        _delegateBg->setVisible(false);
    }
}

void PlayerInfoLayer::onUserRank(engine::EventCustom*) {
    onEventUserRank();
}

void PlayerInfoLayer::onTuoGuan(engine::EventCustom*) {
    updataPlayersInfo();
    updateDelegate();
}

void PlayerInfoLayer::onGameResult(engine::EventCustom*) {
    nextRoleStep();
    hideRankBadges();
    hideRemainBadges();
    updataPlayersInfo();
    updateAvatarHead();
    hideCardRows();
    show(_delegateBg, false);
}

void PlayerInfoLayer::onBoxResult(engine::EventCustom*) {
    // Starts at 1, so the own panel (view 0) stays on screen.
    for (int v = 1; v < kSeats; ++v) show(_seats[v].panel, false);
    hideRankBadges();
    hideRemainBadges();
}

void PlayerInfoLayer::onSeatChanged(engine::EventCustom*) {
    updataPlayersInfo();
}

void PlayerInfoLayer::onHideEndCard(engine::EventCustom*) {
    show(_seats[0].ready, false);
}

void PlayerInfoLayer::onAllUseTools(engine::EventCustom*) {
    updateAvatarHead();
}

void PlayerInfoLayer::onResultClosed(engine::EventCustom*) {
    for (int v = 0; v < kSeats; ++v) {
        hideRoleMarks(v);
        show(_seats[v].rank, false);
        show(_seats[v].delegate, false);
        show(_seats[v].offline, false);
    }
}

// The old ascend panel and clock go first in both cases. If nobody has ascended yet the step
// starts afresh, with its panel rebuilt; an event without a payload leaves the step merely
// cleared.
void PlayerInfoLayer::onGameSceneDengJi(engine::EventCustom* e) {
    nextRoleStep();
    hideClock();
    hidePanel(seat::Panel::Ascend);
    const auto* p = e->getUserDataAs<DengJiPayload>();
    if (!p || !_client) return;
    if (p->ascended) {
        showAscended();
    } else {
        startAscendStep();
    }
}

// Any seat's revolt earns a badge, but only the player who revolted gets the waiting tip, since
// the other seats may still be choosing.
void PlayerInfoLayer::onRevoltSingle(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<RevoltSinglePayload>();
    if (!p) return;
    showBadge(viewOf(p->chair), seat::Badge::Revolt);
    if (p->chair == myChair()) setTip(seat::Tip::WaitChoose);
}

// protectRevoltStep gives a seat at most one of these three panels, depending on its role. Hiding
// all three avoids having to know which one was open.
void PlayerInfoLayer::onProtectRevoltSingle(engine::EventCustom*) {
    nextRoleStep();
    hidePanel(seat::Panel::Protect);
    hidePanel(seat::Panel::Revolt);
    hidePanel(seat::Panel::PlayAlone);
    hideClock();
}

void PlayerInfoLayer::onGameSceneProtectRevolt(engine::EventCustom* e) {
    nextRoleStep();
    const auto* p = e->getUserDataAs<ProtectRevoltResultPayload>();
    if (!p || !_client) return;
    showKickStep(p->guardProtectsOpenly, p->commonersRevolt);
}

void PlayerInfoLayer::onKick(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<KickPayload>();
    if (!p) return;
    // Only the own answer closes the own panel and clock. Another chair's answer must leave them
    // open, as this player may still have to choose.
    if (p->chair == myChair()) {
        nextRoleStep();
        hideClock();
        hidePanel(seat::Panel::Kick);
        setTip(seat::Tip::WaitChoose);
    }
    // The badge appears only when the flag is set; an answer without it changes no marks.
    if (p->flag) showBadge(viewOf(p->chair), seat::Badge::Kick);
}

void PlayerInfoLayer::onGuard(engine::EventCustom*) {
    if (!_client) return;
    const int guard = _client->getGuardChairId();
    const int king = _client->getKingChairId();
    // Guard and king on the same chair mean that the emperor plays alone, so he gets a badge
    // instead of a guard portrait. With king 2 and guard 4, chair 4 becomes the guard and chairs
    // such as 0, 1 and 3 commoners; with both at 2, chair 4 is a commoner too.
    if (guard != king) {
        showPortrait(viewOf(guard), seat::Role::Guard, true);
    } else {
        showBadge(viewOf(king), seat::Badge::PlayAlone);
    }
    for (int c = 0; c < kSeats; ++c) {
        if (c != king && c != guard) showPortrait(viewOf(c), seat::Role::Commoner, true);
    }
    if (_client->GetGameScene() == GameShare::GAME_SCENE_OUT_CARD) flash(seat::Role::Guard);
}

void PlayerInfoLayer::onGamePlay(engine::EventCustom*) {
    nextRoleStep();
    hideClock();
    setTip(seat::Tip::Hide);
    hideReadyMarks();
}


}  // namespace baohuang
