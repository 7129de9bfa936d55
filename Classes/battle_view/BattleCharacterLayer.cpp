/*
 * Runs one battle figure on the stage: it turns battle state and stage events into motions on a
 * skeleton layer and reports their end back to them. Motions pass through playMotion, changeMotion
 * and adoptMotion, which leave the current one in motion_. The per-frame update compares the
 * skeleton's animation with currentMotionName_ to finish a motion that is waited for. enabled_
 * gates touches and idling, and dying or leaving the battle clears it. init must run first, then
 * setupWithCharacter, because much of the rest reads character_ and the sub-layers.
 */
#include "battle_view/BattleCharacterLayer.h"

#include "app/data/DataConverter.h"
#include "app/data/ResourcesManager.h"
#include "battle/BattleATViews.h"
#include "battle/BattleBossConfig.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleRandom.h"
#include "battle/BattleStageData.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle_view/BattleAddedEffectsLayer.h"
#include "battle_view/BattleCharacterDropItemLayer.h"
#include "battle_view/BattleCharacterMotion.h"
#include "battle_view/BattleCharacterMotionCreator.h"
#include "battle_view/BattleCCBEffect.h"
#include "battle_view/BattleDirectionCreators.h"
#include "battle_view/BattleLayerEffect.h"
#include "battle_view/MotionID.h"
#include "battle_view/SpectrumGenerator.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Eased.h"
#include "engine/action/Fade.h"
#include "engine/action/Loop.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Rotate.h"
#include "engine/action/Scale.h"
#include "engine/action/Sequence.h"
#include "engine/core/Values.h"
#include "engine/gfx/FrameCache.h"
#include "engine/gfx/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonNode.h"

using engine::RefDict;
using engine::Vec2;

namespace {

// Stored in currentMotionName_ when no motion is waited for, so finishByAnimationEnd finds no
// animation of that name to finish.
const char* const kNoMotion = "no_motion";
// With the touch rectangle's offsets, a layer parked here covers x -160 to -40 and y -210 to -90
// in its parent, wholly on the negative side.
const Vec2 kOffStage(-100, -200);

// playIdlingMotion(data, force) does not clear the wait flag itself, so the request not to wait
// travels in this dictionary. Without withDelay the "Delay" key is absent rather than zero.
RefDict* idleData(float delay, bool withDelay) {
    RefDict* data = RefDict::create();
    data->set("WaitFinish", engine::BoolValue::create(false));
    if (withDelay) data->set("Delay", engine::FloatValue::create(delay));
    return data;
}

engine::Sprite* markSprite(const char* frame) {
    return engine::Sprite::createWithSpriteFrameName(ResourcesManager::makeSpriteFrameName("images/battle_pack", frame));
}

}  // namespace

// In a destructor the virtual removeAddedEffectLayers resolves to this class's version, so a
// subclass override does not run here.
BattleCharacterLayer::~BattleCharacterLayer() {
    removeAddedEffectLayers();
    spectrumGenerator_ = nullptr;
    addedSTEffectsLayer_ = nullptr;
    targetMark_ = nullptr;
    infoLayer_ = nullptr;
    // The atlas is disposed explicitly, as in setMotionAtlas; clearing the pointer would only drop
    // this layer's reference.
    if (motionAtlas_) motionAtlas_->dispose();
    motionAtlas_ = nullptr;
    motion_ = nullptr;
    skeletonLayer_ = nullptr;
    dropItemLayer_ = nullptr;
}

// Both init calls below are virtual, so a subclass can replace either step. Touches are not
// swallowed, which leaves them available to other handlers.
bool BattleCharacterLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    setTouchPriority(0);
    setSwallowsTouches(false);
    initSpectrumGenerator();
    initSubLayers();
    return true;
}

// Looked up at each call and null when there is no battle system, so a caller has to test the
// result.
BattleLayerManager* BattleCharacterLayer::layerManager() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getLayerManager() : nullptr;
}

// ----- Set-up

