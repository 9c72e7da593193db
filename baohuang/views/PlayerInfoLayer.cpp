/*
 * Shows the five seats and leads the own player through the role choices of a round. Widgets are
 * first collected from the layout into _seats and _panels; the updating methods then read the
 * client and the table and change only what those widgets show. Seats are stored by view, with
 * view 0 the own seat, while the client speaks of chairs, so viewOf and viewToChair stand between
 * the two. Answers go out through the client's Send methods. Delayed steps compare _roleStep and
 * the game scene before they act, so one that play has overtaken does nothing.
 */
#include "baohuang/views/PlayerInfoLayer.h"
#include "baohuang/views/PlayerInfoLayerParts.h"

#include <cstdlib>
#include <ctime>

#include "baohuang/conf/GameString.h"
#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/models/core/GameLogic.h"
#include "baohuang/models/core/GameShare.h"
#include "baohuang/models/pkui/CardView.h"
#include "baohuang/models/pkui/OutCardView.h"
#include "baohuang/views/GameClockNode.h"
#include "baohuang/views/GameItems.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/event/Event.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "native/AppDelegateBase.h"
#include "native/PlazaController.h"
#include "native/Runtime.h"
#include "native/table/GameTable.h"
#include "native/table/TableUser.h"

namespace baohuang {

using player_info::kSeats;
using player_info::show;

namespace {

constexpr uint8_t kGuardCard = 110;

// Finds a named widget under parent and casts it to T; a widget of another type counts as missing.
// A null parent gives null without a log line, so a missing container is logged once here and not
// again for each of its children.
template <typename T>
std::shared_ptr<T> below(const std::shared_ptr<engine::Node>& parent, const std::string& name) {
    if (!parent) return nullptr;
    auto w = std::dynamic_pointer_cast<T>(parent->seekByName(name));
    if (!w)
        engine::cclog("layout error: baohuang/ui/PlayerInfoLayer.csb has no widget " + name + " below " +
                      parent->getName());
    return w;
}

void playButtonSound() {
    engine::AudioEngine::getInstance().playEffect(PlayerInfoLayer::kButtonSound);
}

// The enum value doubles as the index into _panels. Loops over the panels begin at 1 and pass over
// slot 0.
size_t panelIndex(seat::Panel p) {
    return static_cast<size_t>(p);
}

}  // namespace

// --- construction ---

void PlayerInfoLayer::onInit() {
    _client = GameCore::getInstance()->getClient();
    _myself = _client ? _client->GetMyself() : nullptr;
}

// Fills _seats by view index: view 2 takes Panel_2, ready_2 and so on. Parents come before
// children, because below searches only under the node it is given: name_2 must lie under info_2,
// and that under Panel_2. What is not found stays null, so later code tests a widget before using
// it.
void PlayerInfoLayer::onMemberAsigned() {
    for (int v = 0; v < kSeats; ++v) {
        const std::string n = std::to_string(v);
        Seat& s = _seats[v];
        s.panel = findWidget<engine::Node>("Panel_" + n);
        s.ready = findWidget<engine::Node>("ready_" + n);
        s.rank = findWidget<engine::Sprite>("touyou_" + n);
        s.headMove = findWidget<engine::Node>("head_move_" + n);
        s.face = below<engine::ui::ImageView>(s.panel, "headBg" + n);
        s.head = below<engine::ui::Widget>(s.face, "head_" + n);
        auto info = below<engine::Node>(s.panel, "info_" + n);
        s.name = below<engine::ui::Text>(info, "name_" + n);
        s.score = below<engine::ui::Text>(info, "score_" + n);
        s.gold = below<engine::Node>(info, "gold_" + n);
        s.jifen = below<engine::Node>(info, "jifen_" + n);
        s.portrait = below<engine::ui::ImageView>(s.face, "img_juese_" + n);
        // The caption, the state mark and the exchange mark carry the same name at every seat.
        // Searching below this seat's own face is what tells them apart; a search from the root
        // could not.
        s.caption = below<engine::ui::ImageView>(s.face, "img_juese_zi");
        s.state = below<engine::ui::ImageView>(s.face, "img_state");
        s.offline = below<engine::Node>(s.face, "offline_" + n);
        s.delegate = below<engine::Node>(s.face, "delegate_" + n);
        s.avatar = below<engine::Node>(s.face, "head_avatar" + n);
        s.exchange = below<engine::Node>(s.face, "img_exchg_card");
        // View 0 has no badge for remaining cards, so its remain and number stay null and the
        // badge loops start at 1.
        if (v > 0) {
            s.remain = below<engine::Node>(s.face, "img_remain_" + n);
            s.number = below<engine::ui::Text>(s.remain, "text_number" + n);
        }
        // A row that only ever stays hidden; kept for the layout's sake.
        s.row = CardView::createWithFile(TABLE_ROW_SHEET);
        if (s.row && s.face) {
            if (s.exchange) s.row->setPosition(s.exchange->getPosition());
            s.row->setVisible(false);
            s.face->addChild(s.row, 99);
        }
    }
    _handPanel = findWidget<engine::Node>(kHandPanel);
    _delegateBg = findWidget<engine::ui::Widget>("img_delegate_bg");
    // The cover says what covers the hand and how to end it.
    if (auto label = below<engine::ui::Text>(_delegateBg, "text_delegate"))
        label->setString(std::string(GameString::STRING_TUOGUAN));
    if (auto hint = below<engine::ui::Text>(_delegateBg, "text_delegate_tap"))
        hint->setString(std::string(GameString::STRING_TUOGUAN_TAP));
    _tip = findWidget<engine::ui::Text>("text_tip");
    _bigRole = findWidget<engine::Node>("node_big_juese");
    _bigRoleImage = below<engine::ui::ImageView>(_bigRole, "img_big_juese");

    struct Def {
        seat::Panel panel;
        const char* node;
        const char* yes;
        const char* no;
    };
    // Ties each panel to its node and its two buttons. The order of the names matters: the first
    // button becomes yes and the second no, so btn_fan ends in SendFan(true) and btn_bufan in
    // SendFan(false).
    static const Def defs[] = {
        {seat::Panel::Ascend, "node_huangdi", "btn_dengji", "btn_rangwei"},
        {seat::Panel::PlayAlone, "node_du", "btn_mingdu", "btn_andu"},
        {seat::Panel::Protect, "node_shiwei", "btn_mingbao", "btn_anbao"},
        {seat::Panel::Revolt, "node_pingmin", "btn_fan", "btn_bufan"},
        {seat::Panel::Kick, "node_ti", "btn_ti", "btn_buti"},
    };
    for (const Def& d : defs) {
        ChoicePanel& p = _panels[panelIndex(d.panel)];
        p.node = findWidget<engine::Node>(d.node);
        p.yes = below<engine::ui::Button>(p.node, d.yes);
        p.no = below<engine::ui::Button>(p.node, d.no);
    }

    _clock = GameClockNode::create();
    _clock->setVisible(false);
    // The clock is a child of the layer itself, so positions given to showClock are read in the
    // layer's coordinates. The order 999 draws it over siblings with a lower one.
    addChild(_clock, 999);
}

void PlayerInfoLayer::onLinkBtnCallBack() {
    // The listeners are kept by widgets that the layer itself holds. A strong pointer in them
    // would form a cycle and the layer would never be freed.
    std::weak_ptr<PlayerInfoLayer> weak = std::static_pointer_cast<PlayerInfoLayer>(shared_from_this());
    for (int v = 0; v < kSeats; ++v) {
        if (!_seats[v].head) continue;
        _seats[v].head->setTouchEnabled(true);
        // Needs only the view number, so it captures no layer. Acting on ENDED alone posts one
        // event for a tap and not one for each touch phase.
        _seats[v].head->addTouchEventListener([v](engine::ui::Widget*, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::ENDED) return;
            playButtonSound();
            postEvent(GameEvents::E_SHOW_USERINFO, ViewIndexPayload{v});
        });
    }
    if (_delegateBg) {
        // The tap only sends the request to end auto-play and does not touch the cover.
        // updateDelegate sets the cover from the client's own flag.
        _delegateBg->addClickEventListener([weak](engine::ui::Widget*) {
            auto self = weak.lock();
            if (!self) return;
            playButtonSound();
            if (self->client()) self->client()->SendTuoGuan(false);
        });
    }
    for (size_t i = 1; i < _panels.size(); ++i) {
        const auto panel = static_cast<seat::Panel>(i);
        // One listener body serves both buttons of each panel. The panel and the answer are
        // captured by value, because the loop variables are gone by the time a tap arrives.
        for (bool yes : {true, false}) {
            const auto& button = yes ? _panels[i].yes : _panels[i].no;
            if (!button) continue;
            button->addClickEventListener([weak, panel, yes](engine::ui::Widget*) {
                if (auto self = weak.lock()) self->onChoice(panel, yes);
            });
        }
    }
}

