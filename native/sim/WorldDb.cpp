/*
 * Keeps the world in an SQLite database: a user's JSON is split over several tables on writing and
 * put together again on loading, beside shared records and a ledger of changes. Opening registers
 * a wrapped file layer, checks the file, upgrades its schema and only then hands out a connection.
 * Writers borrow cached prepared statements through a scope guard and leave the text of a failure
 * in _error. They open no transaction themselves, so a caller that needs several writes to stand
 * or fall together puts them between begin and commit. Field tables fix the column order for
 * writing and loading alike.
 */
#include "native/sim/WorldDb.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>

#include "engine/platform/FileUtils.h"

namespace sim {

using json = nlohmann::json;

namespace {

// ---------------------------------------------------------------------------
// The file layer: the system's own, with the tests' failing disk
// (engine::setWriteFailureForTesting) standing in front of its writes. A
// write to the database, its WAL or its journal fails with SQLITE_FULL while
// the hook answers true for the database's path.

constexpr const char* kVfsName = "vesk-world";

// SQLite allocates szOsFile bytes for each open file and sees only the leading sqlite3_file. The
// system layer's own file object lies directly behind this struct in the same block, which is
// where real() finds it. That is why base must stay the first member and registerVfs must add both
// sizes.
struct HookedFile {
    sqlite3_file base;      // our methods
    std::string* owner;     // the database path the hook is asked about; null: never fails
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// Set once by registerVfs, before the first connection is opened; hOpen depends on it.
sqlite3_vfs* gReal = nullptr;

// Asked anew at each write, truncate and sync, so the hook can start or stop failing while a file
// is open.
bool fails(sqlite3_file* f) {
    auto* h = reinterpret_cast<HookedFile*>(f);
    return h->owner && engine::writeFailsForTesting(*h->owner);
}

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<HookedFile*>(f)->real();
}

// The owner string was allocated by hOpen and is freed here; SQLite frees the block around it but
// knows nothing of the string.
int hClose(sqlite3_file* f) {
    auto* h = reinterpret_cast<HookedFile*>(f);
    int rc = h->real()->pMethods ? h->real()->pMethods->xClose(h->real()) : SQLITE_OK;
    delete h->owner;
    h->owner = nullptr;
    return rc;
}
int hRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), p, n, at);
}
// Fails before the real layer is called, so a refused write leaves the file's bytes untouched.
// SQLITE_FULL is the code SQLite gives for a full disk.
int hWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    if (fails(f)) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), p, n, at);
}
int hTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (fails(f)) return SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int hSync(sqlite3_file* f, int flags) {
    if (fails(f)) return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
int hFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int hLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int hUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int hCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int hFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int hSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int hDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int hShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int hShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void hShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int hShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
// A null page with SQLITE_OK is the interface's way to say that no mapping is available; SQLite
// then falls back to reading.
int hFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    // No memory-mapped reads: every page goes through xRead.
    (void)f, (void)at, (void)n;
    *out = nullptr;
    return SQLITE_OK;
}
int hUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    (void)f, (void)at, (void)p;
    return SQLITE_OK;
}

// Version 3 promises SQLite the shared-memory methods, which WAL needs, and the fetch pair. The
// entries are positional and must keep the order of sqlite3_io_methods.
const sqlite3_io_methods kHookedMethods = {
    3,           hClose,      hRead,     hWrite,      hTruncate,   hSync,      hFileSize,
    hLock,       hUnlock,     hCheckReservedLock,     hFileControl, hSectorSize, hDeviceCharacteristics,
    hShmMap,     hShmLock,    hShmBarrier, hShmUnmap, hFetch,      hUnfetch,
};

// The database a file belongs to: its own name less "-wal" or "-journal".
std::string ownerOf(const char* name) {
    std::string n(name);
    // "world.db-wal" is 12 characters and its suffix 4, so the first 8, "world.db", are returned.
    // A name that is nothing but a suffix is kept whole because the size must exceed the suffix's.
    for (const char* suffix : {"-wal", "-journal"}) {
        const size_t len = std::strlen(suffix);
        if (n.size() > len && n.compare(n.size() - len, len, suffix) == 0) return n.substr(0, n.size() - len);
    }
    return n;
}

int hOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    (void)vfs;
    auto* h = reinterpret_cast<HookedFile*>(f);
    // SQLite calls xClose after a failed open only if pMethods is set. It stays null until the
    // real open has succeeded, so a failed open never reaches hClose.
    h->base.pMethods = nullptr;
    h->owner = nullptr;
    std::memset(h->real(), 0, size_t(gReal->szOsFile));
    int rc = gReal->xOpen(gReal, name, h->real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    // Temporary files can come without a name, and kinds other than these three get no owner, so
    // the hook never fails them.
    if (name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)))
        h->owner = new std::string(ownerOf(name));
    h->base.pMethods = &kHookedMethods;
    return SQLITE_OK;
}