void BattleCharacterLayer::initSpectrumGenerator() {
    spectrumGenerator_ = SpectrumGenerator::createWithUpdateInterval(2);
    spectrumEnable_ = false;
}

void BattleCharacterLayer::initSubLayers() {
    // The frames have to be loaded before markSprite looks up the target mark by frame name.
    ResourcesManager::addSpriteFrameCacheWithFile(nullptr, "battle_pack.plist");
    setContentSize(engine::Size(120, 120));
    setAnchorPoint(Vec2(0, 0));
    setIgnoresAnchorPointForPosition(false);

    skeletonLayer_ = engine::Layer::create();
    skeletonLayer_->setVisible(false);
    skeletonLayer_->setIgnoresAnchorPointForPosition(false);
    // Anchored at its bottom middle, the 120 wide layer spans x -60 to 60 around this node's
    // origin. adoptMotion puts the skeleton at x 60 inside it, which is x 0 here, in line with the
    // touch rectangle.
    skeletonLayer_->setAnchorPoint(Vec2(0.5f, 0));
    skeletonLayer_->setContentSize(engine::Size(120, 120));
    skeletonLayer_->setPosition(Vec2(0, 0));
    addChild(skeletonLayer_.get());

    targetMark_ = markSprite("target_red.png");
    // An empty sprite stands in when the frame is not found, so addChild and the later mark code
    // still have a node.
    if (!targetMark_) targetMark_ = engine::Sprite::create();
    targetMark_->setPosition(Vec2(0, 0));
    addChild(targetMark_.get());

    dropItemLayer_ = BattleCharacterDropItemLayer::create();
    addChild(dropItemLayer_.get(), kDropItemZOrder);

    infoLayer_ = engine::Layer::create();
    infoLayer_->setContentSize(engine::Size(120, 120));
    infoLayer_->setPosition(getPosition());
    infoLayer_->setAnchorPoint(Vec2(0, 0));
    infoLayer_->setIgnoresAnchorPointForPosition(false);
    // Without a battle layer or a stage the info layer stays unattached, kept alive only by
    // infoLayer_.
    BattleLayerManager* manager = layerManager();
    BattleStageViews* stage = manager && manager->getBattleLayer() ? manager->getStageLayer() : nullptr;
    if (engine::Node* infoHolder = stage ? stage->getCharacterInfoLayer() : nullptr) infoHolder->addChild(infoLayer_.get());
}

void BattleCharacterLayer::setupWithCharacter(BattleCharacter* character) {
    setVisible(true);
    // Only a character standing on the field gets an enabled layer; a null one or one in another
    // position status leaves it disabled.
    enabled_ = character && character->getPositionStatus() == BattleCharacter::POSITION_STATUS_FIELD;
    // The argument means shown, so false hides the skeleton until a later setHide(true).
    setHide(false);
    setInfoDisplay(false);
    character_ = character;
    targetNumber_ = character ? character->getCharacterNumber() : 0;
    setupDataWithCharacter(character ? character->getCharacterData() : nullptr);
    // The mark was made red in initSubLayers; a unit switches it to the blue frame.
    if (character && character->isUnit() && targetMark_) {
        targetMark_->setDisplayFrame(engine::FrameCache::shared().frameByName(
            ResourcesManager::makeSpriteFrameName("images/battle_pack", "target_blue.png")));
    }
    // getCenterPosition reads character_, so the mark can be placed only after the new character
    // has been stored.
    if (targetMark_) {
        targetMark_->setPosition(Vec2(0, getCenterPosition().y));
        targetMark_->setVisible(false);
    }
    setupInfoLayer();
    initHPLayers(infoLayer_.get(), character);
    setupHPLayers(character);
    if (character && !character->isUnit()) {
        initAddedSTEffectsLayer(infoLayer_.get());
        setupAddedSTEffectsLayer(character);
    }
    if (dropItemLayer_) dropItemLayer_->setCharacterNumber(targetNumber_);
    setupDebugOverlays();
}

// The info layer hangs on another node and does not follow this one, so it has to be moved
// separately.
void BattleCharacterLayer::setDefaultPosition(const Vec2& position) {
    defaultPosition_ = position;
    setPosition(position);
    setupInfoLayer();
}

