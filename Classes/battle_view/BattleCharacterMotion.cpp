/*
 * Plays one skeleton animation for a battle character, optionally moving a node along with it, and
 * tells the layer manager when it has ended. setMotionKind gives the defaults, setup overrides
 * them from direction data, and execute or executeAndPlay then leads to play. Starting swaps in a
 * fresh skeleton, runs the movement and the skeleton's action, and decides what will end the
 * motion. A motion that is waited for registers its action name as a key and must report that same
 * name once; registered_ and reported_ keep this true whether it finishes, is cancelled or is
 * destroyed.
 */
#include "battle_view/BattleCharacterMotion.h"

#include <cstdio>

#include "app/data/DataConverter.h"
#include "app/data/ResourcePaths.h"
#include "app/data/ResourcesManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle_view/ActionCalculator.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleCharacterMotionCreator.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Sequence.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonNode.h"

using engine::FiniteTimeAction;
using engine::Node;
using engine::RefDict;
using engine::SkeletonNode;
using engine::Vec2;

namespace {

const char* const kSpineFolder = "battle_tmp/spine";
constexpr float kDefaultStageWidth = 640.0f;
constexpr float kDefaultStageHeight = 400.0f;

// An empty prefix, number 12 and "character.atlas" give "battle_tmp/spine/12/character.atlas". The
// number part needs at most 13 bytes with a 32-bit unsigned, so the buffer has room to spare.
std::string spinePath(const char* prefix, unsigned number, const std::string& file) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "/%u/", number);
    return std::string(prefix) + kSpineFolder + folder + file;
}

}  // namespace

BattleCharacterMotion::~BattleCharacterMotion() {
    // Last resort: a registered key is never left holding the director.
    if (registered_ && !reported_) report();
}

BattleLayerManager* BattleCharacterMotion::layerManager() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getLayerManager() : nullptr;
}

// The fallback is for an absent key only; a key that holds 0 yields 0.
float BattleCharacterMotion::numberOf(RefDict* data, const char* key, float fallback) {
    if (!data || !data->has(key)) return fallback;
    return DataConverter::toFloat(data->get(key));
}

// Returns the point to move to, not the distance. Layer and target are used unchecked, so callers
// must have both.
Vec2 BattleCharacterMotion::approach(BattleCharacterLayer* layer, BattleCharacterLayer* target, RefDict* data,
                                     const Vec2& offset) {
    const Vec2 from = layer->getPosition();
    return from + ActionCalculator::differenceTwoPoints(from, target->getPosition(),
                                                        getDistanceToTargetWithData(data, offset));
}

// A given ActionDuration wins, even if it is 0. Otherwise only the signed horizontal distance
// counts: from x 100 to x 340 is 240, however far apart the heights are.
float BattleCharacterMotion::dashDurationOf(RefDict* data, const Vec2& start, const Vec2& end) {
    if (data && data->has("ActionDuration")) return DataConverter::toFloat(data->get("ActionDuration"));
    return ActionCalculator::durationOfCharacterDashByDistance(end.x - start.x);
}

void BattleCharacterMotion::setMotionKind(int id, const char* dataFile, bool loop) {
    id_ = id;
    // Null keeps the data file already set, while the atlas name goes back to its default on each
    // call.
    if (dataFile) dataFile_ = dataFile;
    atlasFile_ = "character.atlas";
    loop_ = loop;
}

void BattleCharacterMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, RefDict* data) {
    if (layer) characterNumber_ = layer->getTargetCharacterNumber();
    // The name belonging to the id is the default; an ActionName in the data replaces it further
    // down. It has to be final before execute, as it is both the animation to play and the key to
    // report.
    actionName_ = BattleCharacterMotionCreator::getMotionName(id_);
    if (target) {
        targetNumber_ = target->getTargetCharacterNumber();
        setExecutorZOrderToTarget(data, layer, target);
    }
    if (!data) return;
    // Each key overwrites its field only when present, so the defaults from setMotionKind survive
    // partial data.
    if (data->has("Delay")) delay_ = DataConverter::toFloat(data->get("Delay"));
    if (data->has("Duration")) duration_ = DataConverter::toFloat(data->get("Duration"));
    if (auto* spectrum = dynamic_cast<engine::BoolValue*>(data->get("Spectrum"))) {
        if (layer) layer->setSpectrumEnable(spectrum->value());
    }
    if (data->has("WaitFinish")) waitFinish_ = DataConverter::toBool(data->get("WaitFinish"));
    if (auto* name = dynamic_cast<engine::StringValue*>(data->get("ActionName"))) actionName_ = name->value();
    if (data->has("MotionFilePath")) dataFile_ = DataConverter::toString(data->get("MotionFilePath"));
    if (data->has("MotionTexturePath")) atlasFile_ = DataConverter::toString(data->get("MotionTexturePath"));
    if (data->has("MotionLoopFlag")) loop_ = DataConverter::toBool(data->get("MotionLoopFlag"));
    skeletonTimeScale_ = getMotionTimeScaleFromData(data);
    setupData_ = DataConverter::copyDictionary(data);
}

void BattleCharacterMotion::execute(Node* node) {
    if (!node) return;
    if (waitFinish_) {
        if (BattleLayerManager* manager = layerManager()) {
            // Registered before the delay starts, so the manager is already waiting while nothing
            // is visible yet. Without a manager registered_ stays false and nothing is reported
            // later.
            manager->addPlayingDirectionKey(actionName_, this);
            registered_ = true;
        }
    }
    // A negative delay counts as none.
    const float delay = delay_ > 0 ? delay_ : 0;
    node->runAction(engine::Sequence::create(
        {engine::Delay::create(delay), engine::CallBack::create(this, &BattleCharacterMotion::play)}));
}

// Starts in the same call, ignoring delay_; registration still comes first so that a motion which
// ends at once inside play can report.
void BattleCharacterMotion::executeAndPlay(Node* node) {
    if (waitFinish_) {
        if (BattleLayerManager* manager = layerManager()) {
            manager->addPlayingDirectionKey(actionName_, this);
            registered_ = true;
        }
    }
    play(node);
}

SkeletonNode* BattleCharacterMotion::replaceSkeletonNode(Node* node) {
    node->removeAllChildren();
    SkeletonNode* skeleton = createSkeletonNode();
    // Stored even when null, so that startAnimation and queueAnimation see there is nothing to
    // play on instead of using the removed node.
    skeletonNode_ = skeleton;
    if (skeleton) node->addChild(skeleton);
    return skeleton;
}

bool BattleCharacterMotion::startAnimation(const std::string& name, bool loop) {
    if (!skeletonNode_) return false;
    if (skeletonNode_->setAnimation(0, name, loop)) return true;
    // Remembered so that afterPlayStarted can end the motion at once: an animation that never
    // began cannot be waited for.
    animationRefused_ = true;
    return false;
}

// Queued on track 0, the one startAnimation uses, so it follows the current animation instead of
// blending with it.
void BattleCharacterMotion::queueAnimation(const std::string& name, bool loop) {
    if (!skeletonNode_) return;
    if (!skeletonNode_->addAnimation(0, name, loop)) animationRefused_ = true;
}

void BattleCharacterMotion::playAnimation(Node* node, const std::string& animation, bool loop) {
    if (!node) return;
    // One tag per character: number 3 uses the base plus 3, which lets other code find that
    // character's skeleton among the children.
    const int tag = static_cast<int>(characterNumber_) + BattleCharacterLayer::kSkeletonTagBase;
    if (Node* old = node->getChildByTag(tag)) {
        if (dynamic_cast<SkeletonNode*>(old)) old->removeFromParent();
    }
    node->removeAllChildren();
    SkeletonNode* skeleton = createSkeletonNode();
    skeletonNode_ = skeleton;
    if (skeleton) {
        skeleton->setTag(tag);
        node->addChild(skeleton);
        startAnimation(animation, loop);
    }
    // Runs even if no skeleton could be made, so the character still gets to where the direction
    // sends it.
    runMovement(true);
    runSkeletonAction(true);
}

