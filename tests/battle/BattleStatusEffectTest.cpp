/*
 * Checks the counters, the copying and the saving of battle status effects, using buff and
 * abnormal effects as samples. An effect lasts as long as it has turns or wait left, and both
 * count down to zero at the lowest. A save turns the fields into text, and restoredLoadData turns
 * that text back into a dictionary from which a new effect can be created.
 */
#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "app/data/SaveData.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleBuffEffect.h"

namespace {

using StatusEffects = BattleTest;

TEST_F(StatusEffects, CountersNeverGoBelowZero) {
    BattleBuffEffect* e = BattleBuffEffect::create(BUFF_EFFECT_TYPE_ATTACK);
    e->countDownTurn();
    EXPECT_EQ(e->getEffectiveTurn(), 0);
    e->setEffectiveWait(3.0f);
    // 3 - 5 would leave -2, which is held at 0.
    e->countDownWait(5.0f);
    EXPECT_EQ(e->getEffectiveWait(), 0.0f);
    e->setEffectiveTurn(2);
    e->countUpTurn();
    e->countDownTurn();
    EXPECT_EQ(e->getEffectiveTurn(), 2);
}

TEST_F(StatusEffects, EnabledWhileTurnsOrWaitRemain) {
    BattleAbnormalEffect* e = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_SLEEP);
    // A new effect starts without turns or wait, so it is not enabled until one of them is set.
    EXPECT_FALSE(e->isEnabled());
    e->setEffectiveWait(0.5f);
    EXPECT_TRUE(e->isEnabled());
    e->setInvalid();
    EXPECT_FALSE(e->isEnabled());
    // Turns alone are enough, and setInvalid is not final: the effect works again once it is given
    // a turn.
    e->setEffectiveTurn(1);
    EXPECT_TRUE(e->isEnabled());
}

TEST_F(StatusEffects, ReplaceParametersOnlyBetweenSameTypes) {
    BattleAbnormalEffect* poison = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_POISON);
    BattleAbnormalEffect* sleep = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_SLEEP);
    sleep->setEffectiveTurn(4);
    sleep->setEffectValue(30);
    // The types differ, so the call must change nothing at all instead of copying part of the
    // fields.
    poison->replaceParameters(sleep);
    EXPECT_EQ(poison->getEffectiveTurn(), 0);
    EXPECT_EQ(poison->getEffectValue(), 0);

    BattleAbnormalEffect* stronger = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_POISON);
    stronger->setEffectiveTurn(3);
    stronger->setEffectiveWait(2.5f);
    stronger->setEffectValue(12);
    stronger->setPercentage(40.0f);
    poison->replaceParameters(stronger);
    EXPECT_EQ(poison->getEffectiveTurn(), 3);
    EXPECT_EQ(poison->getEffectiveWait(), 2.5f);
    EXPECT_EQ(poison->getEffectValue(), 12);
    EXPECT_EQ(poison->getPercentage(), 40.0f);
}

TEST_F(StatusEffects, SaveIsTextAndRestoresEveryField) {
    BattleBuffEffect* e = BattleBuffEffect::create(BUFF_EFFECT_TYPE_SPEED);
    e->setEffectiveTurn(3);
    // 12.25 and 33.5 have exact binary forms and fit the six decimals of the save, so the restored
    // floats can be compared for equality.
    e->setEffectiveWait(12.25f);
    e->setEffectValue(-20);
    e->setPercentage(33.5f);
    SaveData* save = e->saveData();
    ASSERT_NE(save, nullptr);
    engine::RefDict* saved = save->getDataDictionary();
    // The type is saved as the number behind the enum, so renumbering the buff types would change
    // the meaning of existing saves.
    EXPECT_EQ(saved->getAs<engine::StringValue>("type")->value(), "4");
    EXPECT_EQ(saved->getAs<engine::StringValue>("effective_wait")->value(), "12.250000");
    EXPECT_EQ(saved->getAs<engine::StringValue>("effect_value")->value(), "-20");
    EXPECT_EQ(saved->getAs<engine::StringValue>("effect_percentage")->value(), "33.500000");
    EXPECT_NE(save->getSavePath().find("sv_buff_effects.plist"), std::string::npos);

    BattleBuffEffect* back = BattleBuffEffect::create(e->restoredLoadData(saved));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getType(), BUFF_EFFECT_TYPE_SPEED);
    EXPECT_EQ(back->getEffectiveTurn(), 3);
    EXPECT_EQ(back->getEffectiveWait(), 12.25f);
    EXPECT_EQ(back->getEffectValue(), -20);
    EXPECT_EQ(back->getPercentage(), 33.5f);
}

TEST_F(StatusEffects, MissingRestoredKeysReadZero) {
    // Only the type is given; a key missing from the dictionary must read as zero and not fail.
    BattleStatusEffect* e = BattleStatusEffect::create(dict({{"type", I(2)}}));
    EXPECT_EQ(e->getType(), 2);
    EXPECT_EQ(e->getEffectiveTurn(), 0);
    EXPECT_EQ(e->getEffectiveWait(), 0.0f);
    EXPECT_EQ(e->getPercentage(), 0.0f);
}

}  // namespace