// Uses the default position, not the current one, so the HP display stays at the slot while the
// figure moves about.
void BattleCharacterLayer::setupInfoLayer() {
    if (!infoLayer_) return;
    infoLayer_->setPosition(defaultPosition_);
    infoLayer_->setAnchorPoint(Vec2(0, 0));
    infoLayer_->setIgnoresAnchorPointForPosition(false);
}

void BattleCharacterLayer::setDefaultZOrder(int z) {
    defaultZOrder_ = z;
    setLocalZOrder(z);
}

// Builds on the target's default order, not its current one, so temporary raises do not add up. A
// target with default 30 puts this layer at 40 until resetZOrder.
void BattleCharacterLayer::setZOrderByTarget(BattleCharacterLayer* target) {
    if (target) setLocalZOrder(target->getDefaultZOrder() + 10);
}

void BattleCharacterLayer::resetZOrder() { setLocalZOrder(defaultZOrder_); }

// True shows and false hides, the reverse of how a call reads. Only the skeleton layer is
// switched; the target mark and the drops are separate children.
void BattleCharacterLayer::setHide(bool shown) {
    shown_ = shown;
    if (skeletonLayer_) skeletonLayer_->setVisible(shown);
}

void BattleCharacterLayer::setInfoDisplay(bool shown) {
    if (infoLayer_) infoLayer_->setVisible(shown);
}

bool BattleCharacterLayer::isAlive() const { return character_ && character_->isAlive(); }

// The height grows with the character's size: size 1.5 gives y 60, and a move value of 2 lifts
// that to 80. Without character data the height is 40.
Vec2 BattleCharacterLayer::getCenterPosition() const {
    Character* data = character_ ? character_->getCharacterData() : nullptr;
    if (!data) return Vec2(0, 40);
    float y = 40.0f * data->getSize();
    if (data->getMove() == 2) y += 20.0f;
    return Vec2(0, y);
}

void BattleCharacterLayer::setMotionAtlas(engine::SkeletonAtlas* atlas) {
    // Setting the same atlas again must return here, or the atlas about to be kept would be
    // disposed.
    if (motionAtlas_ == atlas) return;
    if (motionAtlas_) motionAtlas_->dispose();
    motionAtlas_ = atlas;
}

// ----- Motions

bool BattleCharacterLayer::playMotion(BattleCharacterMotion* motion) {
    if (!motion) return false;
    // Stored before the motion executes. A waited motion keeps its name here until
    // finishByAnimationEnd sees the animation of that name complete.
    currentMotionName_ = motion->getActionName();
    if (!changeMotion(motion)) return false;
    // A motion nobody waits for gives up its name, so the end of its animation does not lead to
    // finish().
    if (!motion->getWaitFinish()) currentMotionName_ = kNoMotion;
    return true;
}

// Forces the motion to be unwaited whatever its setup chose. The current name is replaced only
// after changeMotion succeeds, so a refused motion leaves it alone.
bool BattleCharacterLayer::playMotionForNotNotice(BattleCharacterMotion* motion) {
    if (!motion) return false;
    motion->setWaitFinish(false);
    if (!changeMotion(motion)) return false;
    currentMotionName_ = kNoMotion;
    return true;
}

bool BattleCharacterLayer::changeMotion(BattleCharacterMotion* motion) {
    if (!motion) return false;
    // If executing the motion leads to another one being adopted, motion_ lets go of this one; the
    // extra reference keeps it alive until execute returns.
    engine::RefPtr<BattleCharacterMotion> keep(motion);
    adoptMotion(motion);
    motion->execute(skeletonLayer_.get());
    return true;
}

// The previous motion is only released here; being told it was cancelled happens in
// stopAllMotionActions. Without a character the scale is 1.
void BattleCharacterLayer::adoptMotion(BattleCharacterMotion* motion) {
    motion_ = motion;
    motion->setSkeletonPosition(Vec2(skeletonLayer_->getContentSize().width * 0.5f, 0));
    const float s = character_ ? character_->getSizeRate() : 1.0f;
    motion->setSkeletonScale(Vec2(s, s));
}

