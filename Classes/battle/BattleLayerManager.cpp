/*
 * Passes the model's requests on to the battle views and tells the model whether it still has to
 * wait for them. A view's key enters playing_ through addPlayingDirectionKey and leaves it through
 * receiveDirectionFinishFromLayer, and isPlayingDirections holds the battle while an entry
 * remains. A new step begins with sweepKeys, which moves entries that have a sender to swept_, so
 * that a late report is not taken for a key of the new step. The sub-layers are fetched through
 * root_ on each call and tested for null, because the root layer can withdraw its registration at
 * any time.
 */
#include "battle/BattleLayerManager.h"

#include <algorithm>

#include "battle/BattleATViews.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerViews.h"
#include "battle/BattlePartyStatusViews.h"
#include "battle/BattleStageInfoViews.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "engine/core/Guard.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/node/Node.h"
#include "engine/platform/Log.h"
#include "engine/sched/Clock.h"

namespace {

// Swept entries waiting for a report that may never come are kept only this many.
constexpr size_t kSweptLimit = 256;
#ifdef VQ_DEV_TOOLS
constexpr double kLongPendingSeconds = 10.0;
#endif

// Wraps the times as {"actions": {name: seconds}}, the form in which the movie methods below hand
// them to the views. A moment that is not listed is absent from the dictionary, not zero.
engine::RefDict* movieTimes(std::initializer_list<std::pair<const char*, float>> times) {
    engine::RefDict* actions = engine::RefDict::create();
    for (const auto& t : times) actions->set(t.first, engine::FloatValue::create(t.second));
    engine::RefDict* movie = engine::RefDict::create();
    movie->set("actions", actions);
    return movie;
}

}  // namespace

BattleLayerManager* BattleLayerManager::create() { return engine::createWith<BattleLayerManager>(); }

BattleLayerManager::~BattleLayerManager() {
    playing_.clear();
    swept_.clear();
}

// ===== Layers

BattleStageViews* BattleLayerManager::getStageLayer() const { return root_ ? root_->getStageLayer() : nullptr; }
BattleATViews* BattleLayerManager::getATLayer() const { return root_ ? root_->getATLayer() : nullptr; }
BattlePartyStatusViews* BattleLayerManager::getPartyStatusLayer() const {
    return root_ ? root_->getPartyStatusLayer() : nullptr;
}
BattleStageInfoViews* BattleLayerManager::getStageInfoLayer() const {
    return root_ ? root_->getStageInfoLayer() : nullptr;
}

// ===== Playing keys

void BattleLayerManager::addPlayingDirectionKey(const std::string& key, engine::RefObject* sender) {
    // Appended even if an equal key is already there, because two views playing the same key each
    // send their own report. The sender is stored as a bare address, so the entry does not keep
    // the view alive.
    playing_.push_back({key, sender, engine::Clock::nowSeconds(), false});
}

void BattleLayerManager::receiveDirectionFinishFromLayer(engine::RefObject* sender, const std::string& key,
                                                         const std::string&) {
    if (sender) {
        auto own = [&](const Entry& e) { return e.sender == sender && e.key == key; };
        auto it = std::find_if(playing_.begin(), playing_.end(), own);
        if (it != playing_.end()) {
            playing_.erase(it);
            return;
        }
        // Example: view A adds key "k", a new step sweeps it, and view B adds "k" too. A's late
        // report finds its entry here and is used up, so B's "k" stays in playing_ and the battle
        // goes on waiting for B.
        auto swept = std::find_if(swept_.begin(), swept_.end(), own);
        if (swept != swept_.end()) {
            // Its entry belonged to an earlier step; the running step's keys stay.
            swept_.erase(swept);
            return;
        }
    }
    // Reached with a null sender, or with one that has no entry under this key in either list. The
    // key alone then decides.
    removeFinishedDirectionKey(key);
}

void BattleLayerManager::removeFinishedDirectionKey(const std::string& key) {
    // Takes at most one entry, the oldest equal one, so a key added twice has to be reported
    // twice.
    auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Entry& e) { return e.key == key; });
    if (it != playing_.end()) playing_.erase(it);
}

void BattleLayerManager::sweepKeys() {
    for (const Entry& e : playing_) {
        // An entry without a sender is dropped for good, since a later report could not be matched
        // to it.
        if (e.sender) swept_.push_back(e);
    }
    // The oldest entries go first: of 300, the first 44 are erased and the latest 256 stay.
    if (swept_.size() > kSweptLimit) swept_.erase(swept_.begin(), swept_.end() - kSweptLimit);
    playing_.clear();
}

