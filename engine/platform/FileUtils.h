#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Resource lookup through search paths, and the one writable folder.
//
// Every file name that comes from data (layouts, JSON tables, server answers)
// is resolved inside the roots only: the search paths, the resource root and
// the writable folder. A name with ".." segments, or an absolute name outside
// those roots, is refused with a log line and resolves to nothing.
class FileUtils {
public:
    static FileUtils& getInstance();
    // Drops the shared instance, so that a test can start from a fresh one.
    static void destroyInstance();

    FileUtils();

    // Where relative search paths are rooted ("res/" of the source tree by
    // default; the app sets the installed folder).
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return _resourceRoot; }

    // Search paths are kept with a trailing "/"; adding one already present
    // does nothing.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    // Grows whenever the search paths or the resource root change, so a
    // name resolved once can be kept until then.
    uint64_t getSearchRevision() const { return _searchRevision.load(); }

    // The writable folder, with a trailing "/", created on first use. It is
    // taken from setWritablePath (the app's --data-dir), else VESK_DATA_DIR,
    // else $XDG_DATA_HOME/vesk-hall, else $HOME/.local/share/vesk-hall; ""
    // (and a log line) when none of them is set, and nothing can be written.
    std::string getWritablePath();
    void setWritablePath(const std::string& path);
    // Takes "--data-dir DIR" or "--data-dir=DIR" from the command line; false
    // when the option is there without a folder.
    bool applyCommandLine(const std::vector<std::string>& args);

    // The full path of the first search path holding `filename`, or "" when
    // none does or the name is refused.
    std::string fullPathForFilename(const std::string& filename);
    bool isFileExist(const std::string& filename);
    bool isDirectoryExist(const std::string& path);
    // The whole file through the search paths; "" when missing.
    std::string getStringFromFile(const std::string& filename);
    std::optional<std::string> readFile(const std::string& filename);

    // Writing and removing are allowed below the writable folder only. Writes
    // replace the file atomically (a crash leaves the old or the new file,
    // never half of one) and create missing parent folders.
    bool writeStringToFile(std::string_view data, const std::string& fullPath);
    bool removeFile(const std::string& fullPath);
    bool createDirectory(const std::string& fullPath);

    // Off: a missing file is answered quietly.
    void setPopupNotify(bool notify) { _popupNotify = notify; }
    bool isPopupNotify() const { return _popupNotify; }

    // A lexically normalised path, or nothing when it has a ".." segment.
    static std::optional<std::string> normalize(std::string_view path);

private:
    std::atomic<uint64_t> _searchRevision{1};
    std::string resolveRoot(const std::string& path) const;
    bool insideRoots(const std::string& normalized) const;
    bool insideWritable(const std::string& normalized);
    std::string resolveForRead(const std::string& filename);

    mutable std::recursive_mutex _mutex;
    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    bool _writableCreated = false;
    bool _noHomeLogged = false;
    bool _popupNotify = true;
};

// Replaces `path` with `data` through a temporary file in the same folder and
// a rename. Used by the key-value store as well. The file is created mode 0600
// (the data folder holds credentials); a file already there gets that mode.
bool atomicWriteFile(const std::string& path, std::string_view data);
// The temporary name atomicWriteFile writes `path` through in this process.
std::string temporaryNameOf(const std::string& path);
// Removes the temporary files ("<name>.tmp.<pid>") that a process killed while
// writing left below `folder`, this process's own excepted; answers how many.
int removeLeftoverTemporaries(const std::string& folder);
// Renames a damaged file aside as "<path>.corrupt", or "<path>.corrupt.2",
// ".3"... when those are taken, so that no kept copy is ever written over;
// answers the new name, or "" when the rename failed.
std::string keepDamagedCopy(const std::string& path);
// Creates `folder` and its parents mode 0700; false when it is not a folder after.
bool createPrivateFolder(const std::string& folder);
// Tests stand a failing disk in here: while the hook answers true for a path,
// every atomic write of it fails as on a full disk (nothing is changed).
void setWriteFailureForTesting(std::function<bool(const std::string& path)> fails);
// Whether the hook above fails writes of `path` now (other file layers, such as the
// simulated world's database, ask it too).
bool writeFailsForTesting(const std::string& path);
// The whole file at `path` (no search paths), or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace engine