BattleCharacterMotion* BattleCharacterLayer::createMotion(int id, RefDict* data, bool wait) {
    BattleCharacterMotion* motion = BattleCharacterMotionCreator::createByID(id);
    if (!motion) return nullptr;
    motion->setup(this, nullptr, data);
    // Applied after setup, so it overrides what the data asked for. With wait true, the flag stays
    // as setup left it.
    if (!wait) motion->setWaitFinish(false);
    return motion;
}

// An added abnormal state wins over the status, and the status over the character's ordinary idle.
// MOTION_ID_IDLING from the first two means they have nothing special to show, so the next one is
// asked.
int BattleCharacterLayer::getMotionIDOfIdling() {
    const int abnormal = BattleCharacterMotionCreator::getMotionIDOfAddedAbnormal(character_);
    if (abnormal != MOTION_ID_IDLING) return abnormal;
    const int status = BattleCharacterMotionCreator::getMotionIDOfStatus(character_);
    if (status != MOTION_ID_IDLING) return status;
    return BattleCharacterMotionCreator::getMotionIDOfIdling(character_);
}

void BattleCharacterLayer::playIdlingMotion() { playIdlingMotion(idleData(0, false), false); }

void BattleCharacterLayer::playIdlingMotion(RefDict* data, bool force) {
    if (!enabled_) return;
    const int id = getMotionIDOfIdling();
    // Without force, a current motion that already has the chosen id is left running: the new data
    // with its delay is dropped and the z-order is not reset.
    if (motion_ && !force && motion_->getID() == id) return;
    BattleCharacterMotion* motion = BattleCharacterMotionCreator::createByID(id);
    if (!motion) return;
    motion->setup(this, nullptr, data);
    playMotion(motion);
    resetZOrder();
}

// Replays the idle when a command is chosen, but only while the character charges in the running
// battle. It goes straight to playMotion, so an idle with the same id starts again.
bool BattleCharacterLayer::selectedCommand() {
    if (!character_ || !motion_) return false;
    BattleSystem* system = BattleSystem::existingSystem();
    if (!system || system->getPhase() != BattleSystem::PHASE_BATTLE_RUN) return false;
    if (character_->getATStatus() != BattleCharacter::AT_STATUS_CHARGING) return false;
    const int playing = motion_->getID();
    // Other motions, such as an abnormal state's pose or an action, are not interrupted.
    if (playing != MOTION_ID_IDLING && playing != MOTION_ID_IDLING_ATTACK && playing != MOTION_ID_IDLING_MAGIC) {
        return false;
    }
    return playMotion(createMotion(getMotionIDOfIdling(), nullptr, false));
}

// Both motions are played within this call, so motion_ is already the idle one on return; its
// later start is asked for only through "Delay" in its data.
void BattleCharacterLayer::playDashAndIdling(float delay) {
    if (!enabled_ || !isAlive()) return;
    playMotion(createMotion(MOTION_ID_DASH, nullptr, false));
    RefDict* data = RefDict::create();
    data->set("Delay", engine::FloatValue::create(delay));
    playMotion(createMotion(getMotionIDOfIdling(), data, false));
}

// Plays the plain idle directly, without looking at the character's state. The steps are written
// out because the atlas flag is set before setup, which createMotion leaves no room for.
void BattleCharacterLayer::initMotion() {
    BattleCharacterMotion* motion = BattleCharacterMotionCreator::createByID(MOTION_ID_IDLING);
    motion->setUpdateAtlasForce(true);
    motion->setup(this, nullptr, nullptr);
    motion->setWaitFinish(false);
    playMotion(motion);
}

void BattleCharacterLayer::playWinMotion() {
    // A repeated call while the win motion is current must not restart it.
    if (motion_ && motion_->getID() == MOTION_ID_WIN) return;
    playMotion(createMotion(MOTION_ID_WIN, nullptr, false));
    startWinAnimation();
}

