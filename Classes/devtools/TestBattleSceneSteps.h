#pragma once

class BattleScene;
class VQLayer;

// The contents-layer steps the test battle scenes share: ids 2 and 4 mark the current
// layer running; id 3 puts the scene's root layer in place of the contents (which stay as
// they are when no root is made), starts its battle and asks for id 4 in any case.
class TestBattleSceneSteps {
public:
    // The root for id 3, else null; other ids do nothing.
    static VQLayer* changeToContentsLayer(BattleScene* scene);
    // The battle system on the test battles' store, of that debug type.
    static void useTestStore(int debugType);
};
