/*
 * Each query is a linear pass over the ledger; the list queries return copies in insertion order,
 * so clearing the ledger later does not affect them.
 */
#include "battle/BattleDropItem.h"

std::vector<BattleDropItem::_dropData> BattleDropItem::getDropDataByDropperNumber(int dropper) const {
    std::vector<_dropData> found;
    for (const _dropData& d : drops_) {
        if (d.dropper == dropper) found.push_back(d);
    }
    return found;
}

std::vector<BattleDropItem::_dropData> BattleDropItem::getDropDataByCollectorNumber(int collector) const {
    std::vector<_dropData> found;
    for (const _dropData& d : drops_) {
        if (d.collector == collector) found.push_back(d);
    }
    return found;
}

// For collector 4, counts 2 and 3 of type 1 total 5; no match gives 0.
int BattleDropItem::getTotalCountWithTypeAndCollectorNumber(int collector, int type) const {
    int total = 0;
    for (const _dropData& d : drops_) {
        if (d.collector == collector && d.type == type) total += d.count;
    }
    return total;
}
