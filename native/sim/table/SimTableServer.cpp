/*
 * Runs one simulated card table: it seats bots and clients, carries their requests to the round
 * and sends the answers back. A client request becomes a task in _tasks, and update or runNext
 * takes the tasks out by due time, so all handlers work one after another on the same seats.
 * Packets from _round come back through deliver and table events through deliverEvent, to seated
 * clients and lookers. Links are held weakly, so a client that is gone simply drops out of
 * delivery. A shared_ptr must own the table before a client is seated or the main loop is
 * attached.
 */
#include "native/sim/table/SimTableServer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "native/Defines.h"
#include "native/sim/table/TableMoney.h"
#include "native/table/ByteArchive.h"
#include "native/table/GameFrame.h"

namespace sim {

using native::ClientPacket;
using native::GameFrame;
using native::RoomSessionTable;
using native::TableUser;

namespace {

constexpr int kSeats = rules::SEATS;
// A main-loop step never runs more than this many table tasks, so a table of
// bots with no think time cannot hold the loop.
constexpr int kTasksPerUpdate = 10000;
// The card game's kick reason for a seat below the room's minimum.
constexpr int64_t kKickLowWealth = 1;

// A bot's wealth: fixed by its id, so seeded tables stay alike, and inside
// the room's range (a room without an upper bound: up to twenty times its
// entry, and never below a couple of thousand).
int64_t botWealth(int64_t botId, int64_t minScore, int64_t maxScore) {
    // With minScore 0 and maxScore 0 the range is 2000 to 40000; with 5000 and 20000 it is exactly
    // those two.
    const int64_t lo = std::max<int64_t>(minScore, 2000);
    const int64_t hi = maxScore > lo ? maxScore : lo * 20;
    uint64_t x = static_cast<uint64_t>(botId) + 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    x ^= x >> 31;
    // The + 1 lets hi itself come up. As hi is above lo, the divisor is never zero.
    return lo + static_cast<int64_t>(x % static_cast<uint64_t>(hi - lo + 1));
}

}  // namespace

// _opt is declared before _rng and _table, so both can already read the moved-in options. The bots
// are seated in the body because seatBot needs the round, the table and the task map to be built.
SimTableServer::SimTableServer(TableOptions options)
    : _opt(std::move(options)),
      _rng(_opt.seed ? *_opt.seed : std::random_device{}()),
      _round([this](int chair, const ClientPacket& p) { deliver(chair, p); }),
      _table(std::make_shared<native::GameTable>(_opt.tableId)) {
    for (int c = 0; c < kSeats; ++c) seatBot(c);
}

// The scheduler entry is keyed by this, so it has to go before the address can be used again.
// peekInstance may give null, in which case there is nothing to unschedule from.
SimTableServer::~SimTableServer() {
    if (_attached)
        if (auto* d = engine::Director::peekInstance()) d->getScheduler()->unscheduleUpdate(this);
}

// Repeated calls do nothing. The callback holds the table weakly, so the main loop does not keep
// it alive.
void SimTableServer::attachToMainLoop() {
    if (_attached) return;
    _attached = true;
    std::weak_ptr<SimTableServer> weak = weak_from_this();
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [weak](float dt) {
        if (auto self = weak.lock()) self->update(dt);
    });
}

// ---- seats

void SimTableServer::seatBot(int chair) {
    Seat& s = _seats[chair];
    // Clears the link, the ready flag and the pending step marks along with the old user, so
    // nothing of the last holder carries over.
    s = Seat{};
    // Bot ids are negative and the counter only grows, so a chair handed back gets a new id: on
    // table 3 the first bot is -301 and the sixth -306.
    s.user = std::make_shared<TableUser>(-(int64_t{_opt.tableId} * 100 + ++_botIds));
    s.user->SetNickName("bot" + std::to_string(_botIds));
    s.user->SetWealth(botWealth(s.user->GetId(), _opt.minScore, _opt.maxScore));
    s.user->SetUserState(TableUser::US_SIT);
    _table->SetChair(chair, s.user);
    if (_round.scene() == scene::FREE)
        later(_opt.botThinkSeconds, [chair](SimTableServer& t) {
            // The task belongs to the chair, not to this bot: a client may have sat down during
            // the think time and must get ready itself.
            if (!t._seats[chair].client) t.markReady(chair);
        });
}

