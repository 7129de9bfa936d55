#pragma once

#include "battle_view/BattleLayerEffect.h"

// Id 15: a character scene file under the character's feet.
class CharacterBottomCCBEffect : public BattleLayerEffect {
public:
    static CharacterBottomCCBEffect* create() { return engine::createWith<CharacterBottomCCBEffect>(); }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;
};

// Id 25: the strong-attack burst of the executor's attribute ("ccbi/effects/command/1001x.ccbi",
// written into the caller's dictionary); waits under the key "comand_strong_attack".
class CommandStrongAttackEffect : public CharacterBottomCCBEffect {
public:
    static CommandStrongAttackEffect* create() { return engine::createWith<CommandStrongAttackEffect>(); }
    void setup(engine::RefDict* dictionary) override;
};