sqlite3_vfs gHooked;

// Safe to call at each open: call_once lets only the first call register, and other threads wait
// until it is done.
void registerVfs() {
    static std::once_flag once;
    std::call_once(once, [] {
        gReal = sqlite3_vfs_find(nullptr);
        // Starts from a copy of the system layer, so deleting, access checks, time and the rest
        // keep its functions and its pAppData; only opening is replaced.
        gHooked = *gReal;
        // Capped at 3 so that SQLite does not look for members of a later interface version than
        // this wrapper was written for.
        gHooked.iVersion = std::min(gReal->iVersion, 3);
        gHooked.szOsFile = int(sizeof(HookedFile)) + gReal->szOsFile;
        gHooked.zName = kVfsName;
        gHooked.pNext = nullptr;
        gHooked.xOpen = hOpen;
        // The 0 leaves the system layer as the default; only a connection that names kVfsName goes
        // through the hooks.
        sqlite3_vfs_register(&gHooked, 0);
    });
}

// ---------------------------------------------------------------------------
// The schema. Each step takes the database from the version before it to its
// own; a database of version N runs the steps after N, in one transaction.

const char* const kMigrations[WorldDb::kSchemaVersion] = {
    // 1: the users and what they hold; the shared records.
    R"(CREATE TABLE users(
           id INTEGER PRIMARY KEY, account TEXT, nickname TEXT, user_type INTEGER, gender INTEGER,
           guardian_type INTEGER, face_id INTEGER, custom_face TEXT, bind_mobile INTEGER, passwd TEXT,
           mobile TEXT, guest_serial TEXT, client_key TEXT, session_key_hash TEXT, locked INTEGER,
           third_platform TEXT, third_open_id TEXT, bank_passwd TEXT, unread_letters INTEGER,
           unread_notices INTEGER);
       CREATE INDEX users_by_account ON users(account);
       CREATE TABLE balances(
           user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
           wealth INTEGER, bank INTEGER, gold INTEGER, diamond INTEGER, award_ticket INTEGER,
           charm INTEGER, active_score INTEGER);
       CREATE TABLE items(
           user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           item_id INTEGER NOT NULL, count INTEGER, expires INTEGER, PRIMARY KEY(user_id, item_id));
       CREATE TABLE equipped(
           user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           slot INTEGER NOT NULL, item_id INTEGER, PRIMARY KEY(user_id, slot));
       CREATE TABLE tokens(
           user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           seq INTEGER NOT NULL, token TEXT, expires INTEGER, PRIMARY KEY(user_id, seq));
       CREATE TABLE boxes(
           user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           seq INTEGER NOT NULL, box_code INTEGER, game_id INTEGER, room_id INTEGER, settle_content TEXT,
           create_time INTEGER, table_flag INTEGER, user_count INTEGER, PRIMARY KEY(user_id, seq));
       CREATE TABLE mails(user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE, doc TEXT);
       CREATE TABLE tasks(user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE, doc TEXT);
       CREATE TABLE orders(user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE, doc TEXT);
       CREATE TABLE user_records(
           user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
           kind TEXT NOT NULL, doc TEXT, PRIMARY KEY(user_id, kind));
       CREATE TABLE ranks(kind TEXT PRIMARY KEY, doc TEXT);
       CREATE TABLE world_records(kind TEXT PRIMARY KEY, doc TEXT);
       CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER);)",
    // 2: the ledger of kept changes.
    R"(CREATE TABLE ledger(
           seq INTEGER PRIMARY KEY, user_id INTEGER NOT NULL, at INTEGER NOT NULL, wealth INTEGER,
           bank INTEGER, gold INTEGER, diamond INTEGER, award_ticket INTEGER, charm INTEGER,
           active_score INTEGER, items TEXT);
       CREATE INDEX ledger_by_user ON ledger(user_id, seq);)",
};

