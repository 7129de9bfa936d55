/*
 * Turns a server-shaped dictionary into a bounded parameter record and writes that record out
 * again as a save. Data comes in through setupWithData, which reads, then clamps, and recurses
 * into a nested transformation record; it leaves through savedDictionary, and restoredLoadData
 * gives saved values back the types that setup reads. These three paths share one set of keys, so
 * a new field has to be added to setupFromDictionary, savedDictionary and restoredDictionary
 * alike. The command list is filled apart from this, by setupCommands or setCommands, and init
 * must have created it before a lookup or a save.
 */
#include "battle/Character.h"

#include "app/data/SaveData.h"
#include "app/data/VQLog.h"
#include "battle/BattleRecordFields.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/platform/Log.h"

using engine::RefArray;
using engine::RefDict;
using F = BattleRecordFields;

namespace {

const char* const kSaveFileName = "sv_character.plist";
// A transformation record nests another record; server data never goes deeper than this.
const int kMaxTransformationDepth = 8;

// The order is fixed by the element numbers: element n reads slot n - 1, and the named getters use
// the same slots.
const char* const kAttackAttributeKeys[6] = {"atk_atr1", "atk_atr2", "atk_atr3", "atk_atr4", "atk_atr5", "atk_atr6"};
// Poison, paralysis, sleep, petrify, in the slots the named getters read; the defense keys below
// keep the same order, which getAbnormalDefenseByType also relies on.
const char* const kAttackEffectKeys[4] = {"atk_doku", "atk_mahi", "atk_suimin", "atk_sekika"};
const char* const kDefenseAttributeKeys[6] = {"def_atr1", "def_atr2", "def_atr3",
                                              "def_atr4", "def_atr5", "def_atr6"};
const char* const kDefenseEffectKeys[4] = {"def_doku", "def_mahi", "def_suimin", "def_sekika"};
// Attack, defense, recovery, speed: buff type n reads slot n - 1 here and in the two debuff lists,
// so the three must stay in the same order.
const char* const kDefenseBuffKeys[4] = {"def_atk", "def_def", "def_re", "def_spd"};
const char* const kDebuffValueKeys[4] = {"dv_atk", "dv_def", "dv_re", "dv_spd"};
const char* const kDebuffWaitKeys[4] = {"dw_atk", "dw_def", "dw_re", "dw_spd"};
const char* const kCommandIdKeys[10] = {"m_command_id1", "m_command_id2", "m_command_id3", "m_command_id4",
                                        "m_command_id5", "m_command_id6", "m_command_id7", "m_command_id8",
                                        "m_command_id9", "m_command_id10"};
const char* const kAttackCostKeys[3] = {"atk_cost1", "atk_cost2", "atk_cost3"};
// Restored as one block when the save has "is_boss"; setup reads the same ten keys under the same
// condition.
const char* const kBossKeys[] = {"is_boss", "atk_cost1", "atk_cost2", "atk_cost3", "atk_num",
                                 "point",   "mana",      "drop_item_type", "drop_item_id", "drop_item_rare"};
// Integer keys of the record's first two save groups, typed again on restore.
const char* const kPlainIntegerKeys[] = {"m_card_id", "atk_type", "hp", "hp_max", "atk", "def",
                                         "re",        "attribute", "flee", "rare", "cri", "move"};

// N is deduced from both arrays, so a field array and a key list of different lengths do not
// compile.
template <size_t N>
void readInts(int (&fields)[N], RefDict* d, const char* const (&keys)[N]) {
    for (size_t i = 0; i < N; ++i) fields[i] = F::intOf(d, keys[i]);
}

template <size_t N>
void putInts(RefDict* d, const int (&fields)[N], const char* const (&keys)[N]) {
    for (size_t i = 0; i < N; ++i) F::putInt(d, keys[i], fields[i]);
}

template <size_t N>
void typeInts(RefDict* out, RefDict* saved, const char* const (&keys)[N]) {
    for (const char* key : keys) F::typeInt(out, saved, key);
}

// Maps a type counted from 1 to an array slot, or -1 when outside: with a count of 4, type 4 gives
// 3, while types 0 and 5 give -1.
int typeIndex(int type, int count) { return type >= 1 && type <= count ? type - 1 : -1; }

}  // namespace

Character* Character::create() { return engine::createWith<Character>(); }

