// Any text must decode within its buffer or be refused; what encodes must decode back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/server/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    size_t cap = base64_dec_len(text, size) + 1;
    std::vector<unsigned char> out(cap);
    long n = base64_decode(text, size, out.data(), out.size());
    if (n >= static_cast<long>(cap)) std::abort();

    std::string plain(text, size);
    std::string back;
    if (!base64DecodeText(base64EncodeText(plain), back) || back != plain) std::abort();
    return 0;
}