// ----- Stage events

void BattleCharacterLayer::enterBattle() {
    // Brings the layer back from the place where dropoutBattle parks it. enabled_ and the shown
    // flag are not changed here.
    setPosition(defaultPosition_);
    playMotion(createMotion(MOTION_ID_ENTRY, RefDict::create(), false));
}

void BattleCharacterLayer::playEnterStageMotion(RefDict* data) {
    // An entry already current, such as the unwaited one from enterBattle, is not replaced by this
    // waited one.
    if (motion_ && motion_->getID() == MOTION_ID_ENTRY) return;
    playMotion(createMotion(MOTION_ID_ENTRY, data, true));
}

void BattleCharacterLayer::setupForEnteredStage() { setupForEnteredStage(0); }

// A delay of 0 still writes the "Delay" key, unlike playIdlingMotion(). The boss effects are then
// made, or removed when the character is no special boss.
void BattleCharacterLayer::setupForEnteredStage(float delay) {
    playIdlingMotion(idleData(delay, true), false);
    setupSpecialBoss();
}

void BattleCharacterLayer::dropoutBattle() {
    enabled_ = false;
    setHide(false);
    setPosition(kOffStage);
}

void BattleCharacterLayer::setupForBattleStart() { setupHPLayers(character_); }

// This also drops a win motion still pending from setupForClearWithDuration, since that wait is an
// action of this layer. motion_ stays set after being cancelled, so later id comparisons still see
// it.
void BattleCharacterLayer::stopAllMotionActions() {
    stopAllActions();
    if (skeletonLayer_) skeletonLayer_->stopAllActions();
    if (motion_) motion_->cancelled();
}

void BattleCharacterLayer::setupForAfterAction() {
    stopAllMotionActions();
    // Drawn for every living character, enabled or not, so the stream stays in step.
    if (!isAlive()) return;
    // The idle's delay varies from figure to figure: a draw of 0.5 gives 0.15 seconds. Whether the
    // layer is enabled is tested only inside playIdlingMotion, after the draw.
    const float d = BattleRandom::shared().uniform() * 0.3f;
    playIdlingMotion(idleData(d, true), false);
}

void BattleCharacterLayer::transformed() {
    setupHPLayers(character_);
    if (BattleLayerManager* manager = layerManager()) manager->updateHPLayersOfCharacter(targetNumber_, 0);
}

void BattleCharacterLayer::setupForStageWin() {
    if (!enabled_ || !isAlive()) return;
    playMotion(createMotion(MOTION_ID_WIN, nullptr, true));
}

void BattleCharacterLayer::setupForClearWithDuration(float seconds) {
    // These conditions are tested now, not when the delay ends; by then only playClearWinMotion's
    // own test applies. isAlive also guarantees that character_ is not null.
    if (!enabled_ || !isAlive() || character_->getPositionStatus() != BattleCharacter::POSITION_STATUS_FIELD) return;
    runAction(engine::Sequence::create(
        {engine::Delay::create(seconds), engine::CallBack::create(this, &BattleCharacterLayer::playClearWinMotion)}));
}

void BattleCharacterLayer::playClearWinMotion() {
    if (!motion_ || motion_->getID() == MOTION_ID_CLEAR_WIN) return;
    playMotion(createMotion(MOTION_ID_CLEAR_WIN, nullptr, false));
    startWinAnimation();
}

// Does nothing on a layer that has had no motion yet, or while the death motion is current, so the
// icon and effect steps below do not repeat.
void BattleCharacterLayer::playDeadMotion() {
    if (!motion_ || motion_->getID() == MOTION_ID_DEAD) return;
    // Stays true through playResurrectionMotion; setPlayedDeadAction is what clears it.
    playedDeadAction_ = true;
    playMotion(createMotion(MOTION_ID_DEAD, nullptr, false));
    startDeadAnimation();
    // From here touches and idle motions are refused until the layer is enabled again, as
    // playResurrectionMotion does.
    enabled_ = false;
    setInfoDisplay(false);
    BattleLayerManager* manager = layerManager();
    if (BattleATViews* bar = manager ? manager->getATLayer() : nullptr) bar->playIconMotion(targetNumber_, MOTION_ID_AT_DEAD);
    playDeadActionOfAddedEffectLayers();
}

