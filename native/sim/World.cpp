/*
 * Holds the simulated users and the shared web records in memory and keeps them in a database. The
 * constructor reads the seed users, lays the saved rows over them and then takes in an old state
 * file, in that order, as each step builds on the one before. Users are changed through find,
 * users or addUser, which mark them for saving and give open transactions the state from before.
 * save compares digests to write only what differs, and clears the marks once the commit has
 * succeeded, so a failed save leaves them for the next.
 */
#include "native/sim/World.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"
#include "native/sim/WorldDb.h"

namespace sim {

using json = nlohmann::json;
using namespace native;

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Gives a static empty array for a missing key or a value that is not an array, so the reference
// stays good and loops simply do nothing.
const json& listOf(const json& j, const char* key) {
    static const json empty = json::array();
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : empty;
}

json tokensJson(const std::vector<WorldUser::Token>& tokens) {
    json out = json::array();
    for (const auto& t : tokens) out.push_back({{"token", t.token}, {"expires", t.expires}});
    return out;
}

json itemsJson(const std::map<int, UserItem>& items) {
    json out = json::array();
    for (const auto& [id, it] : items)
        out.push_back({{"itemId", id}, {"count", it.count}, {"expires", it.timeExpired.seconds()}});
    return out;
}

json boxesJson(const std::vector<BoxInfo>& boxes) {
    json out = json::array();
    for (const auto& b : boxes)
        out.push_back({{"boxCode", b.boxCode},
                       {"gameId", b.gameId},
                       {"roomId", b.roomId},
                       {"settleContent", b.settleContent},
                       {"createTime", b.createTime.seconds()},
                       {"tableFlag", b.tableFlag},
                       {"userCount", b.userCount}});
    return out;
}

// Each field that is missing keeps the value r already has, which lets a saved row lie over a seed
// user: a row with only gold changes only gold. Text where a number belongs throws.
void recordFromJson(const json& u, UserRecord& r) {
    r.account = u.value("account", r.account);
    r.nickname = u.value("nickname", r.nickname);
    r.userType = u.value("userType", r.userType);
    r.gender = u.value("gender", r.gender);
    r.guardianType = u.value("guardianType", r.guardianType);
    r.faceId = u.value("faceId", r.faceId);
    r.customFace = u.value("customFace", r.customFace);
    r.wealth = u.value("wealth", r.wealth);
    r.gold = u.value("gold", r.gold);
    r.diamond = u.value("diamond", r.diamond);
    r.awardTicket = u.value("awardTicket", r.awardTicket);
    r.activeScore = u.value("activeScore", r.activeScore);
    r.charm = u.value("charm", r.charm);
    r.bindMobile = u.value("bindMobile", r.bindMobile);
}

}  // namespace

// Tells a kept digest from clear text, so a value that goes through load and save again is not
// digested twice.
constexpr const char* kDigestPrefix = "sha256:";

std::string credentialDigest(const std::string& clear) {
    return clear.empty() ? std::string() : kDigestPrefix + engine::sha256Hex(clear);
}

std::string keptCredential(const std::string& saved) {
    return saved.rfind(kDigestPrefix, 0) == 0 ? saved : credentialDigest(saved);
}

// An empty value on either side is no match, or a user without a credential would match an empty
// input.
bool credentialMatches(const std::string& kept, const std::string& clear) {
    return !kept.empty() && !clear.empty() && kept == credentialDigest(clear);
}

// Tokens are kept as digests, so the given one is digested before the search. An expiry of 0 has
// no end, and the last second still counts: a token that expires at 100 holds at 100 and not at
// 101.
bool WorldUser::hasToken(const std::string& token, int64_t now) const {
    if (token.empty()) return false;
    const std::string digest = credentialDigest(token);
    for (const auto& t : tokens)
        if (t.token == digest && (t.expires == 0 || t.expires >= now)) return true;
    return false;
}

