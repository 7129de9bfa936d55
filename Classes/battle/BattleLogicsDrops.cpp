// BattleLogics, third share: how many HP and MP items a hit drops, who receives them, how
// a multi-target attack's drops are spread over its hits, what one collected item is
// worth, and the number splitting the direction builder uses.
#include <algorithm>
#include <cmath>

#include "app/data/NumberText.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleEnums.h"
#include "battle/BattleCombo.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLogics.h"
#include "battle/BattleRandom.h"
#include "battle/BattleResultDropItemData.h"
#include "battle/BattleSystem.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"
#include "engine/core/Values.h"

using engine::RefArray;
using engine::RefObject;

namespace {

BattleDataManager* store() { return BattleSystem::sharedSystem()->getDataManager(); }

float uniform() { return BattleRandom::shared().uniform(); }

// The living members of the attacker's side, in character-number order.
std::vector<BattleCharacter*> receiversFor(BattleCharacter* attacker) {
    BattleDataManager* data = store();
    // Drops go to the attacker's own side, never to the side that was struck.
    RefArray* side = attacker->isUnit() ? data->getUnitsInBattle() : data->getEnemiesOfStage();
    std::vector<BattleCharacter*> receivers;
    for (RefObject* o : engine::each(side)) {
        auto* c = static_cast<BattleCharacter*>(o);
        if (c->isAlive()) receivers.push_back(c);
    }
    // Sorting by number makes the draws by index and the ties in lowestBy independent of the order
    // in which the side is stored.
    std::stable_sort(receivers.begin(), receivers.end(), [](BattleCharacter* a, BattleCharacter* b) {
        return a->getCharacterNumber() < b->getCharacterNumber();
    });
    return receivers;
}

// The first receiver with the lowest share of the given measure.
template <class Share>
BattleCharacter* lowestBy(const std::vector<BattleCharacter*>& receivers, Share share) {
    BattleCharacter* lowest = nullptr;
    for (BattleCharacter* c : receivers) {
        if (!lowest || share(c) < share(lowest)) lowest = c;
    }
    return lowest;
}

// A whole-target command splits a hit's items over its targets, rounding halves away from zero.
int splitOverTargets(int count, CharacterCommand* command, BattleActionResultData* result) {
    if (command->getTarget() != COMMAND_TARGET_ALL || count <= 0) return count;
    int targets = std::max(result ? result->getTargetCountInCommand() : 1, 1);
    // 3 items over 2 targets become 2 for each hit, 5 over 4 become 1, and 1 over 3 becomes 0. The
    // rounded shares need not add up to the original count.
    return static_cast<int>(std::roundf(static_cast<float>(count) / static_cast<float>(targets)));
}

int number(BattleCharacter* c) { return static_cast<int>(c->getCharacterNumber()); }

BattleResultDropItemData* dropRecord(int type, BattleCharacter* struck, const std::map<int, int>& counts) {
    BattleResultDropItemData* record = BattleResultDropItemData::create();
    if (!record) return nullptr;
    record->setReceivers(counts);
    record->setType(type);
    record->setDropperNumber(struck->getCharacterNumber());
    return record;
}

long long intAt(RefArray* array, size_t i) {
    auto* v = array ? array->atAs<engine::IntValue>(i) : nullptr;
    return v ? v->value() : 0;
}

}  // namespace

void BattleLogics::addDropItemDataForHPToResult(BattleActionResultData* result, CharacterCommand* command,
                                                BattleCharacter* attacker, BattleCharacter* struck) {
    if (!result || !command || !attacker || !struck) return;
    BattleResultDropItemData* record = calculateDropForHp(command, attacker, struck, result, 0, false);
    if (!record) return;
    // The same record goes to the result and to the data manager, so a later change to its counts
    // is seen through both.
    result->setDropItemForHp(record);
    store()->addDropItem(record);
}

