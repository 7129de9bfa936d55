#pragma once

// The battle roads' fixture: the road fixture with the battle's own checks (the result
// posted, the battle files left, "post.plist").

#include "RoadFixture.h"

#include <utility>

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

inline std::string valueOf(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& key) {
    for (const auto& pair : pairs)
        if (pair.first == key) return pair.second;
    return "(absent)";
}
