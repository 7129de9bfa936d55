#include "result/BattleGameOverLayerForCCB.h"

#include <cmath>

#include "app/framework/CcbiReader.h"
#include "battle/BattleEndMonitor.h"
#include "battle/BattleSystem.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/sched/Clock.h"
#include "engine/scenefile/TimelinePlayer.h"

namespace {

constexpr const char* kDecideSound = "sounds/web/se/dec.mp3";

double wallSeconds() { return std::floor(engine::Clock::nowSeconds()); }

}  // namespace

std::string BattleGameOverLayerForCCB::fileForBattle() {
    BattleSystem* system = BattleSystem::existingSystem();
    if (!system || !system->isPVP()) return kFile;
    BattleEndMonitor* monitor = system->getEndMonitor();
    return monitor && monitor->isFinishedTime() ? kPvPTimeUpFile : kPvPFile;
}

BattleGameOverLayerForCCB* BattleGameOverLayerForCCB::createFromCcbi() {
    const std::string file = fileForBattle();
    auto* layer =
        CcbiReader::readRoot<BattleGameOverLayerForCCB>(file, kClassName, BattleGameOverLayerForCCBLoader::loader());
    if (!layer) {
        engine::Log::error(kClassName, "no game-over overlay in " + file);
        return nullptr;
    }
    layer->setAnimationManager(engine::TimelinePlayer::of(layer));
    if (layer->getCcbAnimationManager()) layer->getCcbAnimationManager()->setDelegate(layer);
    return layer;
}

BattleGameOverLayerForCCB* BattleGameOverLayerForCCB::create() { return engine::createWith<BattleGameOverLayerForCCB>(); }

bool BattleGameOverLayerForCCB::init() {
    if (!VQLayer::init()) return false;
    tapGuard_ = PressGuard(&wallSeconds);
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

BattleGameOverLayerForCCB::~BattleGameOverLayerForCCB() { detachFromAnimationManager(); }

void BattleGameOverLayerForCCB::completedAnimationSequenceNamed(const std::string& name) {
    if (name == "Default Timeline" || name == "Default Timeline2") completed_ = true;
}

void BattleGameOverLayerForCCB::setAnimationManager(engine::TimelinePlayer* manager) { animationManager_ = manager; }

void BattleGameOverLayerForCCB::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addTargetedHandler(this, TOUCH_PRIORITY, true);
}

bool BattleGameOverLayerForCCB::onTouchBegan(engine::Touch*) { return true; }

void BattleGameOverLayerForCCB::onTouchEnded(engine::Touch*) {
    if (!completed_ || !tapGuard_.accept()) return;
    setTouchEnabled(false);
    detachFromAnimationManager();
    BattleSystem* system = BattleSystem::existingSystem();
    if (!system) return;
    system->soundEffectPlayWithDelayAndFilepath(0.0f, kDecideSound);
    system->changePhase(BattleSystem::PHASE_GOTO_WEB);
}

void BattleGameOverLayerForCCB::detachFromAnimationManager() {
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
    animationManager_.reset();
}
