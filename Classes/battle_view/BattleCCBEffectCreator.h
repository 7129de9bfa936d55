#pragma once

class BattleLayerEffect;

// The scene-file effects by id (39-45; 43 has no name); any other id gives none.
class BattleCCBEffectCreator {
public:
    static BattleLayerEffect* createByID(int id);
};
