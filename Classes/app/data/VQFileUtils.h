#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/RefObject.h"

// Where the game keeps its files, and small file operations. Every operation is static,
// so callers may also use a short-lived instance as the data store's copiers do. Each goes
// through the file layer's raw operations (engine::Files::statAt, writeFileAt, copyFileAt and
// the like), so inside the file layer's memory folder (the battle simulator's data folder) it
// acts on memory with the answers it gives on the disk, and costs no system call.
class VQFileUtils : public engine::RefObject {
public:
    static VQFileUtils* create();
    virtual bool init() { return true; }

    // The engine's writable path; battle saves, "post.plist" and the screen capture.
    static std::string writablePathForUser();
    // writable path + "AppData/", created on every call (a look-up in the memory folder):
    // downloaded data, first search path.
    static std::string writablePathForApp();
    // writable path + "AppDataDebug/", created on every call.
    static std::string writablePathForAppDebug();

    // The part after the last '/', else after the last backslash, else the whole path.
    static std::string getFileNameFromPath(const std::string& path);
    // One directory, mode 0755; true when made or already there.
    static bool createDirectory(const std::string& path);
    // One directory, mode 0755, without looking first; true only when it was made.
    static bool makeNewDirectory(const std::string& path);
    // True when a file was removed.
    static bool deleteFile(const std::string& path);
    // Creates or truncates the file and writes the bytes; false when it cannot be opened,
    // a write is short or the close fails.
    static bool writeData(const std::string& path, const void* bytes, size_t length);
    // Writes "<path>.tmp" with the mode, syncs it and renames it over the path, so the
    // path holds either the old or the new bytes whatever happens. False (old file
    // untouched, temporary file removed) when any step fails.
    static bool writeFileAtomically(const std::string& path, const std::string& bytes, unsigned mode);
    // The same for several files at once, each on its own (one failure keeps that file's
    // old bytes only): every temporary file is written and its writeback started before
    // the first sync, so the disk takes them together. Answers one result per file.
    static std::vector<bool> writeFilesAtomically(
        const std::vector<std::pair<std::string, std::string_view>>& files, unsigned mode);
    // Tests: asked before each rename of writeFileAtomically; answering true stops the write
    // there as a kill would (the temporary file stays, the path keeps its old bytes, false is
    // answered). Null for none; cleared by the test reset.
    static void setKillBeforeRenameForTests(std::function<bool(const std::string& path)> hook);
    // Reads the whole source through the search paths (packaged assets included) and
    // writes it to the destination; false when nothing could be read or the write failed.
    static bool copyFiles(const std::string& from, const std::string& to);
    // Puts a new file at the destination holding a copy of the source (resolved through
    // the search paths); whatever was there goes first, so nothing of it is left when the
    // copy fails. False when nothing was copied (the destination then holds nothing).
    static bool replaceWithCopy(const std::string& from, const std::string& to);
    // With the switch on, replaceWithCopy leaves a destination alone that still holds what
    // an earlier replaceWithCopy put there from the same source, neither changed since (both
    // compared by device, inode, size, modification and change times; a memory file and a
    // remembered asset of the fixed pack answer these without a system call). For the battle
    // simulator's own data folder, which nothing else writes; off by default, because a file
    // rewritten in place within one tick of the file times would look unchanged. The other
    // writers here and deleteFile forget the copy at their path; switching and forgetCopies()
    // forget every copy (each battle's staging starts from the disk).
    static void setRepeatedCopiesSkipped(bool skipped);
    static void forgetCopies();
    // True when the three files that the asset download ends with resolve to files.
    static bool isDownloadFilesExist();
};
