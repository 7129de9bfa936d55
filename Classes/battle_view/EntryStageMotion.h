#pragma once

#include "battle_view/BattleCharacterMotion.h"

// The entrance pose; it shows the character's skeleton.
class EntryStageMotion : public BattleCharacterMotion {
public:
    static EntryStageMotion* create() { return engine::createWith<EntryStageMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    void play(engine::Node* node) override;
};
