/*
 * Holds one battle command and moves it between its dictionary forms. Values enter through
 * setupWithData or the two fixed presets, default and blank; savedDictionary writes them out, and
 * restoredLoadData types a saved dictionary for setupWithData to read. savedCopy reproduces that
 * round trip directly on the fields, so it must stay in step with the other three whenever a field
 * or a bound changes.
 */
#include "battle/CharacterCommand.h"

#include <algorithm>
#include <string>

#include "app/data/DataConverter.h"
#include "app/data/NumberText.h"
#include "app/data/SaveData.h"
#include "app/data/VQLog.h"
#include "battle/BattleRecordFields.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"

using engine::RefDict;
using F = BattleRecordFields;

namespace {

const char* const kSaveFileName = "sv_command.plist";
// Restore walks this list, so an integer written by savedDictionary but not named here is lost on
// loading.
const char* const kIntegerKeys[] = {"id",   "effect_file_id", "kind", "type", "lv",         "target", "num", "atk_sum",
                                    "atk",  "buf",            "turn", "attribute", "is_special", "cost", "damage"};

// A code fills one of the two types and leaves the other 0, which tells a buff from an abnormal
// state.
struct StatusCode {
    const char* code;
    int buffType;
    int abnormalType;
};
const StatusCode kStatusCodes[] = {
    {"atk", 1, 0},  {"def", 2, 0},  {"re", 3, 0},     {"spd", 4, 0},     {"doku", 0, 1},
    {"mahi", 0, 2}, {"suimin", 0, 3}, {"sekika", 0, 4}, {"regene", 0, 5},
};

// Compares whole codes, case included; an unknown code gives null, which both callers turn into
// type 0.
const StatusCode* findStatusCode(const std::string& code) {
    for (const StatusCode& c : kStatusCodes) {
        if (code == c.code) return &c;
    }
    return nullptr;
}

// The value within -limit..limit; one log line when it was outside.
int bounded(int id, const char* key, int value, int limit) {
    // Works on both sides of zero: with a limit of 20, 35 becomes 20 and -35 becomes -20, each
    // logged, while -5 passes unchanged.
    int kept = std::max(-limit, std::min(value, limit));
    if (kept != value) {
        engine::Log::error("battle", "command " + std::to_string(id) + ": \"" + key + "\" " + std::to_string(value) +
                                         " bounded to " + std::to_string(kept));
    }
    return kept;
}

}  // namespace

CharacterCommand* CharacterCommand::create() { return engine::createWith<CharacterCommand>(); }

// A failed init gives back the new object's reference; a good one goes through autoreleased, so
// the caller does not own the result.
CharacterCommand* CharacterCommand::createBlank() {
    auto* command = new CharacterCommand();
    if (!command->initBlank()) {
        command->release();
        return nullptr;
    }
    return engine::autoreleased(command);
}

CharacterCommand* CharacterCommand::createDefault() {
    auto* command = new CharacterCommand();
    if (!command->initDefault()) {
        command->release();
        return nullptr;
    }
    return engine::autoreleased(command);
}

// Fields not assigned here keep the initial values of a new object, so this is meant for a fresh
// command rather than for resetting a used one.
bool CharacterCommand::initDefault() {
    name_ = "Default";
    statusEffect_.clear();
    idling_ = "idling-attack";
    id_ = 1;
    effectFileId_ = 1;
    wait_ = 120.0f;
    waitBack_ = 3.0f;
    type_ = 1;
    kind_ = 3;
    level_ = 1;
    target_ = 1;
    attack_ = 100;
    // With a single execution the sum and the one attack are the same 100.
    attackOfOne_ = 100;
    exeCount_ = 1;
    return true;
}

bool CharacterCommand::initBlank() {
    name_ = "Blank";
    statusEffect_.clear();
    idling_ = "idling-attack";
    // Character::setupCommands recognizes a blank by this id, not by its name or its empty values.
    id_ = ID_BLANK;
    effectFileId_ = ID_BLANK;
    return true;
}

void CharacterCommand::setupWithData(RefDict* data) {
    name_ = F::textOf(data, "name");
    statusEffect_ = F::textOf(data, "status");
    idling_ = F::textOf(data, "idling");
    wait_ = F::floatOf(data, "wait");
    waitBack_ = F::floatOf(data, "wait_back");
    percentage_ = F::floatOf(data, "per");
    id_ = F::intOf(data, "id");
    effectFileId_ = F::intOf(data, "effect_file_id");
    kind_ = F::intOf(data, "kind");
    type_ = F::intOf(data, "type");
    level_ = F::intOf(data, "lv");
    target_ = F::intOf(data, "target");
    // The id has to be read before this call and the one for the cost, because bounded names the
    // command in its log line.
    exeCount_ = bounded(id_, "num", F::intOf(data, "num"), kMaxExeCount);
    attack_ = F::intOf(data, "atk_sum");
    attackOfOne_ = F::intOf(data, "atk");
    value_ = F::intOf(data, "buf");
    turn_ = F::intOf(data, "turn");
    attribute_ = F::intOf(data, "attribute");
    specialFlag_ = F::intOf(data, "is_special");
    cost_ = bounded(id_, "cost", F::intOf(data, "cost"), kMaxCost);
    fixedDamage_ = F::intOf(data, "damage");
    // A command without an effect file of its own uses its id: 0 with id 37 becomes 37. This must
    // follow the reading of both.
    if (effectFileId_ < 1) effectFileId_ = id_;
}

