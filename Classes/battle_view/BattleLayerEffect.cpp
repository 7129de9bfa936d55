/*
 * Runs a timed battle effect as a layer on another node, and offers helpers for finding characters
 * and converting data values. The values come from setup; execute then waits out the delay on the
 * target node, play attaches the effect and starts its duration, and finish reports and removes
 * it. When the battle has to wait for the effect, execute registers a key with the layer manager
 * and remembers it in registered_, one entry per execution. Each entry is taken out once, by
 * finish, by an early removal or by the destructor, so that no key is left pending.
 */
#include "battle_view/BattleLayerEffect.h"

#include <algorithm>

#include "app/data/DataConverter.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle_view/BattleCharacterLayer.h"
#include "engine/action/CallBack.h"
#include "engine/action/Delay.h"
#include "engine/action/Eased.h"
#include "engine/action/Move.h"
#include "engine/action/Sequence.h"
#include "engine/gfx/ParticleEmitter.h"

using engine::Node;
using engine::RefArray;
using engine::RefDict;
using engine::Vec2;

// Covers an effect that never reached finish, for instance because the node running its delay went
// away and dropped the last reference.
BattleLayerEffect::~BattleLayerEffect() {
    reportAll();
    filepath_.clear();
    filepathSE_.clear();
}

// A missing entry keeps the field's present value. Delay and Duration must also be above zero to
// count: a Duration of 0 over a present 1.5 leaves 1.5. The sound's delay and duration are taken
// as they come.
void BattleLayerEffect::setup(RefDict* dictionary) {
    if (!dictionary) return;
    if (dictionary->has("Delay")) {
        float v = DataConverter::toFloat(dictionary->get("Delay"));
        if (v > 0) delay_ = v;
    }
    if (dictionary->has("Duration")) {
        float v = DataConverter::toFloat(dictionary->get("Duration"));
        if (v > 0) duration_ = v;
    }
    if (dictionary->has("Filepath")) filepath_ = DataConverter::toString(dictionary->get("Filepath"));
    if (dictionary->has("WaitFinish")) waitFinish_ = DataConverter::toBool(dictionary->get("WaitFinish"));
    if (dictionary->has("SE")) filepathSE_ = DataConverter::toString(dictionary->get("SE"));
    if (dictionary->has("SEMappingNo")) mappingNoSE_ = DataConverter::toInt(dictionary->get("SEMappingNo"));
    if (dictionary->has("SEDelay")) delaySE_ = DataConverter::toFloat(dictionary->get("SEDelay"));
    if (dictionary->has("SEDuration")) durationSE_ = DataConverter::toFloat(dictionary->get("SEDuration"));
    if (dictionary->has("AutoReverse")) autoReverseFlag_ = DataConverter::toBool(dictionary->get("AutoReverse"));
    // A copy: what the caller writes later is not seen by play.
    setupData_ = dictionary->shallowCopy();
}

void BattleLayerEffect::execute(Node* node) {
    if (!node || dead_) return;
    if (setupData_) {
        if (auto* xy = setupData_->getAs<RefArray>("PositionXY")) setPosition(convertPositionXY(xy));
    }
    if (waitFinish_) {
        // Registered before the delay starts, so the wait covers the delay too. The key is copied
        // into registered_, and a later change of filepath_ does not alter what gets reported.
        BattleSystem::sharedSystem()->getLayerManager()->addPlayingDirectionKey(filepath_, this);
        registered_.push_back(filepath_);
    }
    // The parent runs the delay; the call keeps the effect alive until play.
    engine::RefPtr<BattleLayerEffect> self(this);
    node->runAction(engine::Sequence::create(
        {engine::Delay::create(std::max(delay_, 0.0f)), engine::CallBack::create([self, node]() { self->play(node); })}));
}

