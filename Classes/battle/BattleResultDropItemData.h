#pragma once

#include <vector>

#include "engine/core/RefObject.h"

// SEAM: one HP or MP drop of one hit: its type, its dropper and how many items each
// receiver collects. The full class replaces this header, keeping these members virtual.
class BattleResultDropItemData : public engine::RefObject {
public:
    static BattleResultDropItemData* create() { return engine::createWith<BattleResultDropItemData>(); }
    virtual bool init() { return true; }

    virtual int getType() const { return type_; }
    virtual void setType(int type) { type_ = type; }
    virtual unsigned getDropperNumber() const { return dropper_; }
    virtual void setDropperNumber(unsigned number) { dropper_ = number; }
    void addReceiver(int number, int count) { receivers_.push_back({number, count}); }
    // The count of the first entry of that receiver; 0 when it receives nothing.
    virtual int dropCountTotalWithTargetNumber(int number) const {
        for (const Receiver& r : receivers_) {
            if (r.number == number) return r.count;
        }
        return 0;
    }

private:
    struct Receiver {
        int number;
        int count;
    };
    int type_ = 0;
    unsigned dropper_ = 0;
    std::vector<Receiver> receivers_;
};
