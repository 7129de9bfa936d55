// The test battle roads of the developer scenes: the command test, the boss case list and
// a boss case played to its clear; in a release build the refusal of the developer scenes.

#include "RoadFixture.h"

#include "app/data/SaveDataManager.h"
#include "engine/core/Guard.h"
#include "engine/core/RefDict.h"
#include "engine/testing/Fixtures.h"

namespace {

std::string sourceFile(const std::string& relative) {
    const char* dir = std::getenv("VQ_SOURCE_DIR");
    return engine::Fixtures::readFile(std::string(dir ? dir : ".") + "/" + relative);
}

class DeveloperBattleRoads : public RoadTest {
protected:
    // A player with a battle of their own on the device, and its last result body.
    void seedPlayersBattle() {
        playerFiles_ = {{"sv_battle_units.plist", sourceFile("assets/save/sv_battle_units_test.plist")},
                        {"sv_battle_stage.plist", sourceFile("assets/save/sv_battle_stage_test.plist")},
                        {"post.plist", sourceFile("assets/save/sv_battle_stage_test.plist")}};
        for (const auto& [name, bytes] : playerFiles_) std::ofstream(work_ + "/data/" + name, std::ios::binary) << bytes;
    }
    void expectPlayersBattleUntouched() const {
        for (const auto& [name, bytes] : playerFiles_) EXPECT_TRUE(readFile(work_ + "/data/" + name) == bytes) << name;
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(work_ + "/data/" + relative); }
    std::map<std::string, std::string> playerFiles_;
};

#ifdef VQ_DEV_TOOLS
TEST_F(DeveloperBattleRoads, CommandTestStoresTheTestMasterAndEndsAtOnceWithTheSkipSwitch) {
    startServer("", "devtools");
    const HostRun run = runHost({"--setting", "def_battle_skip=true"}, "commandtest.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "scene 31 TestBattleScene"));
    EXPECT_TRUE(hasLine(run, "request GET battle/out_datalist/2 -> no error_cd"));
    EXPECT_TRUE(hasLine(run, "scene 3 WebScene"));
    EXPECT_TRUE(hasLine(run, "road ended on page mypage/index"));

    engine::RefPtr<SaveDataManager> reader = SaveDataManager::create();
    engine::RefDict* master = reader->loadPlist(work_ + "/data/command_master.plist");
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->count(), 12u) << "every record kept, the entry that is no record left out";
    for (const char* id : {"1", "5", "1500", "30182", "301820"}) EXPECT_NE(master->get(id), nullptr) << id;
    // The test battle's saves and clear result go beside each other, apart from the player's.
    for (const char* name : {"post.plist", "sv_battle_units.plist", "sv_command.plist"})
        EXPECT_TRUE(exists(std::string("AppDataDebug/") + name)) << name;
    EXPECT_FALSE(exists("post.plist"));
}

TEST_F(DeveloperBattleRoads, CommandTestBattleLeavesThePlayersBattleAlone) {
    startServer("", "devtools");
    seedPlayersBattle();
    // Without the skip the test battle runs on until the frame limit, on the picker's command.
    const HostRun run = runHost({"--max-frames", "600"}, "commandtest.txt");
    EXPECT_TRUE(hasLine(run, "scene 31 TestBattleScene")) << run.output;
    EXPECT_FALSE(hasLine(run, "scene 3 WebScene"));
    expectPlayersBattleUntouched();
}

TEST_F(DeveloperBattleRoads, BossCaseListBacksToANewTitle) {
    startServer("", "devtools");
    const HostRun run = runHost({}, "bosscases.txt");
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "scene 33 TestBattleBossScene"));
    EXPECT_TRUE(hasLine(run, "tap cell 29 at"));
}

TEST_F(DeveloperBattleRoads, BossCaseEndByTurnClearPlaysToItsClearAndTheHub) {
    startServer("", "devtools");
    const std::string road = work_ + "/bossplay.txt";
    std::ofstream(road) << "2 open-scene 33\n33 tap cell 17\nexpect scenes 1,2,33,3\nexpect battle clear\n"
                           "expect end-page mypage/index\n";
    const HostRun run = runHost({"--max-frames", "6000"}, road);
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "tap cell 17 at"));
    EXPECT_TRUE(hasLine(run, "battle wave 1/1"));
    EXPECT_TRUE(hasLine(run, "battle clear"));
    EXPECT_TRUE(hasLine(run, "battle leaves for the web hub"));
    // The test battle's result stays beside its saves.
    EXPECT_TRUE(exists("AppDataDebug/post.plist"));
    EXPECT_FALSE(exists("post.plist"));
}
#else
TEST_F(DeveloperBattleRoads, ReleaseBuildRefusesTheDeveloperScenesAndPlaysTheMainRoad) {
    startServer();
    const HostRun run = runHost({"--open-scene", "28"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(hasLine(run, "open-scene 28 refused: no developer scenes in this build"));
    EXPECT_TRUE(hasLine(run, "road ended on page mypage/index"));
}
#endif

}  // namespace
