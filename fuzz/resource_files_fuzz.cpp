// Random bytes as the content of a file the client reads from res/ or from
// the writable folder, fed through the real reader. The first byte picks the
// reader (and for the hall tables the second byte the table); the rest is the
// file. Stored files are also checked to keep what they held: a reader that
// loads a file and saves again must not lose or change the entries it read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/2d/ParticleSystem.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Texture2D.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/cocostudio/Armature.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/text/Clock.h"
#include "engine/text/Codecs.h"
#include "fuzz/resource_tables.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/services/HallServices.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "native/Config.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"
#include "native/XmlLoader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The folders, made once per process.
struct Folders {
    // All three folders sit under one root, so a single remove_all takes them away. res is the
    // only search path and data the writable folder; user is handed to the hall as the current
    // user's folder.
    fs::path root, res, data, user;
    Folders() {
        // The process id keeps fuzz jobs that run side by side from deleting each other's files.
        root = fs::temp_directory_path() / ("vesk_fuzz_resource_files_" + std::to_string(::getpid()));
        res = root / "res";
        data = root / "data";
        user = root / "user";
        // A process that ended in abort ran no destructor, so a folder left under the same id is
        // removed before use.
        fs::remove_all(root);
        fs::create_directories(res);
        fs::create_directories(data);
        fs::create_directories(user);
        auto& fu = engine::FileUtils::getInstance();
        fu.setSearchPaths({res.string() + "/"});
        fu.setWritablePath(data.string() + "/");
    }
    ~Folders() {
        std::error_code ec;
        // The error_code form does not throw on a failed delete; an exception leaving a destructor
        // would end the process.
        fs::remove_all(root, ec);
    }
};

Folders& folders() {
    // Built on the first call. The entry point calls this before it picks a reader, so the
    // engine's paths are set by the time one opens a file.
    static Folders f;
    return f;
}

void writeFile(const fs::path& p, const std::string& bytes) {
    // Table paths such as signin/signin.json name subfolders, which clearFolder has just removed.
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a reader opens the file.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, not as an error, so callers cannot
    // tell a missing file from an empty one.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void clearFolder(const fs::path& dir) {
    std::error_code ec;
    // Only the entries go; the folder itself stays, because the paths set in Folders still point
    // at it.
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "resource_files_fuzz: %s\n", what);
    // libFuzzer treats the abort as a crash and saves the input that led to it.
    std::abort();
}

using fuzzsupport::HallTable;
using fuzzsupport::hallTables;

void hallTable(uint8_t pick, const std::string& bytes) {
    const auto& tables = hallTables();
    // The table comes from the remainder and the shop rule from the top bit of the same byte. With
    // the 24 tables listed, pick 0 and pick 144 both give signin/signin.json, and 144, having the
    // bit 0x80, reads it as the release channel.
    const HallTable& t = tables[pick % tables.size()];
    // Without this a table from an earlier input could answer the getter. getRechargeJson, for
    // one, is listed for two files.
    clearFolder(folders().res);
    writeFile(folders().res / t.path, bytes);
    hall::HallServices services;
    services.setSearchPaths({folders().res.string()});
    // Both shop rules: the release channel and another one.
    services.setAppChannel(pick & 0x80 ? "release" : "store_a");
    // A fixed time makes an input behave the same on each run, which a saved crash needs to be
    // repeatable.
    engine::Clock::setFixed(1700000000);
    hall::ConfigMgr mgr(services);
    t.read(mgr);
}

void hallHelpers(uint8_t pick, const std::string& bytes) {
    clearFolder(folders().res);
    writeFile(folders().res / "fuzz/file", bytes);
    hall::HallServices services;
    services.setSearchPaths({folders().res.string()});
    // Pick 5 gives 5 % 3 = 2 and lands in the default case, which takes the bytes directly and
    // does not use the file written above.
    switch (pick % 3) {
        case 0:
            hall::GameClientLibUtil::readJsonToTable(services, "fuzz/file");
            break;
        case 1:
            hall::GameClientLibUtil::loadXml(services, "fuzz/file");
            break;
        default:
            hall::GameClientLibUtil::parseKeyValueString(bytes);
            break;
    }
}

