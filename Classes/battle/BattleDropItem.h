#pragma once

#include <vector>

#include "engine/core/RefObject.h"

// The drop ledger of the current action: which character dropped how many HP and MP items
// for which collector. The rules write it, the views fly the items by dropper and the data
// store heals the collectors by their totals. Owned by the data store. Main thread.
class BattleDropItem : public engine::RefObject {
public:
    struct _dropData {
        int type;  // 1 HP, 2 MP
        int dropper;
        int count;
        int collector;
    };

    static BattleDropItem* create() { return engine::createWith<BattleDropItem>(); }
    virtual bool init() { return true; }

    const std::vector<_dropData>& getDropData() const { return drops_; }
    std::vector<_dropData> getDropDataByDropperNumber(int dropper) const;
    std::vector<_dropData> getDropDataByCollectorNumber(int collector) const;
    // Collector first, type second, whatever the name says.
    int getTotalCountWithTypeAndCollectorNumber(int collector, int type) const;

    // Count comes before dropper here, after it in the record.
    void addDropData(int type, int count, int dropper, int collector) {
        drops_.push_back({type, dropper, count, collector});
    }
    void clear() { drops_.clear(); }

private:
    std::vector<_dropData> drops_;
};
