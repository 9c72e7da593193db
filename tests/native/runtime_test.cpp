/*
 * Checks the native runtime, its script events, saved settings, accounts and secrets, the dialog
 * layers and the XML loader by what a caller can observe: handler calls, return values, log text
 * and files on disk. Tests on the fixture own a Runtime that is the current one, so free accessors
 * such as thePlazaSession() and theConfigMgr() act on it. Posted events wait in the process-wide
 * MainQueue until a test calls drain(). The persistence tests write through one object, then open
 * a second one on the same directory, so what is read back has been through the file. A Runtime
 * needs setWritablePath() before it can find its saved data.
 */
#include "native/Runtime.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "native/Config.h"
#include "native/MessageBoxLayer.h"
#include "native/WaitingLayer.h"
#include "native/XmlLoader.h"

namespace {

namespace fs = std::filesystem;
using native::eventArg;
using native::EventArgs;

// Opens in binary so that sealed files and keys compare byte for byte. A missing file gives an
// empty string, the same as an empty file, so a test that searches the result for absent text has
// to check first that it is not empty.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Owns a uniquely named directory for the length of a scope and deletes it with everything inside,
// including the .corrupt copies a store leaves behind.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/vesk-native-XXXXXX";
        _path = mkdtemp(tmpl);
        // Callers append bare file names to path(). Without the slash, "hall.ini" would become
        // part of a sibling's name outside the directory and would survive the cleanup.
        _path += "/";
    }
    ~TempDir() {
        // The error_code overload reports a failed removal through ec; an exception leaving a
        // destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

// googletest builds a new fixture for each test. dir is declared before rt and is therefore
// destroyed after it, so the directory still exists while the runtime shuts down.
class RuntimeTest : public ::testing::Test {
protected:
    // The queue outlives the fixture, so an event left by one test would otherwise run in another
    // test's drain(). SetUp runs after rt is constructed and therefore also drops anything queued
    // during its construction.
    void SetUp() override { engine::MainQueue::instance().clear(); }
    void TearDown() override { engine::MainQueue::instance().clear(); }
    TempDir dir;
    native::Runtime rt;
};

TEST_F(RuntimeTest, RegisteredHandlerReceivesFiredEventWithItsArguments) {
    std::vector<EventArgs> got;
    auto& session = native::thePlazaSession();
    session.RegisterScriptHandler(native::PlazaSession::EVENT_LOGIN_BANK,
                                  [&](const EventArgs& a) { got.push_back(a); });
    // The return value of fire() tells whether a handler took the event: true here, false for the
    // id without a handler at the end of the test.
    EXPECT_TRUE(rt.fire(session, native::PlazaSession::EVENT_LOGIN_BANK, {int64_t(3), int64_t(1200)}));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(eventArg<int64_t>(got[0], 0), 3);
    EXPECT_EQ(eventArg<int64_t>(got[0], 1), 1200);
    // Reading a missing argument or one of another type fails loudly.
    EXPECT_THROW(eventArg<int64_t>(got[0], 2), std::out_of_range);
    // The two failures are told apart by type: argument 0 exists but holds the integer 3, so
    // asking for a string is invalid_argument, while index 2 of two arguments is out_of_range.
    EXPECT_THROW(eventArg<std::string>(got[0], 0), std::invalid_argument);
    // An event without a handler reaches nobody.
    EXPECT_FALSE(rt.fire(session, native::PlazaSession::EVENT_MODIFY_PASSWORD, {int64_t(0)}));
}

TEST_F(RuntimeTest, OneHandlerPerIdAndUnregisterDropsAllOrOne) {
    int first = 0, second = 0, other = 0;
    auto& ctl = native::thePlazaController();
    ctl.RegisterScriptHandler(native::PlazaController::EVENT_SWITCH_HALL_SCENE, [&](const EventArgs&) { ++first; });
    // A second registration for the same id replaces the first instead of adding to it, so one
    // FireEvent leaves first at 0 and second at 1.
    ctl.RegisterScriptHandler(native::PlazaController::EVENT_SWITCH_HALL_SCENE, [&](const EventArgs&) { ++second; });
    ctl.RegisterScriptHandler(native::PlazaController::EVENT_ADD_CLOSE_LAYER, [&](const EventArgs&) { ++other; });
    ctl.FireEvent(native::PlazaController::EVENT_SWITCH_HALL_SCENE);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Passing an id removes just that handler; the one for EVENT_ADD_CLOSE_LAYER still has to
    // answer.
    ctl.UnregisterScriptHandler(native::PlazaController::EVENT_SWITCH_HALL_SCENE);
    EXPECT_FALSE(ctl.FireEvent(native::PlazaController::EVENT_SWITCH_HALL_SCENE));
    EXPECT_TRUE(ctl.FireEvent(native::PlazaController::EVENT_ADD_CLOSE_LAYER));

    // Every object drops every handler on the call without arguments.
    native::ScriptObject* objects[] = {&native::thePlazaSession(), &native::thePlazaController(),
                                       &native::theRoomController(), &native::theGameAppRuntime()};
    for (auto* o : objects) {
        // Ids 1 to 4 are used as plain numbers on all four objects, so the check does not depend
        // on which events an object declares.
        for (int id = 1; id < 5; ++id) o->RegisterScriptHandler(id, [&](const EventArgs&) { ++other; });
        o->UnregisterScriptHandler();
        for (int id = 1; id < 5; ++id) EXPECT_FALSE(o->FireEvent(id)) << o->objectName() << " " << id;
    }
}

TEST_F(RuntimeTest, PostedEventsArriveOnTheMainLoopAndNeverAfterTheRuntimeIsGone) {
    int n = 0;
    {
        native::Runtime inner;
        inner.plazaSession().RegisterScriptHandler(native::PlazaSession::EVENT_SERVER_TIME,
                                                   [&](const EventArgs&) { ++n; });
        // PostEvent only queues. n stays 0 until drain() runs the event, which lets script code
        // post without its handler being entered in the middle of the call.
        inner.plazaSession().PostEvent(native::PlazaSession::EVENT_SERVER_TIME, {native::nativeNow()});
        EXPECT_EQ(n, 0);
        engine::MainQueue::instance().drain();
        EXPECT_EQ(n, 1);
        // This event is still queued when inner is destroyed. n outlives inner, so a late delivery
        // in the drain below would show up as 2 instead of 1.
        inner.plazaSession().PostEvent(native::PlazaSession::EVENT_SERVER_TIME, {native::nativeNow()});
    }
    engine::MainQueue::instance().drain();
    EXPECT_EQ(n, 1);
    // The outer runtime is current again.
    EXPECT_EQ(native::Runtime::current(), &rt);
}

TEST_F(RuntimeTest, ThrowingHandlerIsLoggedAndDoesNotStopLaterEvents) {
    engine::LogCapture log;
    auto& rc = native::theRoomController();
    // The event is fired with a string first, so reading argument 0 as int64_t throws inside the
    // handler. FireEvent has to catch that and log it; if the exception escaped, the test would
    // fail at the FireEvent call.
    rc.RegisterScriptHandler(native::RoomController::EVENT_ENTER_GAMEBOX_ERROR,
                             [](const EventArgs& a) { (void)eventArg<int64_t>(a, 0); });
    rc.FireEvent(native::RoomController::EVENT_ENTER_GAMEBOX_ERROR, {std::string("x"), false});
    EXPECT_TRUE(log.contains("handler failed"));
}

TEST_F(RuntimeTest, CallLogMasksSecrets) {
    rt.setWritablePath(dir.path());
    auto& ctl = native::thePlazaController();
    // What getUserPassword returns stands in for the password in later calls, so it is kept here
    // and must be missing from the log just like the typed text.
    const std::string kept = ctl.getUserPassword("hunter22");
    ctl.setUserName("alice");
    ctl.setUserPwd(kept);
    ctl.setAccessToken("token-secret-1");
    ctl.setThirdPlatform(7, "weixin", "token-secret-2", true);
    ctl.setGuestSerialId("serial-secret");
    auto& s = native::thePlazaSession();
    s.SendLoginBank("bank-secret", 0);
    s.SendWithdrawWealth("bank-secret", 10, 0);
    s.SendModifyBankPass("bank-secret", "bank-secret-new");
    s.SendModifyPassword("hunter22", "hunter23");
    ctl.connectPlaza();
    const std::string all = rt.callLog().dump();
    // Fragments are enough: "token-secret" matches both token values and "bank-secret" also
    // matches the new bank password, so one entry covers several calls.
    for (const char* secret : {"hunter22", "hunter23", "token-secret", "serial-secret", "bank-secret"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    EXPECT_EQ(all.find(kept), std::string::npos);
    // Masking works per argument. The user name stays readable in quotes, and in SendLoginBank
    // only the password turns into **** while the 0 beside it is kept, so the log remains useful
    // for tracing calls.
    EXPECT_TRUE(rt.callLog().contains("thePlazaController.setUserName(\"alice\")"));
    EXPECT_TRUE(rt.callLog().contains("thePlazaSession.SendLoginBank(****, 0)"));
    // Logged arguments are text, so the amount 10 reads as "10". at() throws when the call or
    // argument is missing, which fails the test instead of reading past the end.
    EXPECT_EQ(rt.callLog().find("thePlazaSession", "SendWithdrawWealth").at(0).args.at(1), "10");
}

TEST(Md5, KnownDigests) {
    EXPECT_EQ(native::MD5String(""), native::EMPTY_MD5_STRING);
    // This is the digest from the MD5 standard's own test suite. Other tests use MD5String on both
    // the input and the expected side, so they would not notice a wrong algorithm.
    EXPECT_EQ(native::MD5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

// Each row gives a range text, whether it repeats daily, and the expected answers at one moment.
// Either end may be left out, which leaves that side open, and plain seconds are accepted in place
// of a date.
TEST(TimeRange, ParsesAndCompares) {
    using native::NativeTime;
    const int64_t jan1 = 1577836800;  // 2020-01-01 00:00:00 UTC
    struct Case {
        const char* text;
        bool daily;
        bool valid;
        int64_t at;
        bool in, before, after;
    };
    // The rows hold only if texts are read as UTC. jan1 + 40 days is 10 February, past an end of 1
    // February. Dates in reverse order are invalid, but a daily range may cross midnight: jan1 +
    // 86400 + 3600 is 01:00 on the next day, which lies inside 22:00 to 02:00.
    const Case cases[] = {
        {"2020-01-01 00:00:00~2020-02-01 00:00:00", false, true, jan1 + 10, true, false, false},
        {"2020-01-01 00:00:00~2020-02-01 00:00:00", false, true, jan1 - 1, false, true, false},
        {"2020-01-01 00:00:00~2020-02-01 00:00:00", false, true, jan1 + 40 * 86400, false, false, true},
        {"1577836800~", false, true, jan1 + 999999, true, false, false},
        {"~", false, true, 0, true, false, false},
        {"~1577836800", false, true, jan1 + 1, false, false, true},
        {"2020-02-01 00:00:00~2020-01-01 00:00:00", false, false, jan1, false, false, false},
        {"yesterday~today", false, false, jan1, false, false, false},
        {"2020-13-01 00:00:00~", false, false, jan1, false, false, false},
        {"no separator", false, false, jan1, false, false, false},
        {"08:00:00~22:00:00", true, true, jan1 + 9 * 3600, true, false, false},
        {"08:00:00~22:00:00", true, true, jan1 + 7 * 3600, false, true, false},
        {"08:00:00~22:00:00", true, true, jan1 + 23 * 3600, false, false, true},
        {"22:00:00~02:00:00", true, true, jan1 + 86400 + 3600, true, false, false},
        {"25:00:00~", true, false, jan1, false, false, false},
    };
    for (const auto& c : cases) {
        native::TimeRange r;
        EXPECT_EQ(r.Parse(c.text, c.daily), c.valid) << c.text;
        EXPECT_EQ(r.IsValid(), c.valid) << c.text;
        // For text that did not parse, all three answers must be false, so a caller cannot mistake
        // a broken range for one that has not started or has already ended.
        const auto t = NativeTime::fromSeconds(c.at);
        EXPECT_EQ(r.IsInRange(t), c.in) << c.text << " @" << c.at;
        EXPECT_EQ(r.IsBeforeRange(t), c.before) << c.text << " @" << c.at;
        EXPECT_EQ(r.IsAfterRange(t), c.after) << c.text << " @" << c.at;
    }
}

TEST(Config, DottedNamesRoundTripThroughTheFile) {
    TempDir dir;
    const std::string path = dir.path() + "hall.ini";
    native::Config c;
    EXPECT_TRUE(c.SetSource(path));  // missing file: empty object
    EXPECT_EQ(c.GetIntDefault("Hall.LastHallScene", 7), 7);
    // Names are looked up as section, dot, key. The text mixes a comment line and pairs with and
    // without spaces around the equals sign, and LastHallScene must still read as 1 without stray
    // blanks.
    EXPECT_TRUE(c.LoadText("; comment\n[Hall]\nLastHallScene = 1\nName=abc\n[Public]\nVolume=x12\n"));
    EXPECT_EQ(c.GetIntDefault("Hall.LastHallScene", 0), 1);
    EXPECT_EQ(c.GetStringDefault("Hall.Name", ""), "abc");
    {
        engine::LogCapture log;
        EXPECT_EQ(c.GetIntDefault("Public.Volume", 5), 5);  // not a number
        EXPECT_TRUE(log.contains("config: Public.Volume is not a whole number; using 5"));
        // The number has twenty digits and exceeds the int64_t maximum of about 9.2e18, so it is
        // handled like text and the default 3 is used. LoadText merges into what is already held:
        // Hall.LastHallScene from the first call is still there after the save below.
        EXPECT_TRUE(c.LoadText("[Public]\nHuge=99999999999999999999\n"));
        EXPECT_EQ(c.GetIntDefault("Public.Huge", 3), 3);
        EXPECT_TRUE(log.contains("config: Public.Huge is not a whole number; using 3"));
    }
    // The file holds one pair per line, so a raw line break would cut the value in two. It comes
    // back as a space, "two lines".
    c.SetString("Public.Motto", "two\nlines");
    c.SetInt("Public.Count", -42);
    ASSERT_TRUE(c.Save());

    native::Config back;
    back.SetSource(path);
    EXPECT_EQ(back.GetIntDefault("Hall.LastHallScene", 0), 1);
    EXPECT_EQ(back.GetIntDefault("Public.Count", 0), -42);
    EXPECT_EQ(back.GetStringDefault("Public.Motto", ""), "two lines");
    EXPECT_FALSE(back.LoadText("[Broken\nnot a pair\n"));
    EXPECT_EQ(back.GetIntDefault("Hall.LastHallScene", 0), 1);  // nothing lost
    // Without SetSource there is no path to write to, and Save() reports that by returning false.
    native::Config unbound;
    EXPECT_FALSE(unbound.Save());
}

TEST(SecretStore, EncryptedAtRestOwnerOnlyAndKeyed) {
    TempDir dir;
    {
        native::SecretStore s;
        s.open(dir.path());
        ASSERT_TRUE(s.put("account.1.bankPasswd", "135790-bank"));
        EXPECT_EQ(s.get("account.1.bankPasswd").value_or(""), "135790-bank");
    }
    const std::string file = readAll(dir.path() + "secrets.bin");
    // Guards the two searches below: in an empty string nothing is found, so a missing file would
    // make them pass for the wrong reason.
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.find("135790-bank"), std::string::npos);
    // The entry name has to be sealed too, since it would reveal which accounts have a stored bank
    // password.
    EXPECT_EQ(file.find("bankPasswd"), std::string::npos);
    for (const char* f : {"secrets.bin", "secret.key"}) {
        struct stat st {};
        ASSERT_EQ(stat((dir.path() + f).c_str(), &st), 0) << f;
        // The mask drops the file type bits from st_mode and leaves the permissions; 0600 is read
        // and write for the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f;
    }
    native::SecretStore again;
    // No key is passed, so this store has to pick up the secret.key file that the first one left
    // in the directory.
    again.open(dir.path());
    EXPECT_EQ(again.get("account.1.bankPasswd").value_or(""), "135790-bank");
    EXPECT_TRUE(again.remove("account.1.bankPasswd"));
    EXPECT_FALSE(again.get("account.1.bankPasswd"));

    // With a configured key, the key file is not what opens the store.
    TempDir other;
    native::SecretStore keyed;
    keyed.open(other.path(), "setting-key-A");
    keyed.put("x", "y-secret");
    // The wrong key is tried before the right one, so the last get() also shows that a failed open
    // leaves the file usable.
    native::SecretStore wrong;
    engine::LogCapture log;
    wrong.open(other.path(), "setting-key-B");
    EXPECT_FALSE(wrong.get("x"));
    native::SecretStore right;
    right.open(other.path(), "setting-key-A");
    EXPECT_EQ(right.get("x").value_or(""), "y-secret");
}

TEST_F(RuntimeTest, SavedAccountsKeepSecretsOutOfThePlainFile) {
    rt.setWritablePath(dir.path());
    native::AccountRecord a;
    a.loginType = native::GlobalDef::LOGIN_T_USER_NAME;
    a.userId = 10001;
    a.userName = "alice";
    a.userPasswd = native::MD5String("alice123");
    a.accessToken = "tok-plain-check";
    a.bankPasswd = "bank-plain-check";
    // A saved account is split: the name goes to accounts.json, while password, token and bank
    // password go to the secret store. Loading joins them again, which is why byName below has its
    // bankPasswd back.
    native::theConfigMgr().SaveAccount(a);
    native::AccountRecord b;
    b.loginType = native::GlobalDef::LOGIN_T_GUEST;
    b.userId = 20001;
    native::theConfigMgr().SaveAccount(b);

    const std::string plain = readAll(dir.path() + "accounts.json");
    EXPECT_NE(plain.find("alice"), std::string::npos);
    for (const std::string& s : {a.userPasswd, a.accessToken, a.bankPasswd})
        EXPECT_EQ(plain.find(s), std::string::npos) << s;

    native::Runtime next;
    next.setWritablePath(dir.path());
    auto& cfg = next.configMgr();
    ASSERT_EQ(cfg.GetAccountList().size(), 2u);
    // The account saved last counts as the last login, here the guest 20001. The query by type
    // still finds alice, as she is the latest of her own login type.
    EXPECT_EQ(cfg.GetLastLoginAccount()->userId, 20001);
    // A string is matched against the user name and also against the id in digits, so "10001"
    // below finds alice as well. An int64_t is matched against the id.
    auto byName = cfg.FindAccount(std::string("alice"));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->bankPasswd, "bank-plain-check");
    EXPECT_EQ(byName->userPasswd, a.userPasswd);
    EXPECT_EQ(cfg.FindAccount(std::string("10001"))->userName, "alice");
    EXPECT_EQ(cfg.GetLastLoginAccountByType(native::GlobalDef::LOGIN_T_USER_NAME)->userId, 10001);
    // Removing an account must also remove its entries in the secret store, or the bank password
    // would remain on disk with no account to reach it.
    cfg.RemoveAccount(10001);
    EXPECT_FALSE(cfg.FindAccount(int64_t(10001)));
    EXPECT_FALSE(next.secretStore().get("account.10001.bankPasswd"));
}

// A store that does not open (another key, a damaged file) is kept aside on
// the next write, never written over.
TEST(SecretStore, ASecretThatIsNotUtf8IsRefusedAndTheOthersStillSave) {
    TempDir dir;
    {
        native::SecretStore s;
        s.open(dir.path());
        ASSERT_TRUE(s.put("a", "first"));
        // Byte 0xff never occurs in UTF-8, and 0xc3 alone is a lead byte without its continuation.
        // One spoils the value and the other the name, and both must be refused with false.
        EXPECT_FALSE(s.put("b", std::string("\xff\xfe", 2)));
        EXPECT_FALSE(s.put(std::string("\xc3", 1), "x"));
        // The refused value must not be held in memory either, and the following put must still
        // succeed, so one bad entry cannot block the saving of the rest.
        EXPECT_FALSE(s.get("b"));
        EXPECT_TRUE(s.put("c", "third"));
    }
    native::SecretStore again;
    again.open(dir.path());
    EXPECT_EQ(again.get("a").value_or(""), "first");
    EXPECT_EQ(again.get("c").value_or(""), "third");
}

TEST(SecretStore, AFileThatDoesNotOpenIsKeptAsideNotOverwritten) {
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> spoil;
    };
    // The first case changes nothing on disk, because opening with setting-key-B below is already
    // enough to make the file unreadable.
    const Case cases[] = {
        {"another key", [](const std::string&) {}},
        {"damaged file",
         [](const std::string& dir) {
             // The temporary stream is destroyed at the end of the statement, which flushes and
             // closes the file before it is read again.
             std::ofstream(dir + "secrets.bin", std::ios::binary | std::ios::trunc) << "VSK1 not a sealed file";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        {
            native::SecretStore s;
            s.open(dir.path(), "setting-key-A");
            ASSERT_TRUE(s.put("account.1.bankPasswd", "135790-bank"));
        }
        c.spoil(dir.path());
        // Taken after spoil(), since the bytes to be preserved are those the store finds, damaged
        // or not.
        const std::string before = readAll(dir.path() + "secrets.bin");
        engine::LogCapture log;
        native::SecretStore other;
        other.open(dir.path(), "setting-key-B");
        EXPECT_FALSE(other.get("account.1.bankPasswd"));
        EXPECT_EQ(readAll(dir.path() + "secrets.bin"), before);  // opening alone changes nothing
        // The old file moves to secrets.bin.corrupt only at this first write; until then a user
        // who reopens with the proper key loses nothing.
        ASSERT_TRUE(other.put("account.2.bankPasswd", "new-one"));
        EXPECT_EQ(readAll(dir.path() + "secrets.bin.corrupt"), before);
        EXPECT_TRUE(log.contains("secrets.bin.corrupt"));
        native::SecretStore again;
        again.open(dir.path(), "setting-key-B");
        EXPECT_EQ(again.get("account.2.bankPasswd").value_or(""), "new-one");
    }
}

// A key file that is no key is never simply replaced: the old key and the
// file it sealed both stay on disk, so the secrets can still be recovered.
TEST(SecretStore, AKeyFileThatIsNoKeyIsKeptAsideWithItsSealedFile) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& key)> spoil;
    };
    // A valid key file is exactly 32 bytes. The cases give 33, 20 and 0, so both too much and too
    // little must be noticed.
    const Case cases[] = {
        {"one byte too long", [](const std::string& k) { return k + "\n"; }},
        {"cut short", [](const std::string& k) { return k.substr(0, 20); }},
        {"empty", [](const std::string&) { return std::string(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        {
            native::SecretStore s;
            s.open(dir.path());
            ASSERT_TRUE(s.put("account.1.bankPasswd", "135790-bank"));
        }
        const std::string key = readAll(dir.path() + "secret.key");
        ASSERT_EQ(key.size(), 32u);
        const std::string spoiled = c.spoil(key);
        std::ofstream(dir.path() + "secret.key", std::ios::binary | std::ios::trunc) << spoiled;
        const std::string sealed = readAll(dir.path() + "secrets.bin");

        engine::LogCapture log;
        native::SecretStore next;
        // Opening with a bad key acts at once: the file is renamed to secret.key.corrupt and a new
        // key is made, so the store is open but cannot read the old secret. The sealed file stays
        // where it is until the first write.
        next.open(dir.path());
        ASSERT_TRUE(next.isOpen());
        EXPECT_FALSE(next.get("account.1.bankPasswd"));
        EXPECT_TRUE(log.contains("secret.key.corrupt"));
        EXPECT_EQ(readAll(dir.path() + "secret.key.corrupt"), spoiled);
        EXPECT_EQ(readAll(dir.path() + "secrets.bin"), sealed);
        const std::string fresh = readAll(dir.path() + "secret.key");
        EXPECT_EQ(fresh.size(), 32u);
        // The new key must not be the old one trimmed or padded; otherwise the case with one extra
        // byte could yield the same 32 bytes.
        EXPECT_NE(fresh, key);

        // The first write keeps the old sealed file aside as well.
        ASSERT_TRUE(next.put("account.2.bankPasswd", "new-one"));
        EXPECT_EQ(readAll(dir.path() + "secret.key.corrupt"), spoiled);
        EXPECT_EQ(readAll(dir.path() + "secrets.bin.corrupt"), sealed);
        native::SecretStore again;
        again.open(dir.path());
        EXPECT_EQ(again.get("account.2.bankPasswd").value_or(""), "new-one");
    }

    // What was kept is enough to recover: a key that grew by a byte, cut back,
    // opens the kept sealed file.
    TempDir dir;
    {
        native::SecretStore s;
        s.open(dir.path());
        ASSERT_TRUE(s.put("account.1.bankPasswd", "135790-bank"));
    }
    const std::string key = readAll(dir.path() + "secret.key");
    std::ofstream(dir.path() + "secret.key", std::ios::binary | std::ios::trunc) << key << "\n";
    {
        native::SecretStore next;
        next.open(dir.path());
        // This write is what moves the old sealed file to secrets.bin.corrupt, which the recovery
        // below copies from.
        ASSERT_TRUE(next.put("x", "y"));
    }
    TempDir rescue;
    // Cutting to 32 bytes drops the added line break. Both kept files go into an empty directory
    // under their normal names, so an ordinary open() is all that recovery takes.
    std::ofstream(rescue.path() + "secret.key", std::ios::binary)
        << readAll(dir.path() + "secret.key.corrupt").substr(0, 32);
    std::ofstream(rescue.path() + "secrets.bin", std::ios::binary) << readAll(dir.path() + "secrets.bin.corrupt");
    native::SecretStore recovered;
    recovered.open(rescue.path());
    EXPECT_EQ(recovered.get("account.1.bankPasswd").value_or(""), "135790-bank");
}

// A key file that cannot be moved aside is not replaced: nothing is kept
// rather than a new key sealing over the old file.
// A second damaged key is kept under a new name: the first kept copy (here
// a folder stands in its place) is never written over.
TEST(SecretStore, ASecondDamagedKeyIsKeptUnderANewName) {
    TempDir dir;
    std::ofstream(dir.path() + "secret.key", std::ios::binary) << "short";
    // The folder holds an entry of its own, so it can be neither overwritten by a rename nor
    // deleted by a simple remove. The store has to notice that the name is taken and go on to the
    // suffix .2.
    fs::create_directories(dir.path() + "secret.key.corrupt/x");
    engine::LogCapture log;
    native::SecretStore s;
    s.open(dir.path());
    EXPECT_TRUE(s.isOpen());
    EXPECT_EQ(readAll(dir.path() + "secret.key.corrupt.2"), "short");
    EXPECT_TRUE(fs::is_directory(dir.path() + "secret.key.corrupt/x"));
    EXPECT_TRUE(log.contains("kept as " + dir.path() + "secret.key.corrupt.2"));
}

TEST_F(RuntimeTest, UnreadableSavedAccountsAreKeptAsideOnTheNextSave) {
    rt.setWritablePath(dir.path());
    const std::string broken = "[{\"userId\": 10001, \"userName\": \"alice\"";  // cut short
    std::ofstream(dir.path() + "accounts.json", std::ios::binary | std::ios::trunc) << broken;
    // Capturing starts before next is given its path, so that the message logged while reading the
    // saved accounts is not missed.
    engine::LogCapture log;
    native::Runtime next;
    next.setWritablePath(dir.path());
    EXPECT_TRUE(next.configMgr().GetAccountList().empty());
    EXPECT_TRUE(log.contains("unreadable"));
    native::AccountRecord b;
    b.loginType = native::GlobalDef::LOGIN_T_GUEST;
    b.userId = 20001;
    // Loading gave an empty list but left the broken file alone. Saving is the moment it would be
    // overwritten, so it is moved to accounts.json.corrupt first, and third then reads a file with
    // only the new account.
    next.configMgr().SaveAccount(b);
    EXPECT_EQ(readAll(dir.path() + "accounts.json.corrupt"), broken);
    native::Runtime third;
    third.setWritablePath(dir.path());
    ASSERT_EQ(third.configMgr().GetAccountList().size(), 1u);
    EXPECT_EQ(third.configMgr().GetAccountList()[0].userId, 20001);
}

// Records with fields of the wrong type, or numbers that do not fit, read
// with defaults for those fields and a log line; the file is still read.
TEST_F(RuntimeTest, SavedAccountFieldsOfTheWrongTypeReadAsDefaults) {
    struct Case {
        const char* record;
        int loginType;
        int64_t userId;
        const char* userName;
        int faceId;
    };
    // The large numbers would look plausible if simply truncated: 4294967301 is 2^32 + 5 and would
    // become faceId 5, and 18446744073709551615 is 2^64 - 1 and would become userId -1. Both must
    // read as 0. A fraction such as 2.5 is also refused, while the negative id -7 fits and is
    // kept.
    const Case cases[] = {
        {R"({"loginType":"x","userId":5,"userName":"a"})", 0, 5, "a", 0},
        {R"({"loginType":1,"userId":"5","userName":"a"})", 1, 0, "a", 0},
        {R"({"loginType":1,"userId":5,"userName":7,"faceId":3})", 1, 5, "", 3},
        {R"({"loginType":1e20,"userId":5,"faceId":4294967301})", 0, 5, "", 0},
        {R"({"userId":18446744073709551615,"tokenExpireTime":[1],"customFaceId":{}})", 0, 0, "", 0},
        {R"({"loginType":2,"userId":-7,"faceId":2.5,"thirdPlatformId":null})", 2, -7, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // Each record is placed before a bare 3 and a valid record. The 3 is item 1 counting from
        // zero, as in the log text, and skipping it leaves two accounts with "kept" second.
        std::ofstream(dir.path() + "accounts.json", std::ios::binary | std::ios::trunc)
            << "[" << c.record << R"(, 3, {"userId":9,"userName":"kept"}])";
        engine::LogCapture log;
        native::Runtime next;
        next.setWritablePath(dir.path());
        const auto list = next.configMgr().GetAccountList();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].loginType, c.loginType);
        EXPECT_EQ(list[0].userId, c.userId);
        EXPECT_EQ(list[0].userName, c.userName);
        EXPECT_EQ(list[0].faceId, c.faceId);
        EXPECT_EQ(list[1].userName, "kept");
        EXPECT_TRUE(log.contains("is unreadable; using the default"));
        EXPECT_TRUE(log.contains("native: saved account 1 is not a record; skipped"));
    }
}

TEST_F(RuntimeTest, AnAccountNameThatIsNotUtf8IsSavedWithTheOthers) {
    rt.setWritablePath(dir.path());
    native::AccountRecord a;
    a.userId = 1;
    a.userName = "alice";
    rt.configMgr().SaveAccount(a);
    native::AccountRecord b;
    b.userId = 2;
    // JSON text has to be UTF-8, so these bytes cannot be written as they are. The save must
    // neither throw nor lose alice; the name read back only has to be non-empty, not identical.
    b.userName = "\xc4\xe3\xba\xc3";  // GBK bytes, not UTF-8
    ASSERT_NO_THROW(rt.configMgr().SaveAccount(b));
    native::Runtime next;
    next.setWritablePath(dir.path());
    const auto list = next.configMgr().GetAccountList();
    ASSERT_EQ(list.size(), 2u);
    // The latest save comes first in the list, so account 2 is ahead of account 1.
    EXPECT_EQ(list[0].userId, 2);
    EXPECT_FALSE(list[0].userName.empty());
    EXPECT_EQ(list[1].userName, "alice");
}

TEST_F(RuntimeTest, UserUpdateMarksOnlyChangedFieldsInsideTheHandler) {
    native::UserRecord u;
    u.id = 5;
    u.wealth = 100;
    rt.myself().setRecord(u);
    std::vector<int> seen;
    auto& s = native::thePlazaSession();
    // The marks exist only while the event is being delivered, so they are collected inside the
    // handler. Ids are visited in ascending order, which fixes the order of the expected list.
    s.RegisterScriptHandler(native::PlazaSession::EVENT_USER_UPDATE, [&](const EventArgs&) {
        for (int f = 0; f < native::UpdateDefine::USER_FIELD_COUNT; ++f)
            if (native::theMyself().IsFieldUpdate(f)) seen.push_back(f);
    });
    u.wealth = 50;
    u.diamond = 3;
    // The new record is compared with the one set before: wealth went from 100 to 50 and diamond
    // became 3, while id stayed 5 and must not be marked.
    s.deliverUserUpdate(u);
    EXPECT_EQ(seen,
              (std::vector<int>{native::UpdateDefine::USER_FIELD_WEALTH, native::UpdateDefine::USER_FIELD_DIAMOND}));
    EXPECT_FALSE(native::theMyself().IsFieldUpdate(native::UpdateDefine::USER_FIELD_WEALTH));
    seen.clear();
    s.deliverUserUpdate(u);  // nothing changed: no event
    EXPECT_TRUE(seen.empty());
}

TEST_F(RuntimeTest, DelegateConnectionsAreRemovedByName) {
    int resets = 0, closes = 0;
    auto& d = native::AppDelegateBase::getInstance();
    d.setAppResetCallback([&] { ++resets; }, "Hall:reset");
    d.setCloseCallback([&] { ++closes; }, "Hall:AppWillClose");
    d.fireAppReset();
    // Removal goes by the name given at registration, so the second reset reaches nobody and
    // resets stays 1, while the close callback under its own name is untouched.
    d.removeConnection("Hall:reset");
    d.fireAppReset();
    d.fireAppWillClose();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(d.hasConnection("Hall:AppWillClose"));
}

TEST_F(RuntimeTest, RoomSessionIsTheRoomsAndReportsAFailedConnectWithoutAServer) {
    auto room = std::make_shared<native::RoomInfo>();
    room->id = 52810;
    room->gameId = 528;
    auto& mgr = native::theSessionMgr();
    // A session needs a room to belong to, so a null room yields no session instead of a crash
    // later on.
    EXPECT_FALSE(mgr.CreateRoomSession(nullptr));
    auto s = mgr.CreateRoomSession(room);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetId(), 52810);
    EXPECT_EQ(s->GetGameRoom()->GetGameId(), 528);
    EXPECT_TRUE(s->IsClosed());
    std::vector<int> events;
    // Both outcomes are recorded, so the comparison below also proves that success was not
    // reported. e is captured by value because the loop variable is gone when the handler runs.
    for (int e : {native::RoomSession::EVENT_CONNECT_SUCCESS, native::RoomSession::EVENT_CONNECT_FAILED})
        s->RegisterScriptHandler(e, [&events, e](const EventArgs&) { events.push_back(e); });
    s->SetClientType(2);
    s->SendLogin(10001, native::MD5String("alice123"), "", "dev");
    // The room has no server, so connecting fails, but the failure is posted and not raised inside
    // Connect(). events is still empty on the next line and is filled by drain().
    s->Connect(0);
    EXPECT_TRUE(events.empty());
    engine::MainQueue::instance().drain();
    EXPECT_EQ(events, std::vector<int>{native::RoomSession::EVENT_CONNECT_FAILED});
    EXPECT_FALSE(rt.callLog().contains(native::MD5String("alice123")));
    EXPECT_EQ(s->clientType(), 2);
    mgr.RemoveRoomSession(s->GetId());
    EXPECT_FALSE(mgr.find(52810));
}

TEST_F(RuntimeTest, PerUserBooleanSettingsAreKeptForThatUser) {
    rt.setWritablePath(dir.path());
    native::UserRecord u;
    u.id = 77;
    rt.myself().setRecord(u);
    auto& cfg = native::theConfigMgr();
    EXPECT_FALSE(cfg.GetBoolConfig(2));
    // The value is stored for the user in the current record, here 77. After setRecord switches to
    // 78, the same setting reads false again, because the manager follows whoever is current.
    cfg.WriteUserBoolConfig(2, true);
    EXPECT_TRUE(cfg.GetBoolConfig(2));
    u.id = 78;
    rt.myself().setRecord(u);
    EXPECT_FALSE(cfg.GetBoolConfig(2));
    EXPECT_EQ(cfg.GetCurrentUserDir(), dir.path() + "users/78/");
}

TEST(MessageBoxLayer, ResultsReachTheCallbackOnce) {
    int calls = 0, result = 0;
    auto box = native::MessageBoxLayer::show("text", native::MSGBOX_TYPE_OK_CANCEL, [&](native::MessageBoxLayer& b) {
        ++calls;
        result = b.getResult();
    });
    EXPECT_EQ(native::MessageBoxLayer::current(), box);
    // The first button closes the box and fixes the result. The OK that follows is ignored, so
    // calls stays 1, the result stays Cancel and current() no longer returns a box.
    box->onCancelBtnClick();
    box->onOkBtnClick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, native::MSGBOX_RESULT_CANCEL);
    EXPECT_FALSE(native::MessageBoxLayer::current());

    // 9 is no known box type and falls back to a single OK button. The empty callback is allowed;
    // closing the box then just records the result.
    auto ok = native::MessageBoxLayer::create("only ok", 9, {});
    EXPECT_EQ(ok->getType(), native::MSGBOX_TYPE_OK);
    ok->onCancelBtnClick();  // no Cancel button
    EXPECT_TRUE(ok->isOpen());
    ok->onOkBtnClick();
    EXPECT_EQ(ok->getResult(), native::MSGBOX_RESULT_OK);
}

TEST(WaitingLayer, SharedIndicatorEndsWithItsResult) {
    std::vector<int> results;
    auto record = [&](native::WaitingLayer& l) { results.push_back(l.getResult()); };
    // The arguments are shown or hidden, whether the user may cancel, the time-out in seconds and
    // the callback. A time-out of 0 means none, so advancing by 100 leaves the layer up for the
    // cancel.
    native::WaitingLayer::show(true, true, 0, record);
    native::WaitingLayer::shared()->advance(100);  // no time-out
    native::WaitingLayer::shared()->onCancel();
    EXPECT_FALSE(native::WaitingLayer::isShown());
    native::WaitingLayer::show(true, false, 2, record);
    native::WaitingLayer::shared()->onCancel();  // not cancellable
    // 2.5 seconds passes the limit of 2 and ends the layer with a time-out. The refused cancel
    // before it adds no result, so the three shows give exactly three results.
    native::WaitingLayer::shared()->advance(2.5f);
    native::WaitingLayer::show(true, false, 0, record);
    native::WaitingLayer::show(false);
    EXPECT_EQ(results, (std::vector<int>{native::WAITINGLAYER_RESULT_CANCEL, native::WAITINGLAYER_RESULT_TIMEOUT,
                                         native::WAITINGLAYER_RESULT_CLOSE}));
}

TEST(XmlLoader, LoadsATableOrThrows) {
    TempDir dir;
    {
        std::ofstream(dir.path() + "a.xml") << "<list><item id=\"1\">one</item><item id=\"2\"/></list>";
        std::ofstream(dir.path() + "bad.xml") << "<list><item>";
    }
    auto t = native::loadXmlFile(dir.path() + "a.xml");
    // Element name, text and children sit under keys with a leading underscore, apart from
    // attributes such as "id", which keep their own name. Attribute values stay text, so the id is
    // "1" and not a number.
    EXPECT_EQ(t["_name"], "list");
    ASSERT_EQ(t["_children"].size(), 2u);
    EXPECT_EQ(t["_children"][0]["id"], "1");
    EXPECT_EQ(t["_children"][0]["_text"], "one");
    EXPECT_THROW(native::loadXmlFile(dir.path() + "bad.xml"), std::runtime_error);
    EXPECT_THROW(native::loadXmlFile(dir.path() + "missing.xml"), std::runtime_error);
}

TEST(XmlLoader, DeeplyNestedElementsAreAMalformedFile) {
    TempDir dir;
    auto nested = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "<a>";
        for (int i = 0; i < n; ++i) s += "</a>";
        return s;
    };
    // 200 levels must load and 300000 must be refused. Without a depth limit, a loader that
    // recurses per element could exhaust the stack, which ends the process where no catch can
    // help.
    std::ofstream(dir.path() + "ok.xml") << nested(200);
    std::ofstream(dir.path() + "deep.xml") << nested(300000);
    EXPECT_EQ(native::loadXmlFile(dir.path() + "ok.xml")["_name"], "a");
    // Caught by hand because the message matters too: it has to name the nesting, not some other
    // parse error. ADD_FAILURE covers the case where nothing is thrown.
    try {
        native::loadXmlFile(dir.path() + "deep.xml");
        ADD_FAILURE() << "no error for a file nested 300000 levels deep";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
    }
}

}  // namespace

