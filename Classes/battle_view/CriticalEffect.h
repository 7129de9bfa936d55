#pragma once

#include "battle_view/BattleLayerEffect.h"
#include "engine/gfx/Sprite.h"


// The "critical" mark popping over a character.
class CriticalEffect : public BattleLayerEffect {
public:
    static CriticalEffect* create() { return engine::createWith<CriticalEffect>(); }
    ~CriticalEffect() override;

    using BattleLayerEffect::setup;
    virtual void setup(engine::RefDict* dictionary, const engine::Vec2& point);
    // Without its picture it finishes at once.
    void play(engine::Node* node) override;
    engine::Sprite* getSprite() const { return sprite_.get(); }

private:
    engine::RefPtr<engine::Sprite> sprite_;
};
