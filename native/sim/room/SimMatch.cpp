/*
 * Runs one match room on a simulated clock. Instances move through PREPARE, ACCEPTSIGN, MATCHING
 * and ENDING until they are closed, and update() walks the clock from one due moment to the next
 * so that a long step still passes through each stage in order. Sign-ups, fees and prizes are
 * written to the world inside transactions, while the seats, tables and finishers of an instance
 * live in memory. Sessions hear of changes through later(), on a following main-loop step, so what
 * a call queues arrives after that call has returned. SimMatchServer stands in front: it checks a
 * session's login, joins it to the shared match and turns its named requests into calls on it.
 */
#include "native/sim/room/SimMatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Scheduler.h"
#include "native/Defines.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"
#include "native/sim/room/SimRooms.h"
#include "native/sim/table/SimTableServer.h"
#include "native/table/GameFrame.h"
#include "native/table/RoomSessionTable.h"

namespace sim {

using json = nlohmann::json;
using native::RoomSession;
using native::SessionUser;

namespace {

// The codes SimMatch::sitDown returns; they reach the client as the argument of USER_SITDOWN.
constexpr int SIT_OK = 0;
constexpr int SIT_NO_TABLE = 3;
// A failure the client shows as its generic sign-up failure.
constexpr int SIGN_FAILED = 11;
// Start value for the minimum in nextDue(). With no open instance it stays infinite, so update()
// leaves its loop on the first pass.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Runs fn on a later main-loop step while the session is alive.
void later(RoomSession& session, std::function<void(RoomSession&)> fn) {
    // The queued step holds the session weakly, so waiting in the queue does not prolong its life.
    // shared_from_this() needs a session that is already owned by a shared_ptr.
    std::weak_ptr<RoomSession> weak = session.shared_from_this();
    engine::MainQueue::instance().post([weak, fn = std::move(fn)] {
        if (auto s = weak.lock()) fn(*s);
    });
}

// The fee as the world keeps it with the sign-up, so the refund gives back
// exactly what was taken.
json feeJson(const Change& fee) {
    // JSON object keys are text, so item ids go in as decimal strings; refundOf turns them back
    // with atoi.
    json items = json::object();
    for (const auto& [id, n] : fee.items) items[std::to_string(id)] = n;
    return json{{"wealth", fee.wealth}, {"diamond", fee.diamond}, {"items", items}};
}

// Turns a kept fee round by negating each amount. A fee is a change with negative amounts, so a
// kept {"wealth": -500, "items": {"12": -1}} gives +500 wealth and one of item 12. Anything that
// is not an object gives an empty change, and item counts that are not whole numbers are skipped.
Change refundOf(const json& fee) {
    Change c;
    if (!fee.is_object()) return c;
    c.wealth = -fee.value("wealth", int64_t{0});
    c.diamond = -fee.value("diamond", int64_t{0});
    if (auto it = fee.find("items"); it != fee.end() && it->is_object())
        for (auto item = it->begin(); item != it->end(); ++item)
            if (item->is_number_integer()) c.items[std::atoi(item.key().c_str())] = -item->get<int64_t>();
    return c;
}

// A match table deals without a ready: the match gets its players ready.
void readyAt(SimTableServer& table, native::RoomSessionTable& link) {
    // A negative chair means the link has no seat at this table, so there is nobody to get ready.
    const int chair = table.chairOf(link);
    if (chair < 0) return;
    const auto user = table.table()->GetChair(chair);
    if (user && user->GetUserState() != native::TableUser::US_READY) table.getReady(link);
}

}  // namespace

// ---- the match

SimMatch::SimMatch(SimRooms& rooms, int roomId, MatchConfig config)
    : _rooms(rooms), _roomId(roomId), _cfg(std::move(config)), _match(std::make_shared<native::Match>()) {
    _match->minSignStageEndingMins = _cfg.minSignStageEndingMins;
    // The wall-clock point that _now, in seconds, is added to. It has to be set before open(),
    // which already computes the room's start time from it.
    _startedAt = native::nativeNow();
    // A match that comes up opens its first instance's sign-up at once.
    open(match::ACCEPTSIGN, _cfg.acceptSignSeconds);
}

// The scheduler entry is keyed by this address, so it has to go before the object does.
// peekInstance() can give null, in which case there is no scheduler left to tell.
SimMatch::~SimMatch() {
    if (_attached)
        if (auto* d = engine::Director::peekInstance()) d->getScheduler()->unscheduleUpdate(this);
}

// A second call does nothing. It cannot run from the constructor: weak_from_this() is empty until
// a shared_ptr owns the match, and the callback would then never reach update().
void SimMatch::attachToMainLoop() {
    if (_attached) return;
    _attached = true;
    std::weak_ptr<SimMatch> weak = weak_from_this();
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [weak](float dt) {
        if (auto self = weak.lock()) self->update(dt);
    });
}

// The match's own time: the start plus the seconds update() has counted, rounded to milliseconds.
// With _now at 12.3456 the result is _startedAt plus 12346 ms.
native::NativeTime SimMatch::serverTime() const {
    return native::NativeTime{_startedAt.msec + static_cast<int64_t>(std::llround(_now * 1000))};
}

// May be null; callers test it before they lock.
std::shared_ptr<World> SimMatch::world() const {
    return _rooms.world();
}

// An instance's index is its position in _insts. Closed instances stay in the list, so an index
// keeps its meaning; one out of range gives null.
SimMatch::Inst* SimMatch::inst(int index) {
    return index >= 0 && index < static_cast<int>(_insts.size()) ? &_insts[static_cast<size_t>(index)] : nullptr;
}

