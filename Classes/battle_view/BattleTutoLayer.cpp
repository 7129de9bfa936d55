/*
 * Wraps the ordinary battle root's frame step in two gates that drive the tutorial. Both look at
 * the battle's phase and the shared BattleTutoScene::_step, then pause the battle, end the
 * overlay's explanation, advance the step or start the boss's revival, while the base does the
 * battle work in between. They need the overlay attached by createFromCcbi() and do nothing once
 * it reports the tutorial ended. The first wave's opening and the revival phase have handlers of
 * their own here.
 */
#include "battle_view/BattleTutoLayer.h"

#include <initializer_list>

#include "app/framework/CcbiReader.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEnemy.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleLogics.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleTutoDataManager.h"
#include "battle_view/BattleTutoInfoLayer.h"
#include "battle_view/BattleTutoLayerManager.h"
#include "battle_view/BattleTutoScene.h"
#include "engine/platform/Log.h"

namespace {

bool isOneOf(int step, std::initializer_list<int> steps) {
    for (int s : steps) {
        if (s == step) return true;
    }
    return false;
}

// Step 18 holds until enemy 9's wait exceeds 200; exactly 200 is still too early.
constexpr unsigned kWaitingEnemy = 9;
constexpr float kWaitingEnemyWait = 200.0f;
constexpr unsigned kBoss = BattleTutoDataManager::kRevivedBoss;
constexpr unsigned kRaisedUnit = 2;

}  // namespace

BattleTutoLayer* BattleTutoLayer::create() { return engine::createWith<BattleTutoLayer>(); }

engine::Node* BattleTutoLayerLoader::createNode() { return BattleTutoLayer::create(); }

BattleTutoLayer* BattleTutoLayer::createFromCcbi() {
    auto* root = CcbiReader::readRoot<BattleTutoLayer>(kCcbiFile, kClassName, BattleTutoLayerLoader::loader());
    if (!root) {
        engine::Log::error(kClassName, std::string("cannot read ") + kCcbiFile);
        return nullptr;
    }
    BattleTutoInfoLayer* overlay = BattleTutoInfoLayer::createFromCcbi();
    if (!overlay) return nullptr;
    root->infoLayer_ = overlay;
    root->addChild(overlay);
    return root;
}

bool BattleTutoLayer::init() { return BattleLayer::init(); }

bool BattleTutoLayer::onAssignCCBMemberVariable(engine::RefObject* target, const std::string& name,
                                                engine::Node* node) {
    BattleLayer::onAssignCCBMemberVariable(target, name, node);
    return false;
}

void BattleTutoLayer::setupForInit() {
    BattleLayer::setupForInit();
    setVisible(false);
}

void BattleTutoLayer::setupForBattleStart() {
    setVisible(true);
    BattleLayer::setupForBattleStart();
    BattleStageLayer* stage = getStageLayer();
    // The raise is relative to the place left by the base's set-up, so it must come after it: a y
    // of 120 becomes 170.
    if (BattleCharacterLayer* unit = stage ? stage->getCharacterLayerByNo(kRaisedUnit) : nullptr) {
        engine::Vec2 place = unit->getDefaultPosition();
        unit->setDefaultPosition(engine::Vec2(place.x, place.y + kUnitTwoRaise));
    }
}

void BattleTutoLayer::updateStageInfoAfter() {
    if (BattleSystem* system = battle()) system->getLayerManager()->tutoStartMovieOfStageInfoToAfter();
}

// ===== Frame

void BattleTutoLayer::update(float dt) {
    BattleSystem* system = isRunning() ? battle() : nullptr;
    if (!system) {
        BattleLayer::update(dt);
        return;
    }
    // Holds a reference for the rest of the call, so the layer outlives the base step even if that
    // step drops it.
    engine::RetainGuard keep(this);
    gateBeforeFrame(system->getPhase());
    BattleLayer::update(dt);
    // The base step may change the battle or its phase, so the system is compared with the earlier
    // one and the phase is read afresh.
    if (battle() == system) gateAfterFrame(system->getPhase());
}

// Expects infoLayer_ to be set; gateBeforeFrame() checks that before it calls.
void BattleTutoLayer::tutoPauseAndEnd() {
    if (BattleSystem* system = battle()) system->tutoPause();
    infoLayer_->playAnimationEnd();
}