// A user's fields kept in columns of `users` or `balances`: the key of the
// saved form (with its object, for a nested one) and the column.
struct Field {
    // Two entries can share a key: bank's passwd lives in users and its wealth in balances, and
    // loading joins them in one "bank" object.
    const char* key;
    const char* sub;  // nullptr: a top-level key
    // SQLite has no boolean type, so the value is stored as 0 or 1, and this flag tells loading to
    // turn it back into true or false.
    bool boolean;
};
// The order is a contract with writeUser and load: entry i, from 0, is bound to parameter i + 2
// and read from column i + 1. So "locked", at i = 13, is ?15 in the insert and column 14 in the
// select. A field added here needs its column at the same place in both statements.
constexpr Field kUserFields[] = {
    {"account", nullptr, false},      {"nickname", nullptr, false},        {"userType", nullptr, false},
    {"gender", nullptr, false},       {"guardianType", nullptr, false},    {"faceId", nullptr, false},
    {"customFace", nullptr, false},   {"bindMobile", nullptr, true},       {"passwd", nullptr, false},
    {"mobile", nullptr, false},       {"guestSerial", nullptr, false},     {"clientKey", nullptr, false},
    {"sessionKeyHash", nullptr, false}, {"locked", nullptr, true},         {"thirdPlatform", "platformId", false},
    {"thirdPlatform", "openId", false}, {"bank", "passwd", false},         {"letters", "unread", false},
    {"letters", "notices", false},
};
// Follows the same order rule as kUserFields, with the seven entries bound to ?2 up to ?8 of the
// balances insert.
constexpr Field kBalanceFields[] = {
    {"wealth", nullptr, false},      {"bank", "wealth", false},       {"gold", nullptr, false},
    {"diamond", nullptr, false},     {"awardTicket", nullptr, false}, {"charm", nullptr, false},
    {"activeScore", nullptr, false},
};

// The per-user web records with a table of their own; the others go to user_records.
struct DocTable {
    const char* key;
    const char* insert;
    const char* remove;
    const char* select;
};
// The document is ?2 in each insert, as it is in the user_records insert, so writeUserLists can
// bind both kinds alike. It also names the three remove statements by index, so a fourth entry
// would have to be added there as well.
constexpr DocTable kDocTables[] = {
    {"Mails", "INSERT INTO mails(user_id, doc) VALUES(?1, ?2)", "DELETE FROM mails WHERE user_id = ?1",
     "SELECT user_id, doc FROM mails"},
    {"Tasks", "INSERT INTO tasks(user_id, doc) VALUES(?1, ?2)", "DELETE FROM tasks WHERE user_id = ?1",
     "SELECT user_id, doc FROM tasks"},
    {"Orders", "INSERT INTO orders(user_id, doc) VALUES(?1, ?2)", "DELETE FROM orders WHERE user_id = ?1",
     "SELECT user_id, doc FROM orders"},
};

// Decides which table holds a shared record. Writing and removing both ask it, so a changed rule
// would look for rows already stored in the wrong table. "Rank" alone does not count, since the
// key must be longer than the suffix.
bool isRankKey(const std::string& key) {
    return key.size() > 4 && key.compare(key.size() - 4, 4, "Rank") == 0;
}

// The pointer leads into u and is good only while u lives unchanged. A missing key, a missing
// sub-key and a parent that is not an object all give null, which bindJson stores as NULL.
const json* fieldOf(const json& u, const Field& f) {
    auto it = u.find(f.key);
    if (it == u.end()) return nullptr;
    if (!f.sub) return &*it;
    if (!it->is_object()) return nullptr;
    auto sub = it->find(f.sub);
    return sub == it->end() ? nullptr : &*sub;
}

