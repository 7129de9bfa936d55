#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// One name resolution as the journal recorded it ("files" / "resolve").
struct FileLookup {
    std::string name;
    std::string path;  // the full path found, or the name unchanged
    bool found = false;
};

// Where files live and how a name becomes a path. A relative name is looked up in
// each search path, then in the packaged-asset root (always last); inside each of
// those, the resolution order is tried in turn. A name that resolves nowhere is
// answered unchanged and is never opened relative to the working directory.
// Safe from any thread.
class Files {
public:
    static Files& shared();

    // The per-install writable folder; always ends in "/".
    std::string writablePath() const;
    // The packaged assets, searched after the search paths; "" means none. Ends in "/".
    std::string assetRoot() const;
    // As set, with a "/" appended to each entry; relative entries are under the asset root.
    std::vector<std::string> searchPaths() const;
    // As set, with "" appended when missing.
    std::vector<std::string> resolutionOrder() const;

    static bool isAbsolutePath(const std::string& path);
    // The full path of the first existing candidate, or the name unchanged. An
    // absolute name is answered as it is. Hits are cached until purgeCache().
    std::string resolve(const std::string& name);
    // A regular file at the path; a relative path is resolved first.
    bool exists(const std::string& path);
    // The bytes of a resolved name; false (and out empty) when missing or unreadable.
    bool readBytes(const std::string& name, std::string& out);
    // The bytes of a resolved name, or "" when missing or unreadable.
    std::string readBytes(const std::string& name);