// Rooms of another score type pass at once. A bot's new stake mixes the round count into its id,
// so bot -301 after two rounds draws with -16139 instead of getting its first wealth again.
bool SimTableServer::dealOutPoorSeats() {
    if (_opt.scoreType != native::ScoreType::WEALTH) return true;
    const int64_t least = money::dealMinimum(_opt.minScore, _opt.fee);
    bool same = true;
    for (int c = 0; c < kSeats; ++c) {
        Seat& s = _seats[c];
        const int64_t wealth = s.user->GetWealth();
        if (wealth >= least) continue;
        if (s.client) {
            engine::cclogf("sim table %d: chair %d has %lld wealth, below the %lld it takes to be dealt; kicked",
                           _opt.tableId, c, static_cast<long long>(wealth), static_cast<long long>(least));
            kick(c, kKickLowWealth);
            // kick has already put a fresh bot in this seat, and that bot is not ready yet, so the
            // caller must learn that the seats changed.
            same = false;
            continue;
        }
        // A bot that lost its stake is staked again: bots are nobody's money.
        s.user->SetWealth(botWealth(s.user->GetId() - int64_t{_rounds} * 7919, _opt.minScore, _opt.maxScore));
        s.user->SetUpdatedFields(native::UserGameFields::WEALTH);
        deliverEvent(GameFrame::EVENT_USER_UPDATE, {s.user});
    }
    return same;
}

// Does nothing for a bot's chair or a link that no longer exists.
void SimTableServer::kick(int chair, int64_t reason) {
    const auto link = _seats[chair].client ? _seats[chair].link.lock() : nullptr;
    if (!link) return;
    // The reason first: the card game reads its own leave in that light.
    link->deliverEvent(GameFrame::EVENT_KICKED_BY_SYSTEM, {reason});
    vacate(link);
}

int SimTableServer::seatClient(const std::shared_ptr<RoomSessionTable>& link, int chair) {
    // A client that already sits keeps its chair whatever chair it asks for; a null link gets -1.
    if (!link || chairOf(*link) >= 0) return link ? chairOf(*link) : -1;
    if (chair == native::GameTable::INVALID_CHAIR_ID) {
        for (int c = 0; c < kSeats && chair == native::GameTable::INVALID_CHAIR_ID; ++c)
            if (!_seats[c].client) chair = c;
    }
    // Covers a bad chair number, a chair another client holds, and a full table, where the search
    // above leaves chair at INVALID_CHAIR_ID.
    if (!native::GameTable::IsValidChair(chair) || _seats[chair].client) return -1;
    // A looker who sits down hears the table once, as a seat.
    std::erase_if(_lookers, [&](const auto& w) { return w.expired() || w.lock() == link; });
    Seat& s = _seats[chair];
    // Dropping the bot's step marks lets scheduleDecisions set up the seat anew for the client.
    s = Seat{};
    s.client = true;
    s.link = link;
    s.user = link->myself();
    s.user->SetUserState(_round.scene() == scene::FREE ? TableUser::US_SIT : TableUser::US_PLAY);
    _table->SetChair(chair, s.user);
    link->setTable(_table);
    link->setServer(shared_from_this());
    shareBoxInfo();
    // The link is already in its seat here, so the newcomer hears its own arrival too.
    deliverEvent(GameFrame::EVENT_USER_SIT, {s.user});
    // A client who takes a seat mid-round decides from now on.
    scheduleDecisions();
    return chair;
}

// Unseated links are ignored, so callers need not check first.
void SimTableServer::vacate(const std::shared_ptr<RoomSessionTable>& link) {
    if (!link) return;
    const int chair = chairOf(*link);
    if (chair < 0) return;
    // Held here because seatBot overwrites the seat, while the events below still have to name the
    // user who left.
    const auto user = _seats[chair].user;
    seatBot(chair);
    user->SetUserState(TableUser::US_FREE);
    // The leaving client hears it too, with its seat already cleared.
    deliverEvent(GameFrame::EVENT_USER_LEFT, {user});
    link->deliverEvent(GameFrame::EVENT_USER_LEFT, {user});
    // Comes after the events, so the client still has its table while it hears them. Its server
    // stays set, unlike in dropClient.
    link->setTable(nullptr);
    if (_opt.boxCode != 0) link->setBoxInfo(0, 0, {});
    scheduleDecisions();
}

