/*
 * Checks the battle rules against worked numbers: damage, healing, buffs, ailments, drops, turn
 * ends and the end of a wave. A test calls build() or duel() to set up units, numbered from 1, and
 * enemies, numbered from 7, then adds effects or combo hits, queues random values with draws() and
 * calls a method of rules(). Results are computed into a BattleActionResultData or
 * BattleActionData and applied to the characters by a separate call, so the two stages can be
 * tested apart. Where drawsLeft() is checked, the number of rolls is part of the rule too.
 */
#include <gtest/gtest.h>

#include "BattleRulesTestSupport.h"
#include "app/data/DebugSwitches.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleCombo.h"
#include "battle/BattleDropItem.h"
#include "battle/BattleResultDropItemData.h"
#include "battle/Character.h"

using engine::RefArray;

namespace {

class DamageRules : public RulesTest {
protected:
    // Unit 1 (ATK 120, attribute 2) against enemy 7 (DEF 80) of the given attribute.
    void duel(int enemyAttribute = 3, Overrides unitKeys = {}, Overrides enemyKeys = {}) {
        engine::RefDict* e = record({{"def", I(80)}, {"attribute", I(enemyAttribute)}});
        for (const auto& k : enemyKeys) e->set(k.first, k.second);
        build({record(unitKeys)}, {e});
    }
    // The value is a signed percentage: an attack buff of 50 raises damage of 120 to 180, and -50
    // lowers it by 60.
    BattleBuffEffect* buff(int type, int value, int turns = 3) {
        BattleBuffEffect* b = BattleBuffEffect::create(static_cast<BuffEffectType>(type));
        b->setEffectValue(value);
        b->setEffectiveTurn(turns);
        return b;
    }
    // Poison takes its strength from value and regeneration from percentage, so a test fills the
    // one its ailment reads.
    BattleAbnormalEffect* ailment(int type, int value = 10, float percentage = 0.0f, int turns = 3) {
        BattleAbnormalEffect* a = BattleAbnormalEffect::create(static_cast<AbnormalEffectType>(type));
        a->setEffectValue(value);
        a->setPercentage(percentage);
        a->setEffectiveTurn(turns);
        return a;
    }
    // Queues one value because the spread is the only roll here: the critical is decided by the
    // caller and passed in. Unit 1 and enemy 7 must exist, so a battle has to be built first.
    int hit(CharacterCommand* c, bool critical, float u) {
        draws({u});
        return rules()->calculateDamage(c, unit(1), enemy(7), critical);
    }
};

// Expected values computed in single precision, step by step as the formula goes.
struct DamageCase {
    const char* what;
    int enemyAttribute;
    int attackBuff;   // on the attacker
    int defenseBuff;  // on the target
    int comboHits;
    int perHit;       // 0: a single-target command of 100 %
    bool critical;
    // Spread roll: 0.0 gives -10 %, 0.25 gives -5 %, 0.5 leaves the damage as it is and 0.75 gives
    // +5 %.
    float u;
    int expected;
};

// The first row, 120, is the base from which each later row changes one factor. Strong and weak
// attributes give 150 % and 50 %, and ten combo hits give 121.2, cut to 121. A defence lowered by
// 30 % gives 155 where exact arithmetic would say 156, so the expected values must not be rounded
// by hand.
TEST_F(DamageRules, NormalDamageMatchesWorkedExamples) {
    const DamageCase cases[] = {
        {"plain, no spread", 3, 0, 0, 0, 0, false, 0.5f, 120},
        {"spread +5 %", 3, 0, 0, 0, 0, false, 0.75f, 126},
        {"spread -5 %", 3, 0, 0, 0, 0, false, 0.25f, 114},
        {"spread -10 %", 3, 0, 0, 0, 0, false, 0.0f, 108},
        {"strong attribute", 1, 0, 0, 0, 0, false, 0.5f, 180},
        {"weak attribute", 4, 0, 0, 0, 0, false, 0.5f, 60},
        {"critical", 3, 0, 0, 0, 0, true, 0.5f, 180},
        {"raised attack", 3, 50, 0, 0, 0, false, 0.5f, 180},
        {"raised defence", 3, 0, 50, 0, 0, false, 0.5f, 60},
        {"lowered defence", 3, 0, -30, 0, 0, false, 0.5f, 155},
        {"ten-hit combo", 3, 0, 0, 10, 0, false, 0.5f, 121},
        {"multi-target per-hit 50 %", 3, 0, 0, 0, 50, false, 0.5f, 60},
    };
    for (const auto& c : cases) {
        // A new battle for each row: buffs added for one row would otherwise count in the next.
        duel(c.enemyAttribute);
        if (c.attackBuff) unit(1)->addBuffEffect(buff(BUFF_EFFECT_TYPE_ATTACK, c.attackBuff));
        if (c.defenseBuff) enemy(7)->addBuffEffect(buff(BUFF_EFFECT_TYPE_DEFENSE, c.defenseBuff));
        for (int i = 0; i < c.comboHits; ++i) data()->getComboData()->countupAttackWithTargetNumber(7);
        // The two percentages differ so that the result tells which one is used: atk 50 makes 60,
        // atk_sum 300 would make 360.
        CharacterCommand* cmd = c.perHit ? command({{"target", I(2)}, {"atk", I(c.perHit)}, {"atk_sum", I(300)}})
                                         : command({});
        EXPECT_EQ(hit(cmd, c.critical, c.u), c.expected) << c.what;
        EXPECT_EQ(drawsLeft(), 0u) << c.what;
    }
}

TEST_F(DamageRules, OddStatsMatchTheFloatComputation) {
    build({record({{"atk", I(137)}})}, {record({{"def", I(61)}, {"attribute", I(1)}})});
    // 85 % power, a strong attribute, a critical and a positive spread act together on stats that
    // leave fractions, so moving a truncation or reordering the factors can change the 256.
    EXPECT_EQ(hit(command({{"atk_sum", I(85)}}), true, 0.8f), 256);
}

TEST_F(DamageRules, DamageIsNeverBelowOne) {
    duel(3, {{"atk", I(1)}}, {{"def", I(999)}});
    // Even the smallest base, 1.0, becomes 0.9 with the -10 % spread, so the end result needs a
    // lower limit of its own.
    EXPECT_EQ(hit(command({}), false, 0.0f), 1);
    // ATK 0 against DEF 1000: the base stops at 1.0, so a strong critical hit still makes 1 x 1.5 x 1.5.
    duel(1, {{"atk", I(0)}}, {{"def", I(1000)}});
    EXPECT_EQ(hit(command({}), true, 0.5f), 2);
    EXPECT_EQ(BattleLogics::getRateByAttributes(2, 0), 100.0f);
    EXPECT_EQ(BattleLogics::getRateByAttributes(2, 7), 0.0f);  // outside 0-6
    // An unknown attribute of the attacker counts as neutral, while an unknown one of the target
    // gives 0 % above.
    EXPECT_EQ(BattleLogics::getRateByAttributes(9, 1), 100.0f);
}

TEST_F(DamageRules, AffinityTable) {
    // Indexed by the attacker's attribute; index 0 is not used. 1 beats 3, 3 beats 4, 4 beats 2
    // and 2 beats 1, and the weak table is the same ring read backwards. 5 and 6 beat each other
    // and have no weakness.
    const int strong[] = {0, 3, 1, 4, 2, 6, 5};
    const int weak[] = {0, 2, 4, 1, 3, 0, 0};
    for (int a = 1; a <= 6; ++a) {
        for (int d = 0; d <= 6; ++d) {
            // A weak entry of 0 means no weakness. Without that test, 5 and 6 would be expected to
            // do 50 % against a target of attribute 0.
            float expected = d == strong[a] ? 150.0f : (weak[a] != 0 && d == weak[a]) ? 50.0f : 100.0f;
            EXPECT_EQ(BattleLogics::getRateByAttributes(a, d), expected) << a << " vs " << d;
        }
    }
}

TEST_F(DamageRules, LoweringBuffIsIgnoredByACharacterResistingIt) {
    duel(3, {{"dv_atk", I(1)}});
    unit(1)->addBuffEffect(buff(BUFF_EFFECT_TYPE_ATTACK, -50));
    // The method returns the change to the damage, not the new damage: 0 when dv_atk resists the
    // lowering, and -60, half of 120, without it.
    EXPECT_EQ(rules()->applyDamageForBuffEffect(120, BUFF_EFFECT_TYPE_ATTACK, unit(1)), 0);
    duel(3);
    unit(1)->addBuffEffect(buff(BUFF_EFFECT_TYPE_ATTACK, -50));
    EXPECT_EQ(rules()->applyDamageForBuffEffect(120, BUFF_EFFECT_TYPE_ATTACK, unit(1)), -60);
}

TEST_F(DamageRules, FixedDamageUsesTheCommandAttributeAndNeverCriticals) {
    duel(1, {{"cri", I(100)}});
    CharacterCommand* fixed = command({{"damage", I(200)}, {"attribute", I(2)}});
    BattleActionResultData* result = BattleActionResultData::create();
    draws({0.0f});  // the critical roll is still drawn
    // 200 at 150 %, for attribute 2 against 1, makes 300; a critical would have made 450. No
    // spread is drawn for a fixed amount, so the critical roll is the one value used.
    rules()->addDamageToResult(result, fixed, unit(1), enemy(7));
    EXPECT_EQ(drawsLeft(), 0u);
    EXPECT_FALSE(result->isCritical());
    EXPECT_EQ(result->getTotalDamageOfTarget(), 300);
    EXPECT_FALSE(result->isDead());
    setHP(7, 300);
    draws({0.0f});
    BattleActionResultData* lethal = BattleActionResultData::create();
    rules()->addDamageToResult(lethal, fixed, unit(1), enemy(7));
    EXPECT_TRUE(lethal->isDead());  // damage at least the HP
}

TEST_F(DamageRules, CriticalRollAgainstTheCharactersValue) {
    // The same roll of 0.5 misses at 50 and hits at 51. A value of 0 fails even on the lowest
    // roll, and 100 succeeds at 0.99.
    struct { int critical; float u; bool expected; } cases[] = {
        {0, 0.0f, false}, {100, 0.99f, true}, {50, 0.5f, false}, {51, 0.5f, true},
    };
    for (const auto& c : cases) {
        duel(3, {{"cri", I(c.critical)}});
        draws({c.u});
        EXPECT_EQ(rules()->judgeCritical(unit(1)->getCharacterData()), c.expected) << c.critical;
    }
    EXPECT_FALSE(rules()->judgeCritical(nullptr));
}

#ifdef VQ_DEV_TOOLS  // a release build has no switches to honour
TEST_F(DamageRules, AlwaysCriticalSwitchDrawsNothing) {
    DebugSwitches::setOn(DebugSwitches::BATTLE_ALWAYS_CRITICAL, true);
    duel(3);
    EXPECT_TRUE(rules()->judgeCritical(unit(1)->getCharacterData(), command({})));
    // The switch is looked at before the roll, so with it on, later steps get their random values
    // one place earlier.
    EXPECT_EQ(engine::Random48::shared().drawCount(), 0u);
    EXPECT_EQ(hit(command({}), true, 0.5f), 180);
}
#endif

struct RecoveryCase {
    int re;
    int percent;
    int hpMax;
    int comboHits;
    int expected;
};

TEST_F(DamageRules, RecoveryMatchesWorkedExamples) {
    const RecoveryCase cases[] = {{50, 100, 500, 0, 325}, {100, 30, 999, 10, 348}, {73, 45, 1234, 0, 488}};
    for (const auto& c : cases) {
        // A new battle also starts a new combo: the ten hits of the second row would otherwise
        // raise the third from 488 to 493.
        build({record({{"re", I(c.re)}}), record({{"hp", I(c.hpMax)}, {"hp_max", I(c.hpMax)}})}, {record()});
        for (int i = 0; i < c.comboHits; ++i) data()->getComboData()->countupAttackWithTargetNumber(7);
        CharacterCommand* heal = command({{"type", I(2)}, {"atk_sum", I(c.percent)}});
        EXPECT_EQ(rules()->calculateRecovery(heal, unit(1), unit(2)), c.expected) << c.re;
    }
    CharacterCommand* fixed = command({{"type", I(2)}, {"damage", I(77)}});
    EXPECT_EQ(rules()->calculateRecovery(fixed, unit(1), unit(2)), 77);
    CharacterCommand* nothing = command({{"type", I(2)}, {"atk_sum", I(0)}});
    EXPECT_EQ(rules()->calculateRecovery(nothing, unit(1), unit(2)), 1);
}

// Out-of-range products saturate at the int bounds, as on every processor, instead of
// wrapping to the smallest int (and from there to a damage of 1).
TEST_F(DamageRules, ExtremeNumbersSaturateAtTheIntRange) {
    const int kMax = 2147483647;
    duel(1, {{"hp", I(kMax)}, {"hp_max", I(kMax)}, {"re", I(9999)}}, {{"hp", I(kMax)}, {"hp_max", I(kMax)}});
    draws({0.99f, 0.99f});
    EXPECT_EQ(rules()->calculateDamage(command({{"atk_sum", I(2000000000)}}), unit(1), enemy(7), true), kMax);
    EXPECT_EQ(rules()->calculateDamage(command({{"damage", I(2000000000)}, {"attribute", I(2)}}), unit(1), enemy(7),
                                       false),
              kMax);  // fixed damage of a strong attribute: 150 %
    unit(1)->addBuffEffect(buff(BUFF_EFFECT_TYPE_ATTACK, kMax));
    EXPECT_EQ(rules()->applyDamageForBuffEffect(1000, BUFF_EFFECT_TYPE_ATTACK, unit(1)), kMax);
    EXPECT_EQ(rules()->calculateRecovery(command({{"type", I(2)}, {"atk_sum", I(2000000000)}}), unit(1), unit(1)),
              kMax);
    draws({0.99f, 0.99f});
    EXPECT_EQ(rules()->calculatePoisonDamage(unit(1)->getCharacterData(),
                                             ailment(ABNORMAL_EFFECT_TYPE_POISON, 2000000000)),
              kMax);
    EXPECT_EQ(rules()->calculateRegeneValue(unit(1)->getCharacterData(),
                                            ailment(ABNORMAL_EFFECT_TYPE_REGENERATION, 0, 1e9f)),
              kMax);
    EXPECT_EQ(rules()->calculateHPRecoveryByDropItem(1000000, unit(1)), kMax);
    // A chance beyond the int range always lands; a hugely negative one never does.
    draws({0.99f, 0.0f});
    // Each call gets the roll least favourable to its expected outcome: 0.99 for the sure hit, 0.0
    // for the sure miss. A chance that wrapped around could change sign and turn the result over.
    EXPECT_TRUE(rules()->judgeAbnormalEffect(command({{"status", S("doku")}, {"per", R(1e12f)}}),
                                             enemy(7)->getCharacterData()));
    EXPECT_FALSE(rules()->judgeAbnormalEffect(command({{"status", S("doku")}, {"per", R(-1e12f)}}),
                                              enemy(7)->getCharacterData()));
}

TEST_F(DamageRules, PoisonAndRegenerationVaryByFivePercent) {
    build({record({{"hp", I(500)}, {"hp_max", I(500)}})}, {record()});
    Character* r = unit(1)->getCharacterData();
    BattleAbnormalEffect* poison = ailment(ABNORMAL_EFFECT_TYPE_POISON, 10);
    draws({0.5f, 0.0f, 0.75f});
    // 10 % of 500 is 50. The roll 0.0 takes 5 % off, 47.5, and 0.75 adds 2.5 %, 51.25, both cut to
    // whole numbers. The middle roll is expected to give 49, not 50.
    EXPECT_EQ(rules()->calculatePoisonDamage(r, poison), 49);
    EXPECT_EQ(rules()->calculatePoisonDamage(r, poison), 47);
    EXPECT_EQ(rules()->calculatePoisonDamage(r, poison), 51);
    // 12.5 % of 800 is 100, and the 0.75 roll makes it 102.5, cut to 102.
    build({record({{"hp", I(800)}, {"hp_max", I(800)}})}, {record()});
    draws({0.75f});
    EXPECT_EQ(rules()->calculateRegeneValue(unit(1)->getCharacterData(),
                                            ailment(ABNORMAL_EFFECT_TYPE_REGENERATION, 99, 12.5f)),
              102);  // the percentage, not the value
}

TEST_F(DamageRules, RegenerationHealsBeforeAndPoisonHurtsAfterWithoutKilling) {
    build({record({{"hp", I(800)}, {"hp_max", I(800)}})}, {record()});
    BattleCharacter* u = unit(1);
    u->setHP(50);
    u->addAbnormalEffect(ailment(ABNORMAL_EFFECT_TYPE_REGENERATION, 0, 12.5f));
    u->addAbnormalEffect(ailment(ABNORMAL_EFFECT_TYPE_POISON, 100));
    BattleActionData* action = queueActionOf(1);
    draws({0.75f, 0.5f});  // regeneration first, then poison
    // Both amounts are rolled and stored in the action here; the HP change in the two apply calls,
    // regeneration before the action and poison after it.
    rules()->setExecutorResultsToActionData(action, u);
    EXPECT_EQ(action->getExecutorAbnormalDamage(ABNORMAL_EFFECT_TYPE_REGENERATION), 102);
    EXPECT_GE(action->getExecutorAbnormalDamage(ABNORMAL_EFFECT_TYPE_POISON), 700);
    rules()->applyExecutorResultsForBeforeAction(action);
    EXPECT_EQ(u->getHP(), 152);
    // Overwrites the stored amount with more than the 152 HP left, so the HP would go below zero
    // without the limit of 1.
    action->setExecutorAbnormalDamage(ABNORMAL_EFFECT_TYPE_POISON, 1000);
    rules()->applyExecutorResultsForAfterAction(action);
    EXPECT_EQ(u->getHP(), 1);
    rules()->applyExecutorResultsForAfterAction(action);
    EXPECT_EQ(u->getHP(), 1);
    EXPECT_TRUE(u->isAlive());
}

TEST_F(DamageRules, RegenerationNotDrawnIsNotHealed) {
    build({record()}, {record()});
    BattleCharacter* u = unit(1);
    u->setHP(100);
    u->addAbnormalEffect(ailment(ABNORMAL_EFFECT_TYPE_REGENERATION, 0, 20.0f));
    BattleActionData* action = queueActionOf(1);
    // setExecutorResultsToActionData() was not called, so the amount is still the marker -1; added
    // as a number it would leave 99 HP.
    rules()->applyExecutorResultsForBeforeAction(action);  // -1 stored: nothing
    EXPECT_EQ(u->getHP(), 100);
}

struct BuffCase {
    const char* what;
    int value;
    float percentage;
    Overrides targetKeys;
    bool selfCast;
    float u;  // the roll, when one is drawn
    bool drawn;
    bool added;
    int turns;
};

// A lowering buff lands when the roll is below the command's chance minus the target's resistance:
// 60 - 20 = 40, so 0.39 lands and 0.4 does not. With 20 - 20 = 0 there is nothing to roll for, and
// the buff fails at once. Raising buffs, and lowering ones on a target with dw_atk, land without a
// roll.
TEST_F(DamageRules, BuffLandingAndDuration) {
    const BuffCase cases[] = {
        {"raising buff always lands", 30, 0.0f, {}, false, 0.0f, false, true, 3},
        {"self-cast lasts a turn longer", 30, 0.0f, {}, true, 0.0f, false, true, 4},
        {"lowering buff on a debuff-waiting target lands", -30, 0.0f, {{"dw_atk", R(5)}}, false, 0.0f, false, true, 3},
        {"lowering buff: roll below the margin", -30, 60.0f, {{"def_atk", I(20)}}, false, 0.39f, true, true, 3},
        {"lowering buff: roll at the margin", -30, 60.0f, {{"def_atk", I(20)}}, false, 0.4f, true, false, 0},
        {"lowering buff: no margin", -30, 20.0f, {{"def_atk", I(20)}}, false, 0.0f, false, false, 0},
    };
    for (const auto& c : cases) {
        engine::RefDict* target = record();
        for (const auto& k : c.targetKeys) target->set(k.first, k.second);
        build({record()}, {target});
        CharacterCommand* cmd = command({{"type", I(3)}, {"status", S("atk")}, {"buf", I(c.value)}, {"turn", I(3)},
                                         {"per", R(c.percentage)}});
        // A self-cast lasts 4 turns instead of 3. updateForActionEnd() takes a turn off the
        // executor's buffs, so the extra one makes up for the casting action.
        BattleCharacter* on = c.selfCast ? unit(1) : enemy(7);
        BattleActionResultData* result = BattleActionResultData::create();
        // Queued only where a roll is expected, so a rule that skips its roll leaves a value
        // behind for the check below.
        if (c.drawn) draws({c.u});
        rules()->executeBuffCommand(result, cmd, unit(1), on);
        EXPECT_EQ(drawsLeft(), 0u) << c.what;
        auto buffs = result->getAddedBuffs();
        ASSERT_EQ(buffs.size(), c.added ? 1u : 0u) << c.what;
        if (!c.added) continue;
        EXPECT_EQ(buffs[BUFF_EFFECT_TYPE_ATTACK]->getEffectiveTurn(), c.turns) << c.what;
        EXPECT_EQ(buffs[BUFF_EFFECT_TYPE_ATTACK]->getEffectValue(), c.value) << c.what;
    }
}

struct AilmentCase {
    const char* status;
    int defense;  // the target's resistance to it
    float percentage;
    float u;
    bool drawn;
    bool added;
};

TEST_F(DamageRules, AilmentLanding) {
    const AilmentCase cases[] = {
        {"doku", 0, 50.0f, 0.49f, true, true},   {"doku", 0, 50.0f, 0.5f, true, false},
        {"mahi", 30, 50.0f, 0.19f, true, true},  {"mahi", 30, 50.0f, 0.2f, true, false},
        {"suimin", 50, 50.0f, 0.0f, false, false},  // no margin, no roll
        {"sekika", 0, 100.0f, 0.98f, true, true},
        {"regene", 100, 0.0f, 0.0f, false, true},  // regeneration always lands
    };
    // Indexed by the command's ailment type, so the order has to follow the values of
    // AbnormalEffectType.
    const char* defenseKeys[] = {"", "def_doku", "def_mahi", "def_suimin", "def_sekika", ""};
    for (const auto& c : cases) {
        CharacterCommand* cmd = command({{"type", I(5)}, {"status", S(c.status)}, {"turn", I(2)}, {"per", R(c.percentage)}});
        int type = cmd->getAdditionalAbnormalEffectType();
        engine::RefDict* target = record();
        if (defenseKeys[type][0]) target->set(defenseKeys[type], I(c.defense));
        build({record()}, {target});
        BattleActionResultData* result = BattleActionResultData::create();
        if (c.drawn) draws({c.u});
        rules()->executeStatusCommand(result, cmd, unit(1), enemy(7));
        EXPECT_EQ(drawsLeft(), 0u) << c.status;
        EXPECT_EQ(result->getAddedAbnormals().size(), c.added ? 1u : 0u) << c.status << " " << c.u;
    }
}

TEST_F(DamageRules, SelfRegenerationLastsLongerOtherAilmentsDoNot) {
    build({record()}, {record()});
    CharacterCommand* regene = command({{"type", I(5)}, {"status", S("regene")}, {"turn", I(2)}, {"per", R(10)}});
    BattleActionResultData* self = BattleActionResultData::create();
    // Regeneration gets one turn more on the caster, 2 becoming 3, and no value is queued because
    // it needs no roll. Poison on the caster keeps its 2 turns and has to win its roll.
    rules()->executeStatusCommand(self, regene, unit(1), unit(1));
    EXPECT_EQ(self->getAddedAbnormals()[ABNORMAL_EFFECT_TYPE_REGENERATION]->getEffectiveTurn(), 3);
    EXPECT_EQ(self->getAddedAbnormals()[ABNORMAL_EFFECT_TYPE_REGENERATION]->getPercentage(), 10.0f);
    CharacterCommand* poison = command({{"type", I(5)}, {"status", S("doku")}, {"turn", I(2)}, {"per", R(100)}});
    BattleActionResultData* own = BattleActionResultData::create();
    draws({0.0f});
    rules()->executeStatusCommand(own, poison, unit(1), unit(1));
    EXPECT_EQ(own->getAddedAbnormals()[ABNORMAL_EFFECT_TYPE_POISON]->getEffectiveTurn(), 2);
}

// One hit draws, in this order: the critical roll, the spread, the HP drop's chance, its
// count and each item's receiver, the MP drop's jitter and receiver, then the additional
// ailment's roll. Each value below would give another result in any other position.
TEST_F(DamageRules, AttackDrawsInTheOrderOfItsSteps) {
    build({record({{"cri", I(50)}}), record()}, {record({{"def", I(80)}, {"attribute", I(3)}})});
    setHP(2, 100);  // the neediest receiver
    CharacterCommand* cmd = command({{"status", S("doku")}, {"per", R(60)}, {"turn", I(2)}, {"wait_back", R(7)}});
    draws({0.0f,               // critical roll 1 against 50: critical
           0.75f,              // spread +5 %
           0.0f, 0.99f,        // HP items drop (roll 0 of 50), 2 of them
           0.1f,               // first item: to the neediest
           0.5f, 0.0f,         // second item: drawn among all, unit 1
           0.5f,               // MP jitter 0: 5 items, 2 to the attacker, none to the emptiest
           0.99f,              // the remaining 3 to a receiver below 400 MP: unit 2
           0.59f});            // poison roll 59 against 60: lands
    // This one call uses up all ten values. A step added, moved or dropped hands the later steps
    // values meant for others, so a changed order shows in several of the checks below.
    BattleActionResultData* result = rules()->resultingInCommand(cmd, unit(1), enemy(7), 1);
    EXPECT_EQ(drawsLeft(), 0u);
    EXPECT_TRUE(result->isCritical());
    EXPECT_EQ(result->getTotalDamageOfTarget(), 189);  // 120 x 1.5 x 1.05
    EXPECT_EQ(result->getTargetNumber(), 7u);
    ASSERT_NE(result->getDropItemForHp(), nullptr);
    EXPECT_EQ(result->getDropItemForHp()->dropCountTotalWithTargetNumber(1), 1);
    EXPECT_EQ(result->getDropItemForHp()->dropCountTotalWithTargetNumber(2), 1);
    ASSERT_NE(result->getDropItemForMp(), nullptr);
    EXPECT_EQ(result->getDropItemForMp()->dropCountTotalWithTargetNumber(1), 2);
    EXPECT_EQ(result->getDropItemForMp()->dropCountTotalWithTargetNumber(2), 3);
    EXPECT_EQ(result->getAddedAbnormals().count(ABNORMAL_EFFECT_TYPE_POISON), 1u);
    EXPECT_EQ(result->getWaitBack(), 7.0f);
}

// A multi-target attack picks its targets first, then resolves each hit in target order,
// then re-spreads the hits' drops over the hits.
TEST_F(DamageRules, MultiTargetAttackPicksResolvesThenRespreads) {
    build({record()}, {record(), record()});
    // Enemy 8 is the set target and comes first, so only the second target is drawn.
    data()->setTargetingEnemy(8);
    BattleActionData* action = queueActionOf(1);
    RefArray* commands = RefArray::create();
    commands->append(command({{"target", I(2)}, {"num", I(2)}, {"atk", I(50)}}));
    std::vector<int> ids = action->setCommands(commands);
    ASSERT_EQ(ids.size(), 1u);
    draws({0.0f,                                        // the random second target: enemy 7
           0.5f, 0.5f, 0.0f, 0.0f, 0.1f, 0.5f, 0.0f,    // hit on 8: 60, 1 HP item, 5 MP items
           0.5f, 0.5f, 0.99f, 0.99f, 0.0f,              // hit on 7: 60, no HP item, 6 MP items
           0.99f,                                       // ceil(1 / 2) HP item: to hit 1
           0.0f, 0.0f, 0.0f, 0.0f, 0.99f, 0.99f});      // ceil(11 / 2) MP items: 4 and 2
    // Twenty values are used: 1 for the targets, 7 and 5 for the two hits, then 1 and 6 to spread
    // the drops again.
    rules()->setTargetsAndResultsToActionData(action, unit(1));
    EXPECT_EQ(drawsLeft(), 0u);
    RefArray* results = action->getResults(ids[0]);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->count(), 2u);
    auto* first = results->atAs<BattleActionResultData>(0);
    auto* second = results->atAs<BattleActionResultData>(1);
    EXPECT_EQ(first->getTargetNumber(), 8u);
    EXPECT_EQ(second->getTargetNumber(), 7u);
    EXPECT_EQ(first->getTargetCountInCommand(), 2);
    EXPECT_EQ(first->getTotalDamageOfTarget(), 60);
    EXPECT_EQ(second->getTotalDamageOfTarget(), 60);
    // The HP item went to a hit whose record had no holder, so it is gone.
    EXPECT_EQ(first->getDropItemForHp()->getAllDropCount(), 0);
    EXPECT_EQ(second->getDropItemForHp()->getAllDropCount(), 0);
    // The hits first had 5 and 6 MP items. Half of 11, rounded up, leaves 6 to hand out again:
    // four rolls of 0.0 go to the first hit and two of 0.99 to the second.
    EXPECT_EQ(first->getDropItemForMp()->getAllDropCount(), 4);
    EXPECT_EQ(second->getDropItemForMp()->getAllDropCount(), 2);
    BattleDropItem* ledger = data()->getDropItem();
    // Collector 1, type 2: the ledger holds the 6 items left after the second spreading, not the
    // 11 of the hits.
    EXPECT_EQ(ledger->getTotalCountWithTypeAndCollectorNumber(1, 2), 6);
    EXPECT_EQ(ledger->getTotalCountWithTypeAndCollectorNumber(1, 1), 0);
}

