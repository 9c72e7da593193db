/*
 * Exercises file lookup, writing and the choice of the writable folder on a temporary tree with a
 * resource root, a data folder and a file outside both. A relative name is tried against the
 * search paths in order and then the resource root, while FileUtils accepts writes and removals
 * only below the writable folder. The rest covers how that folder is chosen from the command line,
 * the environment or the home folder, what permissions its content gets, and what becomes of
 * unfinished writes.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "TempDir.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

class FileUtilsTest : public ::testing::Test {
protected:
    enginetest::TempDir dir;
    FileUtils fu;

    void SetUp() override {
        fs::create_directories(dir.file("res/config"));
        fs::create_directories(dir.file("res/baohuang/res/sound"));
        fs::create_directories(dir.file("data"));
        put("res/config/config.ini", "[Hall]\n");
        put("res/baohuang/res/sound/ready.mp3", "mp3");
        // Lies beside res and data, so it exists but belongs to neither root; refusing it cannot
        // be mistaken for not finding it.
        put("secret.txt", "outside");
        fu.setDefaultResourceRootPath(dir.file("res"));
        fu.setWritablePath(dir.file("data"));
    }
    // The folder must exist already, since a stream does not create one. The temporary stream
    // closes at the end of the statement, so the text is written out when put() returns.
    void put(const std::string& rel, const std::string& text) { std::ofstream(dir.file(rel)) << text; }
};

TEST_F(FileUtilsTest, SearchPathsAreOrderedAndNotDuplicated) {
    fu.addSearchPath("baohuang/res");
    // The same folder as above but for the trailing slash, so it adds nothing. The next one has
    // the same tail but lies below the writable folder and counts as its own.
    fu.addSearchPath("baohuang/res/");
    fu.addSearchPath(fu.getWritablePath() + "baohuang/res/");
    fu.addSearchPath("front", true);
    const auto paths = fu.getSearchPaths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], dir.file("res/front/"));
    EXPECT_EQ(paths[1], dir.file("res/baohuang/res/"));
    EXPECT_EQ(paths[2], dir.file("data/baohuang/res/"));

    fu.setSearchPaths({"a", "a", "b"});
    EXPECT_EQ(fu.getSearchPaths().size(), 2u);
}

TEST_F(FileUtilsTest, ResolvesThroughSearchPathsThenTheResourceRoot) {
    fu.addSearchPath("baohuang/res");
    EXPECT_EQ(fu.fullPathForFilename("sound/ready.mp3"), dir.file("res/baohuang/res/sound/ready.mp3"));
    // The search path does not hold this one, so the lookup falls through to the resource root.
    EXPECT_EQ(fu.fullPathForFilename("config/config.ini"), dir.file("res/config/config.ini"));
    EXPECT_EQ(fu.getStringFromFile("config/config.ini"), "[Hall]\n");
    EXPECT_TRUE(fu.isFileExist("sound/ready.mp3"));
    EXPECT_FALSE(fu.isFileExist("sound"));
    EXPECT_TRUE(fu.isDirectoryExist("sound"));

    // A file written to the writable copy of a package wins when it comes first.
    fu.addSearchPath(fu.getWritablePath() + "baohuang/res/", true);
    ASSERT_TRUE(fu.writeStringToFile("new", fu.getWritablePath() + "baohuang/res/sound/ready.mp3"));
    EXPECT_EQ(fu.getStringFromFile("sound/ready.mp3"), "new");
}

TEST_F(FileUtilsTest, MissingFilesAnswerNothingAndLogOnlyWhenAsked) {
    engine::LogCapture log;
    EXPECT_EQ(fu.fullPathForFilename("items/img/007.png"), "");
    EXPECT_EQ(fu.getStringFromFile("items/img/007.png"), "");
    EXPECT_TRUE(log.contains("items/img/007.png"));
    log.clear();
    // From here a miss is silent: the answers stay the same and just the log line goes away.
    fu.setPopupNotify(false);
    EXPECT_EQ(fu.fullPathForFilename("items/img/007.png"), "");
    EXPECT_FALSE(fu.isFileExist("items/img/007.png"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileUtilsTest, PathsFromDataNeverLeaveTheRoots) {
    engine::LogCapture log;
    const std::string refused[] = {
        "../secret.txt",
        "config/../../secret.txt",
        "config/../config/config.ini",  // harmless here, but ".." is never followed
        dir.file("secret.txt"),
        "/etc/passwd",
    };
    for (const auto& p : refused) {
        EXPECT_EQ(fu.fullPathForFilename(p), "") << p;
        EXPECT_FALSE(fu.isFileExist(p)) << p;
        EXPECT_EQ(fu.getStringFromFile(p), "") << p;
    }
    EXPECT_TRUE(log.contains("refused"));
    // Absolute paths inside a root are fine; "." and doubled slashes are tidied.
    EXPECT_EQ(fu.fullPathForFilename(dir.file("res/config/config.ini")), dir.file("res/config/config.ini"));
    EXPECT_EQ(fu.fullPathForFilename("./config//config.ini"), dir.file("res/config/config.ini"));
}

TEST_F(FileUtilsTest, WritesAndRemovesOnlyBelowTheWritableFolder) {
    const std::string w = fu.getWritablePath();
    EXPECT_EQ(w, dir.file("data/"));
    ASSERT_TRUE(fu.writeStringToFile("wrp", w + "GameReplay/12/3.wrp"));
    EXPECT_TRUE(fu.isFileExist(w + "GameReplay/12/3.wrp"));
    EXPECT_EQ(fu.getStringFromFile(w + "GameReplay/12/3.wrp"), "wrp");
    EXPECT_TRUE(fu.removeFile(w + "GameReplay/12/3.wrp"));
    EXPECT_FALSE(fu.isFileExist(w + "GameReplay/12/3.wrp"));

    engine::LogCapture log;
    EXPECT_FALSE(fu.writeStringToFile("x", w + "../secret.txt"));
    EXPECT_FALSE(fu.writeStringToFile("x", dir.file("res/config/config.ini")));
    // The folder itself is no file name, so it is refused like the paths outside.
    EXPECT_FALSE(fu.writeStringToFile("x", w));
    EXPECT_FALSE(fu.removeFile(dir.file("secret.txt")));
    EXPECT_EQ(fu.getStringFromFile("config/config.ini"), "[Hall]\n");
    EXPECT_TRUE(fs::exists(dir.file("secret.txt")));
}

TEST(FileUtilsWritable, ComesFromTheSettingAndIsCreatedOnFirstUse) {
    enginetest::TempDir dir;
    const std::string wanted = dir.file("from-env/nested");
    ::setenv("VESK_DATA_DIR", wanted.c_str(), 1);
    {
        // A fresh object per block, so that the folder is worked out anew from the settings of the
        // moment.
        FileUtils fu;
        EXPECT_EQ(fu.getWritablePath(), wanted + "/");
        EXPECT_TRUE(fs::is_directory(wanted));
        fu.setWritablePath(dir.file("chosen"));
        EXPECT_EQ(fu.getWritablePath(), dir.file("chosen/"));
    }
    {
        // The command line wins over the environment.
        FileUtils fu;
        // Arguments it does not know, such as the program name, are passed over.
        EXPECT_TRUE(fu.applyCommandLine({"vesk-hall", "--headless", "--data-dir", dir.file("cli")}));
        EXPECT_EQ(fu.getWritablePath(), dir.file("cli/"));
        EXPECT_TRUE(fu.applyCommandLine({"--data-dir=" + dir.file("cli2")}));
        EXPECT_EQ(fu.getWritablePath(), dir.file("cli2/"));
        // An option without a value reports failure and leaves the folder chosen before, cli2, in
        // place.
        EXPECT_FALSE(fu.applyCommandLine({"--data-dir"}));
        EXPECT_FALSE(fu.applyCommandLine({"--data-dir="}));
        EXPECT_EQ(fu.getWritablePath(), dir.file("cli2/"));
    }
    ::unsetenv("VESK_DATA_DIR");
    const char* home = std::getenv("HOME");
    const char* xdgBefore = std::getenv("XDG_DATA_HOME");
    // Copied because setenv() may invalidate the pointer that getenv() gave. The optional keeps
    // unset apart from empty, so the end can restore either.
    const std::optional<std::string> xdgSaved = xdgBefore ? std::optional<std::string>(xdgBefore) : std::nullopt;
    if (home && *home) {
        // HOME is pointed at the temporary folder next, so the default folder is created there and
        // not in the real home.
        const std::string savedHome = home;
        ::setenv("HOME", dir.path().c_str(), 1);
        // The XDG data folder, when set to an absolute folder; an empty or a
        // relative one counts as unset.
        const struct {
            const char* xdg;
            std::string expected;
        } cases[] = {
            {nullptr, dir.path() + "/.local/share/vesk-hall/"},
            {"", dir.path() + "/.local/share/vesk-hall/"},
            {"relative/data", dir.path() + "/.local/share/vesk-hall/"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
            if (c.xdg) {
                ::setenv("XDG_DATA_HOME", c.xdg, 1);
            } else {
                ::unsetenv("XDG_DATA_HOME");
            }
            FileUtils fu;
            EXPECT_EQ(fu.getWritablePath(), c.expected);
        }
        ::setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
        {
            FileUtils fu;
            EXPECT_EQ(fu.getWritablePath(), dir.file("xdg/vesk-hall/"));
            EXPECT_TRUE(fs::is_directory(dir.file("xdg/vesk-hall")));
        }
        ::setenv("VESK_DATA_DIR", dir.file("env").c_str(), 1);
        {
            FileUtils fu;
            EXPECT_EQ(fu.getWritablePath(), dir.file("env/")) << "VESK_DATA_DIR wins over the XDG folder";
        }
        ::unsetenv("VESK_DATA_DIR");
        ::setenv("HOME", savedHome.c_str(), 1);
    }
    if (xdgSaved) {
        ::setenv("XDG_DATA_HOME", xdgSaved->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace

namespace {

// Keeps the read, write and execute bits alone, so a set-group-ID bit on a folder does not upset
// the comparison with 0700.
fs::perms modeOf(const std::string& p) {
    return fs::status(p).permissions() & fs::perms::all;
}

// The data folder holds credentials: its folders are the owner's (0700) and
// every file written there is too (0600), one kept readable by all included.
// A kill in the middle of a write leaves a temporary file that the next start
// removes, unless the process that writes it still runs.
TEST_F(FileUtilsTest, TheDataFolderIsPrivateAndLeftoverTemporariesGoAtTheNextStart) {
    EXPECT_EQ(modeOf(fu.getWritablePath()), fs::perms::owner_all);
    put("data/old.json", "{}");
    // Starts out readable by all, so the write has to narrow the mode of an existing file. The
    // second name in the loop needs both a new file and a new folder, data/sub.
    fs::permissions(dir.file("data/old.json"), fs::perms(0644));
    for (const char* name : {"data/old.json", "data/sub/new.json"}) {
        ASSERT_TRUE(fu.writeStringToFile("{\"a\":1}", dir.file(name))) << name;
        EXPECT_EQ(modeOf(dir.file(name)), fs::perms::owner_read | fs::perms::owner_write) << name;
    }
    EXPECT_EQ(modeOf(dir.file("data/sub")), fs::perms::owner_all);

    // The number after ".tmp." is a process id. 999999999 is beyond the highest id Linux gives
    // out, 4194304, so its writer cannot be running; mine is the name this process would use
    // itself.
    const std::string dead = dir.file("data/sub/secrets.bin.tmp.999999999");
    const std::string live = dir.file("data/config.ini.tmp.1");  // pid 1 always runs
    const std::string mine = engine::temporaryNameOf(dir.file("data/accounts.json"));
    for (const std::string& p : {dead, live, mine}) std::ofstream(p) << "half";
    engine::LogCapture log;
    // dead alone is counted. It lies in a subfolder, so the search goes below the top folder; live
    // and mine survive because their writers run.
    EXPECT_EQ(engine::removeLeftoverTemporaries(fu.getWritablePath()), 1);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(log.contains("removed the leftover"));
}

// A disk that refuses writes: the write fails, the old file is left whole.
TEST_F(FileUtilsTest, AFailingDiskLeavesTheOldFileWhole) {
    const std::string file = dir.file("data/state.json");
    ASSERT_TRUE(engine::atomicWriteFile(file, "old"));
    // The hook stays set until it is cleared and refers to the local file, hence the nullptr right
    // after the write. It fails this one path and lets others through.
    engine::setWriteFailureForTesting([&](const std::string& p) { return p == file; });
    engine::LogCapture log;
    EXPECT_FALSE(engine::atomicWriteFile(file, "new"));
    engine::setWriteFailureForTesting(nullptr);
    EXPECT_EQ(engine::readWholeFile(file).value_or(""), "old");
    EXPECT_TRUE(log.contains("No space left on device"));
}

}  // namespace
