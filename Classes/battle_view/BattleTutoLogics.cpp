/*
 * Bends two battle rules by wave: whom an enemy's action hits and how much damage lands. The
 * base's targets are replaced only when the scripted unit can be hit, and its damage is lowered
 * only in the third wave. Waves are compared by running data index, so 2 means the third; -1,
 * given when there is no data, matches neither special wave.
 */
#include "battle_view/BattleTutoLogics.h"

#include <algorithm>

#include "battle/BattleActionData.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleRandom.h"
#include "battle/BattleSystem.h"
#include "battle/BattleUnit.h"
#include "engine/core/RefArray.h"

using engine::RefArray;

namespace {

BattleDataManager* store() { return BattleSystem::sharedSystem()->getDataManager(); }

int runningWave() {
    BattleDataManager* data = store();
    return data ? data->getRunningBattleDataIndex() : -1;
}

// The unit as the only target, or null when it cannot be hit.
RefArray* onlyTarget(unsigned number) {
    BattleDataManager* data = store();
    BattleCharacter* unit = data ? data->getUnitByNumber(number) : nullptr;
    if (!unit || !unit->isTargetEnable()) return nullptr;
    RefArray* targets = RefArray::create();
    targets->append(unit);
    return targets;
}

}  // namespace

RefArray* BattleTutoLogics::targetsForAction(BattleActionData* action, CharacterCommand* command) {
    BattleDataManager* data = store();
    BattleCharacter* actor = action && data ? data->getCharacterByNumber(action->getActionCharaNumber()) : nullptr;
    if (actor && actor->getCharacterType() == BattleCharacter::CHARACTER_TYPE_ENEMY) {
        RefArray* fixed = nullptr;
        int wave = runningWave();
        if (wave == kFixedTargetWave) {
            fixed = onlyTarget(kFixedTarget);
        } else if (wave == kScriptedWave) {
            long raw = BattleRandom::shared().nextRaw();
            // A raw draw of 10 gives 10 % 4 = 2, hence unit 3.
            fixed = onlyTarget(1 + static_cast<unsigned>(raw % kRandomTargets));
        }
        if (fixed) return fixed;
    }
    return BattleLogics::targetsForAction(action, command);
}

int BattleTutoLogics::calculateDamage(CharacterCommand* command, BattleCharacter* attacker,
                                      BattleCharacter* defender, bool critical) {
    int damage = BattleLogics::calculateDamage(command, attacker, defender, critical);
    if (!defender || runningWave() != kScriptedWave) return damage;
    int hp = defender->getHP();
    // With 500 HP, a hit of 800 becomes 499 and leaves 1 HP. At 1 HP this cap no longer applies,
    // so the next hit can kill an enemy.
    if (hp > 1 && damage >= hp) damage = hp - 1;
    // Takes effect for a unit already at 1 HP or less: at 1 HP, a hit of 800 becomes 0.
    if (defender->getCharacterType() == BattleCharacter::CHARACTER_TYPE_UNIT && damage >= hp) damage = std::max(0, hp - 1);
    return damage;
}