// Returns false when there is no sequence or no node to move; movementStarted_ then stays as it
// was, which afterPlayStarted relies on.
bool BattleCharacterMotion::runMovement(bool tagged) {
    if (!sequence_ || !actionNode_) return false;
    FiniteTimeAction* movement = sequence_.get();
    if (finishesOnMovement_) {
        // Chained behind the movement, so the report goes out when the node arrives. The tag is
        // set after this, on the outer action, because that is the one being run.
        movement = engine::Sequence::create({movement, engine::CallBack::create(this, &BattleCharacterMotion::finish)});
    }
    if (tagged) {
        movement->setTag(id_);
        // Must precede runAction: the new movement carries the same tag and would be stopped as
        // well.
        actionNode_->stopActionByTag(id_);
    }
    actionNode_->runAction(movement);
    movementStarted_ = true;
    return true;
}

void BattleCharacterMotion::runSkeletonAction(bool tagged) {
    if (!skeletonAction_ || !skeletonNode_) return;
    if (tagged) {
        skeletonAction_->setTag(id_);
        skeletonNode_->stopActionByTag(id_);
    }
    skeletonNode_->runAction(skeletonAction_.get());
}

void BattleCharacterMotion::play(Node* node) {
    if (!node) return;
    playAnimation(node, actionName_, loop_);
    afterPlayStarted(node);
}

// Chooses what ends a motion that is waited for: the movement's own callback, a timer, or an
// immediate finish when neither can come.
void BattleCharacterMotion::afterPlayStarted(Node* node) {
    if (!waitFinish_ || reported_) return;
    if (finishesOnMovement_) {
        // Nothing to move (no target, no layer): nothing will end it later.
        if (!movementStarted_) finish();
        return;
    }
    if (!skeletonNode_ || animationRefused_) {
        finish();
        return;
    }
    if (duration_ > 0 || loop_) {
        // A loop without a duration has no end of its own, so it is reported at once and goes on
        // playing. With a duration of 1.5 the report comes 1.5 seconds after play, not counting
        // the delay.
        if (duration_ <= 0) {
            finish();
            return;
        }
        node->runAction(engine::Sequence::create(
            {engine::Delay::create(duration_), engine::CallBack::create(this, &BattleCharacterMotion::finish)}));
    }
}

void BattleCharacterMotion::report() {
    // Set before calling the manager, so a finish or cancel triggered from inside that call does
    // not report a second time.
    reported_ = true;
    if (BattleLayerManager* manager = layerManager()) manager->receiveDirectionFinishFromLayer(this, actionName_, "finish");
}

// May be called repeatedly; only the first call for a registered motion reports.
void BattleCharacterMotion::finish() {
    unscheduleAllCallbacks();
    if (waitFinish_ && registered_ && !reported_) report();
}

void BattleCharacterMotion::cancelled() {
    // waitFinish_ needs no test here, since registered_ is set only when it was true.
    if (registered_ && !reported_) report();
}

// Flips relative to the present scale, so a second call undoes the first. It acts on the current
// skeleton only; the next one starts from skeletonScale_ again.
void BattleCharacterMotion::reverseX() {
    if (skeletonNode_) skeletonNode_->setScaleX(-skeletonNode_->getScaleX());
}

void BattleCharacterMotion::reverseY() {
    if (skeletonNode_) skeletonNode_->setScaleY(-skeletonNode_->getScaleY());
}

engine::Size BattleCharacterMotion::getStageSize() {
    BattleLayerManager* manager = layerManager();
    BattleStageViews* stage = manager ? manager->getStageLayer() : nullptr;
    // With no stage to measure, the size is 640 by 400, which puts getStageCenter at (320, 200).
    if (!stage) return engine::Size(kDefaultStageWidth, kDefaultStageHeight);
    return stage->getVisibleSizeForFitTop();
}

Vec2 BattleCharacterMotion::getStageCenter() {
    const engine::Size size = getStageSize();
    return Vec2(size.width * 0.5f, size.height * 0.5f);
}

