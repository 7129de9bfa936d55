/*
 * Checks how a battle stage is filled from a dictionary, keeps its counters and comes back from a
 * full or quick save. Server data and restored saves both enter through setupWithData. The save
 * tests turn a stage into a dictionary, convert it with restoredLoadData or restoredLoadDataFast
 * and build a second stage from the result. Total wait and elapsed time live in the fixture's
 * services rather than in the stage, so the tests change them between saving and restoring.
 * Special bosses and the party status are parsed along the way and have edge cases of their own.
 */
#include <gtest/gtest.h>

#include <climits>

#include "BattleTestSupport.h"
#include "app/data/GameSettings.h"
#include "app/data/SaveData.h"
#include "battle/BattlePartyStatus.h"
#include "battle/BattleSpecialBoss.h"
#include "battle/BattleStageData.h"

using engine::RefDict;

namespace {

using StageData = BattleTest;

BattleStageData* stageFrom(RefDict* d) {
    BattleStageData* stage = BattleStageData::create();
    stage->setupWithData(d);
    return stage;
}

// Some entries are malformed on purpose: "junk" among the bosses is not a dictionary, and the last
// party effect, "3#atk", lacks its third part. Both must be dropped without spoiling their
// neighbours.
RefDict* serverStage() {
    return dict({{"key", S("secret-key-1")},
                 {"stage_name", S("Grenmoor Woods")},
                 {"leader_skill1", S("atk up")},
                 {"leader_skill2", S("")},
                 {"battle_id", I(9001)},
                 {"battle_type", I(0)},
                 {"m_stage_id", I(31)},
                 {"battle_count", I(3)},
                 {"background_id", I(104)},
                 {"my_num", I(5)},
                 {"point_sum", I(1200)},
                 {"mana_sum", I(40)},
                 {"amount", I(15)},
                 {"sbosses", array({dict({{"no", I(2)}, {"sboss_no", I(1)}}), S("junk")})},
                 {"continue_limit", I(3)},
                 {"battle_after_effect_id", I(2)},
                 {"pt_status", S("NOT2#atk#10,5#def#-5,3#atk")},
                 {"pt_status_text", S("Party#bonus")},
                 {"total_wait", engine::DoubleValue::create(1234.0)},
                 {"total_time", R(98.5f)}});
}

TEST_F(StageData, ServerStageIsReadWithDefaults) {
    BattleStageData* stage = stageFrom(serverStage());
    EXPECT_EQ(stage->getEncryptionKey(), "secret-key-1");
    // The data has no battle_stage_index, so the stage starts at the first wave.
    EXPECT_EQ(stage->getStageIndex(), 0);
    EXPECT_FALSE(stage->isSetup());
    EXPECT_EQ(stage->getBattleCount(), 3);
    EXPECT_EQ(stage->getEntryUnitCount(), 5);
    EXPECT_TRUE(stage->isSetBattleAfterEffect());
    EXPECT_EQ(stage->getContinueCountLimit(), 3);
    // Setting up a stage also hands total_wait and total_time on to the services.
    EXPECT_EQ(services.totalWait, 1234.0);
    EXPECT_EQ(services.elapsedTime, 98.5f);
    ASSERT_TRUE(stage->isSpecialBoss());
    ASSERT_EQ(stage->getSpecialBosses()->count(), 1u);
    // Both boss numbers count from 1 in the data and from 0 in the stage: no 2 becomes wave index
    // 1, and sboss_no 1 becomes enemies index 0.
    BattleSpecialBoss* boss = stage->getSpecialBossByStageIndex(1);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getEnemiesIndex(), 0);
    EXPECT_EQ(stage->getSpecialBossByStageIndex(0), nullptr);
    // Saving adds the 1 back to both numbers, so the text matches the server's numbering and can
    // be read in the same way again.
    EXPECT_TRUE(sameSave(boss->createSaveData(), dict({{"no", S("2")}, {"sboss_no", S("1")}})));

    // The value is false and the stage still counts as set up: the presence of the key decides,
    // not what it holds.
    EXPECT_TRUE(stageFrom(dict({{"setup", B(false)}}))->isSetup());
    EXPECT_EQ(stageFrom(dict({}))->getPartyStatus(), nullptr);
}

