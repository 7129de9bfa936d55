/*
 * Checks which characters each kind of target picker returns for an acting character and a
 * command. Each test builds two small sides, with units numbered from 1 and enemies from 7,
 * changes HP, effects or the player's mark, and queues random values before it asks for a pick.
 * The pick goes through the executor's queued action, and the result is compared as an ordered
 * list of character numbers. Since random values are consumed in order, a test must queue them
 * before the pick they are meant for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleRulesTestSupport.h"
#include "battle/AttackTargetPicker.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleActionData.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BuffRecoveryTargetPicker.h"
#include "battle/BuffTargetPicker.h"
#include "battle/DeBuffTargetPicker.h"
#include "battle/RecoveryTargetPicker.h"
#include "battle/SpecialTargetPicker.h"
#include "battle/StatusRecoveryTargetPicker.h"
#include "battle/StatusTargetPicker.h"

using engine::RefArray;

namespace {

// Keeps the picker's order, so an expected list checks the sequence of hits as well as the set of
// targets. The cast is unchecked: each element must be a BattleCharacter.
std::vector<unsigned> numbers(RefArray* targets) {
    std::vector<unsigned> list;
    for (engine::RefObject* o : engine::each(targets)) list.push_back(static_cast<BattleCharacter*>(o)->getCharacterNumber());
    return list;
}

class TargetPickers : public RulesTest {
protected:
    // Six units and four enemies; some of each side fallen, benched, petrified or hidden.
    void mixedStates() {
        // Unit 6 needs no line of its own below, because a unit created with number 6 starts on
        // the bench. The four enemies get the numbers 7 to 10.
        build({record(), record(), record(), record(), record(), record()}, {record(), record(), record(), record()});
        unit(2)->die();
        unit(3)->addAbnormalEffect(petrify());
        unit(4)->setPositionStatus(BattleCharacter::POSITION_STATUS_PLACEHOLDER);  // hidden
        enemy(7)->die();
        enemy(8)->addAbnormalEffect(petrify());
        enemy(10)->setPositionStatus(BattleCharacter::POSITION_STATUS_BENCH);
    }
    static BattleAbnormalEffect* petrify() {
        BattleAbnormalEffect* a = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_PETRIFY);
        a->setEffectiveTurn(3);
        return a;
    }
    // The executor's number decides which side counts as its own: 1 asks as a unit, 7 or 9 as an
    // enemy. A null result is passed through, so a test can tell it from a list.
    RefArray* pick(BattleTargetPicker* picker, unsigned executor, CharacterCommand* c) {
        return picker->pickupTargets(queueActionOf(executor), c);
    }
};

// One row for one picker: the name selects the class to create, status and value go into the
// command, and the two lists are the numbers expected when unit 1 and enemy 9 act.
struct SideCase {
    const char* picker;
    const char* status;
    int value;
    std::vector<unsigned> fromUnit;
    std::vector<unsigned> fromEnemy;
};

TEST_F(TargetPickers, EachPickerChoosesFromTheEnabledCharactersOfItsSide) {
    const std::vector<unsigned> units = {1, 3, 5};  // 2 fallen, 4 hidden, 6 benched; 3 petrified still counts
    const std::vector<unsigned> enemies = {8, 9};  // 7 fallen, 10 off the field
    const SideCase cases[] = {
        {"attack", "", 0, enemies, units},         {"debuff", "", 0, enemies, units},
        {"special", "", 0, enemies, units},        {"recovery", "", 0, units, enemies},
        {"status recovery", "", 0, units, enemies}, {"buff recovery", "", 0, units, enemies},
        {"buff", "atk", 20, units, enemies},        {"buff", "atk", -20, enemies, units},
        {"status", "regene", 0, units, enemies},    {"status", "doku", 0, enemies, units},
    };
    for (const auto& c : cases) {
        // Both sides are built anew for each row, so no row depends on what an earlier pick left
        // behind.
        mixedStates();
        const std::string name = c.picker;
        auto make = [&name]() -> BattleTargetPicker* {
            if (name == "attack") return AttackTargetPicker::create();
            if (name == "debuff") return DeBuffTargetPicker::create();
            if (name == "special") return SpecialTargetPicker::create();
            if (name == "recovery") return RecoveryTargetPicker::create();
            if (name == "status recovery") return StatusRecoveryTargetPicker::create();
            if (name == "buff recovery") return BuffRecoveryTargetPicker::create();
            if (name == "buff") return BuffTargetPicker::create();
            // A name that matches none of the above also ends here, so a misspelt row would test
            // the status picker.
            return StatusTargetPicker::create();
        };
        // Target 3 asks for every candidate, which makes the whole list visible. For the buff and
        // status rows the side follows from the effect: atk with 20 stays with the executor's
        // side, atk with -20 goes to the other, and likewise regene against doku.
        CharacterCommand* all = command({{"target", I(3)}, {"status", S(c.status)}, {"buf", I(c.value)}});
        EXPECT_EQ(numbers(pick(make(), 1, all)), c.fromUnit) << name << " " << c.status << " from a unit";
        EXPECT_EQ(numbers(pick(make(), 9, all)), c.fromEnemy) << name << " " << c.status << " from an enemy";
    }
}

TEST_F(TargetPickers, NoCandidatesOrUnknownTargetTypeGiveNothing) {
    build({record()}, {record()});
    enemy(7)->die();
    // The sole enemy has fallen, so unit 1 has nobody to attack and gets null rather than an empty
    // list.
    EXPECT_EQ(pick(AttackTargetPicker::create(), 1, command({})), nullptr);
    // Unit 1 is a valid candidate here, so the null comes from target type 5 alone.
    EXPECT_EQ(pick(AttackTargetPicker::create(), 7, command({{"target", I(5)}})), nullptr);
    EXPECT_EQ(numbers(pick(BuffTargetPicker::create(), 1, command({{"type", I(3)}, {"target", I(0)}}))),
              std::vector<unsigned>{1});
}

TEST_F(TargetPickers, UnitHitsTheMarkedEnemyElseTheFirstEnabled) {
    build({record()}, {record(), record(), record()});
    data()->setTargetingEnemy(9);
    EXPECT_EQ(numbers(pick(AttackTargetPicker::create(), 1, command({}))), std::vector<unsigned>{9});
    // With the marked enemy 9 fallen the mark no longer counts, and with 7 fallen too the first
    // one left in number order is 8.
    enemy(9)->die();
    enemy(7)->die();
    EXPECT_EQ(numbers(pick(AttackTargetPicker::create(), 1, command({}))), std::vector<unsigned>{8});
}

TEST_F(TargetPickers, EnemyDrawsItsTargetOverEqualRatesInNumberOrder) {
    build({record(), record(), record(), record()}, {record()});
    data()->setTargetingUnit(4);  // an enemy ignores the player's mark
    // r = floor(1 + u x 99): 1..25 unit 1, 26..50 unit 2, 51..75 unit 3, 76..99 unit 4.
    const std::pair<float, unsigned> draws_[] = {{0.0f, 1}, {0.25f, 1}, {0.26f, 2}, {0.75f, 3}, {0.76f, 4}, {0.99f, 4}};
    // The pairs sit on the edges of the ranges: 0.25 gives floor(25.75) = 25, still unit 1, while
    // 0.26 gives floor(26.74) = 26, the first value of unit 2.
    for (const auto& d : draws_) {
        draws({d.first});
        EXPECT_EQ(numbers(pick(AttackTargetPicker::create(), 7, command({}))), std::vector<unsigned>{d.second}) << d.first;
    }
    // Nothing may be left over: a pick that skipped its draw would show up here.
    EXPECT_EQ(drawsLeft(), 0u);
}

TEST_F(TargetPickers, MarkedTargetTakesTheFirstOfSeveralHits) {
    build({record()}, {record(), record(), record()});
    data()->setTargetingEnemy(8);
    draws({0.0f, 0.9f});  // engine random elements: 7, then 9
    CharacterCommand* three = command({{"target", I(2)}, {"num", I(3)}});
    EXPECT_EQ(numbers(pick(AttackTargetPicker::create(), 1, three)), (std::vector<unsigned>{8, 7, 9}));
    // In the built-in table three places carry the rates 34, 33 and 33, so 50 falls to unit 2, 1
    // to unit 1 and 99 to unit 3.
    draws({0.5f, 0.0f, 0.99f});  // an enemy over three units: r 50, 1 and 99
    build({record(), record(), record()}, {record()});
    EXPECT_EQ(numbers(pick(AttackTargetPicker::create(), 7, three)), (std::vector<unsigned>{2, 1, 3}));
}

TEST_F(TargetPickers, RecoveryGoesToTheLowestHPShare) {
    build({record(), record(), record()}, {record()});
    // Out of 500 HP these are shares of 80, 20 and 20 percent. Units 2 and 3 tie, and the lower
    // number is taken.
    setHP(1, 400);
    setHP(2, 100);
    setHP(3, 100);
    EXPECT_EQ(numbers(pick(RecoveryTargetPicker::create(), 1, command({{"type", I(2)}}))), std::vector<unsigned>{2});
    // The player's mark outranks the share: unit 1 is healed at 80 percent although two others
    // stand at 20.
    data()->setTargetingUnit(1);
    EXPECT_EQ(numbers(pick(RecoveryTargetPicker::create(), 3, command({{"type", I(2)}}))), std::vector<unsigned>{1});
}

TEST_F(TargetPickers, DebuffGoesToEveryCandidateCarryingALoweringBuff) {
    build({record()}, {record(), record(), record()});
    // Enemy 8 is left without the effect. The command sets no number of hits, yet both carriers
    // are returned.
    for (unsigned n : {7u, 9u}) {
        BattleBuffEffect* down = BattleBuffEffect::create(BUFF_EFFECT_TYPE_SPEED);
        down->setEffectValue(-10);
        down->setEffectiveTurn(2);
        enemy(n)->addBuffEffect(down);
    }
    EXPECT_EQ(numbers(pick(DeBuffTargetPicker::create(), 1, command({{"type", I(4)}}))), (std::vector<unsigned>{7, 9}));
    build({record()}, {record(), record(), record()});
    // 0.5 lands on the middle one of the three candidates, enemy 8.
    draws({0.5f});  // nobody lowered: one random candidate
    EXPECT_EQ(numbers(pick(DeBuffTargetPicker::create(), 1, command({{"type", I(4)}}))), std::vector<unsigned>{8});
}

TEST_F(TargetPickers, UnitsAilmentPrefersCandidatesAboveHalfHP) {
    build({record()}, {record(), record(), record()});
    setHP(7, 100);
    setHP(9, 250);  // exactly half is not above
    CharacterCommand* twice = command({{"type", I(5)}, {"status", S("doku")}, {"num", I(2)}});
    // Enemy 8, at full HP, is the one candidate above half, so it takes both hits whatever the
    // draws say.
    draws({0.99f, 0.0f});
    EXPECT_EQ(numbers(pick(StatusTargetPicker::create(), 1, twice)), (std::vector<unsigned>{8, 8}));
    setHP(8, 10);
    draws({0.99f, 0.0f});  // nobody above half: from the rest
    EXPECT_EQ(numbers(pick(StatusTargetPicker::create(), 1, twice)), (std::vector<unsigned>{9, 7}));
    data()->setTargetingEnemy(7);
    // No new draws are queued, because the mark takes both hits here, unlike the attack with
    // target 2, where it takes the first alone.
    EXPECT_EQ(numbers(pick(StatusTargetPicker::create(), 1, twice)), (std::vector<unsigned>{7, 7}));
}

TEST_F(TargetPickers, AilmentCurePrefersTheAilingElseAnyone) {
    build({record(), record(), record()}, {record()});
    draws({0.5f});
    CharacterCommand* cure = command({{"type", I(6)}});
    EXPECT_EQ(numbers(pick(StatusRecoveryTargetPicker::create(), 1, cure)), std::vector<unsigned>{2});
    BattleAbnormalEffect* poison = BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_POISON);
    poison->setEffectiveTurn(2);
    unit(3)->addAbnormalEffect(poison);
    // Over all three units 0.0 would give unit 1, so getting 3 shows that the choice was narrowed
    // to the poisoned one.
    draws({0.0f});
    EXPECT_EQ(numbers(pick(StatusRecoveryTargetPicker::create(), 1, cure)), std::vector<unsigned>{3});
}

TEST_F(TargetPickers, EnemyBuffGoesToARandomAlly) {
    build({record()}, {record(), record()});
    // With two enemies 0.75 lies in the upper half, so the second one, 8, gets the buff.
    draws({0.75f});
    EXPECT_EQ(numbers(pick(BuffTargetPicker::create(), 7, command({{"type", I(3)}, {"status", S("atk")}, {"buf", I(10)}}))),
              std::vector<unsigned>{8});
}

TEST_F(TargetPickers, PlayerVersusPlayerTakesTheKillWithTheHighestShare) {
    // Foe 1 at 90 % with 100 HP, foe 2 at 10 % with 20 HP: the predicted 120 fells both; the
    // higher share is taken even though a weaker foe exists.
    build({record({{"hp", I(100)}, {"hp_max", I(111)}}), record({{"hp", I(20)}, {"hp_max", I(200)}})},
          {record({{"atk", I(120)}})}, {}, 1);
    draws({0.5f});
    EXPECT_EQ(numbers(pick(AttackTargetPicker::create(), 7, command({}))), std::vector<unsigned>{1});
    // Nobody can be felled: the best attribute match, lowest HP first (attacker 2 is strong against 1).
    build({record({{"hp", I(500)}, {"attribute", I(1)}}), record({{"hp", I(400)}, {"attribute", I(3)}}),
           record({{"hp", I(450)}, {"attribute", I(1)}})},
          {record()}, {}, 1);
    // Foe 2 has the lowest HP of all, 400, but attribute 3. Among the two foes with attribute 1,
    // 450 beats 500, which gives foe 3.
    draws({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(numbers(pick(AttackTargetPicker::create(), 7, command({}))), std::vector<unsigned>{3});
}

}  // namespace
