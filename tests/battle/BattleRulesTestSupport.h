#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "BattleTestSupport.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleLogics.h"
#include "battle/BattleSystem.h"
#include "engine/platform/Random48.h"
#include "support/EngineTest.h"

using Overrides = std::initializer_list<std::pair<const char*, engine::RefObject*>>;

// A small battle set up in the real data store (party, one wave, command master) for the
// rules to work on, with the battle's draws scripted by their uniform values.
class RulesTest : public EngineTest {
protected:
    // A plain record with the overrides laid over it.
    static engine::RefDict* record(Overrides overrides = {});
    // A command record over an attack of 100 % on one target.
    static engine::RefDict* commandRecord(int id, Overrides overrides = {});

    // The master holds the commands; every character's commands are ids 1-4 unless its
    // record names others. A battle type of 1 or 2 makes it player versus player.
    void build(std::vector<engine::RefDict*> units, std::vector<engine::RefDict*> enemies,
               std::vector<engine::RefDict*> commands = {}, int battleType = 0);

    BattleCharacter* unit(unsigned number) const { return data()->getCharacterByNumber(number); }
    BattleCharacter* enemy(unsigned number) const { return data()->getCharacterByNumber(number); }
    BattleDataManager* data() const { return BattleSystem::sharedSystem()->getDataManager(); }
    BattleLogics* rules() const { return BattleSystem::sharedSystem()->getLogics(); }
    CharacterCommand* master(int id) const { return data()->getCommandMasterDataByID(id); }
    // A command outside the master.
    static CharacterCommand* command(Overrides overrides);

    // The next draws of the battle's generator answer these uniform values, in order.
    static void draws(std::initializer_list<float> uniforms);
    static size_t drawsLeft() { return engine::Random48::shared().scriptedPending(); }
    // An action of the character, queued at the head as the data store does.
    BattleActionData* queueActionOf(unsigned number);
    void setHP(unsigned number, int hp) { data()->getCharacterByNumber(number)->setHP(hp); }
};
