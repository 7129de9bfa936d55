/*
 * Checks the rules by which an enemy picks its commands, useless support is replaced, a player
 * versus player battle is judged, and characters are summarised, shuffled and sorted. Tests build
 * small battles from records, with units numbered from 1 and enemies from 7, then script the
 * random values before calling a rule. There are two sources: draws feeds the battle stream, while
 * the script of SystemRandom feeds the skill choice of player versus player. Values are used up in
 * call order, so the results depend on how many draws a rule makes and when; drawsLeft confirms
 * the number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BattleRulesTestSupport.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleBuffEffect.h"
#include "battle/Character.h"
#include "engine/sched/Clock.h"

using engine::RefArray;

namespace {

// Keeps the order of the list, so a comparison covers the sequence as well as the choice. The cast
// is unchecked: the array may hold nothing but CharacterCommand objects.
std::vector<int> ids(RefArray* commands) {
    std::vector<int> list;
    for (engine::RefObject* o : engine::each(commands)) list.push_back(static_cast<CharacterCommand*>(o)->getID());
    return list;
}

class EnemyChoice : public RulesTest {
protected:
    // One unit against an enemy whose commands 1-4 cost 1, 2, 3 and 5.
    void enemyWithCosts(int cost1, int cost2, int cost3, int rounds, Overrides enemyKeys = {}, int battleType = 0,
                        std::vector<engine::RefDict*> commands = {}) {
        // The three costs are the budgets of the HP bands and atk_num is the number of picking
        // rounds. Keys passed by a test are set afterwards and so win over these defaults.
        engine::RefDict* e = record({{"is_boss", I(0)}, {"atk_cost1", I(cost1)}, {"atk_cost2", I(cost2)},
                                     {"atk_cost3", I(cost3)}, {"atk_num", I(rounds)}});
        for (const auto& k : enemyKeys) e->set(k.first, k.second);
        if (commands.empty()) {
            commands = {commandRecord(1, {{"cost", I(1)}}), commandRecord(2, {{"cost", I(2)}}),
                        commandRecord(3, {{"cost", I(3)}}), commandRecord(4, {{"cost", I(5)}})};
        }
        build({record()}, {e}, commands, battleType);
    }
};

TEST_F(EnemyChoice, BudgetFollowsTheHPBand) {
    enemyWithCosts(3, 2, 1, 1);
    // The budget is drawn between half the band's cost and the full cost. Half of 3 rounds down to
    // 1, so the draws spread over 1, 2 and 3.
    const std::pair<float, int> full[] = {{0.0f, 1}, {0.5f, 2}, {0.99f, 3}};
    for (const auto& d : full) {
        draws({d.first});
        EXPECT_EQ(rules()->getUseAttackCost(enemy(7)), d.second) << d.first;
    }
    setHP(7, 150);  // 30 %: the third cost, 1
    draws({0.99f});
    EXPECT_EQ(rules()->getUseAttackCost(enemy(7)), 1);
    enemyWithCosts(8, 8, 8, 1);  // half of 8 is capped at 3: 3..8
    draws({0.0f, 0.99f});
    EXPECT_EQ(rules()->getUseAttackCost(enemy(7)), 3);
    EXPECT_EQ(rules()->getUseAttackCost(enemy(7)), 8);
}

TEST_F(EnemyChoice, ChoiceStaysWithinTheBudget) {
    enemyWithCosts(3, 3, 3, 2);
    draws({0.99f,   // budget 3
           0.5f,    // round 1 offers 0, 1, 2 (command 4 costs 5): index 1, budget 1 left
           0.99f}); // round 2 offers only 0
    // Command 2 is picked first and command 1 second, yet the list reads 1, 2: the selection comes
    // back in slot order, not in the order of picking.
    EXPECT_EQ(ids(rules()->choiceCommandForEnemy(enemy(7))), (std::vector<int>{1, 2}));
    EXPECT_EQ(drawsLeft(), 0u);
}

TEST_F(EnemyChoice, PickedCommandAppearsOnce) {
    enemyWithCosts(10, 10, 10, 3, {}, 0,
                   {commandRecord(1, {{"cost", I(1)}}), commandRecord(2, {{"cost", I(9)}}),
                    commandRecord(3, {{"cost", I(9)}}), commandRecord(4, {{"cost", I(9)}})});
    draws({0.99f, 0.0f, 0.0f, 0.0f});  // budget 10; index 0 each round: it is no longer offered after the first
    RefArray* chosen = rules()->choiceCommandForEnemy(enemy(7));
    // Command 1 leaves 9 of the budget, exactly the price of command 2, which now stands first in
    // the offer. That brings the budget to 0, so the third round adds nothing.
    EXPECT_EQ(ids(chosen), (std::vector<int>{1, 2}));
}

TEST_F(EnemyChoice, NothingAffordableFallsBackToTheNormalAttack) {
    // Even the cheapest command costs 4 against a budget of 1. Slot 0 is offered all the same, so
    // the enemy has something to do.
    enemyWithCosts(1, 1, 1, 3, {}, 0,
                   {commandRecord(1, {{"cost", I(4)}}), commandRecord(2, {{"cost", I(5)}})});
    draws({0.5f, 0.7f});  // budget 1; the only offer is index 0, whose cost ends the budget
    // Three rounds are allowed, but the pick ends the budget after one. The two scripted draws are
    // the budget and that single pick.
    EXPECT_EQ(ids(rules()->choiceCommandForEnemy(enemy(7))), std::vector<int>{1});
    EXPECT_EQ(drawsLeft(), 0u);
}

TEST_F(EnemyChoice, CandidateListSkipsBlankAndEmptySlots) {
    enemyWithCosts(3, 3, 3, 1);
    RefArray* commands = RefArray::create();
    commands->append(CharacterCommand::createBlank());
    commands->append(master(2));
    commands->append(command({{"id", I(-1)}}));
    commands->append(master(4));
    BattleLogics::SelectCommandList list = rules()->createSelectCommandList(commands);
    ASSERT_EQ(list.size(), 2u);
    // The keys are the slots of the original array, 1 and 3; skipped slots do not move the others
    // up. An index can therefore be used on the command array directly.
    EXPECT_EQ(list.begin()->first, 1);
    EXPECT_EQ(list.rbegin()->first, 3);
    // With a budget of 2, command 2 fits exactly and is offered. Command 4 costs 5 and stays in
    // the list, marked as over cost.
    std::vector<int> offered = rules()->createSelectableCommandNumbers(2, list);
    EXPECT_EQ(offered, std::vector<int>{1});
    EXPECT_EQ(list[3]->getStatus(), BattleLogics::COMMAND_SELECT_STATUS_OVER_COST);
}

struct RoleCase {
    std::vector<int> types;  // slots 1-3 (slot 0 is the normal attack); 0 leaves the slot blank
    int role;
};

TEST_F(EnemyChoice, RoleFollowsTheMixOfSkills) {
    // Role 1 needs type 1 in more than half of the filled slots, so one against one gives 0 and
    // two against one gives 1. With no filled slot the role is 1 too.
    const RoleCase cases[] = {
        {{1, 0, 0}, 1}, {{2, 0, 0}, 0}, {{1, 1, 0}, 1}, {{1, 2, 0}, 0},
        {{1, 1, 2}, 1}, {{1, 2, 3}, 0}, {{0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        std::vector<engine::RefDict*> commands = {commandRecord(1)};
        // Slots 2 to 4 start at id 0, which leaves them blank; the loop fills in just those the
        // case names.
        engine::RefDict* e = record({{"m_command_id2", I(0)}, {"m_command_id3", I(0)}, {"m_command_id4", I(0)}});
        for (size_t i = 0; i < c.types.size(); ++i) {
            if (!c.types[i]) continue;
            // The first listed type belongs to command 2, because command 1 is the normal attack.
            int id = static_cast<int>(i) + 2;
            commands.push_back(commandRecord(id, {{"type", I(c.types[i])}}));
            e->set(("m_command_id" + std::to_string(id)).c_str(), I(id));
        }
        build({record()}, {e}, commands);
        EXPECT_EQ(rules()->getAIRoleType(enemy(7)), c.role) << c.types[0] << c.types[1] << c.types[2];
    }
}

TEST_F(EnemyChoice, OffenceTakesAFinishingBlowOrGoesByRarity) {
    enemyWithCosts(1, 1, 1, 1, {{"mp", R(400)}, {"rare", I(4)}}, 1,
                   {commandRecord(1), commandRecord(2, {{"type", I(2)}}), commandRecord(3, {{"atk_sum", I(300)}}),
                    commandRecord(4)});
    RefArray* commands = enemy(7)->getExecutableCommands();
    ASSERT_EQ(commands->count(), 4u);
    engine::SystemRandom& arc4 = engine::SystemRandom::shared();
    arc4.script(50);  // 50 of 100 or below: any index
    arc4.script(7);
    EXPECT_EQ(rules()->chooseSkillPriorOffense(enemy(7), commands), 3);  // 7 mod 4
    // At 300 HP the 120 of index 0 is not enough, but the 360 of index 2 is. The search stops
    // there, and the type 2 skill at index 1 takes no draw, so two draws suffice.
    setHP(1, 300);
    arc4.script(51);
    draws({0.5f, 0.5f});  // predictions: index 0 hits 120, index 2 fells the unit with 360
    EXPECT_EQ(rules()->chooseSkillPriorOffense(enemy(7), commands), 2);
    EXPECT_EQ(drawsLeft(), 0u);
    // At 500 HP even 360 fells nobody, so the attacks at index 0, 2 and 3 are tried with one draw
    // each before rarity decides.
    setHP(1, 500);
    arc4.script(99);
    draws({0.5f, 0.5f, 0.5f});  // nobody falls: rarity 4 with MP 400 names index 3
    EXPECT_EQ(rules()->chooseSkillPriorOffense(enemy(7), commands), 3);
    // With 300 MP left, index 3 can no longer be paid for and the choice drops to the normal
    // attack at index 0.
    enemy(7)->useMP(100.0f);
    arc4.script(99);
    draws({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(rules()->chooseSkillPriorOffense(enemy(7), commands), 0);
}

TEST_F(EnemyChoice, DefenceSupportsAlliesByTheirOwnMP) {
    std::vector<engine::RefDict*> records = {commandRecord(1),
                                             commandRecord(2, {{"type", I(3)}, {"status", S("atk")}, {"buf", I(10)}}),
                                             commandRecord(3, {{"type", I(2)}}), commandRecord(4)};
    build({record()}, {record({{"mp", R(300)}, {"rare", I(4)}}), record({{"mp", R(200)}})}, records, 1);
    RefArray* commands = enemy(7)->getExecutableCommands();
    // The actor's 300 MP leave the fourth command out, so the choice is between the normal attack,
    // the buff and the heal.
    ASSERT_EQ(commands->count(), 3u);
    setHP(8, 200);  // under half; its own MP 200 affords the heal at index 2
    EXPECT_EQ(rules()->chooseSkillPriorDefense(enemy(7), commands), 2);
    enemy(8)->useMP(100.0f);  // the ally's MP, not the actor's, decides
    draws({0.5f});            // no finishing blow on the 500 HP unit; rarity 4 needs MP 400
    EXPECT_EQ(rules()->chooseSkillPriorDefense(enemy(7), commands), 1);  // a buff for the healthy healer
    // The normal attack is the one attacking command in the list, so predicting a finishing blow
    // takes a single draw.
    EXPECT_EQ(drawsLeft(), 0u);
}

TEST_F(EnemyChoice, PlayerVersusPlayerPickSpendsMPOrKeepsTheRandomPick) {
    enemyWithCosts(3, 3, 3, 1, {{"mp", R(400)}, {"rare", I(2)}}, 1,
                   {commandRecord(1), commandRecord(2, {{"lv", I(2)}}), commandRecord(3, {{"lv", I(3)}})});
    engine::SystemRandom& arc4 = engine::SystemRandom::shared();
    arc4.script(0);
    arc4.script(2);  // the AI names index 2 (command 3, level 3)
    draws({0.0f, 0.0f});  // budget 1, random pick index 0
    // The two draws alone would have given command 1; the skill named by the AI takes its place.
    EXPECT_EQ(ids(rules()->choiceCommandForEnemy(enemy(7))), std::vector<int>{3});
    EXPECT_EQ(enemy(7)->getMP(), 100.0f);  // 400 - 300
    // With no command to draw from, the offence choice names index 0 without a second draw.
    arc4.script(0);
    // Serves as a marker: if the offence choice drew a second time, 77 would be gone before the
    // last check reads it.
    arc4.script(77);
    EXPECT_EQ(rules()->chooseSkillPriorOffense(enemy(7), nullptr), 0);
    EXPECT_EQ(engine::SystemRandom::shared().next(), 77u);  // no second draw was taken
}

TEST_F(EnemyChoice, UselessSupportBecomesTheNormalAttack) {
    build({record()}, {record(), record()}, {commandRecord(1), commandRecord(2, {{"type", I(2)}, {"wait", R(80)}})});
    BattleActionData* action = queueActionOf(7);
    RefArray* heal = RefArray::create();
    heal->append(master(2));
    action->setCommands(heal);
    setHP(8, 250);  // half: not worth healing
    // Targets and results must be in place first, because the replacement judges the heal by the
    // state of the character it is aimed at.
    rules()->setTargetsAndResultsToActionData(action, enemy(7));
    draws({0.0f, 0.0f, 0.5f});  // the attack's target, its critical roll and spread (no drops from a unit)
    rules()->replaceActionDataIfNecessary(action, enemy(7));
    // The heal is not removed. It stays as entry 0 with status 0, and the normal attack is added
    // behind it as entry 1 with its own results.
    EXPECT_EQ(action->getActionIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(action->getActionStatus()[0], 0);
    EXPECT_EQ(action->getCommand(1)->getID(), 1);
    ASSERT_NE(action->getResults(1), nullptr);
    EXPECT_EQ(action->getResults(1)->atAs<BattleActionResultData>(0)->getTargetNumber(), 1u);
    // The replaced heal's wait of 80 still counts towards the action's wait.
    EXPECT_FLOAT_EQ(action->getActionWait(), 100.0f);  // both commands are averaged

    BattleActionData* toAll = queueActionOf(7);
    RefArray* healAll = RefArray::create();
    // Target 3 is the whole side. Such a heal is kept without looking for a better action, so no
    // draws are scripted for it.
    healAll->append(command({{"type", I(2)}, {"target", I(3)}}));
    toAll->setCommands(healAll);
    rules()->setTargetsAndResultsToActionData(toAll, enemy(7));
    rules()->replaceActionDataIfNecessary(toAll, enemy(7));
    EXPECT_EQ(toAll->getActionIds().size(), 1u);  // a whole-side heal is kept
}

TEST_F(EnemyChoice, UselessnessOfEachSupportKind) {
    build({record()}, {record(), record()});
    // Enemy 8 already carries an attack buff of 10. Another attack buff on it is therefore
    // useless, while a defence buff is not.
    BattleBuffEffect* up = BattleBuffEffect::create(BUFF_EFFECT_TYPE_ATTACK);
    up->setEffectValue(10);
    up->setEffectiveTurn(2);
    enemy(8)->addBuffEffect(up);
    struct { Overrides keys; unsigned target; bool replaced; } cases[] = {
        {{{"type", I(4)}}, 1, true},                                        // debuff on a unit without buffs
        {{{"type", I(3)}, {"status", S("atk")}, {"buf", I(5)}}, 8, true},   // buff already there
        {{{"type", I(3)}, {"status", S("def")}, {"buf", I(5)}}, 8, false},
        {{{"type", I(6)}}, 8, true},                                        // no ailment to cure
    };
    for (const auto& c : cases) {
        BattleActionData* action = queueActionOf(7);
        RefArray* list = RefArray::create();
        list->append(command(c.keys));
        action->setCommands(list);
        // The result is written by hand, so the case fixes the target and no targeting rule or
        // draw comes into it.
        RefArray* results = RefArray::create();
        BattleActionResultData* r = BattleActionResultData::create();
        r->setTargetNumber(c.target);
        results->append(r);
        action->setResults(0, results);
        draws({0.0f, 0.0f, 0.5f});
        rules()->replaceActionDataIfNecessary(action, enemy(7));
        // A kept action leaves its three draws unused; without clearing them they would feed the
        // next case.
        engine::Random48::shared().clearScript();
        EXPECT_EQ(action->getActionIds().size(), c.replaced ? 2u : 1u) << c.target;
    }
}

struct PvpCase {
    const char* what;
    int partyHP, foeHP;          // of 500 each
    int partyTaken, foeTaken;    // damage taken during the stage
    bool foeDead;
    // 1 when the party wins, 9 when it loses.
    int expected;
};

TEST_F(EnemyChoice, PlayerVersusPlayerJudgement) {
    // The second row has equal HP shares, so the damage taken decides. In the third the party took
    // more damage but has the higher share, and the share wins. A complete tie goes to the party.
    const PvpCase cases[] = {
        {"all equal: the party wins", 300, 300, 100, 100, false, 1},
        {"party took more damage", 300, 300, 200, 100, false, 9},
        {"higher HP share", 400, 300, 200, 100, false, 1},
        {"more survivors", 300, 400, 100, 100, true, 1},
    };
    for (const auto& c : cases) {
        build({record(), record()}, {record(), record()}, {}, 1);
        setHP(1, c.partyHP);
        setHP(2, c.partyHP);
        setHP(7, c.foeHP);
        setHP(8, c.foeHP);
        unit(1)->addTotalDamageOfStage(c.partyTaken);
        enemy(7)->addTotalDamageOfStage(c.foeTaken);
        // The surviving foe ends at 500 of 500 HP, while both party members stand at 300.
        if (c.foeDead) {
            enemy(8)->die();
            setHP(7, c.foeHP * 2);
            enemy(7)->setHPMax(500);
            setHP(7, 500);
        }
        EXPECT_EQ(rules()->judgeResultOfPVP(), c.expected) << c.what;
    }
}

TEST_F(EnemyChoice, SummariesOfASide) {
    build({record(), record(), record()}, {record()});
    unit(2)->die();
    setHP(1, 250);
    RefArray* party = data()->getUnits();
    // After the "#" comes one digit per character in list order, 1 for alive and 0 for fallen;
    // unit 2 is the 0.
    EXPECT_EQ(rules()->convertToStringOfCharactersViableStatus(party), "#101");
    EXPECT_EQ(rules()->calculateRemainingHPOfCharacters(party), 750);
    EXPECT_EQ(rules()->calculateRemainingHPOfCharacters(nullptr), 0);
    // The fallen unit's maximum still counts: 750 of 1500 is 50 %, whereas the two survivors alone
    // would give 75 %.
    EXPECT_FLOAT_EQ(rules()->calculateHPPercentageOfCharacters(party), 50.0f);
    // An empty side gives 0 instead of dividing by a total of zero.
    EXPECT_EQ(rules()->calculateHPPercentageOfCharacters(RefArray::create()), 0.0f);
}

TEST_F(EnemyChoice, RateChoiceWalksTheRunningTotal) {
    build({record()}, {record()});
    // The running totals are 25, 50 and 100, and the first total not below r wins. A draw of 0.25
    // gives r = 25 and picks 7, while 0.26 gives 26 and picks 8.
    const std::map<int, float> rates = {{7, 25.0f}, {8, 25.0f}, {9, 50.0f}};
    // r = floor(1 + u x 99)
    const std::pair<float, int> cases[] = {{0.0f, 7}, {0.25f, 7}, {0.26f, 8}, {0.5f, 8}, {0.51f, 9}, {0.99f, 9}};
    for (const auto& c : cases) {
        draws({c.first});
        EXPECT_EQ(rules()->randomChoiceFromRate(rates), c.second) << c.first;
    }
    // Without rates there is no key to choose, and 0 is returned.
    EXPECT_EQ(rules()->randomChoiceFromRate({}), 0);
}

TEST_F(EnemyChoice, ShufflesWithinOneSecondAgreeAndLeaveTheBattleStreamAlone) {
    engine::Clock::useManual(true);
    // The shuffle is seeded from the clock's whole seconds. 1000.2 and 1000.9 share second 1000,
    // so equal inputs come out in the same order.
    engine::Clock::set(1000.2);
    build({record()}, {record()});
    std::vector<int> a = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> b = a;
    // The count of draws must stay the same, or a shuffle would shift the battle's later random
    // results.
    uint64_t before = engine::Random48::shared().drawCount();
    rules()->shuffleVector(&a);
    engine::Clock::set(1000.9);
    rules()->shuffleVector(&b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(engine::Random48::shared().drawCount(), before);
    std::vector<int> none;
    rules()->shuffleVector(&none);
    EXPECT_TRUE(none.empty());
}

TEST_F(EnemyChoice, SortsKeepTheOrderOfEqualValues) {
    build({record(), record(), record()}, {record()});
    setHP(1, 300);
    setHP(2, 200);
    setHP(3, 300);
    // Doubling the maximum separates the two sorts: units 1 and 3 both have 300 HP, but their
    // shares are 60 % and 30 %, with unit 2 at 40 %.
    unit(3)->setHPMax(1000);
    std::vector<unsigned> byHP;
    for (engine::RefObject* o : *rules()->sortByHPNet(data()->getUnits())) {
        byHP.push_back(static_cast<BattleCharacter*>(o)->getCharacterNumber());
    }
    // Sorting is ascending, and the tie at 300 HP keeps unit 1 ahead of unit 3 as in the input.
    EXPECT_EQ(byHP, (std::vector<unsigned>{2, 1, 3}));
    std::vector<unsigned> byShare;
    for (engine::RefObject* o : *rules()->sortByHPRate(data()->getUnits())) {
        byShare.push_back(static_cast<BattleCharacter*>(o)->getCharacterNumber());
    }
    EXPECT_EQ(byShare, (std::vector<unsigned>{3, 2, 1}));
}

}  // namespace
