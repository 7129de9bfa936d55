// Base64 decoding as whole processes: the game's decoder behind a small helper
// (helpers/base64_decode_file.cpp) beside coreutils `base64 -d`, each decoding the same
// 1 MiB or 32 MiB text file to /dev/null, process start and exit included.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/server/Base64.h"
#include "engine/platform/Random48.h"

extern char** environ;

namespace {

// The two texts, written once into a folder of their own and removed at exit.
class Texts {
public:
    Texts() {
        char pattern[] = "/tmp/vq-base64-bench-XXXXXX";
        if (mkdtemp(pattern)) dir_ = pattern;
        engine::Random48 rng;
        rng.seed(11);
        for (size_t mib : {size_t(1), size_t(32)}) {
            std::string bytes(mib * 1024 * 1024 / 4 * 3, '\0');
            for (auto& c : bytes) c = static_cast<char>(rng.nextRaw31() & 0xFF);
            std::ofstream(path(mib), std::ios::binary) << base64EncodeText(bytes);
        }
    }
    ~Texts() {
        for (size_t mib : {size_t(1), size_t(32)}) std::remove(path(mib).c_str());
        if (!dir_.empty()) rmdir(dir_.c_str());
    }
    std::string path(size_t mib) const { return dir_ + "/text-" + std::to_string(mib) + "MiB.b64"; }
    bool ready() const { return !dir_.empty(); }

private:
    std::string dir_;
};

const Texts& texts() {
    static const Texts t;
    return t;
}

// Runs argv with standard output to /dev/null; true when it exits with 0.
bool runToNull(const char* const* argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void decodeAsProcesses(benchmark::State& state, const char* program, bool coreutils) {
    if (!texts().ready()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const size_t mib = static_cast<size_t>(state.range(0));
    const std::string file = texts().path(mib);
    const char* withFlag[] = {program, "-d", file.c_str(), nullptr};
    const char* plain[] = {program, file.c_str(), nullptr};
    for (auto _ : state) {
        if (!runToNull(coreutils ? withFlag : plain)) {
            state.SkipWithError("the decoder failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mib * 1024 * 1024));
}

void BM_Base64DecodeProcess(benchmark::State& state) { decodeAsProcesses(state, BASE64_HELPER, false); }
BENCHMARK(BM_Base64DecodeProcess)->ArgName("MiB")->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CoreutilsBase64DecodeProcess(benchmark::State& state) { decodeAsProcesses(state, "base64", true); }
BENCHMARK(BM_CoreutilsBase64DecodeProcess)
    ->ArgName("MiB")
    ->Arg(1)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