// Sets the starting picture whatever the layout file shows by default: seats, badges, cover,
// panels and flash stay hidden until table data brings them up.
void PlayerInfoLayer::onNodeLoaded() {
    for (Seat& s : _seats) {
        show(s.ready, false);
        show(s.panel, false);
        show(s.rank, false);
        show(s.headMove, false);
        show(s.remain, false);
    }
    if (_delegateBg) {
        _delegateBg->setVisible(false);
        // Without touch enabled the cover's click listener would not fire.
        _delegateBg->setTouchEnabled(true);
    }
    hideChoicePanels();
    show(_bigRole, false);
}

void PlayerInfoLayer::registEvent() {
    // Set on each call, ahead of the guard below, because unregistEvent takes the entry away while
    // the listeners stay.
    ViewManager::getInstance()->setView(ViewKey::PLAYER_STATE, shared_from_this());
    // Listeners end with the layer; a second entrance must not add them twice.
    if (_eventsAdded) return;
    _eventsAdded = true;
    using P = PlayerInfoLayer;
    namespace E = GameEvents;
    // Pairs each event name with the member that handles it. A new event needs one row here and a
    // member with the same signature; several names may share one member, as six do with
    // onSeatChanged.
    const std::pair<const char*, void (P::*)(engine::EventCustom*)> handlers[] = {
        {E::E_EVENT_REINIT, &P::onReinit},
        {E::E_GAME_INIT, &P::onGameInit},
        {E::E_GAME_USER_COME, &P::onUserCome},
        {E::E_GAME_USER_LEFT, &P::onUserLeft},
        {E::E_GAME_USER_READY, &P::onUserReady},
        {E::E_GAME_START, &P::onGameStart},
        {E::E_OUTCARD, &P::onOutCard},
        {E::E_USERRANK, &P::onUserRank},
        {E::E_TUOGUAN, &P::onTuoGuan},
        {E::E_GAME_RESULT, &P::onGameResult},
        {E::E_BOX_RESULT, &P::onBoxResult},
        {E::E_USER_OFFLINE, &P::onSeatChanged},
        {E::E_USER_RECCONNECT, &P::onSeatChanged},
        {E::E_EVENT_USER_INFO_CHANGE, &P::onSeatChanged},
        {E::E_EVENT_UPDATE_WEALTH, &P::onSeatChanged},
        {E::E_EVENT_UPDATE_CHARM, &P::onSeatChanged},
        {E::E_EVENT_UPDATE_SCORE, &P::onSeatChanged},
        {E::E_HIDE_END_CARD, &P::onHideEndCard},
        {E::E_ALL_USE_TOOLS, &P::onAllUseTools},
        {E::E_EVENT_ON_RET_CLOSED, &P::onResultClosed},
        {E::E_DENG_JI, &P::onGameSceneDengJi},
        {E::E_REVOLT_SINGLE, &P::onRevoltSingle},
        {E::E_PROTECT_REVOLT_SINGLE, &P::onProtectRevoltSingle},
        {E::E_PROTECT_REVOLT_RESULT, &P::onGameSceneProtectRevolt},
        {E::E_KICK, &P::onKick},
        {E::E_GUARD, &P::onGuard},
        {E::E_GAMEPLAY, &P::onGamePlay},
    };
    for (const auto& [name, method] : handlers) addEvent(name, this, method);
}