namespace {

// A list that is present replaces the user's whole list, even when it is empty; an absent one
// leaves what he has. That is how an item used up since the seed stays gone.
void listsFromJson(const json& u, WorldUser& x) {
    if (u.contains("tokens")) {
        x.tokens.clear();
        for (const auto& t : listOf(u, "tokens"))
            x.tokens.push_back({keptCredential(t.value("token", "")), t.value("expires", int64_t(0))});
    }
    if (u.contains("items")) {
        x.items.clear();
        for (const auto& it : listOf(u, "items")) {
            const int id = it.at("itemId").get<int>();
            x.items[id] =
                UserItem{id, it.value("count", int64_t(0)), NativeTime::fromSeconds(it.value("expires", int64_t(0)))};
        }
    }
    if (u.contains("equipped")) {
        x.equipped.clear();
        for (const auto& [slot, item] : u.at("equipped").items()) x.equipped[std::stoi(slot)] = item.get<int>();
    }
    if (u.contains("boxes")) {
        x.boxes.clear();
        for (const auto& b : listOf(u, "boxes")) {
            BoxInfo bi;
            bi.boxCode = b.at("boxCode").get<int>();
            bi.gameId = b.value("gameId", 0);
            bi.roomId = b.value("roomId", 0);
            bi.settleContent = b.value("settleContent", "");
            bi.createTime = NativeTime::fromSeconds(b.value("createTime", int64_t(0)));
            bi.tableFlag = b.value("tableFlag", 0);
            bi.userCount = b.value("userCount", 0);
            x.boxes.push_back(bi);
        }
    }
}

}  // namespace