TEST_F(DamageRules, AbsorptionGivesTheExecutorWhatTheTargetLost) {
    build({record()}, {record({{"def", I(80)}, {"attribute", I(3)}})});
    CharacterCommand* hp = command({{"type", I(8)}, {"status", S("abs_hp")}});
    BattleActionResultData* r1 = BattleActionResultData::create();
    draws({0.0f, 0.5f});  // critical roll, spread
    rules()->executeSpecialCommand(r1, hp, unit(1), enemy(7));
    EXPECT_EQ(r1->getTotalDamageOfTarget(), 120);
    EXPECT_EQ(r1->getTotalRecoveryOfExecutor(), 120);
    CharacterCommand* mp = command({{"type", I(8)}, {"status", S("abs_mp")}});
    BattleActionResultData* r2 = BattleActionResultData::create();
    draws({0.5f});  // spread only: MP damage never criticals
    rules()->executeSpecialCommand(r2, mp, unit(1), enemy(7));
    EXPECT_EQ(drawsLeft(), 0u);
    EXPECT_EQ(r2->getTotalMPDamageOfTarget(), 120);
    EXPECT_EQ(r2->getTotalMPRecoveryOfExecutor(), 120);
    EXPECT_EQ(r2->getTotalDamageOfTarget(), 0);
    BattleActionResultData* r3 = BattleActionResultData::create();
    rules()->executeSpecialCommand(r3, command({{"type", I(8)}, {"status", S("other")}}), unit(1), enemy(7));
    EXPECT_TRUE(r3->getDamages().empty());
}

