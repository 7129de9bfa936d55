// battle-sim: computes one battle from a battle JSON file (or a packaged boss case) without
// drawing and prints the outcome as one JSON object. Exit status: 0 when the battle ran
// (finished or not), 2 when the data store refuses the battle JSON, a case file is missing or
// the seed lies outside 32 bits, 1 for a usage or file error (also --case in a release build).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "BattleSimulator.h"

namespace {

const char* const kUsage =
    "usage: battle-sim BATTLE.json|--case ID [--seed N] [--dt SECONDS] [--speed normal|fast|slow] [--max-frames N]\n"
    "                  [--continue never|always] [--continue-code N] [--command-policy highest|attack]\n"
    "                  [--assets DIR] [--trace]\n";

// Accepts a decimal number that fills the whole text: 12x and an empty text fail, -5 passes, so
// callers check the range themselves. On failure out keeps its value.
bool parseLong(const char* text, long& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || end == text) return false;
    out = value;
    return true;
}

// The battle is over and its outcome printed: the data directory goes, the rest (the battle
// scene, the caches, the memory) with the process, without a teardown or exit handlers.
[[noreturn]] void endProcess(BattleSimulator* simulator) {
    // std::_Exit runs no destructors, so the simulator's own clean-up of the folder would not
    // happen.
    simulator->removeDataDirectory();
    // std::_Exit need not flush the streams; without this the printed JSON could be lost when
    // stdout is a pipe or a file.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

// The whole file; false when it cannot be opened.
bool readFile(const std::string& path, std::string& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char chunk[1 << 16];
    // Appends by count, so zero bytes are kept. A file of 150000 bytes comes in as 65536, 65536
    // and 18928.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) out.append(chunk, n);
    std::fclose(file);
    return true;
}

// Returns the exit status for a usage error, so that main can return the call directly. The text
// goes to stderr and leaves stdout to the result.
int usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "battle-sim: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return 1;
}

}  // namespace

// Checks the whole command line before a simulator is built, because its constructor creates a
// data folder and changes engine-wide settings. A refused battle returns normally, so the
// destructor puts these back; a battle that ran leaves through endProcess instead.
int main(int argc, char** argv) {
    BattleSimulator::Options options;
    std::string path;
    // Below zero means no case was given; the option itself refuses negative ids.
    long caseId = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and moves the loop past it; false when
        // there is none. A value may begin with a dash: --seed -1 reads -1 and then fails the
        // range check.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--trace") {
            options.trace = true;
        } else if (arg == "--seed") {
            if (!value(v) || !parseLong(v, options.seed)) return usage("--seed needs a whole number");
            // The generators take 32 bits: seeds that differ only above them would give one battle.
            if (options.seed < 0 || options.seed > 0xFFFFFFFFL) {
                std::fprintf(stderr, "battle-sim: --seed must lie in 0..4294967295\n");
                return 2;
            }
        } else if (arg == "--max-frames") {
            if (!value(v) || !parseLong(v, options.maxFrames) || options.maxFrames < 1) {
                return usage("--max-frames needs a positive whole number");
            }
        } else if (arg == "--dt") {
            char* end = nullptr;
            if (!value(v)) return usage("--dt needs seconds");
            float dt = std::strtof(v, &end);
            // Written as !(dt > 0) so that NaN is refused as well. It also catches an empty text,
            // which parses as 0, while the upper bound catches infinity.
            if (!end || *end != '\0' || !(dt > 0.0f) || dt > 10.0f) return usage("--dt needs seconds above 0, at most 10");
            options.dt = dt;
        } else if (arg == "--speed") {
            if (!value(v)) return usage("--speed needs normal, fast or slow");
            std::string s = v;
            if (s == "normal") options.speed = BattleSimulator::Speed::Normal;
            else if (s == "fast") options.speed = BattleSimulator::Speed::Fast;
            else if (s == "slow") options.speed = BattleSimulator::Speed::Slow;
            else return usage("--speed needs normal, fast or slow");
        } else if (arg == "--continue") {
            if (!value(v)) return usage("--continue needs never or always");
            std::string s = v;
            if (s == "never") options.continues = BattleSimulator::Continue::Never;
            else if (s == "always") options.continues = BattleSimulator::Continue::Always;
            else return usage("--continue needs never or always");
        } else if (arg == "--continue-code") {
            long code = 0;
            if (!value(v) || !parseLong(v, code) || code < 0 || code > 999999) {
                return usage("--continue-code needs an error code, 0 to 999999");
            }
            options.continueCode = static_cast<int>(code);
        } else if (arg == "--command-policy") {
            if (!value(v) || !BattleCommandChooser::policyByName(v, options.commandPolicy)) {
                return usage("--command-policy needs highest or attack");
            }
        } else if (arg == "--case") {
            // The upper bound is the largest 32-bit int, so the later cast to int keeps the id
            // unchanged.
            if (!value(v) || !parseLong(v, caseId) || caseId < 0 || caseId > 0x7FFFFFFFL)
                return usage("--case needs a case id");
#ifndef VQ_DEV_TOOLS
            // Ends with status 1 here; a refusal from loadCase would end with 2.
            std::fprintf(stderr, "battle-sim: --case needs a development build\n");
            return 1;
#endif
        } else if (arg == "--assets") {
            // An empty folder is refused because an empty assetsDir stands for the built-in
            // default.
            if (!value(v) || !*v) return usage("--assets needs a folder");
            options.assetsDir = v;
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            // Help was asked for, so it goes to stdout with status 0, and arguments after it are
            // not read.
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            // Tested after the known options. A battle file whose name begins with a dash
            // therefore needs a path such as ./-a.json.
            return usage("unknown option " + arg);
        } else if (path.empty()) {
            path = arg;
        } else {
            return usage("one battle file only");
        }
    }
    if (path.empty() && caseId < 0) return usage("no battle file");
    if (!path.empty() && caseId >= 0) return usage("a battle file or a case, not both");
    if (!options.assetsDir.empty()) {
        std::error_code error;
        // With the error code argument a failed lookup gives false instead of throwing.
        if (!std::filesystem::is_directory(options.assetsDir, error)) {
            std::fprintf(stderr, "battle-sim: no assets directory %s\n", options.assetsDir.c_str());
            return 1;
        }
        if (options.assetsDir.back() != '/') options.assetsDir += "/";
    }
    if (caseId >= 0) {
        BattleSimulator simulator(options);
        std::string problem;
        if (!simulator.loadCase(static_cast<int>(caseId), &problem)) {
            std::fprintf(stderr, "battle-sim: %s\n", problem.c_str());
            return 2;
        }
        // run() also returns when the frame limit is reached; that outcome is printed as
        // unfinished and still ends with status 0.
        std::printf("%s\n", simulator.run().toJSON().c_str());
        endProcess(&simulator);
    }
    std::string text;
    // Read before the simulator exists, so an unreadable file creates no data folder.
    if (!readFile(path, text)) {
        std::fprintf(stderr, "battle-sim: cannot read %s\n", path.c_str());
        return 1;
    }

    BattleSimulator simulator(options);
    std::string refusal;
    if (!simulator.load(text, &refusal)) {
        std::fprintf(stderr, "battle-sim: battle refused: %s\n", refusal.c_str());
        return 2;
    }
    BattleSimulator::Outcome outcome = simulator.run();
    std::printf("%s\n", outcome.toJSON().c_str());
    // Does not return, so main needs no return statement after it.
    endProcess(&simulator);
}
