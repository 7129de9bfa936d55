#include "app/data/VQFileUtils.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/testing/EngineTestEnv.h"

namespace {

const char* const kLogTag = "VQFileUtils";

std::function<bool(const std::string&)>& killBeforeRename() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// What tells that a file still holds the bytes it held when it was looked at.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified = {};
    struct timespec changed = {};
};

FileIdentity identityOf(const struct stat& st) {
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool sameIdentity(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && sameTime(a.modified, b.modified) &&
           sameTime(a.changed, b.changed);
}

struct KeptCopy {
    std::string source;
    FileIdentity from;
    FileIdentity to;
};

// The copies replaceWithCopy made while repeated copies are skipped, by destination.
struct CopyLedger {
    std::mutex mutex;
    bool on = false;
    std::unordered_map<std::string, KeptCopy> copies;
};

CopyLedger& copyLedger() {
    static CopyLedger* ledger = [] {
        auto* l = new CopyLedger();
        engine::registerTestReset("VQFileUtils copies", [l] {
            std::lock_guard<std::mutex> lock(l->mutex);
            l->on = false;
            l->copies.clear();
        });
        return l;
    }();
    return *ledger;
}

bool identityAt(const std::string& path, FileIdentity* out) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *out = identityOf(st);
    return true;
}

enum class Kept { kNone, kOther, kCurrent };

// kCurrent when the destination still holds the copy of this unchanged source; kOther when
// it was copied from something else (and is most likely still there).
Kept keptCopy(const std::string& source, const std::string& to) {
    CopyLedger& ledger = copyLedger();
    KeptCopy kept;
    {
        std::lock_guard<std::mutex> lock(ledger.mutex);
        if (!ledger.on) return Kept::kNone;
        auto it = ledger.copies.find(to);
        if (it == ledger.copies.end()) return Kept::kNone;
        if (it->second.source != source) return Kept::kOther;
        kept = it->second;
    }
    FileIdentity from;
    FileIdentity staged;
    return identityAt(source, &from) && sameIdentity(from, kept.from) && identityAt(to, &staged) &&
                   sameIdentity(staged, kept.to)
               ? Kept::kCurrent
               : Kept::kOther;
}

bool copyLedgerOn() {
    CopyLedger& ledger = copyLedger();
    std::lock_guard<std::mutex> lock(ledger.mutex);
    return ledger.on;
}

void keepCopy(const std::string& source, const struct stat& from, const std::string& to, const struct stat& staged) {
    CopyLedger& ledger = copyLedger();
    std::lock_guard<std::mutex> lock(ledger.mutex);
    if (ledger.on) ledger.copies[to] = KeptCopy{source, identityOf(from), identityOf(staged)};
}

void forgetCopy(const std::string& to) {
    CopyLedger& ledger = copyLedger();
    std::lock_guard<std::mutex> lock(ledger.mutex);
    ledger.copies.erase(to);
}

}  // namespace

VQFileUtils* VQFileUtils::create() { return engine::createWith<VQFileUtils>(); }

std::string VQFileUtils::writablePathForUser() { return engine::Files::shared().writablePath(); }

std::string VQFileUtils::writablePathForApp() {
    const std::string path = writablePathForUser() + "AppData/";
    createDirectory(path);
    return path;
}

std::string VQFileUtils::writablePathForAppDebug() {
    const std::string path = writablePathForUser() + "AppDataDebug/";
    createDirectory(path);
    return path;
}

