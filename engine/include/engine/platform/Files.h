#pragma once

#include <mutex>
#include <string>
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

    // The resolutions recorded in the journal, in order.
    static std::vector<FileLookup> lookups();

    void resetForTests();

private:
    Files();
    std::string resolveLocked(const std::string& name) const;

    mutable std::mutex mutex_;
    std::string writable_;
    std::string assets_;
    std::vector<std::string> searchPaths_;
    std::vector<std::string> resolution_;
    std::unordered_map<std::string, std::string> cache_;
    std::string unsynced_;
    bool cacheMisses_ = false;
    std::unordered_set<std::string> misses_;
};

}  // namespace engine
