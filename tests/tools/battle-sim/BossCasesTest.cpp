/*
 * Runs the battle simulator as a child process and checks its exit status and printed text against
 * the case table of assets/README.md. With VQ_DEV_TOOLS the table is parsed into cases, the files
 * belonging to them are opened, and each case that states a result becomes its own parameterised
 * test played with seed 1. Without it, one test checks that a case request is refused. The table
 * is also read while tests are registered, before any test runs, so the README must be reachable
 * by then.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/BattleDebugDataManager.h"

namespace {

// The simulator's standard output and standard error, and its exit status.
struct SimRun {
    std::string output;
    int status = -1;
};

// The arguments become part of a shell command line, so spaces separate them. Standard error is
// folded into the same pipe, which lets one string serve both JSON lookups and error checks.
SimRun simulate(const std::string& arguments) {
    SimRun run;
    FILE* pipe = popen((std::string(BATTLESIM_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    // An end without an exit code becomes -1, the same as a failed popen, and so differs from the
    // codes 0, 1 and 2 expected below.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

#ifdef VQ_DEV_TOOLS
std::string sourceDir() {
    const char* dir = std::getenv("VQ_SOURCE_DIR");
    return dir ? dir : std::string(__FILE__).substr(0, std::string(__FILE__).rfind("/tests/"));
}

// Takes the text from the first "key":" marker up to the next quote, so {"outcome":"clear"} gives
// clear. Scanning works even with log lines around the JSON. It needs compact output without a
// space after the colon, and does not decode escapes.
std::string field(const std::string& json, const std::string& key) {
    const std::string marker = "\"" + key + "\":\"";
    size_t at = json.find(marker);
    if (at == std::string::npos) return "";
    at += marker.size();
    return json.substr(at, json.find('"', at) - at);
}

// One row of the case table of assets/README.md.
struct StatedCase {
    int id = 0;
    std::string title;
    std::string outcome;     // empty when the row states none
    std::string endReason;
};

std::vector<StatedCase> casesOfReadme() {
    std::ifstream in(sourceDir() + "/assets/README.md");
    std::vector<StatedCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("| ", 0) != 0) continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        std::string cell;
        while (std::getline(row, cell, '|')) cells.push_back(cell);
        if (cells.size() < 4) continue;
        StatedCase c;
        c.id = std::atoi(cells[0].c_str());
        // atoi gives 0 for a heading or a dashed rule, so this drops them along with rows of other
        // tables.
        if (c.id < 100000) continue;
        // Strips one padding character from each side: " Name " has 6 characters, and 4 are kept
        // from index 1.
        c.title = cells[1].substr(1, cells[1].size() - 2);
        std::vector<std::string> quoted;
        for (size_t at = cells[3].find('`'); at != std::string::npos; at = cells[3].find('`', at + 1)) {
            const size_t end = cells[3].find('`', at + 1);
            if (end == std::string::npos) break;
            quoted.push_back(cells[3].substr(at + 1, end - at - 1));
            at = end;
        }
        // Exactly two backquoted words count as outcome and end reason; with one or three, the
        // case is listed but not played.
        if (quoted.size() == 2) {
            c.outcome = quoted[0];
            c.endReason = quoted[1];
        }
        cases.push_back(c);
    }
    return cases;
}

TEST(BossCases, EveryListedCaseHasItsFourFiles) {
    const std::vector<StatedCase> cases = casesOfReadme();
    // Pins the table size, so adding a row means changing this number. It also fails when the
    // README cannot be read.
    ASSERT_EQ(cases.size(), 29u);
    for (const StatedCase& c : cases) {
        for (const std::string& path : BattleDebugDataManager::bossCasePaths(c.id)) {
            std::ifstream file(sourceDir() + "/assets/" + path);
            EXPECT_TRUE(file.good()) << c.title << ": " << path;
        }
    }
}

std::vector<StatedCase> statedCases() {
    std::vector<StatedCase> stated;
    for (const StatedCase& c : casesOfReadme())
        if (!c.outcome.empty()) stated.push_back(c);
    return stated;
}

TEST(BossCases, MostCasesStateTheirOutcome) { EXPECT_GE(statedCases().size(), 15u); }

// The case as test names and failures show it.
void PrintTo(const StatedCase& c, std::ostream* out) { *out << c.id; }

// One test per case, so the cases run side by side.
class StatedBossCase : public ::testing::TestWithParam<StatedCase> {};

TEST_P(StatedBossCase, PlaysItsStatedOutcome) {
    const StatedCase& c = GetParam();
    SCOPED_TRACE(c.title);
    const SimRun run = simulate("--case " + std::to_string(c.id) + " --seed 1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(field(run.output, "outcome"), c.outcome);
    EXPECT_EQ(field(run.output, "end_reason"), c.endReason);
}

// Test names may hold only letters, digits and underscores and must be unique, hence the bare id
// instead of the title.
INSTANTIATE_TEST_SUITE_P(BossCases, StatedBossCase, ::testing::ValuesIn(statedCases()),
                         [](const ::testing::TestParamInfo<StatedCase>& info) { return std::to_string(info.param.id); });

TEST(BossCases, AMissingCaseNamesItsFirstMissingFile) {
    const SimRun run = simulate("--case 990999 --seed 1");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("case 990999: no stage file save/990999_sv_battle_stage.plist"), std::string::npos)
        << run.output;
    // A missing case file gives status 2, whereas a case combined with a battle file, or an id
    // that is no number, gives 1.
    EXPECT_EQ(simulate("--case 990202 " + sourceDir() + "/tools/battle-sim/examples/one_wave.json").status, 1);
    EXPECT_EQ(simulate("--case nine").status, 1);
}
#else
TEST(BossCases, OnlyADevelopmentBuildPlaysThem) {
    const SimRun run = simulate("--case 990202 --seed 1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("--case needs a development build"), std::string::npos) << run.output;
}
#endif

}  // namespace
