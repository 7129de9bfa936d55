// Decodes one Base64 file to standard output, as `base64 -d FILE` does, through the game's
// decoder: the whole-process peer of coreutils in bench/base64_process.cpp.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/server/Base64.h"

namespace {

bool writeAll(const unsigned char* bytes, size_t n) {
    for (size_t done = 0; done < n;) {
        ssize_t w = write(1, bytes + done, n - done);
        if (w <= 0) {
            std::perror("write");
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: base64_decode_file FILE\n");
        return 1;
    }
    int fd = open(argv[1], O_RDONLY);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    const char* text = "";
    if (size) {
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (mapped == MAP_FAILED) {
            std::perror(argv[1]);
            return 1;
        }
        text = static_cast<const char*>(mapped);
    }
    // Decoded a block at a time into a buffer that stays in cache; a block that is not all
    // data (the padding, trailing white space or an error) is decoded with the rest at once.
    constexpr size_t kBlockChars = 256 * 1024;
    std::unique_ptr<unsigned char[]> block(new unsigned char[kBlockChars / 4 * 3 + 1]);  // not zero-filled
    size_t at = 0;
    while (size - at > kBlockChars) {
        long n = base64_decode(text + at, kBlockChars, block.get(), kBlockChars / 4 * 3 + 1);
        if (n != static_cast<long>(kBlockChars / 4 * 3)) break;
        if (!writeAll(block.get(), static_cast<size_t>(n))) return 1;
        at += kBlockChars;
    }
    const size_t cap = (size - at) / 4 * 3 + 4;
    std::unique_ptr<unsigned char[]> rest(new unsigned char[cap]);
    long n = base64_decode(text + at, size - at, rest.get(), cap);
    if (n < 0) {
        std::fprintf(stderr, "base64_decode_file: invalid input\n");
        return 1;
    }
    return writeAll(rest.get(), static_cast<size_t>(n)) ? 0 : 1;
}