void BattleLayerEffect::play(Node* node) {
    // Finishes even without a node, so that a registered key is still reported.
    if (!node) {
        finish();
        return;
    }
    if (getParent() != node) {
        // No clean-up on this move: cleanup would report the pending keys before the effect has
        // played.
        if (getParent()) removeFromParent(false);
        node->addChild(this);
    }
    playSE();
    // The timer runs on the effect itself, so an earlier finish stops it along with the other
    // actions and it cannot finish the effect a second time.
    runAction(engine::Sequence::create(
        {engine::Delay::create(std::max(duration_, 0.0f)), engine::CallBack::create(this, &BattleLayerEffect::finish)}));
}

void BattleLayerEffect::playSE() {
    // Numbers below 1 are silent, which includes the 0 that getMappingNoSEByAttackAttribute gives
    // for an unknown attribute.
    if (mappingNoSE_ >= 1)
        BattleSystem::sharedSystem()->soundEffectPlayWithDelayAndMappingNo(delaySE_, mappingNoSE_, durationSE_);
}

void BattleLayerEffect::finish() {
    // The removal below may drop the last outside reference, and finishing_ is still written after
    // it.
    engine::RetainGuard keep(this);
    reportOne();
    unscheduleAllCallbacks();
    stopAllActions();
    // With finishedRemoveFlag_ off the effect stays on its parent; its key has been reported all
    // the same.
    if (getParent() && finishedRemoveFlag_) {
        // A second execution still pending keeps its own key.
        finishing_ = true;
        removeFromParent(true);
        finishing_ = false;
    }
}

void BattleLayerEffect::cleanup() {
    // Removed before its finish: the key it holds goes with it.
    if (!finishing_) reportAll();
    engine::Layer::cleanup();
}

// Blocks later executions only. One already waiting keeps the delay it was started with, then
// plays with duration 0 and ends almost at once.
void BattleLayerEffect::markDead() {
    dead_ = true;
    duration_ = 0;
    delay_ = 0;
}

void BattleLayerEffect::reportOne() {
    if (registered_.empty()) return;
    std::string key = registered_.front();
    // Taken out before the manager is told, so a call back into this effect cannot report the same
    // key twice; the string is copied first because erasing destroys it.
    registered_.erase(registered_.begin());
    // Once the battle is gone the key is simply dropped.
    if (BattleSystem* system = BattleSystem::existingSystem())
        system->getLayerManager()->receiveDirectionFinishFromLayer(this, key, "finish");
}

// Ends even without a battle system, since reportOne removes an entry on each call.
void BattleLayerEffect::reportAll() {
    while (!registered_.empty()) reportOne();
}

// ===== Characters

BattleCharacterLayer* BattleLayerEffect::getCharacterLayer(RefDict* dictionary) {
    if (!dictionary) return nullptr;
    auto* character = dictionary->getAs<BattleCharacter>("character_data");
    return character ? getCharacterLayer(static_cast<int>(character->getCharacterNumber())) : nullptr;
}

// Only the exact text "executor" selects the executor; anything else, a null dictionary included,
// means the target.
std::string BattleLayerEffect::getCharacterType(RefDict* dictionary) {
    if (dictionary && DataConverter::toString(dictionary->get("CharacterType")) == "executor") return "executor_number";
    return "target_number";
}

BattleCharacterLayer* BattleLayerEffect::getCharacterLayer(int number) {
    // Tested before the cast: -1 as unsigned would become a huge character number.
    if (number < 1) return nullptr;
    BattleSystem* system = BattleSystem::existingSystem();
    BattleStageViews* stage = system ? system->getLayerManager()->getStageLayer() : nullptr;
    return stage ? stage->getCharacterLayerByNo(static_cast<unsigned>(number)) : nullptr;
}

BattleCharacter* BattleLayerEffect::getCharacterByNumber(int number) {
    if (number < 1) return nullptr;
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getDataManager()->getCharacterByNumber(static_cast<unsigned>(number)) : nullptr;
}