// Each case pairs a phase with the steps that wait in it, and other steps pass through untouched.
// Step 12, for example, does nothing in PHASE_BATTLE_RUN but is checked in
// PHASE_TUTO_BATTLE_PAUSE_RUN.
void BattleTutoLayer::gateBeforeFrame(int phase) {
    BattleSystem* system = battle();
    if (!system || !infoLayer_ || infoLayer_->isEnded()) return;
    const int step = BattleTutoScene::_step;
    BattleDataManager* data = system->getDataManager();
    switch (phase) {
        case BattleSystem::PHASE_BATTLE_RUN: {
            if (isOneOf(step, {3, 10, 14, 23, 31, 42, 56})) {
                tutoPauseAndEnd();
            } else if (step == 18) {
                BattleCharacter* enemy = data ? data->getEnemyByNumber(kWaitingEnemy) : nullptr;
                if (enemy && enemy->getWait() > kWaitingEnemyWait) tutoPauseAndEnd();
            } else if (step == 52) {
                // BattleTutoLogics can cap a killing hit so that 1 HP is left, which makes exactly
                // 1 HP the sign to stop.
                BattleCharacter* boss = data ? data->getEnemyByNumber(kBoss) : nullptr;
                if (boss && boss->getHP() == 1) tutoPauseAndEnd();
            }
            break;
        }
        case BattleSystem::PHASE_BATTLE_IN_ACTION_INIT:
            if (isOneOf(step, {9, 13, 17, 22, 26, 36})) infoLayer_->playAnimationEnd();
            break;
        case BattleSystem::PHASE_TUTO_BATTLE_PAUSE_RUN:
            if (isOneOf(step, {12, 16, 21, 24, 35})) {
                // With a manager of another class the cast gives null and the step stays where it
                // is.
                auto* layers = dynamic_cast<BattleTutoLayerManager*>(system->getLayerManager());
                if (layers && layers->isTutoSelectCommand(step)) infoLayer_->playAnimationEnd();
            } else if (step == 60) {
                if (!system->getLayerManager()->isPlayingDirections()) infoLayer_->nextStep();
            }
            break;
        case BattleSystem::PHASE_NEXT_STAGE:
            if (step == 27 || step == 37) tutoPauseAndEnd();
            break;
        default: break;
    }
}

void BattleTutoLayer::gateAfterFrame(int phase) {
    BattleSystem* system = battle();
    if (!system || !infoLayer_ || infoLayer_->isEnded()) return;
    if (phase != BattleSystem::PHASE_BATTLE_END || BattleTutoScene::_step != 55) return;
    BattleLayerManager* layers = system->getLayerManager();
    BattleDataManager* data = system->getDataManager();
    // The death effects must be over, the enemies beaten and the last stage reached; otherwise the
    // check is repeated after the next frame that is still in this phase.
    if (layers->isPlayingEnemyDead() || !system->getLogics()->isLoseOfEnemies() || !data->isLastStage()) return;
    // Changing the phase after the base step makes the next frame start in the revival, not in the
    // battle's end.
    system->changePhase(BattleSystem::PHASE_RESURRECTION_INIT);
    infoLayer_->playAnimationEnd();
}

// ===== Phase handlers

void BattleTutoLayer::updateStageInfoInit(float dt) {
    BattleSystem* system = battle();
    BattleDataManager* data = system ? system->getDataManager() : nullptr;
    if (!data || data->getRunningBattleDataIndex() != 0) {
        BattleLayer::updateStageInfoInit(dt);
        return;
    }
    system->getLayerManager()->tutoStartMovieOfStageInfo();
    if (infoLayer_) infoLayer_->playAnimationEnd();
}

void BattleTutoLayer::updateResurrection(float dt) {
    // The stage is ticked even on calls that return early, so it keeps moving while directions
    // play.
    tickStage(dt);
    BattleSystem* system = battle();
    if (!system || system->getLayerManager()->isPlayingDirections()) return;
    BattleStageLayer* stage = getStageLayer();
    // The boss is put back before the restart is requested; a missing boss does not hold the
    // restart up.
    if (BattleCharacterLayer* boss = stage ? stage->getCharacterLayerByNo(kBoss) : nullptr) boss->setupForEnteredStage();
    requestPhase(BattleSystem::PHASE_BATTLE_START_INIT);
}