// Serves lookers as well as seated clients: a looker is only struck from the list, and no one is
// told.
void SimTableServer::dropClient(const std::shared_ptr<RoomSessionTable>& link) {
    if (!link) return;
    std::erase_if(_lookers, [&](const auto& w) { return w.expired() || w.lock() == link; });
    const int chair = chairOf(*link);
    if (chair >= 0) {
        const auto user = _seats[chair].user;
        seatBot(chair);
        deliverEvent(GameFrame::EVENT_USER_LEFT, {user});
        scheduleDecisions();
    }
    // Cut off: the client sees no more of the table and nothing it sends arrives.
    link->setTable(nullptr);
    link->setServer(nullptr);
}

// Compares addresses, so an expired link, which locks to null, never matches.
int SimTableServer::chairOf(const RoomSessionTable& link) const {
    for (int c = 0; c < kSeats; ++c)
        if (_seats[c].client && _seats[c].link.lock().get() == &link) return c;
    return -1;
}

int SimTableServer::clientCount() const {
    return static_cast<int>(std::count_if(_seats.begin(), _seats.end(), [](const Seat& s) { return s.client; }));
}

std::shared_ptr<native::TableUser> SimTableServer::seatUser(int chair) const {
    if (chair < 0 || chair >= kSeats) return nullptr;
    return _seats[static_cast<size_t>(chair)].user;
}

bool SimTableServer::seatIsClient(int chair) const {
    return chair >= 0 && chair < kSeats && _seats[static_cast<size_t>(chair)].client;
}

bool SimTableServer::hasBotSeat() const {
    return clientCount() < kSeats;
}

// ---- clock

void SimTableServer::later(double delay, std::function<void(SimTableServer&)> fn) {
    // The sequence number makes each key unique, so no task displaces another and tasks due at the
    // same time run in the order they were queued. A negative delay counts as zero.
    _tasks.emplace(std::make_pair(_now + std::max(0.0, delay), ++_taskSeq), std::move(fn));
}

void SimTableServer::update(double dt) {
    // Fixed before the loop, so a task queued by another task still runs in this step if it falls
    // due by then. From 10.0 with dt 0.5, a task at 10.2 runs and one at 10.6 waits, and the clock
    // ends at 10.5.
    const double until = _now + std::max(0.0, dt);
    for (int n = 0; n < kTasksPerUpdate; ++n) {
        if (_tasks.empty() || _tasks.begin()->first.first > until) {
            _now = until;
            return;
        }
        runNext();
    }
    // _now stays at the time of the last task run instead of moving to until, and the next step
    // goes on from there.
    engine::cclogf("sim table %d: more than %d tasks in one step, the rest waits", _opt.tableId, kTasksPerUpdate);
}

bool SimTableServer::runNext() {
    if (_tasks.empty()) return false;
    // Taken out of the map before it runs, because the task may itself queue more tasks.
    auto node = _tasks.extract(_tasks.begin());
    _now = std::max(_now, node.key().first);
    node.mapped()(*this);
    return true;
}

void SimTableServer::enqueue(RoomSessionTable& link, std::function<void(SimTableServer&, int)> fn) {
    // Only a weak link is kept: if the client is gone by the time the task runs, the request is
    // dropped. The chair is looked up then too, so fn sees seat changes made by earlier tasks, and
    // gets -1 for a client without a seat.
    std::weak_ptr<RoomSessionTable> weak = RoomSessionTable::of(link.session());
    later(0, [weak, fn = std::move(fn)](SimTableServer& t) {
        auto l = weak.lock();
        if (!l) return;
        fn(t, t.chairOf(*l));
    });
}

// ---- delivery

std::vector<std::shared_ptr<RoomSessionTable>> SimTableServer::links() const {
    // The result owns its links, so a client's handler that changes seats or lookers does not
    // upset the loop that is delivering.
    std::vector<std::shared_ptr<RoomSessionTable>> out;
    for (const Seat& s : _seats)
        if (auto l = s.client ? s.link.lock() : nullptr) out.push_back(std::move(l));
    for (const auto& w : _lookers)
        if (auto l = w.lock()) out.push_back(std::move(l));
    return out;
}