// Clears the entry only while it still points at this layer. If another layer has registered in
// the meantime, its entry must survive this one's exit.
void PlayerInfoLayer::unregistEvent() {
    auto views = ViewManager::getInstance();
    if (views->getView(ViewKey::PLAYER_STATE).get() == this) views->setView(ViewKey::PLAYER_STATE, nullptr);
}

std::shared_ptr<engine::Node> PlayerInfoLayer::getHandCardPanel() const {
    return _handPanel;
}

// --- table access ---

std::shared_ptr<native::GameTable> PlayerInfoLayer::table() const {
    return _client ? _client->GetTable() : nullptr;
}

int PlayerInfoLayer::myChair() const {
    return _client ? _client->myChair() : GameShare::INVALID_CHAIR_ID;
}

// Turns a chair into an index for _seats. Without a client it gives -1, so a result has to be
// tested for a negative value before it is used as an index.
int PlayerInfoLayer::viewOf(int chair) const {
    return _client ? _client->chairToView(chair) : -1;
}

// Looks through the own hand only. One match is enough; found is filled because the call needs a
// place for the matches, and it is dropped afterwards.
bool PlayerInfoLayer::holdsGuardCard() const {
    if (!_client) return false;
    std::vector<uint8_t> found;
    return GameLogic::FindCardCount(_client->GetHandCards(myChair()), kGuardCard, found) > 0;
}