void BattleLogics::addDropItemDataForMPToResult(BattleActionResultData* result, CharacterCommand* command,
                                                BattleCharacter* attacker, BattleCharacter* struck) {
    if (!result || !command || !attacker || !struck) return;
    BattleResultDropItemData* record = calculateDropForMp(command, attacker, struck, result, 0, false);
    if (!record) return;
    result->setDropItemForMp(record);
    store()->addDropItem(record);
}

BattleResultDropItemData* BattleLogics::calculateDropForHp(CharacterCommand* command, BattleCharacter* attacker,
                                                           BattleCharacter* struck, BattleActionResultData* result,
                                                           int, bool) {
    int hits = command->getExeCount();
    // One hit gives a 50 percent chance and each further hit adds 5, until 11 hits reach the cap
    // of 100.
    float chance = std::min(45.0f + static_cast<float>(hits) * 5.0f, 100.0f);
    int count = 0;
    if (uniform() * 100.0f <= chance) {
        // The upper limit grows by one for every 5 hits: 2 items below 5 hits, 3 from 5 hits, and
        // 5 from 15 hits on. The count is then drawn between 1 and that limit.
        int most = std::min(hits / 5 + 2, 5);
        count = most <= 0 ? most : static_cast<int>(1.0f + uniform() * static_cast<float>(most));
    }
    count = splitOverTargets(count, command, result);
    // Checked after the draws, so a struck character that drops nothing still uses up random
    // values. Its record is created all the same, with a zero for each receiver.
    if (!store()->isDropItemFromCharacter(struck, BattleResultDropItemData::ACTION_DROP_ITEM_TYPE_HP)) count = 0;
    return dropRecord(BattleResultDropItemData::ACTION_DROP_ITEM_TYPE_HP, struck,
                      setupDropTargetAndCountForHp(count, attacker));
}

BattleResultDropItemData* BattleLogics::calculateDropForMp(CharacterCommand* command, BattleCharacter* attacker,
                                                           BattleCharacter* struck, BattleActionResultData* result,
                                                           int, bool) {
    BattleCombo* combo = store()->getComboData();
    int hits = combo ? combo->getCount() : 0;
    // 12 hits with a combo of 45 give 1 + 2 + 5 = 8. The random term is cut toward zero, so it
    // normally shifts this by -1, 0 or 1, with 0 the likeliest.
    int count = command->getExeCount() / 10 + hits / 20 + 5 + static_cast<int>((2.0f * uniform() - 1.0f) * 2.0f);
    count = splitOverTargets(count, command, result);
    if (!store()->isDropItemFromCharacter(struck, BattleResultDropItemData::ACTION_DROP_ITEM_TYPE_MP)) count = 0;
    return dropRecord(BattleResultDropItemData::ACTION_DROP_ITEM_TYPE_MP, struck,
                      setupDropTargetAndCountForMp(count, attacker));
}

std::map<int, int> BattleLogics::setupDropTargetAndCountForHp(int count, BattleCharacter* attacker) {
    std::map<int, int> counts;
    if (!attacker) return counts;
    std::vector<BattleCharacter*> receivers = receiversFor(attacker);
    // Every living receiver gets an entry, even with zero items, so the record lists the whole
    // side and not just the winners.
    for (BattleCharacter* c : receivers) counts[number(c)] = 0;
    if (count <= 0 || receivers.empty()) return counts;

    BattleCharacter* neediest = lowestBy(receivers, [](BattleCharacter* c) {
        return static_cast<float>(c->getHP()) / static_cast<float>(c->getHPMax());
    });
    for (int i = 0; i < count; ++i) {
        // Each item is assigned separately. The neediest can also win the open draw, so with four
        // receivers it gets an item about 40 percent of the time: 20 directly and a quarter of the
        // other 80.
        BattleCharacter* to = uniform() * 100.0f <= 20.0f
                                  ? neediest
                                  : receivers[static_cast<size_t>(drawIndex(static_cast<int>(receivers.size())))];
        counts[number(to)] += 1;
    }
    return counts;
}