// The per-user ini files of the hall: read, one entry written, read again;
// the rest of the file must come back as it was read.
void hallUserFiles(uint8_t pick, const std::string& bytes) {
    clearFolder(folders().user);
    // The slash is needed because the file names below are joined to dir as plain strings.
    const std::string dir = folders().user.string() + "/";
    hall::HallServices services;
    services.setSearchPaths({folders().res.string()});
    services.setCurrentUserDir(dir);
    // Odd picks test the order file, even picks config.ini.
    if (pick & 1) {
        writeFile(folders().user / "orderJson.ini", bytes);
        hall::ConfigMgr mgr(services);
        mgr.loadPayOrderInfoJson();
        const json record = {{"orderId", "fuzz-1"}, {"amount", 6}};
        mgr.writePayOrderInfo(record);
        // A second manager has to get the order from disk, not from what mgr still holds. The
        // whole objects are compared, so a payType left over from the old file would also be a
        // fault.
        hall::ConfigMgr again(services);
        if (again.loadPayOrderInfoJson() != record) fault("the saved order does not come back");
        return;
    }
    writeFile(folders().user / "config.ini", bytes);
    // This copy is tied to the file before the manager writes to it, so it stands for the state to
    // be kept.
    native::Config before;
    before.SetSource(dir + "config.ini");
    hall::ConfigMgr mgr(services);
    mgr.loadUserConfigValue();
    mgr._lastLoginDate = "2026-01-01";
    mgr.writeStringUserConfig(hall::ConfigStringValues::CONFIG_STRING_LAST_LOGIN_DATE);
    native::Config after;
    after.SetSource(dir + "config.ini");
    // The manager's one change is made to the earlier copy as well. Any other difference between
    // the two texts, such as a lost Count under [Public], is then a fault.
    before.SetString("Hall.LastLoginDate", "2026-01-01");
    if (before.toText() != after.toText()) fault("saving one user setting changed the others");
}

// native Config: what a text reads as is what the saved file reads back as.
void nativeIni(const std::string& bytes) {
    native::Config c;
    c.LoadText(bytes);
    c.GetIntDefault("Public.PlazaSysMsgDiffTime", 30);
    c.GetStringDefault("Hall.OrderInfo", "");
    native::Config back;
    // The saved text is compared with its own second pass, not with the input, whose layout may
    // differ from what toText writes.
    back.LoadText(c.toText());
    if (back.toText() != c.toText()) fault("an ini file does not read back as it was saved");
}

// The device store: a broken file is set aside whole; a readable one keeps
// every entry through a write of another key.
void deviceStore(const std::string& bytes) {
    clearFolder(folders().data);
    const fs::path file = folders().data / "store.json";
    writeFile(file, bytes);
    json read;
    {
        // The inner block destroys the store before the file is read back, so the checks see its
        // final state on disk.
        engine::UserDefault store(file.string());
        // The values are dropped. Fuzzed entries under these keys may have another type, such as a
        // string under "i", and each getter has to cope with that.
        store.getBoolForKey("b");
        store.getIntegerForKey("i");
        store.getFloatForKey("f");
        store.getDoubleForKey("d");
        store.getStringForKey("s");
        store.setStringForKey("fuzz.key", "kept");
        if (!store.flush()) fault("the device store did not flush");
    }
    // With exceptions off, bad JSON gives a discarded value that is not an object, so it ends in
    // the fault below and not in an uncaught exception.
    const json doc = json::parse(readFile(file), nullptr, false);
    if (!doc.is_object() || doc.value("fuzz.key", std::string()) != "kept") fault("the device store lost its write");
    // The input decides which outcome is due. An object must keep its entries; anything else, even
    // valid JSON such as [1,2], must be found unchanged in store.json.corrupt.
    const std::optional<json> original = engine::parseJson(bytes);
    if (original && original->is_object()) {
        for (auto it = original->begin(); it != original->end(); ++it) {
            // The write above replaced this key, so its old value is not expected back.
            if (it.key() == "fuzz.key") continue;
            // contains must come first, since operator[] on a const json may not be used with a
            // missing key.
            if (!doc.contains(it.key()) || doc[it.key()] != it.value()) fault("the device store lost an entry");
        }
    } else if (readFile(fs::path(file.string() + ".corrupt")) != bytes) {
        fault("a broken device store was not kept aside whole");
    }
}

// The saved accounts: read, one saved, read again; the readable records stay.
void accountStore(const std::string& bytes) {
    clearFolder(folders().data);
    writeFile(folders().data / "accounts.json", bytes);
    native::Runtime rt;
    rt.setWritablePath(folders().data.string());
    auto& cfg = rt.configMgr();
    // Taken before the save, as the list that the result is measured against.
    const auto read = cfg.GetAccountList();
    cfg.GetLastLoginAccount();
    cfg.GetLastLoginAccountByType(1);
    cfg.FindAccount("123");
    native::AccountRecord a;
    a.userId = 424242;
    // The name comes from the input too: it need not be UTF-8.
    a.userName = "fuzz" + bytes.substr(0, 4);
    a.loginType = 1;
    cfg.SaveAccount(a);
    // Loading again makes the list come from the file, so the checks cover what was written.
    cfg.loadAccounts();
    const auto list = cfg.GetAccountList();
    if (list.empty() || list.front().userId != a.userId) fault("the saved account is not first");
    size_t kept = 0;
    // Counts the earlier records of other users. Reading ids 10001 and 20001 gives 2, so 3 must
    // follow; reading 10001 and 424242 gives 1, so 2 must follow, as the saved account takes the
    // place of its old record.
    for (const auto& r : read) kept += r.userId != a.userId;
    if (list.size() != kept + 1) fault("saving an account lost another");
}

