/*
 * Queues the direction of one status tick as a list with a single record, in which the character
 * is both executor and target. The figure passes through the inherited setDamageData(), and
 * getExecutableDirections() later hands the list out.
 */
#include "battle_view/BattleDirectionsAbnormalDamage.h"

#include "battle/BattleCharacter.h"
#include "battle/BattleEnums.h"
#include "battle_view/DirectionData.h"
#include "engine/core/Values.h"

void BattleDirectionsAbnormalDamage::createDirections(BattleCharacter* character, int abnormalType, int value) {
    if (!character) return;
    // Every type other than poison is presented as a recovery, with damage type 2 instead of 1.
    bool poison = abnormalType == ABNORMAL_EFFECT_TYPE_POISON;
    DirectionData* record = DirectionData::create();
    record->setExecutorNumber(character->getCharacterNumber());
    record->setTargetNumber(character->getCharacterNumber());
    record->setCommandId(-1);
    record->setCommandType(poison ? COMMAND_TYPE_ATTACK : COMMAND_TYPE_RECOVERY);
    engine::RefDict* block = engine::RefDict::create();
    block->set("Delay", engine::FloatValue::create(0.0f));
    block->set("DamageTargetType", engine::IntValue::create(1));
    block->set("DamageType", engine::IntValue::create(poison ? 1 : 2));
    setDamageData(record, block, 0, value, false);
    record->setWaitFinish(false);
    engine::RefArray* list = engine::RefArray::create();
    list->append(record);
    queue()->enqueue(list);
}
