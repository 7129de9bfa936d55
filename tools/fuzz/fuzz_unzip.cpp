// Any bytes given as an archive must unpack, or fail, without anything landing outside the
// target folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/server/ZipUnpacker.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made on the first input and kept for the whole process.
    static const fs::path base = [] {
        std::string pattern = (fs::temp_directory_path() / "fuzz-unzip-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    const fs::path root = base / "run";
    // Starting from an empty folder means that whatever is found below came from this input.
    fs::remove_all(root);
    fs::create_directories(root / "target");
    const fs::path archive = root / "in.zip";
    // The temporary stream closes at the end of this statement, so the archive is complete on disk
    // before it is unpacked.
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));

    ZipUnpacker::Limits limits;
    limits.maxTotalBytes = 64ull << 20;
    (void)ZipUnpacker::unpack(archive.string(), (root / "target").string(), nullptr, limits);

    // An entry named ../x would land here, beside the archive and the target.
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path() != archive && entry.path() != root / "target") std::abort();
    // symlink_status looks at the link itself instead of following it.
    for (const auto& entry : fs::recursive_directory_iterator(root / "target"))
        if (fs::is_symlink(entry.symlink_status())) std::abort();
    return 0;
}
