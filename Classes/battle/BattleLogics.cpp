#include "battle/BattleLogics.h"

#include <algorithm>
#include <vector>

#include "battle/BattleActionData.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEnums.h"
#include "battle/BattleRandom.h"
#include "battle/BattleSystem.h"
#include "engine/core/RefArray.h"

namespace {

BattleDataManager* store() { return BattleSystem::sharedSystem()->getDataManager(); }

bool anyTargetable(engine::RefArray* characters) {
    for (engine::RefObject* o : engine::each(characters)) {
        auto* c = dynamic_cast<BattleCharacter*>(o);
        if (c && c->isTargetEnable()) return true;
    }
    return false;
}

}  // namespace

BattleLogics* BattleLogics::create() { return engine::createWith<BattleLogics>(); }

bool BattleLogics::isLoseOfUnits() {
    BattleDataManager* data = store();
    engine::RefArray* bench = data->getBenchWarmers();
    if (bench && !bench->empty()) return false;
    return !anyTargetable(data->getUnits());
}

bool BattleLogics::isLoseOfEnemies() {
    BattleDataManager* data = store();
    BattleCharacter* boss = data->getSpecialBossByStageIndex(data->getRunningBattleDataIndex());
    if (boss && !boss->isTargetEnable()) {
        data->killEnemyOfAll();
        return true;
    }
    return !anyTargetable(data->getEnemiesOfStage());
}

bool BattleLogics::judgeBattleEnd() { return isLoseOfEnemies() || isLoseOfUnits(); }

int BattleLogics::judgeResultOfPVP() { return 9; }

bool BattleLogics::judgeExecutable(BattleActionData* action) {
    if (!action) return false;
    if (action->isForcing()) return true;
    BattleCharacter* executor = store()->getCharacterByNumber(action->getActionCharaNumber());
    if (!executor || !executor->isTargetEnable()) return false;
    return !executor->isAddedAbnormalEffectOfATStop();
}

void BattleLogics::setExecutorResultsToActionData(BattleActionData*, BattleCharacter*) {}

void BattleLogics::setExecuteCommandsToActionData(BattleActionData*, BattleCharacter*) {}

void BattleLogics::applyExecutorResultsForBeforeAction(BattleActionData*) {}

void BattleLogics::setTargetsAndResultsToActionData(BattleActionData*, BattleCharacter*) {}

void BattleLogics::replaceActionDataIfNecessary(BattleActionData*, BattleCharacter*) {}

engine::RefArray* BattleLogics::sortObjectsByWait(engine::RefArray* characters) {
    std::vector<BattleCharacter*> sorted;
    for (engine::RefObject* o : engine::each(characters)) {
        if (auto* c = dynamic_cast<BattleCharacter*>(o)) sorted.push_back(c);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](BattleCharacter* a, BattleCharacter* b) { return a->getWait() < b->getWait(); });
    engine::RefArray* result = engine::RefArray::create();
    for (BattleCharacter* c : sorted) result->append(c);
    return result;
}

float BattleLogics::wait(float low, float high) { return BattleRandom::shared().between(low, high); }

int BattleLogics::calculateHPRecoveryByDropItem(int, BattleCharacter*) { return 0; }

float BattleLogics::calculateMPChargeByDropItem(int, BattleCharacter*) { return 0.0f; }
