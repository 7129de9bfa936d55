#pragma once

#include "battle_view/BattleLayerEffect.h"

// Fire balls thrown from the executor (+ (0, 50)) to the target; their nodes fly on the
// parent and remove themselves. With no layer for either character the effect is dead
// (found at set-up) or finishes at once (found at play).
class FireEffect : public BattleLayerEffect {
public:
    static FireEffect* create() { return engine::createWith<FireEffect>(); }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;

protected:
    // Id, key, forced duration; false when a character has no layer.
    bool setupThrow(engine::RefDict* dictionary, int id, const char* key, float duration);
    bool charactersOnStage();
    // A plain node at the point on the parent, flying to the target and removing itself.
    engine::Node* flyingNode(engine::Node* parent, const engine::Vec2& from);
    // Ball 1 (angle 0 right of x 320, else 180) and ball 2 on the node; ball 1 answered.
    class ParticleDamageFireBall1* throwPair(engine::Node* node);

    engine::Vec2 start_;
};

class FilaEffect : public FireEffect {
public:
    static FilaEffect* create() { return engine::createWith<FilaEffect>(); }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;
};

// Two pairs; the second starts 100 left at a drawn height, its ball 1 ending green.
class FigaEffect : public FireEffect {
public:
    static FigaEffect* create() { return engine::createWith<FigaEffect>(); }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;
};

// Id 29: a flame under the target, cut off when the effect finishes.
class DamageMagicFlameEffect : public BattleLayerEffect {
public:
    static DamageMagicFlameEffect* create() { return engine::createWith<DamageMagicFlameEffect>(); }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;
};
