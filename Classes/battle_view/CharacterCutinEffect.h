#pragma once

#include "battle_view/BattleIconMotion.h"
#include "battle_view/BattleLayerEffect.h"
#include "engine/gfx/ClipNode.h"
#include "engine/gfx/NineSliceSprite.h"
#include "engine/gfx/ParticleEmitter.h"
#include "engine/gfx/Sprite.h"
#include "engine/node/ColorLayer.h"


// Id 9: two slanted bands and the "cutin_character" text; waits by default. With no layer
// for its executor it is dead (set-up) or finishes at once (play).
class CharacterCutinEffect : public BattleLayerEffect {
public:
    static CharacterCutinEffect* create() { return engine::createWith<CharacterCutinEffect>(); }
    ~CharacterCutinEffect() override;
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;

    engine::Layer* getHolder() const { return holder_.get(); }

private:
    bool enemy_ = false;
    engine::RefPtr<engine::ColorLayer> shade_;
    engine::RefPtr<engine::Sprite> band_;
    engine::RefPtr<engine::ClipNode> clip_;
    engine::RefPtr<engine::Layer> holder_;
    engine::RefPtr<engine::Sprite> band2_;
    engine::RefPtr<engine::Sprite> name_;
};

// Id 10: a shaded stage, a background band with lines, particles and the "CommandName"
// plate; 2 s, waits by default. With no layer for its executor as the first style.
class CharacterCutinV2Effect : public BattleLayerEffect {
public:
    static CharacterCutinV2Effect* create() { return engine::createWith<CharacterCutinV2Effect>(); }
    ~CharacterCutinV2Effect() override;
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;

    engine::NineSliceSprite* getPlate() const { return plate_.get(); }
    engine::ParticleEmitter* getParticleSystem() const { return particles_.get(); }

private:
    engine::RefPtr<engine::ColorLayer> shade_;
    engine::RefPtr<engine::Sprite> background_;
    engine::RefPtr<engine::Sprite> line1_;
    engine::RefPtr<engine::Sprite> line2_;
    engine::RefPtr<engine::ParticleEmitter> particles_;
    engine::RefPtr<engine::NineSliceSprite> plate_;
    engine::RefPtr<BattleIconMotion> iconMotion_;
    bool enemy_ = false;
};

// Id 11: the scene file "ccbi/battle/BattleCutinVer3.ccbi" filled with the command's name;
// 2 s, sound 1210 after 0.5 s (written into the caller's dictionary), waits by default.
class CharacterCutinV3Effect : public BattleLayerEffect {
public:
    static CharacterCutinV3Effect* create() { return engine::createWith<CharacterCutinV3Effect>(); }
    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;

private:
    bool enemy_ = false;
};
