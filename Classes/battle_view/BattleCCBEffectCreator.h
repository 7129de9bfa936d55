#pragma once

class BattleLayerEffect;

// The scene-file effects by id (39-45; 43 has no name); any other id gives none.
class BattleCCBEffectCreator {
public:
    static BattleLayerEffect* createByID(int id);
    // A character scene file (41) of the parent's setup data inside the parent at (0, 0),
    // without delay or waiting; the parent first takes the child's place when asked.
    static BattleLayerEffect* executeCharacterChild(BattleLayerEffect* parent, bool takePlace);
};
