// The world's one ledger: a change of a user's amounts checked against the
// balances, applied and kept inside a transaction, and announced to the
// watchers.

#include <algorithm>
#include <ctime>

#include "engine/base/Log.h"
#include "native/sim/World.h"

namespace sim {

using namespace native;

bool Change::empty() const {
    return wealth == 0 && bank == 0 && gold == 0 && diamond == 0 && awardTicket == 0 && charm == 0 &&
           activeScore == 0 && std::all_of(items.begin(), items.end(), [](const auto& kv) { return kv.second == 0; });
}

// Sums into a copy, so an overflow in any amount returns false and leaves this change as it was.
bool Change::merge(const Change& other) {
    Change sum = *this;
    auto add = [](int64_t& to, int64_t n) { return !__builtin_add_overflow(to, n, &to); };
    bool fine = add(sum.wealth, other.wealth) && add(sum.bank, other.bank) && add(sum.gold, other.gold) &&
                add(sum.diamond, other.diamond) && add(sum.awardTicket, other.awardTicket) &&
                add(sum.charm, other.charm) && add(sum.activeScore, other.activeScore);
    // A new item starts from 0 through operator[]; after the first overflow the && skips the
    // remaining sums.
    for (const auto& [itemId, count] : other.items) fine = fine && add(sum.items[itemId], count);
    if (!fine) return false;
    *this = std::move(sum);
    return true;
}

namespace {

// The innermost open transaction of this thread. Each one keeps its predecessor in _outer and puts
// it back when destroyed, so they must end in reverse order.
thread_local World::Transaction* t_current = nullptr;

// The amounts a change touches, each with its name for the reason of a refusal.
struct Balance {
    const char* name;
    // Exactly one of field and recField is set in each row of kBalances; balanceOf chooses by
    // whether field is null.
    int64_t WorldUser::*field = nullptr;
    int64_t UserRecord::*recField = nullptr;
    int64_t Change::*delta;
};
// Both misfit and apply walk this table, so an amount without a row here would be neither checked
// nor added.
constexpr Balance kBalances[] = {
    {"wealth", nullptr, &UserRecord::wealth, &Change::wealth},
    {"bank wealth", &WorldUser::bankWealth, nullptr, &Change::bank},
    {"VB", nullptr, &UserRecord::gold, &Change::gold},
    {"diamonds", nullptr, &UserRecord::diamond, &Change::diamond},
    {"award tickets", nullptr, &UserRecord::awardTicket, &Change::awardTicket},
    {"charm", nullptr, &UserRecord::charm, &Change::charm},
    {"liveness", nullptr, &UserRecord::activeScore, &Change::activeScore},
};

int64_t& balanceOf(WorldUser& u, const Balance& b) {
    return b.field ? u.*(b.field) : u.rec.*(b.recField);
}
int64_t balanceOf(const WorldUser& u, const Balance& b) {
    return b.field ? u.*(b.field) : u.rec.*(b.recField);
}

// The reason the change does not fit the user, or nothing when it does.
std::optional<std::string> misfit(const WorldUser& u, const Change& c) {
    // With 100 held, a delta of -100 gives 0 and fits, while -150 gives -50 and is refused as not
    // enough.
    for (const Balance& b : kBalances) {
        int64_t sum = 0;
        const int64_t now = balanceOf(u, b);
        if (__builtin_add_overflow(now, c.*(b.delta), &sum)) return std::string("The ") + b.name + " would overflow";
        if (sum < 0) return std::string("Not enough ") + b.name;
    }
    for (const auto& [itemId, count] : c.items) {
        if (itemId <= 0) return std::string("No such item");
        int64_t sum = 0;
        if (__builtin_add_overflow(u.itemCount(itemId), count, &sum))
            return std::string("The item count would overflow");
        if (sum < 0) return std::string("Not enough items");
    }
    return std::nullopt;
}

}  // namespace

// Holds the world's lock until destroyed and records the state that rollback puts back. When apply
// gets here it already holds the lock, so lock() has to allow re-entry on one thread.
World::Transaction::Transaction(World& world)
    : _lock(world.lock()),
      _world(world),
      _outer(t_current),
      _journal{{}, std::nullopt, world._web, world._nextUserId, world._ledger.size()},
      _pendingBefore(world._pending),
      _appliedBefore(world._applied) {
    t_current = this;
    world._journals.push_back(&_journal);
}

// A transaction left by an early return or an exception, without commit or release, is undone
// here.
World::Transaction::~Transaction() {
    if (!_done) rollback();
    t_current = _outer;
}

void World::Transaction::close() {
    _done = true;
    std::erase(_world._journals, &_journal);
}

World::Transaction* World::Transaction::current() {
    return t_current;
}

// A nested commit only closes its own transaction; the outermost one saves the world. True from a
// nested commit therefore does not mean that the change is on disk.
bool World::Transaction::commit() {
    if (_done) return false;
    if (_outer) {
        close();
        return true;
    }
    if (!_world.save()) {
        rollback();
        return false;
    }
    close();
    // Taken out before the announcement, so changes that a watcher makes from its callback gather
    // in a fresh list.
    auto changed = std::move(_world._pending);
    _world._pending.clear();
    _world.announce(changed);
    return true;
}

// Ends the transaction without saving or undoing; the outermost release also drops the waiting
// announcements.
void World::Transaction::release() {
    if (_done) return;
    close();
    if (!_outer) _world._pending.clear();
}

void World::Transaction::rollback() {
    if (_done) return;
    close();
    auto& users = _world._users;
    // In place, so that a caller's pointer to a user stays good across an undo.
    if (_journal.all) {
        std::erase_if(users, [&](const auto& kv) { return !_journal.all->count(kv.first); });
        for (auto& [id, u] : *_journal.all) {
            users[id] = std::move(u);
            _world._dirty.insert(id);
        }
    }
    // An empty optional marks a user who did not exist before, so undoing erases the entry. If the
    // full copy in all was restored above, the loop stops at once.
    for (auto& [id, u] : _journal.users) {
        if (_journal.all) break;
        if (u)
            users[id] = std::move(*u);
        else
            users.erase(id);
    }
    _world._web = std::move(_journal.web);
    _world._nextUserId = _journal.nextUserId;
    // Cuts off the rows appended since the start: 10 before and 12 now leaves 10.
    if (_world._ledger.size() > _journal.ledgerRows) _world._ledger.resize(_journal.ledgerRows);
    _world._pending = std::move(_pendingBefore);
}

LedgerResult World::check(int64_t userId, const Change& change) const {
    auto l = lock();
    auto it = _users.find(userId);
    if (it == _users.end()) return LedgerResult::refused("No such user");
    if (auto why = misfit(it->second, change)) return LedgerResult::refused(*why);
    return {};
}

LedgerResult World::apply(int64_t userId, const Change& change) {
    auto l = lock();
    if (auto refused = check(userId, change); !refused) {
        engine::cclogf("sim world: a change for user %lld refused: %s", static_cast<long long>(userId),
                       refused.reason.c_str());
        return refused;
    }
    Transaction t(*this);
    WorldUser& u = *find(userId);
    // No overflow test is needed: check passed for the same amounts under the same lock.
    for (const Balance& b : kBalances) balanceOf(u, b) += change.*(b.delta);
    std::vector<int> itemIds;
    for (const auto& [itemId, count] : change.items) {
        u.addItems(itemId, count);
        itemIds.push_back(itemId);
    }
    ++_applied;
    _ledger.push_back({userId, change, static_cast<int64_t>(std::time(nullptr))});
    if (change.announce) {
        // Creates the user's entry even when no items changed, so a change of wealth alone is
        // announced too.
        auto& touched = _pending[userId];
        touched.insert(touched.end(), itemIds.begin(), itemIds.end());
    }
    if (!t.commit()) return LedgerResult::refused(kNotKeptText);
    return {};
}

// Watchers are held weakly, so their owner has to keep them alive; expired ones are swept out at
// each registration.
void World::watch(const std::shared_ptr<WorldWatcher>& watcher) {
    auto l = lock();
    std::erase_if(_watchers, [](const auto& w) { return w.expired(); });
    _watchers.push_back(watcher);
}

void World::announce(const std::map<int64_t, std::vector<int>>& changed) {
    if (changed.empty()) return;
    for (const auto& [userId, itemIds] : changed)
        if (const WorldUser* u = find(userId))
            engine::cclogf("sim world: user %lld now holds wealth %lld", static_cast<long long>(userId),
                           static_cast<long long>(u->rec.wealth));
    // Strong references are collected before the first callback, so a callback that registers a
    // watcher cannot disturb this loop, and no watcher is destroyed midway.
    std::vector<std::shared_ptr<WorldWatcher>> live;
    for (const auto& w : _watchers)
        if (auto s = w.lock()) live.push_back(std::move(s));
    for (const auto& [userId, itemIds] : changed)
        for (const auto& w : live) w->amountsChanged(userId, itemIds);
}

}  // namespace sim
