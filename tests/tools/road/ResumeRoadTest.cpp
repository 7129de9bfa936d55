// The resume road: a battle sent to the background in its run, then the title resumes it
// from the quick save on the same data directory and its open key is accepted.

#include "BattleRoadFixture.h"

namespace {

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

}  // namespace
