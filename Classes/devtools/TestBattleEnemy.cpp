/*
 * Limits an enemy to its low-level commands early in a battle, except in the command test, where
 * the full list stands.
 */
#include "devtools/TestBattleEnemy.h"

#include "battle/BattleSystem.h"
#include "battle/BattleSystemServices.h"
#include "devtools/BattleDebugDataManager.h"

engine::RefArray* TestBattleEnemy::getExecutableCommands() const {
    // The character's own list: the enemy's first-wave filter is this class's to apply.
    engine::RefArray* commands = BattleCharacter::getExecutableCommands();
    if (!commands) return nullptr;
    auto* store = dynamic_cast<BattleDebugDataManager*>(BattleSystem::sharedSystem()->getDataManager());
    if (store && store->getDebugType() == BattleDebugDataManager::DEBUG_TYPE_COMMAND) return commands;
    // Index 0 at turn 2 is filtered; index 0 at turn 3, or index 1 at turn 1, gets the full list.
    if (BattleSystemServices::current().getRunningBattleDataIndex() > 0 || getElapsedTurn() > 2) return commands;
    engine::RefArray* easy = engine::RefArray::create();
    for (engine::RefObject* o : *commands) {
        auto* command = static_cast<CharacterCommand*>(o);
        if (command->getLevel() <= 1) easy->append(command);
    }
    return easy->empty() ? nullptr : easy;
}
