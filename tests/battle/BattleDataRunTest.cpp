/*
 * Runs the data manager on a battle held in memory and checks how it picks who acts, forces
 * actions, handles transformations, shares out drops, marks targets and answers lookups.
 * setUpBattle stores a JSON with a few fields changed, builds the objects, starts the first wave
 * and enters the battle-run phase with every wait far from ready. A test then sets waits, HP or
 * status by hand, calls the manager or advances one frame, and reads the result from the
 * characters and the action queue. Characters are addressed by number throughout: units from 1,
 * enemies from 7.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "BattleSystemTestSupport.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleAttackTypeConfig.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleDropItem.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleResultDropItemData.h"
#include "battle/BattleStageData.h"
#include "battle/BattleUnit.h"
#include "battle/Character.h"
#include "engine/core/RefArray.h"
#include "engine/core/Values.h"

namespace {

using S = BattleSystem;

// Builds the text of a mys array whose units are named u1, u2 and so on, each with 500 HP. It
// replaces the default party, which has a single unit.
std::string partyOf(int units) {
    std::string mys = "[";
    for (int i = 1; i <= units; ++i) mys += (i > 1 ? "," : "") + character("u" + std::to_string(i), 500);
    return mys + "]";
}

// Executor totals of one result, as the rules would leave them.
class ExecutorResult : public BattleActionResultData {
public:
    // All four start at 0, so a test sets only the totals it is about and the rest change nothing.
    int damage = 0, recovery = 0, mpDamage = 0, mpRecovery = 0;
    int getTotalDamageOfExecutor() const override { return damage; }
    int getTotalRecoveryOfExecutor() const override { return recovery; }
    int getTotalMPDamageOfExecutor() const override { return mpDamage; }
    int getTotalMPRecoveryOfExecutor() const override { return mpRecovery; }
};

class BattleDataRunTest : public BattleSystemTest {
protected:
    // A battle built and its first wave started, without running the phases.
    void setUpBattle(const Keys& keys) {
        // The keys replace top-level fields of the default battle, whose single wave has one
        // enemy. Saving comes first because initWithJSON builds from the stored text.
        ASSERT_TRUE(data()->saveBattleDataWithString(battleJSON(keys)));
        data()->initWithJSON();
        data()->setupStageStart();
        for (engine::RefObject* o : *data()->getAllCharactersOfStage()) {
            // The tests make a character ready by setting its wait to 100. At 900 nobody gets
            // there within the few frames they run, so only the characters a test picks become
            // ready.
            static_cast<BattleCharacter*>(o)->setWait(900.0f);
        }
        system()->changePhase(S::PHASE_BATTLE_RUN);
        // An update of zero seconds lets the phase change take hold without moving the waits just
        // set.
        system()->updateSystem(0.0f);
    }
    // Null for a number that is not in battle, so tests use it only for characters they have set
    // up.
    BattleCharacter* c(unsigned number) const { return data()->getCharacterByNumber(number); }
    // Reading empties the queue: each call returns only what was queued since the one before, in
    // queue order.
    std::vector<unsigned> queued() const {
        std::vector<unsigned> numbers;
        BattleActionQueue* queue = data()->getActionQueue();
        while (BattleActionData* action = queue->dequeue()) numbers.push_back(action->getActionCharaNumber());
        return numbers;
    }
};

TEST_F(BattleDataRunTest, OfTwoCharactersReadyInOneFrameOnlyTheFirstByWaitIsQueued) {
    setUpBattle({{"mys", partyOf(3)}});
    // The order is by the wait each had before its last step: record these as that.
    c(1)->setWait(100.0f);
    c(2)->setWait(95.0f);
    // Updating by zero seconds records the current waits, 100 for unit 1 and 95 for unit 2, as the
    // waits before the step. Unit 2 is then set to 100 as well. Both are ready and level, and the
    // recorded 95 puts unit 2 first even though its number is higher.
    c(1)->updateWait(0.0f);
    c(2)->updateWait(0.0f);
    c(2)->setWait(100.0f);  // now level with the other: the wait before the step decides
    system()->updateSystem(kFrame);
    EXPECT_EQ(system()->getRequestedPhase(), S::PHASE_BATTLE_IN_ACTION_INIT);
    EXPECT_EQ(c(2)->getATStatus(), BattleCharacter::AT_STATUS_QUEUED);
    EXPECT_EQ(c(1)->getATStatus(), BattleCharacter::AT_STATUS_READY) << "the other one stays ready";
    EXPECT_EQ(queued(), std::vector<unsigned>{2});

    // The frame above asked for the action phase, so the battle-run phase has to be entered again
    // before unit 1 gets its turn.
    system()->changePhase(S::PHASE_BATTLE_RUN);
    system()->updateSystem(kFrame);
    EXPECT_EQ(c(1)->getATStatus(), BattleCharacter::AT_STATUS_QUEUED) << "queued on a later battle-run frame";
    EXPECT_EQ(queued(), std::vector<unsigned>{1});
}

TEST_F(BattleDataRunTest, AReadyCharacterClearsTheUnitChangeRequest) {
    setUpBattle({{"mys", partyOf(6)}});
    data()->setNeedChangeUnitPhase(true);
    system()->updateSystem(kFrame);
    EXPECT_TRUE(data()->getNeedChangeUnitPhase()) << "nobody ready yet";
    // Number 7 is an enemy: anyone becoming ready clears the request, not just a unit.
    c(7)->setWait(100.0f);
    system()->updateSystem(kFrame);
    EXPECT_FALSE(data()->getNeedChangeUnitPhase());
}

TEST_F(BattleDataRunTest, TheATOrderFollowsWaitsWithTiesByNumber) {
    setUpBattle({{"mys", partyOf(6)}});
    // Listed by unit number. Units 2 and 5 share 250, so the lower number goes first and the order
    // is 2, 5, 1, 3, 4. Unit 6 has the lowest wait but sits on the bench, so it gets -1.
    const float waits[] = {300, 250, 400, 500, 250, 100};
    for (unsigned n = 1; n <= 6; ++n) c(n)->setWait(waits[n - 1]);
    data()->assignATOrder();
    EXPECT_EQ(c(2)->getATOrder(), 1);
    EXPECT_EQ(c(5)->getATOrder(), 2);
    EXPECT_EQ(c(1)->getATOrder(), 3);
    EXPECT_EQ(c(3)->getATOrder(), 4);
    EXPECT_EQ(c(4)->getATOrder(), 5);
    EXPECT_EQ(c(6)->getATOrder(), -1) << "the bench has no place";
    EXPECT_EQ(data()->getCharacterByNextAttacker(), c(6)) << "the next attacker counts every alive unit";
    // Far more damage than its 500 HP. With unit 6 dead, the lowest wait left is the 250 shared by
    // units 2 and 5.
    c(6)->receiveDamage(100000);
    EXPECT_EQ(data()->getCharacterByNextAttacker(), c(2)) << "the earlier unit on equal waits";
}

TEST_F(BattleDataRunTest, QueueRegistrationIsBoundedAndResetSkipsUnknownNumbers) {
    setUpBattle({{"mys", partyOf(2)}});
    // A null list and an empty one are both answered with false, so the caller learns that nothing
    // was queued.
    EXPECT_FALSE(data()->registerCharacterToActionQueue(nullptr, 1));
    EXPECT_FALSE(data()->registerCharacterToActionQueue(engine::RefArray::create(), 1));
    engine::RefArray* both = engine::RefArray::create();
    both->append(c(2));
    both->append(c(1));
    // The second argument is an upper bound, and 10 is more than the two characters given.
    // Registration has to stop at the end of the list.
    EXPECT_TRUE(data()->registerCharacterToActionQueue(both, 10));
    BattleActionData* stray = BattleActionData::create();
    // Nobody has number 99. The reset must pass over this action and still return units 1 and 2 to
    // charging.
    stray->setActionCharaNumber(99);
    data()->getActionQueue()->enqueue(stray);
    data()->resetActionQueue();
    EXPECT_FALSE(data()->getActionQueue()->isKeepingData());
    EXPECT_EQ(c(1)->getATStatus(), BattleCharacter::AT_STATUS_CHARGING);
    EXPECT_EQ(c(2)->getATStatus(), BattleCharacter::AT_STATUS_CHARGING);

    BattleActionData* lost = BattleActionData::create();
    lost->setActionCharaNumber(42);
    // The lookup for number 42 finds nobody, so the action is marked as not executable instead of
    // being worked out.
    data()->resultingInAction(lost);
    EXPECT_FALSE(lost->isExecutable()) << "nobody of that number can act";
}

TEST_F(BattleDataRunTest, AFinishedActionAppliesTheExecutorsOwnResults) {
    setUpBattle({{"mys", partyOf(1)}});
    BattleCharacter* unit = c(1);
    // Below the unit's 500 HP, so the recovery is not cut off at the maximum and the sum can be
    // read exactly.
    unit->setHP(400);
    float mp = unit->getMP();
    BattleActionData* action = BattleActionData::create();
    action->setActionCharaNumber(1);
    engine::RefArray* commands = engine::RefArray::create();
    commands->append(data()->getCommandMasterDataByID(1));
    // setCommands returns the ids under which results are filed. There is one command, so the
    // first id is the one that setResults and the finishing call must share.
    int id = action->setCommands(commands).front();
    auto* first = engine::createWith<ExecutorResult>();
    first->damage = 30;
    first->mpRecovery = 50;
    auto* second = engine::createWith<ExecutorResult>();
    second->recovery = 10;
    second->mpDamage = 20;
    engine::RefArray* results = engine::RefArray::create();
    results->append(first);
    results->append(second);
    action->setResults(id, results);
    data()->updateCharacterDataForFinishAction(action, id);
    // Both results count: 400 - 30 + 10 = 380. The MP gains 50 and loses 20 in the same way and
    // then goes through validateMP, which is why the expected value does too.
    EXPECT_EQ(unit->getHP(), 380);
    EXPECT_FLOAT_EQ(unit->getMP(), unit->validateMP(mp + 50.0f - 20.0f));
}

TEST_F(BattleDataRunTest, ForcedActionsQueueTheirCharacterAtTheFrontWithItsCommands) {
    setUpBattle({{"mys", partyOf(2)}});
    BattleDataManager::ForceActionConfig config;
    config.characterNumber = 7;
    config.commandIds = {1};
    data()->addForceActionConfig(config);
    BattleDataManager::ForceActionConfig gone;
    // Nobody has number 12 in this battle. This second configuration is used up by the second call
    // below.
    gone.characterNumber = 12;
    gone.commandIds = {1};
    data()->addForceActionConfig(gone);
    c(1)->setATStatus(BattleCharacter::AT_STATUS_QUEUED);
    data()->getActionQueue()->enqueue(BattleActionData::create());
    // The queue holds one action, so the current one is the action just enqueued. Unit 1 is
    // thereby queued in both places, its own status and the queue, which the reset has to undo.
    data()->getActionQueue()->getCurrentQueue()->setActionCharaNumber(1);

    // One call uses one configuration: it resets the queue, then puts enemy 7 at the front as a
    // forced action with its wait set to 100.
    EXPECT_TRUE(data()->setupForceActionInit());
    BattleActionData* action = data()->getActionQueue()->getCurrentQueue();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getActionCharaNumber(), 7u);
    EXPECT_TRUE(action->isForcing());
    EXPECT_EQ(action->getForceCommandIDs(), std::vector<int>{1});
    EXPECT_FLOAT_EQ(c(7)->getWait(), 100.0f);
    EXPECT_EQ(c(1)->getATStatus(), BattleCharacter::AT_STATUS_CHARGING) << "the queue was reset";
    // The index has moved from the configuration just used to the next one, the second in the
    // list.
    EXPECT_EQ(data()->getEnabledIndexOfForceActionConfig(), 1);

    EXPECT_FALSE(data()->setupForceActionInit()) << "a character that is gone queues nothing";
    // With both configurations used, -1 says that none is left, even though the second one queued
    // nothing.
    EXPECT_EQ(data()->getEnabledIndexOfForceActionConfig(), -1);
    EXPECT_FALSE(data()->setupForceActionInit());
    EXPECT_TRUE(data()->getForceActionConfigs().empty());
}

TEST_F(BattleDataRunTest, OnlyTransformationCommandsAboveZeroForceAnAction) {
    std::string vss = "[";
    // One id per enemy, for numbers 7 to 11. The null leaves the key out of the JSON, which then
    // reads as -1.
    const char* ids[] = {"-1", "-10", "0", "5", nullptr};
    for (int i = 0; i < 5; ++i) {
        vss += std::string(i ? "," : "") + "{\"name\":\"e\",\"hp\":100,\"transformation\":{\"name\":\"f\",\"hp\":50}" +
               (ids[i] ? std::string(",\"transformation_command_id\":") + ids[i] : "") + "}";
    }
    vss += "]";
    setUpBattle({{"battles", "[{\"vss\":" + vss + "}]"}});
    data()->killEnemyOfAll();
    // The status is worked out from who is dead at that moment, so the enemies must be killed
    // before this call.
    data()->updateCharactersTransformationStatus();
    ASSERT_TRUE(data()->existTransformationStandByCharacters());
    // Having a form to change into is enough to stand by. The command id matters only in the next
    // step, which decides who gets a forced action.
    EXPECT_EQ(data()->getCharactersOfTransformationStandBy()->count(), 5u);
    data()->setupForcingCommandOfTransformation();
    std::vector<BattleDataManager::ForceActionConfig> configs = data()->getForceActionConfigs();
    ASSERT_EQ(configs.size(), 1u) << "-1, -10, 0 and a missing id (-1) mean none";
    // Number 10 is the fourth enemy, the one with id 5: 7 + 3 = 10.
    EXPECT_EQ(configs[0].characterNumber, 10);
    EXPECT_EQ(configs[0].commandIds, std::vector<int>{5});
}

// A direction without its transformation step: the forced action plays, nothing transforms.
TEST_F(BattleDataRunTest, TransformationThatDidNotHappenEndsTheStandByForTheWave) {
    setUpBattle({{"battles", "[{\"vss\":[{\"name\":\"e\",\"hp\":100,\"transformation\":{\"name\":\"f\","
                             "\"hp\":50},\"transformation_command_id\":5}]}]"}});
    BattleCharacter* boss = c(7);
    boss->die();
    data()->updateCharactersTransformationStatus();
    ASSERT_EQ(boss->getTransformationStatus(), BattleCharacter::TRANSFORMATION_STATUS_DUE);
    data()->setupForcingCommandOfTransformation();
    ASSERT_TRUE(data()->setupForceActionInit());
    // The forced action was set up, but transform() was never called on the boss, so the stand-by
    // ends with the status going from due to none.
    data()->endStandByOfUntransformedCharacters();
    EXPECT_EQ(boss->getTransformationStatus(), BattleCharacter::TRANSFORMATION_STATUS_NONE);
    EXPECT_FALSE(data()->existTransformationStandByCharacters());
    // A second death in the same wave must not bring the stand-by back, or the boss would be due
    // again each time it falls.
    boss->die();
    data()->updateCharactersTransformationStatus();
    EXPECT_FALSE(data()->existTransformationStandByCharacters());  // not revived by every death
    EXPECT_FALSE(boss->isAlive());
    // A transformation that did happen is left as it is.
    data()->setupStageStart();
    // Starting the wave again has made the same boss eligible once more. Without that, this death
    // would lead to no forced action and the assertion below would fail.
    boss->die();
    data()->updateCharactersTransformationStatus();
    data()->setupForcingCommandOfTransformation();
    ASSERT_TRUE(data()->setupForceActionInit());
    // The one difference from the first half: the form is changed before the stand-by is ended, so
    // the status must stay at transformed.
    boss->transform();
    data()->endStandByOfUntransformedCharacters();
    EXPECT_EQ(boss->getTransformationStatus(), BattleCharacter::TRANSFORMATION_STATUS_TRANSFORMED);
}

TEST_F(BattleDataRunTest, ForcingCountAndDropConfigurationsFollowTheBattleType) {
    struct Case {
        int type;
        int countMax;
        bool hpFromEnemies, mpFromUnits, mpFromEnemies;
    };
    // Drop type 1 restores HP and type 2 MP. Battle type 0 lets enemies drop HP and units drop
    // nothing; types 1 and 2 stop HP drops and let units drop MP as well. Only type 1 raises the
    // limit of forced commands from 10 to 20.
    for (const Case& k : {Case{0, 10, true, false, true}, Case{1, 20, false, true, true}, Case{2, 10, false, true, true}}) {
        // The type is set while a battle is built, so each round starts with a new system. The new
        // one knows no battle layer, which has to be set again before the battle starts.
        BattleSystem::Destroy();
        system()->getLayerManager()->setBattleLayer(&views);
        setUpBattle({{"battle_type", std::to_string(k.type)}});
        EXPECT_EQ(data()->getCountMaxOfForcingCommand(), k.countMax) << k.type;
        EXPECT_EQ(data()->isDropItemFromCharacter(c(7), 1), k.hpFromEnemies) << k.type;
        EXPECT_FALSE(data()->isDropItemFromCharacter(c(1), 1)) << k.type;
        EXPECT_EQ(data()->isDropItemFromCharacter(c(1), 2), k.mpFromUnits) << k.type;
        EXPECT_EQ(data()->isDropItemFromCharacter(c(7), 2), k.mpFromEnemies) << k.type;
        EXPECT_TRUE(data()->isDropItemFromCharacter(c(7), 5)) << k.type;
        EXPECT_FALSE(data()->isDropItemFromCharacter(c(7), 6)) << "no such drop type";
    }
    // Works on the battle left by the last round, which is of type 2.
    data()->resetDropItemConfigs();
    EXPECT_FALSE(data()->isDropItemFromCharacter(c(7), 3));
}

TEST_F(BattleDataRunTest, DropsAreRegisteredPerCollectorAndHealWhenCollected) {
    setUpBattle({{"mys", partyOf(2)}});
    // Fixed amounts per item make the healing below predictable: 10 HP and 5 MP each.
    TestLogics::hpPerItem = 10;
    TestLogics::mpPerItem = 5.0f;
    auto* record = BattleResultDropItemData::create();
    record->setType(1);
    record->setDropperNumber(7);
    // Three collectors with different outcomes: three items for unit 1, none for unit 2 and four
    // for a number that is not in battle.
    record->addReceiver(1, 3);
    record->addReceiver(2, 0);
    record->addReceiver(9, 4);  // not in battle
    data()->addDropItem(record);
    // Adds one drop directly, without a record: two MP items for unit 2 from enemy 7.
    data()->addDropItem(2, 2, 7, 2);
    ASSERT_EQ(data()->getDropItem()->getDropData().size(), 2u);
    c(1)->setHP(100);
    c(2)->setHP(100);
    float mp = c(2)->getMP();
    data()->healDropItems();
    // Three items at 10 HP lift unit 1 from 100 to 130. Unit 2 collected no HP item and stays at
    // 100, but its two MP items are worth 10 MP.
    EXPECT_EQ(c(1)->getHP(), 130);
    EXPECT_EQ(c(2)->getHP(), 100);
    EXPECT_FLOAT_EQ(c(2)->getMP(), c(2)->validateMP(mp + 10.0f));
    data()->clearDropItem();
    EXPECT_TRUE(data()->getDropItem()->getDropData().empty());
}

TEST_F(BattleDataRunTest, TouchingTheMarkedTargetAgainRemovesTheMark) {
    std::string vss = "[" + character("a", 100) + "," + character("b", 100) + "]";
    setUpBattle({{"battles", "[{\"vss\":" + vss + "}]"}});
    // The two enemies have numbers 7 and 8. At most one of them is marked: choosing 7 next moves
    // the mark, and choosing 7 again takes it away.
    data()->setTargetingEnemy(8);
    EXPECT_EQ(data()->searchTargetingCharacter(BattleCharacter::CHARACTER_TYPE_ENEMY), c(8));
    data()->setTargetingEnemy(7);
    EXPECT_EQ(data()->searchTargetingCharacter(BattleCharacter::CHARACTER_TYPE_ENEMY), c(7));
    EXPECT_FALSE(c(8)->isTargeting());
    data()->setTargetingEnemy(7);
    EXPECT_EQ(data()->searchTargetingCharacter(BattleCharacter::CHARACTER_TYPE_ENEMY), nullptr);
    // Enemy 8 is marked again first, so that the choice of the fallen enemy 7 has a mark to clear.
    data()->setTargetingEnemy(8);
    c(7)->receiveDamage(100000);
    data()->setTargetingEnemy(7);
    EXPECT_EQ(data()->searchTargetingCharacter(BattleCharacter::CHARACTER_TYPE_ENEMY), nullptr)
        << "a fallen enemy clears the mark and takes none";
    // Number 8 is an enemy, so the call for units must not mark it.
    data()->setTargetingUnit(8);
    EXPECT_EQ(data()->searchTargetingCharacter(BattleCharacter::CHARACTER_TYPE_ENEMY), nullptr);
    data()->setTargetingUnit(1);
    EXPECT_TRUE(c(1)->isTargeting());
}

TEST_F(BattleDataRunTest, LookupsAnswerNullOutsideTheBattle) {
    // The wave has a single enemy, so a special boss at place 4 points at nobody. Its lookup gives
    // null and its remaining HP reads as 0.
    setUpBattle({{"sbosses", "[{\"no\":1,\"sboss_no\":4,\"sboss_type\":1}]"}});
    EXPECT_EQ(data()->getCharacterByNumber(2), nullptr);
    EXPECT_EQ(data()->getCharacterByNumber(8), nullptr);
    EXPECT_EQ(data()->getBattleDataByIndex(1), nullptr);
    EXPECT_EQ(data()->getBattleDataByIndex(-1), nullptr);
    EXPECT_EQ(data()->getSpecialBossByStageIndex(0), nullptr) << "the named place is past the wave's enemies";
    EXPECT_EQ(data()->getRemainingHPOfSpecialBoss(), 0);
    EXPECT_EQ(data()->getCommandMasterDataByID(77), nullptr);
    engine::RefArray* commands = data()->getCommandsMasterDataByCharacter(c(1));
    // The list always has a place for each of the four slots here; a slot without a command holds
    // the blank command and not null, so callers can index it directly.
    ASSERT_EQ(commands->count(), 4u);
    EXPECT_EQ(commands->atAs<CharacterCommand>(0)->getID(), 1);
    EXPECT_EQ(commands->atAs<CharacterCommand>(1)->getID(), CharacterCommand::ID_BLANK);
    EXPECT_EQ(data()->getCommandsMasterDataByCharacter(nullptr), nullptr);
    EXPECT_TRUE(data()->isLastStage());
    const std::map<int, float> rates = data()->getRatesForCharacterNum(2);
    EXPECT_EQ(rates.begin()->first, 7);
    // at() throws for an absent key, so this also requires that number 10 has a rate.
    EXPECT_FLOAT_EQ(rates.at(10), 9.0f);
}

TEST_F(BattleDataRunTest, ACorruptSavedWaveIndexAtTheIntLimitIsTheLastAndNotAdvanced) {
    setUpBattle({});
    engine::RefDict* stage = engine::RefDict::create();
    stage->set("battle_count", engine::IntValue::create(1));
    // Adding one to INT_MAX overflows a signed int, which is undefined behaviour, so the index
    // must be compared before it is advanced. Against a count of 1 it is far past the end, and a
    // test for equality with the last index would never end the battle.
    stage->set("battle_stage_index", engine::IntValue::create(INT_MAX));
    data()->setupStageWithData(stage);
    EXPECT_TRUE(data()->isLastStage()) << "a wave past the count must still end the battle";
    data()->addRunningBattleDataIndexOfNextStage();
    EXPECT_EQ(data()->getRunningBattleDataIndex(), INT_MAX);
    // No wave exists at that index, so the answer is null and not a read past the end of the list.
    EXPECT_EQ(data()->getRunningBattleData(), nullptr);
}

TEST_F(BattleDataRunTest, PlaceholdersAreMadeOncePerNumber) {
    setUpBattle({});
    // The party has only unit 1, so number 3 is free. The first request makes the placeholder and
    // the second must return the same object.
    BattleUnit* unit = data()->getDummyBattleUnit(3);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(data()->getDummyBattleUnit(3), unit);
    EXPECT_EQ(unit->getPositionStatus(), BattleCharacter::POSITION_STATUS_PLACEHOLDER);
    BattleEnemy* enemy = data()->getDummyBattleEnemy(9);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(data()->getDummyBattleEnemy(9), enemy);
}

TEST_F(BattleDataRunTest, AttackTypesComeFromTheBuiltInTableWithoutAConfigurationFile) {
    setUpBattle({});
    // The 16 types come from the table in the code, as this test supplies no configuration file.
    EXPECT_EQ(data()->getAttackTypeConfigs()->count(), 16u);
    BattleAttackTypeConfig* monster = data()->getAttackTypeConfigByType(6);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->getMotionFileNameAttack(), "monster.json");
    EXPECT_EQ(monster->getAtlasFileName(), "monster.atlas");
    EXPECT_FLOAT_EQ(monster->getFaceIconPosition().x, -25.0f);
    EXPECT_FLOAT_EQ(monster->getFaceIconPosition().y, -15.0f);
    BattleAttackTypeConfig* rod = data()->getAttackTypeConfigByType(5);
    ASSERT_NE(rod, nullptr);
    // The effect names and their sound numbers are lists of equal length here: the single name
    // "None" goes with the single number -1.
    EXPECT_EQ(rod->getDamageEffectNames(), std::vector<std::string>{"None"});
    EXPECT_EQ(rod->getDamageEffectSEMapNumbers(), std::vector<int>{-1});
    EXPECT_EQ(data()->getAttackTypeConfigByType(99), nullptr);
}

}  // namespace
