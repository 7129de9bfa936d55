#pragma once

class BattleActionDirector;
class BattleDataManager;
class BattleLayerManager;
class BattleLogics;

// Makes the battle system's replaceable managers: the normal set, the tutorial set and
// the test tools' data store. The defaults call each class's create(); a test or the
// battle simulator installs its own (for instance a headless action director).
class BattleManagerFactory {
public:
    // The installed factory, or the defaults. Never null.
    static BattleManagerFactory& current();
    // Not owned; null goes back to the defaults.
    static void install(BattleManagerFactory* factory);

    virtual ~BattleManagerFactory() = default;

    // Each answers a new autoreleased manager, or null.
    virtual BattleDataManager* createDataManager();
    virtual BattleLayerManager* createLayerManager();
    virtual BattleLogics* createLogics();
    virtual BattleActionDirector* createActionDirector();
    virtual BattleDataManager* createTutoDataManager();
    virtual BattleLayerManager* createTutoLayerManager();
    virtual BattleLogics* createTutoLogics();
    virtual BattleDataManager* createDebugDataManager();
};
