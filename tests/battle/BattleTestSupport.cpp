/*
 * Builds the data that the battle tests feed to the code under test, and compares what it saves.
 * The fake services answer command lookups from a master list that addCommand fills, and take
 * their stage from setBattleType. The small value and dictionary builders make records in the form
 * setupWithData reads, and sameSave walks two saved trees side by side to name the first place
 * where they differ.
 */
#include "BattleTestSupport.h"

#include "battle/BattleCharacter.h"
#include "battle/Character.h"

using engine::RefArray;
using engine::RefDict;
using engine::RefObject;

// The result has one entry for each command id of the character, in the same order, so an entry's
// index still tells its slot.
RefArray* FakeBattleServices::getCommandsMasterDataByCharacter(BattleCharacter* character) {
    if (!character) return nullptr;
    RefArray* commands = RefArray::create();
    for (int id : character->getCommandMasterIDs()) {
        CharacterCommand* command = getCommandMasterDataByID(id);
        // An id the master does not know becomes a fresh blank instead of being dropped, which
        // would shift the later slots.
        commands->append(command ? command : CharacterCommand::createBlank());
    }
    return commands;
}

// The given keys are set after the defaults and so override them, even the id. Ids are not checked
// for duplicates: the lookup returns the first match, so a second command with the same id would
// not be found by it.
CharacterCommand* FakeBattleServices::addCommand(int id, std::initializer_list<std::pair<const char*, RefObject*>> keys) {
    RefDict* d = dict({{"id", I(id)}, {"type", I(1)}, {"kind", I(3)}, {"lv", I(1)}, {"target", I(1)},
                       {"wait", R(120)}, {"num", I(1)}, {"atk_sum", I(100)}, {"name", S("cmd")}});
    for (const auto& k : keys) d->set(k.first, k.second);
    CharacterCommand* command = CharacterCommand::create();
    command->setupWithData(d);
    master->append(command);
    return command;
}

void FakeBattleServices::setBattleType(int type) {
    // Replaces the whole stage. From then on the running wave index comes from this stage and no
    // longer from waveIndexWithoutStage.
    BattleStageData* s = BattleStageData::create();
    s->setupWithData(dict({{"key", S("k")}, {"battle_type", I(type)}}));
    stage = s;
}

RefDict* dict(std::initializer_list<std::pair<const char*, RefObject*>> entries) {
    RefDict* d = RefDict::create();
    for (const auto& e : entries) d->set(e.first, e.second);
    return d;
}

RefArray* array(std::initializer_list<RefObject*> entries) {
    RefArray* a = RefArray::create();
    for (RefObject* o : entries) a->append(o);
    return a;
}

// The kind of value matters, not just its number: a record reads I(80) under spd as 0, and I(1)
// under is_friend as false.
engine::IntValue* I(long long v) { return engine::IntValue::create(v); }
engine::FloatValue* R(float v) { return engine::FloatValue::create(v); }
engine::StringValue* S(const std::string& v) { return engine::StringValue::create(v); }
engine::BoolValue* B(bool v) { return engine::BoolValue::create(v); }

RefDict* characterSetup(RefDict* record) { return dict({{"character_data", record}}); }

RefDict* plainRecord() {
    // mp, mp_max, spd and size are reals on purpose, since an integer object would be read as 0
    // for a real stat.
    return dict({{"name", S("hero")},      {"m_card_id", I(10011)}, {"hp", I(500)},      {"hp_max", I(500)},
                 {"mp", R(100)},           {"mp_max", R(400)},      {"atk", I(120)},     {"def", I(80)},
                 {"re", I(50)},            {"spd", R(50)},          {"attribute", I(2)}, {"size", R(1)},
                 {"move", I(1)},           {"m_command_id1", I(1)}, {"m_command_id2", I(2)},
                 {"m_command_id3", I(3)}, {"m_command_id4", I(4)}});
}

::testing::AssertionResult sameSave(const RefObject* a, const RefObject* b, const std::string& path) {
    // The kind of the left value chooses the branch, and the right one must be of the same kind.
    // The path grows on the way down, as in /transformation/name, so a failure names the exact
    // entry.
    if (auto* sa = dynamic_cast<const engine::StringValue*>(a)) {
        auto* sb = dynamic_cast<const engine::StringValue*>(b);
        if (!sb) return ::testing::AssertionFailure() << path << ": not a text on the right";
        if (sa->value() != sb->value()) {
            return ::testing::AssertionFailure() << path << ": \"" << sa->value() << "\" vs \"" << sb->value() << "\"";
        }
        return ::testing::AssertionSuccess();
    }
    if (auto* da = dynamic_cast<const RefDict*>(a)) {
        auto* db = dynamic_cast<const RefDict*>(b);
        if (!db) return ::testing::AssertionFailure() << path << ": not a dictionary on the right";
        // Comparing the key lists first means that every key of the left side also exists on the
        // right when the loop looks it up.
        if (da->keys() != db->keys()) return ::testing::AssertionFailure() << path << ": keys differ";
        for (const auto& e : *da) {
            auto r = sameSave(e.second, db->get(e.first), path + "/" + e.first);
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (auto* aa = dynamic_cast<const RefArray*>(a)) {
        auto* ab = dynamic_cast<const RefArray*>(b);
        if (!ab || ab->count() != aa->count()) return ::testing::AssertionFailure() << path << ": arrays differ";
        for (size_t i = 0; i < aa->count(); ++i) {
            auto r = sameSave(aa->at(i), ab->at(i), path + "[" + std::to_string(i) + "]");
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    // Numbers, booleans and null end here even when both sides are equal, because a save is
    // expected to hold texts, dictionaries and arrays.
    return ::testing::AssertionFailure() << path << ": unexpected value kind";
}