// --- seats ---

void PlayerInfoLayer::updataPlayersInfo() {
    // Hiding everything first lets the loop below skip an empty chair and still leave its seat
    // blank. The early returns leave all seats blank for the same reason.
    for (Seat& s : _seats) {
        show(s.panel, false);
        show(s.ready, false);
    }
    auto t = table();
    // Before the first sit-down there is no table to show yet.
    if (!t || !_client) return;
    int seated = 0;
    for (int c = 0; c < kSeats; ++c) seated += t->GetChair(c) ? 1 : 0;
    // A table empty for a moment (everyone changing seats) is no reason to
    // leave: the frame's own events say when the visit is over.
    if (seated == 0) return;
    // Role marks and the auto-play mark are restored only when the client reports a resumed frame.
    const bool inRound = _client->isInFrameResume();
    for (int v = 0; v < kSeats; ++v) {
        const int chair = _client->viewToChair(v);
        if (chair < 0) return;
        auto user = t->GetChair(chair);
        if (!user) continue;
        Seat& s = _seats[v];
        show(s.panel, true);
        if (s.name) s.name->setString(seat::seatName(user->GetNickName()));
        show(s.offline, user->IsOffLine());
        if (s.score)
            s.score->setString(hall::GameClientLibUtil::amountText(_client->GetBoxMode() ? user->GetScore() : user->GetWealth()));
        show(s.ready, user->InReady());
        // setMarks only adds marks and never takes one away, so the old ones must go first.
        // Otherwise a portrait from an earlier round would stay on a seat that gets none now.
        show(s.delegate, false);
        hideRoleMarks(v);
        if (inRound) {
            setMarks(v, seat::roleMarksFor(chair, _client->getKingChairId(), _client->getGuardChairId(),
                                           _client->GetRotectRevoltFlag(chair), _client->GetKickFlag(chair)));
            show(s.delegate, _client->GetTuoGuan(chair));
        }
        // The name, amount and marks are already set here, so a missing runtime or face costs only
        // the picture. The app delegate is asked only while a runtime exists.
        if (!native::Runtime::current() || !s.face) continue;
        const std::string face = native::theAppDelegateBase().loadFace(user->GetCustomFace(), user->GetFaceId());
        // An empty path keeps the texture the face already has.
        if (!face.empty()) s.face->loadTexture(face);
    }
}

void PlayerInfoLayer::updataCardCount() {
    auto t = table();
    if (!t || !_client) return;
    for (int v = 1; v < kSeats; ++v) {
        const int chair = _client->viewToChair(v);
        if (chair < 0 || !t->GetChair(chair)) return;
        const int count = _client->GetHandCardCount(chair);
        Seat& s = _seats[v];
        if (s.number) s.number->setString(std::to_string(count));
        // The result is optional: with no value the badge keeps its present visibility, while the
        // number above has been written all the same.
        if (auto visible = seat::remainBadgeVisible(count)) show(s.remain, *visible);
    }
}