void BattleCharacterLayer::playResurrectionMotion() {
    enabled_ = true;
    playMotion(createMotion(MOTION_ID_RESURRECTION, nullptr, true));
    startResurrectionAnimation();
    setInfoDisplay(true);
}

void BattleCharacterLayer::setupForBeforeResurrection() {
    // On the field the figure is made visible and put back at its slot before the motion starts.
    // In any other position status it is hidden and parked off the stage, and in both cases the HP
    // display is set up again.
    if (character_ && character_->getPositionStatus() == BattleCharacter::POSITION_STATUS_FIELD) {
        enabled_ = true;
        setHide(true);
        setPosition(defaultPosition_);
        playResurrectionMotion();
    } else {
        enabled_ = false;
        setHide(false);
        setPosition(kOffStage);
    }
    setupHPLayers(character_);
}

// Looks at this node's own actions, including a pending wait from setupForClearWithDuration, but
// not at those of the skeleton layer.
bool BattleCharacterLayer::isFinishRunAction() { return numberOfRunningActions() == 0; }

// ----- Drops (the HP display and damage numbers are in BattleCharacterLayerInfo.cpp)

void BattleCharacterLayer::playDropEffect(RefDict* data) {
    if (dropItemLayer_) dropItemLayer_->addDropDataWithPlay(data);
}

// A missing drop layer counts as finished, so code waiting for the drops is not held up.
bool BattleCharacterLayer::isFinishDropItems() { return !dropItemLayer_ || dropItemLayer_->isFinishedDropAction(); }

void BattleCharacterLayer::collectDropItems() {
    if (dropItemLayer_) dropItemLayer_->collectDropItems();
}

// ----- Per frame

void BattleCharacterLayer::update(float) {
    updateTargetMark();
    if (addedSTEffectsLayer_ && character_) updateAddedSTEffectsLayer(character_);
    updateDebugOverlays();
    // finishByAnimationEnd uses the skeleton node without testing it, so this check has to come
    // first.
    if (motion_ && motion_->getSkeletonNode()) {
        updateSpectrumGenerator();
        finishByAnimationEnd();
    }
}

// Only track 0 is looked at, and a looping animation never counts as ended.
void BattleCharacterLayer::finishByAnimationEnd() {
    const engine::SkeletonTrackEntry* entry = motion_->getSkeletonNode()->getCurrent(0);
    if (!entry || entry->loop || !entry->isComplete() || entry->animation.empty()) return;
    // Passes only for the motion being waited for; with "no_motion" stored, a completed animation
    // is ignored.
    if (entry->animation != currentMotionName_) return;
    // Cleared before finish(), so the next frame does not finish the motion again, and a name set
    // by a motion started from finish() is not overwritten.
    currentMotionName_ = kNoMotion;
    // Timed and moving motions finish on their own.
    if (motion_->getDuration() <= 0 && !motion_->finishesOnMovement()) motion_->finish();
}

void BattleCharacterLayer::updateSpectrumGenerator() {
    if (!spectrumEnable_ || !spectrumGenerator_) return;
    engine::Sprite* sprite = spectrumGenerator_->updateAndCreateSpectrum(skeletonLayer_.get());
    // The generator returns a picture only on some updates; null means no afterimage this time.
    if (!sprite) return;
    BattleLayerManager* manager = layerManager();
    BattleStageViews* stage = manager ? manager->getStageLayer() : nullptr;
    engine::Node* stageNode = stage ? stage->getStageNode() : nullptr;
    if (!stageNode) return;
    // The picture takes over the skeleton layer's anchoring so that it lines up with the figure.
    // It goes on the stage node, one step behind this layer, and so stays where it was left while
    // the figure moves on.
    sprite->setAnchorPoint(skeletonLayer_->getAnchorPoint());
    sprite->setIgnoresAnchorPointForPosition(skeletonLayer_->ignoresAnchorPointForPosition());
    sprite->setPosition(getPosition());
    stageNode->addChild(sprite, getLocalZOrder() - 1);
    sprite->runAction(engine::Sequence::create({engine::Fade::createOut(0.5f), engine::RemoveSelf::create()}));
}

