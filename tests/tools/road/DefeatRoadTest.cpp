// The defeat road: the party falls, the continue stand-in gives up, result 9 is posted.

#include "BattleRoadFixture.h"

namespace {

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

}  // namespace
