/*
 * Guards the format of the battle saves in both directions. One test plays a battle to a fixed
 * state, saves it and compares each file byte for byte with stored reference files. The other
 * copies reference sets of saves into the save folder, resumes from them and checks that the same
 * state comes back. Both rest on playAndSave, whose values must agree with those in
 * expectTheSavedBattle and in the stored files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BattleSystemTestSupport.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleUnit.h"
#include "engine/testing/Fixtures.h"

namespace {

using S = BattleSystem;

// Full saves first, then the three quick save files ending in _fast. A save file that is not
// listed here is neither compared nor copied for the resume.
const char* const kSaveFiles[] = {"battle_data_json.plist",     "sv_battle_stage.plist",
                                  "sv_battle_units.plist",      "sv_battle_battles.plist",
                                  "sv_command.plist",           "sv_battle_stage_fast.plist",
                                  "sv_battle_units_fast.plist", "sv_battle_battles_fast.plist"};

// The environment variable names the source root. Without it the folder of this source file is
// used, which depends on the path the compiler was given.
std::string fixtureDir(const std::string& set) {
    const char* dir = std::getenv("VQ_SOURCE_DIR");
    std::string here = __FILE__;
    std::string root = dir ? std::string(dir) + "/tests/battle" : here.substr(0, here.rfind('/'));
    return root + "/fixtures/" + set + "/";
}

class BattleSaveBytesTest : public BattleSystemTest {
protected:
    // A battle some way into its first wave, with an ailment, odd waits and HP, a full save
    // and then a quick save over it.
    void playAndSave() {
        startBattle(fixture("battle_normal.json"));
        // After a fixed number of frames the battle may be in the middle of an action, so it is
        // stepped on to the running phase before anything is changed.
        for (int i = 0; i < 200; ++i) step();
        ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN));
        data()->getUnitByNumber(1)->addAbnormalEffect(poison(3, 12, 37.5f));
        // The odd waits such as 187.25 have exact binary fractions, so they can be compared for
        // equality after a save and a load.
        data()->getUnitByNumber(2)->setWait(187.25f);
        data()->getUnitByNumber(3)->setHP(432);
        data()->saveAll();
        // The full save holds 432 and the quick save 321, so the HP after a resume tells which of
        // them was applied last.
        data()->getUnitByNumber(3)->setHP(321);
        system()->saveForSuspend();
    }
    void expectTheSavedBattle() {
        BattleCharacter* first = data()->getUnitByNumber(1);
        ASSERT_NE(first, nullptr);
        BattleAbnormalEffect* poison = first->getAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_POISON);
        ASSERT_NE(poison, nullptr);
        EXPECT_EQ(poison->getEffectiveTurn(), 3);
        EXPECT_EQ(poison->getEffectValue(), 12);
        EXPECT_EQ(data()->getUnitByNumber(2)->getWait(), 187.25f);
        EXPECT_EQ(data()->getUnitByNumber(3)->getHP(), 321) << "the quick save over the full one";
        EXPECT_EQ(data()->getUnits()->count(), 6u);
        EXPECT_EQ(data()->getRunningBattleDataIndex(), 0);
        ASSERT_TRUE(stepUntil(S::PHASE_BATTLE_RUN)) << "stopped in " << system()->getPhase();
    }
};

// The save writer may be made faster, never different: these bytes are what devices hold.
TEST_F(BattleSaveBytesTest, SavesAreWrittenByteForByteAsBefore) {
    playAndSave();
    const std::string dir = fixtureDir("saves_marked");
    // Setting the variable to any value, even an empty one, overwrites the reference files with
    // the new saves, and nothing is compared in that run. Only the saves_marked set is renewed.
    const bool update = std::getenv("VQ_UPDATE_SAVE_FIXTURES") != nullptr;
    for (const char* name : kSaveFiles) {
        const std::string written = engine::Fixtures::readFile(data()->getSaveDirPath() + name);
        ASSERT_FALSE(written.empty()) << name;
        if (update) {
            std::filesystem::copy_file(data()->getSaveDirPath() + name, dir + name,
                                       std::filesystem::copy_options::overwrite_existing);
            continue;
        }
        const std::string expected = engine::Fixtures::readFile(dir + name);
        ASSERT_FALSE(expected.empty()) << name;
        // Compared as a plain condition, so a mismatch reports the two sizes instead of printing
        // both files.
        EXPECT_TRUE(written == expected) << name << " differs (" << written.size() << " bytes, expected "
                                         << expected.size() << ")";
    }
}

TEST_F(BattleSaveBytesTest, SavesOfEveryFormerWriterResumeTheSameBattle) {
    for (const char* set : {"saves_before_marks", "saves_marked"}) {
        SCOPED_TRACE(set);
        // Each set starts with a new system and an empty save folder, so no file of the previous
        // set can help this one to resume.
        BattleSystem::Destroy();
        system()->getLayerManager()->setBattleLayer(&views);
        data()->deleteAll();
        for (const char* name : kSaveFiles) {
            std::filesystem::copy_file(fixtureDir(set) + name, data()->getSaveDirPath() + name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(data()->isSaveDataOfBattle());
        // The copied files only count once the battle is taken up again from disk.
        killAndResume();
        expectTheSavedBattle();
    }
}

}  // namespace