SimMatch::Inst* SimMatch::newest() {
    return _insts.empty() ? nullptr : &_insts.back();
}

// Gives out the shared public part only, not the bookkeeping around it; null for an index out of
// range.
std::shared_ptr<native::MatchInstance> SimMatch::instance(int index) const {
    return index >= 0 && index < static_cast<int>(_insts.size()) ? _insts[static_cast<size_t>(index)].pub : nullptr;
}

// Returns a copy, so the caller may keep it while sign-ups change. An unknown index reads as an
// empty set.
std::set<int64_t> SimMatch::signedUsers(int index) const {
    return index >= 0 && index < static_cast<int>(_insts.size()) ? _insts[static_cast<size_t>(index)].signedUp
                                                                 : std::set<int64_t>{};
}

std::set<int64_t> SimMatch::matchers(int index) const {
    return index >= 0 && index < static_cast<int>(_insts.size()) ? _insts[static_cast<size_t>(index)].matchers
                                                                 : std::set<int64_t>{};
}

// Appends an instance to both _insts and _match->instances, which therefore share one numbering.
// The public part must be in place before enterStage(), because that refreshes and announces every
// instance in the list.
SimMatch::Inst& SimMatch::open(int stage, double seconds) {
    Inst& i = _insts.emplace_back();
    i.pub = std::make_shared<native::MatchInstance>();
    // The new entry is already counted, so the first instance gets index 0.
    i.pub->index = static_cast<int>(_insts.size()) - 1;
    _match->instances.push_back(i.pub);
    engine::cclogf("sim match %d: instance %d opens", _roomId, i.pub->index);
    enterStage(i, stage, seconds);
    return i;
}

// The one place a stage changes. The order matters: refreshPrepare() chooses the instance that
// refreshRoomInfo() then shows, and both read the stage set here.
void SimMatch::enterStage(Inst& i, int stage, double seconds) {
    i.pub->matchStage = stage;
    // Counted from _now, which update() has set to the due moment rather than the end of its step.
    // If a stage ends at 100 and the step reaches 105, a following stage of 60 seconds ends at
    // 160, not 165.
    i.stageEnds = _now + seconds;
    refreshPrepare();
    refreshRemain();
    refreshRoomInfo(true);
    broadcastStatus(i);
}

// Picks the instance that sign() and restoreSignUps() work on. The last one that fits wins, and
// null means that none fits. In loop mode an instance in play counts too, since it goes on taking
// players.
void SimMatch::refreshPrepare() {
    std::shared_ptr<native::MatchInstance> prepare;
    for (const Inst& i : _insts) {
        if (i.closed) continue;
        const int st = i.pub->matchStage;
        if (st == match::PREPARE || st == match::ACCEPTSIGN || (_cfg.mode == match::MODE_LOOP && st == match::MATCHING))
            prepare = i.pub;
    }
    _match->prepare = prepare;
}

void SimMatch::refreshRemain() {
    // Copies the internal state into the public parts. A closed instance has no time left.
    for (Inst& i : _insts) {
        const double left = i.closed ? 0 : i.stageEnds - _now;
        // Part seconds round up, so 59.2 left shows as 60 and zero appears only at the end. The
        // small subtraction keeps a rounding error such as 60.0000000001 from showing as 61.
        i.pub->remainSeconds = left > 0 ? static_cast<int>(std::ceil(left - 1e-9)) : 0;
        i.pub->matcherCount = static_cast<int>(i.signedUp.size());
        // Finishers remain in matchers, so the difference is the number still playing and cannot
        // go below zero.
        i.pub->matchingUserCount = static_cast<int>(i.matchers.size() - i.finished.size());
    }
}

// Writes the match's state into the room's info record. With announce it rewrites and fires the
// event; without it, only a record that differs from the one last filled is written, and silently.
void SimMatch::refreshRoomInfo(bool announce) {
    native::Runtime& rt = _rooms.runtime();
    auto info = rt.objectMgr().GetRoom(_roomId);
    if (!info) return;
    // The room list may hand out a new record for the same room; comparing it with the one filled
    // last finds that out cheaply on each update.
    if (!announce && _shownInfo.lock() == info) return;
    _shownInfo = info;
    const Inst* shown = nullptr;
    // Shows the instance open to sign-ups; without one, the latest that is not closed; and if all
    // are closed, the newest.
    for (const Inst& i : _insts)
        if (_match->prepare ? i.pub == _match->prepare : !i.closed) shown = &i;
    if (!shown && !_insts.empty()) shown = &_insts.back();
    if (!shown) return;
    info->matchStage = shown->pub->matchStage;
    // A loop match in play shows how many are still playing; otherwise the number is that of the
    // sign-ups.
    info->matcherCount = _cfg.mode == match::MODE_LOOP && shown->pub->matchStage == match::MATCHING
                             ? static_cast<int>(shown->matchers.size() - shown->finished.size())
                             : static_cast<int>(shown->signedUp.size());
    // A loop match runs all day; a normal one starts when its sign-up ends.
    info->validTime = {};
    if (_cfg.mode == match::MODE_NORMAL) {
        // Negative means no start is known, and validTime stays empty. In PREPARE the whole
        // sign-up stage is still to come: with a stage ending at 100 and a sign-up of 600 seconds,
        // the start shown is 700 seconds after _startedAt.
        double start = -1;
        if (shown->pub->matchStage == match::ACCEPTSIGN) start = shown->stageEnds;
        if (shown->pub->matchStage == match::PREPARE) start = shown->stageEnds + _cfg.acceptSignSeconds;
        if (start >= 0) info->validTime = native::NativeTime{_startedAt.msec + static_cast<int64_t>(start * 1000)};
    }
    if (!announce) return;
    // The runtime may have been replaced by the time the step runs, so the pointer is compared
    // with the current one before it is used.
    native::Runtime* rtp = &rt;
    engine::MainQueue::instance().post([rtp] {
        if (native::Runtime::current() == rtp)
            rtp->plazaSession().FireEvent(native::PlazaSession::EVENT_ROOM_INFO_UPDATED);
    });
}

