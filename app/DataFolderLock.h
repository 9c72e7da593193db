#pragma once

#include <string>

namespace app {

// Keeps one client per data folder. Settings, accounts, the secret store and
// the simulated servers' state are read at start and written back during the
// run, so two clients on one folder would overwrite each other's changes even
// though each file is replaced atomically. The lock is an advisory flock on a
// file in the folder: the system drops it when the holder ends, however it
// ends, so a crash never leaves the folder locked.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = ".vesk-hall.lock";

    // Takes the folder's lock (dir ends with '/'). False when another client
    // holds it or the lock file cannot be made; reason says which, naming the
    // holder's process id when it is known.
    bool acquire(const std::string& dir, std::string* reason);
    bool held() const { return _fd >= 0; }
    void release();

private:
    int _fd = -1;
};

}  // namespace app
