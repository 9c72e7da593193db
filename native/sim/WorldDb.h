#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sim {

// The simulated world's database (SQLite): users with their balances, items,
// tokens, equipment, boxes, mails, tasks, orders and other web records; the
// web world's shared records and rank lists; the ledger of every kept change.
// WAL journal, foreign keys on, full syncs; the schema carries its version
// (PRAGMA user_version) and is brought up to date by the migrations in
// WorldDb.cpp. Every statement is a fixed text with bound values.
// One connection; the world's lock serialises its use.
class WorldDb {
public:
    static constexpr int kSchemaVersion = 2;

    // What open found.
    enum class State {
        Ready,    // opened (created when missing) and up to date
        Damaged,  // not a database, a failed integrity check, a schema it cannot read
        Failed,   // could not be opened or written (no room, no access); not damage
    };
    struct Opened {
        std::unique_ptr<WorldDb> db;  // null unless Ready
        State state = State::Failed;
        std::string why;              // for the log line
        bool created = false;         // no world was kept in it before
    };
    // readOnly: opens an existing file for reading only, changes nothing.
    static Opened open(const std::string& path, bool readOnly = false);
    ~WorldDb();
    WorldDb(const WorldDb&) = delete;
    WorldDb& operator=(const WorldDb&) = delete;

    // What the database keeps, in the saved form of World::toJson.
    struct Saved {
        int64_t nextUserId = 0;
        std::vector<nlohmann::json> users;
        nlohmann::json web;  // null when no shared record is kept
        // Rows that do not read as what they should be: "user N: why".
        std::vector<std::pair<int64_t, std::string>> damaged;
        std::vector<std::string> damagedRecords;  // keys of the shared records among them
    };
    Saved load();

    // One amount change of the ledger.
    struct LedgerRow {
        int64_t userId = 0;
        int64_t at = 0;  // seconds since 1970
        std::array<int64_t, 7> amounts{};  // wealth, bank, VB, diamonds, award tickets, charm, liveness
        std::string items;  // JSON object: item id -> count
    };

    // The writes below go inside begin() .. commit(); each answers false on
    // an error (lastError() tells it), after which the caller rolls back.
    bool begin();
    bool commit();
    void rollback();
    bool writeUser(const nlohmann::json& user);  // the saved form of World::toJson
    bool deleteUser(int64_t id);
    // A shared web record under its key; null removes it.
    bool writeWebRecord(const std::string& key, const nlohmann::json* value);
    bool writeNextUserId(int64_t next);
    bool appendLedger(const LedgerRow& row);
    int64_t ledgerSize();
    // Folds the WAL into the main file (before the file is copied).
    bool checkpoint();
    const std::string& lastError() const { return _error; }
    // The SQLite file the connection has open.
    const std::string& path() const { return _path; }

private:
    explicit WorldDb(sqlite3* db, std::string path) : _db(db), _path(std::move(path)) {}
    struct Stmt;
    sqlite3_stmt* prepared(const char* sql);
    bool exec(const char* sql);
    bool fail(const char* what);
    // A user's item, equipped, token, box and web-record rows, replaced whole.
    bool writeUserLists(int64_t id, const nlohmann::json& user);

    sqlite3* _db;
    std::string _path;
    std::string _error;
    std::vector<std::pair<const char*, sqlite3_stmt*>> _cache;
};

}  // namespace sim