// ---- the clock

double SimMatch::nextDue() const {
    // The earliest moment at which runDue() has something to do. A notice counts only until its
    // flag is set; otherwise its past time would be found again on each pass and the clock would
    // stand still.
    double due = kNever;
    for (const Inst& i : _insts) {
        if (i.closed) continue;
        due = std::min(due, i.stageEnds);
        if (i.pub->matchStage == match::ACCEPTSIGN) {
            if (!i.notice5) due = std::min(due, i.stageEnds - 300);
            if (!i.notice1) due = std::min(due, i.stageEnds - 60);
        }
    }
    return due;
}

// Advances the match by dt seconds. One call may cross several stages, each run at its own due
// moment.
void SimMatch::update(double dt) {
    // Tried here until a world is present; after that it returns at once.
    restoreSignUps();
    // Tables first: a match that started on the last update is seen in play before it ends.
    for (size_t k = 0; k < _insts.size(); ++k)
        if (!_insts[k].closed && _insts[k].pub->matchStage == match::MATCHING) checkTables(_insts[k]);
    // A negative dt counts as zero, so the clock does not run backwards.
    const double until = _now + std::max(0.0, dt);
    // Each pass moves some stage or notice on, so this ends; the cap only
    // guards a schedule of zero-length stages.
    for (int n = 0; n < 1000; ++n) {
        const double due = nextDue();
        if (due > until) break;
        // A due time can lie behind the clock, for instance the 300-second notice of a sign-up
        // shorter than that; max() handles it now without turning the clock back.
        _now = std::max(_now, due);
        runDue();
    }
    // The rest of the step, after the last due moment, passes here.
    _now = until;
    refreshRemain();
    refreshRoomInfo(false);
}

void SimMatch::runDue() {
    // Stage changes may open instances: walk by index.
    for (size_t k = 0; k < _insts.size(); ++k) {
        // Taken afresh on each turn, because the calls below may append to _insts. After such a
        // call i is not used again.
        Inst& i = _insts[k];
        if (i.closed) continue;
        switch (i.pub->matchStage) {
            case match::PREPARE:
                if (_now >= i.stageEnds) enterStage(i, match::ACCEPTSIGN, _cfg.acceptSignSeconds);
                break;
            case match::ACCEPTSIGN:
                // The notices are tested before the stage end, so one due at the same moment as
                // the start is still sent first.
                if (!i.notice5 && _now >= i.stageEnds - 300) {
                    i.notice5 = true;
                    sendNotice(i, 5, native::GameDefine::MSG_FLAG_SHOW_SCROLLER);
                }
                if (!i.notice1 && _now >= i.stageEnds - 60) {
                    i.notice1 = true;
                    sendNotice(i, 1, native::GameDefine::MSG_FLAG_SHOW_INFO);
                }
                // Both notice flags are set by now, since their times lie before the stage end.
                if (_now >= i.stageEnds) startMatching(i);
                break;
            case match::MATCHING:
                if (_now >= i.stageEnds) endMatching(i);
                break;
            case match::ENDING:
                if (_now >= i.stageEnds) closeInstance(i);
                break;
            default:
                break;
        }
    }
}

void SimMatch::sendNotice(Inst& i, int minutes, uint32_t flags) {
    native::Runtime& rt = _rooms.runtime();
    auto info = rt.objectMgr().GetRoom(_roomId);
    // Without a room record or a match name, the text falls back to the plain word for a match. It
    // tells the player that the match they signed up for starts in the given number of minutes.
    const std::string name = info && !info->GetMatchName().empty() ? info->GetMatchName() : "比赛";
    const std::string text = "您报名的" + name + "将在" + std::to_string(minutes) + "分钟后开始，请做好准备！";
    // Goes by sign-up, but notify() reaches only users with a session in _members; nothing is kept
    // for those who are away.
    for (int64_t userId : i.signedUp)
        notify(userId, RoomSession::EVENT_ROOM_MSG,
               {int64_t{native::GameDefine::MSG_TYPE_MATCH}, int64_t{flags}, text});
}

void SimMatch::startMatching(Inst& i) {
    // From here on the sign-ups are players: quit() refuses anyone found in matchers.
    i.matchers = i.signedUp;
    engine::cclogf("sim match %d: instance %d starts with %zu players", _roomId, i.pub->index, i.matchers.size());
    // makeMatcher() inserts an id that is already in the set, so the set being walked does not
    // change.
    for (int64_t userId : i.matchers) makeMatcher(i, userId);
    enterStage(i, match::MATCHING, _cfg.matchingSeconds);
    // The tables of players who came in early deal now: a match table needs no ready.
    for (const auto& [userId, table] : i.tables) {
        // tableFor() gave these tables a limit of 0 to hold the deal back. The limit is raised
        // before the player is made ready, so that being ready can lead to a deal.
        table->setRoundLimit(_cfg.rounds);
        if (auto link = i.links[userId].lock()) readyAt(*table, *link);
    }
    // A normal match prepares its next instance while this one plays.
    if (_cfg.mode == match::MODE_NORMAL) open(match::PREPARE, _cfg.prepareSeconds);
}