// A negative chair means everyone, lookers included. A packet for a bot's chair reaches the
// observer alone.
void SimTableServer::deliver(int chair, const ClientPacket& p) {
    if (_observer) _observer(chair, p);
    if (chair >= 0) {
        if (auto l = _seats[chair].client ? _seats[chair].link.lock() : nullptr) l->deliverGamePacket(p);
        return;
    }
    for (const auto& l : links()) l->deliverGamePacket(p);
}

void SimTableServer::deliverEvent(int eventType, const native::EventArgs& args) {
    for (const auto& l : links()) l->deliverEvent(eventType, args);
}

// Only logs; the client is sent nothing.
void SimTableServer::refuse(int chair, int sub, const std::string& why) const {
    engine::cclogf("sim table %d: refused packet %d from chair %d: %s", _opt.tableId, sub, chair, why.c_str());
}

// ---- requests

void SimTableServer::frameInit(RoomSessionTable& link, bool lookon, const ClientPacket& packet) {
    const int sub = packet.GetSubOpcode();
    const bool known = sub == opcode::SUB_C_INIT &&
                       native::ByteArchive(packet, native::ByteArchive::ENCODE_GB2312).ReadUInt8() == 1;
    // For a looker without a seat this task merely logs, and the second one, queued behind it,
    // does the answering.
    enqueue(link, [lookon, sub, known](SimTableServer& t, int chair) {
        auto l = chair >= 0 ? t._seats[chair].link.lock() : nullptr;
        // A refused init is not answered.
        if (!known) return t.refuse(chair, sub, "not an init of a known protocol version");
        if (l) return t.answerInit(*l, chair);
        t.refuse(chair, sub, lookon ? "looking on" : "init without a seat");
    });
    if (!known || !lookon || chairOf(link) >= 0) return;
    std::weak_ptr<RoomSessionTable> weak = RoomSessionTable::of(link.session());
    later(0, [weak](SimTableServer& t) {
        auto l = weak.lock();
        // Checked again because an earlier task may have seated the client since the request was
        // made.
        if (!l || t.chairOf(*l) >= 0) return;
        if (!t._opt.lookOnAllowed) {
            engine::cclogf("sim table %d: looking on is not allowed in this room", t._opt.tableId);
            l->deliverEvent(GameFrame::EVENT_KICKED_BY_SYSTEM, {int64_t{0}});
            return;
        }
        t._lookers.push_back(l);
        t.answerInit(*l, -1);
    });
}

// Chair -1 stands for a looker. In the free scene there is no round to describe, so only the head
// goes out.
void SimTableServer::answerInit(RoomSessionTable& link, int chair) {
    SceneHead head{_opt.baseScore,  _opt.readyTime,         _opt.fee,      _opt.outCardTime,
                   _opt.ascendTime, _opt.protectRevoltTime, _opt.kickTime, _totals,
                   _opt.boxCode != 0};
    const int sc = _round.scene();
    if (sc == scene::FREE) return link.deliverScenePacket(sc, packets::scenePacket(head, nullptr));
    const SceneRound r = _round.sceneFor(chair, leftTime());
    link.deliverScenePacket(sc, packets::scenePacket(head, &r));
}

void SimTableServer::gamePacket(RoomSessionTable& link, const ClientPacket& packet) {
    // The packet is captured by copy, since the caller's reference may be gone when the task runs.
    enqueue(link, [packet](SimTableServer& t, int chair) {
        if (chair < 0) return t.refuse(chair, packet.GetSubOpcode(), "not seated");
        t.handlePacket(chair, packet);
    });
}

void SimTableServer::getReady(RoomSessionTable& link) {
    enqueue(link, [](SimTableServer& t, int chair) {
        // The chair test comes first, as _seats must not be indexed with -1.
        if (chair < 0 || t._round.scene() != scene::FREE || t._seats[chair].ready)
            return t.refuse(chair, 0, "ready outside the free scene");
        t.markReady(chair);
    });
}

