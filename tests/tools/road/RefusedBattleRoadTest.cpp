// Battle replies the game refuses: the web hub shows "err/fatal" and nothing is stored.

#include "BattleRoadFixture.h"

namespace {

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

}  // namespace