// Two hex digits per byte: 16 bytes give 32 characters. It throws rather than return bytes that
// are not random.
std::string randomHex(size_t bytes) {
    std::vector<unsigned char> b(bytes);
    if (RAND_bytes(b.data(), int(bytes)) != 1) throw std::runtime_error("no random bytes");
    return engine::hexEncode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

namespace {
// The count is written into each hash, so another value here affects new hashes only and the kept
// ones still verify.
constexpr int kPbkdf2Iterations = 10000;
constexpr const char* kPbkdf2Tag = "pbkdf2-sha256";

// The salt goes in as its hex text, not as the bytes it stands for; hashPassword and
// passwordMatches both rely on this. The 32 result bytes become 64 hex digits.
std::string pbkdf2(const std::string& given, const std::string& salt, int iterations) {
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(given.data(), int(given.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          int(salt.size()), iterations, EVP_sha256(), sizeof out, out) != 1)
        throw std::runtime_error("cannot hash a password");
    return engine::hexEncode(std::string_view(reinterpret_cast<const char*>(out), sizeof out));
}

// A password form from the resources (an MD5) becomes a kept hash on load.
std::string keptPassword(const std::string& form) {
    if (form.empty() || form.rfind(kPbkdf2Tag, 0) == 0) return form;
    // The hash is made over the lower-case form, so the form given to passwordMatches later has to
    // be in lower case too.
    return hashPassword(lower(form));
}
}  // namespace

// Joins tag, iterations, salt and hash with dollar signs. The salt is new on each call, so two
// hashes of one password differ and only passwordMatches can compare them.
std::string hashPassword(const std::string& given) {
    const std::string salt = randomHex(16);
    return std::string(kPbkdf2Tag) + "$" + std::to_string(kPbkdf2Iterations) + "$" + salt + "$" +
           pbkdf2(given, salt, kPbkdf2Iterations);
}

bool passwordMatches(const std::string& kept, const std::string& given) {
    // tag $ iterations $ salt $ hash
    const size_t a = kept.find('$'), b = kept.find('$', a + 1), c = kept.find('$', b + 1);
    // After a failed find the next search begins at 0 again, since npos + 1 wraps, and may hit the
    // first sign: all three positions have to be checked.
    if (a == std::string::npos || b == std::string::npos || c == std::string::npos) return false;
    if (kept.substr(0, a) != kPbkdf2Tag) return false;
    int iterations = 0;
    try {
        iterations = std::stoi(kept.substr(a + 1, b - a - 1));
    } catch (const std::exception&) {
        return false;
    }
    // The work grows with the count, so a broken value may not tie up the caller, and PBKDF2 needs
    // at least 1.
    if (iterations < 1 || iterations > 10000000) return false;
    const std::string expected = kept.substr(c + 1);
    const std::string actual = pbkdf2(given, kept.substr(b + 1, c - b - 1), iterations);
    // The time of the comparison does not depend on where the digits differ. Only the common
    // length is compared, to stay inside both texts, and the sizes are checked as well because a
    // cut-off hash would match its beginning.
    return CRYPTO_memcmp(expected.data(), actual.data(), std::min(expected.size(), actual.size())) == 0 &&
           expected.size() == actual.size();
}

int64_t WorldUser::itemCount(int itemId) const {
    auto it = items.find(itemId);
    return it == items.end() ? 0 : it->second.count;
}

// Adds or, with a negative count, takes away. From 5 items, -3 leaves 2, -5 removes the entry with
// its expiry, and -6 answers false with nothing changed, as does an overflow.
bool WorldUser::addItems(int itemId, int64_t count) {
    int64_t now = itemCount(itemId), sum = 0;
    if (__builtin_add_overflow(now, count, &sum) || sum < 0) return false;
    if (sum == 0) {
        items.erase(itemId);
        return true;
    }
    auto& it = items[itemId];
    it.itemId = itemId;
    it.count = sum;
    return true;
}

// The form that is saved and that digests are made of. The session key itself is left out and only
// its hash is kept. nlohmann's objects are ordered by key, so an unchanged user gives the same
// text each time.
json World::toJson(const WorldUser& x) {
    const UserRecord& r = x.rec;
    json u = {{"id", r.id},
              {"account", r.account},
              {"nickname", r.nickname},
              {"userType", r.userType},
              {"gender", r.gender},
              {"guardianType", r.guardianType},
              {"faceId", r.faceId},
              {"customFace", r.customFace},
              {"wealth", r.wealth},
              {"gold", r.gold},
              {"diamond", r.diamond},
              {"awardTicket", r.awardTicket},
              {"activeScore", r.activeScore},
              {"charm", r.charm},
              {"bindMobile", r.bindMobile},
              {"passwd", x.passwd},
              {"mobile", x.mobile},
              {"guestSerial", x.guestSerial},
              {"clientKey", x.clientKey},
              {"sessionKeyHash", x.sessionKeyHash},
              {"locked", x.locked}};
    u["thirdPlatform"] = {{"platformId", x.thirdPlatformId}, {"openId", x.thirdOpenId}};
    u["tokens"] = tokensJson(x.tokens);
    u["bank"] = {{"wealth", x.bankWealth}, {"passwd", x.bankPasswd}};
    u["items"] = itemsJson(x.items);
    json eq = json::object();
    for (const auto& [slot, item] : x.equipped) eq[std::to_string(slot)] = item;
    u["equipped"] = eq;
    u["boxes"] = boxesJson(x.boxes);
    u["letters"] = {{"unread", x.unreadLetters}, {"notices", x.unreadNotices}};
    u["web"] = x.web;
    return u;
}

// Lays a seed or saved record over x; id is required, and other missing fields keep x's values. It
// may throw halfway with x partly changed, so callers fill a separate user and store it only
// afterwards.
void World::fromJson(const json& u, WorldUser& x) {
    x.rec.id = u.at("id").get<int64_t>();
    recordFromJson(u, x.rec);
    x.passwd = keptPassword(u.value("passwd", x.passwd));
    x.mobile = u.value("mobile", x.mobile);
    x.guestSerial = keptCredential(u.value("guestSerial", x.guestSerial));
    x.clientKey = keptCredential(u.value("clientKey", x.clientKey));
    x.sessionKeyHash = u.value("sessionKeyHash", x.sessionKeyHash);
    x.locked = u.value("locked", x.locked);
    if (u.contains("thirdPlatform")) {
        const json& t = u.at("thirdPlatform");
        x.thirdPlatformId = t.value("platformId", x.thirdPlatformId);
        x.thirdOpenId = t.value("openId", x.thirdOpenId);
        // The resource form gives the platform's token with the platform.
        if (t.contains("token"))
            x.tokens.push_back({keptCredential(t.value("token", "")), t.value("expires", int64_t(0))});
    }
    if (u.contains("bank")) {
        x.bankWealth = u.at("bank").value("wealth", x.bankWealth);
        x.bankPasswd = keptPassword(u.at("bank").value("passwd", x.bankPasswd));
    }
    if (u.contains("letters")) {
        x.unreadLetters = u.at("letters").value("unread", x.unreadLetters);
        x.unreadNotices = u.at("letters").value("notices", x.unreadNotices);
    }
    // Runs after the platform's token was added: a record with a tokens list replaces it, one
    // without keeps it.
    listsFromJson(u, x);
    if (u.contains("web") && u.at("web").is_object()) x.web = u.at("web");
}

// A process killed while saving leaves its temporary file behind; no one else would remove it.
static void removeLeftovers(const std::string& statePath) {
    namespace fs = std::filesystem;
    const fs::path state(statePath);
    const std::string prefix = state.filename().string() + ".tmp.";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(state.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name == prefix + std::to_string(::getpid())) continue;
        fs::remove(e.path(), ec);
        engine::cclog("sim world: removed the leftover " + name);
    }
}

