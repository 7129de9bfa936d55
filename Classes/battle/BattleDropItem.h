#pragma once

#include <vector>

#include "engine/core/RefObject.h"

// SEAM: the drop ledger of the current action: who dropped how many HP and MP items for
// whom. The full class replaces this header, keeping these members.
class BattleDropItem : public engine::RefObject {
public:
    struct _dropData {
        int type;
        int dropper;
        int count;
        int collector;
    };

    static BattleDropItem* create() { return engine::createWith<BattleDropItem>(); }
    virtual bool init() { return true; }

    // Count comes before dropper here, after it in the record.
    void addDropData(int type, int count, int dropper, int collector) {
        drops_.push_back({type, dropper, count, collector});
    }
    void clear() { drops_.clear(); }
    const std::vector<_dropData>& getDropData() const { return drops_; }
    // Collector first, type second.
    int getTotalCountWithTypeAndCollectorNumber(int collector, int type) const {
        int total = 0;
        for (const _dropData& d : drops_) {
            if (d.collector == collector && d.type == type) total += d.count;
        }
        return total;
    }

private:
    std::vector<_dropData> drops_;
};
