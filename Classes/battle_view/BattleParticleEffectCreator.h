#pragma once

class BattleLayerEffect;

// The particle effects by id (31, 32, 33, 36); any other id gives none.
class BattleParticleEffectCreator {
public:
    static BattleLayerEffect* createByID(int id);
};
