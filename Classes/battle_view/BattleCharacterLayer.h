#pragma once

#include "engine/node/Layer.h"

class BarLayer;

// SEAM: the stage node of one character (units and enemies derive). What the director
// reads of it; the characters' layers complete it in place, these members staying virtual.
class BattleCharacterLayer : public engine::Layer {
public:
    static BattleCharacterLayer* create() { return engine::createWith<BattleCharacterLayer>(); }

    // The number of the character the layer shows.
    virtual unsigned getTargetCharacterNumber() const { return targetNumber_; }
    virtual void setTargetCharacterNumber(unsigned number) { targetNumber_ = number; }
    // The character's middle relative to the layer's position (effects aim at it).
    virtual engine::Vec2 getCenterPosition() const { return engine::Vec2(); }
    // The HP bar over the character; null until the HP display exists.
    virtual BarLayer* getHpBar() const { return nullptr; }

private:
    unsigned targetNumber_ = 0;
};
