#pragma once

#include <string>

#include "battle_view/DirectionsQueue.h"
#include "engine/core/Guard.h"
#include "engine/core/RefDict.h"

class DirectionData;

// Builds direction records from the blocks of a direction file and keeps them, one list
// per step, until the director takes them. Blocks are copied, never changed; numbers the
// views read are boxed by their reader (floats for "Delay" and the like). Main thread.
class BattleDirections : public engine::RefObject {
public:
    static BattleDirections* create() { return engine::createWith<BattleDirections>(); }
    virtual bool init();

    // The next list, dequeued; null when none is left.
    virtual engine::RefArray* getExecutableDirections();

    // A motion block under "ExecutorMotion" or "TargetMotion" (the key name).
    virtual void setCharacterMotion(DirectionData* record, engine::RefDict* block, const std::string& keyName);
    // "no_motion" for an empty name.
    virtual void setExecutorMotion(DirectionData* record, const std::string& name);
    virtual void setTargetMotion(DirectionData* record, const std::string& name);
    virtual void setDamageData(DirectionData* record, engine::RefDict* block, int index, int value, bool critical);
    virtual void setHpDropItemData(DirectionData* record, engine::RefDict* block, int value);
    virtual void setMpDropItemData(DirectionData* record, engine::RefDict* block, int value);
    virtual void setEffectData(DirectionData* record, engine::RefDict* block);
    // Waits unless the text is exactly "no".
    virtual void setWaitFinishFlag(DirectionData* record, const std::string& text);
    // Stored only when the text reads as a boolean.
    virtual void setSpectrumFlag(DirectionData* record, const std::string& text);
    virtual void setTransformationData(DirectionData* record);
    // A speech balloon; only a block with "Text".
    virtual void setSerifData(DirectionData* record, engine::RefDict* block);

protected:
    DirectionsQueue* queue() const { return queue_.get(); }

private:
    engine::RefPtr<DirectionsQueue> queue_;
};