namespace {

// A name beside `path` with `suffix` that no file takes yet: "<path><suffix>",
// then "<path><suffix>.2", ".3"...
std::string freeNameBeside(const std::string& path, const std::string& suffix) {
    std::error_code ec;
    std::string name = path + suffix;
    // exists follows links and calls a dangling one absent, so links are asked for separately. If
    // world.db.corrupt is taken, the next name is world.db.corrupt.2.
    for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::is_symlink(name, ec); ++n)
        name = path + suffix + "." + std::to_string(n);
    return name;
}

}  // namespace

World::World(const std::string& usersPath, const std::string& statePath, const std::string& legacyStatePath)
    : _statePath(statePath), _legacyPath(legacyStatePath) {
    if (!_legacyPath.empty()) removeLeftovers(_legacyPath);
    if (!usersPath.empty())
        loadUsers(usersPath);
    else
        _loaded = true;
    // Without readable seed users the database stays closed, and save then answers false instead
    // of keeping a world without them.
    if (_loaded && !_statePath.empty()) openDatabase();
}

World::~World() = default;

// writablePath is joined as it stands and has to end with a slash, while resDir gets one if
// needed. An empty writablePath gives a world that lives in memory only.
std::shared_ptr<World> World::open(const std::string& resDir, const std::string& writablePath) {
    std::string res = resDir.empty() || resDir.back() == '/' ? resDir : resDir + "/";
    std::string state, legacy;
    if (!writablePath.empty()) {
        engine::createPrivateFolder(writablePath + "sim");
        state = writablePath + "sim/world.db";
        legacy = writablePath + "sim/world_state.json";
    }
    return std::make_shared<World>(res + "sim/users.json", state, legacy);
}

std::shared_ptr<World> World::inMemory() {
    return std::make_shared<World>("", "");
}

json World::savedState(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    auto opened = WorldDb::open(path);
    if (!opened.db) return nullptr;
    WorldDb::Saved saved = opened.db->load();
    json out = {{"nextUserId", saved.nextUserId}, {"users", json::array()}};
    for (auto& u : saved.users) out["users"].push_back(std::move(u));
    if (!saved.web.is_null()) out["web"] = std::move(saved.web);
    return out;
}

void World::openDatabase() {
    auto opened = WorldDb::open(_statePath);
    if (opened.state == WorldDb::State::Damaged) {
        opened.db.reset();
        // Kept for a look later under a name no later damage takes, with its
        // journal; the world starts again from the seed.
        _damagedCopy = engine::keepDamagedCopy(_statePath);
        std::error_code ec;
        // SQLite's write-ahead log belongs to this one file: it goes along with the copy, so that
        // the new database does not start with a log that is not its own.
        if (std::filesystem::exists(_statePath + "-wal", ec)) {
            if (_damagedCopy.empty())
                std::filesystem::remove(_statePath + "-wal", ec);
            else
                std::filesystem::rename(_statePath + "-wal", _damagedCopy + "-wal", ec);
        }
        std::filesystem::remove(_statePath + "-shm", ec);
        engine::cclog("sim world: the saved world is damaged (" + opened.why + "); kept as " +
                      (_damagedCopy.empty() ? std::string("nothing") : _damagedCopy) +
                      "; the world starts from the seed");
        _damaged = true;
        opened = WorldDb::open(_statePath);
    }
    if (!opened.db) {
        engine::cclog("sim world: cannot open the saved world " + _statePath + " (" + opened.why +
                      "); no change can be kept");
        return;
    }
    _db = std::move(opened.db);
    if (!opened.created) loadDatabase();
    // After the load, because it judges by _written and _webWritten whether the database already
    // holds a world.
    takeInLegacy();
}

