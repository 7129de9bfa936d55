// The battle roads end to end: the home page's battle link, the battle scene played by the
// battle autoplay, the result posted to "battleend/start" and checked by the server, the
// quest result and the home page; a defeat, a battle suspended and resumed, battle replies
// the game refuses, and the host beside the simulator.

#include "RoadFixture.h"

#include <stdio.h>

namespace {

const char* const kBattleRequests = "ver/cf,battle/start,battle/onset,result/quest/1";

class BattleRoadTest : public RoadTest {
protected:
    HostRun playBattle(const std::string& roadFile, std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), {"--max-frames", "12000"});
        return runHost(extra, roadFile);
    }

    // The pairs the game posted to "battleend/start" (the key masked by the log), or none.
    std::vector<std::pair<std::string, std::string>> postedResult() const {
        for (const auto& request : server_->log().records())
            if (request.path == "battleend/start" && request.method == "POST") return request.pairs;
        return {};
    }

    // The battle saves and "post.plist" the run left in its data directory.
    std::vector<std::string> battleFilesLeft() const {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(work_ + "/data")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("sv_battle", 0) == 0) left.push_back(name);
        }
        return left;
    }

    void expectRefusedBattle() {
        const std::string road = writeFile("refused.txt", "title start\n3 follow-autoplay-link repeat\n");
        const HostRun run = playBattle(road, {"--expect-scenes", "1,2,3", "--expect-requests", "ver/cf,battle/start",
                                              "--expect-end-page", "err/fatal"});
        EXPECT_EQ(run.status, 0) << run.output << run.errors;
        EXPECT_FALSE(hasLine(run, "battle wave"));
        EXPECT_EQ(battleFilesLeft(), std::vector<std::string>{});
        EXPECT_EQ(postPlist().find("<key>"), std::string::npos);
        EXPECT_EQ(server_->battlesJson().find("\"recorded\":[]"), server_->battlesJson().find("\"recorded\""));
    }

    std::string postPlist() const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(work_ + "/data"))
            if (entry.path().filename() == "post.plist") return readFile(entry.path().string());
        return "(none)";
    }
};

std::string valueOf(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& key) {
    for (const auto& pair : pairs)
        if (pair.first == key) return pair.second;
    return "(absent)";
}

TEST_F(BattleRoadTest, BattleRoadPlaysTheBattleToItsClearAndTheServerRecordsIt) {
    startServer("", "fighter");
    const HostRun run = playBattle("battle.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(scenesOf(run), (std::vector<std::string>{"1 AttentionScene", "2 TitleScene", "3 WebScene",
                                                       "7 BattleScene", "3 WebScene", "18 BattleResultScene",
                                                       "3 WebScene"}));
    EXPECT_TRUE(hasLine(run, "native battle/quest/30107"));
    EXPECT_EQ(countLines(run, "battle wave 1/1"), 1) << run.output;
    EXPECT_GT(countLines(run, "battle tap unit "), 0) << run.output;
    EXPECT_TRUE(hasLine(run, "battle tap overlay BattleClearLayerForCCB")) << run.output;
    EXPECT_EQ(countLines(run, "battle clear"), 1);
    EXPECT_EQ(countLines(run, "battle leaves for the web hub"), 1);
    EXPECT_TRUE(hasLine(run, "road ended on page mypage/index (no autoplay link); scenes 1,2,3,7,3,18,3"));
    EXPECT_TRUE(hasLine(run, "road as expected"));

    // One result for the key handed out, and nothing of the key or the body printed.
    EXPECT_NE(server_->battlesJson().find(
                  "\"recorded\":[{\"key\":\"bk-fighter-1\",\"account\":\"fighter\",\"result\":1}]"),
              std::string::npos)
        << server_->battlesJson();
    EXPECT_EQ(run.output.find("bk-fighter"), std::string::npos);
    EXPECT_EQ(run.errors.find("bk-fighter"), std::string::npos);
    const auto posted = postedResult();
    ASSERT_EQ(posted.size() >= 15, true) << "no result posted";
    EXPECT_EQ(posted[0], (std::pair<std::string, std::string>{"key", "<masked>"}));
    EXPECT_EQ(valueOf(posted, "result"), "1");
    EXPECT_EQ(valueOf(posted, "vs_alives"), "IzAwMA==");  // "#000"
    const std::string log = readFile(work_ + "/requests.log");
    EXPECT_NE(log.find("POST battleend/start account=fighter {key=<masked> total_wait="), std::string::npos) << log;
    EXPECT_NE(log.find("-> page, result 1 recorded"), std::string::npos) << log;
    EXPECT_EQ(log.find("bk-fighter"), std::string::npos);

    // The quest result page flushed the body, and the web hub deleted the battle.
    EXPECT_EQ(postPlist().find("<key>"), std::string::npos) << postPlist();
    EXPECT_EQ(battleFilesLeft(), std::vector<std::string>{});
}

TEST_F(BattleRoadTest, DefeatRoadGivesTheContinueUpAndPostsResultNine) {
    startServer("", "fallen");
    const HostRun run = playBattle("defeat.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "battle game over"));
    EXPECT_TRUE(hasLine(run, "battle tap overlay BattleGameOverLayerForCCB")) << run.output;
    const auto posted = postedResult();
    EXPECT_EQ(valueOf(posted, "result"), "9");
    EXPECT_EQ(valueOf(posted, "my_hp_rest"), "MA==");  // "0" after giving up
    EXPECT_EQ(valueOf(posted, "continue_num"), "0");
    EXPECT_NE(server_->battlesJson().find("{\"key\":\"bk-fallen-1\",\"account\":\"fallen\",\"result\":9}"),
              std::string::npos)
        << server_->battlesJson();
}

TEST_F(BattleRoadTest, ABattleSuspendedInItsRunResumesFromTheTitleAndPostsTheOpenKey) {
    startServer("", "fighter");
    const HostRun first = playBattle("battle.txt", {"--suspend-at-phase", "20", "--expect-scenes", "1,2,3,7",
                                                    "--expect-requests", "ver/cf,battle/start,battle/onset"});
    ASSERT_EQ(first.status, 0) << first.output << first.errors;
    EXPECT_TRUE(hasLine(first, "battle suspended at phase 20"));
    EXPECT_FALSE(battleFilesLeft().empty());  // the quick save

    const HostRun second = playBattle("battle.txt", {"--expect-scenes", "1,2,7,3,18,3", "--expect-requests",
                                                     "ver/cf,result/quest/1"});
    ASSERT_EQ(second.status, 0) << second.output << second.errors;
    int starts = 0;
    for (const auto& request : server_->log().records()) starts += request.path == "battle/start";
    EXPECT_EQ(starts, 1);
    EXPECT_NE(server_->battlesJson().find("{\"key\":\"bk-fighter-1\",\"account\":\"fighter\",\"result\":1}"),
              std::string::npos)
        << server_->battlesJson();
}

// "battle/start" answered with a battle the data store refuses, or with a code the web hub
// takes for a fatal one: the hub shows "err/fatal" and nothing is stored.
TEST_F(BattleRoadTest, ABattleWithErrorNineShowsTheErrorPageAndStoresNothing) {
    startServer(writeFile("script.json", R"({"battle/start": [{"reply": {"error_cd": 100000, "error": 9}}]})"),
                "fighter");
    expectRefusedBattle();
}

TEST_F(BattleRoadTest, AFatalBattleStartCodeShowsTheErrorPageAndStoresNothing) {
    startServer(writeFile("script.json", R"({"battle/start": [300001]})"), "fighter");
    expectRefusedBattle();
}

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