float BattleCharacterMotion::getMotionTimeScaleFromData(RefDict* data) {
    if (!data || !data->has("MotionSpeed")) return 1.0f;
    const float speed = DataConverter::toFloat(data->get("MotionSpeed"));
    // 0.1 and anything lower, including zero and negatives, is read as normal speed: 0.05 gives 1
    // and 0.2 stays 0.2.
    return speed <= 0.1f ? 1.0f : speed;
}

// Each axis is overridden separately: an offset of (80, 0) with only DistanceTargetX at 120
// becomes (120, 0).
Vec2 BattleCharacterMotion::getDistanceToTargetWithData(RefDict* data, const Vec2& offset) {
    Vec2 result = offset;
    if (data && data->has("DistanceTargetX")) result.x = DataConverter::toFloat(data->get("DistanceTargetX"));
    if (data && data->has("DistanceTargetY")) result.y = DataConverter::toFloat(data->get("DistanceTargetY"));
    return result;
}

void BattleCharacterMotion::setExecutorZOrderToTarget(RefDict* data, BattleCharacterLayer* layer,
                                                      BattleCharacterLayer* target) {
    if (!data || !layer || !target) return;
    if (data->has("SetTargetZOrder") && DataConverter::toBool(data->get("SetTargetZOrder"))) {
        layer->setZOrderByTarget(target);
    }
}

// Tries the shared cached data first and loads from files only when that gives no node. May return
// null; callers store the result and check it.
SkeletonNode* BattleCharacterMotion::createSkeletonNode() {
    SkeletonNode* node = nullptr;
    if (SkeletonCache* cache = ResourcesManager::sharedManager()->getMotionResources()) {
        if (engine::SkeletonData* data = cache->getSkeletonData(characterNumber_, dataFile_)) {
            node = SkeletonNode::create(data);
        }
    }
    if (!node) {
        // Names come from direction files: a refused one is a missing file.
        if (!isSafeRelativeName(dataFile_) || !isSafeRelativeName(atlasFile_)) {
            engine::Log::engine("motion: refused skeleton file name");
            return nullptr;
        }
        node = SkeletonNode::create(spinePath("", characterNumber_, dataFile_),
                                    spinePath("", characterNumber_, atlasFile_), 1.0f);
    }
    if (!node) return nullptr;
    // Position and scale are touched only when they differ from the defaults, so an unset motion
    // leaves the node as it was created.
    if (skeletonPosition_ != Vec2(0, 0)) node->setPosition(skeletonPosition_);
    if (skeletonScale_ != Vec2(1, 1)) {
        node->setScaleX(skeletonScale_.x);
        node->setScaleY(skeletonScale_.y);
    }
    if (skeletonTimeScale_ >= 0.1f) node->setTimeScale(skeletonTimeScale_);
    return node;
}

void BattleCharacterMotion::setSkeletonAction(FiniteTimeAction* action) { skeletonAction_ = action; }

void BattleCharacterMotion::setActionNodeWithSequence(Node* node, FiniteTimeAction* sequence) {
    // A null argument keeps the earlier value, so node and sequence can be given in separate
    // calls.
    if (node) actionNode_ = node;
    if (sequence) sequence_ = sequence;
}

engine::SkeletonAtlas* BattleCharacterMotion::getAtlas(const std::string& prefix, BattleCharacterLayer* layer) {
    if (!layer) return nullptr;
    BattleCharacterMotion* current = layer->getMotion();
    // The atlas held by the layer is reused while its current motion names the same atlas file,
    // unless updateAtlasForce_ demands a reload.
    if (current && !updateAtlasForce_ && current->getTextureAtlasPath() == atlasFile_ && layer->getMotionAtlas()) {
        return layer->getMotionAtlas();
    }
    if (!isSafeRelativeName(atlasFile_)) return nullptr;
    // The layer keeps the loaded atlas, so the next motion with the same file name can reuse it. A
    // refused name returns before this and leaves the layer's atlas alone.
    layer->setMotionAtlas(engine::SkeletonAtlas::load(spinePath(prefix.c_str(), characterNumber_, atlasFile_)));
    return layer->getMotionAtlas();
}
