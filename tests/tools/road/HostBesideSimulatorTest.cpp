// The host beside the simulator: for the same battle, seed, frame interval and policy both
// post the same result pairs, "key" apart.

#include "BattleRoadFixture.h"

#include <stdio.h>

namespace {

// The simulator's result body for the same battle, seed and policy, "key" apart.
std::vector<std::pair<std::string, std::string>> simulatedPost(const std::string& battle, long seed) {
    const std::string command = std::string(BATTLESIM_BINARY) + " " + battle + " --seed " + std::to_string(seed);
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
        pclose(pipe);
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    const size_t post = output.find("\"post\":{");
    if (post == std::string::npos) return pairs;
    const size_t end = output.find('}', post);
    std::istringstream body(output.substr(post + 8, end - post - 8));
    for (std::string item; std::getline(body, item, ',');) {
        const size_t colon = item.find("\":\"");
        if (colon == std::string::npos) continue;
        std::string key = item.substr(1, colon - 1);
        std::string value = item.substr(colon + 3, item.size() - colon - 4);
        if (key != "key") pairs.emplace_back(key, value);
    }
    return pairs;
}

TEST_F(BattleRoadTest, HostAndSimulatorPostTheSamePairsForTheSameSeed) {
    startServer("", "fighter");
    const HostRun run = playBattle("battle.txt", {"--battle-seed", "7"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    // The result body leads the page's body: its fourteen pairs after "key".
    const auto posted = postedResult();
    ASSERT_GE(posted.size(), 15u);
    const std::vector<std::pair<std::string, std::string>> hosted(posted.begin() + 1, posted.begin() + 15);
    const auto simulated = simulatedPost(std::string(DEVSERVER_DATA_DIR) + "/battles/road.json", 7);
    ASSERT_EQ(simulated.size(), 14u);
    EXPECT_EQ(hosted, simulated);
}

}  // namespace
