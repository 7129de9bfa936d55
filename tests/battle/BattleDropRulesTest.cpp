/*
 * Checks how many HP and MP items an attack yields, who receives them, how they are respread over
 * several hits and what they are worth. The tests build a battle from party and enemy records,
 * queue random draws in the order the rules consume them, call a rule and compare totals or maps
 * from receiver to count. One extra or missing draw shifts the meaning of those after it, and
 * drawsLeft shows whether the queue was used up.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "BattleRulesTestSupport.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleCombo.h"
#include "battle/BattleDropItem.h"
#include "battle/BattleResultDropItemData.h"
#include "engine/core/Values.h"

using engine::RefArray;

namespace {

// Target numbers and drop counts are parallel lists, paired by index. Receivers with 0 items stay
// in the map, so expected maps have to list them too; a number listed twice would keep its last
// count.
std::map<int, int> countsOf(BattleResultDropItemData* record) {
    std::map<int, int> counts;
    RefArray* numbers = record->getTargetNumber();
    RefArray* drops = record->getDropCount();
    for (size_t i = 0; i < numbers->count(); ++i) {
        counts[static_cast<int>(numbers->atAs<engine::IntValue>(i)->value())] =
            static_cast<int>(drops->atAs<engine::IntValue>(i)->value());
    }
    return counts;
}

class DropRules : public RulesTest {
protected:
    BattleResultDropItemData* hpDrop(CharacterCommand* c, BattleActionResultData* result = nullptr) {
        return rules()->calculateDropForHp(c, unit(1), enemy(7), result, 0, false);
    }
    BattleResultDropItemData* mpDrop(CharacterCommand* c, BattleActionResultData* result = nullptr) {
        return rules()->calculateDropForMp(c, unit(1), enemy(7), result, 0, false);
    }
};

struct HpCountCase {
    int hits;
    float chanceRoll;
    float countRoll;  // drawn only when the chance roll passes
    int expected;
};

TEST_F(DropRules, HPItemCountGrowsWithTheHits) {
    // A roll equal to the chance still passes: 0.5 passes at 50 % and 0.51 does not. A count roll
    // of 0.99 reaches the top of the range, 0.0 the bottom.
    const HpCountCase cases[] = {
        {1, 0.5f, 0.0f, 1},  {1, 0.5f, 0.99f, 2},  {1, 0.51f, 0.0f, 0},   // 50 %, 1-2 items
        {5, 0.7f, 0.99f, 3}, {5, 0.71f, 0.0f, 0},                        // 70 %, 1-3 items
        {11, 0.99f, 0.99f, 4},                                           // always, 1-4 items
        {15, 0.99f, 0.99f, 5}, {30, 0.99f, 0.99f, 5},                    // 1-5 items
    };
    for (const auto& c : cases) {
        build({record()}, {record()});
        draws({c.chanceRoll});
        // A passed chance gives at least one item, so an expected count above 0 means the count is
        // drawn. Queuing it after a missed chance would leave a draw over.
        if (c.expected > 0) draws({c.countRoll});
        for (int i = 0; i < c.expected; ++i) draws({0.99f, 0.0f});  // each item: a roll above 20, a receiver
        BattleResultDropItemData* drop = hpDrop(command({{"num", I(c.hits)}}));
        EXPECT_EQ(drop->getAllDropCount(), c.expected) << c.hits << " hits, roll " << c.chanceRoll;
        EXPECT_EQ(drop->getType(), BattleResultDropItemData::ACTION_DROP_ITEM_TYPE_HP);
        EXPECT_EQ(drop->getDropperNumber(), 7u);
        EXPECT_EQ(drawsLeft(), 0u) << c.hits;
    }
}

TEST_F(DropRules, WholeSideCommandSplitsItemsOverItsTargets) {
    build({record()}, {record()});
    BattleActionResultData* result = BattleActionResultData::create();
    result->setTargetCountInCommand(4);
    draws({0.0f, 0.99f, 0.99f});  // chance, 2 items, the one item left after rounding
    BattleResultDropItemData* drop = hpDrop(command({{"target", I(3)}}), result);
    EXPECT_EQ(drop->getAllDropCount(), 1);  // roundf(0.5) rounds away from zero
    result->setTargetCountInCommand(0);  // no target count: counts as one
    draws({0.0f, 0.99f, 0.99f, 0.0f, 0.99f, 0.0f});
    EXPECT_EQ(hpDrop(command({{"target", I(3)}}), result)->getAllDropCount(), 2);
}

TEST_F(DropRules, MPItemCountFollowsHitsComboAndAJitter) {
    // One hit and no combo leave the base of 5, which the draw shifts: 0.0 by -2, 0.25 by -1, 0.5
    // by 0 and 0.99 by +1.
    const std::pair<float, int> cases[] = {{0.5f, 5}, {0.25f, 4}, {0.99f, 6}, {0.0f, 3}};
    for (const auto& c : cases) {
        build({record()}, {record()});
        draws({c.first});
        engine::Random48::shared().script(0);  // the split's draw of a receiver below 400 MP
        EXPECT_EQ(mpDrop(command({}))->getAllDropCount(), c.second) << c.first;
        engine::Random48::shared().clearScript();
    }
    build({record()}, {record()});
    for (int i = 0; i < 40; ++i) data()->getComboData()->countupAttackWithTargetNumber(7);
    draws({0.5f, 0.0f});
    EXPECT_EQ(mpDrop(command({{"num", I(20)}}))->getAllDropCount(), 9);  // 20/10 + 40/20 + 5
}

TEST_F(DropRules, PlayerVersusPlayerDropsOnlyMP) {
    build({record()}, {record()}, {}, 1);
    draws({0.0f, 0.99f});
    EXPECT_EQ(hpDrop(command({}))->getAllDropCount(), 0);  // drawn, then dropped
    EXPECT_EQ(drawsLeft(), 0u);
    draws({0.5f, 0.0f});
    // The roles are reversed: enemy 7 attacks and unit 1 drops. Between players the attacking
    // enemy side gets its MP items, while the same call in an ordinary battle gives 0.
    EXPECT_EQ(rules()->calculateDropForMp(command({}), enemy(7), unit(1), nullptr, 0, false)->getAllDropCount(), 5);
    build({record()}, {record()});
    draws({0.5f});
    EXPECT_EQ(rules()->calculateDropForMp(command({}), enemy(7), unit(1), nullptr, 0, false)->getAllDropCount(), 0);
}

TEST_F(DropRules, HPItemsFavourTheNeediest) {
    build({record(), record(), record()}, {record()});
    setHP(3, 100);  // the neediest
    // Each item first rolls against 0.2, and 0.2 itself still goes to the neediest, unit 3, with a
    // single draw. Above it a second draw picks among the three units: 0.0 is unit 1, and 0.5 (0.5
    // * 3 = 1.5) is unit 2.
    draws({0.2f,          // to the neediest
           0.5f, 0.0f,    // to a receiver drawn among all: unit 1
           0.21f, 0.5f}); // unit 2
    std::map<int, int> counts = rules()->setupDropTargetAndCountForHp(3, unit(1));
    EXPECT_EQ(counts, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(rules()->setupDropTargetAndCountForHp(0, unit(1)), (std::map<int, int>{{1, 0}, {2, 0}, {3, 0}}));
}

TEST_F(DropRules, SplitWithOneReceiverAndWithNone) {
    build({record()}, {record()});
    draws({0.9f, 0.7f, 0.1f});
    EXPECT_EQ(rules()->setupDropTargetAndCountForHp(2, unit(1)), (std::map<int, int>{{1, 2}}));
    draws({0.3f});
    EXPECT_EQ(rules()->setupDropTargetAndCountForMp(5, unit(1)), (std::map<int, int>{{1, 5}}));
    unit(1)->die();  // nobody left on the attacker's side
    EXPECT_TRUE(rules()->setupDropTargetAndCountForHp(4, unit(1)).empty());
    EXPECT_TRUE(rules()->setupDropTargetAndCountForMp(4, unit(1)).empty());
    EXPECT_EQ(drawsLeft(), 0u);
}

TEST_F(DropRules, MPItemsGoToTheAttackerTheEmptiestAndOneUnfilled) {
    build({record({{"mp", R(400)}}), record({{"mp", R(150)}}), record({{"mp", R(400)}})}, {record()});
    draws({0.0f});
    // Unit 1 gets 4 as the attacker. Unit 2, at 150 MP, is both the emptiest and the one unit
    // below 400, so the draw has a single candidate and the other 6 go there.
    EXPECT_EQ(rules()->setupDropTargetAndCountForMp(10, unit(1)), (std::map<int, int>{{1, 4}, {2, 6}, {3, 0}}));
    // Everyone full: the rest is spread evenly and the remainder lost.
    build({record({{"mp", R(400)}}), record({{"mp", R(400)}}), record({{"mp", R(400)}})}, {record()});
    std::map<int, int> full = rules()->setupDropTargetAndCountForMp(10, unit(1));
    // The map adds up to 8 of the 10 items, so callers can't rely on its sum matching the number
    // passed in.
    EXPECT_EQ(full, (std::map<int, int>{{1, 6}, {2, 1}, {3, 1}}));
    EXPECT_EQ(drawsLeft(), 0u);
}

TEST_F(DropRules, RecordsAreRegisteredInTheLedgerByReceiver) {
    build({record(), record()}, {record()});
    BattleActionResultData* result = BattleActionResultData::create();
    draws({0.0f, 0.99f, 0.99f, 0.0f, 0.99f, 0.99f});  // 2 items: one to unit 1, one to unit 2
    rules()->addDropItemDataForHPToResult(result, command({}), unit(1), enemy(7));
    ASSERT_NE(result->getDropItemForHp(), nullptr);
    BattleDropItem* ledger = data()->getDropItem();
    EXPECT_EQ(ledger->getTotalCountWithTypeAndCollectorNumber(1, 1), 1);
    // The collector number comes first and the type second, unlike the order in the method name:
    // 2, 1 asks for the HP items of unit 2.
    EXPECT_EQ(ledger->getTotalCountWithTypeAndCollectorNumber(2, 1), 1);
    EXPECT_EQ(ledger->getDropDataByDropperNumber(7).size(), 2u);
    rules()->addDropItemDataForHPToResult(result, nullptr, unit(1), enemy(7));  // missing argument: nothing
    EXPECT_EQ(ledger->getDropData().size(), 2u);
}

TEST_F(DropRules, MultiTargetAttackRespreadsItsDrops) {
    build({record(), record()}, {record(), record()});
    RefArray* results = RefArray::create();
    // The hits hold 2, 0 and 3 items, 5 in total, which the respread cuts to 2. Draws 0.0 and 0.2
    // both pick index 0 of 3 (0.2 * 3 = 0.6). Unit 1 was the one holder there, so it takes both,
    // and unit 2 ends with none.
    const std::vector<std::map<int, int>> hits = {{{1, 2}, {2, 0}}, {{1, 0}, {2, 0}}, {{1, 1}, {2, 2}}};
    for (const auto& h : hits) {
        BattleActionResultData* r = BattleActionResultData::create();
        BattleResultDropItemData* hp = BattleResultDropItemData::create();
        hp->setType(1);
        hp->setDropperNumber(7);
        hp->setReceivers(h);
        r->setDropItemForHp(hp);
        results->append(r);
    }
    data()->addDropItem(1, 9, 7, 1);  // stale entries are emptied first
    // ceil(5 / 3) = 2 items over 3 hits: both to hit 0.
    draws({0.0f, 0.2f});
    rules()->remakeDropDataForMultiAttackResults(results, command({{"target", I(2)}, {"num", I(3)}}));
    EXPECT_EQ(countsOf(results->atAs<BattleActionResultData>(0)->getDropItemForHp()),
              (std::map<int, int>{{1, 2}, {2, 0}}));
    EXPECT_EQ(countsOf(results->atAs<BattleActionResultData>(2)->getDropItemForHp()),
              (std::map<int, int>{{1, 0}, {2, 0}}));
    EXPECT_EQ(data()->getDropItem()->getTotalCountWithTypeAndCollectorNumber(1, 1), 2);
    EXPECT_EQ(data()->getDropItem()->getDropData().size(), 1u);
}

TEST_F(DropRules, RespreadGivesEachHolderItsShare) {
    build({record(), record(), record()}, {record()});
    RefArray* results = RefArray::create();
    BattleActionResultData* r = BattleActionResultData::create();
    BattleResultDropItemData* mp = BattleResultDropItemData::create();
    mp->setType(2);
    mp->setReceivers({{1, 3}, {2, 0}, {3, 1}});
    r->setDropItemForMp(mp);
    results->append(r);
    results->append(BattleActionResultData::create());  // no drop: skipped, but counts as a hit
    // Counts are matched to results by index. The 5 items go to the holders, units 1 and 3, at 2
    // each, and the remainder is lost; their former ratio of 3 to 1 is not kept. Unit 2 held 0 and
    // stays out.
    rules()->resetDropDataToData(results, {5, 4}, 2);
    EXPECT_EQ(countsOf(mp), (std::map<int, int>{{1, 2}, {2, 0}, {3, 2}}));  // 5 / 2 holders
    rules()->resetDropDataToData(results, {0}, 2);
    EXPECT_EQ(countsOf(mp), (std::map<int, int>{{1, 0}, {2, 0}, {3, 0}}));
}

TEST_F(DropRules, ItemsPerHitStayInRangeEvenOnTheTopDraw) {
    build({record()}, {record()});
    // At u = 1.0 over 3 hits the index would be 3, one past the end, so it has to be held at 2;
    // the item then lands on the last hit.
    engine::Random48::shared().script(2147483647);  // u is exactly 1.0
    EXPECT_EQ(rules()->createDropCountsByAttack(1, 3), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(rules()->createDropCountsByAttack(4, 0), std::vector<int>{});
    draws({0.0f, 0.5f, 0.99f});
    EXPECT_EQ(rules()->createDropCountsByAttack(3, 3), (std::vector<int>{1, 1, 1}));
}

TEST_F(DropRules, WorthOfCollectedItems) {
    // The numbers fit a tenth of the maximum HP and 30 MP per item, scaled by re as a percentage,
    // with the fraction cut after multiplying by the count: 999 * 0.1 * 0.73 * 3 = 218.78 gives
    // 218, and 30 * 0.73 * 3 = 65.7 gives 65. Cutting per item would give 216 and 63.
    struct { int re; int hpMax; int count; int hp; float mp; } cases[] = {
        {50, 500, 1, 25, 15.0f}, {100, 500, 2, 100, 60.0f}, {73, 999, 3, 218, 65.0f}, {50, 500, 0, 0, 0.0f},
    };
    for (const auto& c : cases) {
        build({record({{"re", I(c.re)}, {"hp", I(c.hpMax)}, {"hp_max", I(c.hpMax)}})}, {record()});
        EXPECT_EQ(rules()->calculateHPRecoveryByDropItem(c.count, unit(1)), c.hp) << c.re;
        EXPECT_EQ(rules()->calculateMPChargeByDropItem(c.count, unit(1)), c.mp) << c.re;
    }
    EXPECT_EQ(rules()->calculateHPRecoveryByDropItem(3, nullptr), 0);
}

TEST_F(DropRules, ValueSplitAddsUpToTheValue) {
    build({record()}, {record()});
    // The last part takes what is left, 100 - 33 - 33 = 34, so the sum is exact. That is also why
    // a single part stays 100 with jitter on.
    EXPECT_EQ(rules()->divideValueByCount(100, 3, false), (std::vector<int>{33, 33, 34}));
    EXPECT_EQ(rules()->divideValueByCount(100, 1, true), std::vector<int>{100});
    // Two draws serve three parts. 5 % of 33 is 1.65, cut to 1, leaving 32; about 10 % is cut to
    // 3, leaving 30; the last part is 100 - 62 = 38.
    draws({0.0f, 0.99f});
    std::vector<int> jittered = rules()->divideValueByCount(100, 3, true);
    EXPECT_EQ(jittered, (std::vector<int>{32, 30, 38}));  // 33 less 5 % and less about 10 %
}

}  // namespace
