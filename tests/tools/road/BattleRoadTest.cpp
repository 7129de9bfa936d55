// The battle road end to end: the home page's battle link, the battle scene played by the
// battle autoplay to its clear, the result posted to "battleend/start" and recorded once by
// the server, the quest result and the home page; a road rule watching the battle's phase.

#include "BattleRoadFixture.h"

namespace {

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

TEST_F(BattleRoadTest, ARoadRuleSeesTheBattlePhase) {
    startServer("", "fighter");
    const std::string road =
        writeFile("phase.txt", "title start\n3 follow-autoplay-link repeat\n7 when phase 20 end\nexpect scenes 1,2,3,7\n");
    const HostRun run = playBattle(road);
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "road ended by the road file; scenes 1,2,3,7")) << run.output;
}

}  // namespace
