/*
 * Checks how a BattleData wave is built from a server dictionary and how it survives saving and
 * loading. The tests pass a dictionary, often from serverWave, to waveFrom and read the wave back
 * through its getters. The save tests send a wave through saveData and restoredLoadData, or lay
 * the smaller saveDataFast result over that typed full save with restoredLoadDataFast, and then
 * build a second wave from the outcome. Start waits are shuffled, so order matters only where the
 * draws are scripted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BattleTestSupport.h"
#include "app/data/SaveData.h"
#include "battle/BattleData.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleRandom.h"

using engine::RefArray;
using engine::RefDict;

namespace {

class Waves : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        for (int id = 1; id <= 4; ++id) services.addCommand(id);
    }

    static BattleData* waveFrom(RefDict* d) {
        BattleData* wave = BattleData::create();
        wave->setupWithData(d);
        return wave;
    }

    // The argument feeds both vs_num and the length of vss, so count and list agree; a test that
    // needs them to differ changes the dictionary afterwards.
    static RefDict* serverWave(int enemies) {
        RefArray* vss = RefArray::create();
        for (int i = 0; i < enemies; ++i) vss->append(characterSetup(plainRecord()));
        return dict({{"vs_num", I(enemies)},
                     {"layout_type", I(2)},
                     {"bgm", I(14)},
                     {"start_waits", S("1,10#2,5#1,0")},
                     {"vss", vss},
                     {"speaks_start", array({S("Halt!"), S("Who goes there?")})},
                     {"speaks_end", array({S("Ugh...")})},
                     {"battle_end_turn", I(12)},
                     {"battle_end_wait", I(900)},
                     {"battle_end_wait_save", I(450)},
                     {"battle_end_result", I(2)},
                     {"battle_end_command", S("501")},
                     {"battle_end_time", R(120.0f)}});
    }
};

std::vector<float> sorted(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(Waves, StartWaitsParseBothSidesAndShuffle) {
    // Each piece between # marks is a side and an offset, and the offset is added to 200: side 1
    // gets 210 and 200, side 2 gets 205. A single entry has a fixed order and needs no sorting.
    BattleData* wave = waveFrom(dict({{"start_waits", S("1,10#2,5#1,0")}}));
    auto waits = wave->getConvertedStartWaits();
    EXPECT_EQ(sorted(waits[1]), (std::vector<float>{200.0f, 210.0f}));
    EXPECT_EQ(waits[2], (std::vector<float>{205.0f}));
}

TEST_F(Waves, ShuffleDrawsFromTheBattleRandomSource) {
    // Party [201, 202, 203]: i = 1 swaps with raw mod 2, i = 2 with raw mod 3.
    engine::Random48& rng = BattleRandom::shared().generator();
    rng.script(2);  // swap 1 and 0: [202, 201, 203]
    rng.script(3);  // swap 2 and 0: [203, 201, 202]
    BattleData* wave = waveFrom(dict({{"start_waits", S("1,1#1,2#1,3#2,7")}}));
    EXPECT_EQ(wave->getConvertedStartWaits()[1], (std::vector<float>{203.0f, 201.0f, 202.0f}));
    EXPECT_EQ(rng.scriptedPending(), 0u);
}

TEST_F(Waves, StartWaitsKeepTheDefaultsUnlessBothSidesAreGiven) {
    const std::vector<float> party{200.0f, 212.0f, 224.0f, 236.0f, 248.0f};
    const std::vector<float> enemies{206.0f, 218.0f, 230.0f, 242.0f, 254.0f};
    // Each of these texts lacks a usable entry for at least one side; in "1,10#2" the last piece
    // has no offset. A valid entry for the other side is then discarded too, and the defaults come
    // back unshuffled.
    for (const char* text : {"", "1,10#1,20", "2,5", "garbage", "1,10#2"}) {
        auto waits = waveFrom(dict({{"start_waits", S(text)}}))->getConvertedStartWaits();
        EXPECT_EQ(waits[1], party) << text;
        EXPECT_EQ(waits[2], enemies) << text;
    }
}

TEST_F(Waves, MalformedStartWaitPiecesAreSkipped) {
    // Good pieces survive next to bad ones: 1,10 gives 210 and 2,7.5 gives 207.5. Dropped are an
    // unknown side, a missing or non-numeric offset, a third field and an empty piece.
    auto waits = waveFrom(dict({{"start_waits", S("1,10#x,5#2#1,2,3#2,7.5#1,abc##2,")}}))->getConvertedStartWaits();
    EXPECT_EQ(waits[1], (std::vector<float>{210.0f}));
    EXPECT_EQ(waits[2], (std::vector<float>{207.5f}));
}

TEST_F(Waves, EndConditionsOnlyWhenPositive) {
    // The command is given as a number here and counts as not set, while the text "501" from
    // serverWave is kept. The end turn of 0 becomes -1, which must not match any turn asked for.
    BattleData* none = waveFrom(dict({{"battle_end_turn", I(0)},
                                      {"battle_end_wait", I(-1)},
                                      {"battle_end_wait_save", I(300)},
                                      {"battle_end_time", R(0.0f)},
                                      {"battle_end_command", I(501)}}));
    EXPECT_EQ(none->getBattleEndTurn(), -1);
    EXPECT_FALSE(none->isBattleEndTurn(5));
    EXPECT_EQ(none->getBattleEndWait(), -1);
    EXPECT_EQ(none->getBattleEndWaitSave(), -1);  // ignored without a wait limit
    EXPECT_EQ(none->getBattleEndResult(), -1);
    EXPECT_EQ(none->getBattleEndTime(), BattleData::TIME_INVALID);
    EXPECT_FALSE(none->isSetBattleEndCommand());

    BattleData* limited = waveFrom(serverWave(1));
    EXPECT_TRUE(waveFrom(dict({{"battle_end_turn", I(5)}}))->isBattleEndTurn(5));
    EXPECT_FALSE(waveFrom(dict({{"battle_end_turn", I(6)}}))->isBattleEndTurn(5));
    EXPECT_EQ(limited->getBattleEndWait(), 900);
    EXPECT_EQ(limited->getBattleEndWaitSave(), 450);
    EXPECT_EQ(limited->getBattleEndTime(), 120.0f);
    EXPECT_EQ(limited->getBattleEndTimeSave(), BattleData::TIME_INVALID);
    EXPECT_EQ(limited->getBattleEndCommand(), "501");
}

TEST_F(Waves, EnemiesAreNumberedByTheirPlaceInTheWave) {
    BattleData* wave = waveFrom(serverWave(3));
    ASSERT_EQ(wave->getEnemies()->count(), 3u);
    // Place p has the number p + 6, so three enemies answer to 7, 8 and 9, and 10 finds nothing.
    for (unsigned n = 7; n <= 9; ++n) {
        ASSERT_NE(wave->getEnemyByNumber(n), nullptr);
        EXPECT_EQ(wave->getEnemyByNumber(n)->getCharacterType(), BattleCharacter::CHARACTER_TYPE_ENEMY);
    }
    EXPECT_EQ(wave->getEnemyByNumber(10), nullptr);
    EXPECT_EQ(wave->getStartTalk()->count(), 2u);
    EXPECT_EQ(wave->getBgmID(), 14);

    // More than five enemies are all kept; the sixth stands on place 6, off the field.
    BattleData* crowd = waveFrom(serverWave(6));
    ASSERT_NE(crowd->getEnemyByNumber(12), nullptr);
    services.waves->append(crowd);
    crowd->getEnemyByNumber(12)->setupBattleStart();
    EXPECT_EQ(crowd->getEnemyByNumber(12)->getTargetRate(), 0);
}

TEST_F(Waves, WaveWithoutEnemiesIsNotSaved) {
    // A count of 2 without vss leaves no enemy to save. The reverse, one entry in vss under a
    // count of 0, gives null as well, so callers have to check before reading the dictionary.
    EXPECT_EQ(waveFrom(dict({{"vs_num", I(2)}}))->saveData(), nullptr);
    RefDict* noCount = serverWave(1);
    noCount->set("vs_num", I(0));
    EXPECT_EQ(waveFrom(noCount)->saveData(), nullptr);
    EXPECT_EQ(waveFrom(noCount)->saveDataFast(), nullptr);
}

TEST_F(Waves, FullSaveRestoresTheWaveAndItsEnemies) {
    BattleData* wave = waveFrom(serverWave(2));
    wave->getEnemyByNumber(8)->receiveDamage(321);
    wave->getEnemyByNumber(7)->setWait(177.0f);
    RefDict* saved = wave->saveData()->getDataDictionary();
    EXPECT_EQ(saved->getAs<engine::StringValue>("battle_end_time")->value(), "120.000000");
    BattleData* back = waveFrom(wave->restoredLoadData(saved));
    // Saving the restored wave again must give the same content, which also covers fields that
    // have no check of their own below.
    EXPECT_TRUE(sameSave(saved, back->saveData()->getDataDictionary()));
    EXPECT_EQ(back->getEnemyByNumber(8)->getHP(), 500 - 321);
    EXPECT_EQ(back->getEnemyByNumber(7)->getWait(), 177.0f);
    EXPECT_EQ(back->getStartWaits(), "1,10#2,5#1,0");
    EXPECT_EQ(back->getEndTalk()->count(), 1u);
}

TEST_F(Waves, SavedBattleEndWaitSaturatesAtTheIntRange) {
    BattleData* running = waveFrom(serverWave(2));
    services.waves->append(running);
    // Converting a float beyond the int range is undefined in C++, so the value has to be limited
    // before the cast. Within the range the fraction is cut: 99.9 is saved as 99.
    const std::pair<float, const char*> cases[] = {{1e12f, "2147483647"}, {-1e12f, "-2147483648"}, {99.9f, "99"}};
    for (const auto& c : cases) {
        services.currentWait = c.first;
        RefDict* fast = running->saveDataFast()->getDataDictionary();
        EXPECT_EQ(fast->getAs<engine::StringValue>("battle_end_wait_save")->value(), c.second) << c.first;
    }
}

TEST_F(Waves, QuickSaveWritesTheEndMonitorIntoTheRunningWaveOnly) {
    BattleData* running = waveFrom(serverWave(2));
    BattleData* later = waveFrom(serverWave(1));
    services.waves->append(running);
    services.waves->append(later);
    services.currentWait = 612.75f;
    services.remainingTime = 47.5f;

    RefDict* fastRunning = running->saveDataFast()->getDataDictionary();
    RefDict* fastLater = later->saveDataFast()->getDataDictionary();
    EXPECT_EQ(fastRunning->getAs<engine::StringValue>("battle_end_wait_save")->value(), "612");
    EXPECT_EQ(fastRunning->getAs<engine::StringValue>("battle_end_time_save")->value(), "47.500000");
    EXPECT_FALSE(fastLater->has("battle_end_wait_save"));
    EXPECT_FALSE(fastLater->has("battle_end_time_save"));

    BattleData* resumed =
        waveFrom(running->restoredLoadDataFast(fastRunning, running->restoredLoadData(running->saveData()->getDataDictionary())));
    EXPECT_EQ(resumed->getBattleEndWaitSave(), 612);
    EXPECT_EQ(resumed->getBattleEndTimeSave(), 47.5f);
    // The later wave was built with a saved wait of 450, which must not come back here: its quick
    // save has no monitor keys, so both saved values read as unset.
    BattleData* laterResumed =
        waveFrom(later->restoredLoadDataFast(fastLater, later->restoredLoadData(later->saveData()->getDataDictionary())));
    EXPECT_EQ(laterResumed->getBattleEndWaitSave(), -1);  // starts from its full limits
    EXPECT_EQ(laterResumed->getBattleEndTimeSave(), BattleData::TIME_INVALID);
}

TEST_F(Waves, QuickSaveMergesEnemiesByPlace) {
    BattleData* wave = waveFrom(serverWave(2));
    // Taken before the damage, so the full save holds 500 HP for both enemies while the quick save
    // holds 400 and 300. The difference shows which save an enemy was restored from.
    RefDict* typed = wave->restoredLoadData(wave->saveData()->getDataDictionary());
    wave->getEnemyByNumber(7)->receiveDamage(100);
    wave->getEnemyByNumber(8)->receiveDamage(200);
    RefDict* fast = wave->saveDataFast()->getDataDictionary();
    // A quick save that lists fewer enemies leaves the others at their full save.
    engine::RefPtr<RefArray> shorter = RefArray::create();
    // The entry is read from the old vss before the next line replaces that list. With just place
    // 1 listed, enemy 8 returns to 500 HP instead of 300.
    shorter->append(fast->getAs<RefArray>("vss")->at(0));
    fast->set("vss", shorter.get());
    BattleData* back = waveFrom(wave->restoredLoadDataFast(fast, typed));
    ASSERT_EQ(back->getEnemies()->count(), 2u);
    EXPECT_EQ(back->getEnemyByNumber(7)->getHP(), 400);
    EXPECT_EQ(back->getEnemyByNumber(8)->getHP(), 500);
}

}  // namespace