std::map<int, int> BattleLogics::setupDropTargetAndCountForMp(int count, BattleCharacter* attacker) {
    std::map<int, int> counts;
    if (!attacker) return counts;
    std::vector<BattleCharacter*> receivers = receiversFor(attacker);
    for (BattleCharacter* c : receivers) counts[number(c)] = 0;
    if (count <= 0 || receivers.empty()) return counts;

    // The attacker takes 40 percent, the receiver with the lowest MP share takes 20 percent of
    // what is left, and the remainder follows below. Fractions are cut and stay in the remainder:
    // 10 items split into 4, then 1, then 5.
    int own = static_cast<int>(static_cast<float>(count) * 0.4f);
    counts[number(attacker)] += own;
    int rest = count - own;
    if (rest > 0) {
        BattleCharacter* emptiest = lowestBy(receivers, [](BattleCharacter* c) { return c->getMP() / c->getMPMAX(); });
        int share = static_cast<int>(static_cast<float>(rest) * 0.2f);
        counts[number(emptiest)] += share;
        rest -= share;
    }
    if (rest > 0) {
        std::vector<BattleCharacter*> unfilled;
        for (BattleCharacter* c : receivers) {
            if (c->getMP() < 400.0f) unfilled.push_back(c);
        }
        if (!unfilled.empty()) {
            // The whole remainder goes to one drawn receiver under 400 MP. It is not divided among
            // them.
            counts[number(unfilled[static_cast<size_t>(drawIndex(static_cast<int>(unfilled.size())))])] += rest;
        } else {
            // The remainder of the even split is lost.
            int each = rest / static_cast<int>(counts.size());
            // Reached when nobody is under 400 MP. With 5 items left and four entries, each gets
            // 1.
            for (auto& entry : counts) entry.second += each;
        }
    }
    return counts;
}

// Rebuilds the drops of a multi-hit attack from the totals over all its results. The totals are
// divided by the hit count and rounded up, then scattered over the hits: 7 HP items over 3 hits
// leave 3 to scatter.
void BattleLogics::remakeDropDataForMultiAttackResults(RefArray* results, CharacterCommand* command) {
    if (!results || !command) return;
    int hpItems = 0;
    int mpItems = 0;
    for (RefObject* o : *results) {
        auto* result = static_cast<BattleActionResultData*>(o);
        if (BattleResultDropItemData* hp = result->getDropItemForHp()) hpItems += hp->getAllDropCount();
        if (BattleResultDropItemData* mp = result->getDropItemForMp()) mpItems += mp->getAllDropCount();
    }
    // With no items at all, the records and the data manager's list stay as they were.
    if (hpItems < 1 && mpItems < 1) return;
    int hits = command->getExeCount();
    float divisor = static_cast<float>(std::max(hits, 1));
    std::vector<int> hpPerHit =
        createDropCountsByAttack(static_cast<int>(std::ceil(static_cast<float>(hpItems) / divisor)), hits);
    std::vector<int> mpPerHit =
        createDropCountsByAttack(static_cast<int>(std::ceil(static_cast<float>(mpItems) / divisor)), hits);
    // Must come before both passes, because each pass adds its records again. Without it they
    // would be listed twice, and clearing between the passes would lose the HP records.
    store()->clearDropItem();
    resetDropDataToData(results, hpPerHit, BattleResultDropItemData::ACTION_DROP_ITEM_TYPE_HP);
    resetDropDataToData(results, mpPerHit, BattleResultDropItemData::ACTION_DROP_ITEM_TYPE_MP);
}

