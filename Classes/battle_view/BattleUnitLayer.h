#pragma once

#include "battle_view/BattleCharacterLayer.h"

// A party slot's character layer: its skeleton is mirrored to face the enemies.
class BattleUnitLayer : public BattleCharacterLayer {
public:
    static BattleUnitLayer* create() { return engine::createWith<BattleUnitLayer>(); }

    void setupDataWithCharacter(Character* character) override;
    void startDeadAnimation() override;
    // The party's stage entrance: data["actions"] maps timeline names to seconds, taken in
    // the dictionary's order ("start" dashes, "enemy_view_start" idles, "end" stops).
    void actionWithDic(engine::RefDict* data);
};
