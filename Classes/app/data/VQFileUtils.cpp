/*
 * Reads, writes, copies and removes files through the shared file layer, with two stronger
 * guarantees built on top. Atomic saves write a temporary file next to the target, sync it and
 * rename it over the target. Staging copies go through replaceWithCopy, which consults a
 * mutex-guarded ledger of earlier copies and skips one whose source and destination both look
 * unchanged. The other writers and deleteFile drop the ledger entry of the path they touch, so a
 * later replaceWithCopy does not rely on an outdated record.
 */
#include "app/data/VQFileUtils.h"

#include <errno.h>
#include <fcntl.h>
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

// Loops because write may take only part of the bytes: of 100 bytes, a first call may take 60 and
// the next gets the remaining 40. A call interrupted by a signal is repeated; a result of 0 counts
// as failure, which keeps the loop from spinning.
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

// The change time matters beside the modification time: a program can set the latter back after a
// rewrite, but doing so moves the change time. Device and inode catch a different file put at the
// same path.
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
    // Guards both the switch and the map; the helpers below take it for short steps and never hold
    // it during a file operation.
    std::mutex mutex;
    bool on = false;
    std::unordered_map<std::string, KeptCopy> copies;
};

// Made on first use and never freed, so the pointer held by the test reset stays valid for the
// whole process.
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

// Through the file layer: a memory file or a remembered asset answers without a system call.
// A link is followed only where asked (the source, resolved from the asset pack), never at
// the copy's path, where a planted link must not pass for the copy.
bool identityAt(const std::string& path, FileIdentity* out, bool followLinks) {
    struct stat st;
    // A folder, a device or an unfollowed link is not a regular file and so has no identity here,
    // which makes keptCopy answer kOther.
    if (engine::Files::shared().statAt(path, &st, followLinks) != 0 || !S_ISREG(st.st_mode)) return false;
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
        // The entry is copied out under the lock and compared after it is released, so other
        // threads do not wait for the file look-ups below.
        std::lock_guard<std::mutex> lock(ledger.mutex);
        if (!ledger.on) return Kept::kNone;
        auto it = ledger.copies.find(to);
        if (it == ledger.copies.end()) return Kept::kNone;
        if (it->second.source != source) return Kept::kOther;
        kept = it->second;
    }
    FileIdentity from;
    FileIdentity staged;
    // The source is looked at first; when it has changed, the destination need not be looked at.
    return identityAt(source, &from, true) && sameIdentity(from, kept.from) && identityAt(to, &staged, false) &&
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
    // The switch is tested again under the lock, since it may have been turned off after
    // replaceWithCopy asked copyLedgerOn.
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
    // The result is not passed on: the path is returned even when the folder could not be made.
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
    // The backslash is tried only when there is no '/', so "a/b\c.png" gives "b\c.png". A path
    // ending in '/' gives an empty name.
    if (pos == std::string::npos) pos = path.rfind('\\');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

bool VQFileUtils::createDirectory(const std::string& path) {
    // Mostly asked of a folder that is there already (every writablePathForApp): look first.
    engine::Files& files = engine::Files::shared();
    struct stat st;
    // Something other than a folder at the path answers false without trying to make one.
    if (files.statAt(path, &st) == 0) return S_ISDIR(st.st_mode);
    const int error = files.makeFolderAt(path, 0755);
    // EEXIST covers a folder made by someone else between the look and this call; the second look
    // rejects a plain file that appeared there.
    return error == 0 || (error == EEXIST && files.isFolderAt(path));
}

bool VQFileUtils::makeNewDirectory(const std::string& path) {
    return engine::Files::shared().makeFolderAt(path, 0755) == 0;
}

bool VQFileUtils::deleteFile(const std::string& path) {
    // Forgotten whether or not the removal works; at worst the next replaceWithCopy copies once
    // more.
    forgetCopy(path);
    return engine::Files::shared().removeAt(path) == 0;
}

bool VQFileUtils::writeData(const std::string& path, const void* bytes, size_t length) {
    engine::Files& files = engine::Files::shared();
    const auto written = files.writeFileAt(
        path, std::string_view(static_cast<const char*>(bytes), length), 0666, engine::Files::kTruncate);
    // A file that was not opened still has its old bytes, so its ledger entry stays. A write that
    // failed later has already changed the file, so the two calls below run for it too.
    if (written == engine::Files::WriteResult::kNotOpened) return false;
    files.noteWritten(path);
    forgetCopy(path);
    return written == engine::Files::WriteResult::kWritten;
}

bool VQFileUtils::writeFileAtomically(const std::string& path, const std::string& bytes, unsigned mode) {
    return writeFilesAtomically({{path, std::string_view(bytes)}}, mode)[0];
}

