/*
 * Flies a character scene file from the effect's own position to another character's centre. Each
 * setup variant settles the number of that character, then setupWithMotionID stores the id and
 * runs the base setup; play looks the character up and works out the flight. The variants that
 * start from a character first write the start point into the dictionary, because the base setup
 * is handed that same dictionary afterwards.
 */
#include "battle_view/MoveToCharacterCCBEffect.h"

#include "app/data/DataConverter.h"
#include "battle_view/BattleCCBEffectCreator.h"
#include "battle_view/BattleCharacterLayer.h"
#include "battle_view/BattleEffectIDs.h"
#include "battle_view/BattleEffectValues.h"
#include "engine/platform/Log.h"

using engine::RefDict;
using engine::Vec2;

namespace {

// The start point written back into the caller's dictionary.
void writeStart(BattleLayerEffect* effect, RefDict* dictionary, const char* from) {
    if (!dictionary) return;
    BattleEffectValues::noteWrittenInto(dictionary, "move-to from a character");
    Vec2 start;
    // Without the key the start keeps its default and is still written as the point.
    if (dictionary->has(from))
        start = effect->getPositionCharacterCenter(DataConverter::toInt(dictionary->get(from)), Vec2(20, 0), dictionary);
    BattleEffectValues::setPoint(dictionary, "PositionXY", start.x, start.y);
}

}  // namespace

void MoveToCharacterCCBEffect::setupWithMotionID(int id, RefDict* dictionary) {
    id_ = id;
    BattleLayerEffect::setup(dictionary);
}

void MoveToCharacterCCBEffect::setup(RefDict* dictionary) {
    setupWithMotionID(EFFECT_ID_MOVE_TO_CHARACTER_CCB, dictionary);
}

void MoveToCharacterCCBEffect::play(engine::Node* node) {
    RefDict* data = getSetupData();
    if (!data || targetCharacterNumber_ < 1) {
        finish();
        return;
    }
    BattleCCBEffectCreator::executeCharacterChild(this, false);
    // Looked up at play time, so the flight aims at where the target stands now, not where it
    // stood at set-up.
    if (BattleCharacterLayer* target = getCharacterLayer(targetCharacterNumber_)) {
        Vec2 destination = target->getPosition() + target->getCenterPosition();
        float flight = data->has("ActionDuration") ? DataConverter::toFloat(data->get("ActionDuration")) : duration_;
        setupMoveToTargetPoint(getPosition(), destination, flight);
    }
    BattleLayerEffect::play(node);
}

void MoveToTargetCCBEffect::setup(RefDict* dictionary) {
    // Without the key the number keeps its former value; while that is 0, play finishes at once.
    if (dictionary && dictionary->has("target_number"))
        setTargetCharacterNumber(DataConverter::toInt(dictionary->get("target_number")));
    setupWithMotionID(EFFECT_ID_MOVE_TO_TARGET_CCB, dictionary);
}

void MoveToTargetFromExecutorCCBEffect::setup(RefDict* dictionary) {
    writeStart(this, dictionary, "executor_number");
    MoveToTargetCCBEffect::setup(dictionary);
    // Set last, because the parent's setup stores its own id.
    id_ = EFFECT_ID_MOVE_TO_TARGET_FROM_EXECUTOR_CCB;
}

void MoveToExecutorCCBEffect::setup(RefDict* dictionary) {
    if (dictionary && dictionary->has("executor_number"))
        setTargetCharacterNumber(DataConverter::toInt(dictionary->get("executor_number")));
    setupWithMotionID(EFFECT_ID_MOVE_TO_EXECUTOR_CCB, dictionary);
}

void MoveToExecutorFromTargetCCBEffect::setup(RefDict* dictionary) {
    writeStart(this, dictionary, "target_number");
    MoveToExecutorCCBEffect::setup(dictionary);
    // Replaces the id the parent's setup has just stored.
    id_ = EFFECT_ID_MOVE_TO_EXECUTOR_FROM_TARGET_CCB;
}