TEST_F(DamageRules, AppliedResultChangesTheTarget) {
    build({record()}, {record({{"hp", I(300)}, {"hp_max", I(300)}, {"mp", R(300)}})});
    BattleCharacter* foe = enemy(7);
    foe->addAbnormalEffect(ailment(ABNORMAL_EFFECT_TYPE_SLEEP));
    foe->addBuffEffect(buff(BUFF_EFFECT_TYPE_DEFENSE, 20));
    foe->addBuffEffect(buff(BUFF_EFFECT_TYPE_SPEED, -20));
    // Put together by hand, so only the applying is under test. The target number has to be set,
    // since applyActionResultData() is not given the character.
    BattleActionResultData* r = BattleActionResultData::create();
    r->setTargetNumber(7);
    r->addDamageToTarget(100, BattleActionResultData::TYPE_DAMAGE);
    r->addDamageToTarget(30, BattleActionResultData::TYPE_RECOVERY);
    r->addDamageToTarget(50, BattleActionResultData::TYPE_DAMAGE_MP);
    r->addDamageToTarget(10, BattleActionResultData::TYPE_RECOVERY_MP);
    r->setDeBuff(true);
    rules()->applyActionResultData(r, command({}));
    // 300 - 100 + 30 = 230; the MP below likewise make 300 - 50 + 10 = 260.
    EXPECT_EQ(foe->getHP(), 230);
    EXPECT_EQ(foe->getMP(), 260.0f);
    EXPECT_FALSE(foe->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_SLEEP));  // an attack that hurt wakes it
    EXPECT_FALSE(foe->isAddedBuffEffect(BUFF_EFFECT_TYPE_DEFENSE));         // raising buffs stripped
    EXPECT_TRUE(foe->isAddedBuffEffect(BUFF_EFFECT_TYPE_SPEED));
}

