/*
 * Checks how the stage layer fills its eleven slots, where it places them, and how it plays hits,
 * combos and bench changes. Each test builds a battle through the fixture, calls the stage, and
 * compares the slots or the combo label with the battle data and formation tables. Odd input is
 * covered too: empty sides, a wave larger than its table, unknown numbers and null arrays. Combo
 * tests depend on time, because the stored count changes at once while the label follows the
 * delays.
 */
#include <gtest/gtest.h>

#include <string>

#include "StageLayerFixture.h"
#include "battle/BattleCombo.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleUnit.h"
#include "battle_view/BattleComboLayer.h"
#include "battle_view/BattleStageLayer.h"
#include "engine/core/Values.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/platform/Log.h"

using engine::Vec2;

namespace {

TEST_F(StageLayerTest, SlotsTakePartyThenDummiesAndFormationOfThePartyCount) {
    makeStage(4, 2);
    ASSERT_EQ(stage->getCharacterLayers()->count(), 11u);
    ASSERT_EQ(stage->getUnitLayers()->count(), 6u);
    ASSERT_EQ(stage->getEnemyLayers()->count(), 5u);
    // The table is looked up by party size first and then by place, which counts from 1. Four
    // units therefore use row 4, places 1 to 4.
    const auto units = BattleUnit::makeFormationsData();
    for (unsigned n = 1; n <= 4; ++n) {
        BattleCharacterLayer* layer = stage->getCharacterLayerByNo(n);
        ASSERT_NE(layer, nullptr) << n;
        EXPECT_EQ(layer, slot(n - 1));
        EXPECT_TRUE(layer->isEnable());
        const Vec2 p = units.at(4).at(static_cast<int>(n)).position;
        EXPECT_EQ(layer->getDefaultPosition(), p) << n;
        // A lower place on screen gets a higher order and is drawn in front. At y = 0 the value is
        // 300 - 0 + 100 = 400.
        EXPECT_EQ(layer->getDefaultZOrder(), static_cast<int>(300.0f - p.y) + 100) << n;
    }
    EXPECT_FALSE(slot(4)->isEnable());
    EXPECT_FALSE(slot(5)->isEnable());
    const auto enemies = BattleEnemy::makeFormationsData();
    // Six unit slots come first, so the wave starts at number 7, and number minus 6 gives the
    // formation place: 7 is place 1 and 8 is place 2.
    for (unsigned n : {7u, 8u}) {
        BattleCharacterLayer* layer = stage->getCharacterLayerByNo(n);
        ASSERT_NE(layer, nullptr);
        // After the battle start set-up the enemies are placed but still invisible.
        EXPECT_FALSE(layer->isVisible());
        EXPECT_EQ(layer->getDefaultPosition(), enemies.at(2).at(static_cast<int>(n) - 6).position);
    }
    // Two enemies fill slots 6 and 7, which leaves 8 to 10 to dummies.
    for (size_t i = 8; i < 11; ++i) EXPECT_FALSE(slot(i)->isEnable()) << i;
    // A number that no slot holds gives null, so callers have to check the result.
    EXPECT_EQ(stage->getCharacterLayerByNo(99), nullptr);
    EXPECT_NE(stage->getEffectBaseLayer(), nullptr);
    EXPECT_EQ(stage->getEffectBaseLayer()->getLocalZOrder(), 2000);
    EXPECT_EQ(stage->getCharacterInfoLayer()->getLocalZOrder(), 900);
}

TEST_F(StageLayerTest, NewWaveFillsEmptyEnemySlotsWithDummyEleven) {
    makeStage(2, 2);
    // The two enemies are real and keep their slots; only the three empty slots get the dummy
    // number of later waves.
    stage->setupForEnemiesByStageNum(2);
    for (size_t i = 8; i < 11; ++i) {
        EXPECT_EQ(slot(i)->getTargetCharacterNumber(), BattleStageLayer::kDummyEnemyOfLaterWaves) << i;
        EXPECT_FALSE(slot(i)->isEnable());
    }
    // The lookup by number must still find the real enemy, not one of the dummies.
    EXPECT_EQ(stage->getCharacterLayerByNo(7), slot(6));
}

// Assertion lines written from the stage's own source.
size_t stageAssertions() {
    size_t n = 0;
    for (const engine::LogLine& line : engine::Log::lines()) {
        // The comparison adds 1 or 0. Both texts must be in the same line, so assertions from
        // other sources are not counted.
        n += line.text.find("Assert failed") != std::string::npos &&
             line.text.find("battle_view/BattleStageLayer") != std::string::npos;
    }
    return n;
}

TEST_F(StageLayerTest, AnEmptyPartyAndWaveLogAndFillDummiesAtTheZeroPoint) {
    // Cleared before the stage is made, so that the count covers the whole set-up.
    engine::Log::clear();
    makeStage(0, 0);
    // One line for the party, two for the wave (set-up, then the enemy formation).
    EXPECT_EQ(stageAssertions(), 3u);
    ASSERT_EQ(stage->getCharacterLayers()->count(), 11u);
    for (size_t i = 0; i < 11; ++i) {
        BattleCharacterLayer* layer = slot(i);
        // Even with nobody on either side every slot holds a character, so code that walks the
        // slots finds no null here.
        ASSERT_NE(layer->getCharacter(), nullptr) << i;
        EXPECT_FALSE(layer->isEnable()) << i;
        // No formation row for a count of 0: the zero point.
        EXPECT_EQ(layer->getDefaultPosition(), Vec2(0, 0)) << i;
        // The zero point gives 300 - 0 + 100 = 400.
        EXPECT_EQ(layer->getDefaultZOrder(), 400) << i;
    }
    EXPECT_EQ(slot(0)->getTargetCharacterNumber(), data()->getDummyBattleUnit(0)->getCharacterNumber());
    EXPECT_EQ(slot(6)->getTargetCharacterNumber(), data()->getDummyBattleEnemy(6)->getCharacterNumber());
    // Cleared again so the next count belongs to the wave change alone.
    engine::Log::clear();
    stage->setupForEnemiesByStageNum(2);
    EXPECT_EQ(stageAssertions(), 2u);  // the new wave, then the formation
    // The first wave took its dummy from the battle data by slot number; from the second wave on
    // the fixed number is used.
    EXPECT_EQ(slot(6)->getTargetCharacterNumber(), BattleStageLayer::kDummyEnemyOfLaterWaves);
    // A stage that holds only dummies must also get through its updates.
    frames(2);
}

TEST_F(StageLayerTest, AWaveBeyondTheFormationTablePlacesAtTheZeroPoint) {
    makeStage(2, 7);  // five slots, no row for seven enemies
    engine::Log::clear();
    for (size_t i = 6; i < 11; ++i) {
        EXPECT_TRUE(slot(i)->isEnable()) << i;
        EXPECT_EQ(slot(i)->getDefaultPosition(), Vec2(0, 0)) << i;
    }
    EXPECT_EQ(stageAssertions(), 0u);
}

TEST_F(StageLayerTest, HPUpdateReachesTheLayerOfThatNumber) {
    makeStage(2, 2);
    BattleCharacterLayer* layer = stage->getCharacterLayerByNo(1);
    auto* label = static_cast<VQLabelBMFont*>(layer->getHPLabel());
    ASSERT_NE(label, nullptr);
    const std::string before = label->getString();
    // Changing the battle data does not count as an update of the label; the next call brings the
    // new value over.
    unit(1)->setHP(unit(1)->getHP() - 30);
    stage->updateHPOfCharacterLayer(1, 0);
    // The text is the unit's current HP although 0 was passed as the second argument, so it is not
    // taken from that argument.
    EXPECT_EQ(label->getString(), std::to_string(unit(1)->getHP()));
    EXPECT_NE(label->getString(), before);
    stage->updateHPOfCharacterLayer(42, -5);  // no layer: nothing happens
}

TEST_F(StageLayerTest, ComboCountsHitsOnEnemiesAndResetsOnAUnitHit) {
    makeStage(2, 2);
    BattleCombo* combo = data()->getComboData();
    const int base = combo->getCount();
    engine::RefArray* hits = engine::RefArray::create();
    // The delays are 0.1, 0.2 and 0.3 s.
    for (int i = 0; i < 3; ++i) hits->append(hit(7, 0.1f * static_cast<float>(i + 1)));
    stage->playComboCountsEffect(hits);
    // The stored count takes all three hits at once, before any delay has passed.
    EXPECT_EQ(combo->getCount(), base + 3);
    // Four frames are about 0.133 s, between the first delay of 0.1 s and the second of 0.2 s.
    frames(4);  // past the first delay only
    EXPECT_EQ(comboShown(), std::to_string(base + 1));
    // Fourteen frames in all are about 0.467 s, past the last delay of 0.3 s.
    frames(10);
    EXPECT_EQ(comboShown(), std::to_string(base + 3));

    engine::RefArray* reset = engine::RefArray::create();
    // Number 1 is a unit, and a hit on the own side ends the combo.
    reset->append(hit(1, 0));
    stage->playComboCountsEffect(reset);
    EXPECT_EQ(combo->getCount(), 0);
    // Null and an empty array are both accepted; the test only needs the calls to return.
    stage->playComboCountsEffect(nullptr);
    stage->playComboCountsEffect(engine::RefArray::create());
}

TEST_F(StageLayerTest, AllTargetsComboValueNeverFallsBelowTheCountBefore) {
    makeStage(2, 2);
    // One entry (c = 1): base + 1 + n * i.
    engine::RefArray* one = engine::RefArray::create();
    // Here n is the target count 2 and i the damage index 1, so a fresh battle shows 0 + 1 + 2 * 1
    // = 3.
    one->append(hit(8, 0, 3, 2, 1));
    stage->playComboCountsEffect(one);
    frames(2);
    EXPECT_EQ(comboShown(), "3");
    // Three entries of index 0 over two targets: 3 + 3 + 2 * (1 - 3) = 2, held at 3.
    const int base = data()->getComboData()->getCount();
    engine::RefArray* many = engine::RefArray::create();
    for (int i = 0; i < 3; ++i) many->append(hit(7, 0, 3, 2, 0));
    stage->playComboCountsEffect(many);
    frames(2);
    EXPECT_EQ(comboShown(), std::to_string(base));
}

TEST_F(StageLayerTest, BenchUnitTakesTheVacatedPlaceEvenWhenItsSlotComesFirst) {
    makeStage(3, 1);
    // Unit 1 sat on the bench when the stage was set up; unit 3 falls.
    unit(1)->setPositionStatus(BattleCharacter::POSITION_STATUS_BENCH);
    // The slot is set up again because it takes its enabled state from the unit's position status
    // at that moment.
    slot(0)->setupWithCharacter(unit(1));
    ASSERT_FALSE(slot(0)->isEnable());
    // Place and order are noted before the change, as the values the fallen unit leaves behind.
    const Vec2 place = slot(2)->getDefaultPosition();
    const int z = slot(2)->getDefaultZOrder();
    // Without this check the comparison below could pass with two slots that both sit at the zero
    // point.
    ASSERT_NE(place, Vec2(0, 0));
    // The unit is on the field again in the data, but its slot stays disabled until the stage
    // carries out the change.
    unit(1)->setPositionStatus(BattleCharacter::POSITION_STATUS_FIELD);
    unit(3)->setHP(0);
    stage->changeBattleUnit();
    EXPECT_EQ(slot(0)->getDefaultPosition(), place);
    EXPECT_EQ(slot(0)->getDefaultZOrder(), z);
    EXPECT_TRUE(slot(0)->isEnable());
    // The flag marks just the unit that came in; unit 2 was on the field throughout and must not
    // get it.
    EXPECT_TRUE(unit(1)->getEnterBattleFromBenchFlag());
    EXPECT_FALSE(unit(2)->getEnterBattleFromBenchFlag());
}

TEST_F(StageLayerTest, PlaybackSkipsNullAndUnknownEntries) {
    makeStage(2, 2);
    stage->playCharacterMotions(nullptr);
    stage->playDamageEffect(nullptr);
    stage->playDropEffect(nullptr);
    stage->playEffects(nullptr);
    engine::RefArray* odd = engine::RefArray::create();
    // The first entry is no dictionary at all; the second is one, but names a number that no layer
    // has.
    odd->append(engine::IntValue::create(3));
    odd->append(hit(99, 0));
    stage->playCharacterMotions(odd);
    stage->playDamageEffect(odd);
    stage->playDropEffect(odd);
    stage->playEffects(odd);
    frames(3);
    // Drops without a valid target must not leave the stage waiting for them to finish.
    EXPECT_TRUE(stage->isFinishDropItems());
}

TEST_F(StageLayerTest, BackgroundIdZeroShowsTheDefaultOne) {
    makeStage(2, 2);
    ASSERT_NE(stage->getBGLayer(), nullptr);
    EXPECT_EQ(stage->getBGLayer()->getLocalZOrder(), 1);
    EXPECT_EQ(stage->getComboLayer()->getLocalZOrder(), 1100);
    const engine::Size size = stage->getVisibleSizeForFitTop();
    EXPECT_EQ(size.width, 640);
    // The combo sits 100 in from the right and 110 down from the top of the visible area, so x is
    // 640 - 100 = 540.
    EXPECT_EQ(stage->getComboLayer()->getPosition(), Vec2(size.width - 100, size.height - 110));
}

}  // namespace