void BattleCharacterLayer::updateTargetMark() {
    if (!targetMark_) return;
    const bool targeting = character_ && character_->isTargeting();
    // The tagged action doubles as the record that the mark is showing, so the branches below act
    // only when targeting starts or stops.
    engine::Action* running = targetMark_->getActionByTag(kTargetMarkActionTag);
    if (targeting && !running) {
        targetMark_->setVisible(true);
        // One cycle takes 7.6 seconds: 2.0 turning, 0.2 shrinking, 0.2 resting, 0.2 growing back
        // and 5.0 waiting.
        auto* cycle = engine::Sequence::create(
            {engine::Eased::create(engine::Rotate::createTo(2.0f, 720.0f), engine::Easing::backOut()),
             engine::Scale::createTo(0.2f, 0.9f), engine::Delay::create(0.2f), engine::Scale::createTo(0.2f, 1.0f),
             engine::Delay::create(5.0f)});
        engine::Action* loop = engine::Loop::create(cycle);
        loop->setTag(kTargetMarkActionTag);
        targetMark_->runAction(loop);
    } else if (!targeting && running) {
        targetMark_->setVisible(false);
        targetMark_->stopActionByTag(kTargetMarkActionTag);
    }
}

// ----- Touches

void BattleCharacterLayer::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addTargetedHandler(this, 0, false);
}

// The position is not tested here, only on release, so a finger put down elsewhere and lifted over
// the figure still chooses it.
bool BattleCharacterLayer::onTouchBegan(engine::Touch*) {
    return enabled_ && character_ && character_->isTargetEnable();
}

void BattleCharacterLayer::onTouchEnded(engine::Touch* touch) {
    const Vec2 point = convertTouchToNodeSpace(touch);
    // In layer coordinates the rectangle runs from x -60 to 60 and y -10 to 110: a release at (0,
    // 50) counts, one at (70, 50) does not.
    if (!getTouchRect().containsPoint(point)) return;
    BattleSystem* system = BattleSystem::existingSystem();
    if (!system || !character_) return;
    const int phase = system->getPhase();
    // The phase is tested at release, so a touch begun in one of these phases and ended outside
    // them chooses nothing.
    if (phase != BattleSystem::PHASE_BATTLE_RUN && phase != BattleSystem::PHASE_BATTLE_IN_ACTION_RUN) return;
    if (character_->isUnit()) {
        system->getDataManager()->setTargetingUnit(targetNumber_);
    } else {
        system->getDataManager()->setTargetingEnemy(targetNumber_);
    }
    system->soundEffectPlayWithDelayAndFilepath(0, "sounds/app/se/enemy_select.mp3");
}

// ----- Special boss effect layers

void BattleCharacterLayer::setupSpecialBoss() {
    if (!character_) return;
    if (character_->isSpecialBoss()) {
        setupSpecialBossEffectLayers();
    } else {
        removeAddedEffectLayers();
    }
}