void World::loadDatabase() {
    WorldDb::Saved saved = _db->load();
    // Neither side may move the counter back, or an id given out earlier could come up again: 1000
    // in the seed and 1200 saved give 1200.
    _nextUserId = std::max(_nextUserId, saved.nextUserId);
    _nextWritten = saved.nextUserId;
    if (!saved.web.is_null()) {
        _web = std::move(saved.web);
        for (const auto& [key, value] : _web.items()) _webWritten[key] = std::hash<std::string>()(value.dump());
    }
    for (const json& u : saved.users) {
        const int64_t id = u.at("id").get<int64_t>();
        try {
            // Works on a copy of the seed user, so a row that throws leaves the seed's user as he
            // was.
            WorldUser x = find(id) ? _users[id] : WorldUser{};
            fromJson(u, x);
            _written[id] = std::hash<std::string>()(toJson(x).dump());
            _users[id] = std::move(x);
        } catch (const std::exception& e) {
            saved.damaged.emplace_back(id, e.what());
        }
    }
    // find marked the seed users looked up above, but loading is no change. The damaged ones are
    // marked after this, so the order matters.
    _dirty.clear();
    // A shared record that does not read is written again (or removed) by the next save.
    for (const std::string& key : saved.damagedRecords) _webWritten[key] = 0;
    if (saved.damaged.empty()) return;
    // One damaged row costs that user only (the seed's, if it has one, stands
    // in); a copy of the whole file is kept aside before the next save.
    std::error_code ec;
    for (const auto& [id, why] : saved.damaged) {
        if (id == 0)
            engine::cclog("sim world: a saved record is damaged (" + why + "); it was skipped");
        else
            engine::cclogf("sim world: a saved user is damaged (user %lld: %s); it was skipped",
                           static_cast<long long>(id), why.c_str());
        if (id != 0) {
            // The id goes on the list for the next save, which writes the seed's user over the bad
            // row or, if there is none, deletes the row. Digest 0 stands for unknown content.
            _written[id] = 0;
            _dirty.insert(id);
        }
    }
    const std::string copy = freeNameBeside(_statePath, ".corrupt");
    // The file with what its WAL holds folded in: a copy of the main file alone could miss rows.
    _db->checkpoint();
    if (std::filesystem::copy_file(_statePath, copy, ec))
        _damagedCopy = copy;
    engine::cclog("sim world: the saved world has damaged rows; kept a copy as " +
                  (_damagedCopy.empty() ? std::string("nothing") : _damagedCopy));
    _damaged = true;
}

// All or nothing: one bad user throws, the users read so far are dropped and _loaded stays false.
void World::loadUsers(const std::string& usersPath) {
    const auto text = engine::readWholeFile(usersPath);
    const auto w = text ? engine::parseJson(*text) : std::nullopt;
    if (!w || !w->is_object()) {
        engine::cclog("sim world: cannot read the users " + usersPath);
        return;
    }
    try {
        _nextUserId = w->value("nextUserId", _nextUserId);
        for (const auto& u : w->at("users")) {
            WorldUser x;
            fromJson(u, x);
            _users[x.rec.id] = std::move(x);
        }
        _loaded = true;
    } catch (const std::exception& e) {
        engine::cclog(std::string("sim world: bad users ") + usersPath + ": " + e.what());
        _users.clear();
    }
}

bool World::loadLegacy(const std::string& path) {
    const auto text = engine::readWholeFile(path);
    const auto s = text ? engine::parseJson(*text) : std::nullopt;
    bool damaged = !s || !s->is_object();
    if (!damaged) {
        _nextUserId = std::max(_nextUserId, s->value("nextUserId", int64_t(0)));
        if (s->contains("web")) _web = s->at("web");
        for (const auto& u : listOf(*s, "users")) {
            // One damaged record costs that record only; the others load as saved.
            try {
                WorldUser x = u.contains("id") && _users.count(u.at("id").get<int64_t>())
                                  ? _users[u.at("id").get<int64_t>()]
                                  : WorldUser{};
                fromJson(u, x);
                _users[x.rec.id] = std::move(x);
            } catch (const std::exception& e) {
                engine::cclog(std::string("sim world: a saved user is damaged (") + e.what() + "); it was skipped");
                damaged = true;
            }
        }
    }
    return !damaged;
}

