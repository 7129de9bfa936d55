// The give-up and continue roads end to end: a battle given up through the pause menu, and
// a lost battle whose continue is bought once.

#include "RoadFixture.h"

namespace {

// Plays a battle road to its end and then looks at three sides of it: the host's printed lines,
// the requests the server logged and the server's own battle records.
class PauseContinueRoadTest : public RoadTest {
protected:
    // The frame limit ends the run even when a battle never finishes.
    HostRun playBattle(const std::string& roadFile) { return runHost({"--max-frames", "12000"}, roadFile); }

    // Returns copies in the order logged and leaves out requests that are not POST. The result is
    // empty when the path was never posted to, so callers check the size before they take the
    // first one.
    std::vector<devserver::LoggedRequest> requestsTo(const std::string& path) const {
        std::vector<devserver::LoggedRequest> found;
        for (const auto& request : server_->log().records())
            if (request.path == path && request.method == "POST") found.push_back(request);
        return found;
    }
};

}  // namespace

TEST_F(PauseContinueRoadTest, GiveUpRoadPausesAfterTwoActionsAndPostsResultNineWithNoPartyHP) {
    startServer("", "fighter");
    const HostRun run = playBattle("giveup.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    // Comparing the whole list fixes the order of the taps as well as their positions, so moving a
    // button in the pause menu means changing these strings.
    EXPECT_EQ(linesWith(run, {"battle tap stop", "battle tap menu give-up", "battle tap pressToSurrender",
                              "battle game over"}),
              (std::vector<std::string>{"battle tap stop at (572, 922)", "battle tap menu give-up at (320, 380)",
                                        "battle tap pressToSurrender at (440, 460)", "battle game over"}))
        << run.output;
    EXPECT_EQ(scenesOf(run), (std::vector<std::string>{"1 AttentionScene", "2 TitleScene", "3 WebScene",
                                                       "7 BattleScene", "3 WebScene", "18 BattleResultScene",
                                                       "3 WebScene"}));
    EXPECT_TRUE(hasLine(run, "road ended on page mypage/index (no autoplay link); scenes 1,2,3,7,3,18,3"));
    const auto posted = requestsTo("battleend/start");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(pair(posted[0], "result"), "9");
    EXPECT_EQ(pair(posted[0], "my_hp_rest"), "MA==");  // "0": the party gave up
    EXPECT_EQ(pair(posted[0], "continue_num"), "0");
    // Giving up must not buy a continue on the way.
    EXPECT_TRUE(requestsTo("vvv/con").empty());
    // The key is looked up in the server's battle records, because the request log holds it
    // masked.
    EXPECT_NE(server_->battlesJson().find("{\"key\":\"bk-fighter-1\",\"account\":\"fighter\",\"result\":9}"),
              std::string::npos)
        << server_->battlesJson();
}

TEST_F(PauseContinueRoadTest, ContinueRoadBuysOneContinueAndTheNextDefeatHasNoOffer) {
    startServer("", "fallen");
    const HostRun run = playBattle("continue.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(countLines(run, "battle tap pressToHeal at"), 1) << run.output;
    EXPECT_EQ(countLines(run, "battle tap pressToHealFinish at"), 1);
    EXPECT_EQ(countLines(run, "request POST vvv/con -> error_cd 100000"), 1);
    EXPECT_EQ(countLines(run, "battle revived"), 1);
    EXPECT_EQ(countLines(run, "battle tap pressToSurrender"), 0) << "no second offer";
    // The party falls twice but the game is over once: the first defeat ends in the revival
    // counted above.
    EXPECT_EQ(countLines(run, "battle game over"), 1);

    const auto continues = requestsTo("vvv/con");
    ASSERT_EQ(continues.size(), 1u);
    EXPECT_EQ(pair(continues[0], "bid"), "880123");
    EXPECT_EQ(pair(continues[0], "key"), "<masked>");
    EXPECT_EQ(run.output.find("bk-fallen-1"), std::string::npos) << "the battle key is never printed";

    const auto posted = requestsTo("battleend/start");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(pair(posted[0], "result"), "9");
    EXPECT_EQ(pair(posted[0], "continue_num"), "1");
    // The one purchase must show in both places, as continue_num in the posted result and as the
    // count kept in the settings.
    EXPECT_EQ(storedValue(readFile(work_ + "/data/settings.plist"), "battleContinueCount"), "1");
}