// The counterpart of the waking case above: 20 damage from a type 5 command leaves the sleeper
// asleep, and so does healing from a type 2 command.
TEST_F(DamageRules, OnlyAHurtingAttackWakesASleeper) {
    build({record()}, {record()});
    BattleCharacter* foe = enemy(7);
    BattleActionResultData* r = BattleActionResultData::create();
    r->setTargetNumber(7);
    r->addDamageToTarget(20, BattleActionResultData::TYPE_DAMAGE);
    foe->addAbnormalEffect(ailment(ABNORMAL_EFFECT_TYPE_SLEEP));
    rules()->applyActionResultData(r, command({{"type", I(5)}}));
    EXPECT_TRUE(foe->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_SLEEP));
    BattleActionResultData* heal = BattleActionResultData::create();
    heal->setTargetNumber(7);
    heal->addDamageToTarget(20, BattleActionResultData::TYPE_RECOVERY);
    rules()->applyActionResultData(heal, command({{"type", I(2)}}));
    EXPECT_TRUE(foe->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_SLEEP));
}

TEST_F(DamageRules, MarkedDeadTargetDiesAndStoppedOneKeepsItsWait) {
    build({record()}, {record({{"hp", I(300)}, {"hp_max", I(300)}})});
    BattleActionResultData* r = BattleActionResultData::create();
    r->setTargetNumber(7);
    r->addDamageToTarget(10, BattleActionResultData::TYPE_DAMAGE);
    r->setDead(true);  // the hit was judged lethal when it was computed
    // The 10 damage alone would leave 290 HP, so it is the mark that makes the target die.
    rules()->applyActionResultData(r, command({}));
    EXPECT_FALSE(enemy(7)->isAlive());

    BattleActionResultData* petrify = BattleActionResultData::create();
    petrify->setTargetNumber(1);
    petrify->addAbnormalEffect(ailment(ABNORMAL_EFFECT_TYPE_PETRIFY));
    // The wait has to be set before the ailment is applied, because the value at that moment is
    // kept as the restart wait.
    unit(1)->setWait(140.0f);
    rules()->applyActionResultData(petrify, command({{"type", I(5)}}));
    EXPECT_TRUE(unit(1)->isAddedAbnormalEffectOfATStop());
    EXPECT_EQ(unit(1)->getRestartWait(), 140.0f);
}