void BattleLayerManager::resetPlayingDirectionKeys() { sweepKeys(); }

bool BattleLayerManager::isPlayingDirections() const {
#ifdef VQ_DEV_TOOLS
    double now = engine::Clock::nowSeconds();
    for (const Entry& e : playing_) {
        if (!e.reported && now - e.since > kLongPendingSeconds) {
            // The flag is mutable so that this const query can log a stuck entry once instead of
            // on each poll. Logging changes nothing in the answer: the entry still counts as
            // playing.
            e.reported = true;
            engine::Log::error("BattleLayerManager", "direction key \"" + e.key + "\" pending over 10 s");
        }
    }
#endif
    return !playing_.empty();
}

std::vector<std::string> BattleLayerManager::getPlayingDirectionKeys() const {
    std::vector<std::string> keys;
    for (const Entry& e : playing_) keys.push_back(e.key);
    return keys;
}

// ===== Directions

void BattleLayerManager::playDirectionsOnLayer(engine::RefDict* playData) {
    // Swept before anything is played, because the layers add their keys during the calls below
    // and those must survive. It also comes before the null test, so a null playData still ends
    // the previous step.
    sweepKeys();
    if (!playData) return;
    // Holds the dictionary for the whole loop, as the calls made from it could otherwise release
    // it while it is being iterated.
    engine::RetainGuard keep(playData);
    BattleStageViews* stage = getStageLayer();
    for (const auto& entry : *playData) {
        const std::string& key = entry.first;
        // Null when the value is not an array, as with the dictionary that "Transform" carries.
        auto* list = dynamic_cast<engine::RefArray*>(entry.second);
        // Handled before the stage test because it changes the data store and needs no view. With
        // the test first, a battle without a stage layer would lose the transformation.
        if (key == "Transform") {
            auto* transform = dynamic_cast<engine::RefDict*>(entry.second);
            BattleSystem* system = BattleSystem::existingSystem();
            if (system) system->getDataManager()->transformCharacter(transform);
            continue;
        }
        // From here on the entries are purely visual, so without a stage they are skipped. A key
        // that matches none of the names below is ignored.
        if (!stage) continue;
        if (key == "executor_motions" || key == "target_motions") {
            stage->playCharacterMotions(list);
        } else if (key == "damage_data") {
            stage->playDamageEffect(list);
        } else if (key == "combo_data") {
            stage->playComboCountsEffect(list);
        } else if (key == "hp_drop_data" || key == "mp_drop_data") {
            stage->playDropEffect(list);
        } else if (key == "effect_data") {
            stage->playEffects(list);
        }
    }
}

void BattleLayerManager::setupForBeforeAction() {
    if (BattleStageViews* stage = getStageLayer()) stage->setupForBeforeAction();
    if (BattlePartyStatusViews* status = getPartyStatusLayer()) status->setupForBeforeAction();
}

void BattleLayerManager::setupForBeforePlay() {
    // Sweeping comes first so that a key added by a layer during its own setup belongs to the new
    // step.
    sweepKeys();
    if (BattleStageViews* stage = getStageLayer()) stage->setupForBeforePlay();
    if (BattleATViews* bar = getATLayer()) bar->setupForBeforePlay();
}

void BattleLayerManager::setupForAfterPlay() {
    if (BattleStageViews* stage = getStageLayer()) stage->setupForAfterPlay();
    if (BattleATViews* bar = getATLayer()) bar->setupForAfterPlay();
}

void BattleLayerManager::setupForAfterAction() {
    if (BattleStageViews* stage = getStageLayer()) stage->setupForAfterAction();
}

// The stage, the party status and the active-time bar receive the same wave index in one call, so
// that they do not show different waves.
void BattleLayerManager::setupForEnemiesByStageNum(int waveIndex) {
    if (BattleStageViews* stage = getStageLayer()) stage->setupForEnemiesByStageNum(waveIndex);
    if (BattlePartyStatusViews* status = getPartyStatusLayer()) status->updateSetupStage(waveIndex);
    if (BattleATViews* bar = getATLayer()) bar->updateSetupStage(waveIndex);
}

void BattleLayerManager::setupForBeforeResurrection() {
    if (BattleStageViews* stage = getStageLayer()) stage->setupForBeforeResurrection();
    if (BattlePartyStatusViews* status = getPartyStatusLayer()) status->setupForResurrection();
    if (BattleATViews* bar = getATLayer()) bar->setupResurrection();
}