    // Each setter clears the resolution cache.
    void setWritablePath(const std::string& path);
    void setAssetRoot(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    void setResolutionOrder(const std::vector<std::string>& order);
    // Forgets every cached resolution (recorded as "files" / "purge").
    void purgeCache();
    // With the switch on, a name found nowhere is remembered as missing too (the battle
    // simulator's fixed asset pack, where sounds and pictures not shipped are asked for
    // every frame). Off by default: elsewhere files appear beside the file layer (downloads,
    // unpacked archives) and a miss is looked up again each time. Turning it off or any
    // setter above forgets the misses; noteWritten forgets those the written file answers.
    void setMissesCached(bool cached);
    // Every writer of the file layer calls this after creating or replacing path.
    void noteWritten(const std::string& path);

    // Writes bytes to "<path>.tmp" (a stale one is removed first), flushes it to disk
    // and renames it over path. False (old file untouched) when the open, a write, the sync,
    // the close or the rename fails. mode applies to the new file (0600 for secrets).
    static bool writeAtomically(const std::string& path, const std::string& bytes, unsigned mode = 0644);

    // A throwaway folder whose files need not survive a crash (the battle simulator's data
    // folder): writes inside it skip the flush to disk. "" (the default) syncs everything.
    void setUnsyncedFolder(const std::string& folder);
    std::string unsyncedFolder() const;
    // Flushes fd, the open file at path, to disk unless path lies inside the unsynced folder;
    // false when the flush fails. Every writer that syncs goes through here (recorded as
    // "files" / "sync" with the path and flushed "1" or "0").
    bool syncToDisk(int fd, const std::string& path) const;

    // A folder held in the process's memory instead of on the disk (the battle simulator's
    // throwaway data folder, which nothing outside the process reads): every operation below
    // on a path inside it, and everything above that reaches one (resolution, exists, reads,
    // atomic writes), is served from memory with the answers the disk would give, folders
    // included (a write into a missing folder fails, a second mkdir answers EEXIST, an
    // exclusive create of an existing file fails, a removal of a missing file fails), and
    // nothing inside it needs a flush. The folder (absolute, not "/") counts as there and
    // empty; setting one (or "", the default: everything on the disk) forgets what the
    // previous one held.
    // Memory files have no links, and their mode is the one asked for (no umask).
    void setMemoryFolder(const std::string& folder);
    std::string memoryFolder() const;
    bool inMemoryFolder(const std::string& path) const;

    // With the switch on, the packaged assets are taken as fixed for the run (the battle
    // simulator's): what a stat answered for a path under the asset root is remembered, and
    // so are the bytes of the files read or copied from there, up to byteLimit in all (later
    // reads go to the disk again), so repeated resolutions, exists, reads and staging copies
    // cost no system call. A write through the file layer under the root forgets that path.
    // Off by default: elsewhere the pack is replaced by downloads beside the file layer.
    // Switching (either way) forgets everything remembered.
    static constexpr size_t kFixedAssetBytes = size_t(64) << 20;
    void setAssetPackFixed(bool fixed, size_t byteLimit = kFixedAssetBytes);
    bool assetPackFixed() const;
    // The bytes of asset files held now.
    size_t rememberedAssetBytes() const;

    // ===== Raw operations on full paths (relative ones act on the working directory)
    // Every reader and writer of the file layer uses these instead of the system calls, so
    // they route by path: memory inside the memory folder, remembered answers for the fixed
    // asset pack, the disk elsewhere. Answers are the system's: 0 or an errno value.
    // The entry at path (as stat, or lstat without followLinks). Memory entries answer a
    // device of their own, a serial as inode, and a write count as modification and change
    // times, so a rewrite never looks unchanged.
    int statAt(const std::string& path, struct stat* out, bool followLinks = true);
    bool isRegularFileAt(const std::string& path);
    bool isFolderAt(const std::string& path);
    // The bytes of the regular file at path; false (out empty) when missing or unreadable.
    bool readFileAt(const std::string& path, std::string& out);
    // The same bytes shared where memory already holds them (a memory file, a remembered
    // asset); null when missing or unreadable.
    std::shared_ptr<const std::string> sharedFileAt(const std::string& path);
    enum WriteFlags : unsigned {
        kTruncate = 0,       // create or write over an existing file
        kExclusive = 1,      // fail with EEXIST on an existing entry (O_EXCL)
        kApplyMode = 2,      // mode also applies to an existing file, umask aside (fchmod)
    };
    enum class WriteResult { kWritten, kNotOpened, kFailed };
    // Creates or truncates the file and writes the bytes; with syncAs non-empty, flushes it
    // as syncToDisk(fd, syncAs) would. kNotOpened leaves the disk as it was; kFailed may leave
    // a partial file on the disk (in memory a failed write changes nothing). errno tells why.
    WriteResult writeFileAt(const std::string& path, std::string_view bytes, unsigned mode, unsigned flags,
                            const std::string& syncAs = std::string());
    // A file or an empty folder removed, as remove(3).
    int removeAt(const std::string& path);
    // As rename(2); between the memory folder and the disk it answers EXDEV.
    int renameAt(const std::string& from, const std::string& to);
    // One folder, as mkdir(2).
    int makeFolderAt(const std::string& path, unsigned mode = 0755);
    // The folder and every missing parent; true when it is there afterwards.
    bool makeFoldersAt(const std::string& path);
    enum class CopyResult { kCopied, kNoSource, kTargetExists, kFailed };
    // Copies the regular, non-empty file at source to a file at to, created with mode 0666
    // (kExclusive: a new one, else truncated), up to the size the source had when opened.
    // A failed copy leaves nothing at to. Fills the entries of both sides as copied (either
    // may be null). Between the disk and the disk the kernel copies; into memory the bytes of
    // a memory file or remembered asset are shared, not copied.
    CopyResult copyFileAt(const std::string& source, const std::string& to, unsigned flags,
                          struct stat* sourceEntry = nullptr, struct stat* copyEntry = nullptr);
    // Stats, opens, removals, renames and folder creations these sent to the disk (tests).
    uint64_t diskOperations() const { return diskOperations_.load(std::memory_order_relaxed); }

    // The resolutions recorded in the journal, in order.
    static std::vector<FileLookup> lookups();

    void resetForTests();

private:
    Files();
    std::string resolveLocked(const std::string& name);

    // A file or folder of the memory folder.
    struct MemoryEntry {
        bool folder = false;
        std::shared_ptr<const std::string> bytes;
        unsigned mode = 0;
        uint64_t serial = 0;
        uint64_t written = 0;
    };
    // What a stat and a read of an asset answered.
    struct RememberedAsset {
        int error = 0;
        struct stat st = {};
        std::shared_ptr<const std::string> bytes;
    };
    // The memory key of path (the path without repeated, trailing or "." parts, ".." taken
    // back) when it lies inside the memory folder; *slash tells a trailing "/".
    bool memoryKeyLocked(const std::string& path, std::string* key, bool* slash) const;
    bool underFixedAssetsLocked(const std::string& path) const;
    int memoryStatLocked(const std::string& key, bool slash, struct stat* out) const;
    int memoryParentLocked(const std::string& key) const;
    int memoryPutLocked(const std::string& key, bool slash, std::shared_ptr<const std::string> bytes,
                        unsigned mode, unsigned flags);
    void rememberBytesLocked(const std::string& path, const struct stat& st, const std::string& bytes,
                             std::shared_ptr<const std::string>* shared);
    void forgetAssetLocked(const std::string& path);
    // What memory holds for a read of path. True when that answers it (bytes null: unreadable);
    // false when the disk must be read (known: st is the remembered stat; remember: keep it).
    struct HeldBytes {
        std::shared_ptr<const std::string> bytes;
        struct stat st = {};
        bool known = false;
        bool remember = false;
    };
    bool heldBytesLocked(const std::string& path, HeldBytes* held) const;
    std::shared_ptr<const std::string> sharedFile(const std::string& path, struct stat* st);
    void noteSync(const std::string& path, bool flushed) const;

    mutable std::mutex mutex_;
    std::string writable_;
    std::string assets_;
    std::vector<std::string> searchPaths_;
    std::vector<std::string> resolution_;
    std::unordered_map<std::string, std::string> cache_;
    std::string unsynced_;
    bool cacheMisses_ = false;
    std::unordered_set<std::string> misses_;

    // The memory folder and the fixed pack's answers; taken after mutex_ where both are.
    mutable std::mutex storeMutex_;
    std::string memoryRoot_;  // a memory key; "" for none
    std::map<std::string, MemoryEntry> memory_;
    uint64_t memoryWrites_ = 0;
    uint64_t memorySerials_ = 0;
    bool fixed_ = false;
    std::string fixedRoot_;  // the asset root while the pack is fixed, else ""
    size_t fixedLimit_ = kFixedAssetBytes;
    size_t fixedHeld_ = 0;
    std::unordered_map<std::string, RememberedAsset> remembered_;
    std::atomic<uint64_t> diskOperations_{0};
};

}  // namespace engine
