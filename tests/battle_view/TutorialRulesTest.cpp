/*
 * Checks the rules that the tutorial puts in place of the normal battle ones: unit numbering,
 * capped damage, enemy targets, revival, the last attack and the starting waits. The fixture
 * builds a three-wave battle at a chosen wave, and the tests then ask the shared rules or data
 * manager directly, without running frames. Waves are counted from 0, so wave 2 is the third.
 * Numbers 1 to 6 are units and 7 upwards are enemies, which several checks use to tell the sides
 * apart.
 */
#include <gtest/gtest.h>

#include "TutorialTestSupport.h"
#include "battle/BattleActionData.h"
#include "battle/BattleStageData.h"
#include "battle/BattleUnit.h"
#include "battle_view/BattleTutoDataManager.h"
#include "battle_view/BattleTutoLayerManager.h"
#include "battle_view/BattleTutoLogics.h"

using engine::RefArray;
using engine::RefDict;

namespace {

class TutorialRules : public TutorialTest {
protected:
    // Four units (HP 100) against enemies 7 to 9 in each of three waves, at the
    // given running wave.
    void buildTutorial(int wave, std::vector<RefDict*> commands = {}) {
        // Without a list of its own a test gets the commands with ids 1 to 4.
        if (commands.empty()) {
            for (int id = 1; id <= 4; ++id) commands.push_back(commandRecord(id));
        }
        RefArray* mys = RefArray::create();
        for (int i = 0; i < 4; ++i) mys->append(characterSetup(record({{"hp", I(100)}, {"hp_max", I(100)}})));
        RefArray* battles = RefArray::create();
        for (int w = 0; w < 3; ++w) {
            RefArray* vss = RefArray::create();
            for (int e = 0; e < 3; ++e) vss->append(characterSetup(record({{"hp", I(100)}})));
            battles->append(dict({{"vs_num", I(3)}, {"vss", vss}}));
        }
        RefArray* master = RefArray::create();
        for (RefDict* c : commands) master->append(c);
        // battle_stage_index selects the running wave among the three battles, so a test can start
        // in the third without playing the first two.
        data()->setupAllData(dict({{"stage_data_dic", dict({{"key", S("k")}, {"battle_count", I(3)},
                                                            {"battle_stage_index", I(wave)}})},
                                   {"commands", master},
                                   {"mys", mys},
                                   {"battles", battles}}));
    }
    // The action carries only the actor's number, and the command is the same for everyone, so
    // differences in the targets come from the actor, the wave and the state of the units.
    RefArray* targetsOf(unsigned actor) {
        BattleActionData* action = BattleActionData::create();
        action->setActionCharaNumber(actor);
        return rules()->targetsForAction(action, master(1));
    }
    static std::vector<unsigned> numbers(RefArray* targets) {
        std::vector<unsigned> out;
        for (engine::RefObject* o : engine::each(targets)) out.push_back(static_cast<BattleCharacter*>(o)->getCharacterNumber());
        return out;
    }
    // A fixed-damage attack, so the damage does not depend on stats or draws.
    CharacterCommand* fixed(int damage) { return command({{"damage", I(damage)}}); }

};

TEST_F(TutorialRules, TheTutorialSetReplacesTheManagers) {
    BattleSystem* system = BattleSystem::sharedSystem();
    // Other tests here cast data() to the tutorial's class without a check, which is valid only
    // while this holds.
    EXPECT_NE(dynamic_cast<BattleTutoDataManager*>(system->getDataManager()), nullptr);
    EXPECT_NE(dynamic_cast<BattleTutoLayerManager*>(system->getLayerManager()), nullptr);
    EXPECT_NE(dynamic_cast<BattleTutoLogics*>(system->getLogics()), nullptr);
}

TEST_F(TutorialRules, UnitsAreNumberedInOrderWithFullMPAndAtMostSix) {
    RefArray* mys = RefArray::create();
    // An entry that is not a dictionary is passed over without using up a number: the first real
    // record, with 300 MP, becomes unit 1. Of the seven records the last is dropped, so unit 6 has
    // 305.
    mys->append(S("not a dictionary"));
    for (int i = 0; i < 7; ++i) mys->append(characterSetup(record({{"mp_max", R(300.0f + static_cast<float>(i))}})));
    data()->setupUnitsWithData(mys);
    RefArray* units = data()->getUnits();
    ASSERT_EQ(units->count(), 6u);  // a seventh would be numbered as enemy 7
    for (size_t i = 0; i < units->count(); ++i) {
        auto* unit = units->atAs<BattleCharacter>(i);
        EXPECT_EQ(unit->getCharacterNumber(), i + 1);
        EXPECT_FLOAT_EQ(unit->getMP(), unit->getMPMAX());
        EXPECT_FLOAT_EQ(unit->getMPMAX(), 300.0f + static_cast<float>(i));
    }
}

struct CapCase {
    const char* what;
    int wave;
    unsigned defender;
    int hp;
    int damage;
    int expected;
};

TEST_F(TutorialRules, ThirdWaveDamageNeverKillsAUnitAndStopsAnEnemyAtOneHP) {
    // Damage is cut so that 1 HP remains: a unit at 30 HP hit for 50 takes 30 - 1 = 29, while one
    // at 80 takes the full 50. An enemy at 2 HP takes 1, but once at 1 HP it takes the full hit.
    const CapCase cases[] = {
        {"unit at 1 HP takes nothing", 2, 1, 1, 50, 0},
        {"unit at 0 HP takes nothing, never -1", 2, 1, 0, 50, 0},
        {"unit left at 1 HP", 2, 2, 30, 50, 29},
        {"unit hit below its HP", 2, 2, 80, 50, 50},
        {"enemy at 2 HP left at 1", 2, 7, 2, 50, 1},
        {"enemy at 1 HP can be killed", 2, 8, 1, 50, 50},
        {"first wave untouched", 0, 1, 1, 50, 50},
        {"second wave untouched", 1, 7, 2, 50, 50},
    };
    for (const CapCase& c : cases) {
        // Building again for each row sets the wave and gives everyone fresh HP, so no row depends
        // on the one before.
        buildTutorial(c.wave);
        setHP(c.defender, c.hp);
        // The attacker comes from the side opposite the defender.
        BattleCharacter* attacker = c.defender < 7 ? enemy(7) : unit(1);
        EXPECT_EQ(rules()->calculateDamage(fixed(c.damage), attacker, data()->getCharacterByNumber(c.defender), false),
                  c.expected)
            << c.what;
    }
}

TEST_F(TutorialRules, FirstWaveEnemiesAimAtUnitFourOrTheBaseChoiceWhenItCannotBeHit) {
    buildTutorial(0);
    for (unsigned actor : {7u, 8u, 9u}) EXPECT_EQ(numbers(targetsOf(actor)), std::vector<unsigned>{4}) << actor;

    data()->getUnitByNumber(4)->setHP(0);
    std::vector<unsigned> fallback = numbers(targetsOf(7));
    ASSERT_EQ(fallback.size(), 1u);
    EXPECT_NE(fallback[0], 4u);

    // With its HP back, only the bench position can be what keeps unit 4 from being chosen.
    data()->getUnitByNumber(4)->setHP(100);
    data()->getUnitByNumber(4)->setPositionStatus(BattleCharacter::POSITION_STATUS_BENCH);
    EXPECT_NE(numbers(targetsOf(7)), std::vector<unsigned>{4});
}

TEST_F(TutorialRules, ThirdWaveEnemiesAimAtADrawnUnitAndStillDrawWhenFallingBack) {
    buildTutorial(2);
    struct Draw {
        long raw;
        unsigned expected;
    };
    // The drawn unit is the raw value modulo 4, plus 1: 5 gives 1 + 1 = 2, and 2147483647 gives 3
    // + 1 = 4.
    for (const Draw& d : {Draw{0, 1}, Draw{5, 2}, Draw{10, 3}, Draw{2147483647, 4}}) {
        engine::Random48::shared().script(d.raw);
        EXPECT_EQ(numbers(targetsOf(8)), std::vector<unsigned>{d.expected}) << d.raw;
        EXPECT_EQ(drawsLeft(), 0u);
    }
    // Unit 3 is down: the draw that named it is used up and the base picks among the others.
    data()->getUnitByNumber(3)->setHP(0);
    // A raw value of 2 names unit 3, which is down. The draw must still be consumed, since leaving
    // it would shift every later random result.
    engine::Random48::shared().script(2);
    std::vector<unsigned> fallback = numbers(targetsOf(8));
    EXPECT_EQ(drawsLeft(), 0u);
    ASSERT_FALSE(fallback.empty());
    EXPECT_NE(fallback[0], 3u);
}

TEST_F(TutorialRules, UnitsAndTheSecondWaveKeepTheBaseChoice) {
    buildTutorial(1);
    std::vector<unsigned> enemyTargets = numbers(targetsOf(7));
    ASSERT_EQ(enemyTargets.size(), 1u);
    EXPECT_LT(enemyTargets[0], 7u);
    // In the first wave enemies are steered to unit 4, so this wave would reveal that rule being
    // applied to a unit's own attack.
    buildTutorial(0);
    std::vector<unsigned> unitTargets = numbers(targetsOf(1));
    ASSERT_EQ(unitTargets.size(), 1u);
    EXPECT_GE(unitTargets[0], 7u);  // a unit's attack still goes at the enemies
}

TEST_F(TutorialRules, RevivalBringsBackTheBossAlone) {
    buildTutorial(2);
    setHP(7, 0);
    // Unit 1 is brought down as well, to show that the revival leaves it at 0 HP.
    setHP(1, 0);
    auto* store = static_cast<BattleTutoDataManager*>(data());
    EXPECT_TRUE(store->resurrection());
    EXPECT_EQ(enemy(7)->getHP(), enemy(7)->getHPMax());
    EXPECT_EQ(unit(1)->getHP(), 0);
    EXPECT_FALSE(store->resurrectionByCharacterNumber(11));  // no such character
}

TEST_F(TutorialRules, LastAttackLetsUnitOneActNextWithFullMP) {
    buildTutorial(2);
    setHP(3, 0);
    // Charging by the negative of the current MP empties it, so the full MP checked below must
    // come from the last attack.
    unit(1)->chargeMP(-unit(1)->getMP());
    unit(3)->setWait(55.0f);
    static_cast<BattleTutoDataManager*>(data())->setTutoLastAttack();
    EXPECT_FLOAT_EQ(unit(1)->getWait(), 0.0f);
    EXPECT_FLOAT_EQ(unit(1)->getMP(), unit(1)->getMPMAX());
    EXPECT_FLOAT_EQ(unit(2)->getWait(), 200.0f);
    EXPECT_FLOAT_EQ(unit(3)->getWait(), 55.0f);  // a fallen unit is left alone
    for (unsigned e : {7u, 8u, 9u}) EXPECT_FLOAT_EQ(enemy(e)->getWait(), 200.0f);
}

TEST_F(TutorialRules, StageStartTakesTheTutorialWaits) {
    buildTutorial(0);
    data()->setupStageStart();
    // The tutorial's table for the first wave.
    const float waits[] = {120, 140, 180, 200};
    for (unsigned n = 1; n <= 4; ++n) EXPECT_FLOAT_EQ(unit(n)->getWait(), waits[n - 1]) << n;
    EXPECT_FLOAT_EQ(enemy(9)->getWait(), 160.0f);
}

}  // namespace