// Walks the chairs and puts each rank picture on the matching view. A chair whose rank has no
// picture is skipped and its badge left as it was; taking badges away is the work of
// hideRankBadges.
void PlayerInfoLayer::onEventUserRank() {
    if (!_client) return;
    for (int c = 0; c < kSeats; ++c) {
        const std::string image = seat::rankImage(_client->GetUserRank(c));
        const int v = viewOf(c);
        if (image.empty() || v < 0 || !_seats[v].rank) continue;
        _seats[v].rank->setTexture(image);
        _seats[v].rank->setVisible(true);
    }
}

void PlayerInfoLayer::updateDelegate() {
    if (_delegateBg && _client) _delegateBg->setVisible(_client->GetTuoGuan(myChair()));
}

// Adds a frame to the seat's avatar node without emptying it first, so repeated calls would stack
// frames; the caller clears the node. The view is used as an index untested and must be 0 to 4.
void PlayerInfoLayer::addHeadFrame(int view, int eid) {
    const std::string path = GameItems::SS_AVATAR(eid);
    auto anchor = _seats[view].avatar;
    if (path.empty() || !anchor) return;
    auto node = engine::CSLoader::createNode(path);
    if (!node) return;
    anchor->addChild(node);
    // A frame without a timeline still shows, only standing still. With one, it starts at frame 0
    // and repeats.
    if (auto timeline = engine::CSLoader::createTimeline(path)) {
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
}

// The worn frames come from two sources. For views 1 to 4 the client's data on used items decides;
// for view 0 it is the own item list, with its expiry times and what is equipped now.
void PlayerInfoLayer::updateAvatarHead() {
    auto t = table();
    if (!_client) return;
    for (int v = 1; v < kSeats; ++v) {
        // Cleared before the chair is tested, so the frame of a player who has left goes away too.
        if (_seats[v].avatar) _seats[v].avatar->removeAllChildren();
        const int chair = _client->viewToChair(v);
        if (chair < 0 || !t || !t->GetChair(chair)) continue;
        for (const auto& worn : GameItems::_avatar_head()) {
            if (GameItems::isUseItem(*_client, chair, worn.eid, worn.sid)) addHeadFrame(v, worn.eid);
        }
    }
    // The other seats are finished at this point; without a runtime only the own frame is left
    // unchanged.
    native::Runtime* rt = native::Runtime::current();
    if (!rt) return;
    const auto items = GameItems::getUserItems();
    const auto now = static_cast<long long>(engine::Clock::time());
    for (const auto& worn : GameItems::_avatar_head()) {
        auto it = items.find(worn.eid);
        if (it == items.end()) continue;
        const long long expiry =
            std::atoll(native::thePlazaController().formatTimeToString(it->second.timeExpired).c_str());
        // An expiry of 0 counts as no end. The comparison is strict: with now at 1000, an item
        // running to 1001 still shows and one ending at 1000 does not.
        if ((expiry == 0 || expiry > now) && native::theAppDelegateBase().isItemEquiped(worn.eid, worn.sid)) {
            // My own frame changes only when another one is found.
            if (_seats[0].avatar) _seats[0].avatar->removeAllChildren();
            // When several frames qualify, each one clears the one before, so the last in the
            // list's order remains.
            addHeadFrame(0, worn.eid);
        }
    }
}

void PlayerInfoLayer::hideRankBadges() {
    for (Seat& s : _seats) show(s.rank, false);
}

void PlayerInfoLayer::hideRemainBadges() {
    for (int v = 1; v < kSeats; ++v) show(_seats[v].remain, false);
}

void PlayerInfoLayer::hideCardRows() {
    for (Seat& s : _seats) {
        show(s.row, false);
        show(s.exchange, false);
    }
}

void PlayerInfoLayer::hideReadyMarks() {
    for (Seat& s : _seats) show(s.ready, false);
}

// Indexes _seats untested, so the view must be 0 to 4.
void PlayerInfoLayer::hideRoleMarks(int view) {
    show(_seats[view].portrait, false);
    show(_seats[view].caption, false);
    show(_seats[view].state, false);
}

// Shows the marks that are given and leaves the others alone: None means no change, not hide. A
// portrait set without a caption therefore keeps a caption that is already visible. The view must
// be valid here, since the seat is taken before any test.
void PlayerInfoLayer::setMarks(int view, const seat::RoleMarks& marks) {
    Seat& s = _seats[view];
    if (marks.portrait != seat::Role::None && s.portrait) {
        s.portrait->loadTexture(seat::portraitImage(marks.portrait));
        s.portrait->setVisible(true);
    }
    if (marks.caption != seat::Role::None && s.caption) {
        s.caption->loadTexture(seat::captionImage(marks.caption));
        s.caption->setVisible(true);
    }
    showBadge(view, marks.state);
}

void PlayerInfoLayer::showPortrait(int view, seat::Role role, bool withCaption) {
    // viewOf can give -1, and setMarks would index with it, so the range is tested here.
    if (view < 0 || view >= kSeats) return;
    seat::RoleMarks m;
    m.portrait = role;
    if (withCaption) m.caption = role;
    setMarks(view, m);
}

void PlayerInfoLayer::showBadge(int view, seat::Badge badge) {
    // The range is tested again because showKickStep passes viewOf's result straight in. It has to
    // come before _seats[view] is read.
    if (view < 0 || view >= kSeats || badge == seat::Badge::None || !_seats[view].state) return;
    _seats[view].state->loadTexture(seat::badgeImage(badge));
    _seats[view].state->setVisible(true);
}

// --- the role clock ---

void PlayerInfoLayer::showClock(int seconds, const engine::Vec2& position) {
    if (!_clock) return;
    _clock->setPosition(position);
    _clock->setVisible(true);
    // The clock is handed this callback for its own timer, so a strong pointer could keep the
    // clock alive through itself.
    std::weak_ptr<GameClockNode> weak = _clock;
    // Running out only takes the clock away: the server decides what follows.
    _clock->startTimer(seconds, [weak] {
        if (auto c = weak.lock()) {
            c->closeTimer(true);
            c->setVisible(false);
        }
    });
}

void PlayerInfoLayer::hideClock() {
    if (!_clock) return;
    _clock->closeTimer(true);
    _clock->setVisible(false);
}

// Runs fn after the delay unless the phase has moved on. The value of _roleStep is copied now: if
// it is 4 here and nextRoleStep makes it 5 before the delay ends, fn is not called. The scene must
// match as well. fn may hold a plain this, as in applyStep, because the locked pointer keeps the
// layer alive while it runs.
void PlayerInfoLayer::later(float delay, int scene, std::function<void()> fn) {
    std::weak_ptr<PlayerInfoLayer> weak = std::static_pointer_cast<PlayerInfoLayer>(shared_from_this());
    const uint64_t step = _roleStep;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([weak, step, scene, fn] {
            auto self = weak.lock();
            if (!self || self->_roleStep != step || !self->_client || self->_client->GetGameScene() != scene) return;
            fn();
        })));
}

