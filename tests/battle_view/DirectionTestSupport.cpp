/*
 * Builds the engine values, commands, results and asset files that battle direction tests feed in,
 * and reads back what a builder made of them. The small value makers nest into one literal, which
 * is either set up as a command or serialised to a plist. Drops are added to a finished result by
 * a separate call. Draining is the last step, since it pulls lists until the builder has no more.
 */
#include "DirectionTestSupport.h"

#include "battle/BattleResultDropItemData.h"
#include "battle_view/BattleDirections.h"
#include "battle_view/DirectionData.h"
#include "engine/platform/Plist.h"

namespace dirtest {

engine::StringValue* S(const std::string& text) { return engine::StringValue::create(text); }

engine::RefDict* D(Entries entries) {
    engine::RefDict* d = engine::RefDict::create();
    for (const auto& e : entries) d->set(e.first, e.second);
    return d;
}

engine::RefArray* A(std::initializer_list<engine::RefObject*> items) {
    engine::RefArray* a = engine::RefArray::create();
    for (engine::RefObject* o : items) a->append(o);
    return a;
}

CharacterCommand* command(Entries overrides) {
    engine::RefDict* d = D({{"id", engine::IntValue::create(5)},
                            {"effect_file_id", engine::IntValue::create(1001)},
                            {"type", engine::IntValue::create(1)},
                            {"lv", engine::IntValue::create(1)},
                            {"target", engine::IntValue::create(1)},
                            {"num", engine::IntValue::create(1)},
                            {"name", S("Slash")}});
    // Overrides are written after the defaults and before setup reads the dictionary, so passing
    // "num" as 3 takes the place of the 1 set above.
    for (const auto& o : overrides) d->set(o.first, o.second);
    CharacterCommand* c = CharacterCommand::create();
    c->setupWithData(d);
    return c;
}

BattleActionResultData* result(unsigned target, int value, int kind, bool critical) {
    BattleActionResultData* r = BattleActionResultData::create();
    r->setTargetNumber(target);
    r->addDamageToTarget(value, kind);
    r->setCritical(critical);
    return r;
}

void addDrops(BattleActionResultData* r, int hpItems, int mpItems) {
    BattleResultDropItemData* hp = BattleResultDropItemData::create();
    hp->setType(BattleResultDropItemData::ACTION_DROP_ITEM_TYPE_HP);
    hp->addReceiver(1, hpItems);
    r->setDropItemForHp(hp);
    BattleResultDropItemData* mp = BattleResultDropItemData::create();
    mp->setType(BattleResultDropItemData::ACTION_DROP_ITEM_TYPE_MP);
    mp->addReceiver(1, mpItems);
    r->setDropItemForMp(mp);
}

// The duration goes in as text rather than as a number, so a test can also pass a string that is
// not numeric.
void writeDirectionFile(const engine::EngineTestEnv& env, int id, engine::RefArray* steps, const char* duration) {
    std::string bytes;
    engine::Plist::dictToBytes(D({{"Duration", S(duration)}, {"Directions", steps}}), bytes);
    env.writeAsset("commands/" + std::to_string(id) + ".plist", bytes);
}

void writeRawAsset(const engine::EngineTestEnv& env, const std::string& relative, const std::string& bytes) {
    env.writeAsset(relative, bytes);
}

std::vector<std::vector<DirectionData*>> drain(BattleDirections* builder) {
    std::vector<std::vector<DirectionData*>> lists;
    // A null list ends the loop, while an empty but non-null list still adds an empty entry. The
    // cast is unchecked, so the lists must hold nothing but DirectionData.
    while (engine::RefArray* list = builder->getExecutableDirections()) {
        std::vector<DirectionData*> records;
        for (engine::RefObject* o : *list) records.push_back(static_cast<DirectionData*>(o));
        lists.push_back(records);
    }
    return lists;
}

}  // namespace dirtest
