#include "battle/BattleLayerManager.h"

#include <algorithm>

#include "battle/BattleDataManager.h"
#include "battle/BattleLayerViews.h"
#include "battle/BattleSystem.h"
#include "engine/core/RefDict.h"

BattleLayerManager* BattleLayerManager::create() { return engine::createWith<BattleLayerManager>(); }

void BattleLayerManager::addPlayingDirectionKey(const std::string& key) { playingKeys_.push_back(key); }

void BattleLayerManager::receiveDirectionFinishFromLayer(engine::RefObject*, const std::string& key,
                                                         const std::string&) {
    auto it = std::find(playingKeys_.begin(), playingKeys_.end(), key);
    if (it != playingKeys_.end()) playingKeys_.erase(it);
}

void BattleLayerManager::playDirectionsOnLayer(engine::RefDict* playData) {
    playingKeys_.clear();
    if (!playData) return;
    engine::RetainGuard keep(playData);
    for (const auto& entry : *playData) {
        const std::string& key = entry.first;
        if (key == "serif_character" || key == "cutin_character") continue;
        if (key == "Transform") {
            if (auto* transform = dynamic_cast<engine::RefDict*>(entry.second)) {
                BattleSystem::sharedSystem()->getDataManager()->transformCharacter(transform);
            }
            continue;
        }
        if (views_) views_->playDirectionEntry(key, entry.second);
    }
}

void BattleLayerManager::setupForBeforeAction() {
    if (views_) views_->setupForBeforeAction();
}

void BattleLayerManager::setupForBeforePlay() {
    playingKeys_.clear();
    if (views_) views_->setupForBeforePlay();
}

void BattleLayerManager::setupForAfterPlay() {
    if (views_) views_->setupForAfterPlay();
}

void BattleLayerManager::setupForAfterAction() {
    if (views_) views_->setupForAfterAction();
}

void BattleLayerManager::completedEnterStageByUnits() {
    if (views_) views_->completedEnterStageByUnits();
}

void BattleLayerManager::completedEnterStageByEnemies() {
    if (views_) views_->completedEnterStageByEnemies();
}

bool BattleLayerManager::isFinishedEnterBattleStatusLayers() const {
    return !views_ || views_->isFinishedEnterBattleStatusLayers();
}

bool BattleLayerManager::isFinishedPartyStatusEffects() const {
    return !views_ || views_->isFinishedPartyStatusEffects();
}

bool BattleLayerManager::isPlayingStageInfoCCB() const { return views_ && views_->isPlayingStageInfoCCB(); }

bool BattleLayerManager::isPlayingEnemyDead() const { return views_ && views_->isPlayingEnemyDead(); }

bool BattleLayerManager::isFinishRunAction() const { return !views_ || views_->isFinishRunAction(); }

void BattleLayerManager::transformedCharacterLayer(unsigned number) {
    if (views_) views_->transformedCharacterLayer(number);
}

void BattleLayerManager::updateUnitStatusLayer(unsigned number) {
    if (views_) views_->updateUnitStatusLayer(number);
}

void BattleLayerManager::updateSelectedCommandOfCharacter(unsigned number) {
    if (views_) views_->updateSelectedCommandOfCharacter(number);
}

void BattleLayerManager::applyFinishActionResultsOnLayer(engine::RefArray* results, unsigned executor) {
    if (views_) views_->applyFinishActionResultsOnLayer(results, executor);
}

void BattleLayerManager::updateHPLayersOfCharacter(unsigned number, int change) {
    if (views_) views_->updateHPLayersOfCharacter(number, change);
}

void BattleLayerManager::receiveMotionFinishFromResurrection() {
    if (views_) views_->receiveMotionFinishFromResurrection();
}

void BattleLayerManager::removeLayers() {
    if (views_) views_->removeLayers();
}
