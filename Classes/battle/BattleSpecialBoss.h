#pragma once

#include "engine/core/RefObject.h"

namespace engine {
class RefDict;
}

// One special-boss entry of a stage: the enemy at a place of a wave, both 0-based.
class BattleSpecialBoss : public engine::RefObject {
public:
    static BattleSpecialBoss* create() { return engine::createWith<BattleSpecialBoss>(); }
    virtual bool init() { return true; }

    // "no" and "sboss_no" are 1-based; a null dictionary changes nothing.
    void setupWithData(engine::RefDict* data);
    // {"no", "sboss_no"} as text, 1-based again.
    engine::RefDict* createSaveData() const;

    virtual int getStageIndex() const { return stageIndex_; }
    virtual int getEnemiesIndex() const { return enemiesIndex_; }

private:
    int stageIndex_ = 0;
    int enemiesIndex_ = 0;
};