// --- choice panels ---

void PlayerInfoLayer::showPanel(seat::Panel panel) {
    ChoicePanel& p = _panels[panelIndex(panel)];
    show(p.node, true);
    // onChoice disables both buttons with an answer and does not enable them again. Without this,
    // a panel shown in the next round would ignore every tap.
    if (p.yes) p.yes->setEnabled(true);
    if (p.no) p.no->setEnabled(true);
}

void PlayerInfoLayer::hidePanel(seat::Panel panel) {
    show(_panels[panelIndex(panel)].node, false);
}

void PlayerInfoLayer::hideChoicePanels() {
    for (size_t i = 1; i < _panels.size(); ++i) hidePanel(static_cast<seat::Panel>(i));
}

void PlayerInfoLayer::onChoice(seat::Panel panel, bool yes) {
    ChoicePanel& p = _panels[panelIndex(panel)];
    // One disabled button is enough to tell that this panel has had its answer. The panel itself
    // stays on screen; hiding it is left to the steps that follow.
    if ((p.yes && !p.yes->isEnabled()) || (p.no && !p.no->isEnabled())) return;
    playButtonSound();
    // One answer per panel: a second tap would be a second packet.
    if (p.yes) p.yes->setEnabled(false);
    if (p.no) p.no->setEnabled(false);
    if (!_client) return;
    // The answer goes through unchanged, so btn_buti ends in SendKick(false). A further panel
    // needs a case here, a row in the table of onMemberAsigned and a slot in _panels.
    switch (panel) {
        case seat::Panel::Ascend:
            _client->SendDengJi(yes);
            break;
        case seat::Panel::PlayAlone:
            _client->SendDu(yes);
            break;
        case seat::Panel::Protect:
            _client->SendBao(yes);
            break;
        case seat::Panel::Revolt:
            _client->SendFan(yes);
            break;
        case seat::Panel::Kick:
            _client->SendKick(yes);
            break;
        case seat::Panel::None:
            break;
    }
}