void nativeXml(const std::string& bytes) {
    clearFolder(folders().data);
    const fs::path file = folders().data / "file.xml";
    writeFile(file, bytes);
    // Only runtime_error and types derived from it are accepted; another exception escapes and
    // counts as a crash.
    try {
        native::loadXmlFile(file.string());
    } catch (const std::runtime_error&) {
        // The documented way a bad file is reported.
    }
}

// Runs a node on the virtual clock for a few frames, then takes it away.
void stepWith(const std::shared_ptr<engine::Node>& node) {
    auto* director = engine::Director::getInstance();
    if (!director->getRunningScene()) director->runWithScene(engine::Scene::create());
    director->getRunningScene()->addChild(node);
    // The steps add up to 2.8, enough to pass the end of a short effect such as one with a
    // duration of 1.5.
    for (int i = 0; i < 4; ++i) director->step(0.7);
    // The scene is shared by later inputs, so the node must not stay in it. The caller's
    // shared_ptr keeps the node alive here even if it has already left the scene.
    node->removeFromParent();
}

void engineFiles(uint8_t pick, const std::string& bytes) {
    clearFolder(folders().res);
    // This is the only file in res. Some cases ask for sheet.plist or sheet.csb, and those names
    // have to resolve to this JSON for the bytes to be read.
    writeFile(folders().res / "fuzz/sheet.json", bytes);
    switch (pick % 5) {
        case 0: {
            auto* cache = engine::SpriteFrameCache::getInstance();
            cache->addSpriteFramesWithFile("fuzz/sheet.plist");
            // The cache is a singleton, so frames left in it would reach the next input.
            cache->removeSpriteFramesFromFile("fuzz/sheet.plist");
            break;
        }
        case 1:
            if (auto p = engine::ParticleSystem::create("fuzz/sheet.plist")) {
                p->setAutoRemoveOnFinish(true);
                stepWith(p);
            }
            break;
        case 2: {
            auto* mgr = engine::cocostudio::ArmatureDataManager::getInstance();
            if (mgr->addArmatureFileInfo("fuzz/sheet.json")) {
                // Play the first armature the file names.
                const json doc = json::parse(bytes, nullptr, false);
                // Both tests guard the conversion below, which would throw on a missing or
                // non-string name. {"armatures":[]} is skipped here.
                if (doc.is_object() && doc.contains(json::json_pointer("/armatures/0/name")) &&
                    doc.at(json::json_pointer("/armatures/0/name")).is_string()) {
                    const std::string name = doc.at(json::json_pointer("/armatures/0/name"));
                    if (auto arm = engine::cocostudio::Armature::create(name)) {
                        arm->getAnimation()->playWithIndex(0);
                        stepWith(arm);
                    }
                }
            }
            // Runs whether or not the file was accepted, so that nothing it registered stays in
            // the shared manager.
            mgr->removeArmatureFileInfo("fuzz/sheet.json");
            break;
        }
        case 3:
            engine::CSLoader::createTimeline("fuzz/sheet.csb");
            break;
        default:
            engine::imageSizeFromHeader(bytes);
            break;
    }
    engine::TextureCache::getInstance()->removeAllTextures();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Kept for the whole process and cleared for each input, so captured lines do not pile up over
    // a long run.
    static engine::LogCapture quiet;
    quiet.clear();
    folders();
    // Both selector bytes must be there. An input of exactly two bytes goes on and tests an empty
    // file.
    if (size < 2) return 0;
    const uint8_t reader = data[0], pick = data[1];
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    using namespace fuzzsupport;
    // Any byte selects a reader: 13 % 8 = 5 runs accountStore. kEngineFiles has no case of its own
    // and arrives through the default.
    switch (reader % kReaderCount) {
        case kHallTable:
            hallTable(pick, bytes);
            break;
        case kHallHelpers:
            hallHelpers(pick, bytes);
            break;
        case kHallUserFiles:
            hallUserFiles(pick, bytes);
            break;
        case kNativeIni:
            nativeIni(bytes);
            break;
        case kDeviceStore:
            deviceStore(bytes);
            break;
        case kAccountStore:
            accountStore(bytes);
            break;
        case kNativeXml:
            nativeXml(bytes);
            break;
        default:
            engineFiles(pick, bytes);
            break;
    }
    return 0;
}
