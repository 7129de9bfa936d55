// Any URL must split and decode without failing.
#include <cstdint>
#include <memory>
#include <string>

#include "app/server/VQUriParser.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefDict.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PoolScope pool;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<VQUriParser> p(VQUriParser::create(text.c_str(), "GET", ""));
    (void)p->queryDictionary();
    std::string decoded = VQUriParser::urlToDecode(text);
    // Escapes never add NUL bytes; raw ones pass through.
    size_t nulIn = 0, nulOut = 0;
    for (char c : text) nulIn += c == '\0';
    for (char c : decoded) nulOut += c == '\0';
    if (nulOut > nulIn) __builtin_trap();
    return 0;
}