// Tries one obstacle at a time: paralysis, a unit number that is not in the battle and a fallen
// unit each block the action. Forcing overrides paralysis; it is not tried here for the other two.
TEST_F(DamageRules, ExecutabilityOfAnAction) {
    build({record(), record()}, {record()});
    BattleActionData* action = queueActionOf(1);
    EXPECT_TRUE(rules()->judgeExecutable(action));
    unit(1)->addAbnormalEffect(ailment(ABNORMAL_EFFECT_TYPE_PARALYSIS));
    EXPECT_FALSE(rules()->judgeExecutable(action));
    action->setForcing(true);
    EXPECT_TRUE(rules()->judgeExecutable(action));
    BattleActionData* missing = queueActionOf(5);
    EXPECT_FALSE(rules()->judgeExecutable(missing));
    unit(2)->die();
    EXPECT_FALSE(rules()->judgeExecutable(queueActionOf(2)));
}

TEST_F(DamageRules, ActionEndAddsTheMeanWaitAndCountsTheTurn) {
    build({record()}, {record()});
    BattleCharacter* u = unit(1);
    u->setWait(0.0f);
    u->addBuffEffect(buff(BUFF_EFFECT_TYPE_ATTACK, 20, 1));
    BattleActionData* action = queueActionOf(1);
    RefArray* two = RefArray::create();
    two->append(command({{"wait", R(100)}}));
    two->append(command({{"wait", R(140)}}));
    action->setCommands(two);
    int turn = u->getElapsedTurn();
    rules()->updateForActionEnd(action);
    // The mean of both waits, (100 + 140) / 2 = 120, is added to the wait of 0, not their sum of
    // 240.
    EXPECT_EQ(u->getWait(), 120.0f);
    EXPECT_EQ(u->getElapsedTurn(), turn + 1);
    EXPECT_EQ(u->getATStatus(), BattleCharacter::AT_STATUS_CHARGING);
    EXPECT_FALSE(u->isAddedBuffEffect(BUFF_EFFECT_TYPE_ATTACK));  // its last turn ran out
    u->die();
    rules()->updateForActionEnd(action);  // a fallen executor is left alone
    EXPECT_EQ(u->getWait(), 120.0f);
}

