/*
 * Turns the blocks of a direction file into the entries of a DirectionData record. Each block
 * setter copies its block, overwrites in the copy the keys whose type or value matters and adds
 * the copy to the record, so one block can serve several records. A null record or block is
 * ignored. Lists of records reach the queue through queue() in subclasses, and
 * getExecutableDirections() takes them out again one by one.
 */
#include "battle_view/BattleDirections.h"

#include "app/data/DataConverter.h"
#include "battle_view/DirectionData.h"
#include "engine/core/Values.h"

namespace {

// A copy of the block whose key reads as a float, 0 when missing.
void setFloat(engine::RefDict* copy, const engine::RefDict* block, const char* key) {
    // Written even when the block lacks the key: a block without "Delay" still gives its copy a
    // "Delay" of 0.
    copy->set(key, engine::FloatValue::create(DataConverter::toFloat(block->get(key))));
}

}  // namespace

bool BattleDirections::init() {
    // The queue exists only from here on, so init() has to run before directions are queued or
    // taken.
    queue_ = DirectionsQueue::create();
    return true;
}

engine::RefArray* BattleDirections::getExecutableDirections() { return queue_->dequeue(); }

void BattleDirections::setCharacterMotion(DirectionData* record, engine::RefDict* block, const std::string& keyName) {
    if (!record || !block) return;
    engine::RefDict* motion = DataConverter::copyDictionary(block);
    std::string name = DataConverter::toString(block->get("Name"));
    motion->set("KeyName", engine::StringValue::create(keyName));
    motion->set("Name", engine::StringValue::create(name));
    setFloat(motion, block, "Delay");
    setFloat(motion, block, "Duration");
    // Any key name other than "ExecutorMotion" counts as a target motion. The record gets the
    // motion twice: its name as the ID here and the full dictionary through addMotion() below.
    if (keyName == "ExecutorMotion") {
        setExecutorMotion(record, name);
    } else {
        setTargetMotion(record, name);
    }
    record->addMotion(motion);
}

void BattleDirections::setExecutorMotion(DirectionData* record, const std::string& name) {
    // Only the ID falls back to "no_motion"; the dictionary added by setCharacterMotion() keeps
    // the empty "Name".
    if (record) record->setExecutorMotionID(name.empty() ? "no_motion" : name);
}

void BattleDirections::setTargetMotion(DirectionData* record, const std::string& name) {
    if (record) record->setTargetMotionID(name.empty() ? "no_motion" : name);
}

void BattleDirections::setDamageData(DirectionData* record, engine::RefDict* block, int index, int value,
                                     bool critical) {
    if (!record || !block) return;
    engine::RefDict* damage = DataConverter::copyDictionary(block);
    setFloat(damage, block, "Delay");
    // Value, index and critical flag come from the caller and replace keys of the same name in the
    // copied block.
    damage->set("DamageValue", engine::IntValue::create(value));
    damage->set("DamageIndex", engine::IntValue::create(index));
    damage->set("IsCritical", engine::BoolValue::create(critical));
    record->addDirectionDamage(damage);
}

void BattleDirections::setHpDropItemData(DirectionData* record, engine::RefDict* block, int value) {
    if (!record || !block) return;
    engine::RefDict* drop = DataConverter::copyDictionary(block);
    setFloat(drop, block, "Delay");
    drop->set("HpHealValue", engine::IntValue::create(value));
    record->addDirectionHpDropItem(drop);
}

void BattleDirections::setMpDropItemData(DirectionData* record, engine::RefDict* block, int value) {
    if (!record || !block) return;
    engine::RefDict* drop = DataConverter::copyDictionary(block);
    setFloat(drop, block, "Delay");
    drop->set("MpHealValue", engine::IntValue::create(value));
    record->addDirectionMpDropItem(drop);
}

void BattleDirections::setEffectData(DirectionData* record, engine::RefDict* block) {
    if (!record || !block) return;
    engine::RefDict* effect = DataConverter::copyDictionary(block);
    std::string name = DataConverter::toString(block->get("Name"));
    effect->set("Name", engine::StringValue::create(name));
    setFloat(effect, block, "Delay");
    setFloat(effect, block, "Duration");
    setFloat(effect, block, "SEDelay");
    // The optional keys ("Filepath", "SE", "PositionXY" ...) pass through with the copy.
    if (engine::RefObject* commandName = block->get("CommandName")) {
        // These two effects take their text or command under a key equal to their own name. A
        // "serif_character" block with the "CommandName" "Go" ends up with "serif_character" =
        // "Go" as well; other effects, "cutin_v2_character" included, keep only "CommandName".
        if (name == "serif_character" || name == "cutin_character") effect->set(name, commandName);
    }
    record->addEffect(effect);
}

void BattleDirections::setWaitFinishFlag(DirectionData* record, const std::string& text) {
    // The comparison is exact, so an empty text or "No" also makes the step wait.
    if (record) record->setWaitFinish(text != "no");
}

void BattleDirections::setSpectrumFlag(DirectionData* record, const std::string& text) {
    if (record) record->setSpectrumFlag(DataConverter::toBoolObject(text));
}

void BattleDirections::setTransformationData(DirectionData* record) {
    if (record) record->setTransformationData(engine::RefDict::create());
}

void BattleDirections::setSerifData(DirectionData* record, engine::RefDict* block) {
    if (!record || !block || !block->has("Text")) return;
    engine::RefDict* serif = DataConverter::copyDictionary(block);
    // The text travels in two steps: "Text" becomes "CommandName" here, and setEffectData() copies
    // that to "serif_character" because of the name set next. A "Name" already in the block is
    // overwritten.
    serif->set("CommandName", block->get("Text"));
    serif->set("Name", engine::StringValue::create("serif_character"));
    setEffectData(record, serif);
}