// Used at the start for everyone signed up, and by sign() for a player who joins a loop match in
// play.
void SimMatch::makeMatcher(Inst& i, int64_t userId) {
    i.matchers.insert(userId);
    updateUser(userId, [](SessionUser& u) { u.matchFlags |= native::GameDefine::USER_MATCH_FLAG_MATCHER; });
}

// Finishes each player whose own table has played all its rounds. Tables are kept per user, so a
// place is a rank among the seats of that table, not among all players of the match. A normal
// instance without players ends at the first check, as both counts are 0.
void SimMatch::checkTables(Inst& i) {
    for (int64_t userId : std::set<int64_t>(i.matchers)) {
        if (i.finished.count(userId)) continue;
        const auto t = i.tables.find(userId);
        const auto chair = i.chairs.find(userId);
        if (t == i.tables.end() || chair == i.chairs.end() || t->second->roundsPlayed() < _cfg.rounds) continue;
        const auto& totals = t->second->totals();
        const int mine = totals[static_cast<size_t>(chair->second)];
        // One plus the number of strictly higher totals, so equal totals share a place. With 30,
        // 10, 30 and -70, both players on 30 are first and the one on 10 is third.
        const int place =
            1 + static_cast<int>(std::count_if(totals.begin(), totals.end(), [&](int x) { return x > mine; }));
        finish(i, userId, place);
    }
    // A normal match is over when everyone has played; a loop match plays its whole time.
    if (_cfg.mode == match::MODE_NORMAL && !i.closed && i.pub->matchStage == match::MATCHING &&
        i.finished.size() == i.matchers.size())
        endMatching(i);
}

// Ends the match for one player: pays the prize, removes the kept sign-up and tells the sessions.
// Place 0 stands for no place.
void SimMatch::finish(Inst& i, int64_t userId, int place) {
    // Marked first; checkTables() and endMatching() skip finishers, so a prize is not paid twice.
    i.finished.insert(userId);
    const MatchPrize* prize = nullptr;
    // If several prize ranges contain the place, the last one in the list counts.
    for (const MatchPrize& p : _cfg.prizes)
        if (place >= p.firstPlace && place <= p.lastPlace) prize = &p;
    // The prize and the removal of the sign-up share one transaction. A refused prize is only
    // logged: the player still finishes and the sign-up still goes.
    if (auto w = world()) {
        auto l = w->lock();
        World::Transaction t(*w);
        if (prize && !prize->change.empty()) {
            const LedgerResult paid = w->apply(userId, prize->change);
            if (!paid)
                engine::cclogf("sim match %d: the prize of user %lld was refused: %s", _roomId,
                               static_cast<long long>(userId), paid.reason.c_str());
        }
        // A sign-up left here would be taken up again by restoreSignUps() after a restart.
        if (WorldUser* u = w->find(userId); u && u->web.is_object()) {
            if (auto kept = u->web.find(match::kSignUpsKey); kept != u->web.end() && kept->is_object())
                kept->erase(std::to_string(_roomId));
        }
        if (!t.commit())
            engine::cclogf("sim match %d: the end of user %lld's match could not be kept", _roomId,
                           static_cast<long long>(userId));
    }
    engine::cclogf("sim match %d: user %lld finishes instance %d in place %d", _roomId, static_cast<long long>(userId),
                   i.pub->index, place);
    // Runs after the block above has given up the world's lock; syncWealth() takes it for itself.
    if (prize && prize->change.wealth) syncWealth(userId);
    updateUser(userId, [](SessionUser& u) { u.matchFlags |= native::GameDefine::USER_MATCH_FLAG_FINISHED; });
    notify(userId, RoomSession::EVENT_MATCH_ENDED, {int64_t{place}});
    refreshRemain();
}

void SimMatch::endMatching(Inst& i) {
    // Whoever has not finished ends as the table stands; a player who never sat down has no place.
    for (int64_t userId : std::set<int64_t>(i.matchers)) {
        if (i.finished.count(userId)) continue;
        const auto t = i.tables.find(userId);
        const auto chair = i.chairs.find(userId);
        int place = 0;
        // At least one round must have been played; with none, all totals would tie and everybody
        // would come first.
        if (t != i.tables.end() && chair != i.chairs.end() && t->second->roundsPlayed() > 0) {
            const auto& totals = t->second->totals();
            const int mine = totals[static_cast<size_t>(chair->second)];
            place = 1 + static_cast<int>(std::count_if(totals.begin(), totals.end(), [&](int x) { return x > mine; }));
        }
        finish(i, userId, place);
    }
    // A limit equal to the rounds already played leaves no further round to deal.
    for (const auto& [userId, table] : i.tables) table->setRoundLimit(table->roundsPlayed());
    enterStage(i, match::ENDING, _cfg.endingSeconds);
}

void SimMatch::closeInstance(Inst& i) {
    // Set before the refreshes, which skip closed instances or show them with no time left.
    i.closed = true;
    engine::cclogf("sim match %d: instance %d is over", _roomId, i.pub->index);
    // Players are merged with the sign-ups so that no session keeps pointing at the closed
    // instance.
    std::set<int64_t> users = i.signedUp;
    users.insert(i.matchers.begin(), i.matchers.end());
    const auto pub = i.pub;
    for (int64_t userId : users)
        updateUser(userId, [pub](SessionUser& u) {
            // The change runs later, and the session may show a newer instance by then; that one
            // must not be cleared.
            if (u.matchInstance != pub) return;
            u.matchInstance = nullptr;
            u.matchInstIndex = SessionUser::NO_MATCH_INSTANCE;
            u.matchFlags = 0;
        });
    refreshPrepare();
    refreshRemain();
    // A loop match opens its next instance once this one is over.
    if (_cfg.mode == match::MODE_LOOP) open(match::PREPARE, _cfg.prepareSeconds);
    refreshRoomInfo(true);
}

