#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Unpacks a downloaded zip archive into a folder, entry by entry, in reads of 8192 bytes
// written straight to file, so nothing of an archive is held in memory.
//
// The archive is outside input: a first pass over its central directory checks every entry
// before a byte is written. Refused, failing the whole archive: a name that is not a plain
// relative name once one leading "/" is dropped (isSafeRelativeName), a name of 512 bytes
// or more, a stored name length beyond its text (an embedded NUL), a symbolic link, and
// more entries or bytes than the limits allow. Writes stay inside the folder: directories
// are made one component at a time and an existing symbolic link or file on the way fails,
// files are opened without following links. A read error, a CRC mismatch or a failed write
// or close fails the archive; the incomplete file is removed. No entries: done.
// Any thread; the cancel flag is checked between reads.
class ZipUnpacker {
public:
    static constexpr size_t kReadSize = 8192;
    static constexpr size_t kNameBufferSize = 512;  // a name must fit with its terminator

    struct Limits {
        uint64_t maxEntries = 200000;
        uint64_t maxTotalBytes = 8ull << 30;  // the declared sizes of all entries together
    };

    struct Result {
        bool ok = false;
        bool cancelled = false;
        uint64_t files = 0;        // regular files written
        uint64_t directories = 0;  // directory entries made
        std::string error;         // why it failed, naming the entry where there is one
    };

    static Result unpack(const std::string& archivePath, const std::string& folder,
                         const std::atomic<bool>* cancel = nullptr);
    static Result unpack(const std::string& archivePath, const std::string& folder,
                         const std::atomic<bool>* cancel, const Limits& limits);
};