// "spd" gives 4 here and 0 from getAdditionalAbnormalEffectType; "doku" gives 0 here and 1 there.
int CharacterCommand::getAdditionalBuffEffectType() const {
    const StatusCode* c = findStatusCode(statusEffect_);
    return c ? c->buffType : 0;
}

int CharacterCommand::getAdditionalAbnormalEffectType() const {
    const StatusCode* c = findStatusCode(statusEffect_);
    return c ? c->abnormalType : 0;
}

SaveData* CharacterCommand::saveData() { return F::makeSave(kSaveFileName, savedDictionary()); }

namespace {
// A real as the save writes it and its restore reads it back.
float throughSavedText(float value) {
    // Goes through the text form on purpose: digits lost in formatting are lost here too, so a
    // copy carries the same value as a reloaded save.
    const engine::StringValue text(NumberText::formatReal(value));
    return DataConverter::toFloat(&text);
}
}  // namespace

// The save and restore's path, field by field (integers and texts come back unchanged).
CharacterCommand* CharacterCommand::savedCopy() const {
    CharacterCommand* copy = create();
    if (!copy) return nullptr;
    copy->name_ = name_;
    copy->statusEffect_ = statusEffect_;
    copy->idling_ = idling_;
    copy->wait_ = throughSavedText(wait_);
    copy->waitBack_ = throughSavedText(waitBack_);
    copy->percentage_ = throughSavedText(percentage_);
    copy->id_ = id_;
    copy->effectFileId_ = effectFileId_;
    copy->kind_ = kind_;
    copy->type_ = type_;
    copy->level_ = level_;
    copy->target_ = target_;
    // Bounded again as setupWithData would do on loading, since this path does not call it.
    copy->exeCount_ = bounded(id_, "num", exeCount_, kMaxExeCount);
    copy->attack_ = attack_;
    copy->attackOfOne_ = attackOfOne_;
    copy->value_ = value_;
    copy->turn_ = turn_;
    copy->attribute_ = attribute_;
    copy->specialFlag_ = specialFlag_;
    copy->cost_ = bounded(id_, "cost", cost_, kMaxCost);
    copy->fixedDamage_ = fixedDamage_;
    // Repeats the fallback at the end of setupWithData, after both ids are copied.
    if (copy->effectFileId_ < 1) copy->effectFileId_ = copy->id_;
    return copy;
}

std::string CharacterCommand::description() const {
    return "<CharacterCommand>\n" + VQLog::outputDictionary(savedDictionary(), 1);
}

RefDict* CharacterCommand::savedDictionary() const {
    RefDict* d = RefDict::create();
    // Three reals, fifteen integers and three texts make the 21 keys.
    d->reserve(21);
    F::putFloat(d, "wait", wait_);
    F::putFloat(d, "wait_back", waitBack_);
    F::putFloat(d, "per", percentage_);
    F::putInt(d, "id", id_);
    F::putInt(d, "effect_file_id", effectFileId_);
    F::putInt(d, "kind", kind_);
    F::putInt(d, "type", type_);
    F::putInt(d, "lv", level_);
    F::putInt(d, "target", target_);
    F::putInt(d, "num", exeCount_);
    F::putInt(d, "atk_sum", attack_);
    F::putInt(d, "atk", attackOfOne_);
    F::putInt(d, "buf", value_);
    F::putInt(d, "turn", turn_);
    F::putInt(d, "attribute", attribute_);
    F::putInt(d, "is_special", specialFlag_);
    F::putInt(d, "cost", cost_);
    F::putInt(d, "damage", fixedDamage_);
    F::putText(d, "name", name_);
    F::putText(d, "status", statusEffect_);
    F::putText(d, "idling", idling_);
    return d;
}

// No fast form exists, so restoredLoadDataFast passes the full data through.
SaveData* CharacterCommand::saveDataFast() { return nullptr; }

// Works purely from its argument and leaves this object untouched. The limits on "num" and "cost"
// are not applied here but later, in setupWithData.
RefDict* CharacterCommand::restoredLoadData(RefDict* saved) {
    RefDict* d = RefDict::create();
    F::typeFloat(d, saved, "wait");
    F::typeFloat(d, saved, "wait_back");
    F::typeFloat(d, saved, "per");
    for (const char* key : kIntegerKeys) F::typeInt(d, saved, key);
    // The fallback applies when the key is missing; a name that was saved empty stays empty.
    F::putText(d, "name", F::has(saved, "name") ? F::textOf(saved, "name") : std::string("Default"));
    F::putText(d, "status", F::textOf(saved, "status"));
    F::putText(d, "idling", F::has(saved, "idling") ? F::textOf(saved, "idling") : std::string("idling"));
    return d;
}

RefDict* CharacterCommand::restoredLoadDataFast(RefDict*, RefDict* full) { return full; }
