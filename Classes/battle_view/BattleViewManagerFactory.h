#pragma once

#include "battle/BattleManagerFactory.h"

// The battle's managers as the game runs them: the drawing action director, the tutorial
// set and the test battles' data store, over the model's own normal managers. Installed by
// the launch step, before anything creates the battle system.
class BattleViewManagerFactory : public BattleManagerFactory {
public:
    // Puts this factory in place for the life of the process, unless another one (a test's)
    // is already installed.
    static void installShared();

    BattleActionDirectorInterface* createActionDirector() override;
    BattleDataManager* createTutoDataManager() override;
    BattleLayerManager* createTutoLayerManager() override;
    BattleLogics* createTutoLogics() override;
    BattleDataManager* createDebugDataManager() override;
};
