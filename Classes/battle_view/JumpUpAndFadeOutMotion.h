/*
 * Declares a take-off motion that overrides only setup(), so the base motion does the playing.
 */
#pragma once

#include "battle_view/BattleCharacterMotion.h"

// "jump-first" fading out over "ActionDuration" (0.2 s).
class JumpUpAndFadeOutMotion : public BattleCharacterMotion {
public:
    static JumpUpAndFadeOutMotion* create() { return engine::createWith<JumpUpAndFadeOutMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};
