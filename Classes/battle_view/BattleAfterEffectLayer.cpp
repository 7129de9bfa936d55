/*
 * Shows the stage's after effect from a scene file, with an optional sound and vibration read from
 * text labels inside it, then moves the battle on to its web phase. Entering the scene starts
 * playback once. The end of the start timeline opens the layer to touch, and a tap then leaves.
 * With no effect set for the stage, or no scene to load, it goes straight to the next phase.
 */
#include "battle_view/BattleAfterEffectLayer.h"

#include <cstdio>

#include "app/data/DataConverter.h"
#include "app/platform/PlatformSupport.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleStageData.h"
#include "battle/BattleSystem.h"
#include "engine/core/Values.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/sched/Clock.h"
#include "engine/scenefile/SceneFileReader.h"
#include "engine/scenefile/TimelinePlayer.h"
#include "engine/text/TextLabel.h"

namespace {

constexpr const char* kLogTag = "BattleAfterEffectLayer";
constexpr const char* kDecideSound = "sounds/web/se/dec.mp3";

// The text of the node's child with the tag when that child is a text label.
bool labelText(engine::Node* node, int tag, std::string* text) {
    // A missing node, a missing child and a child of another class all give false and leave the
    // text untouched.
    auto* label = node ? dynamic_cast<engine::TextLabel*>(node->getChildByTag(tag)) : nullptr;
    if (!label) return false;
    *text = label->getString();
    return true;
}

int textToInt(const std::string& text) { return DataConverter::toInt(engine::StringValue::create(text)); }

}  // namespace

BattleAfterEffectLayer* BattleAfterEffectLayer::create() { return engine::createWith<BattleAfterEffectLayer>(); }

bool BattleAfterEffectLayer::init() {
    if (!VQLayer::init()) return false;
    setTouchPriority(TOUCH_PRIORITY);
    setSwallowsTouches(true);
    return true;
}

BattleAfterEffectLayer::~BattleAfterEffectLayer() {
    // The timeline player may outlive this layer, so its pointer back must be cleared, but only if
    // it still points here.
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
}

void BattleAfterEffectLayer::onEnter() {
    VQLayer::onEnter();
    // A node can enter the scene more than once; the flag keeps the effect from starting again.
    if (!played_) {
        played_ = true;
        playEffect();
    }
}

void BattleAfterEffectLayer::playEffect() {
    BattleSystem* system = BattleSystem::existingSystem();
    BattleStageData* stage = system && system->getDataManager() ? system->getDataManager()->getStageData() : nullptr;
    if (!stage || !stage->isSetBattleAfterEffect()) {
        toNextPhase();
        return;
    }
    char file[96];
    std::snprintf(file, sizeof file, kFileFormat, stage->getBattleAfterEffectID());
    setupCCBEffect(file);
}

void BattleAfterEffectLayer::setupCCBEffect(const std::string& file) {
    engine::RefPtr<engine::SceneFileReader> reader(engine::SceneFileReader::create());
    engine::Node* node = reader->read(file);
    animationManager_ = reader->timelinePlayer();
    // Set before the node check; on failure, moving to the next phase detaches it again.
    if (animationManager_) animationManager_->setDelegate(this);
    if (!node) {
        engine::Log::error(kLogTag, "no after effect in " + file);
        toNextPhase();
        return;
    }
    addChild(node);
    playSEFromNode(node);
    playVibrationFromNode(node);
}

void BattleAfterEffectLayer::playSEFromNode(engine::Node* node) {
    std::string text;
    if (!labelText(node, SOUND_TAG, &text)) return;
    BattleSystem* system = BattleSystem::existingSystem();
    if (!system) return;
    // Stops the effect sound already playing before the scene's own one starts.
    system->stopEffectSound();
    system->soundEffectPlayWithDelayAndMappingNo(0.0f, textToInt(text));
}

void BattleAfterEffectLayer::playVibrationFromNode(engine::Node* node) {
    std::string text;
    if (!labelText(node, VIBRATION_TAG, &text)) return;
    const int milliseconds = textToInt(text);
    // Text that converts to zero or less means no vibration.
    if (milliseconds > 0) brisel::plugin::PlatformSupport::vibrate(milliseconds);
}

void BattleAfterEffectLayer::toNextPhase() {
    setTouchEnabled(false);
    // Once detached, a start timeline that ends late cannot switch touch back on.
    if (animationManager_ && animationManager_->delegate() == this) animationManager_->setDelegate(nullptr);
    if (BattleSystem* system = BattleSystem::existingSystem()) system->changePhase(BattleSystem::PHASE_GOTO_WEB);
}

void BattleAfterEffectLayer::completedAnimationSequenceNamed(const std::string& name) {
    // Other timelines are ignored.
    if (name == kStartTimeline) setTouchEnabled(true);
}

void BattleAfterEffectLayer::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addTargetedHandler(this, TOUCH_PRIORITY, true);
}

// Claiming every touch is what brings its end to this layer, where the tap is handled.
bool BattleAfterEffectLayer::onTouchBegan(engine::Touch*) { return true; }

void BattleAfterEffectLayer::onTouchEnded(engine::Touch*) {
    const double now = engine::Clock::nowSeconds();
    // Zero means no tap has been accepted. After one, touches within the guard time are dropped;
    // the first later one only resets the time, and the one after that counts again.
    if (acceptedTouchTime_ > 0) {
        if (now - acceptedTouchTime_ > kTapGuardSeconds) acceptedTouchTime_ = 0;
        return;
    }
    acceptedTouchTime_ = now;
    if (BattleSystem* system = BattleSystem::existingSystem()) system->soundEffectPlayWithDelayAndFilepath(0.0f, kDecideSound);
    toNextPhase();
}
