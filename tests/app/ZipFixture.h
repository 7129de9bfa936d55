#pragma once

#include <zip.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Zip archives written with minizip's own writer, for the unpacker and the downloader.
struct ZipEntry {
    std::string name;
    std::string bytes;
    unsigned long unixMode = 0;  // written to the external attributes when set (0120777: a link)
    bool stored = false;         // no compression, so the bytes can be found in the file
};

inline bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), 0);
    if (!zip) return false;
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        info.tmz_date.tm_year = 2024;
        info.tmz_date.tm_mon = 4;
        info.tmz_date.tm_mday = 1;
        info.external_fa = e.unixMode << 16;
        const int method = e.stored ? 0 : Z_DEFLATED;
        // Made on Unix (3), so the mode bits mean what they say.
        ok = ok && zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                           e.stored ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                           Z_DEFAULT_STRATEGY, nullptr, 0, 3 << 8, 0, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, e.bytes.data(), static_cast<unsigned>(e.bytes.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Replaces every occurrence of a byte pattern in a file (names in the local and central
// headers, stored contents) by another of the same length.
inline int patchFile(const std::string& path, const std::string& from, const std::string& to) {
    std::string bytes = readWholeFile(path);
    int n = 0;
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
        bytes.replace(at, from.size(), to);
        ++n;
    }
    writeWholeFile(path, bytes);
    return n;
}
