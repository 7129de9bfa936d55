// asset-unpack ARCHIVE DIR: unpacks one archive as the game's downloader does, for timing
// whole processes beside Info-ZIP's unzip.
#include <cstdio>

#include "app/server/ZipUnpacker.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: asset-unpack ARCHIVE DIR\n");
        return 2;
    }
    const ZipUnpacker::Result result = ZipUnpacker::unpack(argv[1], argv[2]);
    if (!result.ok) {
        std::fprintf(stderr, "asset-unpack: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