void BattleLayerManager::receiveMotionFinishFromResurrection() {
    BattleSystem* system = BattleSystem::existingSystem();
    // A motion that ends in another phase, or after the battle system has gone, must not trigger
    // the cleanup after a resurrection.
    if (system && system->getPhase() == BattleSystem::PHASE_RESURRECTION) setupForAfterResurrection();
}

void BattleLayerManager::setupForAfterResurrection() {
    if (BattleStageViews* stage = getStageLayer()) stage->setupForAfterResurrection();
}

// ===== HUD

void BattleLayerManager::updateHPLayersOfCharacter(unsigned number, int hp) {
    if (BattleStageViews* stage = getStageLayer()) stage->updateHPOfCharacterLayer(number, static_cast<float>(hp));
    if (BattlePartyStatusViews* status = getPartyStatusLayer()) status->updateHPLayers(number, hp);
}

bool BattleLayerManager::updateUnitStatusLayer(unsigned number) {
    // The answer depends on the number alone: a unit's number gives true even when there is no
    // status layer to update.
    if (!BattleCharacter::isUnitNumber(number)) return false;
    if (BattlePartyStatusViews* status = getPartyStatusLayer()) status->updateUnitStatusLayer(number);
    return true;
}

// Refreshes each target with its own result and then the executor once, without a result. An enemy
// executor is turned away by the number test in updateUnitStatusLayer.
void BattleLayerManager::applyFinishActionResultsOnLayer(engine::RefArray* results, unsigned executor) {
    for (engine::RefObject* o : engine::each(results)) {
        if (auto* result = dynamic_cast<BattleActionResultData*>(o)) updateCharacterLayers(result);
    }
    updateUnitStatusLayer(executor);
}

void BattleLayerManager::updateCharacterLayers(BattleActionResultData* result) {
    BattleSystem* system = BattleSystem::existingSystem();
    if (!result || !system) return;
    BattleCharacter* target = system->getDataManager()->getCharacterByNumber(result->getTargetNumber());
    // Enemy targets stop here, since the status layer is updated for party units only.
    if (!target || target->getCharacterType() != BattleCharacter::CHARACTER_TYPE_UNIT) return;
    if (BattlePartyStatusViews* status = getPartyStatusLayer()) {
        status->updateUnitStatusLayer(result->getTargetNumber(), result);
    }
}

void BattleLayerManager::resetCommandOfUnitStatusLayer(unsigned number) {
    if (!BattleCharacter::isUnitNumber(number)) return;
    if (BattlePartyStatusViews* status = getPartyStatusLayer()) status->resetCommandOfUnitStatusLayer(number);
}

void BattleLayerManager::updateSelectedCommandOfCharacter(unsigned number) {
    if (BattlePartyStatusViews* status = getPartyStatusLayer()) status->updateSelectedCommandOfCharacter(number);
}

void BattleLayerManager::transformedCharacterLayer(unsigned number) {
    if (BattleStageViews* stage = getStageLayer()) stage->transformedCharacterLayer(number);
}

// ===== What the model waits for

void BattleLayerManager::completedEnterStageByUnits() {
    if (BattleStageViews* stage = getStageLayer()) stage->completedEnterStageByUnits();
}

void BattleLayerManager::completedEnterStageByEnemies() {
    if (BattleStageViews* stage = getStageLayer()) stage->completedEnterStageByEnemies();
}

// The "finished" queries answer true and the "playing" queries false when their layer is missing.
// Both mean that the battle may go on; the opposite default would make it wait for a view that
// does not exist.
bool BattleLayerManager::isFinishedEnterBattleStatusLayers() const {
    BattlePartyStatusViews* status = getPartyStatusLayer();
    return !status || status->isFinishedEnterBattleStatusLayers();
}

bool BattleLayerManager::isFinishedPartyStatusEffects() const {
    BattleStageViews* stage = getStageLayer();
    return !stage || stage->isFinishedPartyStatusEffects();
}

bool BattleLayerManager::isPlayingStageInfoCCB() const {
    BattleStageInfoViews* info = getStageInfoLayer();
    return info && info->isPlayingCCB();
}

bool BattleLayerManager::isPlayingEnemyDead() const {
    BattleStageViews* stage = getStageLayer();
    return stage && stage->isPlayingEnemyDead();
}

bool BattleLayerManager::isFinishRunAction() const {
    BattleStageViews* stage = getStageLayer();
    return !stage || stage->isFinishRunAction();
}