// Goes through the save form and back, so the copy passes the same conversions and clamps as a
// loaded record. The nested transformation record is rebuilt as a new object instead of being
// shared.
Character* Character::createWithCharacter(Character* source) {
    if (!source) return nullptr;
    SaveData* saved = source->saveData();
    RefDict* restored = source->restoredLoadData(saved ? saved->getDataDictionary() : nullptr);
    Character* copy = create();
    if (copy) copy->setupWithData(restored);
    return copy;
}

// Gives up the references taken with assignRetained; commands held elsewhere live on.
Character::~Character() {
    engine::safeRelease(commands_);
    engine::safeRelease(transformation_);
}

// The list must exist from the start, because setupCommands, getCommandByID and savedDictionary
// use commands_ without a null check.
bool Character::init() {
    engine::assignRetained(commands_, RefArray::create());
    return commands_ != nullptr;
}

void Character::setupWithData(RefDict* data) { setupFromDictionary(data, 0); }

// Depth is 0 for the outermost record and grows by one with each nested transformation. The
// "commands" entry of a restored dictionary is not read here.
void Character::setupFromDictionary(RefDict* d, int depth) {
    name_ = F::textOf(d, "name");
    specialBossType_ = F::textOf(d, "sboss_type");
    friendFlag_ = F::boolOf(d, "is_friend");

    agility_ = F::floatOf(d, "spd");
    size_ = F::floatOf(d, "size");
    orgMp_ = F::floatOf(d, "mp");
    orgMpMax_ = F::floatOf(d, "mp_max");

    masterId_ = F::intOf(d, "m_card_id");
    attackType_ = F::intOf(d, "atk_type");
    orgHp_ = F::intOf(d, "hp");
    orgHpMax_ = F::intOf(d, "hp_max");
    attack_ = F::intOf(d, "atk");
    defense_ = F::intOf(d, "def");
    recovery_ = F::intOf(d, "re");
    attribute_ = F::intOf(d, "attribute");
    flee_ = F::intOf(d, "flee");
    // Bounded at once rather than with the clamps at the end: 120 becomes 99 and -1 becomes 0.
    rarity_ = validationMinMax(F::intOf(d, "rare"), 0, kMaxRarity);
    critical_ = F::intOf(d, "cri");
    move_ = F::intOf(d, "move");

    readInts(attackAttributes_, d, kAttackAttributeKeys);
    readInts(attackEffects_, d, kAttackEffectKeys);
    readInts(defenseAttributes_, d, kDefenseAttributeKeys);
    readInts(defenseEffects_, d, kDefenseEffectKeys);
    readInts(defenseBuffs_, d, kDefenseBuffKeys);
    readInts(commandMasterIds_, d, kCommandIdKeys);

    // Without this key the boss fields keep what they had. On a fresh record that is zero, which
    // the clamps below raise to 1 for the three costs and the attack count.
    if (F::has(d, "is_boss")) {
        bossFlag_ = F::intOf(d, "is_boss");
        readInts(attackCosts_, d, kAttackCostKeys);
        attackCountMax_ = F::intOf(d, "atk_num");
        point_ = F::intOf(d, "point");
        mana_ = F::intOf(d, "mana");
        dropItemType_ = F::intOf(d, "drop_item_type");
        dropItemId_ = F::intOf(d, "drop_item_id");
        dropItemRare_ = F::intOf(d, "drop_item_rare");
    }

    // Emptied first, so that a second setup does not add to the patterns of the first.
    commandPatterns_.clear();
    if (RefDict* patterns = F::dictOf(d, "command_pattern")) {
        for (const auto& entry : *patterns) {
            int turn = F::intOfText(entry.first);
            int commandId = F::intOfValue(entry.second);
            // The dictionary key is the turn as text and its value the command id: "3" with 12
            // becomes {3, 12}. Pairs where either number is 0 or less are dropped.
            if (turn > 0 && commandId > 0) commandPatterns_.push_back({turn, commandId});
        }
    }

    for (int i = 0; i < 4; ++i) {
        // Absent debuff keys leave the field as it was, unlike the base stats above, which are
        // assigned on every setup.
        if (F::has(d, kDebuffValueKeys[i])) debuffValues_[i] = F::intOf(d, kDebuffValueKeys[i]);
        if (F::has(d, kDebuffWaitKeys[i])) debuffWaits_[i] = F::floatOf(d, kDebuffWaitKeys[i]);
    }

    transformationCommandId_ = F::intOf(d, "transformation_command_id");
    if (RefDict* next = F::dictOf(d, "transformation")) {
        // A new entry displaces the record held so far; without the key, the held one stays.
        engine::safeRelease(transformation_);
        // Bounds the recursion. Nested records are built at depths 1 to 8, so a record inside the
        // one at depth 8 is logged and left out.
        if (depth < kMaxTransformationDepth) {
            Character* record = create();
            if (record) {
                record->setupFromDictionary(next, depth + 1);
                engine::assignRetained(transformation_, record);
            }
        } else {
            engine::Log::error("battle", "transformation records nest too deep; the innermost is dropped");
        }
    }

    // Clamping comes after all the reading, so it also covers fields whose keys were absent: an
    // attack of 0 becomes 1, one of 12000 becomes 9999.
    attack_ = validationAttack(attack_);
    defense_ = validationDefense(defense_);
    recovery_ = validationRecovery(recovery_);
    agility_ = validationAgility(agility_);
    size_ = validationSize(size_);
    move_ = validationMove(move_);
    for (int& cost : attackCosts_) cost = validationAttackCost(cost);
    // Logged before the clamp, while the received number is still there: 25 is reported and
    // becomes 20. A count of 0 or less becomes 1 without a log line.
    if (attackCountMax_ > kMaxAttackCount) {
        engine::Log::error("battle", "\"atk_num\" " + std::to_string(attackCountMax_) + " bounded to " +
                                         std::to_string(kMaxAttackCount));
    }
    attackCountMax_ = validationAttackCountMax(attackCountMax_);
    // The first slot always ends up with a positive id; the other nine may stay 0.
    if (commandMasterIds_[0] <= 0) commandMasterIds_[0] = 1;
}