// ---- the world's sign-ups

json* SimMatch::keptSignUp(WorldUser& u) {
    // The record lies at web[kSignUpsKey][room id] and holds the instance and the fee. The result
    // points into the user's own JSON, so it is good only until that JSON changes and under the
    // world's lock. A missing or wrongly typed level gives null.
    if (!u.web.is_object()) return nullptr;
    auto all = u.web.find(match::kSignUpsKey);
    if (all == u.web.end() || !all->is_object()) return nullptr;
    auto it = all->find(std::to_string(_roomId));
    return it == all->end() || !it->is_object() ? nullptr : &*it;
}

// Brings kept sign-ups back into memory, once per match object. Both update() and join() call it,
// so a player who logs in before the first update still finds the sign-up.
void SimMatch::restoreSignUps() {
    if (_restored) return;
    auto w = world();
    if (!w) return;
    // Set only once a world is there; without one, the next call tries again.
    _restored = true;
    auto l = w->lock();
    World::Transaction t(*w);
    // The ids are collected first, and the records to be changed are then fetched through find()
    // one by one.
    std::vector<int64_t> holders;
    for (const auto& [id, u] : w->readUsers())
        if (keptSignUp(const_cast<WorldUser&>(u))) holders.push_back(id);  // looked at only
    for (int64_t id : holders) {
        json* kept = keptSignUp(*w->find(id));
        if (!kept) continue;
        // The server came up again: a sign-up holds for the instance that now takes them.
        Inst* target = _match->prepare ? inst(_match->prepare->index) : nullptr;
        // With no instance open to sign-ups, the kept record stays as it is.
        if (!target) continue;
        target->signedUp.insert(id);
        (*kept)["instance"] = target->pub->index;
        engine::cclogf("sim match %d: the sign-up of user %lld holds for instance %d", _roomId,
                       static_cast<long long>(id), target->pub->index);
    }
    if (!t.commit()) engine::cclogf("sim match %d: the restored sign-ups could not be kept", _roomId);
    refreshRemain();
}

// ---- sessions

void SimMatch::join(RoomSession& session, int64_t userId) {
    // Has to come first, because the loop below reads signedUp.
    restoreSignUps();
    // Drops sessions that are gone and an earlier entry of this one, so a repeated login does not
    // deliver each event twice.
    std::erase_if(_members, [&](const Member& m) {
        const auto s = m.session.lock();
        return !s || s.get() == &session;
    });
    _members.push_back({session.weak_from_this(), userId});
    session.GetGameRoom()->match = _match;
    auto me = std::make_shared<SessionUser>();
    me->id = userId;
    for (Inst& i : _insts) {
        if (i.closed || !i.signedUp.count(userId)) continue;
        // The latest instance the user signed up for is the one shown.
        me->matchInstance = i.pub;
        me->matchInstIndex = i.pub->index;
        // Cleared for each instance, so flags from an earlier one do not mix with those of the one
        // shown.
        me->matchFlags = 0;
        if (i.matchers.count(userId)) me->matchFlags |= native::GameDefine::USER_MATCH_FLAG_MATCHER;
        if (i.finished.count(userId)) me->matchFlags |= native::GameDefine::USER_MATCH_FLAG_FINISHED;
    }
    session.setMyself(me);
    session.setServerTime(serverTime());
}

// Only stops the delivery of events. The sign-up, the table and the place in the match remain for
// the user's return.
void SimMatch::leave(RoomSession& session) {
    std::erase_if(_members, [&](const Member& m) {
        const auto s = m.session.lock();
        return !s || s.get() == &session;
    });
}

