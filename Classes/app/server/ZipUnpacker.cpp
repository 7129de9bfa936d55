/*
 * Turns an archive into files in two walks over its central directory: the first only checks
 * names, kinds and declared sizes, the second writes. Both read names through readCheckedName, so
 * each name has passed the same checks when it is used for writing. For each file entry the
 * directories are made first, then writeEntry streams the data and removes the file if something
 * fails. A failure during the second walk leaves the earlier entries in the folder, and the counts
 * in the Result tell how many there were.
 */
#include "app/server/ZipUnpacker.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/data/ResourcePaths.h"
#include "engine/platform/Files.h"

namespace {

// Entry names are outside input: shown with anything unprintable escaped.
std::string printable(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        // The quote and the backslash are escaped too, because the messages put names between
        // quotes. A line feed becomes \x0a, while bytes from 0x80 up pass unchanged, which keeps
        // UTF-8 names readable.
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Archives made on Unix keep the file mode in the upper 16 bits of the external attributes;
// 0170000 masks the file type, and 0120000 is the type of a symbolic link.
bool isSymbolicLink(const unz_file_info64& info) { return ((info.external_fa >> 16) & 0170000) == 0120000; }

// The entry's name without one leading "/", when the entry may be written at all.
bool readCheckedName(unzFile zip, unz_file_info64& info, std::string& name, std::string& error) {
    char buffer[ZipUnpacker::kNameBufferSize];
    // This call fetches only the numbers, so the length of the name is known before the name is
    // copied into the fixed buffer.
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        error = "unreadable entry information";
        return false;
    }
    if (info.size_filename >= sizeof buffer) {
        error = "entry name of " + std::to_string(info.size_filename) + " bytes is too long";
        return false;
    }
    if (unzGetCurrentFileInfo64(zip, &info, buffer, sizeof buffer, nullptr, 0, nullptr, 0) != UNZ_OK) {
        error = "unreadable entry information";
        return false;
    }
    buffer[info.size_filename] = '\0';
    const std::string stored(buffer, info.size_filename);
    // For the three bytes "a", NUL, "b" strlen gives 1, not 3. The C file functions would stop at
    // the same place, so the name used on disk would differ from the one checked.
    if (std::strlen(buffer) != info.size_filename) {
        error = "refused entry \"" + printable(stored) + "\": its name holds a NUL";
        return false;
    }
    // Just one slash goes: "/a/b" becomes "a/b", while "//a" reaches the check as "/a".
    name = !stored.empty() && stored[0] == '/' ? stored.substr(1) : stored;
    if (!isSafeRelativeName(name)) {
        error = "refused entry \"" + printable(stored) + "\": not a plain relative name";
        return false;
    }
    if (isSymbolicLink(info)) {
        error = "refused entry \"" + printable(stored) + "\": a symbolic link";
        return false;
    }
    return true;
}

// minizip does not find the end record of an archive that holds nothing else: 22 bytes,
// "PK\5\6" and zero entries.
bool isEmptyArchive(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    // One byte more than the record, so a longer file reads as 23 bytes and does not pass for an
    // empty archive.
    unsigned char record[23];
    const size_t n = std::fread(record, 1, sizeof record, in);
    std::fclose(in);
    // The elements not listed are zero, so the comparison also demands that the other 18 bytes are
    // zero.
    static const unsigned char kEmpty[22] = {'P', 'K', 5, 6};
    return n == 22 && std::memcmp(record, kEmpty, 4) == 0 && std::memcmp(record + 4, kEmpty + 4, 18) == 0;
}

bool isDirectoryName(const std::string& name) { return !name.empty() && name.back() == '/'; }

// Makes one directory; an existing directory is fine, anything else standing there is not.
bool makeDirectory(const std::string& path) {
    // Making first and asking afterwards leaves no gap in which another thread could make the
    // directory and cause a false failure.
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st {};
    // lstat looks at the link itself, so a symbolic link fails here even when it leads to a
    // directory.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the directories of the name's first `count` components below the folder.
bool makeDirectories(const std::string& folder, const std::string& name, size_t end, std::string& error) {
    // end is a byte offset into the name. For "a/b/c.txt" it is 3, the last slash, so the loop
    // makes "a" and then "a/b" below the folder.
    std::string path = folder;
    size_t start = 0;
    while (start < end) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos || slash > end) slash = end;
        const std::string part = name.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".") continue;
        path += part;
        if (!makeDirectory(path)) {
            error = "cannot make the directory \"" + printable(path) + "\"";
            return false;
        }
        path += '/';
    }
    return true;
}

// Closes the archive on each way out of unpack. A failed open leaves the handle null, which the
// destructor has to skip.
class Archive {
public:
    explicit Archive(const std::string& path) : zip_(unzOpen64(path.c_str())) {}
    ~Archive() {
        if (zip_) unzClose(zip_);
    }
    unzFile get() const { return zip_; }

private:
    unzFile zip_;
};

