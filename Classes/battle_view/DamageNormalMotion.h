#pragma once

#include "battle_view/BattleCharacterMotion.h"

// The hit pose with a knock-back of 10 to 20 units away from the other side in 0.3 s (drawn
// at set-up); the next idle walks the character home.
class DamageNormalMotion : public BattleCharacterMotion {
public:
    static DamageNormalMotion* create() { return engine::createWith<DamageNormalMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
    engine::Vec2 getKnockBack() const { return knockBack_; }

private:
    engine::Vec2 knockBack_;
};
