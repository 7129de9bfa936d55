/*
 * Places particles or scene files on a character or the stage, and defines two effects that draw
 * nothing. The wrappers work in two steps: setup() fixes the id and position, then play() starts a
 * child from the same set-up data and goes on to the base play(). The falling effect starts many
 * children, spread by random numbers from the shared battle generator.
 */
#include "battle_view/CharacterCCBEffect.h"

#include "app/data/DataConverter.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleLayerManager.h"
#include "battle/BattleRandom.h"
#include "battle/BattleStageViews.h"
#include "battle/BattleSystem.h"
#include "battle_view/BattleCCBEffectCreator.h"
#include "battle_view/BattleEffectIDs.h"
#include "battle_view/ParticleSystemEffect.h"

using engine::Node;
using engine::RefDict;
using engine::Vec2;

namespace {

int numberOf(RefDict* dictionary, const std::string& key) {
    return dictionary ? DataConverter::toInt(dictionary->get(key)) : 0;
}

void playParticleChild(BattleLayerEffect* parent) {
    ParticleSystemEffect* child = ParticleSystemEffect::create();
    if (!child) return;
    // The child reads the parent's own data, so the delay is cleared after set-up; otherwise a
    // delay in that data would be served twice.
    child->setup(parent->getSetupData());
    child->setDelay(0);
    child->execute(parent);
}

BattleStageViews* stage() {
    BattleSystem* system = BattleSystem::existingSystem();
    return system ? system->getLayerManager()->getStageLayer() : nullptr;
}

}  // namespace

void CharacterTopParticlesEffect::setup(RefDict* dictionary) {
    id_ = EFFECT_ID_CHARACTER_TOP_PARTICLES;
    BattleLayerEffect::setup(dictionary);
    // Comes after the base set-up, so the place over the head is the one that stays.
    setPosition(getPositionCharacterOverHead(numberOf(dictionary, getCharacterType(dictionary))));
}

void CharacterTopParticlesEffect::play(Node* node) {
    playParticleChild(this);
    BattleLayerEffect::play(node);
}

void CharacterBottomParticlesEffect::setup(RefDict* dictionary) {
    id_ = EFFECT_ID_CHARACTER_BOTTOM_PARTICLES;
    BattleLayerEffect::setup(dictionary);
    setPosition(getPositionCharacterUnderFoot(numberOf(dictionary, getCharacterType(dictionary))));
}

void CharacterBottomParticlesEffect::play(Node* node) {
    playParticleChild(this);
    BattleLayerEffect::play(node);
}

void CharacterCCBEffect::setup(RefDict* dictionary) {
    id_ = EFFECT_ID_CHARACTER_CCB;
    BattleLayerEffect::setup(dictionary);
}

void CharacterCCBEffect::play(Node* node) {
    BattleCCBEffectCreator::executeCharacterChild(this, true);
    BattleLayerEffect::play(node);
}

void StageCCBEffect::setup(RefDict* dictionary) {
    id_ = EFFECT_ID_STAGE_CCB;
    BattleLayerEffect::setup(dictionary);
}

void StageCCBEffect::play(Node* node) {
    // Without a child the base play() still runs, so the effect goes through its normal course.
    if (BattleLayerEffect* child = BattleCCBEffectCreator::createByID(EFFECT_ID_CCB_ON_STAGE)) {
        child->setup(getSetupData());
        child->setDelay(0);
        child->execute(this);
    }
    BattleLayerEffect::play(node);
}

void MoveToPointFromTopAtRandomCCBEffect::setup(RefDict* dictionary) {
    id_ = EFFECT_ID_MOVE_TO_POINT_FROM_TOP_RANDOM;
    BattleLayerEffect::setup(dictionary);
    // Reset on each set-up, so a reused effect does not keep an earlier count. Zero or less starts
    // no children.
    count_ = 10;
    if (dictionary && dictionary->has("Count")) count_ = DataConverter::toInt(dictionary->get("Count"));
}

void MoveToPointFromTopAtRandomCCBEffect::play(Node* node) {
    bool mirrored = !BattleCharacter::isUnitNumber(static_cast<unsigned>(numberOf(getSetupData(), "executor_number")));
    engine::Size visible(640.0f, 960.0f);
    if (BattleStageViews* views = stage()) {
        if (Node* stageNode = views->getStageNode()) {
            // Takes over the stage node's frame, so the children's points below are measured on
            // the stage.
            setAnchorPoint(stageNode->getAnchorPoint());
            setPosition(stageNode->getPosition());
            setContentSize(stageNode->getContentSize());
        }
        visible = views->getVisibleSizeForFitTop();
    }
    float d = duration_;
    BattleRandom& random = BattleRandom::shared();
    for (int i = 0; i < count_; ++i) {
        BattleLayerEffect* child = BattleCCBEffectCreator::createByID(EFFECT_ID_CCB_ON_CHARACTER);
        if (!child) break;
        child->setup(getSetupData());
        // The children do not hold the direction; any waiting is left to this effect.
        child->setWaitFinish(false);
        // Five separate statements fix the order of the draws, which function arguments would not.
        // Merging or reordering them changes the results for the same random sequence.
        float u1 = random.uniform();
        float u2 = random.uniform();
        float u3 = random.uniform();
        float u4 = random.uniform();
        float u5 = random.uniform();
        // On a 640 x 960 view, u1 = 0.75 and u2 = 0.5 start at (420, 1035), above the top edge.
        // With u3 = u4 = 0.5 the end is (435, 25.5), or (405, 25.5) when mirrored.
        Vec2 start(visible.width / 2 + (2 * u1 - 1) * 200, visible.height + 50 + 50 * u2);
        float h = 1 + 49 * u4;
        Vec2 end(mirrored ? start.x - 30 * u3 : start.x + 30 * u3, h);
        child->setDuration(d);
        // Spreads the starts over the duration less 0.8 s, leaving late children time to fall:
        // with d = 2 and u5 = 0.5 the delay is 0.6 s.
        child->setDelay(u5 * (d - 0.8f));
        child->setupMoveToTargetPoint(start, end, 0.5f);
        // Lower landing points get larger children, as if nearer: h = 1 gives 1.09 and h = 50
        // gives 0.6.
        child->setScale(1 - h * 0.01f + 0.1f);
        child->execute(this);
    }
    BattleLayerEffect::play(node);
}

void TimeControlEffect::setup(RefDict* dictionary) {
    id_ = EFFECT_ID_TIME_CONTROL;
    filepath_ = "time_control";
    // Parked far off the stage, since there is nothing to show.
    setPosition(Vec2(-1000, -1000));
    BattleLayerEffect::setup(dictionary);
}

void PlaySEEffect::setup(RefDict* dictionary) {
    id_ = EFFECT_ID_PLAY_SE;
    filepath_ = "play_se";
    // These presets precede the base set-up, so what it takes from the dictionary can replace
    // them.
    waitFinish_ = false;
    duration_ = 0;
    finishedRemoveFlag_ = true;
    setPosition(Vec2(-1000, -1000));
    BattleLayerEffect::setup(dictionary);
}