std::string VQFileUtils::getFileNameFromPath(const std::string& path) {
    size_t pos = path.rfind('/');
    if (pos == std::string::npos) pos = path.rfind('\\');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

bool VQFileUtils::createDirectory(const std::string& path) {
    // Mostly asked of a folder that is there already (every writablePathForApp): look first.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool VQFileUtils::makeNewDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }

bool VQFileUtils::deleteFile(const std::string& path) {
    forgetCopy(path);
    return std::remove(path.c_str()) == 0;
}

bool VQFileUtils::writeData(const std::string& path, const void* bytes, size_t length) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = length == 0 || std::fwrite(bytes, 1, length, file) == length;
    const bool closed = std::fclose(file) == 0;
    engine::Files::shared().noteWritten(path);
    forgetCopy(path);
    return written && closed;
}

bool VQFileUtils::writeFileAtomically(const std::string& path, const std::string& bytes, unsigned mode) {
    return writeFilesAtomically({{path, std::string_view(bytes)}}, mode)[0];
}

std::vector<bool> VQFileUtils::writeFilesAtomically(
    const std::vector<std::pair<std::string, std::string_view>>& files, unsigned mode) {
    struct Pending {
        std::string temp;
        int fd = -1;
        bool ok = false;
    };
    std::vector<Pending> pending(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        Pending& p = pending[i];
        p.temp = files[i].first + ".tmp";
        p.fd = ::open(p.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
        if (p.fd < 0) {
            engine::Log::error(kLogTag, "cannot create " + p.temp);
            continue;
        }
        // A temporary file left by an earlier crash keeps its old mode; set ours.
        p.ok = ::fchmod(p.fd, static_cast<mode_t>(mode)) == 0 &&
               writeAll(p.fd, files[i].second.data(), files[i].second.size());
        if (p.ok) ::sync_file_range(p.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    std::vector<bool> results(files.size(), false);
    for (size_t i = 0; i < files.size(); ++i) {
        Pending& p = pending[i];
        if (p.fd < 0) continue;
        bool ok = p.ok && engine::Files::shared().syncToDisk(p.fd, files[i].first);
        ok = ::close(p.fd) == 0 && ok;
        if (ok && killBeforeRename() && killBeforeRename()(files[i].first)) continue;
        ok = ok && ::rename(p.temp.c_str(), files[i].first.c_str()) == 0;
        if (!ok) {
            ::unlink(p.temp.c_str());
            engine::Log::error(kLogTag, "save failed, previous file kept: " + files[i].first);
        }
        if (ok) engine::Files::shared().noteWritten(files[i].first);
        if (ok) forgetCopy(files[i].first);
        results[i] = ok;
    }
    return results;
}

void VQFileUtils::setKillBeforeRenameForTests(std::function<bool(const std::string& path)> hook) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::registerTestReset("VQFileUtils", [] { killBeforeRename() = nullptr; });
    }
    killBeforeRename() = std::move(hook);
}

namespace {

// The rest of the source into the destination, in the kernel where it can (sendfile
// crosses file systems, as from the asset pack to a tmpfs staging folder); plain reads and
// writes where it is not offered between these two files. False on any error. With a size
// (the source's when it was opened, else -1) the copy ends once that much is copied.
bool copyRest(int in, int out, bool* copiedAny, off_t size) {
    bool inKernel = true;
    char buf[64 * 1024];
    off_t copied = 0;
    for (;;) {
        if (size > 0 && copied >= size) return true;
        ssize_t n;
        if (inKernel) {
            n = ::sendfile(out, in, nullptr, 1 << 30);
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

// The resolved source opened for a copy: a regular file with bytes in it, or -1.
int openCopySource(const std::string& source, struct stat* st) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return -1;
    if (::fstat(in, st) != 0 || !S_ISREG(st->st_mode) || st->st_size == 0) {
        ::close(in);
        return -1;
    }
    return in;
}

}  // namespace

bool VQFileUtils::copyFiles(const std::string& from, const std::string& to) {
    // Staging copies every character's files before each battle: one open of each side and
    // a kernel copy, no read of the bytes into the process.
    const std::string source = engine::Files::shared().resolve(from);
    if (!engine::Files::isAbsolutePath(source)) return false;  // never the working directory
    struct stat st;
    const int in = openCopySource(source, &st);
    if (in < 0) return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool copiedAny = false;
    bool ok = copyRest(in, out, &copiedAny, -1) && copiedAny;
    ::close(in);
    ok = ::close(out) == 0 && ok;
    // Nothing half copied stays behind to be read as the whole file.
    if (!ok) ::unlink(to.c_str());
    else engine::Files::shared().noteWritten(to);
    forgetCopy(to);
    return ok;
}

bool VQFileUtils::replaceWithCopy(const std::string& from, const std::string& to) {
    const std::string source = engine::Files::shared().resolve(from);
    // Never the working directory, and never the destination itself, which goes first.
    const bool found = engine::Files::isAbsolutePath(source) && source != to;
    const Kept kept = found ? keptCopy(source, to) : Kept::kNone;
    if (kept == Kept::kCurrent) return true;
    struct stat st;
    const int in = found ? openCopySource(source, &st) : -1;
    if (in < 0) {
        std::remove(to.c_str());
        forgetCopy(to);
        return false;
    }
    // A new file, never one written through: what was there is removed only when there is one.
    if (kept == Kept::kOther) std::remove(to.c_str());
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0 && errno == EEXIST) {
        std::remove(to.c_str());
        out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (out < 0) {
        ::close(in);
        forgetCopy(to);
        return false;
    }
    bool copiedAny = false;
    bool ok = copyRest(in, out, &copiedAny, st.st_size) && copiedAny;
    const bool remembered = copyLedgerOn();
    struct stat staged;
    ok = ok && (!remembered || ::fstat(out, &staged) == 0);
    ::close(in);
    ok = ::close(out) == 0 && ok;
    if (ok) {
        engine::Files::shared().noteWritten(to);
        if (remembered) keepCopy(source, st, to, staged);
    } else {
        ::unlink(to.c_str());
        forgetCopy(to);
    }
    return ok;
}

void VQFileUtils::setRepeatedCopiesSkipped(bool skipped) {
    CopyLedger& ledger = copyLedger();
    std::lock_guard<std::mutex> lock(ledger.mutex);
    ledger.on = skipped;
    ledger.copies.clear();
}

void VQFileUtils::forgetCopies() {
    CopyLedger& ledger = copyLedger();
    std::lock_guard<std::mutex> lock(ledger.mutex);
    ledger.copies.clear();
}

bool VQFileUtils::isDownloadFilesExist() {
    engine::Files& files = engine::Files::shared();
    for (const char* name :
         {"images/character_skin/base/10011.png", "ccbi/tutorial/BattleTutoLayer.ccbi", "sounds/mapping.plist"})
        if (!files.exists(name)) return false;
    return true;
}