void SimTableServer::safeStandUp(RoomSessionTable& link) {
    std::weak_ptr<RoomSessionTable> weak = RoomSessionTable::of(link.session());
    later(0, [weak](SimTableServer& t) {
        auto l = weak.lock();
        if (!l) return;
        // A client without a seat passes through vacate unchanged and still gets the stand-up
        // event.
        t.vacate(l);
        l->deliverEvent(GameFrame::EVENT_SAFE_STAND_UP);
    });
}

void SimTableServer::userChat(RoomSessionTable& link, int target, const std::string& text, int flags) {
    enqueue(link, [text](SimTableServer& t, int chair) {
        if (chair < 0) return;
        auto chat = std::make_shared<GameFrame::UserChat>();
        // Long lines are cut, at a character boundary.
        size_t n = std::min<size_t>(text.size(), 512);
        while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        // With 600 bytes of three-byte characters, byte 512 lies inside a character, so n steps
        // back to 510 and 170 whole characters remain.
        chat->msg = text.substr(0, n);
        chat->sendUser = t._seats[chair].user;
        t.deliverEvent(GameFrame::EVENT_USER_CHAT, {chat});
    });
}

namespace {
// The table's throwable items: charm change for the target, price in wealth.
struct ThrowableItem {
    int id;
    int charm;
    int64_t price;
};
constexpr ThrowableItem kThrowables[] = {{1011, 1, 100}, {1012, -1, 100}, {1013, 2, 200},
                                         {1014, -2, 200}, {1015, 3, 300}, {1016, -3, 300}};
// Results as the card game reads them: 0 done, 2 not enough wealth, 3 no such item.
constexpr int64_t kItemDone = 0, kItemNoWealth = 2, kItemUnknown = 3;
}  // namespace

void SimTableServer::useInteractiveItem(RoomSessionTable& link, int itemId, int64_t targetUserId,
                                        bool payWithWealth) {
    std::weak_ptr<RoomSessionTable> weak = RoomSessionTable::of(link.session());
    enqueue(link, [weak, itemId, targetUserId, payWithWealth](SimTableServer& t, int chair) {
        auto l = weak.lock();
        if (!l || chair < 0) return;
        const auto from = t._seats[chair].user;
        std::shared_ptr<TableUser> to;
        for (const auto& s : t._seats)
            if (s.user && s.user->GetId() == targetUserId) to = s.user;
        const ThrowableItem* item = nullptr;
        for (const auto& i : kThrowables)
            if (i.id == itemId) item = &i;
        // Goes to the thrower alone; to is null when no seat holds the target id.
        const auto refuse = [&](int64_t result) {
            l->deliverEvent(GameFrame::EVENT_INTERACTIVE_ITEM2, {result, from, to, int64_t{itemId}});
        };
        if (!to) return refuse(kItemUnknown);  // no target: the thrower hears of it without one
        if (!item) return refuse(kItemUnknown);
        if (payWithWealth && from->GetWealth() < item->price) {
            engine::cclogf("sim table %d: chair %d has %lld wealth, item %d costs %lld", t._opt.tableId, chair,
                           static_cast<long long>(from->GetWealth()), itemId, static_cast<long long>(item->price));
            return refuse(kItemNoWealth);
        }
        // The world is charged first; the seat shows what the world kept.
        if (t._ledger) {
            // Asked for throws paid with an item as well. Any other answer goes to the thrower as
            // the result, before wealth or charm has changed.
            const int charged = t._ledger->chargeThrow(from->GetId(), itemId, item->price, payWithWealth);
            if (charged != WealthLedger::THROW_CHARGED) {
                engine::cclogf("sim table %d: the throw of item %d by chair %d was not paid (%d)", t._opt.tableId,
                               itemId, chair, charged);
                return refuse(charged);
            }
        }
        if (payWithWealth) {
            // A thrower with 250 wealth who pays for item 1013 keeps 50, and the target gains 2
            // charm; item 1015 at 300 would have been refused above.
            from->SetWealth(from->GetWealth() - item->price);
            from->SetUpdatedFields(native::UserGameFields::WEALTH);
        }
        to->SetCharm(to->GetCharm() + item->charm);
        t.deliverEvent(GameFrame::EVENT_INTERACTIVE_ITEM2, {kItemDone, from, to, int64_t{itemId}});
    });
}

}  // namespace sim
