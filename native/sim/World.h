#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/text/Codecs.h"
#include "native/Myself.h"
#include "native/Records.h"

namespace sim {

std::string randomHex(size_t bytes);
// The kept form of a password in the world: "pbkdf2-sha256$<iterations>$<salt>$<hash>",
// a salted, slow hash (PBKDF2 through OpenSSL) of the form the client sends.
std::string hashPassword(const std::string& given);
// Whether `given` is the password `kept` was made from; false for an empty kept form.
bool passwordMatches(const std::string& kept, const std::string& given);

// One user of the simulated world, as the plaza and the web API both see it.
struct WorldUser {
    // Login tokens, guest serials and device keys are kept as credentialDigest of
    // the value, never the value itself.
    struct Token {
        std::string token;    // its digest
        int64_t expires = 0;  // seconds since 1970; 0: never
    };
    native::UserRecord rec;  // id, account, nickname, wealth, gold, diamond, award tickets, ...
    std::string passwd;      // hashPassword of the login password's MD5 form; empty: none
    std::string mobile;
    std::string guestSerial;  // plaza guests: the digest of the device serial they registered with
    std::string clientKey;    // web guests: the digest of the device key they registered with
    // Whether a given token is one of the user's, unexpired at `now`.
    bool hasToken(const std::string& token, int64_t now) const;
    std::string thirdPlatformId, thirdOpenId;
    std::vector<Token> tokens;
    // SHA-256 of the current session key, lower-case hex; the key itself is never kept.
    std::string sessionKeyHash;
    std::string sessionKey;  // the key itself, in memory only, while this run issued it
    bool locked = false;
    bool wealthLocked = false;  // while a game holds the wealth; not saved
    int64_t bankWealth = 0;
    std::string bankPasswd;  // hashPassword of the bank password's MD5 form; empty: not set
    std::map<int, native::UserItem> items;
    std::map<int, int> equipped;
    std::vector<native::BoxInfo> boxes;
    int unreadLetters = 0, unreadNotices = 0;
    // The web API's own records of the user (mails, tasks, sign-in, prizes, orders, ...).
    nlohmann::json web = nlohmann::json::object();

    bool isGuest() const { return rec.userType == native::UserDefine::UT_GUEST; }
    int64_t itemCount(int itemId) const;
    // Adds (or with a negative count takes) items; false when the count would
    // fall below 0 or overflow, and nothing changes then.
    bool addItems(int itemId, int64_t count);
};

// One change to a user's amounts: what is added to each (a negative number
// takes). The ledger (World::apply) checks it whole and applies it whole or
// not at all.
struct Change {
    int64_t wealth = 0;
    int64_t bank = 0;
    int64_t gold = 0;  // VB
    int64_t diamond = 0;
    int64_t awardTicket = 0;
    int64_t charm = 0;
    int64_t activeScore = 0;
    std::map<int, int64_t> items;  // item id -> count
    // False when the caller's own answer brings the new amounts to the client
    // (the plaza's answers do, in their own order); the change is still kept.
    bool announce = true;

    static Change ofWealth(int64_t delta) {
        Change c;
        c.wealth = delta;
        return c;
    }
    bool empty() const;
    // Adds the other change's amounts to this one's; false (and this one
    // unchanged) when a sum would overflow.
    bool merge(const Change& other);
};

// What the ledger made of a change: applied, or refused with the reason.
// What the player is told when a change could not be kept (a full disk, a
// file that cannot be written): the hall's STRING_SAVE_FAILED.
inline constexpr const char* kNotKeptText = "数据未能保存，请检查设备的存储空间后重试！";

// What the world keeps of a credential: "sha256:" and its SHA-256 in hex. A
// value already in that form (a state saved by this build) stays as it is;
// an older state's clear value is digested as it is read.
std::string credentialDigest(const std::string& clear);
std::string keptCredential(const std::string& saved);
// Whether the kept digest is that of the clear value; an empty one matches nothing.
bool credentialMatches(const std::string& kept, const std::string& clear);

struct LedgerResult {
    bool ok = true;
    std::string reason;  // a refusal's reason, for the answer that reports it
    explicit operator bool() const { return ok; }
    static LedgerResult refused(std::string why) { return {false, std::move(why)}; }
};

// Told of every kept change to a user's amounts, after the save that keeps it,
// on whatever thread made it (the web API answers on its own). The world's
// lock is held: a watcher only hands the news on.
class WorldWatcher {
public:
    virtual ~WorldWatcher() = default;
    virtual void amountsChanged(int64_t userId, const std::vector<int>& itemIds) = 0;
};

class WorldDb;

// The simulated world's users, shared by the simulated plaza, the simulated
// web API and the table servers. The users come from a resource file
// (res/sim/users.json), the seed of a new world; every change is kept in a
// database under the writable folder (WorldDb), one database transaction per
// kept change, and read again at the next start. Only what changed is
// written: the users found (find, addUser) since the last save, the shared
// records that differ from the kept ones, the ledger's new rows.
// The web API answers on its own thread: every access holds lock().
class World {
public:
    using Lock = std::unique_lock<std::recursive_mutex>;

