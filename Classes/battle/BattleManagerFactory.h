#pragma once

class BattleActionDirectorInterface;
class BattleDataManager;
class BattleLayerManager;
class BattleLogics;

// Makes the battle system's replaceable managers: the normal set, the tutorial set and
// the test tools' data store. The defaults build the model's own classes: the tutorial set
// and the test store fall back to the normal managers and there is no action director (each
// action then ends at once). The launch step installs the factory of the view side
// (`BattleViewManagerFactory`); a test or the battle simulator installs its own (for
// instance a headless action director).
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
    virtual BattleActionDirectorInterface* createActionDirector();
    virtual BattleDataManager* createTutoDataManager();
    virtual BattleLayerManager* createTutoLayerManager();
    virtual BattleLogics* createTutoLogics();
    virtual BattleDataManager* createDebugDataManager();
};
