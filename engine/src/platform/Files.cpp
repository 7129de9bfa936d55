#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "engine/platform/Log.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {

const char* kTag = "files";

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string defaultWritablePath() {
    if (const char* env = std::getenv("VQ_WRITABLE_PATH"); env && *env) return withSlash(env);
    if (const char* home = std::getenv("HOME"); home && *home) return withSlash(home) + ".local/share/grenmoor/";
    return "/tmp/grenmoor/";
}

std::string defaultAssetRoot() {
    const char* env = std::getenv("VQ_ASSET_ROOT");
    return env && *env ? withSlash(env) : std::string();
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readFile(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The bytes it held when opened, read straight into place (no read that answers only
    // the end); a file that tells no size is read on to its end.
    if (st.st_size > 0) {
        out.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < out.size()) {
            ssize_t n = ::read(fd, &out[got], out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ::close(fd);
                out.clear();
                return false;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        out.resize(got);
        ::close(fd);
        return true;
    }
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

Files& Files::shared() {
    static Files* files = [] {
        auto* f = new Files();
        registerTestReset("Files", [] { Files::shared().resetForTests(); });
        return f;
    }();
    return *files;
}

Files::Files() : writable_(defaultWritablePath()), assets_(defaultAssetRoot()), resolution_{""} {}

std::string Files::writablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writable_;
}

std::string Files::assetRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return assets_;
}

std::vector<std::string> Files::searchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

std::vector<std::string> Files::resolutionOrder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resolution_;
}

bool Files::isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string Files::resolveLocked(const std::string& name) const {
    // Folders in search order: each search path, then the packaged assets.
    std::vector<std::string> folders;
    folders.reserve(searchPaths_.size() + 1);
    for (const auto& entry : searchPaths_) {
        if (isAbsolutePath(entry)) folders.push_back(entry);
        else if (!assets_.empty()) folders.push_back(assets_ + entry);
        // A relative entry without an asset root would mean the working directory: skipped.
    }
    if (!assets_.empty()) {
        bool listed = false;
        for (const auto& f : folders) listed = listed || f == assets_;
        if (!listed) folders.push_back(assets_);
    }
    std::string candidate;
    for (const auto& folder : folders) {
        for (const auto& res : resolution_) {
            candidate = folder;
            if (!res.empty()) {
                candidate += res;
                if (res.back() != '/') candidate += '/';
            }
            candidate += name;
            if (isRegularFile(candidate)) return candidate;
        }
    }
    return std::string();
}

std::string Files::resolve(const std::string& name) {
    if (name.empty() || isAbsolutePath(name)) return name;
    std::string path;
    bool cached = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = cache_.find(name);
        if (it != cache_.end()) {
            path = it->second;
            cached = true;
        } else if (cacheMisses_ && misses_.count(name)) {
            cached = true;
        } else {
            path = resolveLocked(name);
            if (!path.empty()) cache_.emplace(name, path);
            else if (cacheMisses_) misses_.insert(name);
        }
    }
    bool found = !path.empty();
    // Asked many times a frame: the fields are built only for a journal that keeps them.
    Journal& journal = Journal::shared();
    if (journal.enabled()) {
        journal.record(kTag, "resolve",
                       {{"name", name}, {"path", found ? path : name}, {"found", found ? "1" : "0"},
                        {"cached", cached ? "1" : "0"}});
    }
    return found ? path : name;
}

bool Files::exists(const std::string& path) {
    if (path.empty()) return false;
    std::string full = isAbsolutePath(path) ? path : resolve(path);
    return isAbsolutePath(full) && isRegularFile(full);
}

bool Files::readBytes(const std::string& name, std::string& out) {
    out.clear();
    std::string full = resolve(name);
    if (!isAbsolutePath(full)) return false;  // never the working directory
    return readFile(full, out);
}

std::string Files::readBytes(const std::string& name) {
    std::string out;
    readBytes(name, out);
    return out;
}

void Files::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    writable_ = withSlash(path);
    cache_.clear();
    misses_.clear();
}

void Files::setAssetRoot(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    assets_ = withSlash(path);
    cache_.clear();
    misses_.clear();
}

void Files::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const auto& p : paths)
        if (!p.empty()) searchPaths_.push_back(withSlash(p));
    cache_.clear();
    misses_.clear();
}

void Files::setResolutionOrder(const std::vector<std::string>& order) {
    std::lock_guard<std::mutex> lock(mutex_);
    resolution_ = order;
    bool hasEmpty = false;
    for (const auto& r : resolution_) hasEmpty = hasEmpty || r.empty();
    if (!hasEmpty) resolution_.emplace_back();
    cache_.clear();
    misses_.clear();
}

void Files::setMissesCached(bool cached) {
    std::lock_guard<std::mutex> lock(mutex_);
    cacheMisses_ = cached;
    misses_.clear();
}

void Files::noteWritten(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A missing name is answered by the new file when the file's path ends in "/<name>".
    for (auto it = misses_.begin(); it != misses_.end();) {
        const std::string& name = *it;
        bool answers = path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                       path[path.size() - name.size() - 1] == '/';
        it = answers ? misses_.erase(it) : std::next(it);
    }
}

void Files::purgeCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cache_.clear();
        misses_.clear();
    }
    if (Journal::shared().enabled()) Journal::shared().record(kTag, "purge");
}

bool Files::writeAtomically(const std::string& path, const std::string& bytes, unsigned mode) {
    // One temporary name per target: a write killed before its rename leaves at most one
    // copy (of the settings, the token included), and the next write of the target
    // removes it. Writers of one process take turns so they never share that file.
    static std::mutex writing;
    std::lock_guard<std::mutex> turn(writing);
    std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd >= 0) ::fchmod(fd, static_cast<mode_t>(mode));  // the umask must not widen or narrow it
    if (fd < 0) {
        Log::error(kTag, "cannot open " + temp + " for writing");
        return false;
    }
    bool ok = writeAll(fd, bytes.data(), bytes.size());
    if (ok && !shared().syncToDisk(fd, path)) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (ok) shared().noteWritten(path);
    if (!ok) {
        ::unlink(temp.c_str());
        Log::error(kTag, "writing " + path + " failed");
    }
    return ok;
}

void Files::setUnsyncedFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    unsynced_ = folder.empty() ? std::string() : withSlash(folder);
}

std::string Files::unsyncedFolder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unsynced_;
}

bool Files::syncToDisk(int fd, const std::string& path) const {
    bool skip;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        skip = !unsynced_.empty() && path.compare(0, unsynced_.size(), unsynced_) == 0;
    }
    if (Journal::shared().enabled())
        Journal::shared().record(kTag, "sync", {{"path", path}, {"flushed", skip ? "0" : "1"}});
    return skip || ::fsync(fd) == 0;
}

std::vector<FileLookup> Files::lookups() {
    std::vector<FileLookup> out;
    for (const auto& e : Journal::shared().find(kTag, "resolve"))
        out.push_back(FileLookup{e.field("name"), e.field("path"), e.field("found") == "1"});
    return out;
}

void Files::resetForTests() {
    std::lock_guard<std::mutex> lock(mutex_);
    writable_ = defaultWritablePath();
    assets_ = defaultAssetRoot();
    searchPaths_.clear();
    resolution_.assign(1, std::string());
    cache_.clear();
    misses_.clear();
    unsynced_.clear();
    cacheMisses_ = false;
}

}  // namespace engine