// Keep leaves both text and visibility as they are, so a step can pass without disturbing the tip.
// Hide leaves the old text in place; the waiting tips set theirs before showing it.
void PlayerInfoLayer::setTip(seat::Tip tip) {
    if (!_tip) return;
    switch (tip) {
        case seat::Tip::Keep:
            break;
        case seat::Tip::Hide:
            _tip->setVisible(false);
            break;
        case seat::Tip::WaitAscend:
            _tip->setString(seat::kWaitAscend);
            _tip->setVisible(true);
            break;
        case seat::Tip::WaitChoose:
            _tip->setString(seat::kWaitChoose);
            _tip->setVisible(true);
            break;
    }
}

void PlayerInfoLayer::flash(seat::Role role) {
    if (!_bigRole || !_bigRoleImage) return;
    _bigRoleImage->loadTexture(seat::flashImage(role));
    // An initialisation during play hides the image too; every flash brings
    // it back.
    _bigRoleImage->setVisible(true);
    // A flash still running is stopped first, or two sequences would drive the opacity at once.
    _bigRole->stopAllActions();
    _bigRole->setVisible(true);
    // The fade-in has to start from nothing. The whole flash takes 0.1 + 0.7 + 0.2 = 1 second and
    // ends with the node still visible but fully transparent, so nothing has to hide it
    // afterwards.
    _bigRole->setOpacity(0);
    _bigRole->runAction(engine::Sequence::create(engine::FadeIn::create(0.1f), engine::DelayTime::create(0.7f),
                                                 engine::FadeOut::create(0.2f)));
}

// --- role phase ---

void PlayerInfoLayer::applyStep(const seat::RoleStep& step, int scene) {
    // The panel and the tip change at once, while the clock follows after kClockDelay through
    // later, which drops it if the scene is no longer the one given.
    if (step.panel != seat::Panel::None) showPanel(step.panel);
    setTip(step.tip);
    // No value, 0 and negative seconds all mean that this step starts no clock. A clock already
    // showing is not touched.
    if (!step.clockSeconds || *step.clockSeconds <= 0) return;
    const int seconds = *step.clockSeconds;
    later(kClockDelay, scene, [this, seconds] {
        // The ready mark serves only as the anchor for the clock, so its position counts even
        // while the mark is hidden.
        if (_seats[0].ready) showClock(seconds, _seats[0].ready->getPosition());
    });
}

// Opens the step for the chair now being asked. The own player gets the panel and no tip, everyone
// else the waiting tip. The clock stands at the asked player's seat and starts at the full
// _ascendTime, whereas updateGameScene starts it at the time left.
void PlayerInfoLayer::startAscendStep() {
    if (!_client) return;
    const int candidate = _client->_curKingChairId;
    const int v = viewOf(candidate);
    if (candidate == myChair()) {
        showPanel(seat::Panel::Ascend);
        setTip(seat::Tip::Hide);
    } else {
        setTip(seat::Tip::WaitAscend);
    }
    if (v >= 0 && _seats[v].ready) showClock(_client->_ascendTime, _seats[v].ready->getPosition());
}

