#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

DataFolderLock::~DataFolderLock() {
    release();
}

bool DataFolderLock::acquire(const std::string& dir, std::string* reason) {
    release();
    const std::string path = dir + kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = "cannot make " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        char pid[32] = {};
        const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        if (error != EWOULDBLOCK) {
            *reason = "cannot lock " + path + ": " + std::strerror(error);
            return false;
        }
        std::string holder(pid, n > 0 ? static_cast<size_t>(n) : 0);
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        *reason = "it is in use by another vesk-hall" + (holder.empty() ? std::string() : " (process " + holder + ")");
        return false;
    }
    // The holder's id, for the message the next client gives.
    const std::string me = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, me.data(), me.size(), 0) != static_cast<ssize_t>(me.size())) {
        // The lock holds all the same; only the message loses the id.
    }
    _fd = fd;
    return true;
}

void DataFolderLock::release() {
    if (_fd < 0) return;
    // A folder left by a client that ended well names no holder.
    if (::ftruncate(_fd, 0) != 0) {
        // A stale id only shows in the next refusal's message.
    }
    ::close(_fd);  // drops the lock
    _fd = -1;
}

}  // namespace app
