/*
 * Gives battle records one access point to battle-wide data and rules, with neutral answers when
 * no battle system is installed. Callers go through current(), which picks the installed object or
 * a static default. Several defaults are built on the virtual getters, so an implementation that
 * overrides only getStageData() or getRunningBattleData() also changes the answers derived from
 * them.
 */
#include "battle/BattleSystemServices.h"

#include "app/data/VQFileUtils.h"
#include "battle/BattleBossConfig.h"
#include "battle/BattleRandom.h"
#include "battle/BattleStageData.h"

namespace {
BattleSystemServices* g_installed = nullptr;
}  // namespace

BattleSystemServices& BattleSystemServices::current() {
    static BattleSystemServices defaults;
    return g_installed ? *g_installed : defaults;
}

// Only the pointer is stored, so the installer must pass null before its object dies, or current()
// would return a dangling reference.
void BattleSystemServices::install(BattleSystemServices* services) { g_installed = services; }

std::string BattleSystemServices::getSaveDirPath() { return VQFileUtils::writablePathForUser(); }

BattleStageData* BattleSystemServices::getStageData() { return nullptr; }

engine::RefArray* BattleSystemServices::getUnits() { return nullptr; }

BattleData* BattleSystemServices::getRunningBattleData() { return nullptr; }

// Index 0 is also the answer without a stage, so it doesn't prove that a battle is running.
int BattleSystemServices::getRunningBattleDataIndex() {
    BattleStageData* stage = getStageData();
    return stage ? stage->getStageIndex() : 0;
}

engine::RefArray* BattleSystemServices::getCommandsMasterDataByCharacter(BattleCharacter*) { return nullptr; }

CharacterCommand* BattleSystemServices::getCommandMasterDataByID(int) { return nullptr; }

int BattleSystemServices::getCountMaxOfForcingCommand() {
    BattleStageData* stage = getStageData();
    // Narrower than isPVP(): a BATTLE_TYPE_PVP_SYSTEM stage counts as PVP there but gets 10 here,
    // as does a missing stage.
    return stage && stage->getBattleType() == BattleStageData::BATTLE_TYPE_PVP ? 20 : 10;
}

void BattleSystemServices::setNeedChangeUnitPhase(bool) {}

bool BattleSystemServices::isPVP() {
    BattleStageData* stage = getStageData();
    if (!stage) return false;
    int type = stage->getBattleType();
    return type == BattleStageData::BATTLE_TYPE_PVP || type == BattleStageData::BATTLE_TYPE_PVP_SYSTEM;
}

// Unlike the constant defaults around it, this one draws from the shared battle random source.
float BattleSystemServices::wait(float low, float high) { return BattleRandom::shared().between(low, high); }

int BattleSystemServices::calculateHPRecoveryByDropItem(int, BattleCharacter*) { return 0; }

float BattleSystemServices::calculateMPChargeByDropItem(int, BattleCharacter*) { return 0.0f; }

double BattleSystemServices::getTotalProgressWait() { return 0.0; }

void BattleSystemServices::setTotalProgressWait(double) {}

float BattleSystemServices::getElapsedTimeTotal() { return 0.0f; }

void BattleSystemServices::setElapsedTimeTotal(float) {}

float BattleSystemServices::getCurrentWait() { return 0.0f; }

float BattleSystemServices::getRemainingTimeInSeconds() { return 0.0f; }

bool BattleSystemServices::isEndMonitorOfWave(const BattleData* wave) {
    // The null test matters because the default running wave is null too, and two nulls would
    // otherwise compare equal.
    return wave && wave == getRunningBattleData();
}

void BattleSystemServices::setupCharacterIDList(int) {}

BattleBossConfig* BattleSystemServices::createBossConfig(int bossId) {
    BattleBossConfig* config = BattleBossConfig::create();
    if (config) config->setup(bossId);
    return config;
}