// Reads _client untested, so callers must make sure there is one.
void PlayerInfoLayer::showAscended() {
    const int king = _client->getKingChairId();
    setTip(seat::Tip::Hide);
    const int kingView = viewOf(king);
    for (int v = 0; v < kSeats; ++v) {
        if (v == kingView) {
            showPortrait(v, seat::Role::Emperor, true);
        } else {
            // The other four seats all look like commoners at this point, and without a caption,
            // because the guard is not told apart here.
            showPortrait(v, seat::Role::Commoner, false);
        }
    }
    flash(seat::Role::Emperor);
    // The next step depends on whether the own player is the emperor and on whether the hand holds
    // the guard card. Passing the scene along cancels the delayed clock once the table leaves it.
    applyStep(seat::protectRevoltStep(king == myChair(), holdsGuardCard(), _client->_protectRevoltTime),
              GameShare::GAME_SCENE_PROTECT_REVOLT);
}

// Closes the protect and revolt step and opens the kick step from its two results. Like
// showAscended it needs a client.
void PlayerInfoLayer::showKickStep(bool guardProtectsOpenly, bool commonersRevolt) {
    hideClock();
    // The panels of the step before go away whether or not they were answered, so that no late tap
    // can send a choice for it.
    hidePanel(seat::Panel::Protect);
    hidePanel(seat::Panel::Revolt);
    hidePanel(seat::Panel::PlayAlone);
    const int king = _client->getKingChairId();
    const int guard = _client->getGuardChairId();
    if (guardProtectsOpenly) {
        flash(seat::Role::Guard);
        // Emperor and guard on the same chair means the emperor plays alone, which the badge at
        // that seat tells.
        if (guard == king) showBadge(viewOf(king), seat::Badge::PlayAlone);
    }
    if (commonersRevolt) flash(seat::Role::Commoner);
    const int me = myChair();
    // The third argument is true for the emperor and the guard, so the rules can tell their side
    // from the commoners.
    const seat::RoleStep step =
        seat::kickStep(guardProtectsOpenly, commonersRevolt, me == king || me == guard, _client->_kickTime);
    // Comes before applyStep, so a panel named by the step is still shown.
    if (guardProtectsOpenly && commonersRevolt) hidePanel(seat::Panel::Kick);
    applyStep(step, GameShare::GAME_SCENE_KICK);
}

// Rebuilds the role display from what the client has stored, not from a single event, so it can be
// called in the middle of a round. Scenes without a case change nothing.
void PlayerInfoLayer::updateGameScene() {
    if (!_client) return;
    switch (_client->GetGameScene()) {
        case GameShare::GAME_SCENE_ASCEND: {
            const int candidate = _client->_curKingChairId;
            if (candidate == myChair()) showPanel(seat::Panel::Ascend);
            const int v = viewOf(candidate);
            // Part of the time may have passed already, so the clock starts at _leftTime and not
            // at the full length.
            if (v >= 0 && _seats[v].ready) showClock(_client->_leftTime, _seats[v].ready->getPosition());
            break;
        }
        case GameShare::GAME_SCENE_PROTECT_REVOLT:
            showAscended();
            break;
        case GameShare::GAME_SCENE_KICK:
            showKickStep(_client->_guardProtectWay, _client->_farmersRevoltResult);
            break;
        case GameShare::GAME_SCENE_OUT_CARD: {
            const int king = _client->getKingChairId();
            const int guard = _client->getGuardChairId();
            showPortrait(viewOf(king), seat::Role::Emperor, true);
            // While no guard is known, only the emperor is marked.
            if (guard == GameClient::INVALID_CHAIR) break;
            for (int c = 0; c < kSeats; ++c) {
                if (c == king) continue;
                // With the emperor on chair 1 and the guard on 3, chairs 0, 2 and 4 become
                // commoners. If the emperor is also the guard, his chair is skipped above and the
                // other four are all commoners.
                showPortrait(viewOf(c), c == guard ? seat::Role::Guard : seat::Role::Commoner, true);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace baohuang

// Lets the layer be created by its module name. The factory ignores the arguments it is given.
VESK_REGISTER_MODULE("baohuang.views.PlayerInfoLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::PlayerInfoLayer::create(); });