// A missing character gives the zero vector, which callers cannot tell from a character standing
// at the origin.
Vec2 BattleLayerEffect::getPositionCharacterOverHead(int number) {
    BattleCharacterLayer* layer = getCharacterLayer(number);
    return layer ? layer->getPosition() + Vec2(0, 100) : Vec2();
}

Vec2 BattleLayerEffect::getPositionCharacterUnderFoot(int number) {
    BattleCharacterLayer* layer = getCharacterLayer(number);
    return layer ? layer->getPosition() : Vec2();
}

Vec2 BattleLayerEffect::getPositionCharacterCenter(int number, Vec2 offset, RefDict* dictionary) {
    BattleCharacterLayer* layer = getCharacterLayer(number);
    if (!layer || !dictionary) return Vec2();
    BattleCharacter* character = getCharacterByNumber(number);
    float size = character && character->getCharacterData() ? character->getCharacterData()->getSize() : 1.0f;
    // The size scales the caller's offset but not PositionXY, and the mirroring comes last and
    // affects both. Offset (10, 20) at size 2 with PositionXY (5, 0) gives (25, 40) for a unit and
    // (-25, 40) for any other character.
    offset = offset * size;
    if (auto* xy = dictionary->getAs<RefArray>("PositionXY")) offset += convertPositionXY(xy);
    if (!BattleCharacter::isUnitNumber(static_cast<unsigned>(number))) offset.x = -offset.x;
    return layer->getPosition() + layer->getCenterPosition() + offset;
}

// ===== Conversions

Vec2 BattleLayerEffect::convertPositionXY(RefArray* array) {
    if (!array || array->count() < 2) return Vec2();
    return Vec2(DataConverter::toFloat(array->at(0)), DataConverter::toFloat(array->at(1)));
}

engine::RgbaF BattleLayerEffect::convertColorRGBA(RefArray* array) {
    engine::RgbaF color;
    if (!array || array->count() == 0) return color;
    color.r = DataConverter::toFloat(array->at(0));
    color.g = DataConverter::toFloat(array->at(1));
    color.b = DataConverter::toFloat(array->at(2));
    color.a = DataConverter::toFloat(array->at(3));
    return color;
}

void BattleLayerEffect::setParticlePositionTypeOfLayer(const std::string& type, Node* layer) {
    if (!layer) return;
    using PT = engine::ParticleEmitter::PositionType;
    // Any unrecognised text means FREE. Only emitters that are direct children of the layer are
    // changed.
    PT kind = type == "relative" ? PT::RELATIVE : type == "grouped" ? PT::GROUPED : PT::FREE;
    for (Node* child : layer->getChildren())
        if (auto* emitter = dynamic_cast<engine::ParticleEmitter*>(child)) emitter->setPositionType(kind);
}

int BattleLayerEffect::getMappingNoSEByAttackAttribute(int attribute) {
    // Attribute 1 gives 1236 and 6 gives 1241.
    return attribute >= 1 && attribute <= 6 ? 1235 + attribute : 0;
}

int BattleLayerEffect::getMappingNoSEByAttackType(int type, int offset) {
    static const int kByType[] = {1226, 1227, 1228, 1229, -1, 1233, 1230, -1};
    int base = type >= 1 && type <= 8 ? kByType[type - 1] : 0;
    // A negative offset counts as 0: type 1 with offset 2 gives 1228, type 6 with offset -3 gives
    // 1233.
    return base + std::max(offset, 0);
}

void BattleLayerEffect::setupMoveToTargetPoint(const Vec2& from, const Vec2& to, float duration) {
    // Set first because the move is given only its end point and starts from wherever the effect
    // is. The move runs on the effect, so finish cuts it short if it is still under way.
    setPosition(from);
    targetPos_ = to;
    runAction(engine::Eased::create(engine::Move::createTo(duration, to), engine::Easing::in(2.0f)));
}
