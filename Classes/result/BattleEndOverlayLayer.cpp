/*
 * Handles the tap and the choice of scene file for both ends of a battle. init takes the touches,
 * a subclass raises completed_ from its timeline callback, and onTouchEnded then hands the running
 * BattleSystem to the subclass through tapTaken.
 */
#include "result/BattleEndOverlayLayer.h"

#include <cmath>

#include "battle/BattleEndMonitor.h"
#include "battle/BattleSystem.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sched/Clock.h"

namespace {

double wallSeconds() { return std::floor(engine::Clock::nowSeconds()); }

}  // namespace

bool BattleEndOverlayLayer::init() {
    if (!VQLayer::init()) return false;
    tapGuard_ = PressGuard(&wallSeconds);
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

BattleEndOverlayLayer::~BattleEndOverlayLayer() { detachFromAnimationManager(); }

std::string BattleEndOverlayLayer::fileForBattle(const char* quest, const char* versus, const char* versusTimeUp) {
    BattleSystem* system = BattleSystem::existingSystem();
    if (!system || !system->isPVP()) return quest;
    BattleEndMonitor* monitor = system->getEndMonitor();
    return monitor && monitor->isFinishedTime() ? versusTimeUp : versus;
}

void BattleEndOverlayLayer::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addTargetedHandler(this, TOUCH_PRIORITY, true);
}

bool BattleEndOverlayLayer::onTouchBegan(engine::Touch*) { return true; }

void BattleEndOverlayLayer::onTouchEnded(engine::Touch*) {
    // A tap before completion stops at the first test, so it never reaches the guard and cannot
    // use up the accepted tap.
    if (!completed_ || !tapGuard_.accept()) return;
    // The clear may leave its parent on this tap.
    engine::RefPtr<BattleEndOverlayLayer> keep(this);
    setTouchEnabled(false);
    detachFromAnimationManager();
    if (BattleSystem* system = BattleSystem::existingSystem()) tapTaken(system);
}

void BattleEndOverlayLayer::detachFromAnimationManager() {
    // The delegate is a plain pointer to this layer, so it is cleared before the layer goes; a
    // delegate set by someone else since then is left alone.
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
    animationManager_.reset();
}
