/*
 * Builds a small battle in memory for the rule tests. Character and command records are
 * dictionaries of defaults with overrides laid on top; build gathers them into one setup
 * dictionary with a single wave and hands it to the data store. Further helpers script the random
 * generator and queue actions, so that a rule meets known numbers.
 */
#include "BattleRulesTestSupport.h"

#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"

using engine::RefArray;
using engine::RefDict;

// The overrides go in last, so they can also replace the `cri` of 0 set here.
RefDict* RulesTest::record(Overrides overrides) {
    RefDict* r = plainRecord();
    r->set("cri", I(0));
    for (const auto& o : overrides) r->set(o.first, o.second);
    return r;
}

RefDict* RulesTest::commandRecord(int id, Overrides overrides) {
    RefDict* d = dict({{"id", I(id)},     {"type", I(1)},    {"kind", I(3)},       {"lv", I(1)},
                       {"target", I(1)},  {"wait", R(120)},  {"num", I(1)},        {"atk_sum", I(100)},
                       {"atk", I(100)},   {"cost", I(1)},    {"name", S("cmd")}});
    for (const auto& o : overrides) d->set(o.first, o.second);
    return d;
}

// The id 99 lies outside the default ids 1 to 4, unless an override changes it.
CharacterCommand* RulesTest::command(Overrides overrides) {
    CharacterCommand* c = CharacterCommand::create();
    c->setupWithData(commandRecord(99, overrides));
    return c;
}

void RulesTest::build(std::vector<RefDict*> units, std::vector<RefDict*> enemies, std::vector<RefDict*> commands,
                      int battleType) {
    // Characters refer to commands 1 to 4 by default. A caller passing its own list replaces these
    // four, and must include the ids its characters use.
    if (commands.empty()) {
        for (int id = 1; id <= 4; ++id) commands.push_back(commandRecord(id));
    }
    RefArray* mys = RefArray::create();
    for (RefDict* u : units) mys->append(characterSetup(u));
    RefArray* vss = RefArray::create();
    for (RefDict* e : enemies) vss->append(characterSetup(e));
    RefArray* master = RefArray::create();
    for (RefDict* c : commands) master->append(c);
    RefDict* all = dict({{"stage_data_dic", dict({{"key", S("k")}, {"battle_type", I(battleType)}, {"battle_count", I(1)}})},
                         {"commands", master},
                         {"mys", mys},
                         {"battles", array({dict({{"vs_num", I(static_cast<long long>(enemies.size()))}, {"vss", vss}})})}});
    data()->setupAllData(all);
}

void RulesTest::draws(std::initializer_list<float> uniforms) {
    // Scales a value from 0 up to but not including 1 to the generator's 31-bit range, so 0.5 is
    // scripted as 1073741824.
    for (float u : uniforms) engine::Random48::shared().script(static_cast<long>(static_cast<double>(u) * 2147483648.0));
}

BattleActionData* RulesTest::queueActionOf(unsigned number) {
    BattleActionData* action = BattleActionData::create();
    action->setActionCharaNumber(number);
    data()->getActionQueue()->enqueue(action);
    return action;
}