// Checks run from the match to the user: an existing sign-up, the stage, room for more, then the
// means to pay. Nothing is changed until all of them pass.
int SimMatch::sign(RoomSession& session) {
    const auto me = session.GetMyself();
    auto w = world();
    if (!me || !w) return SIGN_FAILED;
    const int64_t userId = me->GetId();
    // A user already signed up gets the same answer as for a full match. A finisher passes, which
    // lets a loop match's player sign up again.
    for (const Inst& i : _insts)
        if (!i.closed && i.signedUp.count(userId) && !i.finished.count(userId)) return match::SIGN_MATCHERS_FULL;
    Inst* target = _match->prepare ? inst(_match->prepare->index) : nullptr;
    // With no instance taking sign-ups, the newest one's stage decides between "in play" and
    // "ended".
    if (!target) {
        const Inst* last = newest();
        if (!last) return match::SIGN_NO_INSTANCE;
        return last->pub->matchStage == match::MATCHING ? match::SIGN_MATCHING : match::SIGN_ENDED;
    }
    if (target->pub->matchStage == match::PREPARE || target->pub->matchStage == match::NOTOPEN)
        return match::SIGN_PREPARE;
    // A maximum of zero or less means no limit.
    if (_cfg.maxMatchers > 0 && static_cast<int>(target->signedUp.size()) >= _cfg.maxMatchers)
        return match::SIGN_MATCHERS_FULL;
    if (_cfg.feeType == match::FEE_UNACCEPT || _cfg.feeType == match::FEE_CONTINUE) return match::SIGN_NO_QUALIFICATION;
    auto l = w->lock();
    WorldUser* u = w->find(userId);
    if (!u) return match::SIGN_NO_QUALIFICATION;
    // Charges are negative amounts: a price of 500 is fee.wealth = -500, so the test below refuses
    // a user who has fewer than 500.
    const Change fee = _cfg.fee();
    if (_cfg.feeType == match::FEE_WEALTH && fee.wealth) {
        if (u->wealthLocked) return match::SIGN_WEALTH_LOCKED;
        if (u->rec.wealth < -fee.wealth) return match::SIGN_WEALTH_NOT_ENOUGH;
    }
    if (_cfg.feeType == match::FEE_DIAMOND && fee.diamond && u->rec.diamond < -fee.diamond)
        return match::SIGN_DIAMOND_NOT_ENOUGH;
    if (_cfg.feeType == match::FEE_ITEM) {
        const int64_t have = u->itemCount(static_cast<int>(_cfg.feeValue));
        if (have <= 0) return match::SIGN_HAS_NO_ITEM;
        if (have < _cfg.feeCount) return match::SIGN_ITEM_NOT_ENOUGH;
    }
    {
        // The fee and the sign-up are kept together or not at all.
        World::Transaction t(*w);
        // A free match skips the ledger but still keeps its sign-up record.
        if (!fee.empty()) {
            const LedgerResult taken = w->apply(userId, fee);
            if (!taken) {
                engine::cclogf("sim match %d: the fee of user %lld was refused: %s", _roomId,
                               static_cast<long long>(userId), taken.reason.c_str());
                return SIGN_FAILED;
            }
        }
        if (!u->web.is_object()) u->web = json::object();
        json& all = u->web[match::kSignUpsKey];
        if (!all.is_object()) all = json::object();
        // Replaces any older record for this room. The fee is kept as charged, so quit() does not
        // depend on the configuration of that moment.
        all[std::to_string(_roomId)] = json{{"instance", target->pub->index}, {"fee", feeJson(fee)}};
        if (!t.commit()) return SIGN_FAILED;
    }
    // A loop match's player who finished plays again, at a new table.
    if (target->finished.erase(userId)) {
        // The old seat and table are given up, so tableFor() makes a new table with its rounds
        // counted from the start. The link is read before its entry is erased.
        if (auto table = target->tables.find(userId); table != target->tables.end()) {
            if (auto link = target->links[userId].lock()) table->second->vacate(link);
            target->tables.erase(table);
        }
        target->chairs.erase(userId);
        target->links.erase(userId);
    }
    // Memory follows only after the commit, so a failed write leaves no sign-up behind.
    target->signedUp.insert(userId);
    // The lock taken above is still held while syncWealth() locks again, so World::lock() has to
    // allow nesting on one thread.
    if (fee.wealth) syncWealth(userId);
    const auto pub = target->pub;
    // Queued ahead of makeMatcher()'s update: this one clears the flags, and that one then sets
    // the player flag.
    updateUser(userId, [pub](SessionUser& s) {
        s.matchInstance = pub;
        s.matchInstIndex = pub->index;
        s.matchFlags = 0;
    });
    // A loop match in play takes its new players at once.
    if (target->pub->matchStage == match::MATCHING) makeMatcher(*target, userId);
    refreshRemain();
    refreshRoomInfo(true);
    return match::SIGN_OK;
}

// Allowed until play starts. The refund and the removal of the record are committed together, and
// only then are the seat and the sign-up given up in memory.
int SimMatch::quit(RoomSession& session) {
    const auto me = session.GetMyself();
    auto w = world();
    if (!me || !w) return match::QUIT_FAILED;
    const int64_t userId = me->GetId();
    Inst* mine = nullptr;
    for (Inst& i : _insts)
        if (!i.closed && i.signedUp.count(userId)) mine = &i;
    if (!mine || mine->finished.count(userId) || mine->pub->matchStage == match::ENDING) return match::QUIT_NOT_ALLOW;
    if (mine->matchers.count(userId)) return match::QUIT_MATCHING;
    {
        auto l = w->lock();
        WorldUser* u = w->find(userId);
        json* kept = u ? keptSignUp(*u) : nullptr;
        World::Transaction t(*w);
        if (kept) {
            // Built from the fee stored at sign-up, not from _cfg. A sign-up without a kept record
            // is ended without a refund.
            const Change refund = refundOf(kept->value("fee", json()));
            if (!refund.empty()) {
                const LedgerResult back = w->apply(userId, refund);
                if (!back) {
                    engine::cclogf("sim match %d: the refund of user %lld was refused: %s", _roomId,
                                   static_cast<long long>(userId), back.reason.c_str());
                    // The record has not been touched yet, so the user stays signed up.
                    return match::QUIT_FAILED;
                }
            }
            u->web[match::kSignUpsKey].erase(std::to_string(_roomId));
        }
        if (!t.commit()) return match::QUIT_FAILED;
    }
    mine->signedUp.erase(userId);
    mine->confirmed.erase(userId);
    syncWealth(userId);
    if (auto table = mine->tables.find(userId); table != mine->tables.end()) {
        // The seat is freed at the table before the entries that lead to it are erased.
        table->second->vacate(native::RoomSessionTable::of(session.shared_from_this()));
        mine->tables.erase(table);
        mine->chairs.erase(userId);
        mine->links.erase(userId);
    }
    updateUser(userId, [](SessionUser& s) {
        s.matchInstance = nullptr;
        s.matchInstIndex = SessionUser::NO_MATCH_INSTANCE;
        s.matchFlags = 0;
    });
    refreshRemain();
    refreshRoomInfo(true);
    return match::QUIT_OK;
}

void SimMatch::confirmEntry(RoomSession& session) {
    const auto me = session.GetMyself();
    if (!me) return;
    // Noted in each open instance the user is signed up for; quit() takes it out again.
    for (Inst& i : _insts)
        if (!i.closed && i.signedUp.count(me->GetId())) i.confirmed.insert(me->GetId());
}

