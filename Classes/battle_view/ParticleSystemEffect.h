#pragma once

#include "battle_view/BattleLayerEffect.h"
#include "engine/gfx/ParticleEmitter.h"


// An effect that plays one particle file ("Filepath"): never waits, plays no sound file of
// its own; the file's own duration (above 0) wins over the preset and the dictionary's.
// A missing or refused file leaves it without a system: it then plays only the base.
class ParticleSystemEffect : public BattleLayerEffect {
public:
    static ParticleSystemEffect* create() { return engine::createWith<ParticleSystemEffect>(); }
    // The colour 0xBBGGRR as fractions, opaque.
    static engine::RgbaF colorFromHexRGB(unsigned value);

    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;
    engine::ParticleEmitter* getParticleSystem() const { return particleSystem_.get(); }

protected:
    engine::RefPtr<engine::ParticleEmitter> particleSystem_;
};

// Id 31: a slash, mirrored for a party unit, in white, red, blue or green drawn after set-up.
class ParticleEffectSlash : public ParticleSystemEffect {
public:
    static ParticleEffectSlash* create() { return engine::createWith<ParticleEffectSlash>(); }
    void setup(engine::RefDict* dictionary) override;
};

// Id 32: a dome at the middle of the node's foot, twice the file's size.
class ParticleEffectExplosion : public ParticleSystemEffect {
public:
    static ParticleEffectExplosion* create() { return engine::createWith<ParticleEffectExplosion>(); }
    void setup(engine::RefDict* dictionary) override;
    void execute(engine::Node* node) override;
};

// Id 33: a wide flare at the middle of the node's foot.
class ParticleEffectFlareWide : public ParticleSystemEffect {
public:
    static ParticleEffectFlareWide* create() { return engine::createWith<ParticleEffectFlareWide>(); }
    void setup(engine::RefDict* dictionary) override;
    void execute(engine::Node* node) override;
};

// Id 36: poison under the target's feet.
class ParticlePoison : public ParticleSystemEffect {
public:
    static ParticlePoison* create() { return engine::createWith<ParticlePoison>(); }
    void setup(engine::RefDict* dictionary) override;
};

// Parts of the fire effects: set up without a dictionary, 5 s unless the caller sets it.
class ParticleDamageFireBall1 : public ParticleSystemEffect {
public:
    static ParticleDamageFireBall1* create() { return engine::createWith<ParticleDamageFireBall1>(); }
    void setup(engine::RefDict* dictionary) override;
};
class ParticleDamageFireBall2 : public ParticleSystemEffect {
public:
    static ParticleDamageFireBall2* create() { return engine::createWith<ParticleDamageFireBall2>(); }
    void setup(engine::RefDict* dictionary) override;
};
