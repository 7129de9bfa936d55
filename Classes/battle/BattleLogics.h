#pragma once

#include "engine/core/RefObject.h"

namespace engine {
class RefArray;
}
class BattleActionData;
class BattleCharacter;

// SEAM: the battle rules as the battle system and the data store call them. The rules
// (targets, damage, recovery, buffs, ailments, enemy choice, player versus player, drops)
// replace this class's bodies, keeping these members virtual. Until then the end judgements
// and the executability test answer as the rules do, and the rest does nothing, so a
// battle runs without results. Reached through the battle system; main thread.
class BattleLogics : public engine::RefObject {
public:
    static BattleLogics* create();
    virtual bool init() { return true; }

    // --- End of a wave
    // False while anyone sits on the bench; else no party unit can be targeted.
    virtual bool isLoseOfUnits();
    // A fallen special boss takes the whole wave with it; else no enemy can be targeted.
    virtual bool isLoseOfEnemies();
    // Enemies first, so a wave whose boss fell is won even when the party fell too.
    virtual bool judgeBattleEnd();
    // A player-versus-player battle that ran out of time: 1 won, 9 lost.
    virtual int judgeResultOfPVP();

    // --- The action pipeline, in the data store's order
    // A forcing action always executes; else the executor must stand on the field, alive
    // and free of paralysis, sleep and petrification.
    virtual bool judgeExecutable(BattleActionData* action);
    virtual void setExecutorResultsToActionData(BattleActionData* action, BattleCharacter* executor);
    virtual void setExecuteCommandsToActionData(BattleActionData* action, BattleCharacter* executor);
    virtual void applyExecutorResultsForBeforeAction(BattleActionData* action);
    virtual void setTargetsAndResultsToActionData(BattleActionData* action, BattleCharacter* executor);
    // Enemies without forced commands: a useless support command becomes an attack.
    virtual void replaceActionDataIfNecessary(BattleActionData* action, BattleCharacter* executor);

    // --- Ordering, draws and drops
    // New array, ascending by wait; equal waits keep their order.
    virtual engine::RefArray* sortObjectsByWait(engine::RefArray* characters);
    // low + u x (high - low) from the battle's generator.
    virtual float wait(float low, float high);
    virtual int calculateHPRecoveryByDropItem(int count, BattleCharacter* collector);
    virtual float calculateMPChargeByDropItem(int count, BattleCharacter* collector);
};
