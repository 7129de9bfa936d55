/*
 * Checks the records that describe one battle action, from its commands to its results, drops and
 * place in the queue. An action gives each command an id with a status, and ids must be put on
 * stand-by before they can be picked, played and marked executed. Results hang on an action id and
 * are handed out one at a time while that id is running. The result and drop records are tested on
 * their own, as sums and lookups over their entries.
 */
#include <gtest/gtest.h>

#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleResultDropItemData.h"
#include "battle/CharacterCommand.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "support/EngineTest.h"

using engine::RefArray;

namespace {

class ActionRecords : public EngineTest {
protected:
    // Builds a command through the same dictionary setup that data would use. Every command has id
    // 1, so the action ids in these tests cannot come from the commands.
    CharacterCommand* command(float wait) {
        CharacterCommand* c = CharacterCommand::createDefault();
        engine::RefDict* d = engine::RefDict::create();
        d->set("id", engine::IntValue::create(1));
        d->set("wait", engine::FloatValue::create(wait));
        c->setupWithData(d);
        return c;
    }
    RefArray* commands(std::initializer_list<float> waits) {
        RefArray* list = RefArray::create();
        for (float w : waits) list->append(command(w));
        return list;
    }
};

TEST_F(ActionRecords, CommandsGetConsecutiveIdsAcrossCalls) {
    BattleActionData* action = BattleActionData::create();
    RefArray* mixed = commands({100, 140});
    // The stray value sits between the two commands, which shows that skipping it leaves no gap in
    // the ids.
    mixed->insert(engine::IntValue::create(7), 1);  // not a command: skipped
    EXPECT_EQ(action->setCommands(mixed), (std::vector<int>{0, 1}));
    EXPECT_EQ(action->setCommands(commands({60})), (std::vector<int>{2}));
    EXPECT_EQ(action->getActionStatus(), (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
    // An id added without a command takes the next number but gets no status, and its target type
    // falls back to a default.
    EXPECT_EQ(action->addActionID(), 3);
    EXPECT_EQ(action->getActionStatus().count(3), 0u);
    EXPECT_EQ(action->getCommandTargetType(3), COMMAND_TARGET_ALONE);
    // The id without a command does not count towards the average, otherwise this would be 300 / 4
    // = 75.
    EXPECT_FLOAT_EQ(action->getActionWait(), 100.0f);  // (100 + 140 + 60) / 3
}

TEST_F(ActionRecords, OnlyStandByIdsPlayAndInvalidOnesAreSkipped) {
    BattleActionData* action = BattleActionData::create();
    action->setCommands(commands({100, 100, 100}));
    EXPECT_EQ(action->getExecutableActionID(), -1);  // registered, not yet stand-by
    action->setupToStandByOfAllActionStatus();
    action->setToInvalidOfActionStatusByID(0);
    // Ids that were never registered are ignored and add no entry, as the status map at the end of
    // the test shows.
    action->setToInvalidOfActionStatusByID(-1);
    action->setToInvalidOfActionStatusByID(9);
    EXPECT_EQ(action->getActionIds().size(), 3u);  // the invalid id stays listed
    EXPECT_EQ(action->getExecutableActionID(), 1);
    // Marks the id that getExecutableActionID has just returned, so picking has to come before
    // marking.
    action->setToExecutedOfRunningActionID();
    EXPECT_EQ(action->getExecutableActionID(), 2);
    action->setToExecutedOfRunningActionID();
    EXPECT_EQ(action->getExecutableActionID(), -1);
    EXPECT_EQ(action->getRunningActionID(), -1);
    action->setToExecutedOfRunningActionID();  // nothing running: no change
    // The statuses seen here are 0 for invalid and 3 for executed; a newly registered command has
    // 1.
    EXPECT_EQ(action->getActionStatus(), (std::map<int, int>{{0, 0}, {1, 3}, {2, 3}}));
}

TEST_F(ActionRecords, NotExecutableActionPlaysNothing) {
    BattleActionData* action = BattleActionData::create();
    action->setCommands(commands({100}));
    action->setupToStandByOfAllActionStatus();
    // The id stays on stand-by, but the flag on the whole action overrides it.
    action->setExecutable(false);
    EXPECT_EQ(action->getExecutableActionID(), -1);
}

TEST_F(ActionRecords, ResultsArePlayedInOrderOfTheRunningId) {
    BattleActionData* action = BattleActionData::create();
    action->setCommands(commands({100}));
    RefArray* results = RefArray::create();
    results->append(BattleActionResultData::create());
    results->append(BattleActionResultData::create());
    action->setResults(0, results);
    // A null list must not wipe the results already stored for the id.
    action->setResults(0, nullptr);  // ignored
    EXPECT_EQ(action->getExecutableResultData(), nullptr);  // nothing running
    action->setupToStandByOfAllActionStatus();
    // Picking the action id comes first, because results are looked up under the running id.
    ASSERT_EQ(action->getExecutableActionID(), 0);
    EXPECT_EQ(action->getExecutableResultData(), results->at(0));
    action->setToExecutedOfRunningResultData();
    // The next result is offered only after the one before it has been marked executed.
    EXPECT_EQ(action->getExecutableResultData(), results->at(1));
    EXPECT_EQ(action->getRunningResultID(), 1);
    action->setToExecutedOfAllResultDataInRunningActionID();
    EXPECT_EQ(action->getExecutableResultData(), nullptr);
    EXPECT_NE(action->description().find("[RESULT : 1]"), std::string::npos);
}

TEST_F(ActionRecords, StoredZeroAbnormalDamageIsToldFromNone) {
    BattleActionData* action = BattleActionData::create();
    // -1 stands for no stored damage, so a stored 0 can be told from it.
    EXPECT_EQ(action->getExecutorAbnormalDamage(5), -1);
    action->setExecutorAbnormalDamage(5, 0);
    action->setExecutorAbnormalDamage(1, 40);
    // A second value under the same key replaces the first: 30, not 70.
    action->setExecutorAbnormalDamage(1, 30);
    EXPECT_EQ(action->getExecutorAbnormalDamage(5), 0);
    EXPECT_EQ(action->getExecutorAbnormalDamage(1), 30);
}

TEST_F(ActionRecords, ActionWaitIsZeroWithoutPositiveWaits) {
    BattleActionData* action = BattleActionData::create();
    // With no commands there is nothing to average, and the wait is 0 without a division.
    EXPECT_EQ(action->getActionWait(), 0.0f);
    action->setCommands(commands({0}));
    EXPECT_EQ(action->getActionWait(), 0.0f);
}

// One row: the entries put into a result, the side asked about, and the kind and value expected
// back. Each entry lists its kind, value and side in that order.
struct SummaryCase {
    std::vector<BattleActionResultData::DamageData> entries;
    int side;
    int kind;
    int value;
};

TEST_F(ActionRecords, ResultSummarisesEachSideByPriority) {
    using R = BattleActionResultData;
    // Damage comes before recovery on the same side, and the two are not set off against each
    // other: 30 and 10 give 30, not 20. The MP kinds follow the same order. A side with no entries
    // gives kind 0 and value 0.
    const SummaryCase cases[] = {
        {{{R::TYPE_DAMAGE, 30, 1}, {R::TYPE_RECOVERY, 10, 1}}, 1, R::TYPE_DAMAGE, 30},
        {{{R::TYPE_RECOVERY_MP, 5, 1}}, 1, R::TYPE_RECOVERY_MP, 5},
        {{{R::TYPE_DAMAGE_MP, 4, 1}, {R::TYPE_RECOVERY_MP, 9, 1}}, 1, R::TYPE_DAMAGE_MP, 4},
        {{{R::TYPE_DAMAGE, 30, 1}, {R::TYPE_RECOVERY, 12, 2}}, 2, R::TYPE_RECOVERY, 12},
        {{{R::TYPE_DAMAGE, 30, 1}}, 7, 0, 0},  // any other side is the executor's
        {{}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        BattleActionResultData* r = BattleActionResultData::create();
        for (const auto& e : c.entries) r->addDamage(e);
        R::DamageData total = r->createTotalDamageDataByType(c.side);
        EXPECT_EQ(total.kind, c.kind);
        EXPECT_EQ(total.value, c.value);
        // The side asked for is returned as given, even 7.
        EXPECT_EQ(total.side, c.side);
    }
}

TEST_F(ActionRecords, ResultTotalsAddUpByKindAndSide) {
    BattleActionResultData* r = BattleActionResultData::create();
    r->addDamageToTarget(20, BattleActionResultData::TYPE_DAMAGE);
    r->addDamageToTarget(15, BattleActionResultData::TYPE_DAMAGE);
    r->addDamageToExecutor(35, BattleActionResultData::TYPE_RECOVERY);
    r->addDamageToExecutor(8, BattleActionResultData::TYPE_RECOVERY_MP);
    EXPECT_EQ(r->getTotalDamageOfTarget(), 35);
    // MP recovery is kept apart from ordinary recovery, so the 8 is not added to the 35.
    EXPECT_EQ(r->getTotalRecoveryOfExecutor(), 35);
    EXPECT_EQ(r->getTotalRecoveryOfTarget(), 0);
    EXPECT_EQ(r->getTotalMPRecoveryOfExecutor(), 8);
    // Entries are stored one by one and summed on request; the two hits of 20 and 15 are not
    // merged.
    EXPECT_EQ(r->getDamages().size(), 4u);
    r->resetDamages();
    EXPECT_EQ(r->getTotalDamageOfTarget(), 0);
}

TEST_F(ActionRecords, OneEffectPerTypeTheLaterWins) {
    BattleActionResultData* r = BattleActionResultData::create();
    BattleBuffEffect* first = BattleBuffEffect::create(BUFF_EFFECT_TYPE_ATTACK);
    BattleBuffEffect* second = BattleBuffEffect::create(BUFF_EFFECT_TYPE_ATTACK);
    r->addBuffEffect(first);
    r->addBuffEffect(second);
    r->addBuffEffect(BattleBuffEffect::create(BUFF_EFFECT_TYPE_SPEED));
    r->addAbnormalEffect(BattleAbnormalEffect::create(ABNORMAL_EFFECT_TYPE_SLEEP));
    EXPECT_EQ(r->getAddedBuffs().size(), 2u);
    // Effects are keyed by type, so the second attack buff replaces the first and the speed buff
    // makes two.
    EXPECT_EQ(r->getAddedBuffs()[BUFF_EFFECT_TYPE_ATTACK], second);
    EXPECT_EQ(r->getAddedAbnormals().size(), 1u);
    EXPECT_FALSE(r->isDropData());
    // One drop record, here the MP one, is enough for the result to report drops.
    r->setDropItemForMp(BattleResultDropItemData::create());
    EXPECT_TRUE(r->isDropData());
}

TEST_F(ActionRecords, DropRecordAnswersByReceiver) {
    BattleResultDropItemData* drop = BattleResultDropItemData::create();
    EXPECT_EQ(drop->getAllDropCount(), 0);
    // Pairs of receiver and count, given out of order. Receiver 1 gets nothing but still stays in
    // the list.
    drop->setReceivers({{3, 2}, {1, 0}, {2, 5}});
    EXPECT_EQ(drop->getAllDropCount(), 7);
    EXPECT_EQ(drop->dropCountTotalWithTargetNumber(2), 5);
    // An unknown receiver answers 0, the same as a known one with no drops.
    EXPECT_EQ(drop->dropCountTotalWithTargetNumber(4), 0);
    ASSERT_EQ(drop->getTargetNumber()->count(), 3u);
    EXPECT_EQ(drop->getTargetNumber()->atAs<engine::IntValue>(0)->value(), 1);  // ascending
    drop->setType(2);
    // The two lists run in parallel by index: counts 0, 5 and 2 belong to receivers 1, 2 and 3.
    EXPECT_EQ(drop->description(),
              "BattleResultDropItemData :: description {\n   Type:2\n   targetNumber[0]:1\n   targetNumber[1]:2\n"
              "   targetNumber[2]:3\n   dropCount[0]:0\n   dropCount[1]:5\n   dropCount[2]:2\n}\n");
    drop->setDropCount(drop->getDropCount());  // its own arrays handed back keep their contents
    drop->setTargetNumber(drop->getTargetNumber());
    EXPECT_EQ(drop->getAllDropCount(), 7);
    // Counts and receivers are set by separate calls, so this checks that the pairs still match
    // afterwards.
    EXPECT_EQ(drop->dropCountTotalWithTargetNumber(3), 2);
}

TEST_F(ActionRecords, QueueIsFirstInFirstOutAndSurvivesItsOwnRelease) {
    BattleActionQueue* queue = BattleActionQueue::create();
    EXPECT_EQ(queue->dequeue(), nullptr);
    EXPECT_FALSE(queue->isKeepingData());
    BattleActionData* a = BattleActionData::create();
    BattleActionData* b = BattleActionData::create();
    queue->enqueue(a);
    queue->enqueue(b);
    // A null action is not queued; after the two real ones are taken the queue reports that it is
    // empty.
    queue->enqueue(nullptr);
    // Looks at the front without removing it, so the next dequeue returns the same action.
    EXPECT_EQ(queue->getCurrentQueue(), a);
    EXPECT_EQ(queue->dequeue(), a);
    EXPECT_EQ(queue->getCurrentQueue(), b);
    {
        engine::PoolScope scope;
        BattleActionData* taken = queue->dequeue();
        // The queue no longer holds the action at this point, so the test takes a reference of its
        // own while using it and gives it back before the scope ends.
        taken->retain();
        EXPECT_FALSE(queue->isKeepingData());
        EXPECT_EQ(taken, b);
        taken->release();
    }
    EXPECT_EQ(queue->dequeue(), nullptr);
}

}  // namespace