std::vector<bool> VQFileUtils::writeFilesAtomically(
    const std::vector<std::pair<std::string, std::string_view>>& files, unsigned mode) {
    struct Pending {
        std::string temp;
        int fd = -1;
        bool inMemory = false;
        bool ok = false;
    };
    engine::Files& fileLayer = engine::Files::shared();
    std::vector<Pending> pending(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        Pending& p = pending[i];
        // The temporary file sits in the target's own folder, because a rename is atomic only
        // within one file system.
        p.temp = files[i].first + ".tmp";
        if (fileLayer.inMemoryFolder(p.temp)) {
            // Nothing to flush or to start writing back: the whole write happens here.
            const auto written = fileLayer.writeFileAt(p.temp, files[i].second, mode, engine::Files::kApplyMode,
                                                       files[i].first);
            // Set even when the write failed after opening, so the second pass still removes the
            // temporary file. A file not opened keeps fd -1 and inMemory false, and the second
            // pass skips it with the result false.
            p.inMemory = written != engine::Files::WriteResult::kNotOpened;
            p.ok = written == engine::Files::WriteResult::kWritten;
            if (!p.inMemory) engine::Log::error(kLogTag, "cannot create " + p.temp);
            continue;
        }
        p.fd = ::open(p.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
        if (p.fd < 0) {
            engine::Log::error(kLogTag, "cannot create " + p.temp);
            continue;
        }
        // A temporary file left by an earlier crash keeps its old mode; set ours.
        p.ok = ::fchmod(p.fd, static_cast<mode_t>(mode)) == 0 &&
               writeAll(p.fd, files[i].second.data(), files[i].second.size());
        // Only starts the writeback and waits for nothing, so its result is not checked.
        // Durability comes from syncToDisk in the second pass.
        if (p.ok) ::sync_file_range(p.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    std::vector<bool> results(files.size(), false);
    for (size_t i = 0; i < files.size(); ++i) {
        Pending& p = pending[i];
        if (p.fd < 0 && !p.inMemory) continue;
        bool ok = p.ok;
        if (!p.inMemory) {
            // The sync must come before the rename. Otherwise a power loss could leave the target
            // name on a file whose bytes never reached the disk.
            ok = ok && fileLayer.syncToDisk(p.fd, files[i].first);
            // close stands first in the expression so the descriptor is released even when an
            // earlier step failed.
            ok = ::close(p.fd) == 0 && ok;
        }
        // Skips the cleanup below too, so the temporary file stays; the result keeps its initial
        // false.
        if (ok && killBeforeRename() && killBeforeRename()(files[i].first)) continue;
        ok = ok && fileLayer.renameAt(p.temp, files[i].first) == 0;
        if (!ok) {
            fileLayer.removeAt(p.temp);
            engine::Log::error(kLogTag, "save failed, previous file kept: " + files[i].first);
        }
        if (ok) fileLayer.noteWritten(files[i].first);
        if (ok) forgetCopy(files[i].first);
        results[i] = ok;
    }
    return results;
}

void VQFileUtils::setKillBeforeRenameForTests(std::function<bool(const std::string& path)> hook) {
    static bool registered = false;
    // Registers the reset once, however often a test sets a hook.
    if (!registered) {
        registered = true;
        engine::registerTestReset("VQFileUtils", [] { killBeforeRename() = nullptr; });
    }
    killBeforeRename() = std::move(hook);
}

bool VQFileUtils::copyFiles(const std::string& from, const std::string& to) {
    engine::Files& files = engine::Files::shared();
    const std::string source = files.resolve(from);
    if (!engine::Files::isAbsolutePath(source)) return false;  // never the working directory
    const bool ok = files.copyFileAt(source, to, engine::Files::kTruncate) == engine::Files::CopyResult::kCopied;
    if (ok) files.noteWritten(to);
    // Dropped on failure as well, because the truncating copy may already have emptied the
    // destination.
    forgetCopy(to);
    return ok;
}

bool VQFileUtils::replaceWithCopy(const std::string& from, const std::string& to) {
    engine::Files& files = engine::Files::shared();
    const std::string source = files.resolve(from);
    // Never the working directory, and never the destination itself, which goes first.
    const bool found = engine::Files::isAbsolutePath(source) && source != to;
    const Kept kept = found ? keptCopy(source, to) : Kept::kNone;
    // The only path that touches nothing: both files still match what was recorded at the last
    // copy.
    if (kept == Kept::kCurrent) return true;
    // A new file, never one written through: what was there is removed only when there is one.
    if (kept == Kept::kOther) files.removeAt(to);
    // Read once, so that both copy attempts and keepCopy agree on whether staged is filled in.
    const bool remembered = copyLedgerOn();
    struct stat st;
    struct stat staged;
    using Copy = engine::Files::CopyResult;
    Copy copied = found ? files.copyFileAt(source, to, engine::Files::kExclusive, &st, remembered ? &staged : nullptr)
                        : Copy::kNoSource;
    // Something not in the ledger was at the destination. It is removed and the copy tried once
    // more; a second refusal is reported as failure.
    if (copied == Copy::kTargetExists) {
        files.removeAt(to);
        copied = files.copyFileAt(source, to, engine::Files::kExclusive, &st, remembered ? &staged : nullptr);
    }
    if (copied == Copy::kNoSource) files.removeAt(to);
    if (copied != Copy::kCopied) {
        forgetCopy(to);
        return false;
    }
    files.noteWritten(to);
    // Records the identities handed back by the copy itself, not ones looked up afterwards, so a
    // change made to either file in between shows up at the next comparison.
    if (remembered) keepCopy(source, st, to, staged);
    return true;
}

void VQFileUtils::setRepeatedCopiesSkipped(bool skipped) {
    CopyLedger& ledger = copyLedger();
    std::lock_guard<std::mutex> lock(ledger.mutex);
    ledger.on = skipped;
    // Cleared when turned on as well as off, so a copy recorded in an earlier period is never
    // taken as current.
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