void World::takeInLegacy() {
    std::error_code ec;
    if (_legacyPath.empty() || !std::filesystem::exists(_legacyPath, ec)) return;
    if (!_written.empty() || !_webWritten.empty()) {
        // Taken in at an earlier start whose rename failed: the database is newer.
        const std::string aside = freeNameBeside(_legacyPath, ".migrated");
        std::filesystem::rename(_legacyPath, aside, ec);
        engine::cclog("sim world: the old state file was taken in before; kept as " + aside);
        return;
    }
    const bool whole = loadLegacy(_legacyPath);
    if (!whole) {
        const std::string kept = engine::keepDamagedCopy(_legacyPath);
        engine::cclog("sim world: the saved state is damaged; kept as " +
                      (kept.empty() ? std::string("nothing") : kept));
        _damaged = true;
        _damagedCopy = kept;
    }
    // loadLegacy fills the map directly and marks no one, so the save has to look at all users.
    _allDirty = true;
    // Saved before the rename: if this fails, the database is still empty and the next start reads
    // the old file again.
    if (!save()) {
        engine::cclog("sim world: the old state file could not be taken in; it stays for the next start");
        return;
    }
    // A damaged file may already have been moved by keepDamagedCopy.
    if (!std::filesystem::exists(_legacyPath, ec)) return;
    const std::string aside = freeNameBeside(_legacyPath, ".migrated");
    std::filesystem::rename(_legacyPath, aside, ec);
    engine::cclog("sim world: the old state file is taken in; kept as " + aside);
}

// Writes users, web records, the id counter and the ledger in one database transaction, so all of
// it is kept or none. Marks are only hints: the digest decides whether a row is written.
bool World::save() {
    auto l = lock();
    ++_saves;
    if (_statePath.empty()) return true;
    if (!_db) {
        engine::cclog("sim world: no database is open; the change cannot be kept");
        return false;
    }
    std::set<int64_t> ids;
    if (_allDirty) {
        for (const auto& [id, u] : _users) ids.insert(id);
        for (const auto& [id, h] : _written) ids.insert(id);
    } else {
        ids = _dirty;
    }
    // Digests of what this save writes; taken over once the commit kept it.
    std::map<int64_t, std::optional<size_t>> users;
    std::map<std::string, std::optional<size_t>> web;
    bool fine = _db->begin();
    try {
        for (int64_t id : ids) {
            if (!fine) break;
            auto it = _users.find(id);
            auto was = _written.find(id);
            // A marked user who is no longer there: his row is deleted, or nothing happens if he
            // never had one.
            if (it == _users.end()) {
                if (was == _written.end()) continue;
                fine = _db->deleteUser(id);
                users[id] = std::nullopt;
                continue;
            }
            json u = toJson(it->second);
            const size_t digest = std::hash<std::string>()(u.dump());
            if (was != _written.end() && was->second == digest) continue;
            fine = _db->writeUser(u);
            users[id] = digest;
        }
        if (_web.is_object()) {
            for (const auto& [key, value] : _web.items()) {
                if (!fine) break;
                const size_t digest = std::hash<std::string>()(value.dump());
                auto was = _webWritten.find(key);
                if (was != _webWritten.end() && was->second == digest) continue;
                fine = _db->writeWebRecord(key, &value);
                web[key] = digest;
            }
        }
        for (const auto& [key, digest] : _webWritten) {
            if (!fine) break;
            if (_web.is_object() && _web.contains(key)) continue;
            fine = _db->writeWebRecord(key, nullptr);
            web[key] = std::nullopt;
        }
    } catch (const std::exception& e) {
        // Text that is not UTF-8 got in: the change that brought it is refused, and
        // the saves after it still work.
        engine::cclog(std::string("sim world: the state cannot be written (") + e.what() + ")");
        // The marks, digests and ledger are as before the call, so a later save starts from the
        // same point.
        _db->rollback();
        return false;
    }
    if (fine && _nextWritten != _nextUserId) fine = _db->writeNextUserId(_nextUserId);
    // The entries go into the same transaction as the balances and are cleared after the commit,
    // so a failed save neither loses nor doubles them.
    for (const LedgerEntry& e : _ledger) {
        if (!fine) break;
        WorldDb::LedgerRow row;
        row.userId = e.userId;
        row.at = e.at;
        // The amounts are told apart by position alone, so this order has to stay as it is for
        // rows already written.
        row.amounts = {e.change.wealth,      e.change.bank,  e.change.gold,       e.change.diamond,
                       e.change.awardTicket, e.change.charm, e.change.activeScore};
        json items = json::object();
        for (const auto& [itemId, count] : e.change.items) items[std::to_string(itemId)] = count;
        row.items = items.dump();
        fine = _db->appendLedger(row);
    }
    if (fine) fine = _db->commit();
    if (!fine) {
        engine::cclog("sim world: cannot save the state " + _statePath + " (" + _db->lastError() + ")");
        _db->rollback();
        return false;
    }
    for (const auto& [id, digest] : users) {
        if (digest)
            _written[id] = *digest;
        else
            _written.erase(id);
    }
    for (const auto& [key, digest] : web) {
        if (digest)
            _webWritten[key] = *digest;
        else
            _webWritten.erase(key);
    }
    _nextWritten = _nextUserId;
    _ledger.clear();
    _dirty.clear();
    _allDirty = false;
    return true;
}