void BattleLogics::resetDropDataToData(RefArray* results, const std::vector<int>& perHit, int type) {
    for (size_t i = 0; results && i < results->count(); ++i) {
        auto* result = results->atAs<BattleActionResultData>(i);
        if (!result || !result->isDropData()) continue;
        BattleResultDropItemData* record = type == BattleResultDropItemData::ACTION_DROP_ITEM_TYPE_HP
                                               ? result->getDropItemForHp()
                                               : result->getDropItemForMp();
        if (!record) continue;
        // The position of a result selects its hit slot. Results beyond the last slot get no
        // items.
        int items = i < perHit.size() ? perHit[i] : 0;
        RefArray* oldCounts = record->getDropCount();
        size_t receivers = record->getTargetNumber()->count();
        int holders = 0;
        // Only receivers that had items before stay eligible, so the new numbers keep the earlier
        // choice of who receives something.
        for (size_t r = 0; r < receivers; ++r) holders += intAt(oldCounts, r) > 0 ? 1 : 0;
        // The total handed out never exceeds the items: 5 items for two holders give 2 each and
        // leave one out, while 1 item for three holders goes to the first alone.
        int each = items < 1 || holders < 1 ? 0 : std::max(1, items / holders);
        RefArray* newCounts = RefArray::createWithCapacity(receivers);
        int given = 0;
        for (size_t r = 0; r < receivers; ++r) {
            int n = 0;
            if (intAt(oldCounts, r) > 0 && given < items) {
                n = each;
                given += each;
            }
            // A zero is appended for receivers without items too, which keeps the counts aligned
            // with the record's target numbers.
            newCounts->append(engine::IntValue::create(n));
        }
        record->setDropCount(newCounts);
        store()->addDropItem(record);
    }
}

std::vector<int> BattleLogics::createDropCountsByAttack(int items, int hits) {
    std::vector<int> slots(static_cast<size_t>(std::max(hits, 0)), 0);
    // Each item picks its slot on its own, so one hit may collect several and others none. The
    // slots add up to the item count unless there are no hits, which gives an empty list.
    for (; items > 0 && hits > 0; --items) slots[static_cast<size_t>(drawIndex(hits))] += 1;
    return slots;
}

int BattleLogics::calculateHPRecoveryByDropItem(int count, BattleCharacter* collector) {
    if (count < 1 || !collector) return 0;
    // A recovery of 50 restores 5 percent of maximum HP per item, so 3 items give a collector with
    // 2000 maximum HP about 300.
    float perFifty = static_cast<float>(collector->getRecovery()) / 50.0f * 5.0f;
    auto h = static_cast<float>(static_cast<double>(perFifty) * 0.01);
    // Saturated: a large HP max times a high recovery leaves the int range.
    return NumberText::saturateToInt(
        NumberText::truncateToInt64(static_cast<float>(collector->getHPMax()) * (h * static_cast<float>(count))));
}

float BattleLogics::calculateMPChargeByDropItem(int count, BattleCharacter* collector) {
    if (count < 1 || !collector) return 0.0f;
    // Rounded down once, after multiplying by the count, so halves add up: a recovery of 55 gives
    // 16 MP for one item but 33 for two.
    return std::floor(static_cast<float>(collector->getRecovery()) / 50.0f * 15.0f * static_cast<float>(count));
}

std::vector<int> BattleLogics::divideValueByCount(int value, int parts, bool jitter) {
    if (parts <= 1) return {value};
    int part = static_cast<int>(static_cast<float>(value) / static_cast<float>(parts));
    std::vector<int> values;
    int sum = 0;
    for (int i = 0; i < parts - 1; ++i) {
        int v = part;
        // Takes 5 to 10 percent off the part, with the reduction cut to a whole number. A part of
        // 100 loses 5 or more, while a part below 10 stays unchanged.
        if (jitter) v -= static_cast<int>(static_cast<float>(part) * ((5.0f + uniform() * 5.0f) * 0.01f));
        values.push_back(v);
        sum += v;
    }
    // The last part takes whatever is missing, so the parts add up to the value exactly. 10 in 3
    // parts gives 3, 3 and 4, and with jitter the last part also absorbs what the others lost.
    values.push_back(value - sum);
    return values;
}
