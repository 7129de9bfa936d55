/*
 * Loads a wave's limits from its data and the saved progress, then advances them along two
 * separate paths: update() drives seconds, while updateAT() refreshes the turn count from the boss
 * and subtracts the clock's wait. endBattleToForce() reads the results and only requests a phase
 * change, so it relies on updateAT() having been fed first. setupStageStart() must run for each
 * wave, since it replaces the limits left by the previous one.
 */
#include "battle/BattleEndMonitor.h"

#include <cmath>

#include "app/data/NumberText.h"
#include "app/widgets/TimeCounter.h"
#include "battle/ATManager.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleData.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"

BattleEndMonitor* BattleEndMonitor::create() { return engine::createWith<BattleEndMonitor>(); }

bool BattleEndMonitor::init() {
    updateEnabled_ = false;
    initTimeCounter();
    return timeCounter_ != nullptr;
}

void BattleEndMonitor::initTimeCounter() { timeCounter_ = TimeCounter::create(); }

void BattleEndMonitor::update(float dt) {
    if (!updateEnabled_) return;
    if (timeCounter_) timeCounter_->update(dt);
    // The wave set-up does not reset this total, so it keeps adding up from one wave to the next.
    elapsedTimeTotal_ += dt;
}

void BattleEndMonitor::setupStageStart() {
    BattleDataManager* data = BattleSystem::sharedSystem()->getDataManager();
    BattleData* wave = data->getRunningBattleData();
    // Without a running wave, all limits and the monitored index stay as they were.
    if (!wave) return;
    monitoredWaveIndex_ = data->getRunningBattleDataIndex();
    BattleCharacter* boss = data->getSpecialBossByStageIndex(data->getRunningBattleDataIndex());
    // A wave without a special boss has no turn limit: the previous wave's boss is gone.
    if (boss) {
        startMonitorOfTurn(boss, wave->getBattleEndTurn());
    } else {
        clearMonitorOfTurn();
    }
    startMonitorOfWait(ATManager::AGILITY_SYSTEM, static_cast<float>(wave->getBattleEndWait()),
                       static_cast<float>(wave->getBattleEndWaitSave()));
    // This must come before setupForPvP(), which looks at whether the counter is already enabled.
    startMonitorOfTimer(wave->getBattleEndTime(), wave->getBattleEndTimeSave());
    setupForPvP();
}

void BattleEndMonitor::setupForPvP() {
    BattleSystem* system = BattleSystem::sharedSystem();
    if (!system->isPVP()) return;
    BattleData* wave = system->getDataManager()->getRunningBattleData();
    // An enabled counter is left alone, so a limit set by the wave takes precedence over the PvP
    // one.
    if (!wave || isLimitTimeEnable()) return;
    // Only an unset saved time starts the full limit; a saved time that has run out
    // (0 or less) resumes as run out.
    float saved = wave->getBattleEndTimeSave();
    if (saved == TimeCounter::TIME_INVALID) {
        saved = PVP_TIME_LIMIT;
    } else if (saved <= 0.0f) {
        saved = 0.0f;
    }
    startMonitorOfTimer(PVP_TIME_LIMIT, saved);
}

void BattleEndMonitor::startMonitorOfTurn(BattleCharacter* character, int limit) {
    if (!character) return;
    limitTurn_ = limit;
    monitoringCharacterNumber_ = static_cast<int>(character->getCharacterNumber());
    resetTurn();
}

void BattleEndMonitor::clearMonitorOfTurn() {
    limitTurn_ = 0;
    monitoringCharacterNumber_ = -1;
    resetTurn();
}

void BattleEndMonitor::startMonitorOfWait(float speed, float limit, float saved) {
    updateSpeedOfWait_ = speed;
    limitWait_ = limit;
    // A saved wait of 0 counts as saved and resumes as run out; only a negative value starts the
    // full limit.
    if (saved >= 0.0f) {
        currentWait_ = saved;
    } else {
        resetWait();
    }
}

void BattleEndMonitor::startMonitorOfTimer(float limit, float saved) {
    if (!timeCounter_) return;
    float start = saved;
    // With a limit of 600, a saved 700 starts at 600 and a saved 250 at 250.
    if (saved == TimeCounter::TIME_INVALID || saved > limit) start = limit;
    timeCounter_->start(limit, start);
}

BattleCharacter* BattleEndMonitor::monitoredCharacter() const {
    // The lookup takes an unsigned number, so the -1 for "nobody" must be caught before it is
    // converted.
    if (monitoringCharacterNumber_ < 0) return nullptr;
    return BattleSystem::sharedSystem()->getDataManager()->getCharacterByNumber(monitoringCharacterNumber_);
}

void BattleEndMonitor::updateAT(float) {
    BattleCharacter* boss = monitoredCharacter();
    // While the boss cannot be targeted, the count keeps its last value.
    if (boss && boss->isTargetEnable()) currentTurn_ = boss->getElapsedTurn();
    if (limitWait_ > 0.0f) currentWait_ -= calcurateElapsedWait();
}

float BattleEndMonitor::calcurateElapsedWait() const {
    return BattleSystem::sharedSystem()->getATManager()->getCurrentProgressWait();
}

bool BattleEndMonitor::endBattleToForce() {
    BattleSystem* system = BattleSystem::sharedSystem();
    if (isReachedTurn()) {
        BattleCharacter* boss = monitoredCharacter();
        // Reaching the turn limit is not enough: the battle ends by turn only once the boss is
        // queued to act. Until then the wait and time limits below are still checked.
        if (boss && boss->isTargetEnable() && boss->getATStatus() == BattleCharacter::AT_STATUS_QUEUED) {
            system->changePhase(BattleSystem::PHASE_BATTLE_END_BY_TURN);
            return true;
        }
    }
    if (isFinishedWait()) {
        system->changePhase(BattleSystem::PHASE_BATTLE_END_BY_WAIT);
        return true;
    }
    if (isFinishedTime()) {
        system->changePhase(BattleSystem::PHASE_BATTLE_END_BY_TIME);
        return true;
    }
    return false;
}

bool BattleEndMonitor::isFinishedWait() const {
    return isLimitWaitEnable() && currentWait_ <= limitWait_ && currentWait_ <= 0.0f;
}

bool BattleEndMonitor::isLimitTimeEnable() const { return timeCounter_ && timeCounter_->isEnabled(); }

bool BattleEndMonitor::isFinishedTime() const { return timeCounter_ && timeCounter_->isFinished(); }

float BattleEndMonitor::getParcentageOfRemainingWait() const {
    if (isFinishedWait() || !isLimitWaitEnable() || currentWait_ <= 0.0f) return 0.0f;
    return currentWait_ / limitWait_ * 100.0f;
}

int BattleEndMonitor::getCountOfRemainingWait() const {
    float percentage = getParcentageOfRemainingWait();
    if (percentage <= 0.0f) return 0;
    // With a limit of 200 and 45 left, 22.5 percent becomes 2.25 and shows as 3, so the countdown
    // stays at 1 until the wait is used up.
    return NumberText::saturateToInt(NumberText::truncateToInt64(std::ceil(percentage * 0.1f)));
}

float BattleEndMonitor::getRemainingTimeInSeconds() const {
    if (!timeCounter_) return TimeCounter::TIME_INVALID;
    // Rounding up shows 0.2 seconds left as 1.
    return std::ceil(timeCounter_->getSecNow());
}