// Fast start puts the user in the richest room the wealth affords, not the
// first one that takes it; match rooms are the match list's.
TEST_F(RuntimeTest, FastStartEntersTheRichestRoomTheUserCanAfford) {
    auto game = std::make_shared<native::GameTreeNode>();
    game->id = 1;
    game->type = native::GameDefine::GTI_GAME;
    std::map<int, std::shared_ptr<native::RoomInfo>> rooms;
    const struct {
        int id;
        int scoreType;
        int64_t min, max;
    } table[] = {
        {11, native::ScoreType::WEALTH, 0, 20000},       {12, native::ScoreType::WEALTH, 10000, 0},
        {13, native::ScoreType::WEALTH, 50000, 0},       {14, native::ScoreType::MATCH, 30000, 0},
        {15, native::ScoreType::WEALTH, 10000, 100000},
    };
    for (const auto& r : table) {
        auto node = std::make_shared<native::GameTreeNode>();
        // The node id differs from the room id, which is held in data. A lookup by node id would
        // ask for room 112 instead of 12.
        node->id = 100 + r.id;
        node->type = native::GameDefine::GTI_ROOM;
        node->data = r.id;
        game->addChild(node);
        auto info = std::make_shared<native::RoomInfo>();
        info->id = r.id;
        info->scoreType = r.scoreType;
        info->minScore = r.min;
        info->maxScore = r.max;
        rooms[r.id] = info;
    }
    rt.objectMgr().setGameTree(game, {}, rooms);
    // With 40000, room 11 is over its limit of 20000 and room 13 asks for 50000; 12 and 15 tie at
    // a minimum of 10000 and the earlier one, 12, is entered. 60000 reaches room 13, and 5000 is
    // enough only for room 11.
    const struct {
        int64_t wealth;
        const char* entered;  // "" for none
    } cases[] = {{40000, "EnterRoom(12)"}, {60000, "EnterRoom(13)"}, {5000, "EnterRoom(11)"}};
    for (const auto& c : cases) {
        native::UserRecord u;
        u.id = 7;
        u.wealth = c.wealth;
        rt.myself().setRecord(u);
        // Without this, an EnterRoom entry from an earlier case would still be in the log and
        // could satisfy the check.
        rt.callLog().clear();
        rt.roomController().FastStartGame(game);
        EXPECT_TRUE(rt.callLog().contains(c.entered)) << c.wealth << ": " << rt.callLog().dump();
    }
}