void SimMatch::matchTable(RoomSession& session) {
    const auto me = session.GetMyself();
    if (!me) return;
    for (Inst& i : _insts)
        if (!i.closed && i.signedUp.count(me->GetId()) && !i.finished.count(me->GetId())) tableFor(i, me->GetId());
}

// One table per user and instance, made on first need and then reused. One made before the start
// gets a limit of 0, which startMatching() raises; one made during play gets the full number of
// rounds at once.
std::shared_ptr<SimTableServer> SimMatch::tableFor(Inst& i, int64_t userId) {
    auto& table = i.tables[userId];
    if (!table) {
        table = _rooms.addTable(_roomId);
        // Nothing is dealt before the match starts.
        if (table) table->setRoundLimit(i.pub->matchStage == match::MATCHING ? _cfg.rounds : 0);
    }
    return table;
}

// Seats the user in the first instance that is open, signed up for, not finished, and either
// taking sign-ups or in play. Coming early is allowed; the cards then wait for the start.
int SimMatch::sitDown(RoomSession& session) {
    const auto me = session.GetMyself();
    if (!me) return SIT_NO_TABLE;
    const int64_t userId = me->GetId();
    for (Inst& i : _insts) {
        if (i.closed || !i.signedUp.count(userId) || i.finished.count(userId)) continue;
        const int st = i.pub->matchStage;
        if (st != match::ACCEPTSIGN && st != match::MATCHING) continue;
        auto table = tableFor(i, userId);
        if (!table) return SIT_NO_TABLE;
        auto link = native::RoomSessionTable::of(session.shared_from_this());
        // Asked first, so a repeated request keeps the chair the user already has.
        int chair = table->chairOf(*link);
        if (chair < 0) chair = table->seatClient(link, native::GameTable::INVALID_CHAIR_ID);
        if (chair < 0) return SIT_NO_TABLE;
        // checkTables() and endMatching() use this chair as the index into the table's totals.
        i.chairs[userId] = chair;
        i.links[userId] = link;
        // Before the start the player is left as is; startMatching() does this step through the
        // stored link.
        if (st == match::MATCHING) readyAt(*table, *link);
        return SIT_OK;
    }
    engine::cclogf("sim match %d: user %lld asked for a seat outside a match", _roomId, static_cast<long long>(userId));
    return SIT_NO_TABLE;
}

// Runs change once for each of the user's sessions, on a later step. It therefore must hold its
// data by value, as a reference to the caller's locals would be gone by then.
void SimMatch::updateUser(int64_t userId, const std::function<void(SessionUser&)>& change) {
    for (const Member& m : _members) {
        auto s = m.session.lock();
        if (!s || m.userId != userId || _rooms.dropped(*s)) continue;
        later(*s, [change](RoomSession& session) {
            const auto me = session.GetMyself();
            if (!me) return;
            change(*me);
            // The event carries a copy, so the list of updated fields is set on that record and
            // not on the session's own user.
            auto rec = std::make_shared<SessionUser>(*me);
            rec->updatedFields = {native::UpdateDefine::USER_GAME_FIELD_MATCH_INST_INDEX};
            session.FireEvent(RoomSession::EVENT_USER_UPDATE, {rec});
        });
    }
}

// Sends the wealth the world now holds to the user's sessions. It is read under the lock, which is
// released before anything is queued.
void SimMatch::syncWealth(int64_t userId) {
    auto w = world();
    if (!w) return;
    std::optional<int64_t> wealth;
    {
        auto l = w->lock();
        wealth = w->wealth(userId);
    }
    if (!wealth) return;
    for (const Member& m : _members) {
        auto s = m.session.lock();
        if (!s || m.userId != userId || _rooms.dropped(*s)) continue;
        later(*s, [now = *wealth](RoomSession& session) {
            auto link = native::RoomSessionTable::of(session.shared_from_this());
            const auto me = link->myself();
            // Nothing has changed for this session, so no event is raised.
            if (me->GetWealth() == now) return;
            me->SetWealth(now);
            me->SetUpdatedFields(native::UserGameFields::WEALTH);
            // A seated player's table hears it as any other user update.
            if (me->GetChairId() != native::GameTable::INVALID_CHAIR_ID)
                link->deliverEvent(native::GameFrame::EVENT_USER_UPDATE, {me});
        });
    }
}

void SimMatch::notify(int64_t userId, int event, const native::EventArgs& args) {
    for (const Member& m : _members) {
        auto s = m.session.lock();
        if (!s || m.userId != userId || _rooms.dropped(*s)) continue;
        // The arguments are copied into the step, since the caller's list may be gone when it
        // runs.
        later(*s, [event, args](RoomSession& session) { session.FireEvent(event, args); });
    }
}

// Goes to every session in the room, signed up or not, since the stage concerns all of them.
void SimMatch::broadcastStatus(const Inst& i) {
    const auto pub = i.pub;
    for (const Member& m : _members) {
        auto s = m.session.lock();
        if (!s || _rooms.dropped(*s)) continue;
        later(*s, [pub](RoomSession& session) { session.FireEvent(RoomSession::EVENT_MATCH_STATUS, {pub}); });
    }
}

// ---- the room server of one session

SimMatchServer::SimMatchServer(std::shared_ptr<SimRooms> rooms, std::shared_ptr<SimMatch> match)
    : _rooms(std::move(rooms)), _match(std::move(match)) {}

void SimMatchServer::connect(RoomSession& session) {
    // Registered at once, while the success event waits for a later step, after connect() has
    // returned.
    _rooms->connected(session);
    later(session, [](RoomSession& s) { s.FireEvent(RoomSession::EVENT_CONNECT_SUCCESS); });
}

