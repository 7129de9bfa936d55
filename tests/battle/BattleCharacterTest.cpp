/*
 * Drives set-up units and enemies through a battle and checks how their stats, gauges, effects and
 * states change. Time enters through updateAT or updateWait, which turn seconds into whole wait
 * steps; those steps also run down debuffs, while the seconds charge MP. Before a command,
 * updateBeforeExecuteCommand looks up the turn's pattern, which may force a command or make a
 * transformation due, and transform then carries it out. The services object is shared with the
 * characters: tests put commands, rates and the wave index into it and read requests such as a
 * unit change back from it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "BattleTestSupport.h"
#include "battle/ATManager.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleUnit.h"
#include "battle/Character.h"

using engine::RefDict;

namespace {

class BattleCharacters : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The plain record's slots name these ids. Unregistered, they would come back as blank
        // commands, and the slot and MP cost tests would have nothing usable to work with.
        for (int id = 1; id <= 4; ++id) services.addCommand(id);
    }

    // Number 1 puts the unit on the field, where it steps; pass 6 for a bench unit.
    BattleUnit* unit(RefDict* record, unsigned number = 1) {
        BattleUnit* u = BattleUnit::createWithCharacterNumber(number);
        u->setupWithData(characterSetup(record));
        return u;
    }

    // Starts from the plain record and overwrites the given keys, so a test names just the values
    // it depends on.
    static RefDict* withKeys(std::initializer_list<std::pair<const char*, engine::RefObject*>> keys) {
        RefDict* record = plainRecord();
        for (const auto& k : keys) record->set(k.first, k.second);
        return record;
    }

    // The sign of the value decides the kind: below zero it is a debuff, whose turns may be
    // replaced by a wait from the record when it is added.
    static BattleBuffEffect* buff(BuffEffectType type, int value, int turns = 3) {
        BattleBuffEffect* e = BattleBuffEffect::create(type);
        e->setEffectValue(value);
        e->setEffectiveTurn(turns);
        return e;
    }
};

// The buff arithmetic as the game does it: single precision, truncated toward zero.
int scaled(int v, int b) { return static_cast<int>(static_cast<float>(v) * (1.0f + static_cast<float>(b) * 0.01f)); }

// Runs the plain getter and the buffed getter side by side: the first has to stay put, the second
// has to move. The limits show in two cases: 50 * 0.01 = 0.5 would truncate to 0 but gives 1, and
// 120 * 201 = 24120 gives 9999.
TEST_F(BattleCharacters, StatsApplyEachBuffKind) {
    struct Case {
        BuffEffectType type;
        int buffValue;
        // Pointers to member functions let one loop cover attack, defense and recovery.
        int (BattleCharacter::*base)() const;
        int (BattleCharacter::*buffed)() const;
        int expectedBase;
        int expectedBuffed;
    };
    const Case cases[] = {
        {BUFF_EFFECT_TYPE_ATTACK, 30, &BattleCharacter::getAttack, &BattleCharacter::getAttackWithApplyBuffEffect, 120,
         scaled(120, 30)},
        {BUFF_EFFECT_TYPE_ATTACK, -30, &BattleCharacter::getAttack, &BattleCharacter::getAttackWithApplyBuffEffect,
         120, scaled(120, -30)},
        {BUFF_EFFECT_TYPE_DEFENSE, 25, &BattleCharacter::getDefense,
         &BattleCharacter::getDefenseWithApplyBuffEffect, 80, scaled(80, 25)},
        {BUFF_EFFECT_TYPE_DEFENSE, -33, &BattleCharacter::getDefense,
         &BattleCharacter::getDefenseWithApplyBuffEffect, 80, scaled(80, -33)},
        {BUFF_EFFECT_TYPE_RECOVERY, 10, &BattleCharacter::getRecovery,
         &BattleCharacter::getRecoveryWithApplyBuffEffect, 50, scaled(50, 10)},
        {BUFF_EFFECT_TYPE_RECOVERY, -99, &BattleCharacter::getRecovery,
         &BattleCharacter::getRecoveryWithApplyBuffEffect, 50, 1},  // clamped to 1
        {BUFF_EFFECT_TYPE_ATTACK, 20000, &BattleCharacter::getAttack,
         &BattleCharacter::getAttackWithApplyBuffEffect, 120, 9999},  // clamped to 9999
    };
    for (const Case& c : cases) {
        BattleUnit* u = unit(plainRecord());
        EXPECT_EQ((u->*c.buffed)(), c.expectedBase) << "no buff yet";
        u->addBuffEffect(buff(c.type, c.buffValue));
        EXPECT_EQ((u->*c.base)(), c.expectedBase) << c.type << " " << c.buffValue;
        EXPECT_EQ((u->*c.buffed)(), c.expectedBuffed) << c.type << " " << c.buffValue;
    }
}

// INT_MAX percent of 120 is about 2.58 billion, more than an int holds, and converting such a
// float to int is undefined in C++. The result still has to be the limit. Attack ends at 1 or
// 9999, agility at -9999 or 150.
TEST_F(BattleCharacters, ExtremeServerEffectValuesEndAtTheStatClamps) {
    struct Case {
        BuffEffectType type;
        int buffValue;
        float agility;
        int expectedAttack;
        float expectedAgility;
    };
    const Case cases[] = {
        {BUFF_EFFECT_TYPE_ATTACK, INT_MAX, 50.0f, 9999, 50.0f},
        {BUFF_EFFECT_TYPE_ATTACK, INT_MIN, 50.0f, 1, 50.0f},
        // A negative agility turns the buff's sign: INT_MIN has no int negation.
        {BUFF_EFFECT_TYPE_SPEED, INT_MIN, -100.0f, 120, -9999.0f},
        {BUFF_EFFECT_TYPE_SPEED, INT_MAX, -100.0f, 120, 150.0f},
    };
    for (const Case& c : cases) {
        BattleUnit* u = unit(withKeys({{"spd", R(c.agility)}}));
        u->addBuffEffect(buff(c.type, c.buffValue));
        EXPECT_EQ(u->getAttackWithApplyBuffEffect(), c.expectedAttack) << c.buffValue;
        EXPECT_EQ(u->getAgilityWithApplyBuffEffect(), c.expectedAgility) << c.buffValue;
    }
}

// A debuff first swaps the base for the record's dv_atk and then applies its percentage to that:
// 120 becomes 50, and 50 * 0.7 = 35. Even the unbuffed getter reports 50 while the debuff lasts.
TEST_F(BattleCharacters, DebuffForcesTheRecordsDebuffValue) {
    BattleUnit* u = unit(withKeys({{"dv_atk", I(50)}}));
    u->addBuffEffect(buff(BUFF_EFFECT_TYPE_ATTACK, -30));
    EXPECT_EQ(u->getAttack(), 50);
    EXPECT_EQ(u->getAttackWithApplyBuffEffect(), 35);
    EXPECT_EQ(u->getAttackWithApplyBuffEffect(), scaled(50, -30));
    // A raising buff leaves the base alone.
    BattleUnit* raised = unit(withKeys({{"dv_atk", I(50)}}));
    raised->addBuffEffect(buff(BUFF_EFFECT_TYPE_ATTACK, 30));
    EXPECT_EQ(raised->getAttack(), 120);
}

// Scaling a negative number up makes it lower, so the sign of the buff is flipped to keep a buff
// helpful: +20 on -100 gives -80. A dv_spd of 0 forces nothing. With 30 the base is positive again
// and the debuff works normally, 30 * 0.8 = 24; with -50 the forced value stands as it is.
TEST_F(BattleCharacters, NegativeAgilityTurnsTheBuffsSign) {
    struct Case {
        int buffValue;
        int debuffForcedValue;
        float expected;
    };
    const Case cases[] = {
        {20, 0, static_cast<float>(scaled(-100, -20))},   // -80: a buff raises a negative agility
        {-20, 0, static_cast<float>(scaled(-100, 20))},   // -120
        {-20, 30, static_cast<float>(scaled(30, -20))},   // forced to 30, then lowered: 24
        {-20, -50, -50.0f},                               // forced below 0: the debuff adds nothing
    };
    for (const Case& c : cases) {
        BattleUnit* u = unit(withKeys({{"spd", R(-100.0f)}, {"dv_spd", I(c.debuffForcedValue)}}));
        u->addBuffEffect(buff(BUFF_EFFECT_TYPE_SPEED, c.buffValue));
        EXPECT_EQ(u->getAgilityWithApplyBuffEffect(), c.expected) << c.buffValue;
    }
    // Pins the helper to literal numbers, because the table above uses it for its own
    // expectations.
    EXPECT_EQ(scaled(-100, -20), -80);
    EXPECT_EQ(scaled(-100, 20), -120);
}

// A second effect of the same type replaces the first, value and turns together: 10 for 2 turns
// becomes 50 for 5. Nothing is summed and the longer one isn't picked.
TEST_F(BattleCharacters, OneEffectPerTypeAndDebuffWaitsReplaceTurns) {
    BattleUnit* u = unit(withKeys({{"dw_def", R(40.0f)}}));
    u->addBuffEffect(buff(BUFF_EFFECT_TYPE_ATTACK, 10, 2));
    u->addBuffEffect(buff(BUFF_EFFECT_TYPE_ATTACK, 50, 5));
    ASSERT_EQ(u->getBuffEffects()->count(), 1u);
    EXPECT_EQ(u->getAddedBuffEffect(BUFF_EFFECT_TYPE_ATTACK)->getEffectValue(), 50);
    EXPECT_EQ(u->getAddedBuffEffect(BUFF_EFFECT_TYPE_ATTACK)->getEffectiveTurn(), 5);

    u->addBuffEffect(buff(BUFF_EFFECT_TYPE_DEFENSE, -20, 4));
    BattleBuffEffect* debuff = u->getAddedBuffEffect(BUFF_EFFECT_TYPE_DEFENSE);
    ASSERT_NE(debuff, nullptr);
    // The record's dw_def of 40 takes over from the 4 turns given, so this debuff runs out by wait
    // steps instead of by turns.
    EXPECT_EQ(debuff->getEffectiveTurn(), 0);
    EXPECT_EQ(debuff->getEffectiveWait(), 40.0f);
    EXPECT_TRUE(u->isAddedBuffUpEffect());
    EXPECT_TRUE(u->isAddedBuffDownEffect());

    // Type 5 and the none type are dropped without an error, and the count stays at 2.
    u->addBuffEffect(BattleBuffEffect::create(static_cast<BuffEffectType>(5)));
    u->addBuffEffect(BattleBuffEffect::create(BUFF_EFFECT_TYPE_NONE));
    EXPECT_EQ(u->getBuffEffects()->count(), 2u);

    u->recoveryBuffs();  // cures the debuff
    EXPECT_FALSE(u->isAddedBuffDownEffect());
    EXPECT_TRUE(u->isAddedBuffUpEffect());
    u->deBuffs();  // strips the buff
    EXPECT_FALSE(u->isAddedBuffEffect());
}

// The wait is tested before stepping. At exactly 100 the unit becomes ready and the 0.5 s, worth
// ten steps, is not spent.
TEST_F(BattleCharacters, ReadyAtWaitHundredWithoutStepping) {
    BattleUnit* u = unit(plainRecord());
    u->setWait(100.0f);
    u->updateAT(0.5f);
    EXPECT_EQ(u->getATStatus(), BattleCharacter::AT_STATUS_READY);
    EXPECT_EQ(u->getWait(), 100.0f);

    BattleUnit* v = unit(plainRecord());
    v->setWait(100.5f);
    // The step takes the wait from 100.5 to 99.5, but the status was decided before it. Readiness
    // shows on the next update, even one with no time in it.
    v->updateAT(0.05f);  // one step at agility 50
    EXPECT_EQ(v->getATStatus(), BattleCharacter::AT_STATUS_CHARGING);
    EXPECT_EQ(v->getWait(), 99.5f);
    v->updateAT(0.0f);
    EXPECT_EQ(v->getATStatus(), BattleCharacter::AT_STATUS_READY);
}

TEST_F(BattleCharacters, WaitStepsCarryTheRemainder) {
    BattleUnit* u = unit(plainRecord());  // agility 50: 0.05 s a step
    u->setWait(300.0f);
    EXPECT_EQ(u->getProgressSpeed(), ATManager::calculateATProgressSpeed(50.0f));
    // 0.12 s at 0.05 s a step is 2.4 steps: two are taken off the wait and the remaining 0.02 s is
    // kept for the next call. Dropping it would make speed depend on the frame rate.
    EXPECT_EQ(u->updateWait(0.12f), 2.0f);
    EXPECT_EQ(u->getWait(), 298.0f);
    float speed = ATManager::calculateATProgressSpeed(50.0f);
    EXPECT_EQ(u->getElapsedAT(), 0.12f - 2.0f * speed);
    EXPECT_NEAR(u->getElapsedAT(), 0.02f, 1e-6f);

    // The values fit (150 - agility) * 0.0005 seconds a step. At agility 150 that would be zero,
    // and 0.1 stands in for the difference, so dividing time by the step length stays possible.
    EXPECT_EQ(ATManager::calculateATProgressSpeed(150.0f), 0.1f * 0.0005f);
    EXPECT_EQ(ATManager::calculateATProgressSpeed(0.0f), 150.0f * 0.0005f);
    BattleUnit* fast = unit(withKeys({{"spd", R(150.0f)}}));
    fast->setWait(300.0f);
    fast->updateWait(0.001f);  // 20 steps of 0.00005 s, give or take the float remainder
    EXPECT_EQ(fast->getWait(), 300.0f - ATManager::calculateProgressWait(0.001f, 0.1f * 0.0005f));
}

// A stop flag holds the wait but not the clock: ten frames of 0.04 s pile up to about 0.4 s. Once
// the flag is off, a call with no new time spends the whole backlog, about eight steps.
TEST_F(BattleCharacters, StoppedActiveTimeAccumulatesAndReleasesAtOnce) {
    BattleUnit* u = unit(plainRecord());
    u->setWait(300.0f);
    u->setStopATFlag(true);
    float t = 0.0f;
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_EQ(u->updateWait(0.04f), 0.0f);
        // Summed frame by frame, as the unit does it, because 10 * 0.04f may round differently and
        // the comparison is exact.
        t += 0.04f;
    }
    EXPECT_EQ(u->getWait(), 300.0f);
    EXPECT_EQ(u->getElapsedAT(), t);
    u->setStopATFlag(false);
    float steps = u->updateWait(0.0f);
    EXPECT_EQ(steps, ATManager::calculateProgressWait(t, 0.05f));
    EXPECT_EQ(u->getWait(), 300.0f - steps);
}

TEST_F(BattleCharacters, FrameUpdateCountsDownEffectsAndChargesMP) {
    BattleUnit* u = unit(withKeys({{"dw_atk", R(3.0f)}}));  // recovery 50: 5 MP a second
    u->setWait(300.0f);
    u->addBuffEffect(buff(BUFF_EFFECT_TYPE_ATTACK, -10));
    // The debuff's wait comes from dw_atk: 3 minus two steps leaves 1. MP grows with the seconds
    // instead, by 5 * 0.1 = 0.5. The next 0.05 s is one more step, which brings the debuff to 0
    // and removes it.
    u->updateAT(0.1f);  // two steps
    EXPECT_EQ(u->getAddedBuffEffect(BUFF_EFFECT_TYPE_ATTACK)->getEffectiveWait(), 1.0f);
    EXPECT_EQ(u->getMP(), 100.0f + 50.0f * 0.01f * 10.0f * 0.1f);
    u->updateAT(0.05f);
    EXPECT_EQ(u->getAddedBuffEffect(BUFF_EFFECT_TYPE_ATTACK), nullptr);

    // Paralysis holds the MP gauge.
    BattleAbnormalEffect* paralysis = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_PARALYSIS);
    paralysis->setEffectiveTurn(2);
    u->addAbnormalEffect(paralysis);
    float mp = u->getMP();
    // Half a second would otherwise add 2.5 MP.
    u->updateAT(0.5f);
    EXPECT_EQ(u->getMP(), mp);
}

TEST_F(BattleCharacters, BenchAndDeadCharactersDoNotStep) {
    BattleUnit* bench = unit(plainRecord(), 6);
    EXPECT_EQ(bench->getPositionStatus(), BattleCharacter::POSITION_STATUS_BENCH);
    bench->setWait(200.0f);
    // One second would be 20 steps at agility 50, so an unchanged wait means that the bench isn't
    // stepped.
    bench->updateAT(1.0f);
    EXPECT_EQ(bench->getWait(), 200.0f);

    BattleUnit* dead = unit(plainRecord());
    dead->setTargeting(true);
    dead->setWait(200.0f);
    dead->die();
    // Dying may already clear the mark, so it is set again to show that updateAT clears it on a
    // dead character too, although the wait stands still.
    dead->setTargeting(true);
    dead->updateAT(1.0f);
    EXPECT_FALSE(dead->isTargeting());
    EXPECT_EQ(dead->getWait(), 200.0f);
}

// Charging stops at the maximum, while a cost greater than the gauge is refused whole: with 100
// left, useMP(300) takes nothing instead of emptying it.
TEST_F(BattleCharacters, MPStaysBetweenEmptyAndMax) {
    BattleUnit* u = unit(withKeys({{"mp", R(350.0f)}, {"mp_max", R(400.0f)}}));
    EXPECT_EQ(u->getMP(), 350.0f);
    u->chargeMP(100.0f);
    EXPECT_EQ(u->getMP(), 400.0f);
    u->useMP(300.0f);
    EXPECT_EQ(u->getMP(), 100.0f);
    u->useMP(300.0f);
    EXPECT_EQ(u->getMP(), 100.0f);

    // The cost is 100 times the slot index, held between 0 and 300. The first slot is therefore
    // free, and out-of-range indexes get the nearest limit.
    const std::pair<int, float> uses[] = {{-1, 0.0f}, {0, 0.0f},   {1, 100.0f}, {2, 200.0f},
                                          {3, 300.0f}, {4, 300.0f}, {9, 300.0f}};
    for (const auto& use : uses) EXPECT_EQ(BattleCharacter::getUseMPByCommandIndex(use.first), use.second);
}

// The cost comes from where the command sits, not from the command itself: index 2 costs 200, so
// 400 becomes 200. Executing also clears the forced ids. A command outside the slots, or null,
// costs nothing.
TEST_F(BattleCharacters, ExecutedCommandUsesItsSlotsMP) {
    BattleUnit* u = unit(withKeys({{"mp", R(400.0f)}, {"mp_max", R(400.0f)}}));
    u->addCommandIDOfForce(3);
    u->updateExecutedCommand(u->getCommand(2));
    EXPECT_EQ(u->getMP(), 200.0f);
    EXPECT_FALSE(u->isSetCommandIDsOfForce());
    u->updateExecutedCommand(services.addCommand(77));  // not one of its slots
    EXPECT_EQ(u->getMP(), 200.0f);
    u->updateExecutedCommand(nullptr);
    EXPECT_EQ(u->getMP(), 200.0f);
}

// An index outside the slots returns the first command, but a valid index whose id is unknown
// returns a blank, not the first. The usable list leaves out the -1 and the unknown 55, so command
// 4 sits at index 1 there, while the selected index still counts slots and finds it at 3.
TEST_F(BattleCharacters, CommandSlotsFallBackToTheFirst) {
    BattleUnit* u = unit(withKeys({{"m_command_id2", I(-1)}, {"m_command_id3", I(55)}}));
    EXPECT_EQ(u->getCommand(0)->getID(), 1);
    EXPECT_EQ(u->getCommand(-1)->getID(), 1);
    EXPECT_EQ(u->getCommand(9)->getID(), 1);
    EXPECT_EQ(u->getCommand(2)->getID(), CharacterCommand::ID_BLANK);  // unknown to the master
    engine::RefArray* usable = u->getExecutableCommands();
    ASSERT_NE(usable, nullptr);
    ASSERT_EQ(usable->count(), 2u);
    EXPECT_EQ(usable->atAs<CharacterCommand>(1)->getID(), 4);
    u->setSelectedCommandIndex(3);
    EXPECT_EQ(u->getSelectedCommand()->getID(), 4);

    // Before setupWithData there are no slots at all, so even the fallback to the first gives
    // null.
    BattleUnit* bare = BattleUnit::createWithCharacterNumber(2);
    EXPECT_EQ(bare->getCommand(0), nullptr);
    EXPECT_EQ(bare->getSelectedCommand(), nullptr);
    EXPECT_EQ(bare->getExecutableCommands(), nullptr);

    EXPECT_EQ(u->getCommandMasterIDs().size(), 4u);
    BattleEnemy* e = BattleEnemy::createWithCharacterNumber(7);
    e->setupWithData(characterSetup(withKeys({{"m_command_id10", I(4)}})));
    ASSERT_EQ(e->getCommandMasterIDs().size(), 10u);
    EXPECT_EQ(e->getCommandMasterIDs()[9], 4);
}

// Ids of 0 or below are refused when added. 404 has no command behind it and drops out of the
// resolved list, which keeps the order of adding: 2, then 1. With nothing forced, the result is
// null, not an empty list.
TEST_F(BattleCharacters, ForcedCommandsComeFromTheMaster) {
    BattleUnit* u = unit(plainRecord());
    EXPECT_EQ(u->getCommandsOfForce(), nullptr);
    u->addCommandIDOfForce(0);
    u->addCommandIDOfForce(-4);
    EXPECT_FALSE(u->isSetCommandIDsOfForce());
    u->addCommandIDOfForce(2);
    u->addCommandIDOfForce(404);
    u->addCommandIDOfForce(1);
    engine::RefArray* forced = u->getCommandsOfForce();
    ASSERT_NE(forced, nullptr);
    ASSERT_EQ(forced->count(), 2u);
    EXPECT_EQ(forced->atAs<CharacterCommand>(0)->getID(), 2);
    EXPECT_EQ(forced->atAs<CharacterCommand>(1)->getID(), 1);
}

// The turn is wrapped to the battle type's period before the pattern is looked up. Turn 12 becomes
// 2 with a period of 10 and misses the key 12; with a period of 20 it stays 12 and forces command
// 30.
TEST_F(BattleCharacters, PatternsForceCommandsByTurnWithinThePeriod) {
    services.addCommand(30);
    BattleEnemy* e = BattleEnemy::createWithCharacterNumber(7);
    e->setupWithData(characterSetup(withKeys({{"command_pattern", dict({{"12", I(30)}})}})));
    for (int turn = 1; turn < 12; ++turn) e->countupElapsedTurn();  // turn 12
    services.setBattleType(BattleStageData::BATTLE_TYPE_PVP_SYSTEM);  // period 10: turn 12 is pattern turn 2
    e->updateBeforeExecuteCommand();
    EXPECT_EQ(e->getATStatus(), BattleCharacter::AT_STATUS_ACTING);
    EXPECT_FALSE(e->isSetCommandIDsOfForce());
    services.setBattleType(BattleStageData::BATTLE_TYPE_PVP);  // period 20
    e->updateBeforeExecuteCommand();
    ASSERT_EQ(e->getCommandIDsOfForce().size(), 1u);
    EXPECT_EQ(e->getCommandIDsOfForce()[0], 30);
}

class Transformations : public BattleCharacters {
protected:
    // Its turn-1 pattern names command 50, whose status text triggers the transformation, and the
    // nested record is the form it changes into. Commands are registered before setup so that ids
    // 50 and 61 resolve. The first form has no sboss_type, so it becomes a special boss only by
    // transforming.
    BattleEnemy* boss() {
        services.addCommand(50, {{"status", S("transform")}});
        services.addCommand(61);
        RefDict* next = plainRecord();
        next->set("name", S("second form"));
        next->set("hp", I(3000));
        next->set("hp_max", I(3000));
        next->set("m_command_id1", I(61));
        next->set("m_card_id", I(20002));
        next->set("sboss_type", S("dragon"));
        RefDict* record = withKeys({{"command_pattern", dict({{"1", I(50)}})}, {"transformation", next}});
        BattleEnemy* e = BattleEnemy::createWithCharacterNumber(8);
        e->setupWithData(characterSetup(record));
        return e;
    }
};

// This command prepares the change without performing it: HP goes from 300 back to 500, and the
// status is charging, not the acting state that an ordinary command leads to. The forced command
// stays queued.
TEST_F(Transformations, PatternCommandMakesTheTransformationDue) {
    BattleEnemy* e = boss();
    e->receiveDamage(200);
    e->updateBeforeExecuteCommand();
    EXPECT_EQ(e->getTransformationStatus(), BattleCharacter::TRANSFORMATION_STATUS_DUE);
    EXPECT_EQ(e->getHP(), e->getHPMax());
    EXPECT_EQ(e->getATStatus(), BattleCharacter::AT_STATUS_CHARGING);
    EXPECT_EQ(e->getCommandIDsOfForce().size(), 1u);
}

TEST_F(Transformations, TransformRebuildsTheCharacterFromItsTransformationRecord) {
    services.waveIndexWithoutStage = 2;
    BattleEnemy* e = boss();
    e->transform();  // not due: nothing
    EXPECT_EQ(e->getCharacterData()->getName(), "hero");
    e->setTransformationStatus(BattleCharacter::TRANSFORMATION_STATUS_DUE);
    // Raises MP to 400 and the turn to 2, so the checks below can tell a reset from an untouched
    // value: 100 MP from the new record, and turn 1.
    e->chargeMP(300.0f);
    e->countupElapsedTurn();
    e->transform();
    EXPECT_EQ(e->getTransformationStatus(), BattleCharacter::TRANSFORMATION_STATUS_TRANSFORMED);
    EXPECT_EQ(e->getCharacterData()->getName(), "second form");
    EXPECT_EQ(e->getHPMax(), 3000);
    EXPECT_EQ(e->getHP(), 3000);
    EXPECT_EQ(e->getMP(), 100.0f);
    // A wait of 100 is the ready limit, so the new form can act on the next update.
    EXPECT_EQ(e->getWait(), 100.0f);
    EXPECT_EQ(e->getElapsedTurn(), 1);
    EXPECT_EQ(e->getCommand(0)->getID(), 61);
    EXPECT_TRUE(e->isSpecialBoss());
    // One request is expected, since the first form isn't a special boss and its setup asks for no
    // config. The id is the new record's m_card_id.
    ASSERT_EQ(services.bossConfigIds.size(), 1u);
    EXPECT_EQ(services.bossConfigIds[0], 20002);
    ASSERT_EQ(services.idListWaves.size(), 1u);
    EXPECT_EQ(services.idListWaves[0], 2);
}

TEST_F(Transformations, SecondTransformationPatternClearsTheForcedCommands) {
    BattleEnemy* e = boss();
    e->setTransformationStatus(BattleCharacter::TRANSFORMATION_STATUS_DUE);
    e->transform();
    // The transformed record has no pattern of its own; give the turn-1 pattern back.
    e->replaceCharacterData(Character::createWithCharacter(boss()->getCharacterData()));
    e->updateBeforeExecuteCommand();
    EXPECT_EQ(e->getTransformationStatus(), BattleCharacter::TRANSFORMATION_STATUS_TRANSFORMED);
    EXPECT_FALSE(e->isSetCommandIDsOfForce());
}

// Negative damage neither heals nor counts, so the stage total is 499 + 1 = 500. The fatal point
// of damage does the rest in one go: dead status, a move to the bench, the target mark and effects
// cleared, and a unit change requested.
TEST_F(BattleCharacters, DamageKillsAndClearsEverything) {
    BattleUnit* u = unit(plainRecord());
    u->addBuffEffect(buff(BUFF_EFFECT_TYPE_ATTACK, 10));
    u->addBuffEffect(buff(BUFF_EFFECT_TYPE_DEFENSE, -10));
    BattleAbnormalEffect* poison = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_POISON);
    poison->setEffectiveTurn(3);
    u->addAbnormalEffect(poison);
    u->setTargeting(true);
    u->receiveDamage(-50);
    EXPECT_EQ(u->getHP(), 500);
    u->receiveDamage(499);
    EXPECT_EQ(u->getHP(), 1);
    EXPECT_FALSE(services.needChangeUnit);
    u->receiveDamage(1);
    EXPECT_EQ(u->getHP(), 0);
    EXPECT_EQ(u->getATStatus(), BattleCharacter::AT_STATUS_DEAD);
    EXPECT_EQ(u->getPositionStatus(), BattleCharacter::POSITION_STATUS_BENCH);
    EXPECT_FALSE(u->isTargeting());
    EXPECT_FALSE(u->isAddedBuffEffect());
    EXPECT_FALSE(u->isAddedAbnormalEffect());
    EXPECT_EQ(u->getTotalDamageOfStage(), 500);
    EXPECT_TRUE(services.needChangeUnit);

    // Dead characters take no new effects.
    u->addAbnormalEffect(BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_SLEEP));
    EXPECT_FALSE(u->isAddedAbnormalEffect());
}

// The request for a unit change belongs to the party's side. INT_MAX also checks that damage far
// above the remaining HP is handled.
TEST_F(BattleCharacters, EnemyDeathRequestsNoUnitChange) {
    BattleEnemy* e = BattleEnemy::createWithCharacterNumber(7);
    e->setupWithData(characterSetup(plainRecord()));
    e->receiveDamage(INT_MAX);
    EXPECT_FALSE(e->isAlive());
    EXPECT_FALSE(services.needChangeUnit);
}

// Both sums would overflow an int if added plainly. They stop at INT_MAX instead, and INT_MAX +
// INT_MIN = -1 is raised to 0. Negative recovery is ignored.
TEST_F(BattleCharacters, DamageAndRecoverySumsSaturate) {
    BattleUnit* u = unit(withKeys({{"hp", I(INT_MAX - 10)}, {"hp_max", I(INT_MAX)}}));
    u->recover(INT_MAX);
    EXPECT_EQ(u->getHP(), INT_MAX);
    u->addTotalDamageOfStage(INT_MAX);
    u->addTotalDamageOfStage(INT_MAX);
    EXPECT_EQ(u->getTotalDamageOfStage(), INT_MAX);
    u->addTotalDamageOfStage(INT_MIN);
    EXPECT_EQ(u->getTotalDamageOfStage(), 0);
    u->recover(-5);
    EXPECT_EQ(u->getHP(), INT_MAX);
}

TEST_F(BattleCharacters, AilmentsKeepOnePerTypeAndLastByTurns) {
    BattleUnit* u = unit(plainRecord());
    BattleAbnormalEffect* poison = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_POISON);
    poison->setEffectiveTurn(1);
    poison->setEffectiveWait(9.0f);
    u->addAbnormalEffect(poison);
    // Adding an ailment clears the wait on the very object passed in, because ailments run by
    // turns.
    EXPECT_EQ(poison->getEffectiveWait(), 0.0f);
    BattleAbnormalEffect* again = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_POISON);
    again->setEffectiveTurn(3);
    again->setEffectValue(15);
    again->setPercentage(80.0f);
    u->addAbnormalEffect(again);
    ASSERT_EQ(u->getAddedAbnormalEffectCount(), 1);
    EXPECT_EQ(u->getAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_POISON)->getEffectiveTurn(), 3);
    EXPECT_EQ(u->getAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_POISON)->getEffectValue(), 15);

    for (AbnormalEffectType type : {ABNORMAL_EFFECT_TYPE_SLEEP, ABNORMAL_EFFECT_TYPE_REGENERATION}) {
        BattleAbnormalEffect* e = BattleAbnormalEffect::create(type);
        e->setEffectiveTurn(2);
        u->addAbnormalEffect(e);
    }
    // Type 6 is not accepted, so the count is poison, sleep and regeneration.
    u->addAbnormalEffect(BattleAbnormalEffect::create(static_cast<AbnormalEffectType>(6)));
    EXPECT_EQ(u->getAddedAbnormalEffectCount(), 3);
    EXPECT_TRUE(u->isAddedAbnormalEffectOfATStop());

    u->recoveryAbnormalEffect(ABNORMAL_EFFECT_TYPE_SLEEP);
    EXPECT_FALSE(u->isAddedAbnormalEffectOfATStop());
    EXPECT_EQ(u->getAddedAbnormalEffectCount(), 2);
    // The general cure takes the poison but leaves regeneration, which helps its bearer. That one
    // ends by turns: two updates use up its 2 turns, after which the removal call drops it.
    u->recoveryAbnormalEffects();
    ASSERT_EQ(u->getAddedAbnormalEffectCount(), 1);
    EXPECT_TRUE(u->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_REGENERATION));
    u->updateAbnormalEffectTurn();
    u->updateAbnormalEffectTurn();
    u->removeInvalidAbnormalEffects();
    EXPECT_FALSE(u->isAddedAbnormalEffect());
}

// Revival sends a unit to the place its number gives it, not to where it fell: number 6 was moved
// to the field and still returns to the bench. HP and MP come back full, so MP is the maximum of
// 300 and not the starting 100.
TEST_F(BattleCharacters, BenchUnitRevivesOnTheBench) {
    BattleUnit* u = unit(withKeys({{"mp_max", R(300.0f)}}), 6);
    u->setPositionStatus(BattleCharacter::POSITION_STATUS_FIELD);
    u->setTargeting(true);
    u->die();
    u->resurrection();
    EXPECT_EQ(u->getHP(), 500);
    EXPECT_EQ(u->getMP(), 300.0f);
    EXPECT_EQ(u->getATStatus(), BattleCharacter::AT_STATUS_CHARGING);
    EXPECT_EQ(u->getPositionStatus(), BattleCharacter::POSITION_STATUS_BENCH);
    EXPECT_FALSE(u->isTargeting());

    BattleUnit* field = unit(plainRecord(), 2);
    field->die();
    field->resurrection();
    EXPECT_EQ(field->getPositionStatus(), BattleCharacter::POSITION_STATUS_FIELD);
}

// -1 means that nothing is stored. The first value holds until it is used, so 90 can't replace
// 140. Putting it back clears the store, which makes a second restartWait harmless.
TEST_F(BattleCharacters, RestartWaitIsStoredOnceAndPutBack) {
    BattleUnit* u = unit(plainRecord());
    u->setRestartWait(-1.0f);
    EXPECT_EQ(u->getRestartWait(), -1.0f);
    u->setRestartWait(140.0f);
    u->setRestartWait(90.0f);
    EXPECT_EQ(u->getRestartWait(), 140.0f);
    u->setWait(20.0f);
    u->restartWait();
    EXPECT_EQ(u->getWait(), 140.0f);
    EXPECT_EQ(u->getRestartWait(), -1.0f);
    u->restartWait();
    EXPECT_EQ(u->getWait(), 140.0f);
}

TEST_F(BattleCharacters, DropItemsRecordWhatTheyApplied) {
    services.hpRecoveryPerItem = 40;
    services.mpChargePerItem = 12.5f;
    BattleUnit* u = unit(withKeys({{"hp", I(100)}}));
    u->recoverByDropItem(2, 1);
    u->chargeMPByDropItem(3, 2);
    EXPECT_EQ(u->getHP(), 180);
    EXPECT_EQ(u->getMP(), 137.5f);
    std::vector<BattleCharacter::appliedDropItem> applied = u->getAppliedDropItems();
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].dropType, 1);
    EXPECT_EQ(applied[0].amount, 80.0f);
    EXPECT_EQ(applied[1].itemCount, 3);
    services.hpRecoveryPerItem = 0;
    u->recoverByDropItem(2, 1);
    EXPECT_EQ(u->getAppliedDropItems().size(), 2u);
    u->clearAppliedDropItems();
    EXPECT_TRUE(u->getAppliedDropItems().empty());
}

TEST_F(BattleCharacters, SpecialBossIconSizeComesFromItsConfig) {
    BattleUnit* plain = unit(plainRecord());
    EXPECT_FALSE(plain->isSpecialBoss());
    EXPECT_EQ(plain->getSizeRateOfATIcon(), 0.6f);
    services.bossIconRate = 1.5f;
    BattleEnemy* e = BattleEnemy::createWithCharacterNumber(7);
    e->setupWithData(characterSetup(withKeys({{"sboss_type", S("golem")}})));
    EXPECT_TRUE(e->isSpecialBoss());
    EXPECT_EQ(e->getSizeRateOfATIcon(), 1.5f);
    services.bossIconRate = 0.0f;
    // The rate is taken over during the special boss setup, so that has to run again after the
    // service value changes. A rate of 0 falls back to the ordinary 0.6.
    e->setupSpecialBoss();
    EXPECT_EQ(e->getSizeRateOfATIcon(), 0.6f);
}

// The command's own attribute wins when it has one: 5 for command 9. An attribute of 0 or a null
// command falls back to the character's 2.
TEST_F(BattleCharacters, AttackAttributePrefersTheCommands) {
    services.addCommand(9, {{"attribute", I(5)}});
    BattleUnit* u = unit(withKeys({{"m_command_id2", I(9)}}));
    EXPECT_EQ(u->getAttackAttributeType(), 2);
    EXPECT_EQ(u->getAttackAttributeTypePriorityToCommandId(9), 5);
    EXPECT_EQ(u->getAttackAttributeTypePriorityToCommandId(1), 2);  // attribute 0: the character's
    EXPECT_EQ(u->getAttackAttributeTypePriorityToCommand(nullptr), 2);
}

}  // namespace