void BattleCharacterLayer::setupSpecialBossEffectLayers() {
    BattleSystem* system = BattleSystem::existingSystem();
    BattleDataManager* store = system ? system->getDataManager() : nullptr;
    BattleStageData* stage = store ? store->getStageData() : nullptr;
    // When the current stage index has no special boss, this returns before the removal below and
    // existing effects stay.
    if (!stage || !stage->getSpecialBossByStageIndex(stage->getStageIndex())) return;
    // The old effects go first, so repeated set-up does not stack a second set on the figure.
    removeAddedEffectLayers();
    if (!character_ || !character_->isSpecialBoss()) return;
    frontEffects_ = engine::RefArray::create();
    backEffects_ = engine::RefArray::create();
    BattleBossConfig* config = character_->getBossConfig();
    if (!config) return;
    const int base = skeletonLayer_->getLocalZOrder();
    struct Side {
        engine::RefArray* list;
        engine::RefArray* into;
        int z;
    };
    // With the skeleton layer at order 0, front effects get 100, above the drops at 64, and back
    // effects get -100.
    const Side sides[] = {{config->getAddCCBsOfFrontEffect(), frontEffects_.get(), base + 100},
                          {config->getAddCCBsOfBackEffect(), backEffects_.get(), base - 100}};
    for (const Side& side : sides) {
        for (engine::RefObject* o : engine::each(side.list)) {
            // An entry that is not a dictionary becomes null in the cast, yields no effect and is
            // skipped.
            BattleLayerEffect* effect = createAndExecuteSpecialBossEffectLayer(dynamic_cast<RefDict*>(o), character_);
            if (!effect) continue;
            effect->setLocalZOrder(side.z);
            side.into->append(effect);
        }
    }
}

BattleLayerEffect* BattleCharacterLayer::createAndExecuteSpecialBossEffectLayer(RefDict* data,
                                                                                 BattleCharacter* character) {
    if (!data) return nullptr;
    const int number = character ? static_cast<int>(character->getCharacterNumber()) : 0;
    // The numbers are written into the dictionary passed in, here the boss config's own entry, and
    // before setup receives it. The boss is both executor and target.
    data->set("executor_number", engine::IntValue::create(number));
    data->set("target_number", engine::IntValue::create(number));
    BattleLayerEffect* effect =
        BattleDirectionCreators::current().createEffectByName(DataConverter::toString(data->get("Name")));
    if (!effect) return nullptr;
    effect->setup(data);
    effect->setWaitFinish(false);
    // The effect is neither waited for nor removed when it finishes; it remains until
    // removeAddedEffectLayers takes it off.
    effect->setFinishedRemoveFlag(false);
    effect->execute(this);
    return effect;
}

engine::RefArray* BattleCharacterLayer::getAllAddedEffectLayers() {
    const size_t front = frontEffects_ ? frontEffects_->count() : 0;
    const size_t back = backEffects_ ? backEffects_->count() : 0;
    if (front == 0 && back == 0) return nullptr;
    // A fresh list, so callers can loop over it without touching the two member lists. Either of
    // those may be null here, which each() has to treat as empty.
    engine::RefArray* all = engine::RefArray::create();
    for (engine::RefObject* o : engine::each(frontEffects_.get())) all->append(o);
    for (engine::RefObject* o : engine::each(backEffects_.get())) all->append(o);
    return all;
}

void BattleCharacterLayer::fadeOneEffect(engine::RefObject* o, int mode) {
    if (auto* effect = dynamic_cast<BattleLayerEffect*>(o)) {
        // Only the opacity changes; a faded-out effect stays attached and listed and can be faded
        // in again.
        effect->runAction(engine::Fade::createTo(0.5f, mode == 2 ? 0 : 255));
    }
}

void BattleCharacterLayer::fadeAddedEffectLayers(int mode) {
    for (engine::RefObject* o : engine::each(getAllAddedEffectLayers())) fadeOneEffect(o, mode);
}

void BattleCharacterLayer::playDeadActionOfAddedEffectLayers() { playDeadActionIfAny(); }

// Only CCB effects have a timeline to run; other kinds are left as they are, and nothing is
// removed here.
void BattleCharacterLayer::playDeadActionIfAny() {
    for (engine::RefObject* o : engine::each(getAllAddedEffectLayers()))
        if (auto* effect = dynamic_cast<BattleCCBEffect*>(o)) effect->runAnimationForTimeLine("dead");
}

void BattleCharacterLayer::removeAddedEffectLayers() {
    for (engine::RefObject* o : engine::each(getAllAddedEffectLayers())) {
        // The effects have to be detached as well, since clearing the lists alone would leave them
        // attached to their parent.
        if (auto* node = dynamic_cast<engine::Node*>(o)) node->removeFromParent();
    }
    frontEffects_ = nullptr;
    backEffects_ = nullptr;
}