// The argument must not be the list returned by getCommands(), since that list is emptied before
// the argument is read. Entries that are not commands are skipped.
void Character::setupCommands(RefArray* commands) {
    commands_->removeAll();
    for (engine::RefObject* entry : engine::each(commands)) {
        auto* command = dynamic_cast<CharacterCommand*>(entry);
        if (!command) continue;
        // Each blank slot gets an object of its own, while other commands are appended as the same
        // objects the caller holds.
        if (command->getID() == CharacterCommand::ID_BLANK) {
            if (CharacterCommand* blank = CharacterCommand::createBlank()) commands_->append(blank);
        } else {
            commands_->append(command);
        }
    }
    // A list of blanks only would leave the character acting with nothing for the whole
    // battle: it gets the default command, as an empty list does.
    bool usable = false;
    // The static_cast relies on the loop above, which appends nothing but CharacterCommand
    // objects.
    for (engine::RefObject* entry : *commands_) {
        int id = static_cast<CharacterCommand*>(entry)->getID();
        usable = usable || (id != CharacterCommand::ID_BLANK && id != CharacterCommand::ID_EMPTY);
    }
    // An empty list arrives here too, as the loop then leaves usable false. The blanks are
    // removed, so the default command stands alone at the front.
    if (!usable) {
        commands_->removeAll();
        if (CharacterCommand* fallback = CharacterCommand::createDefault()) commands_->append(fallback);
    }
}

void Character::setCommands(RefArray* commands) {
    if (!commands || commands->empty()) return;
    // The list is copied but its commands are shared: later additions to the caller's list do not
    // show here, whereas a change to a command does.
    RefArray* copy = commands->shallowCopy();
    engine::assignRetained(commands_, copy);
}

CharacterCommand* Character::getCommandByID(int id) const {
    // The first command with the id wins when several share it; null means none has it.
    for (engine::RefObject* entry : *commands_) {
        auto* command = dynamic_cast<CharacterCommand*>(entry);
        if (command && command->getID() == id) return command;
    }
    return nullptr;
}

int Character::getAttackAttribute(int element) const {
    int i = typeIndex(element, 6);
    return i < 0 ? 0 : attackAttributes_[i];
}

int Character::getDefenseAttribute(int element) const {
    int i = typeIndex(element, 6);
    return i < 0 ? 0 : defenseAttributes_[i];
}

int Character::getCommandMasterID(int n) const {
    int i = typeIndex(n, 10);
    return i < 0 ? 0 : commandMasterIds_[i];
}

