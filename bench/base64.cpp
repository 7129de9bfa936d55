// Base64 in process: the game's encoder and decoder on 1 MiB of data, and the decoder beside a
// plain 256-entry table decoder (the floor), both into a buffer sized once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/server/Base64.h"
#include "engine/platform/Random48.h"

namespace {

// Four benchmarks share this source of repeatable bytes: one encodes them, and three decode the
// text made from them before timing starts. The decoders differ in where their output goes: a
// string, or a raw buffer for the game's decoder and the plain table. Encoding rates count raw
// bytes while decoding rates count text characters, about 4/3 as many, so the two kinds of figure
// are not directly comparable.
std::string randomBytes(size_t n) {
    engine::Random48 rng;
    rng.seed(7);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng.nextRaw31() & 0xFF);
    return s;
}

void BM_Base64Encode1MB(benchmark::State& state) {
    const std::string bytes = randomBytes(1 << 20);
    for (auto _ : state) benchmark::DoNotOptimize(base64EncodeText(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Base64Encode1MB);

void BM_Base64Decode1MB(benchmark::State& state) {
    const std::string text = base64EncodeText(randomBytes(1 << 20));
    std::string out;
    for (auto _ : state) {
        base64DecodeText(text, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Base64Decode1MB);

// The textbook decoder: one 256-entry table, four characters to three bytes, padding
// stripped first, any other character outside the alphabet refused.
struct PlainTable {
    // Valid entries are 0 to 63 and the rest 0xFF, so the top bit alone marks a character outside
    // the alphabet.
    uint8_t v[256];
    PlainTable() {
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (auto& x : v) x = 0xFF;
        for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<uint8_t>(i);
    }
};

// Returns the number of bytes written, or -1 on a refused character. It does not check the room in
// out; the caller must provide at least three bytes for four characters.
long plainTableDecode(const std::string& text, unsigned char* out) {
    static const PlainTable table;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    while (n > 0 && in[n - 1] == '=') --n;
    unsigned char* o = out;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint8_t a = table.v[in[i]], b = table.v[in[i + 1]], c = table.v[in[i + 2]], d = table.v[in[i + 3]];
        // One OR tests all four values at once. "TWFu" gives 19, 22, 5 and 46, which pack into 77,
        // 97 and 110, "Man".
        if ((a | b | c | d) & 0x80) return -1;
        *o++ = static_cast<unsigned char>(a << 2 | b >> 4);
        *o++ = static_cast<unsigned char>(b << 4 | c >> 2);
        *o++ = static_cast<unsigned char>(c << 6 | d);
    }
    if (n - i >= 2) {
        // With two characters left, the missing third counts as 0 so that it passes the check.
        // "TWE=" leaves three, 19, 22 and 4, which give the two bytes 77 and 97.
        uint8_t a = table.v[in[i]], b = table.v[in[i + 1]], c = n - i == 3 ? table.v[in[i + 2]] : 0;
        if ((a | b | c) & 0x80) return -1;
        *o++ = static_cast<unsigned char>(a << 2 | b >> 4);
        if (n - i == 3) *o++ = static_cast<unsigned char>(b << 4 | c >> 2);
    }
    return static_cast<long>(o - out);
}

void BM_PlainTableDecode1MB(benchmark::State& state) {
    const std::string text = base64EncodeText(randomBytes(1 << 20));
    std::vector<unsigned char> out(text.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(plainTableDecode(text, out.data()));
        // Makes the compiler treat the buffer as read, so the writes into it can't be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainTableDecode1MB);

void BM_Base64DecodeBuffer1MB(benchmark::State& state) {
    const std::string text = base64EncodeText(randomBytes(1 << 20));
    std::vector<unsigned char> out(text.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(base64_decode(text.data(), text.size(), out.data(), out.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Base64DecodeBuffer1MB);

}  // namespace
