/*
 * Adapts the battle data store to the tutorial. Stage start copies the character files and
 * prepares the motion cache before it sets up each character for the current
 * BattleTutoScene::_step, then clears what the wave before left behind. setTutoLastAttack
 * rearranges the waits for the scripted final turn.
 */
#include "battle_view/BattleTutoDataManager.h"

#include "app/data/ResourcesManager.h"
#include "app/data/SkeletonCache.h"
#include "battle/BattleCombo.h"
#include "battle/BattleStageData.h"
#include "battle/BattleUnit.h"
#include "battle_view/BattleTutoScene.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"

using engine::RefArray;
using engine::RefDict;
using engine::RefObject;

namespace {
constexpr float kLastAttackWait = 200.0f;
}

void BattleTutoDataManager::initWithClearData() {}

void BattleTutoDataManager::settingBattleDataObjectsFromLoadData() {
    initWithJSON();
    saveAll();
}

void BattleTutoDataManager::setupStageStart() {
    copyCharacterAtlasFiles();
    copyCharacterMotionFiles();
    if (SkeletonCache* cache = ResourcesManager::sharedManager()->getMotionResources()) cache->setupForStageStart();
    for (RefObject* o : *getAllCharactersOfStage()) {
        static_cast<BattleCharacter*>(o)->setupTutoBattleStart(BattleTutoScene::_step);
    }
    getComboData()->resetHit();
    getStageData()->setEnteredStageByEnemies(false);
    forgetFailedTransformationsOfEnemies();
}

void BattleTutoDataManager::setupUnitsWithData(RefArray* data) {
    RefArray* units = getUnits();
    units->removeAll();
    unsigned number = 0;
    for (RefObject* o : engine::each(data)) {
        auto* entry = dynamic_cast<RefDict*>(o);
        if (!entry) continue;
        if (number == PARTY_SIZE_MAX) break;
        // The number is used up before the unit is made, so a failed creation leaves a gap, such
        // as units 1 and 3. An entry that is no dictionary uses up no number.
        BattleUnit* unit = BattleUnit::createWithCharacterNumber(++number);
        if (!unit) continue;
        unit->setupWithData(entry);
        unit->setupTutoByAfterSetup();
        units->append(unit);
    }
}

bool BattleTutoDataManager::resurrection() { return resurrectionByCharacterNumber(kRevivedBoss); }

bool BattleTutoDataManager::resurrectionByCharacterNumber(unsigned number) {
    BattleCharacter* character = getCharacterByNumber(number);
    if (!character) return false;
    character->resurrection();
    return true;
}

void BattleTutoDataManager::setTutoLastAttack() {
    for (RefObject* o : engine::each(getUnitsByAlive())) static_cast<BattleCharacter*>(o)->setWait(kLastAttackWait);
    for (RefObject* o : engine::each(getEnemiesOfStage())) static_cast<BattleCharacter*>(o)->setWait(kLastAttackWait);
    // Has to follow the loops: if unit 1 is alive it was given the long wait there too, and this
    // puts it back to 0 so that it acts ahead of the others.
    if (BattleCharacter* first = getUnitByNumber(1)) {
        first->chargeMP(first->getMPMAX());
        first->setWait(0.0f);
    }
}