    // usersPath: the resource file; statePath: the database, "" keeps changes
    // in memory only. A missing users file gives an empty world; a broken one,
    // too, with a log line. A database that fails its integrity check at start
    // is kept aside (never over an earlier copy) and the world starts from the
    // seed. legacyStatePath: the JSON state file of earlier builds; when found
    // beside a new database it is taken in once and kept aside as ".migrated".
    World(const std::string& usersPath, const std::string& statePath, const std::string& legacyStatePath = "");
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // The world of res/sim/users.json with its database in <writable>/sim/world.db
    // (an old <writable>/sim/world_state.json is taken in once).
    static std::shared_ptr<World> open(const std::string& resDir, const std::string& writablePath);
    // What the database at `path` keeps, in the state form of earlier builds:
    // {"nextUserId", "users": [toJson...], "web"}; null when it cannot be read.
    static nlohmann::json savedState(const std::string& path);
    // An empty world that keeps nothing.
    static std::shared_ptr<World> inMemory();

    bool loaded() const { return _loaded; }
    // The saved state was damaged at start and was kept aside (the world starts without it).
    bool damagedAtStart() const { return _damaged; }
    // Where the damaged state was kept; "" when nothing was.
    const std::string& damagedCopy() const { return _damagedCopy; }
    Lock lock() const { return Lock(_mutex); }

    // The calls below expect the caller to hold lock().
    // A user to read or change: found, the user counts as changed until the next save.
    WorldUser* find(int64_t id);
    // Every user, to change any of them: the next save looks at all of them
    // (costly in a large world); readUsers() is the way to look.
    std::map<int64_t, WorldUser>& users();
    const std::map<int64_t, WorldUser>& readUsers() const { return _users; }
    // Adds a user under the next free id and answers it.
    WorldUser& addUser(WorldUser u);
    // The web API's shared records (catalogue, offers, counters); null until set.
    nlohmann::json& web() { return _web; }
    // Writes what changed since the last save in one database transaction;
    // false (and a log line) when it could not be kept, and the database is as before.
    bool save();
    // How many saves were asked for since the world was made.
    uint64_t saveCount() const { return _saves; }

    // One unit of work that is kept by one save or not at all: the changes
    // made while it is open (through apply or by hand, under lock()) are
    // saved by commit(); a failed save, or no commit, puts the world back as
    // it was when the transaction opened. The ledger's news goes out on a
    // kept commit only. Transactions nest: an inner one leaves the save to
    // the outermost. It holds lock() while open; open and close it on one thread.
    class Transaction {
    public:
        explicit Transaction(World& world);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Saves (the outermost) and answers whether the work is kept.
        bool commit();
        // Puts the world back now; nothing of the work is kept.
        void rollback();
        // Closes it leaving what changed in memory, unsaved (reading requests
        // that only move counters of the day); its ledger changes go unannounced.
        void release();
        // Whether the ledger applied a change while it was open.
        bool applied() const { return _world._applied != _appliedBefore; }
        World& world() { return _world; }
        // The transaction open on this thread, or nullptr.
        static Transaction* current();

        // What the work changed, as it was before: users as they were when
        // first found (nothing: added by the work), or all of them.
        struct Journal {
            std::map<int64_t, std::optional<WorldUser>> users;
            std::optional<std::map<int64_t, WorldUser>> all;
            nlohmann::json web;
            int64_t nextUserId = 0;
            size_t ledgerRows = 0;
        };

