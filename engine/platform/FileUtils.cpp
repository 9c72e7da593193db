/*
 * Resolves file names against an ordered list of root folders and confines writes to a single
 * writable folder. Names pass through normalize, which refuses "..", and are then compared with
 * the roots as plain string prefixes, so roots are kept with a trailing slash. Reads try the
 * search paths in order and the resource root last; writes go through a temporary file and a
 * rename. The instance's mutex is recursive because public methods call one another while holding
 * it. The free functions at the end take paths as given and check no roots.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> p;
    return p;
}
std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}
// The slash makes prefix tests stop at a folder boundary: "/data/app/" does not match
// "/data/app2/x", while "/data/app" would. An empty string stays empty, which getWritablePath
// relies on to mean "not set".
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p.push_back('/');
    return p;
}
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}
}  // namespace

FileUtils& FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& p = instanceSlot();
    if (!p) p = std::make_unique<FileUtils>();
    return *p;
}

// References handed out by getInstance dangle after this, so no caller may keep one across it.
void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

FileUtils::FileUtils() {
    std::error_code ec;
    // The error_code form does not throw when the current folder is gone; the root then falls back
    // to ".".
    const auto cwd = fs::current_path(ec);
    _resourceRoot = withSlash((ec ? fs::path(".") : cwd / "res").string());
}

// Works on the text alone and never looks at the disk, so links are not followed. "a//./b/"
// becomes "a/b/": empty and "." segments drop out and the trailing slash is kept. Any ".." refuses
// the whole path, even where it would stay inside, as in "a/../b".
std::optional<std::string> FileUtils::normalize(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string> parts;
    std::string seg;
    std::istringstream in{std::string(path)};
    while (std::getline(in, seg, '/')) {
        if (seg.empty() || seg == ".") continue;
        if (seg == "..") return std::nullopt;
        parts.push_back(seg);
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    // Without the parts check, "/" would come out as "//".
    if (!path.empty() && path.back() == '/' && !parts.empty()) out += '/';
    return out;
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Search paths already added were stored as full paths, so they keep the old root; only later
    // relative ones use the new root.
    _resourceRoot = withSlash(path);
    ++_searchRevision;
}

std::string FileUtils::resolveRoot(const std::string& path) const {
    if (!path.empty() && path.front() == '/') return withSlash(path);
    return withSlash(_resourceRoot + path);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    const auto n = normalize(resolveRoot(path));
    if (!n) {
        cclog("FileUtils: search path refused: " + path);
        return;
    }
    const std::string p = withSlash(*n);
    // A path already present keeps its place, even when front is asked for, and the revision does
    // not move.
    for (const auto& s : _searchPaths) {
        if (s == p) return;
    }
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), p);
    } else {
        _searchPaths.push_back(p);
    }
    ++_searchRevision;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _searchPaths.clear();
    ++_searchRevision;
    // addSearchPath locks again, which the recursive mutex allows. Refused and repeated entries
    // are dropped, so the list can end up shorter than the input.
    for (const auto& p : paths) addSearchPath(p);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _searchPaths;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    std::error_code ec;
    const auto abs = fs::absolute(path, ec);
    _writablePath = withSlash(normalize(ec ? path : abs.string()).value_or(path));
    // Makes the next getWritablePath create the new folder, even if the old one had been created.
    _writableCreated = false;
    ++_searchRevision;
}

// With several options the last one wins. Folders applied before a faulty option stay set even
// though the answer is false.
bool FileUtils::applyCommandLine(const std::vector<std::string>& args) {
    static const std::string opt = "--data-dir";
    for (size_t i = 0; i < args.size(); ++i) {
        std::string dir;
        if (args[i] == opt) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            dir = args[i + 1];
        } else if (startsWith(args[i], opt + "=")) {
            dir = args[i].substr(opt.size() + 1);
            if (dir.empty()) return false;
        } else {
            continue;
        }
        setWritablePath(dir);
    }
    return true;
}

// The folder is chosen once and then kept, so later changes to the environment have no effect.
// Creation is retried on each call until it succeeds, and the path is returned even when creation
// failed.
std::string FileUtils::getWritablePath() {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (_writablePath.empty()) {
        if (const char* env = std::getenv("VESK_DATA_DIR"); env && *env) {
            setWritablePath(env);
        } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
            // The XDG rule ignores a relative folder there, as if unset.
            setWritablePath(std::string(xdg) + "/vesk-hall");
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            _writablePath = withSlash(std::string(home) + "/.local/share/vesk-hall");
        } else {
            // Without a home there is no private place to guess: a shared
            // folder such as /tmp would hand the accounts and the secret key
            // to every user of the machine.
            if (!_noHomeLogged)
                cclog("FileUtils: no data folder: HOME is not set (give --data-dir DIR or set VESK_DATA_DIR)");
            _noHomeLogged = true;
            return {};
        }
    }
    if (!_writableCreated) {
        // The data folder holds credentials: the owner's only.
        if (!createPrivateFolder(_writablePath)) {
            cclog("FileUtils: cannot create writable folder " + _writablePath);
        } else {
            _writableCreated = true;
        }
    }
    return _writablePath;
}

bool FileUtils::insideRoots(const std::string& normalized) const {
    if (startsWith(normalized, _resourceRoot)) return true;
    for (const auto& s : _searchPaths) {
        if (startsWith(normalized, s)) return true;
    }
    return !_writablePath.empty() && startsWith(normalized, _writablePath);
}

bool FileUtils::insideWritable(const std::string& normalized) {
    const std::string root = getWritablePath();
    if (root.empty()) return false;
    // The size test leaves out the root itself, so the writable folder cannot be removed or
    // written as a file.
    return startsWith(normalized, root) && normalized.size() > root.size();
}

std::string FileUtils::resolveForRead(const std::string& filename) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (filename.empty()) return {};
    const auto n = normalize(filename);
    if (!n) {
        cclog("FileUtils: path refused: " + filename);
        return {};
    }
    std::error_code ec;
    if (n->front() == '/') {
        // Called for its effect: insideRoots only reads _writablePath, which may not have been
        // chosen yet.
        getWritablePath();
        if (!insideRoots(*n)) {
            cclog("FileUtils: path outside the resource folders refused: " + filename);
            return {};
        }
        return fs::exists(*n, ec) ? *n : std::string();
    }
    // The first match wins, so a file in an earlier search path hides one of the same name further
    // on. The resource root is tried last.
    std::vector<std::string> roots = _searchPaths;
    roots.push_back(_resourceRoot);
    for (const auto& root : roots) {
        const std::string candidate = root + *n;
        if (fs::exists(candidate, ec)) return candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) {
    std::string path = resolveForRead(filename);
    if (path.empty() && _popupNotify && !filename.empty()) {
        cclog("fullPathForFilename: No file found at " + filename + ". Possible missing file.");
    }
    return path;
}

// Goes through resolveForRead and not fullPathForFilename, so asking about a missing file does not
// log it as missing.
bool FileUtils::isFileExist(const std::string& filename) {
    const std::string path = resolveForRead(filename);
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool FileUtils::isDirectoryExist(const std::string& path) {
    const std::string p = resolveForRead(path);
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

std::optional<std::string> FileUtils::readFile(const std::string& filename) {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return std::nullopt;
    return readWholeFile(path);
}

// A missing file and an empty one look the same here; readFile tells them apart.
std::string FileUtils::getStringFromFile(const std::string& filename) {
    return readFile(filename).value_or("");
}

bool FileUtils::writeStringToFile(std::string_view data, const std::string& fullPath) {
    const auto n = normalize(fullPath);
    if (!n || !insideWritable(*n)) {
        cclog("FileUtils: write outside the writable folder refused: " + fullPath);
        return false;
    }
    createPrivateFolder(fs::path(*n).parent_path().string());
    return atomicWriteFile(*n, data);
}

bool FileUtils::removeFile(const std::string& fullPath) {
    const auto n = normalize(fullPath);
    if (!n || !insideWritable(*n)) {
        cclog("FileUtils: remove outside the writable folder refused: " + fullPath);
        return false;
    }
    std::error_code ec;
    // fs::remove answers false when there was nothing to remove, so a missing file gives false
    // too.
    return fs::remove(*n, ec) && !ec;
}

bool FileUtils::createDirectory(const std::string& fullPath) {
    const auto n = normalize(fullPath);
    if (!n || !insideWritable(*n)) {
        cclog("FileUtils: folder outside the writable folder refused: " + fullPath);
        return false;
    }
    return createPrivateFolder(*n);
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets the fail bit on ss, not on in, so it is returned as "" and not as
    // unreadable.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

namespace {
std::mutex gWriteFailureMutex;
std::function<bool(const std::string&)> gWriteFailure;


// "<name>.tmp.<digits>"
bool isTemporaryName(const std::string& name) {
    // The last ".tmp." counts, and 5 is its length. In "a.tmp.12" it is found at 1 and the digits
    // start at 6. A name with nothing before the marker or nothing after it is refused.
    const size_t at = name.rfind(".tmp.");
    if (at == std::string::npos || at == 0 || at + 5 == name.size()) return false;
    return name.find_first_not_of("0123456789", at + 5) == std::string::npos;
}
}  // namespace

bool writeFailsForTesting(const std::string& path) {
    std::lock_guard<std::mutex> lock(gWriteFailureMutex);
    // The hook runs under this mutex, so it must not call writeFailsForTesting or
    // setWriteFailureForTesting.
    return gWriteFailure && gWriteFailure(path);
}

void setWriteFailureForTesting(std::function<bool(const std::string& path)> fails) {
    std::lock_guard<std::mutex> lock(gWriteFailureMutex);
    gWriteFailure = std::move(fails);
}

// The process id in the name lets removeLeftoverTemporaries tell whether the writer is still
// running. The file sits beside its target because a rename cannot cross file systems.
std::string temporaryNameOf(const std::string& path) {
    return path + ".tmp." + std::to_string(::getpid());
}

bool atomicWriteFile(const std::string& path, std::string_view data) {
    if (writeFailsForTesting(path)) {
        cclog("cannot write " + path + ": " + std::strerror(ENOSPC));
        return false;
    }
    const std::string tmp = temporaryNameOf(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        cclog("cannot write " + path);
        return false;
    }
    // A temporary file left by an earlier run keeps its mode through O_CREAT.
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t done = 0;
    while (ok && done < data.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done; an interrupted
        // call is simply repeated.
        const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(w);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file. Errors that show up only in fsync or close also stop the rename, so
    // the old file stays.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(tmp.c_str());
        cclog("cannot write " + path);
    }
    return ok;
}

int removeLeftoverTemporaries(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryName(name)) continue;
        // One of a process still running (another instance on this folder) is in use.
        const long pid = std::strtol(name.c_str() + name.rfind(".tmp.") + 5, nullptr, 10);
        // Signal 0 sends nothing and only tests that the process exists; EPERM means it exists but
        // belongs to another user. The pid > 0 test matters because kill with 0 addresses the
        // caller's own process group and would succeed.
        if (pid == ::getpid() || (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))) continue;
        std::error_code rm;
        if (!it->is_regular_file(rm) || !fs::remove(it->path(), rm)) continue;
        cclog("removed the leftover " + it->path().string());
        ++removed;
    }
    return removed;
}

std::string keepDamagedCopy(const std::string& path) {
    std::error_code ec;
    std::string name = path + ".corrupt";
    // exists follows links and answers false for a dangling one, so is_symlink is asked as well;
    // the rename would replace such a link.
    for (int n = 2; fs::exists(name, ec) || fs::is_symlink(name, ec); ++n) name = path + ".corrupt." + std::to_string(n);
    fs::rename(path, name, ec);
    return ec ? std::string() : name;
}

bool createPrivateFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Decides the result in place of create_directories, which also answers false when the folder
    // was already there.
    if (!fs::is_directory(folder, ec)) return false;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return true;
}

}  // namespace engine