int Character::getBuffDefenseByType(int buffType) const {
    int i = typeIndex(buffType, 4);
    // A negative resistance is hidden from this lookup, though getDefenseBuffAttack and its
    // siblings return it as stored.
    return i < 0 || defenseBuffs_[i] < 0 ? 0 : defenseBuffs_[i];
}

int Character::getAbnormalDefenseByType(int abnormalType) const {
    int i = typeIndex(abnormalType, 4);
    return i < 0 || defenseEffects_[i] < 0 ? 0 : defenseEffects_[i];
}

// Returned as stored, negative values included, unlike the two defense lookups above.
int Character::getDeBuffValueByType(int buffType) const {
    int i = typeIndex(buffType, 4);
    return i < 0 ? 0 : debuffValues_[i];
}

float Character::getDeBuffWaitByType(int buffType) const {
    int i = typeIndex(buffType, 4);
    return i < 0 ? 0.0f : debuffWaits_[i];
}

std::optional<Character::CommandPattern> Character::getCommandPatternByExecuteTurn(int turn, int period) const {
    // A period below 1 has to be turned away before the modulo, which would divide by zero for 0.
    if (commandPatterns_.empty() || turn < 1 || period < 1) return std::nullopt;
    // Turns repeat in cycles numbered 1 to period. With a period of 5, turn 7 looks for 2, and
    // turn 10 gives remainder 0 and looks for 5. A pattern whose turn lies above the period is
    // therefore not found.
    int wanted = turn % period;
    if (wanted == 0) wanted = period;
    for (const CommandPattern& pattern : commandPatterns_) {
        if (pattern.executeTurn == wanted) return pattern;
    }
    return std::nullopt;
}

