// One client per data folder: a second one says so and stops before it
// touches any of the folder's state files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/DataFolderLock.h"
#include "app/HallMain.h"
#include "engine/base/Director.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test runs that go on side by side out of each
        // other's folders.
        _dir = fs::temp_directory_path() / ("vesk_lock_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        // The slash at the end matters: the tests append file names to this string directly.
        _folder = _dir.string() + "/";
        engine::Director::resetInstance();
        engine::MainQueue::instance().clear();
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        engine::MainQueue::instance().drain();
        engine::Director::destroyInstance();
        fs::remove_all(_dir);
    }
    // Runs a whole headless client in this process with a script of one dump. Its answers are
    // dropped; its error text goes to err, which must not be null.
    int run(std::string* err) {
        std::istringstream in("dump\n");
        std::ostringstream out, e;
        const int rc = app::runHall({"--headless", "--data-dir", _dir.string()}, in, out, e);
        *err = e.str();
        // A test may run the client more than once, so each run leaves a fresh Director behind.
        engine::Director::resetInstance();
        return rc;
    }
    // What the state files hold now, by name (the lock file aside).
    std::map<std::string, std::string> stateFiles() const {
        // Keyed by relative path, so comparing two of these maps finds added and removed files as
        // well as changed contents.
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(_dir))
            if (e.is_regular_file() && e.path().filename() != app::DataFolderLock::kFileName)
                files[fs::relative(e.path(), _dir).string()] = readFile(e.path());
        return files;
    }
    fs::path _dir;
    std::string _folder;
};

// Both holders live in one process, where a plain per-process record lock would let the second one
// in. The process named in the refusal is therefore the test's own.
TEST_F(DataFolderLockTest, TheSecondHolderIsToldWhoHasTheFolder) {
    app::DataFolderLock first, second;
    std::string reason;
    ASSERT_TRUE(first.acquire(_folder, &reason)) << reason;
    EXPECT_FALSE(second.acquire(_folder, &reason));
    EXPECT_EQ(reason, "it is in use by another vesk-hall (process " + std::to_string(::getpid()) + ")");
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_TRUE(second.acquire(_folder, &reason)) << reason;
}

TEST_F(DataFolderLockTest, AFolderWhereNoLockCanBeMadeIsRefused) {
    app::DataFolderLock lock;
    std::string reason;
    // The folder is not made on demand. Only the text up to the colon is checked, not the cause
    // that follows it.
    EXPECT_FALSE(lock.acquire(_folder + "missing/", &reason));
    EXPECT_NE(reason.find("cannot make " + _folder + "missing/.vesk-hall.lock: "), std::string::npos) << reason;
}

// Another process holds the folder: the client stops with status 1 and one
// line, and the state files stay as the first client left them. Once that
// process is gone, however it ended, the folder is free again.
TEST_F(DataFolderLockTest, ASecondClientOnTheFolderStopsAndChangesNothing) {
    std::string err;
    ASSERT_EQ(run(&err), 0) << err;
    const auto before = stateFiles();
    // With no state files the comparison further down would hold whatever the second client did.
    ASSERT_FALSE(before.empty());

    // Built before the fork, so the child needs no memory allocation to open the file.
    const std::string lockPath = _folder + app::DataFolderLock::kFileName;
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls here: the test process may have threads.
        ::close(toChild[1]);
        ::close(fromChild[0]);
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
        // LOCK_NB makes a taken lock an answer of 'n' instead of a child that hangs.
        const char locked = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
        if (::write(fromChild[1], &locked, 1) != 1) ::_exit(2);
        char c;
        // Holds the lock until the parent closes its end of the pipe or dies; read then returns 0.
        // This works only because the child closed its own copy of the write end above.
        while (::read(toChild[0], &c, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    char locked = 0;
    // Waits for the child's answer, so the next client cannot start before the lock is taken.
    ASSERT_EQ(::read(fromChild[0], &locked, 1), 1);
    ASSERT_EQ(locked, 'y');

    EXPECT_EQ(run(&err), 1);
    // The child takes the lock without writing a process number into the file, so this message has
    // none.
    EXPECT_EQ(err, "vesk-hall: the data folder " + _folder + " cannot be used: it is in use by another vesk-hall\n");
    EXPECT_EQ(stateFiles(), before);

    ::close(toChild[1]);
    int status = 0;
    // The lock goes with the child's open file, so the child must have ended before the last run.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(fromChild[0]);
    EXPECT_EQ(run(&err), 0) << err;
}

}  // namespace