TEST_F(StageData, ContinueLimitNeedsAnIntegerAndNeverGoesNegative) {
    // The text "3" is not taken as a number here, so the stage has no limit, which is reported as
    // -1.
    EXPECT_EQ(stageFrom(dict({{"continue_limit", S("3")}}))->getContinueCountLimit(), -1);
    BattleStageData* unlimited = stageFrom(dict({}));
    EXPECT_FALSE(unlimited->isSetContinueLimit());
    EXPECT_EQ(unlimited->getRemainingContinueCount(), -1);

    BattleStageData* limited = stageFrom(dict({{"continue_limit", I(3)}}));
    // Pairs of continues used and continues left under a limit of 3. Two used leave 3 - 2 = 1,
    // while five used would give -2 and are held at 0, so the result cannot be mistaken for the -1
    // of an unlimited stage.
    const std::pair<int, int> used[] = {{0, 3}, {2, 1}, {3, 0}, {5, 0}};
    for (const auto& u : used) {
        GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, u.first);
        EXPECT_EQ(limited->getRemainingContinueCount(), u.second) << u.first;
    }
}

TEST_F(StageData, CountersKeepTheirRules) {
    BattleStageData* stage = stageFrom(dict({}));
    // The arguments are the number of boxes and their rarity. Rarity 0 is counted as rarity 1, and
    // a count of zero or below changes nothing, so rarity 1 ends with 2 boxes, rarity 2 with none
    // and rarity 3 with 1.
    stage->countupGetTresureBox(2, 0);
    stage->countupGetTresureBox(0, 3);
    stage->countupGetTresureBox(-4, 2);
    stage->countupGetTresureBox(1, 3);
    EXPECT_EQ(stage->getTresureBoxCountByRare(1), 2);
    EXPECT_EQ(stage->getTresureBoxCountByRare(2), 0);
    EXPECT_EQ(stage->getTresureBoxCountByRare(3), 1);
    stage->setHitCountMax(20);
    // A lower value must not replace the maximum already reached.
    stage->setHitCountMax(12);
    EXPECT_EQ(stage->getHitCountMax(), 20);
    stage->addNextStageIndex();
    EXPECT_EQ(stage->getStageIndex(), 1);
}

TEST_F(StageData, IndexesAtTheEndsOfTheIntRangeNeitherWrapNorMatchAWave) {
    BattleStageData* stage = stageFrom(dict({{"battle_stage_index", I(INT_MAX)},
                                             {"sbosses", array({dict({{"no", I(INT_MIN)}, {"sboss_no", I(INT_MIN)}})})}}));
    // One more step would overflow int, so the index stays where it is.
    stage->addNextStageIndex();
    EXPECT_EQ(stage->getStageIndex(), INT_MAX);
    ASSERT_EQ(stage->getSpecialBosses()->count(), 1u);
    auto* boss = stage->getSpecialBosses()->atAs<BattleSpecialBoss>(0);
    // Turning INT_MIN into a zero-based index would go below the int range, so the value is held
    // at INT_MIN and matches no wave.
    EXPECT_EQ(boss->getStageIndex(), INT_MIN);
    EXPECT_EQ(stage->getSpecialBossByStageIndex(0), nullptr);
    BattleSpecialBoss* last = BattleSpecialBoss::create();
    last->setupWithData(dict({{"no", I(INT_MAX)}, {"sboss_no", I(1)}}));
    // INT_MAX is stored as one less and saved with the 1 added back, so the largest number
    // survives the round trip without overflow.
    EXPECT_TRUE(sameSave(last->createSaveData(), dict({{"no", S("2147483647")}, {"sboss_no", S("1")}})));
}

