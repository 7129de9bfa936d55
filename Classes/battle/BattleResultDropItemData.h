#pragma once

#include <map>
#include <string>

#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"

// One HP or MP drop of one hit: its type, the character that dropped it, and how many
// items each receiver collects (receivers and counts are parallel arrays of engine
// integers, in ascending character number). Main thread.
class BattleResultDropItemData : public engine::RefObject {
public:
    enum ActionDropItemType {
        ACTION_DROP_ITEM_TYPE_NONE = 0,
        ACTION_DROP_ITEM_TYPE_HP = 1,
        ACTION_DROP_ITEM_TYPE_MP = 2,
        ACTION_DROP_ITEM_TYPE_SILVER_COIN = 3,
        ACTION_DROP_ITEM_TYPE_MANA = 4,
        ACTION_DROP_ITEM_TYPE_TREASURE_BOX = 5,
    };

    static BattleResultDropItemData* create() { return engine::createWith<BattleResultDropItemData>(); }
    virtual bool init();

    virtual int getType() const { return type_; }
    virtual void setType(int type) { type_ = type; }
    virtual unsigned getDropperNumber() const { return dropper_; }
    virtual void setDropperNumber(unsigned number) { dropper_ = number; }
    // Receiver numbers and their counts (engine integers); never null after init.
    virtual engine::RefArray* getTargetNumber() const { return receivers_.get(); }
    virtual engine::RefArray* getDropCount() const { return counts_.get(); }
    // Replace the contents with the elements of the given array.
    void setTargetNumber(engine::RefArray* numbers);
    void setDropCount(engine::RefArray* counts);
    // Both arrays from a map, in ascending number.
    void setReceivers(const std::map<int, int>& countByNumber);
    void addReceiver(int number, int count);

    int getAllDropCount() const;
    // The count of the first entry of that receiver; 0 when it receives nothing.
    virtual int dropCountTotalWithTargetNumber(int number) const;

    std::string description() const;

private:
    int type_ = 0;
    unsigned dropper_ = 0;
    engine::RefPtr<engine::RefArray> receivers_;
    engine::RefPtr<engine::RefArray> counts_;
};