// Has to run before the change: it stores the user as he is now in each open transaction's
// journal. Only the first call for a user counts in a journal, so that keeps the state from its
// start; an empty entry says he did not exist.
void World::touch(int64_t id, bool added) {
    _dirty.insert(id);
    for (Transaction::Journal* j : _journals) {
        if (j->all || j->users.count(id)) continue;
        auto it = _users.find(id);
        if (added || it == _users.end())
            j->users.emplace(id, std::nullopt);
        else
            j->users.emplace(id, it->second);
    }
}

// The caller may change anyone through this map, so all users are marked and each open journal
// copies the whole map. For one user find is much cheaper.
std::map<int64_t, WorldUser>& World::users() {
    _allDirty = true;
    for (Transaction::Journal* j : _journals)
        if (!j->all) j->all = _users;
    return _users;
}

WorldUser* World::find(int64_t id) {
    auto it = _users.find(id);
    if (it == _users.end()) return nullptr;
    // The caller may write through the pointer, so the user is marked and journalled even if he is
    // only read; save drops him again when his digest is the same.
    touch(id, false);
    return &it->second;
}

WorldUser& World::addUser(WorldUser u) {
    int64_t id = _nextUserId;
    // With the counter at 1000 and a highest id of 1500 the new user gets 1501 and the counter
    // becomes 1502.
    if (!_users.empty()) id = std::max(id, _users.rbegin()->first + 1);  // the highest id, as the map is ordered
    _nextUserId = id + 1;
    u.rec.id = id;
    // A new account's first finished round at a table brings the world's welcome gift.
    if (!u.web.is_object()) u.web = nlohmann::json::object();
    u.web["NoviceGift"] = true;
    touch(id, true);
    return _users[id] = std::move(u);
}

std::string World::issueSessionKey(WorldUser& u) {
    std::string key = randomHex(16);
    setSessionKey(u, key);
    return key;
}

// Gives the key held in memory while it still fits the hash. After a restart only the hash is
// there, so a new key is issued.
std::string World::sessionKeyFor(WorldUser& u) {
    return u.sessionKey.empty() || !sessionKeyMatches(u, u.sessionKey) ? issueSessionKey(u) : u.sessionKey;
}

bool World::sessionKeyMatches(const WorldUser& u, const std::string& key) const {
    return !key.empty() && !u.sessionKeyHash.empty() && engine::sha256Hex(key) == u.sessionKeyHash;
}

// Reads the map directly, since find would mark the user as changed.
std::optional<int64_t> World::wealth(int64_t userId) const {
    auto l = lock();
    auto it = _users.find(userId);
    if (it == _users.end()) return std::nullopt;
    return it->second.rec.wealth;
}

bool World::addWealth(int64_t userId, int64_t delta) {
    return bool(apply(userId, Change::ofWealth(delta)));
}

}  // namespace sim