TEST_F(DamageRules, CommandOfTypeSevenHasNoTargetsNorResults) {
    build({record()}, {record()});
    BattleActionData* action = queueActionOf(1);
    RefArray* list = RefArray::create();
    list->append(command({{"type", I(7)}}));
    action->setCommands(list);
    // Type 7 gives a null array rather than an empty one, so callers have to test the pointer
    // before using it.
    EXPECT_EQ(rules()->targetsForAction(action, action->getCommand(0)), nullptr);
    rules()->setTargetsAndResultsToActionData(action, unit(1));
    EXPECT_EQ(action->getResults(0), nullptr);
}

TEST_F(DamageRules, WaveEndsWhenEitherSideIsBeaten) {
    build({record(), record()}, {record(), record()});
    EXPECT_FALSE(rules()->judgeBattleEnd());
    enemy(7)->die();
    // Enemy 8 still stands, so the side is not beaten yet.
    EXPECT_FALSE(rules()->isLoseOfEnemies());
    enemy(8)->die();
    EXPECT_TRUE(rules()->isLoseOfEnemies());
    unit(1)->die();
    unit(2)->die();
    EXPECT_TRUE(rules()->isLoseOfUnits());
}

TEST_F(DamageRules, PartyIsNotLostWhileTheBenchHoldsSomeone) {
    build({record(), record(), record(), record(), record(), record()}, {record()});
    for (unsigned n = 1; n <= 5; ++n) unit(n)->die();
    EXPECT_FALSE(rules()->isLoseOfUnits());  // unit 6 waits on the bench
    unit(6)->die();
    EXPECT_TRUE(rules()->isLoseOfUnits());
}

TEST_F(DamageRules, FallenSpecialBossTakesTheWaveWithIt) {
    build({record()}, {record(), record(), record()});
    BattleStageData* stage = data()->getStageData();
    // The numbers in the entry start at 1: no 1 is stage index 0, and sboss_no 2 is the second
    // enemy, number 8, as the ASSERT below confirms.
    stage->setupWithData(dict({{"key", S("k")}, {"battle_count", I(1)},
                               {"sbosses", array({dict({{"no", I(1)}, {"sboss_no", I(2)}})})}}));
    ASSERT_EQ(data()->getSpecialBossByStageIndex(0), enemy(8));
    EXPECT_FALSE(rules()->isLoseOfEnemies());
    enemy(8)->die();
    EXPECT_TRUE(rules()->isLoseOfEnemies());
    // Nothing in the test struck enemies 7 and 9; they are down once the special boss has fallen
    // and the wave has been judged, so code that runs later cannot count on them.
    EXPECT_FALSE(enemy(7)->isAlive());
    EXPECT_FALSE(enemy(9)->isAlive());
}

}  // namespace