// Copies the current entry to a new file at path; the incomplete file is removed on failure.
bool writeEntry(unzFile zip, const std::string& path, const std::atomic<bool>* cancel, bool& cancelled,
                std::string& error) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        error = "cannot open the entry";
        return false;
    }
    // O_TRUNC empties a file that is already there, so when two entries share a name the later one
    // remains.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    FILE* out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!out) {
        // fdopen takes over the descriptor only when it succeeds; otherwise it has to be closed
        // here.
        if (fd >= 0) ::close(fd);
        unzCloseCurrentFile(zip);
        error = "cannot create the file";
        return false;
    }
    std::vector<char> buffer(ZipUnpacker::kReadSize);
    bool ok = true;
    for (;;) {
        // Asked before each read, so a cancel takes effect after at most one more buffer.
        if (cancel && cancel->load()) {
            cancelled = true;
            error = "cancelled";
            ok = false;
            break;
        }
        const int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0) {
            error = "read error " + std::to_string(n);
            ok = false;
            break;
        }
        if (n == 0) break;
        if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
            error = "write failed";
            ok = false;
            break;
        }
    }
    // minizip compares the checksum when a fully read entry is closed, so a damaged entry shows
    // only here, with its bytes already written. After an earlier failure the entry is closed too,
    // but the first error is kept.
    const int closed = unzCloseCurrentFile(zip);
    if (ok && closed == UNZ_CRCERROR) {
        error = "CRC mismatch";
        ok = false;
    } else if (ok && closed != UNZ_OK) {
        error = "entry not read to its end";
        ok = false;
    }
    // fclose writes out what is still buffered, so a full disk may show only now. It stands first
    // in the condition so that the file is closed after a failure as well.
    if (std::fclose(out) != 0 && ok) {
        error = "close failed";
        ok = false;
    }
    // Only a complete file is reported to engine::Files.
    if (!ok) ::unlink(path.c_str());
    else engine::Files::shared().noteWritten(path);
    return ok;
}

}  // namespace

ZipUnpacker::Result ZipUnpacker::unpack(const std::string& archivePath, const std::string& folder,
                                        const std::atomic<bool>* cancel) {
    return unpack(archivePath, folder, cancel, Limits());
}

ZipUnpacker::Result ZipUnpacker::unpack(const std::string& archivePath, const std::string& folder,
                                        const std::atomic<bool>* cancel, const Limits& limits) {
    Result result;
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // Only the last component is made, so the parent must exist. A folder of "/" is cut to an
    // empty path, which mkdir refuses.
    if (base.empty() || !makeDirectory(base.substr(0, base.size() - 1))) {
        result.error = "cannot make the target folder";
        return result;
    }
    Archive archive(archivePath);
    unzFile zip = archive.get();
    unz_global_info64 global{};
    // Has to come before the general test, which would report this archive as no zip because its
    // handle is null.
    if (!zip && isEmptyArchive(archivePath)) {
        result.ok = true;
        return result;
    }
    if (!zip || unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        result.error = "not a zip archive";
        return result;
    }
    if (global.number_entry == 0) {
        result.ok = true;
        return result;
    }
    if (global.number_entry > limits.maxEntries) {
        result.error = "too many entries (" + std::to_string(global.number_entry) + ")";
        return result;
    }

    // First pass: every entry is checked before anything is written.
    uint64_t total = 0;
    uint64_t seen = 0;
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        std::string name;
        if (!readCheckedName(zip, info, name, result.error)) return result;
        // total never exceeds the limit, so the subtraction cannot wrap, while a sum with a huge
        // declared size could. With a limit of 100 and 70 counted, an entry of 31 fails because 31
        // > 30.
        if (info.uncompressed_size > limits.maxTotalBytes - total) {
            result.error = "archive larger than allowed";
            return result;
        }
        total += info.uncompressed_size;
        const std::string path = base + name;
        if (!isPathInsideFolder(base, isDirectoryName(path) ? path.substr(0, path.size() - 1) : path)) {
            result.error = "refused entry \"" + printable(name) + "\": outside the folder";
            return result;
        }
        ++seen;
    }
    // The loop also ends when moving on fails. The count tells that from the real end: a directory
    // that breaks after 3 of 5 entries is refused before anything is written.
    if (seen != global.number_entry) {
        result.error = "central directory holds " + std::to_string(seen) + " of " +
                       std::to_string(global.number_entry) + " entries";
        return result;
    }

    // Second pass: write.
    int at = unzGoToFirstFile(zip);
    for (; at == UNZ_OK; at = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        std::string name;
        if (!readCheckedName(zip, info, name, result.error)) return result;
        std::string error;
        const size_t lastSlash = name.rfind('/');
        // "a/b/" gives 4, its whole length, "a/b.txt" gives 1, and "b.txt" gives 0, so no
        // directory is made for it.
        const size_t dirEnd = isDirectoryName(name) ? name.size() : (lastSlash == std::string::npos ? 0 : lastSlash);
        if (!makeDirectories(base, name, dirEnd, error)) {
            result.error = "entry \"" + printable(name) + "\": " + error;
            return result;
        }
        if (isDirectoryName(name)) {
            // Counts directory entries, including those whose directory was already there, but not
            // parents made for a file.
            ++result.directories;
            continue;
        }
        if (!writeEntry(zip, base + name, cancel, result.cancelled, error)) {
            result.error = "entry \"" + printable(name) + "\": " + error;
            return result;
        }
        ++result.files;
    }
    // A walk that stops for another reason than the end of the list has left entries unwritten, so
    // it must not count as done.
    if (at != UNZ_END_OF_LIST_OF_FILE) {
        result.error = "cannot move to the next entry";
        return result;
    }
    result.ok = true;
    return result;
}