void bindJson(sqlite3_stmt* s, int at, const json* v) {
    if (!v || v->is_null()) {
        sqlite3_bind_null(s, at);
    } else if (v->is_boolean()) {
        sqlite3_bind_int64(s, at, v->get<bool>() ? 1 : 0);
    } else if (v->is_number_integer()) {
        sqlite3_bind_int64(s, at, v->get<int64_t>());
    } else if (v->is_number_float()) {
        sqlite3_bind_double(s, at, v->get<double>());
    } else if (v->is_string()) {
        const auto& text = v->get_ref<const std::string&>();
        // SQLITE_TRANSIENT makes SQLite copy the text during the call. The dumped string below
        // needs this, because it is gone before the statement is stepped.
        sqlite3_bind_text(s, at, text.data(), int(text.size()), SQLITE_TRANSIENT);
    } else {
        const std::string text = v->dump();
        sqlite3_bind_text(s, at, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
}

void bindText(sqlite3_stmt* s, int at, const std::string& text) {
    sqlite3_bind_text(s, at, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* s, int col) {
    // The text is asked for before its length: the first call may convert the column, and the byte
    // count then belongs to the converted text. The length is passed on so that embedded zero
    // bytes survive.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, size_t(sqlite3_column_bytes(s, col))) : std::string();
}

// A column as the saved form's value; a stored boolean comes back as one.
json columnJson(sqlite3_stmt* s, int col, bool boolean) {
    switch (sqlite3_column_type(s, col)) {
        case SQLITE_INTEGER:
            return boolean ? json(sqlite3_column_int64(s, col) != 0) : json(sqlite3_column_int64(s, col));
        case SQLITE_FLOAT:
            return sqlite3_column_double(s, col);
        case SQLITE_TEXT:
            return columnText(s, col);
        // NULL and blobs both come back as a JSON null.
        default:
            return nullptr;
    }
}

void setField(json& u, const Field& f, json v) {
    // A NULL column leaves its key out rather than storing a null. It also keeps a nested object
    // from appearing empty: "thirdPlatform" exists only if at least one of its two columns holds a
    // value.
    if (v.is_null()) return;
    if (!f.sub)
        u[f.key] = std::move(v);
    else
        u[f.key][f.sub] = std::move(v);
}

// A JSON document of a row; throws on text that does not parse.
json docOf(sqlite3_stmt* s, int col, const char* what) {
    // Parsing with exceptions off gives a discarded value, which is turned into an error with a
    // readable reason such as "its Mails do not parse". In load the rows helper catches it and
    // marks the user as damaged.
    auto j = json::parse(columnText(s, col), nullptr, false);
    if (j.is_discarded()) throw std::runtime_error(std::string("its ") + what + " do not parse");
    return j;
}

}  // namespace

// A prepared statement, reset and cleared when the scope ends.
struct WorldDb::Stmt {
    sqlite3_stmt* s;
    explicit Stmt(sqlite3_stmt* st) : s(st) {}
    ~Stmt() {
        if (s) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
    explicit operator bool() const { return s != nullptr; }
};

WorldDb::Opened WorldDb::open(const std::string& path, bool readOnly) {
    registerVfs();
    Opened out;
    if (!readOnly) {
        // The world holds credentials: its files are the owner's only (its WAL
        // and shared-memory files take the database's mode).
        const int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            ::close(fd);
        }
    }
    sqlite3* raw = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_FULLMUTEX, kVfsName);
    // Takes the handle before rc is looked at, because SQLite can hand out a handle even when
    // opening fails, and it must still be closed.
    std::unique_ptr<WorldDb> db(new WorldDb(raw, path));
    auto failed = [&](const std::string& what) {
        const int code = raw ? sqlite3_extended_errcode(raw) : rc;
        // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and
        // 779 & 0xff is 11, SQLITE_CORRUPT. Corruption in its variants thus counts as Damaged, and
        // other errors, such as a locked file, as Failed.
        const int primary = code & 0xff;
        out.state = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? State::Damaged : State::Failed;
        out.why = what + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return std::move(out);
    };
    if (rc != SQLITE_OK) return failed("cannot open");
    sqlite3_extended_result_codes(raw, 1);
    // Waits up to 5000 milliseconds for another connection's lock before a statement gives up as
    // busy.
    sqlite3_busy_timeout(raw, 5000);
    // The integrity check comes first: nothing is written to a damaged file.
    {
        // A sound file answers with the single row "ok"; otherwise the first row tells the first
        // problem found. The braces end the guard, and with it the open read, before the journal
        // mode is changed, which SQLite refuses while another read is active.
        Stmt check(db->prepared("PRAGMA quick_check"));
        if (!check) return failed("cannot check");
        rc = sqlite3_step(check.s);
        if (rc != SQLITE_ROW) return failed("cannot check");
        const std::string verdict = columnText(check.s, 0);
        if (verdict != "ok") {
            out.state = State::Damaged;
            out.why = "the integrity check failed: " + verdict;
            return out;
        }
    }
    int version = 0;
    {
        Stmt v(db->prepared("PRAGMA user_version"));
        if (!v || sqlite3_step(v.s) != SQLITE_ROW) return failed("cannot read the schema version");
        version = sqlite3_column_int(v.s, 0);
    }
    // A database from a newer build is refused before anything is written to it, since this build
    // cannot know its tables.
    if (version < 0 || version > kSchemaVersion) {
        out.state = State::Damaged;
        out.why = "the schema version " + std::to_string(version) + " is not one this build reads";
        return out;
    }
    if (version > 0) {
        // A version with no tables is not a database this world wrote.
        Stmt t(db->prepared("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'users'"));
        if (!t || sqlite3_step(t.s) != SQLITE_ROW) return failed("cannot read the schema");
        if (sqlite3_column_int(t.s, 0) != 1) {
            out.state = State::Damaged;
            out.why = "the users table is missing";
            return out;
        }
    }
    // A new or empty file has user_version 0, which no finished upgrade leaves behind.
    out.created = version == 0;
    if (!readOnly) {
        // These must come before BEGIN: SQLite cannot switch to WAL inside a transaction and
        // ignores foreign_keys there. The foreign key setting belongs to the connection and is off
        // by default in stock SQLite; without it the cascades that deleteUser relies on would not
        // run.
        if (!db->exec("PRAGMA journal_mode=WAL") || !db->exec("PRAGMA synchronous=FULL") ||
            !db->exec("PRAGMA foreign_keys=ON"))
            return failed("cannot set the journal");
        if (version < kSchemaVersion) {
            if (!db->exec("BEGIN IMMEDIATE")) return failed("cannot upgrade the schema");
            // Entry v leads from version v to v + 1. A database at version 1 runs only
            // kMigrations[1], which adds the ledger, and a new one runs both steps.
            for (int v = version; v < kSchemaVersion; ++v) {
                if (!db->exec(kMigrations[v])) {
                    db->exec("ROLLBACK");
                    return failed("cannot upgrade the schema to version " + std::to_string(v + 1));
                }
            }
            // The version is a pragma: written as a fixed text per version.
            static const char* const kSetVersion[] = {"PRAGMA user_version=0", "PRAGMA user_version=1",
                                                      "PRAGMA user_version=2"};
            static_assert(sizeof kSetVersion / sizeof *kSetVersion == kSchemaVersion + 1);
            // The version is set inside the same transaction as the tables, so an interruption
            // leaves either the old schema with its old number or the new one with the new.
            if (!db->exec(kSetVersion[kSchemaVersion]) || !db->exec("COMMIT")) {
                db->exec("ROLLBACK");
                return failed("cannot upgrade the schema");
            }
        }
    } else if (version < kSchemaVersion) {
        // An upgrade would have to write, so a read-only open of an older or empty database ends
        // as Failed.
        return failed("the schema is older than this build's");
    }
    out.state = State::Ready;
    out.db = std::move(db);
    return out;
}

WorldDb::~WorldDb() {
    // Statements are finalized first; sqlite3_close_v2 would otherwise keep the connection alive
    // until the last one is gone.
    for (auto& [sql, s] : _cache) sqlite3_finalize(s);
    // The last connection's close folds the WAL into the file and removes it.
    sqlite3_close_v2(_db);
}

// Hands out the same statement for the same SQL and keeps it until the destructor, so a loop over
// rows compiles its SQL once. On failure it gives null with _error already set, which is why
// callers then return false without calling fail.
sqlite3_stmt* WorldDb::prepared(const char* sql) {
    for (auto& [text, s] : _cache)
        if (text == sql) return s;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &s, nullptr) != SQLITE_OK) {
        _error = sqlite3_errmsg(_db);
        sqlite3_finalize(s);
        return nullptr;
    }
    _cache.emplace_back(sql, s);
    return s;
}

