/*
 * Plays a looping idle on a character's skeleton after a one-shot lead-in, while a character that
 * is away from its default position is moved back there. Setup takes the motion id, skeleton file
 * and lead-in from fields that the subclass constructors fill, so a new kind mostly needs only
 * other values. The attack idle also stores the character's attribute at setup and turns it into
 * an effect file name at play, so setup has to come first.
 */
#include "battle_view/IdlingMotion.h"

#include <cstdio>

#include "battle/BattleCharacter.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleDirectionCreators.h"
#include "battle_view/BattleLayerEffect.h"
#include "engine/action/Delay.h"
#include "engine/action/Move.h"
#include "engine/action/Sequence.h"
#include "engine/core/Values.h"
#include "engine/skeleton/SkeletonNode.h"

namespace {
constexpr int kEffectIdOnCharacter = 41;
}

void IdlingMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    setMotionKind(kindId_, kindFile_, true);
    BattleCharacterMotion::setup(layer, target, data);
    addActionOfMoveToDefaultPosition(layer);
}

void IdlingMotion::addActionOfMoveToDefaultPosition(BattleCharacterLayer* layer) {
    // A layer already at home gets no action, so only its skeleton plays.
    if (!layer || layer->getPosition() == layer->getDefaultPosition()) return;
    setActionNodeWithSequence(layer, engine::Sequence::create({engine::Delay::create(0.05f),
                                                                engine::Move::createTo(0.2f, layer->getDefaultPosition())}));
}

void IdlingMotion::play(engine::Node* node) {
    if (!node) return;
    if (engine::SkeletonNode* skeleton = replaceSkeletonNode(node)) {
        // The 0.1 s mix blends the lead-in into the loop. The lead-in is queued to play once and
        // the idle to repeat.
        skeleton->setMix(leadIn_, getActionName(), 0.1f);
        queueAnimation(leadIn_, false);
        queueAnimation(getActionName(), true);
    }
    runMovement(false);
    runSkeletonAction(false);
    afterPlayStarted(node);
}

void IdlingAttackMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    IdlingMotion::setup(layer, target, data);
    BattleCharacter* character = layer ? layer->getCharacter() : nullptr;
    // Without a layer or a character this is 0, which effectFile() raises to 1.
    attribute_ = character ? character->getAttackAttributeType() : 0;
}

std::string IdlingAttackMotion::effectFile() const {
    // Clamped to 1..6: 0 gives "charge11.ccbi", 3 gives "charge13.ccbi", and 9 gives
    // "charge16.ccbi".
    const int a = attribute_ < 1 ? 1 : (attribute_ > 6 ? 6 : attribute_);
    char name[32];
    std::snprintf(name, sizeof name, "charge1%d.ccbi", a);
    return name;
}

std::string IdlingMagicMotion::effectFile() const {
    const int a = attribute_ < 1 ? 1 : (attribute_ > 6 ? 6 : attribute_);
    char name[32];
    std::snprintf(name, sizeof name, "chant0%d.ccbi", a);
    return name;
}

void IdlingAttackMotion::play(engine::Node* node) {
    IdlingMotion::play(node);
    // The idle itself has started by now; only the effect is kept to unit numbers.
    if (!node || !BattleCharacter::isUnitNumber(getCharacterNumber())) return;
    const int tag = getID() + BattleCharacterLayer::kIdleEffectTagBase;
    // The tag comes from the motion id, so playing the same idle again replaces its effect rather
    // than adding a second one.
    node->removeChildByTag(tag);
    BattleLayerEffect* effect = BattleDirectionCreators::current().createEffectByID(kEffectIdOnCharacter);
    if (!effect) return;
    auto* data = engine::RefDict::create();
    data->set("Filepath", engine::StringValue::create("ccbi/effects/magic/" + effectFile()));
    data->set("executor_number", engine::IntValue::create(static_cast<int>(getCharacterNumber())));
    data->set("target_number", engine::IntValue::create(static_cast<int>(getCharacterNumber())));
    // The effect reads its start delay and its time on screen from its dictionary.
    data->set("Delay", engine::FloatValue::create(0.2f));
    data->set("Duration", engine::FloatValue::create(600.0f));
    effect->setTag(tag);
    effect->setAnchorPoint(engine::Vec2(0, 0));
    effect->setIgnoresAnchorPointForPosition(false);
    effect->setup(data);
    effect->setWaitFinish(false);
    effect->setPosition(engine::Vec2(node->getContentSize().width * 0.5f, 0));
    effect->execute(node);
}

void IdlingATMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    IdlingMotion::setup(layer, target, data);
    // Set after the base setup, which would otherwise put back the id and file held in kindId_ and
    // kindFile_.
    setID(14);
    setDataFilePath("base.json");
    setActionName("at-idling");
}
