#pragma once

#include "battle_view/BattleLayerEffect.h"
#include "app/widgets/VQLabelBMFont.h"
#include "engine/gfx/NineSliceSprite.h"


// A speech balloon beside its executor ("serif_character"); an enemy's is mirrored and
// drifts left. With no layer for the executor it is dead.
class CharacterSerifEffect : public BattleLayerEffect {
public:
    static CharacterSerifEffect* create() { return engine::createWith<CharacterSerifEffect>(); }
    ~CharacterSerifEffect() override;

    void setup(engine::RefDict* dictionary) override;
    void play(engine::Node* node) override;

    bool isEnemy() const { return enemy_; }
    engine::Layer* getContainer() const { return container_.get(); }
    VQLabelBMFont* getLabel() const { return label_.get(); }
    engine::NineSliceSprite* getBalloon() const { return balloon_.get(); }

private:
    bool enemy_ = false;
    engine::RefPtr<engine::Layer> container_;
    engine::RefPtr<VQLabelBMFont> label_;
    engine::RefPtr<engine::NineSliceSprite> balloon_;
};