void SimMatchServer::close(RoomSession& session) {
    _match->leave(session);
}

namespace {
// Measured against the native clock, not the match's own simulated time.
bool tokenValid(const WorldUser& u, const std::string& token) {
    return u.hasToken(token, native::nativeNow().seconds());
}

// The cast to unsigned char is needed: tolower() is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
}  // namespace

// The meaning of args depends on kind. A guest sends the serial in args[0]. The others send the
// user id there, followed by the password or token in args[1]; a third-platform login has its
// token in args[2].
void SimMatchServer::login(RoomSession& session, int kind, const std::vector<std::string>& args) {
    if (_rooms->dropped(session)) return;
    using namespace native::LoginResult;
    const int roomId = _match->roomId();
    // Only queues the error event, so it may be called with the world's lock held. Each use
    // returns with it, which ends the login.
    auto refuse = [&](int code, const std::string& text) {
        engine::cclogf("sim match %d: login refused: %s", roomId, text.c_str());
        later(session, [code, text](RoomSession& s) {
            s.FireEvent(RoomSession::EVENT_LOGIN_ERROR, {int64_t{code}, text, int64_t{0}});
        });
    };
    auto w = _rooms->world();
    if (!w) return refuse(LOGIN_ERR_NOT_ALLOWED, "本房间正在维护");
    // The room checks the credentials the hall logged in with, as the plaza does.
    int64_t userId = 0;
    std::string nickname;
    int64_t wealth = 0;
    {
        auto l = w->lock();
        const WorldUser* found = nullptr;
        if (kind == RoomSession::LOGIN_GUEST) {
            // There is no id to look up, so all users are searched for the serial. A missing or
            // empty serial matches nobody.
            for (const auto& [id, u] : w->readUsers())
                if (u.isGuest() && !args.empty() && !args[0].empty() && credentialMatches(u.guestSerial, args[0])) found = &u;
            if (!found) return refuse(LOGIN_ERR_USER_NOT_EXIST, "游客不存在");
        } else {
            // Text that is not a number reads as 0 and is looked up like any other id.
            const int64_t id = args.empty() ? 0 : std::atoll(args[0].c_str());
            found = w->find(id);
            if (!found) return refuse(LOGIN_ERR_USER_NOT_EXIST, "用户不存在");
            if (kind == RoomSession::LOGIN_PASSWORD &&
                !passwordMatches(found->passwd, lower(args.size() > 1 ? args[1] : "")))
                return refuse(LOGIN_ERR_PASS_WRONG, "密码错误");
            const std::string token = kind == RoomSession::LOGIN_THIRD_PLATFORM ? (args.size() > 2 ? args[2] : "")
                                                                                : (args.size() > 1 ? args[1] : "");
            if (kind != RoomSession::LOGIN_PASSWORD && !tokenValid(*found, token))
                return refuse(LOGIN_ERR_ACCESS_TOKEN_WRONG, "登录凭证无效，请重新登录");
        }
        // Tested after the credentials, so only someone who has proved the account learns that it
        // is frozen.
        if (found->locked) return refuse(LOGIN_ERR_LOCKED, "账号已被冻结");
        // Copied while the lock is held, because found points into the world's records and must
        // not be used after the block.
        userId = found->rec.id;
        nickname = found->rec.nickname;
        wealth = found->rec.wealth;
    }
    // Outside the lock's block, and before the step below, which needs the user that join() gives
    // the session.
    _match->join(session, userId);
    later(session, [userId, wealth, nickname](RoomSession& s) {
        auto link = native::RoomSessionTable::of(s.shared_from_this());
        link->myself()->SetWealth(wealth);
        link->myself()->SetNickName(nickname);
        (void)userId;
        // Wealth and nickname are set before these events, so listeners already find them filled.
        s.FireEvent(RoomSession::EVENT_LOGIN_SUCCESS);
        s.FireEvent(RoomSession::EVENT_INFO_INIT_FINISHED);
    });
}

// Dispatches by request name; an unknown name is ignored. The work is done at once and only the
// answer is queued, behind any updates the work itself has queued.
void SimMatchServer::request(RoomSession& session, const std::string& what) {
    if (_rooms->dropped(session) || session.IsClosed()) return;
    if (what == "SendSysSync") {
        // Answered by setting the session's time; no event follows.
        session.setServerTime(_match->serverTime());
    } else if (what == "SendUserSignMatch") {
        const int code = _match->sign(session);
        later(session, [code](RoomSession& s) { s.FireEvent(RoomSession::EVENT_SIGN_MATCH, {int64_t{code}}); });
    } else if (what == "SendQuitMatch") {
        const int code = _match->quit(session);
        later(session, [code](RoomSession& s) { s.FireEvent(RoomSession::EVENT_QUIT_MATCH, {int64_t{code}}); });
    } else if (what == "SendConfirmEntryMatch") {
        _match->confirmEntry(session);
    } else if (what == "SendMatchTable") {
        _match->matchTable(session);
    }
}

// The numbers and the text passed in are not used: the match chooses the table. The whole seating
// runs on the later step, not just its answer, and is dropped if the match is gone by then.
void SimMatchServer::sitDown(RoomSession& session, int, int, const std::string&) {
    if (_rooms->dropped(session)) return;
    std::weak_ptr<SimMatch> weak = _match;
    later(session, [weak](RoomSession& s) {
        auto m = weak.lock();
        if (!m) return;
        const int code = m->sitDown(s);
        s.FireEvent(RoomSession::USER_SITDOWN, {int64_t{code}});
    });
}

}  // namespace sim
