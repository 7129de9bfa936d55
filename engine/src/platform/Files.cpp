/*
 * Finds, reads, writes and copies files for the engine. Relative names go through resolve, which
 * tries search paths and resolution folders and caches the answer. The operations ending in At
 * take a full path and look first in a memory folder; stats and reads then try the remembered data
 * of a fixed asset pack before the disk. mutex_ guards the paths and lookup caches, storeMutex_
 * the memory folder and remembered assets, and where both are held mutex_ is taken first. Helpers
 * ending in Locked expect their caller to hold the lock.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "engine/platform/Log.h"
#include "engine/testing/EngineTestEnv.h"
#include "engine/testing/Journal.h"

namespace engine {

namespace {

const char* kTag = "files";

std::string withSlash(std::string path) {
    // An empty path stays empty, so that an unset folder does not turn into the root "/".
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string defaultWritablePath() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("VQ_WRITABLE_PATH"); env && *env) return withSlash(env);
    if (const char* home = std::getenv("HOME"); home && *home) return withSlash(home) + ".local/share/grenmoor/";
    return "/tmp/grenmoor/";
}

std::string defaultAssetRoot() {
    const char* env = std::getenv("VQ_ASSET_ROOT");
    return env && *env ? withSlash(env) : std::string();
}

// The device memory entries answer: none a disk has.
constexpr dev_t kMemoryDevice = static_cast<dev_t>(-1);

// path without repeated, trailing or "." parts, ".." taking the part before it back; "/" stays.
std::string normalizedPath(const std::string& path) {
    // Text alone decides: "/a//b/./c/.." grows to "/a/b/c" and is cut back to "/a/b". At the root
    // ".." leaves out empty, which ends as "/". A relative path comes out with a leading slash.
    std::string out;
    out.reserve(path.size());
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        size_t end = path.find('/', i);
        if (end == std::string::npos) end = path.size();
        const size_t length = end - i;
        const bool dot = length == 1 && path[i] == '.';
        if (length == 2 && path[i] == '.' && path[i + 1] == '.') {
            size_t cut = out.rfind('/');
            out.resize(cut == std::string::npos ? 0 : cut);
        } else if (length > 0 && !dot) {
            out += '/';
            out.append(path, i, length);
        }
        i = end;
    }
    return out.empty() ? std::string("/") : out;
}

std::string parentKey(const std::string& key) {
    const size_t cut = key.rfind('/');
    // "/a/b" gives "/a", while "/a" and "/" both give "/".
    return cut == 0 || cut == std::string::npos ? std::string("/") : key.substr(0, cut);
}

bool isInside(const std::string& key, const std::string& folder) {
    // The slash check keeps "/m/ab" out of "/m/a", and the size check keeps a folder from being
    // inside itself.
    return key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 && key[folder.size()] == '/';
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write may take a part of the bytes; the loop goes on with the rest, and a signal before
        // anything was written just repeats the call.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // No progress and no error: giving up avoids spinning for ever.
        if (n == 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The bytes of the regular file at path; st gets what its fstat answered. With known (a
// remembered stat of a fixed file) that stands for the fstat.
bool readFile(const std::string& path, std::string& out, struct stat& st, const struct stat* known = nullptr) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Even with a remembered stat the kind is tested, so a folder is refused; just the fstat call
    // is saved.
    if (known) st = *known;
    if ((!known && ::fstat(fd, &st) != 0) || !S_ISREG(st.st_mode)) {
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
            // The file shrank since its size was taken; the resize below drops the unread rest.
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

// The rest of the source into the destination, in the kernel where it can (sendfile
// crosses file systems, as from the asset pack to a tmpfs staging folder); plain reads and
// writes where it is not offered between these two files. False on any error. With a size
// (the source's when it was opened, else -1) the copy ends once that much is copied.
bool copyRest(int in, int out, bool* copiedAny, off_t size) {
    bool inKernel = true;
    char buf[64 * 1024];
    off_t copied = 0;
    for (;;) {
        // Saves the last call that would merely report the end.
        if (size > 0 && copied >= size) return true;
        ssize_t n;
        if (inKernel) {
            // Up to 1 GiB is asked for at a time; sendfile answers with what it moved and, given a
            // null offset, advances the source's own position.
            n = ::sendfile(out, in, nullptr, 1 << 30);
            // Falling back is allowed before the first byte is copied, when both files still stand
            // at their start.
            if (n < 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) && !*copiedAny) {
                inKernel = false;
                continue;
            }
        } else {
            n = ::read(in, buf, sizeof buf);
            if (n > 0 && !writeAll(out, buf, static_cast<size_t>(n))) return false;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        *copiedAny = true;
        copied += n;
    }
}

}  // namespace

Files& Files::shared() {
    // Held by pointer, so no destructor runs at exit and late callers still find it.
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

// Gives the first existing candidate, or an empty string. The caller holds mutex_, and the probe
// below takes storeMutex_ for a moment: code holding storeMutex_ must therefore not ask for
// mutex_.
std::string Files::resolveLocked(const std::string& name) {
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
        // A search path may name the asset root itself, which is then not probed twice.
        for (const auto& f : folders) listed = listed || f == assets_;
        if (!listed) folders.push_back(assets_);
    }
    std::string candidate;
    for (const auto& folder : folders) {
        // Folders outrank resolutions: with folders "/x/" and "/y/" and resolutions "hd" and "",
        // the order for a.png is /x/hd/a.png, /x/a.png, /y/hd/a.png, /y/a.png.
        for (const auto& res : resolution_) {
            candidate = folder;
            if (!res.empty()) {
                candidate += res;
                if (res.back() != '/') candidate += '/';
            }
            candidate += name;
            if (isRegularFileAt(candidate)) return candidate;
        }
    }
    return std::string();
}

// An unfound name comes back unchanged, so callers tell a miss by the result not being absolute.
// Hits stay cached, without another look at the disk, until a path setter, purgeCache or the test
// reset clears them; misses are cached just when setMissesCached asked for it.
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
    // resolve may hand back the relative name; testing for an absolute path keeps the working
    // directory out of the answer.
    return isAbsolutePath(full) && isRegularFileAt(full);
}

bool Files::readBytes(const std::string& name, std::string& out) {
    out.clear();
    std::string full = resolve(name);
    if (!isAbsolutePath(full)) return false;  // never the working directory
    return readFileAt(full, out);
}

std::string Files::readBytes(const std::string& name) {
    // An empty result may mean an empty file or an unreadable one; the other overload tells them
    // apart.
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
    // Both locks are needed because the remembered pack belongs to the old root. A fixed pack
    // stays fixed under the new root but starts with nothing remembered.
    std::lock_guard<std::mutex> store(storeMutex_);
    fixedRoot_ = fixed_ ? assets_ : std::string();
    remembered_.clear();
    fixedHeld_ = 0;
}

void Files::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The closing slash lets resolveLocked join folder and name by plain appending; empty entries
    // are dropped.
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
    // Without an empty entry, files lying directly in a folder would not be found; added last, it
    // ranks behind the named ones: {"hd"} becomes {"hd", ""}.
    if (!hasEmpty) resolution_.emplace_back();
    cache_.clear();
    misses_.clear();
}

void Files::setMissesCached(bool cached) {
    std::lock_guard<std::mutex> lock(mutex_);
    cacheMisses_ = cached;
    // Emptied on every switch, so misses noted earlier do not count when caching is turned on
    // again.
    misses_.clear();
}

void Files::noteWritten(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A missing name is answered by the new file when the file's path ends in "/<name>".
    for (auto it = misses_.begin(); it != misses_.end();) {
        const std::string& name = *it;
        // Writing "/d/img/a.png" drops the misses "a.png" and "img/a.png" but not "g/a.png", which
        // does not begin after a slash. Dropping a name too many costs just one more search.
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
    Files& files = shared();
    std::string temp = path + ".tmp";
    // kExclusive refuses an existing file, so a leftover must go first.
    files.removeAt(temp);
    // Any flush comes before the rename and follows the final path's rule: path, not temp, decides
    // whether it is skipped and appears in the journal. Readers of the target see the old bytes
    // until the rename swaps in the new ones.
    const WriteResult written = files.writeFileAt(temp, bytes, mode, kExclusive | kApplyMode, path);
    if (written == WriteResult::kNotOpened) {
        Log::error(kTag, "cannot open " + temp + " for writing");
        return false;
    }
    bool ok = written == WriteResult::kWritten && files.renameAt(temp, path) == 0;
    // A cached miss could otherwise hide the file just made.
    if (ok) files.noteWritten(path);
    if (!ok) {
        files.removeAt(temp);
        Log::error(kTag, "writing " + path + " failed");
    }
    return ok;
}

void Files::setUnsyncedFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The slash keeps "/a/tmp" from matching "/a/tmpfile" in syncToDisk's prefix test.
    unsynced_ = folder.empty() ? std::string() : withSlash(folder);
}

std::string Files::unsyncedFolder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unsynced_;
}

// True means flushed or skipped on purpose. The lock is let go before inMemoryFolder takes the
// other one and before fsync, which can be slow. The journal notes whether a flush is attempted,
// not whether it worked.
bool Files::syncToDisk(int fd, const std::string& path) const {
    bool skip;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        skip = !unsynced_.empty() && path.compare(0, unsynced_.size(), unsynced_) == 0;
    }
    skip = skip || inMemoryFolder(path);
    noteSync(path, !skip);
    return skip || ::fsync(fd) == 0;
}

void Files::noteSync(const std::string& path, bool flushed) const {
    if (Journal::shared().enabled())
        Journal::shared().record(kTag, "sync", {{"path", path}, {"flushed", flushed ? "1" : "0"}});
}

// ===== The memory folder

void Files::setMemoryFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(storeMutex_);
    // Earlier contents are dropped whatever the new folder is; an empty or relative path therefore
    // switches the memory folder off.
    memory_.clear();
    memoryRoot_.clear();
    if (folder.empty() || !isAbsolutePath(folder)) return;
    memoryRoot_ = normalizedPath(folder);
    if (memoryRoot_ == "/") {  // the whole disk is no throwaway folder
        memoryRoot_.clear();
        return;
    }
    // The root needs an entry of its own, or files directly in it would find no parent and be
    // refused with ENOENT.
    MemoryEntry root;
    root.folder = true;
    root.mode = 0700;
    root.serial = ++memorySerials_;
    root.written = ++memoryWrites_;
    memory_.emplace(memoryRoot_, std::move(root));
}

std::string Files::memoryFolder() const {
    std::lock_guard<std::mutex> lock(storeMutex_);
    return memoryRoot_.empty() ? std::string() : withSlash(memoryRoot_);
}

bool Files::inMemoryFolder(const std::string& path) const {
    std::lock_guard<std::mutex> lock(storeMutex_);
    std::string key;
    bool slash;
    return memoryKeyLocked(path, &key, &slash);
}

// True when path lies at or under the memory folder; key is then its normalized form and slash
// tells of a trailing "/". On false neither may be used. With the root "/m", "/m/a/" gives the key
// "/m/a" with slash set, "/mx" is refused, and "/x/../m/a" takes the slower way and gives "/m/a".
bool Files::memoryKeyLocked(const std::string& path, std::string* key, bool* slash) const {
    if (memoryRoot_.empty() || !isAbsolutePath(path)) return false;
    const size_t root = memoryRoot_.size();
    const bool prefixed = path.compare(0, root, memoryRoot_) == 0 && (path.size() == root || path[root] == '/');
    // Paths as the file layer builds them need no normalizing: no "." parts, no "//".
    const size_t from = prefixed ? root : 0;
    // "/." also catches hidden names such as "/m/.x"; these are just normalized, with the same
    // result.
    const bool plain = path.find("/.", from) == std::string::npos && path.find("//", from) == std::string::npos;
    // Nothing to normalize and another prefix: it cannot lead into the folder.
    if (plain && !prefixed) return false;
    *slash = path.back() == '/';
    if (plain) {
        // The trailing slash is cut off, as keys have none.
        key->assign(path, 0, *slash && path.size() > root ? path.size() - 1 : path.size());
        return true;
    }
    *key = normalizedPath(path);
    return *key == memoryRoot_ || isInside(*key, memoryRoot_);
}

// ENOENT, or ENOTDIR when the nearest existing folder of the missing key is a file.
int Files::memoryParentLocked(const std::string& key) const {
    if (key == memoryRoot_) return 0;  // the folder's own parent is on the disk
    const std::string parent = parentKey(key);
    auto it = memory_.find(parent);
    if (it != memory_.end()) return it->second.folder ? 0 : ENOTDIR;
    // For "/m/f/x/y" with a file "/m/f": the parent "/m/f/x" is missing, so the search climbs,
    // meets the file and gives ENOTDIR. With "/m/f" a folder it gives ENOENT. The root ends the
    // climb.
    int error = memoryParentLocked(parent);
    return error ? error : ENOENT;
}

int Files::memoryStatLocked(const std::string& key, bool slash, struct stat* out) const {
    auto it = memory_.find(key);
    if (it == memory_.end()) {
        const int error = memoryParentLocked(key);
        return error ? error : ENOENT;
    }
    const MemoryEntry& entry = it->second;
    // "name/" can stand for a folder but not for a file, as on the disk.
    if (slash && !entry.folder) return ENOTDIR;
    if (out) {
        std::memset(out, 0, sizeof *out);
        out->st_mode = static_cast<mode_t>((entry.folder ? S_IFDIR : S_IFREG) | (entry.mode & 07777));
        out->st_nlink = 1;
        out->st_dev = kMemoryDevice;
        out->st_ino = static_cast<ino_t>(entry.serial);
        out->st_size = entry.bytes ? static_cast<off_t>(entry.bytes->size()) : 0;
        // A write counter stands in for the clock, so two writes give different times however
        // close together they are.
        out->st_mtim.tv_sec = static_cast<time_t>(entry.written);
        out->st_ctim = out->st_mtim;
        out->st_atim = out->st_mtim;
    }
    return 0;
}

int Files::memoryPutLocked(const std::string& key, bool slash, std::shared_ptr<const std::string> bytes,
                           unsigned mode, unsigned flags) {
    auto it = memory_.find(key);
    // Like open on the disk, an overwrite keeps the entry's serial and mode unless kApplyMode is
    // given.
    if (it != memory_.end()) {
        if (it->second.folder || slash) return EISDIR;
        if (flags & kExclusive) return EEXIST;
    } else {
        if (slash) return EISDIR;
        if (int error = memoryParentLocked(key)) return error;
        MemoryEntry entry;
        entry.mode = mode;
        entry.serial = ++memorySerials_;
        it = memory_.emplace(key, std::move(entry)).first;
    }
    if (flags & kApplyMode) it->second.mode = mode;
    // The string is replaced, not changed: holders of the old pointer keep reading the old bytes.
    it->second.bytes = std::move(bytes);
    it->second.written = ++memoryWrites_;
    return 0;
}

// ===== The fixed asset pack

void Files::setAssetPackFixed(bool fixed, size_t byteLimit) {
    // Read before storeMutex_ is taken, since assetRoot locks mutex_ and the order is mutex_
    // first.
    std::string root = assetRoot();
    std::lock_guard<std::mutex> lock(storeMutex_);
    fixed_ = fixed;
    fixedRoot_ = fixed ? root : std::string();
    fixedLimit_ = byteLimit;
    fixedHeld_ = 0;
    remembered_.clear();
}

bool Files::assetPackFixed() const {
    std::lock_guard<std::mutex> lock(storeMutex_);
    return fixed_;
}

size_t Files::rememberedAssetBytes() const {
    std::lock_guard<std::mutex> lock(storeMutex_);
    return fixedHeld_;
}

bool Files::underFixedAssetsLocked(const std::string& path) const {
    // A prefix test is enough because fixedRoot_ comes from assets_, which ends in a slash; the
    // root itself does not count.
    return !fixedRoot_.empty() && path.size() > fixedRoot_.size() &&
           path.compare(0, fixedRoot_.size(), fixedRoot_) == 0;
}

void Files::rememberBytesLocked(const std::string& path, const struct stat& st, const std::string& bytes,
                                std::shared_ptr<const std::string>* shared) {
    // The stat is kept in any case, the bytes while they fit: with a limit of 100 and 80 held, a
    // file of 30 is refused and one of 20 still goes in. Bytes already held stay and are not
    // counted twice.
    RememberedAsset& asset = remembered_[path];
    asset.error = 0;
    asset.st = st;
    if (asset.bytes || fixedHeld_ + bytes.size() > fixedLimit_) return;
    // Made late, so that a file over the limit is not copied for nothing; the caller may then use
    // the same string.
    if (!*shared) *shared = std::make_shared<const std::string>(bytes);
    asset.bytes = *shared;
    fixedHeld_ += bytes.size();
}

// Needed before a disk write, removal or rename, whose result would otherwise be hidden by the old
// stat and bytes. The count shrinks with the bytes.
void Files::forgetAssetLocked(const std::string& path) {
    if (!underFixedAssetsLocked(path)) return;
    auto it = remembered_.find(path);
    if (it == remembered_.end()) return;
    if (it->second.bytes) fixedHeld_ -= it->second.bytes->size();
    remembered_.erase(it);
}

// ===== Raw operations

int Files::statAt(const std::string& path, struct stat* out, bool followLinks) {
    bool remember = false;
    {
        std::lock_guard<std::mutex> lock(storeMutex_);
        std::string key;
        bool slash;
        if (memoryKeyLocked(path, &key, &slash)) return memoryStatLocked(key, slash, out);
        // Remembered entries come from stat, so a call about the link itself goes to the disk.
        if (followLinks && underFixedAssetsLocked(path)) {
            auto it = remembered_.find(path);
            if (it != remembered_.end()) {
                if (out && it->second.error == 0) *out = it->second.st;
                return it->second.error;
            }
            remember = true;
        }
    }
    diskOperations_.fetch_add(1, std::memory_order_relaxed);
    struct stat st = {};
    const int error = (followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) == 0 ? 0 : errno;
    if (remember) {
        std::lock_guard<std::mutex> lock(storeMutex_);
        // The lock was free during the disk call, so the root may have changed; emplace leaves an
        // entry made meanwhile alone, bytes included.
        if (underFixedAssetsLocked(path)) remembered_.emplace(path, RememberedAsset{error, st, nullptr});
    }
    if (out && error == 0) *out = st;
    return error;
}

bool Files::isRegularFileAt(const std::string& path) {
    struct stat st;
    return statAt(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::isFolderAt(const std::string& path) {
    struct stat st;
    return statAt(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// True settles the matter: bytes holds the content, or is null for what cannot be read. False
// sends the caller to the disk, with remember telling it to keep the result and known that st
// already holds the file's stat.
bool Files::heldBytesLocked(const std::string& path, HeldBytes* held) const {
    std::string key;
    bool slash;
    if (memoryKeyLocked(path, &key, &slash)) {
        auto it = memory_.find(key);
        if (it != memory_.end() && !it->second.folder && memoryStatLocked(key, slash, &held->st) == 0)
            held->bytes = it->second.bytes ? it->second.bytes : std::make_shared<const std::string>();
        return true;
    }
    if (!underFixedAssetsLocked(path)) return false;
    held->remember = true;
    auto it = remembered_.find(path);
    if (it == remembered_.end()) return false;
    const RememberedAsset& asset = it->second;
    // Known missing or not a file: answered, unreadable.
    if (asset.error != 0 || !S_ISREG(asset.st.st_mode)) return true;
    held->st = asset.st;
    held->known = true;
    held->bytes = asset.bytes;
    // Over the byte limit just the stat was kept, so the bytes are read again, without the fstat.
    return asset.bytes != nullptr;
}

std::shared_ptr<const std::string> Files::sharedFile(const std::string& path, struct stat* st) {
    HeldBytes held;
    {
        std::lock_guard<std::mutex> lock(storeMutex_);
        if (heldBytesLocked(path, &held)) {
            if (held.bytes) *st = held.st;
            return held.bytes;
        }
    }
    // The lock is not held while reading, so other threads can go on.
    diskOperations_.fetch_add(1, std::memory_order_relaxed);
    std::string bytes;
    if (!readFile(path, bytes, *st, held.known ? &held.st : nullptr)) return nullptr;
    std::shared_ptr<const std::string> shared;
    if (held.remember) {
        std::lock_guard<std::mutex> lock(storeMutex_);
        if (underFixedAssetsLocked(path)) rememberBytesLocked(path, *st, bytes, &shared);
    }
    // When the store took the bytes their string is shared; otherwise the local one is moved, not
    // copied.
    return shared ? shared : std::make_shared<const std::string>(std::move(bytes));
}

std::shared_ptr<const std::string> Files::sharedFileAt(const std::string& path) {
    struct stat st;
    return sharedFile(path, &st);
}

bool Files::readFileAt(const std::string& path, std::string& out) {
    out.clear();
    HeldBytes held;
    {
        std::lock_guard<std::mutex> lock(storeMutex_);
        if (heldBytesLocked(path, &held)) {
            // out gets a copy of its own, which the caller may change; sharedFile hands out the
            // common string.
            if (held.bytes) out = *held.bytes;
            return held.bytes != nullptr;
        }
    }
    diskOperations_.fetch_add(1, std::memory_order_relaxed);
    struct stat st;
    if (!readFile(path, out, st, held.known ? &held.st : nullptr)) return false;
    if (held.remember) {
        std::lock_guard<std::mutex> lock(storeMutex_);
        std::shared_ptr<const std::string> shared;
        if (underFixedAssetsLocked(path)) rememberBytesLocked(path, st, out, &shared);
    }
    return true;
}

Files::WriteResult Files::writeFileAt(const std::string& path, std::string_view bytes, unsigned mode, unsigned flags,
                                      const std::string& syncAs) {
    {
        std::lock_guard<std::mutex> lock(storeMutex_);
        std::string key;
        bool slash;
        if (memoryKeyLocked(path, &key, &slash)) {
            const int error = memoryPutLocked(key, slash, std::make_shared<const std::string>(bytes), mode, flags);
            if (error) {
                // copyFileAt looks at errno after kNotOpened, so it is set here just as a failed
                // open would set it.
                errno = error;
                return WriteResult::kNotOpened;
            }
            if (!syncAs.empty()) noteSync(syncAs, false);  // nothing to flush
            return WriteResult::kWritten;
        }
        forgetAssetLocked(path);
    }
    diskOperations_.fetch_add(1, std::memory_order_relaxed);
    const int open = O_WRONLY | O_CREAT | O_CLOEXEC | ((flags & kExclusive) ? O_EXCL : O_TRUNC);
    const int fd = ::open(path.c_str(), open, static_cast<mode_t>(mode));
    if (fd < 0) return WriteResult::kNotOpened;
    // The umask must not widen or narrow it, and a file left by a crash keeps its old mode.
    bool ok = !(flags & kApplyMode) || ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    ok = ok && writeAll(fd, bytes.data(), bytes.size());
    ok = ok && (syncAs.empty() || syncToDisk(fd, syncAs));
    // close can set errno itself, so the earlier failure's value is kept. A failing close counts
    // as a failed write, as the system may report a late write error there.
    const int error = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok && error) errno = error;
    return ok ? WriteResult::kWritten : WriteResult::kFailed;
}

int Files::removeAt(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(storeMutex_);
        std::string key;
        bool slash;
        if (memoryKeyLocked(path, &key, &slash)) {
            auto it = memory_.find(key);
            if (it == memory_.end()) {
                const int error = memoryParentLocked(key);
                return error ? error : ENOENT;
            }
            if (slash && !it->second.folder) return ENOTDIR;
            if (it->second.folder) {
                auto next = std::next(it);
                if (next != memory_.end() && isInside(next->first, key)) return ENOTEMPTY;
            }
            memory_.erase(it);
            return 0;
        }
        forgetAssetLocked(path);
    }
    diskOperations_.fetch_add(1, std::memory_order_relaxed);
    return std::remove(path.c_str()) == 0 ? 0 : errno;
}

int Files::renameAt(const std::string& from, const std::string& to) {
    {
        std::lock_guard<std::mutex> lock(storeMutex_);
        std::string source;
        std::string target;
        bool sourceSlash = false;
        bool targetSlash = false;
        const bool fromMemory = memoryKeyLocked(from, &source, &sourceSlash);
        const bool toMemory = memoryKeyLocked(to, &target, &targetSlash);
        // The error rename gives between two file systems; nothing is moved.
        if (fromMemory != toMemory) return EXDEV;
        if (fromMemory) {
            auto it = memory_.find(source);
            if (it == memory_.end()) {
                const int error = memoryParentLocked(source);
                return error ? error : ENOENT;
            }
            const bool folder = it->second.folder;
            if (!folder && (sourceSlash || targetSlash)) return ENOTDIR;
            if (source == memoryRoot_ || target == memoryRoot_) return EBUSY;
            if (int error = memoryParentLocked(target)) return error;
            // Comes before the target is erased below, or a rename onto itself would lose the
            // entry.
            if (source == target) return 0;
            // A folder cannot move into its own subtree.
            if (folder && isInside(target, source)) return EINVAL;
            auto there = memory_.find(target);
            if (there != memory_.end()) {
                if (!folder && there->second.folder) return EISDIR;
                if (folder && !there->second.folder) return ENOTDIR;
                if (folder) {
                    auto next = std::next(there);
                    if (next != memory_.end() && isInside(next->first, target)) return ENOTEMPTY;
                }
                memory_.erase(there);
            }
            // The entry and, for a folder, everything below it move to the new name.
            std::vector<std::pair<std::string, MemoryEntry>> moved;
            auto first = memory_.find(source);
            auto last = std::next(first);
            while (last != memory_.end() && isInside(last->first, source)) ++last;
            // With "/m/a" renamed to "/m/b", the key "/m/a/x" becomes "/m/b" + "/x". The bytes are
            // shared pointers, so copying an entry is cheap; serial and write number move along.
            for (auto m = first; m != last; ++m) moved.emplace_back(target + m->first.substr(source.size()), m->second);
            memory_.erase(first, last);
            for (auto& m : moved) memory_.emplace(std::move(m.first), std::move(m.second));
            return 0;
        }
        forgetAssetLocked(from);
        forgetAssetLocked(to);
    }
    diskOperations_.fetch_add(1, std::memory_order_relaxed);
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int Files::makeFolderAt(const std::string& path, unsigned mode) {
    {
        std::lock_guard<std::mutex> lock(storeMutex_);
        std::string key;
        bool slash;
        if (memoryKeyLocked(path, &key, &slash)) {
            // Files count too, so makeFoldersAt asks afterwards whether it is a folder.
            if (memory_.count(key)) return EEXIST;
            if (int error = memoryParentLocked(key)) return error;
            MemoryEntry entry;
            entry.folder = true;
            entry.mode = mode;
            entry.serial = ++memorySerials_;
            entry.written = ++memoryWrites_;
            memory_.emplace(key, std::move(entry));
            return 0;
        }
    }
    diskOperations_.fetch_add(1, std::memory_order_relaxed);
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

bool Files::makeFoldersAt(const std::string& path) {
    std::string key;
    size_t rootSize = 0;
    bool inMemory;
    {
        // makeFolderAt and isFolderAt take this lock themselves, so it is released before the
        // loop.
        std::lock_guard<std::mutex> lock(storeMutex_);
        bool slash;
        inMemory = memoryKeyLocked(path, &key, &slash);
        rootSize = memoryRoot_.size();
    }
    if (!inMemory) {
        diskOperations_.fetch_add(1, std::memory_order_relaxed);
        std::error_code error;
        // The return value is false for folders that already exist, so the error code decides.
        std::filesystem::create_directories(path, error);
        return !error;
    }
    // Each folder below the memory folder's own, outermost first.
    for (size_t end = rootSize; end < key.size();) {
        // With the root "/m" and key "/m/a/b" the parts are "/m/a" and "/m/a/b"; the last search
        // finds no slash and min turns npos into the key's size.
        end = std::min(key.find('/', end + 1), key.size());
        const std::string part = key.substr(0, end);
        const int error = makeFolderAt(part);
        // It may have been there before, or another thread may have just made it; a file in its
        // place is a failure.
        if (error && !(error == EEXIST && isFolderAt(part))) return false;
    }
    return true;
}

// An empty source counts as no source, in memory and on the disk alike. When a copy fails midway
// the target is removed, but an existing target refused through kExclusive is left as it was.
Files::CopyResult Files::copyFileAt(const std::string& source, const std::string& to, unsigned flags,
                                    struct stat* sourceEntry, struct stat* copyEntry) {
    bool throughMemory;
    {
        std::lock_guard<std::mutex> lock(storeMutex_);
        std::string key;
        bool slash;
        throughMemory = memoryKeyLocked(source, &key, &slash) || memoryKeyLocked(to, &key, &slash) ||
                        underFixedAssetsLocked(source);
    }
    struct stat from;
    if (throughMemory) {
        // The bytes once in memory, shared by the copy where it lies in memory too.
        std::shared_ptr<const std::string> bytes = sharedFile(source, &from);
        if (!bytes || bytes->empty()) return CopyResult::kNoSource;
        if (sourceEntry) *sourceEntry = from;
        {
            std::lock_guard<std::mutex> lock(storeMutex_);
            std::string key;
            bool slash;
            if (memoryKeyLocked(to, &key, &slash)) {
                const int error = memoryPutLocked(key, slash, bytes, 0666, flags & kExclusive);
                if (error) return error == EEXIST ? CopyResult::kTargetExists : CopyResult::kFailed;
                if (copyEntry) memoryStatLocked(key, false, copyEntry);
                return CopyResult::kCopied;
            }
        }
        const WriteResult written = writeFileAt(to, *bytes, 0666, flags & kExclusive);
        if (written == WriteResult::kNotOpened)
            return errno == EEXIST ? CopyResult::kTargetExists : CopyResult::kFailed;
        if (written == WriteResult::kWritten && (!copyEntry || statAt(to, copyEntry) == 0)) return CopyResult::kCopied;
        removeAt(to);
        return CopyResult::kFailed;
    }
    // Staging copies every character's files before each battle: one open of each side and
    // a kernel copy, no read of the bytes into the process.
    diskOperations_.fetch_add(1, std::memory_order_relaxed);
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return CopyResult::kNoSource;
    if (::fstat(in, &from) != 0 || !S_ISREG(from.st_mode) || from.st_size == 0) {
        ::close(in);
        return CopyResult::kNoSource;
    }
    if (sourceEntry) *sourceEntry = from;
    const int open = O_WRONLY | O_CREAT | O_CLOEXEC | ((flags & kExclusive) ? O_EXCL : O_TRUNC);
    const int out = ::open(to.c_str(), open, 0666);
    if (out < 0) {
        // Read before close, which may change errno.
        const bool exists = errno == EEXIST;
        ::close(in);
        return exists ? CopyResult::kTargetExists : CopyResult::kFailed;
    }
    bool copiedAny = false;
    // copiedAny turns a source that yielded no byte, perhaps emptied since the fstat, into a
    // failure.
    bool ok = copyRest(in, out, &copiedAny, (flags & kExclusive) ? from.st_size : -1) && copiedAny;
    ok = ok && (!copyEntry || ::fstat(out, copyEntry) == 0);
    ::close(in);
    // close stands first so that it runs even when an earlier step failed.
    ok = ::close(out) == 0 && ok;
    // Nothing half copied stays behind to be read as the whole file.
    if (ok) return CopyResult::kCopied;
    ::unlink(to.c_str());
    return CopyResult::kFailed;
}

std::vector<FileLookup> Files::lookups() {
    std::vector<FileLookup> out;
    // Built from the journal, so it lists lookups made while that was recording; empty and
    // absolute names return from resolve before the record.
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
    // The same lock order as in setAssetRoot. The counters for serials, writes and disk operations
    // run on, so entries made after a reset carry new serials.
    std::lock_guard<std::mutex> store(storeMutex_);
    memoryRoot_.clear();
    memory_.clear();
    fixed_ = false;
    fixedRoot_.clear();
    fixedLimit_ = kFixedAssetBytes;
    fixedHeld_ = 0;
    remembered_.clear();
}

}  // namespace engine
