// Unpacking one large asset archive (2,000 files, 20 MB, half text and half random bytes):
// the game's unpacker as its own process, Info-ZIP's unzip as a process, and the unpacker
// in-process (the difference to the first row is the cost of starting a process). Real time,
// a fresh target folder per iteration.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/server/ZipUnpacker.h"

// A temporary archive is built once, on first use, and three benchmarks then extract it
// repeatedly: two spawn a program and check its exit status, the third calls ZipUnpacker directly.
// Before each extraction the clock stops while the last output is deleted, so deletion is not
// measured. The archive and its folder belong to a function-local static that the three share and
// that removes them at process exit. Rates count uncompressed bytes.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 2000;
constexpr size_t kFileBytes = 10 * 1024;  // 2,000 x 10 KiB = 20 MB

struct Fixture {
    fs::path dir;
    std::string archive;
    size_t bytes = 0;

    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "bench-unpack-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and the pattern holds
        // the real folder name afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        archive = (dir / "assets.zip").string();
        zipFile zip = zipOpen64(archive.c_str(), 0);
        // A fixed start value gives the same random bytes, and so the same archive contents, on
        // each run.
        unsigned state = 12345;
        std::string content(kFileBytes, '\0');
        for (int i = 0; i < kFiles; ++i) {
            if (i % 2 == 0) {
                // The sentence is 27 characters long with its newline, and i shifts where a file
                // starts in it: file 0 begins with "tips", file 2 with "ps and".
                for (size_t j = 0; j < content.size(); ++j) content[j] = "tips and texts of the game\n"[(i + j) % 27];
            } else {
                for (char& c : content) {
                    state = state * 1103515245u + 12345u;
                    // The low bits of such a generator repeat after short cycles, so the byte is
                    // taken from bits 23 to 30.
                    c = static_cast<char>(state >> 23);
                }
            }
            // Spreads the entries over 40 folders of 50. As 40 is even, a folder holds either text
            // or random files: file 41 lands in set_1.
            const std::string name = "images/set_" + std::to_string(i % 40) + "/file_" + std::to_string(i) + ".bin";
            zip_fileinfo info{};
            zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION);
            zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
            zipCloseFileInZip(zip);
            bytes += content.size();
        }
        // Closing writes the central directory, without which no reader could list the entries.
        zipClose(zip, nullptr);
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Returns a path that does not exist yet; the unpacker has to create the folder.
    std::string freshTarget() const {
        const fs::path target = dir / "out";
        std::error_code ec;
        fs::remove_all(target, ec);
        return target.string();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Returns the exit status, or -1 when the spawn fails or a signal ends the child.
int runProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool hasProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    // For "/usr/bin:/bin" the start moves from 0 to 9 to 14, past the length of 13, which ends the
    // search.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

void countWork(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture().bytes));
    state.counters["files/s"] = benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AssetUnpackProcess(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string target = f.freshTarget();
        state.ResumeTiming();
        if (runProcess({ASSET_UNPACK_BINARY, f.archive, target}) != 0) {
            state.SkipWithError("asset-unpack failed");
            return;
        }
    }
    countWork(state);
}

void BM_InfoZipUnzipProcess(benchmark::State& state) {
    if (!hasProgram("unzip")) {
        state.SkipWithError("Info-ZIP unzip is not installed (Debian package unzip)");
        return;
    }
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string target = f.freshTarget();
        state.ResumeTiming();
        // With -o unzip overwrites without asking, so it cannot stop at a prompt.
        if (runProcess({"unzip", "-qq", "-o", f.archive, "-d", target}) != 0) {
            state.SkipWithError("unzip failed");
            return;
        }
    }
    countWork(state);
}

void BM_ZipUnpackerInProcess(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string target = f.freshTarget();
        state.ResumeTiming();
        if (!ZipUnpacker::unpack(f.archive, target).ok) {
            state.SkipWithError("unpack failed");
            return;
        }
    }
    countWork(state);
}

}  // namespace

// Real time is needed because the work happens in a child, whose CPU time the benchmark's own
// clock would miss.
BENCHMARK(BM_AssetUnpackProcess)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoZipUnzipProcess)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipUnpackerInProcess)->UseRealTime()->Unit(benchmark::kMillisecond);
