#pragma once

#include "battle_view/BattleCharacterLayer.h"

namespace engine {
class ParticleEmitter;
}

// An enemy slot's character layer: the wave entrance, the death particle and the drops a
// defeated enemy leaves.
class BattleEnemyLayer : public BattleCharacterLayer {
public:
    static constexpr int kDeathParticleTag = 10;

    static BattleEnemyLayer* create() { return engine::createWith<BattleEnemyLayer>(); }

    void startDeadAnimation() override;
    // Clears the playing-dead and particle-added flags.
    virtual void finishDeadAnimation();

    // The wave entrance: data["actions"] maps timeline names to seconds, taken in the
    // dictionary's order; the whole entrance starts late by a draw of up to 0.25 s.
    void actionWithDic(engine::RefDict* data);
    void addParticleChild(engine::ParticleEmitter* particle);
    void removeParticle();
    // From the death until its particle has removed itself.
    bool isPlayingDead();
    int getTotalNumberBySilverCoin() const;
    int getTotalNumberByMana() const;
    int getTotalNumberByTresureBox() const;

    engine::Sprite* getEntranceSprite() const { return entranceSprite_; }

private:
    engine::Sprite* entranceSprite_ = nullptr;  // a child of the layer
    bool playingDead_ = false;
    bool particleAdded_ = false;
};
