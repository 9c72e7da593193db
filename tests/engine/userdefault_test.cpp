/*
 * Checks the key-value store that keeps settings in a JSON file: typed getters with defaults,
 * writing on flush or on close, recovery from damaged files, and the shared instance. Most tests
 * write through one store object and read through a second one on the same path, so the values
 * must really have passed through the file. Raw text written beforehand stands for files in a
 * state the store would not produce itself.
 */
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

using engine::UserDefault;

class UserDefaultTest : public ::testing::Test {
protected:
    enginetest::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string file = dir.file("UserDefault.json");

    // The stream is a temporary and closes at the end of the statement, so a store opened next
    // sees the full text. Binary mode keeps the bytes exact.
    void writeRaw(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};

TEST_F(UserDefaultTest, DefaultsWhenAbsentAndFlushedValuesSurviveANewStore) {
    {
        UserDefault ud(file);
        EXPECT_TRUE(ud.getBoolForKey("sound-bg-switch", true));
        EXPECT_EQ(ud.getIntegerForKey("sound-ef", 90), 90);
        EXPECT_EQ(ud.getStringForKey("MAIN_CARD", "main_checkBox_0"), "main_checkBox_0");
        ud.setBoolForKey("sound-bg-switch", false);
        ud.setIntegerForKey("sound-bg", 35);
        ud.setFloatForKey("zoom", 0.75f);
        ud.setStringForKey("GuestSerial", "\xe6\xb8\xb8\xe5\xae\xa2-42");
        EXPECT_TRUE(ud.flush());
    }
    UserDefault again(file);
    // The defaults here differ from the stored values, true against false and 50 against 35, so a
    // value that was lost would show.
    EXPECT_FALSE(again.getBoolForKey("sound-bg-switch", true));
    EXPECT_EQ(again.getIntegerForKey("sound-bg", 50), 35);
    EXPECT_FLOAT_EQ(again.getFloatForKey("zoom", 1.0f), 0.75f);
    EXPECT_EQ(again.getStringForKey("GuestSerial"), "\xe6\xb8\xb8\xe5\xae\xa2-42");
    again.deleteValueForKey("sound-bg");
    EXPECT_EQ(again.getIntegerForKey("sound-bg", 50), 50);
}

TEST_F(UserDefaultTest, UnflushedValuesAreKeptWhenTheStoreCloses) {
    { UserDefault(file).setStringForKey("appSpm", "spm-1"); }
    // The store above was a temporary that never called flush; its destructor wrote the value.
    EXPECT_EQ(UserDefault(file).getStringForKey("appSpm"), "spm-1");
}

TEST_F(UserDefaultTest, BrokenFilesAreSetAsideAndReplaced) {
    // The last one nests so deep that writing it back (indented) would need gigabytes.
    const std::string broken[] = {"{\"sound-bg\": 3", "", "[1,2]", "\xff\xfe garbage",
                                  "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}"};
    // Each damage is kept under its own name; none writes over an earlier copy.
    int n = 0;
    for (const std::string& text : broken) {
        // The first copy ends in ".corrupt" and later ones carry a number: n is 0 for the first
        // text, and already raised to 2 when the second name is built, giving ".corrupt.2", then
        // ".corrupt.3".
        const std::string kept = file + ".corrupt" + (n++ == 0 ? std::string() : "." + std::to_string(n));
        writeRaw(text);
        engine::LogCapture log;
        {
            UserDefault ud(file);
            // Opening the store has already moved the damaged file away, so the default answers,
            // even for the first text, which contains this very key.
            EXPECT_EQ(ud.getIntegerForKey("sound-bg", 50), 50) << text.substr(0, 20);
            EXPECT_TRUE(log.contains("moved to " + kept + ",")) << text.substr(0, 20);
            ud.setIntegerForKey("sound-bg", 7);
            EXPECT_TRUE(ud.flush());
        }
        std::ifstream aside(kept, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text) << "kept whole";
        EXPECT_EQ(UserDefault(file).getIntegerForKey("sound-bg", 50), 7) << text.substr(0, 20);
    }
}

TEST_F(UserDefaultTest, ReadsValuesStoredAsTextAndRefusesWrongTypes) {
    // Text "true" and "42" convert, the number 1 reads as true, and 5 reads as the string "5". An
    // object fits neither getter, so key d gives the default in both.
    writeRaw(R"({"a":"true","b":"42","c":1,"d":{"x":1},"e":1e12,"s":5,"u":18446744073709551611})");
    UserDefault ud(file);
    EXPECT_TRUE(ud.getBoolForKey("a", false));
    EXPECT_EQ(ud.getIntegerForKey("b", 0), 42);
    EXPECT_TRUE(ud.getBoolForKey("c", false));
    EXPECT_EQ(ud.getIntegerForKey("d", 9), 9);
    EXPECT_EQ(ud.getIntegerForKey("e", 9), 9);  // beyond an int: not silently cut
    EXPECT_EQ(ud.getIntegerForKey("u", 9), 9);  // 2^64 - 5 must not wrap to -5
    EXPECT_EQ(ud.getStringForKey("s"), "5");
    EXPECT_EQ(ud.getStringForKey("d", "dflt"), "dflt");
}

TEST_F(UserDefaultTest, FlushLeavesNoTemporaryFileAndNonFiniteValuesStayReadable) {
    UserDefault ud(file);
    // JSON has no infinity. The value reads back as 0.0 and not as the default of 5, so the file
    // stays readable.
    ud.setDoubleForKey("x", std::numeric_limits<double>::infinity());
    // A lone 0xff byte is not valid UTF-8, and it must not make the flush fail.
    ud.setStringForKey("bad", "\xff");
    ASSERT_TRUE(ud.flush());
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_DOUBLE_EQ(UserDefault(file).getDoubleForKey("x", 5), 0.0);
}

TEST_F(UserDefaultTest, SharedStoreLivesInTheWritableFolder) {
    engine::FileUtils::getInstance().setWritablePath(dir.path() + "/data");
    // Dropping the old instance after setting the path makes the next getInstance build its file
    // name from the new folder.
    UserDefault::destroyInstance();
    UserDefault::getInstance().setBoolForKey("First_Recharge_Used", true);
    UserDefault::getInstance().flush();
    EXPECT_EQ(UserDefault::getInstance().filePath(), dir.path() + "/data/UserDefault.json");
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/data/UserDefault.json"));
    // Both singletons still point into this test's temporary folder, so they are dropped before
    // later tests can use them.
    UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
}

}  // namespace