bool WorldDb::exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    _error = msg ? msg : sqlite3_errmsg(_db);
    // The message was allocated by SQLite, so it goes back through sqlite3_free after the copy; a
    // null pointer is allowed.
    sqlite3_free(msg);
    return false;
}

// Must run before another call on the connection replaces its message. It always returns false, so
// callers can return it directly.
bool WorldDb::fail(const char* what) {
    _error = std::string(what) + ": " + sqlite3_errmsg(_db);
    return false;
}

bool WorldDb::begin() {
    // IMMEDIATE takes the write lock at once, so a competing writer shows up here and not in the
    // middle of the writes.
    return exec("BEGIN IMMEDIATE");
}

bool WorldDb::commit() {
    if (exec("COMMIT")) return true;
    // The rollback may fail and overwrite _error, so the reason for the failed commit is kept
    // aside and put back.
    const std::string why = _error;
    rollback();
    _error = why;
    return false;
}

void WorldDb::rollback() {
    // SQLite ends the transaction by itself after some errors, such as a full disk. Autocommit is
    // then on again, and a ROLLBACK would only fail for lack of a transaction.
    if (!sqlite3_get_autocommit(_db)) exec("ROLLBACK");
}

namespace {
// Runs a statement that answers no rows.
bool done(sqlite3_stmt* s) {
    return s && sqlite3_step(s) == SQLITE_DONE;
}
}  // namespace

