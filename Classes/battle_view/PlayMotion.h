#pragma once

#include "battle_view/BattleCharacterMotion.h"

// Any animation: its name, files and loop flag all come from the direction data.
class PlayMotion : public BattleCharacterMotion {
public:
    static PlayMotion* create() { return engine::createWith<PlayMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};
