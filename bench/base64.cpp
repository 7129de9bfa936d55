#include <benchmark/benchmark.h>

#include <string>

#include "app/server/Base64.h"
#include "engine/platform/Random48.h"

namespace {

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

}  // namespace
