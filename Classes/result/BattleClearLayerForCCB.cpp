#include "result/BattleClearLayerForCCB.h"

#include <cmath>

#include "app/framework/CcbiReader.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "engine/gfx/ParticleEmitter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/sched/Clock.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace {

constexpr const char* kDecideSound = "sounds/web/se/dec.mp3";

double wallSeconds() { return std::floor(engine::Clock::nowSeconds()); }

}  // namespace

std::string BattleClearLayerForCCB::fileForBattle() {
    BattleSystem* system = BattleSystem::existingSystem();
    if (!system || !system->isPVP()) return kFile;
    BattleEndMonitor* monitor = system->getEndMonitor();
    return monitor && monitor->isFinishedTime() ? kPvPTimeUpFile : kPvPFile;
}

BattleClearLayerForCCB* BattleClearLayerForCCB::createFromCcbi() {
    const std::string file = fileForBattle();
    auto* layer = CcbiReader::readRoot<BattleClearLayerForCCB>(file, kClassName, BattleClearLayerForCCBLoader::loader());
    if (!layer) {
        engine::Log::error(kClassName, "no clear overlay in " + file);
        return nullptr;
    }
    layer->setAnimationManager(engine::TimelinePlayer::of(layer));
    if (layer->getCcbAnimationManager()) layer->getCcbAnimationManager()->setDelegate(layer);
    return layer;
}

BattleClearLayerForCCB* BattleClearLayerForCCB::create() { return engine::createWith<BattleClearLayerForCCB>(); }

bool BattleClearLayerForCCB::init() {
    if (!VQLayer::init()) return false;
    tapGuard_ = PressGuard(&wallSeconds);
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

BattleClearLayerForCCB::~BattleClearLayerForCCB() { detachFromAnimationManager(); }

bool BattleClearLayerForCCB::onAssignCCBMemberVariable(engine::RefObject*, const std::string&, engine::Node*) {
    return false;
}

void BattleClearLayerForCCB::completedAnimationSequenceNamed(const std::string& name) {
    if (name != "Default Timeline copy" && name != "Default Timeline2") return;
    completed_ = true;
    resetParticleByChildren();
}

void BattleClearLayerForCCB::setAnimationManager(engine::TimelinePlayer* manager) { animationManager_ = manager; }

void BattleClearLayerForCCB::resetParticleByChildren() {
    for (engine::Node* child : getChildren()) {
        if (engine::ParticleEmitter::isEmitter(child)) static_cast<engine::ParticleEmitter*>(child)->resetSystem();
    }
}

void BattleClearLayerForCCB::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addTargetedHandler(this, TOUCH_PRIORITY, true);
}

bool BattleClearLayerForCCB::onTouchBegan(engine::Touch*) { return true; }

void BattleClearLayerForCCB::onTouchEnded(engine::Touch*) {
    if (!completed_ || !tapGuard_.accept()) return;
    setTouchEnabled(false);
    detachFromAnimationManager();
    BattleSystem* system = BattleSystem::existingSystem();
    if (!system) return;
    BattleStageData* stage = system->getDataManager() ? system->getDataManager()->getStageData() : nullptr;
    if (stage && stage->isSetBattleAfterEffect()) {
        system->changePhase(BattleSystem::PHASE_BATTLE_AFTER_EFFECT_INIT);
        removeFromParent(true);
        return;
    }
    system->soundEffectPlayWithDelayAndFilepath(0.0f, kDecideSound);
    system->changePhase(BattleSystem::PHASE_GOTO_WEB);
}

void BattleClearLayerForCCB::detachFromAnimationManager() {
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
    animationManager_.reset();
}