    private:
        void close();

        Lock _lock;
        World& _world;
        Transaction* _outer;
        Journal _journal;
        std::map<int64_t, std::vector<int>> _pendingBefore;
        uint64_t _appliedBefore;
        bool _done = false;
    };

    // The ledger: every change to a user's wealth, bank, VB, diamonds, award
    // tickets, charm, liveness or items goes through here. Refuses an unknown
    // user, an amount that would fall below 0 or overflow, and an item id that
    // is not one; otherwise applies the change whole. Outside a transaction it
    // saves at once (a failed save undoes it and refuses); inside one, the
    // transaction's commit keeps it. Takes the lock itself.
    LedgerResult apply(int64_t userId, const Change& change);
    // Whether apply would take the change now; changes nothing.
    LedgerResult check(int64_t userId, const Change& change) const;
    // Watchers hear of kept changes; each is held weakly and dropped once gone.
    void watch(const std::shared_ptr<WorldWatcher>& watcher);
    // The watcher of that kind already registered, if any (one client feed per runtime).
    template <typename W>
    std::shared_ptr<W> watcherOf(const std::function<bool(const W&)>& match) const {
        auto l = lock();
        for (const auto& w : _watchers)
            if (auto s = std::dynamic_pointer_cast<W>(w.lock()); s && match(*s)) return s;
        return nullptr;
    }

    // Gives the user this session key (a test or a login elsewhere issued it).
    void setSessionKey(WorldUser& u, const std::string& key) {
        u.sessionKey = key;
        u.sessionKeyHash = engine::sha256Hex(key);
    }

    // A new random session key for the user; only its hash is kept.
    std::string issueSessionKey(WorldUser& u);
    // The key this run issued to the user, or a new one.
    std::string sessionKeyFor(WorldUser& u);
    bool sessionKeyMatches(const WorldUser& u, const std::string& key) const;

    // For other servers (the table server settles rounds here). Each takes
    // the lock itself. addWealth is apply with a wealth change: it refuses an
    // unknown user, a sum that would overflow or fall below 0, and a failed
    // save; nothing changes then.
    std::optional<int64_t> wealth(int64_t userId) const;
    bool addWealth(int64_t userId, int64_t delta);

    // The saved form of a user, and back (missing fields keep what `into` has).
    static nlohmann::json toJson(const WorldUser& u);
    static void fromJson(const nlohmann::json& j, WorldUser& into);

private:
    void loadUsers(const std::string& usersPath);
    void openDatabase();
    void loadDatabase();
    // Takes in a JSON state file of earlier builds; false when it is damaged.
    bool loadLegacy(const std::string& path);
    void takeInLegacy();
    // The user is about to change: the open transactions note it as it is.
    void touch(int64_t id, bool added);
    // Tells the watchers of the changes a kept save covered.
    void announce(const std::map<int64_t, std::vector<int>>& changed);

    mutable std::recursive_mutex _mutex;
    std::string _statePath, _legacyPath;
    std::unique_ptr<WorldDb> _db;
    bool _loaded = false;
    bool _damaged = false;
    std::string _damagedCopy;
    // What the next save looks at, and a digest of what the database keeps.
    std::set<int64_t> _dirty;
    bool _allDirty = false;
    std::map<int64_t, size_t> _written;
    std::map<std::string, size_t> _webWritten;
    int64_t _nextWritten = -1;
    struct LedgerEntry {
        int64_t userId;
        Change change;
        int64_t at;
    };
    std::vector<LedgerEntry> _ledger;  // applied, not yet written
    std::vector<Transaction::Journal*> _journals;  // of the open transactions, outermost first
    std::map<int64_t, WorldUser> _users;
    int64_t _nextUserId = 900001;
    nlohmann::json _web;
    std::vector<std::weak_ptr<WorldWatcher>> _watchers;
    // Users whose amounts changed in the open transaction, with the items touched.
    std::map<int64_t, std::vector<int>> _pending;
    uint64_t _applied = 0;  // changes the ledger applied, ever
    uint64_t _saves = 0;
};

}  // namespace sim