TEST_F(StageData, PartyStatusTargetsAttributes) {
    BattleStageData* stage = stageFrom(serverStage());
    BattlePartyStatus* status = stage->getPartyStatus();
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->getEffects().size(), 2u);  // "3#atk" has only two parts
    EXPECT_TRUE(status->isEnabledData());
    // NOT2 stands for the attributes 1 to 6 without 2. The second effect's 5 is already among them
    // and is listed once, which leaves 1, 3, 4, 5, 6.
    EXPECT_EQ(status->getTargetAttributes(), (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(status->getDisplayTextReplacedLineBreak(), "Party\nbonus");
    // The string is rebuilt from the parsed effects, so the dropped "3#atk" does not return in a
    // save.
    EXPECT_EQ(status->createSaveStringOfSetup(), "NOT2#atk#10,5#def#-5");

    BattlePartyStatus* single = BattlePartyStatus::create();
    single->setup("NOT3#atk#10");
    EXPECT_EQ(single->getTargetAttributes(), (std::vector<int>{1, 2, 4, 5, 6}));
    EXPECT_FALSE(single->isEnabledData());  // no display text
    // NOT without a number excludes nothing, so all six attributes are targets.
    single->setup("NOT#def#5");
    EXPECT_EQ(single->getTargetAttributes(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    single->setup("");
    // A count of one shows two rules: a new setup replaces the earlier effects instead of adding
    // to them, and an empty string leaves the current effect in place.
    EXPECT_EQ(single->getEffects().size(), 1u);
    EXPECT_EQ(BattlePartyStatus::create()->description(), "< BattlePartyStatus > Effect data is none. ");
}

TEST_F(StageData, FullSaveRestoresTheStage) {
    BattleStageData* stage = stageFrom(serverStage());
    stage->addNextStageIndex();
    stage->setSilverCoinNum(12);
    stage->setManaNum(3);
    stage->setTresureNum(2);
    stage->countupGetTresureBox(2, 3);
    stage->setHitCountMax(17);
    stage->setBattleEnded(true);
    SaveData* save = stage->saveData();
    ASSERT_NE(save, nullptr);
    EXPECT_NE(save->getSavePath().find("sv_battle_stage.plist"), std::string::npos);
    RefDict* saved = save->getDataDictionary();
    // Values are saved as text. The server data has no setup key; the save adds it, and that makes
    // the restored stage report isSetup.
    EXPECT_EQ(saved->getAs<engine::StringValue>("setup")->value(), "true");
    EXPECT_EQ(saved->getAs<engine::StringValue>("total_wait")->value(), "1234.000000");
    EXPECT_EQ(saved->getAs<engine::StringValue>("key")->value(), "secret-key-1");

    // Cleared so that the 1234 and 98.5 checked at the end can only come from the restored save.
    services.totalWait = 0.0;
    services.elapsedTime = 0.0f;
    BattleStageData* back = stageFrom(stage->restoredLoadData(saved));
    // Saving the restored stage again must give the same dictionary, which catches a saved field
    // that is lost or changed on the way, including the two times kept in the services.
    EXPECT_TRUE(sameSave(saved, back->saveData()->getDataDictionary()));
    EXPECT_TRUE(back->isSetup());
    EXPECT_EQ(back->getStageIndex(), 1);
    EXPECT_EQ(back->getTresureBoxCountByRare(3), 2);
    EXPECT_EQ(back->getContinueCountLimit(), 3);
    EXPECT_EQ(back->getPartyStatus()->getTargetAttributes(), (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(services.totalWait, 1234.0);
    EXPECT_EQ(services.elapsedTime, 98.5f);
}

TEST_F(StageData, QuickSaveCarriesTheRunningCounters) {
    BattleStageData* stage = stageFrom(serverStage());
    // The full save is taken before the counters change, so the values expected below can only
    // come from the quick save.
    RefDict* full = stage->restoredLoadData(stage->saveData()->getDataDictionary());
    stage->addNextStageIndex();
    stage->setSilverCoinNum(8);
    stage->countupGetTresureBox(1, 2);
    services.totalWait = 2000.0;
    SaveData* fast = stage->saveDataFast();
    ASSERT_NE(fast, nullptr);
    EXPECT_NE(fast->getSavePath().find("sv_battle_stage_fast.plist"), std::string::npos);
    // The quick save leaves out the key, so it cannot be restored alone: restoredLoadDataFast
    // takes the key from the full data.
    EXPECT_FALSE(fast->getDataDictionary()->has("key"));
    BattleStageData* back = stageFrom(stage->restoredLoadDataFast(fast->getDataDictionary(), full));
    EXPECT_EQ(back->getEncryptionKey(), "secret-key-1");
    EXPECT_EQ(back->getStageIndex(), 1);
    EXPECT_EQ(back->getSilverCoinNum(), 8);
    EXPECT_EQ(back->getTresureBoxCountByRare(2), 1);
    // The full data still says 1234, so 2000 shows that the quick save's value wins where both
    // have one.
    EXPECT_EQ(services.totalWait, 2000.0);
}

TEST_F(StageData, StageWithoutKeyIsNeverSaved) {
    // Without a key both save calls return null, so a caller has to check the result before using
    // it.
    BattleStageData* stage = stageFrom(dict({{"battle_id", I(3)}}));
    EXPECT_EQ(stage->saveData(), nullptr);
    EXPECT_EQ(stage->saveDataFast(), nullptr);
}

}  // namespace