// ===== Stage-information movies

void BattleLayerManager::startMovieOfStageInfo() {
    // The numbers are staggered: the movie's "end" is at 3.5, the stage gets 3.6 and 3.8, and the
    // end message has an interval of 4.0. Whoever lengthens the movie has to move the later ones
    // as well.
    engine::RefDict* movie = movieTimes({{"start", 0.0f},
                                         {"wait_stage_view", 0.5f},
                                         {"enemy_view_start", 3.0f},
                                         {"enemy_mini", 3.15f},
                                         {"enemy_normal", 3.23f},
                                         {"enemy_view_effect_end", 3.28f},
                                         {"end", 3.5f}});
    BattleStageInfoViews* info = getStageInfoLayer();
    BattleStageViews* stage = getStageLayer();
    if (info) info->moveStageStart(movie);
    if (stage) {
        stage->moveStageStart(3.8f);
        stage->moveStageStartToUnit(3.6f);
    }
    if (info) info->sendMessageByMoveStageEndWithInterval(4.0f);
    if (BattleSystem* system = BattleSystem::existingSystem()) system->soundEffectPlayWithDelayAndMappingNo(0.0f, 1220, 3.0f);
}

void BattleLayerManager::startMovieOfPVPStageInfo() {
    if (BattleStageInfoViews* info = getStageInfoLayer()) info->moveStageStart(nullptr);
}

// First half of the tutorial's divided opening. It asks for no end message and puts the enemy
// view's start out of reach, so tutoStartMovieOfStageInfoToAfter has to be called for the opening
// to finish.
void BattleLayerManager::tutoStartMovieOfStageInfo() {
    // Never reached: the tutorial script moves the banner on itself.
    engine::RefDict* movie =
        movieTimes({{"start", 0.0f}, {"wait_stage_view", 0.0f}, {"enemy_view_start", 2147483648.0f}});
    if (BattleStageViews* stage = getStageLayer()) {
        stage->moveStageStart(0.0f);
        stage->moveStageStartToUnit(movie);
    }
    if (BattleSystem* system = BattleSystem::existingSystem()) {
        system->soundEffectPlayWithDelayAndMappingNo(0.0f, 1220, 2147483648.0f);
    }
}

void BattleLayerManager::tutoStartMovieOfStageInfoToAfter() {
    // These are the times of startMovieOfStageInfo from its enemy view onward, less 3.0 seconds:
    // 3.15 becomes 0.15 and 3.5 becomes 0.5. A change to one list belongs in the other too.
    engine::RefDict* movie = movieTimes({{"start", 0.0f},
                                         {"enemy_view_start", 0.0f},
                                         {"enemy_mini", 0.15f},
                                         {"enemy_normal", 0.23f},
                                         {"enemy_view_effect_end", 0.28f},
                                         {"end", 0.5f}});
    if (BattleStageInfoViews* info = getStageInfoLayer()) info->sendMessageByMoveStageEndWithInterval(movie);
    if (BattleStageViews* stage = getStageLayer()) {
        stage->moveStageStart(0.5f);
        stage->moveStageStartToUnit(movie);
    }
    if (BattleSystem* system = BattleSystem::existingSystem()) system->soundEffectStopLoop();
}

// ===== Effect base layer

void BattleLayerManager::addChildToEffectBaseLayer(engine::Node* node) {
    BattleStageViews* stage = getStageLayer();
    engine::Node* base = stage ? stage->getEffectBaseLayer() : nullptr;
    // Without a base layer the node is not attached anywhere, and the caller is not told.
    if (base && node) base->addChild(node);
}

engine::Node* BattleLayerManager::getChildFromEffectBaseLayer(int tag) const {
    BattleStageViews* stage = getStageLayer();
    engine::Node* base = stage ? stage->getEffectBaseLayer() : nullptr;
    // Null stands both for a missing base layer and for a tag that no child has.
    return base ? base->getChildByTag(tag) : nullptr;
}

void BattleLayerManager::removeChildToEffectBaseLayer(int tag) {
    BattleStageViews* stage = getStageLayer();
    engine::Node* base = stage ? stage->getEffectBaseLayer() : nullptr;
    if (base) base->removeChildByTag(tag);
}

void BattleLayerManager::removeLayers() {
    // root_ stays set afterwards. It changes only through setBattleLayer, so later calls still go
    // to the root layer and must cope with null sub-layers.
    if (root_) root_->removeLayers();
}