int Character::validationMinMax(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// A NaN fails both comparisons and is returned unchanged.
float Character::validationMinMax(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// Writes the fields directly, without the clamps; the cost of 10 is the upper end of the range
// validationAttackCost allows.
void Character::setupForTest() {
    orgHp_ = 999999;
    orgHpMax_ = 999999;
    orgMp_ = 100.0f;
    orgMpMax_ = 100.0f;
    for (int& cost : attackCosts_) cost = 10;
    attackCountMax_ = 1;
}

std::string Character::description() const { return "<Character>\n" + VQLog::outputDictionary(savedDictionary(), 1); }

SaveData* Character::saveData() {
    return F::makeSave(kSaveFileName, savedDictionary());
}

// Builds plain nested dictionaries, which setup can read again after restoredDictionary has typed
// them.
RefDict* Character::savedDictionary() const {
    RefDict* d = RefDict::create();
    d->reserve(96);  // the record's keys, with room for the optional ones
    F::putInt(d, "m_card_id", masterId_);
    F::putBool(d, "is_friend", friendFlag_);
    F::putText(d, "name", name_);
    F::putInt(d, "atk_type", attackType_);
    F::putInt(d, "hp", orgHp_);
    F::putInt(d, "hp_max", orgHpMax_);
    F::putFloat(d, "mp", orgMp_);
    F::putFloat(d, "mp_max", orgMpMax_);
    F::putInt(d, "atk", attack_);
    F::putInt(d, "def", defense_);
    F::putInt(d, "re", recovery_);
    F::putFloat(d, "spd", agility_);
    // Goes through the getter, so an attribute of 0 or less is saved as 1, the value callers
    // already see.
    F::putInt(d, "attribute", getAttribute());
    F::putInt(d, "flee", flee_);
    F::putInt(d, "rare", rarity_);
    F::putInt(d, "cri", critical_);
    F::putFloat(d, "size", size_);
    F::putInt(d, "move", move_);

    putInts(d, attackAttributes_, kAttackAttributeKeys);
    putInts(d, attackEffects_, kAttackEffectKeys);
    putInts(d, defenseAttributes_, kDefenseAttributeKeys);
    putInts(d, defenseEffects_, kDefenseEffectKeys);
    putInts(d, defenseBuffs_, kDefenseBuffKeys);
    putInts(d, commandMasterIds_, kCommandIdKeys);
    F::putText(d, "sboss_type", specialBossType_);

    // Always written, so a boss without reward points keeps its flag, costs and drops.
    F::putInt(d, "is_boss", bossFlag_);
    putInts(d, attackCosts_, kAttackCostKeys);
    F::putInt(d, "atk_num", attackCountMax_);
    F::putInt(d, "point", point_);
    F::putInt(d, "mana", mana_);
    F::putInt(d, "drop_item_type", dropItemType_);
    F::putInt(d, "drop_item_id", dropItemId_);
    F::putInt(d, "drop_item_rare", dropItemRare_);

    if (!commandPatterns_.empty()) {
        RefDict* patterns = RefDict::create();
        for (const CommandPattern& pattern : commandPatterns_) {
            // Turn 3 is stored under the key "3", the text that setup turns back into a number.
            F::putInt(patterns, std::to_string(pattern.executeTurn).c_str(), pattern.commandId);
        }
        d->set("command_pattern", patterns);
    }

    RefArray* commands = RefArray::create();
    for (engine::RefObject* entry : *commands_) {
        auto* command = dynamic_cast<CharacterCommand*>(entry);
        SaveData* saved = command ? command->saveData() : nullptr;
        // Entries that are no command or yield no dictionary are left out, so the saved list can
        // be shorter than commands_.
        if (saved && saved->getDataDictionary()) commands->append(saved->getDataDictionary());
    }
    d->set("commands", commands);

    putInts(d, debuffValues_, kDebuffValueKeys);
    for (int i = 0; i < 4; ++i) F::putFloat(d, kDebuffWaitKeys[i], debuffWaits_[i]);
    F::putInt(d, "transformation_command_id", transformationCommandId_);

    // Recurses until a record has no transformation; the depth limit in setup keeps this chain
    // short.
    if (transformation_) d->set("transformation", transformation_->savedDictionary());
    return d;
}

// There is no fast form of this record; restoredLoadDataFast accordingly hands back the full data.
SaveData* Character::saveDataFast() { return nullptr; }

RefDict* Character::restoredLoadData(RefDict* saved) { return restoredDictionary(saved, 0); }

// Copies known keys one by one and gives them their types; a key that is not named here is lost on
// restore.
RefDict* Character::restoredDictionary(RefDict* saved, int depth) {
    RefDict* d = RefDict::create();
    F::copyIfPresent(d, saved, "name");
    F::copyIfPresent(d, saved, "sboss_type");
    F::typeBool(d, saved, "is_friend");
    F::typeFloat(d, saved, "spd");
    F::typeFloat(d, saved, "size");
    typeInts(d, saved, kPlainIntegerKeys);
    typeInts(d, saved, kAttackAttributeKeys);
    typeInts(d, saved, kAttackEffectKeys);
    typeInts(d, saved, kDefenseAttributeKeys);
    typeInts(d, saved, kDefenseEffectKeys);
    typeInts(d, saved, kDefenseBuffKeys);
    typeInts(d, saved, kCommandIdKeys);
    // Older saves left the boss block out for characters without reward points.
    if (F::has(saved, "is_boss")) typeInts(d, saved, kBossKeys);
    if (F::dictOf(saved, "command_pattern")) F::copyIfPresent(d, saved, "command_pattern");

    RefArray* commands = RefArray::create();
    if (RefArray* savedCommands = F::arrayOf(saved, "commands")) {
        // One converter serves the whole list, because CharacterCommand::restoredLoadData neither
        // reads nor changes the object it is called on.
        CharacterCommand* converter = CharacterCommand::create();
        for (engine::RefObject* entry : *savedCommands) {
            if (auto* command = dynamic_cast<RefDict*>(entry)) commands->append(converter->restoredLoadData(command));
        }
    }
    d->set("commands", commands);

    // From here on, absent keys stay absent where the IfPresent forms are used, so setup can tell
    // a missing debuff from a stored one.
    F::typeFloatIfPresent(d, saved, "mp");
    F::typeFloatIfPresent(d, saved, "mp_max");
    for (int i = 0; i < 4; ++i) {
        F::typeIntIfPresent(d, saved, kDebuffValueKeys[i]);
        F::typeFloatIfPresent(d, saved, kDebuffWaitKeys[i]);
    }
    F::typeInt(d, saved, "transformation_command_id");
    if (RefDict* next = F::dictOf(saved, "transformation")) {
        // The same limit as in setup, but a record beyond it is left out without a log line.
        if (depth < kMaxTransformationDepth) d->set("transformation", restoredDictionary(next, depth + 1));
    }
    return d;
}

RefDict* Character::restoredLoadDataFast(RefDict*, RefDict* full) { return full; }
