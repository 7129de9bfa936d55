/*
 * Throws fire particles from an executor to a target. Setup fixes the start, the end and the
 * flight time; play then moves an empty carrier node along that path with the particles attached,
 * and finally runs the base play. The three thrown effects share these helpers and differ in
 * particles and duration, while DamageMagicFlameEffect burns at the target's feet.
 */
#include "battle_view/FireEffect.h"

#include "app/data/DataConverter.h"
#include "battle/BattleRandom.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleEffectIDs.h"
#include "battle_view/ParticleSystemEffect.h"
#include "engine/action/Move.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/gfx/ParticleEmitter.h"

using engine::Node;
using engine::RefDict;
using engine::Vec2;

namespace {
int numberOf(RefDict* d, const char* key) { return d ? DataConverter::toInt(d->get(key)) : 0; }
}  // namespace

bool FireEffect::setupThrow(RefDict* dictionary, int id, const char* key, float duration) {
    id_ = id;
    filepath_ = key;
    BattleLayerEffect::setup(dictionary);
    duration_ = duration;
    BattleCharacterLayer* executor = getCharacterLayer(numberOf(dictionary, "executor_number"));
    BattleCharacterLayer* target = getCharacterLayer(numberOf(dictionary, "target_number"));
    if (!executor || !target) {
        // With either character absent the effect is marked dead before a start or end point is
        // set.
        markDead();
        return false;
    }
    // Both ends are raised by 50, so the flight runs parallel to the line between the two
    // characters' positions.
    start_ = executor->getPosition() + Vec2(0, 50);
    setPosition(start_);
    targetPos_ = target->getPosition() + Vec2(0, 50);
    return true;
}

// Looked up again at play time, as a character may have left since setup. The flight still uses
// the points stored by setup.
bool FireEffect::charactersOnStage() {
    RefDict* data = getSetupData();
    return getCharacterLayer(numberOf(data, "executor_number")) && getCharacterLayer(numberOf(data, "target_number"));
}

Node* FireEffect::flyingNode(Node* parent, const Vec2& from) {
    Node* node = Node::create();
    node->setPosition(from);
    parent->addChild(node);
    // Removing the carrier on arrival takes the attached particles with it.
    node->runAction(engine::Sequence::create({engine::Move::createTo(duration_, targetPos_), engine::RemoveSelf::create()}));
    return node;
}

ParticleDamageFireBall1* FireEffect::throwPair(Node* node) {
    ParticleDamageFireBall1* first = ParticleDamageFireBall1::create();
    first->setup(nullptr);
    first->setDuration(duration_);
    // The angle depends on the thrower's start, not on the carrier: 0 for a start x of 500, 180
    // for 100. Both pairs of FigaEffect therefore share one angle.
    if (first->getParticleSystem()) first->getParticleSystem()->setAngle(start_.x > 320.0f ? 0.0f : 180.0f);
    first->execute(node);
    ParticleDamageFireBall2* second = ParticleDamageFireBall2::create();
    second->setup(nullptr);
    second->setDuration(duration_);
    second->execute(node);
    return first;
}

void FireEffect::setup(RefDict* dictionary) { setupThrow(dictionary, EFFECT_ID_FIRE, "fire", 1.0f); }

void FireEffect::play(Node* node) {
    if (!node || !charactersOnStage()) {
        // Ends the effect here, since no flight will be started.
        finish();
        return;
    }
    Node* ball = flyingNode(node, getPosition());
    ParticleDamageFireBall2* fire = ParticleDamageFireBall2::create();
    fire->setup(nullptr);
    fire->setDuration(duration_);
    fire->execute(ball);
    if (fire->getParticleSystem()) fire->getParticleSystem()->setScale(0.5f);
    BattleLayerEffect::play(node);
}

void FilaEffect::setup(RefDict* dictionary) { setupThrow(dictionary, EFFECT_ID_FILA, "fila", 1.0f); }

void FilaEffect::play(Node* node) {
    if (!node || !charactersOnStage()) {
        finish();
        return;
    }
    throwPair(flyingNode(node, getPosition()));
    BattleLayerEffect::play(node);
}

void FigaEffect::setup(RefDict* dictionary) { setupThrow(dictionary, EFFECT_ID_FIGA, "figa", 2.0f); }

void FigaEffect::play(Node* node) {
    if (!node || !charactersOnStage()) {
        finish();
        return;
    }
    throwPair(flyingNode(node, getPosition()));
    float u = BattleRandom::shared().uniform();
    // The second pair starts 100 to the left and up to 100 above or below: u = 0.75 gives +50, u =
    // 0.5 gives 0. Both carriers take the same time to the same target point, so they arrive
    // together.
    Node* second = flyingNode(node, Vec2(start_.x - 100, start_.y + (2 * u - 1) * 100));
    ParticleDamageFireBall1* first = throwPair(second);
    // Kept as given, beyond the 0-1 range.
    if (first->getParticleSystem()) first->getParticleSystem()->setEndColor(engine::RgbaF{0, 255, 0, 30});
    BattleLayerEffect::play(node);
}

void DamageMagicFlameEffect::setup(RefDict* dictionary) {
    id_ = EFFECT_ID_DAMAGE_MAGIC_FLAME;
    filepath_ = "damage_magic_flame";
    duration_ = 1.0f;
    BattleLayerEffect::setup(dictionary);
    setPosition(getPositionCharacterUnderFoot(numberOf(dictionary, "target_number")));
}

void DamageMagicFlameEffect::play(Node* node) {
    ParticleDamageFireBall1* flame = ParticleDamageFireBall1::create();
    flame->setup(nullptr);
    // Attached to this effect rather than to node, so the flame appears at the position chosen in
    // setup.
    flame->execute(this);
    BattleLayerEffect::play(node);
}