bool WorldDb::writeUser(const json& u) {
    // Throws if the id is missing or not a number, before anything is written.
    const int64_t id = u.at("id").get<int64_t>();
    {
        // An upsert and not INSERT OR REPLACE: replacing would delete the old row first and set
        // off the cascades to the tables that refer to it. The numbered parameters serve both
        // halves, so each value is bound once. This row comes first because the others refer to
        // it.
        Stmt s(prepared(
            "INSERT INTO users(id, account, nickname, user_type, gender, guardian_type, face_id, custom_face,"
            " bind_mobile, passwd, mobile, guest_serial, client_key, session_key_hash, locked, third_platform,"
            " third_open_id, bank_passwd, unread_letters, unread_notices)"
            " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)"
            " ON CONFLICT(id) DO UPDATE SET account = ?2, nickname = ?3, user_type = ?4, gender = ?5,"
            " guardian_type = ?6, face_id = ?7, custom_face = ?8, bind_mobile = ?9, passwd = ?10, mobile = ?11,"
            " guest_serial = ?12, client_key = ?13, session_key_hash = ?14, locked = ?15, third_platform = ?16,"
            " third_open_id = ?17, bank_passwd = ?18, unread_letters = ?19, unread_notices = ?20"));
        if (!s) return false;
        sqlite3_bind_int64(s.s, 1, id);
        int at = 2;
        for (const Field& f : kUserFields) bindJson(s.s, at++, fieldOf(u, f));
        if (!done(s.s)) return fail("cannot write a user");
    }
    {
        // No table refers to balances, so replacing the whole row is harmless here.
        Stmt s(prepared(
            "INSERT OR REPLACE INTO balances(user_id, wealth, bank, gold, diamond, award_ticket, charm,"
            " active_score) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
        if (!s) return false;
        sqlite3_bind_int64(s.s, 1, id);
        int at = 2;
        for (const Field& f : kBalanceFields) bindJson(s.s, at++, fieldOf(u, f));
        if (!done(s.s)) return fail("cannot write a balance");
    }
    return writeUserLists(id, u);
}

bool WorldDb::writeUserLists(int64_t id, const json& u) {
    // The lists are written whole: few rows a user.
    for (const char* sql :
         {"DELETE FROM items WHERE user_id = ?1", "DELETE FROM equipped WHERE user_id = ?1",
          "DELETE FROM tokens WHERE user_id = ?1", "DELETE FROM boxes WHERE user_id = ?1",
          "DELETE FROM user_records WHERE user_id = ?1", kDocTables[0].remove, kDocTables[1].remove,
          kDocTables[2].remove}) {
        Stmt s(prepared(sql));
        if (!s) return false;
        sqlite3_bind_int64(s.s, 1, id);
        if (!done(s.s)) return fail("cannot clear a user's rows");
    }
    if (auto it = u.find("items"); it != u.end() && it->is_array()) {
        for (const json& item : *it) {
            // If an item id appears twice, the later entry replaces the earlier one, since user
            // and item form the key. An entry without an id fails on NOT NULL and ends the write.
            Stmt s(prepared("INSERT OR REPLACE INTO items(user_id, item_id, count, expires) VALUES(?1, ?2, ?3, ?4)"));
            if (!s) return false;
            sqlite3_bind_int64(s.s, 1, id);
            // The key is tested first because operator[] on a const JSON object must not be given
            // a missing key.
            bindJson(s.s, 2, item.contains("itemId") ? &item["itemId"] : nullptr);
            bindJson(s.s, 3, item.contains("count") ? &item["count"] : nullptr);
            bindJson(s.s, 4, item.contains("expires") ? &item["expires"] : nullptr);
            if (!done(s.s)) return fail("cannot write an item");
        }
    }
    if (auto it = u.find("equipped"); it != u.end() && it->is_object()) {
        for (const auto& [slot, item] : it->items()) {
            Stmt s(prepared("INSERT OR REPLACE INTO equipped(user_id, slot, item_id) VALUES(?1, ?2, ?3)"));
            if (!s) return false;
            sqlite3_bind_int64(s.s, 1, id);
            // JSON object keys are text, but the column's INTEGER affinity stores "3" as the
            // number 3; load reads it back as the text "3".
            bindText(s.s, 2, slot);
            bindJson(s.s, 3, &item);
            if (!done(s.s)) return fail("cannot write an equipped item");
        }
    }
    if (auto it = u.find("tokens"); it != u.end() && it->is_array()) {
        int seq = 0;
        for (const json& t : *it) {
            Stmt s(prepared("INSERT INTO tokens(user_id, seq, token, expires) VALUES(?1, ?2, ?3, ?4)"));
            if (!s) return false;
            sqlite3_bind_int64(s.s, 1, id);
            // The position in the array is stored because rows have no order of their own; load
            // sorts by it.
            sqlite3_bind_int(s.s, 2, seq++);
            bindJson(s.s, 3, t.contains("token") ? &t["token"] : nullptr);
            bindJson(s.s, 4, t.contains("expires") ? &t["expires"] : nullptr);
            if (!done(s.s)) return fail("cannot write a token");
        }
    }
    if (auto it = u.find("boxes"); it != u.end() && it->is_array()) {
        int seq = 0;
        // Bound to ?3 up to ?9 in this order, and load has a list of its own that must stay the
        // same.
        static constexpr const char* kBoxKeys[] = {"boxCode",    "gameId",    "roomId",   "settleContent",
                                                   "createTime", "tableFlag", "userCount"};
        for (const json& b : *it) {
            Stmt s(prepared(
                "INSERT INTO boxes(user_id, seq, box_code, game_id, room_id, settle_content, create_time,"
                " table_flag, user_count) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
            if (!s) return false;
            sqlite3_bind_int64(s.s, 1, id);
            sqlite3_bind_int(s.s, 2, seq++);
            int at = 3;
            for (const char* k : kBoxKeys) bindJson(s.s, at++, b.contains(k) ? &b[k] : nullptr);
            if (!done(s.s)) return fail("cannot write a box");
        }
    }
    if (auto it = u.find("web"); it != u.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            const DocTable* own = nullptr;
            for (const DocTable& d : kDocTables)
                if (key == d.key) own = &d;
            // The general insert puts the kind at ?3, so the document is ?2 whichever statement
            // was chosen. The three own tables have no third parameter, hence the condition on the
            // last bind.
            Stmt s(prepared(own ? own->insert : "INSERT INTO user_records(user_id, kind, doc) VALUES(?1, ?3, ?2)"));
            if (!s) return false;
            sqlite3_bind_int64(s.s, 1, id);
            bindText(s.s, 2, value.dump());
            if (!own) bindText(s.s, 3, key);
            if (!done(s.s)) return fail("cannot write a web record");
        }
    }
    return true;
}

bool WorldDb::deleteUser(int64_t id) {
    // The cascades remove the user's balances, lists and documents. Ledger rows stay, because that
    // table has no reference to users. An unknown id removes nothing and still succeeds.
    Stmt s(prepared("DELETE FROM users WHERE id = ?1"));
    if (!s) return false;
    sqlite3_bind_int64(s.s, 1, id);
    return done(s.s) || fail("cannot remove a user");
}

// A null pointer removes the record, whereas a pointer to a JSON null stores the text "null".
bool WorldDb::writeWebRecord(const std::string& key, const json* value) {
    const bool rank = isRankKey(key);
    if (!value) {
        Stmt s(prepared(rank ? "DELETE FROM ranks WHERE kind = ?1" : "DELETE FROM world_records WHERE kind = ?1"));
        if (!s) return false;
        bindText(s.s, 1, key);
        return done(s.s) || fail("cannot remove a shared record");
    }
    Stmt s(prepared(rank ? "INSERT OR REPLACE INTO ranks(kind, doc) VALUES(?1, ?2)"
                         : "INSERT OR REPLACE INTO world_records(kind, doc) VALUES(?1, ?2)"));
    if (!s) return false;
    bindText(s.s, 1, key);
    bindText(s.s, 2, value->dump());
    return done(s.s) || fail("cannot write a shared record");
}

bool WorldDb::writeNextUserId(int64_t next) {
    Stmt s(prepared("INSERT OR REPLACE INTO meta(key, value) VALUES('nextUserId', ?1)"));
    if (!s) return false;
    sqlite3_bind_int64(s.s, 1, next);
    return done(s.s) || fail("cannot write the next user id");
}

bool WorldDb::appendLedger(const LedgerRow& row) {
    // The seq column is left out, so SQLite assigns the row number itself.
    Stmt s(prepared(
        "INSERT INTO ledger(user_id, at, wealth, bank, gold, diamond, award_ticket, charm, active_score, items)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
    if (!s) return false;
    sqlite3_bind_int64(s.s, 1, row.userId);
    sqlite3_bind_int64(s.s, 2, row.at);
    // Seven amounts fill ?3 to ?9 in the column order from wealth to active_score, just before
    // items at ?10.
    for (size_t i = 0; i < row.amounts.size(); ++i) sqlite3_bind_int64(s.s, int(i) + 3, row.amounts[i]);
    bindText(s.s, 10, row.items);
    return done(s.s) || fail("cannot write the ledger");
}

// Gives -1 when the count cannot be read, so that 0 still means an empty ledger.
int64_t WorldDb::ledgerSize() {
    Stmt s(prepared("SELECT count(*) FROM ledger"));
    return s && sqlite3_step(s.s) == SQLITE_ROW ? sqlite3_column_int64(s.s, 0) : -1;
}

bool WorldDb::checkpoint() {
    // TRUNCATE copies the WAL's pages into the database and, once complete, cuts the WAL file to
    // zero length.
    return exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

WorldDb::Saved WorldDb::load() {
    Saved out;
    std::map<int64_t, json> users;
    std::map<int64_t, std::string> bad;
    // Keeps the first reason for a user and ignores later ones.
    auto mark = [&](int64_t id, const std::string& why) {
        if (!bad.count(id)) bad[id] = why;
    };
    {
        Stmt s(prepared(
            "SELECT id, account, nickname, user_type, gender, guardian_type, face_id, custom_face, bind_mobile,"
            " passwd, mobile, guest_serial, client_key, session_key_hash, locked, third_platform, third_open_id,"
            " bank_passwd, unread_letters, unread_notices FROM users"));
        while (s && sqlite3_step(s.s) == SQLITE_ROW) {
            if (sqlite3_column_type(s.s, 0) != SQLITE_INTEGER) continue;
            const int64_t id = sqlite3_column_int64(s.s, 0);
            // The lists start out empty, so a user without rows in a table still has that key with
            // the right JSON type.
            json u = {{"id", id},
                      {"tokens", json::array()},
                      {"items", json::array()},
                      {"boxes", json::array()},
                      {"equipped", json::object()},
                      {"web", json::object()}};
            int col = 1;
            for (const Field& f : kUserFields) setField(u, f, columnJson(s.s, col++, f.boolean));
            users[id] = std::move(u);
        }
    }
    // Attaches each row to the user read earlier, so the users query must run first; a row whose
    // user is not in the map is passed over. An exception from take marks only that user, and
    // reading goes on with the next row.
    auto rows = [&](const char* sql, auto&& take) {
        Stmt s(prepared(sql));
        while (s && sqlite3_step(s.s) == SQLITE_ROW) {
            const int64_t id = sqlite3_column_int64(s.s, 0);
            auto it = users.find(id);
            if (it == users.end()) continue;
            try {
                take(it->second, s.s);
            } catch (const std::exception& e) {
                mark(id, e.what());
            }
        }
    };
    rows("SELECT user_id, wealth, bank, gold, diamond, award_ticket, charm, active_score FROM balances",
         [](json& u, sqlite3_stmt* s) {
             int col = 1;
             for (const Field& f : kBalanceFields) setField(u, f, columnJson(s, col++, false));
         });
    rows("SELECT user_id, item_id, count, expires FROM items ORDER BY user_id, item_id", [](json& u, sqlite3_stmt* s) {
        // NULL columns stay in the entry as JSON nulls here, unlike in boxes and the user's
        // fields, where they are left out.
        u["items"].push_back(
            {{"itemId", columnJson(s, 1, false)}, {"count", columnJson(s, 2, false)}, {"expires", columnJson(s, 3, false)}});
    });
    rows("SELECT user_id, slot, item_id FROM equipped", [](json& u, sqlite3_stmt* s) {
        u["equipped"][columnText(s, 1)] = columnJson(s, 2, false);
    });
    rows("SELECT user_id, token, expires FROM tokens ORDER BY user_id, seq", [](json& u, sqlite3_stmt* s) {
        u["tokens"].push_back({{"token", columnJson(s, 1, false)}, {"expires", columnJson(s, 2, false)}});
    });
    rows("SELECT user_id, box_code, game_id, room_id, settle_content, create_time, table_flag, user_count FROM boxes"
         " ORDER BY user_id, seq",
         [](json& u, sqlite3_stmt* s) {
             static constexpr const char* kBoxKeys[] = {"boxCode",    "gameId",    "roomId",   "settleContent",
                                                        "createTime", "tableFlag", "userCount"};
             json b = json::object();
             int col = 1;
             for (const char* k : kBoxKeys) {
                 json v = columnJson(s, col++, false);
                 if (!v.is_null()) b[k] = std::move(v);
             }
             u["boxes"].push_back(std::move(b));
         });
    for (const DocTable& d : kDocTables)
        rows(d.select, [&](json& u, sqlite3_stmt* s) { u["web"][d.key] = docOf(s, 1, d.key); });
    rows("SELECT user_id, kind, doc FROM user_records", [](json& u, sqlite3_stmt* s) {
        u["web"][columnText(s, 1)] = docOf(s, 2, "web records");
    });
    // A marked user is reported by id and reason and kept out of users, so the caller does not
    // take a half-read one for complete. The map hands them out in ascending id.
    for (auto& [id, u] : users) {
        if (auto b = bad.find(id); b != bad.end())
            out.damaged.emplace_back(id, b->second);
        else
            out.users.push_back(std::move(u));
    }
    // Both tables merge into one object, as the key alone tells writeWebRecord where a record
    // belongs.
    for (const char* sql : {"SELECT kind, doc FROM world_records", "SELECT kind, doc FROM ranks"}) {
        Stmt s(prepared(sql));
        while (s && sqlite3_step(s.s) == SQLITE_ROW) {
            auto doc = json::parse(columnText(s.s, 1), nullptr, false);
            if (doc.is_discarded()) {
                // No user is to blame, so the entry carries id 0; the key is listed apart in
                // damagedRecords.
                out.damaged.emplace_back(0, "the shared record " + columnText(s.s, 0) + " does not parse");
                out.damagedRecords.push_back(columnText(s.s, 0));
                continue;
            }
            // Made an object only with the first readable record, so web stays null if there is
            // none.
            if (out.web.is_null()) out.web = json::object();
            out.web[columnText(s.s, 0)] = std::move(doc);
        }
    }
    {
        Stmt s(prepared("SELECT value FROM meta WHERE key = 'nextUserId'"));
        // Without the row, nextUserId keeps the value that Saved starts with.
        if (s && sqlite3_step(s.s) == SQLITE_ROW) out.nextUserId = sqlite3_column_int64(s.s, 0);
    }
    return out;
}

}  // namespace sim
