#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleActionResultData.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"
#include "engine/testing/EngineTestEnv.h"

class BattleDirections;
class DirectionData;

namespace dirtest {

using Entries = std::initializer_list<std::pair<const char*, engine::RefObject*>>;

engine::StringValue* S(const std::string& text);
engine::RefDict* D(Entries entries);
engine::RefArray* A(std::initializer_list<engine::RefObject*> items);

// A command of the master's shape: id 5, effect file id 1001, attack on one target.
CharacterCommand* command(Entries overrides = {});
// A result on the target: HP damage (kind 1) or another kind, optionally critical.
BattleActionResultData* result(unsigned target, int value, int kind = BattleActionResultData::TYPE_DAMAGE,
                               bool critical = false);
// Gives the result HP and MP drops of that many items.
void addDrops(BattleActionResultData* result, int hpItems, int mpItems);

// Writes "commands/<id>.plist" below the asset root: a direction file of these steps.
void writeDirectionFile(const engine::EngineTestEnv& env, int id, engine::RefArray* steps,
                        const char* duration = "1.5");
void writeRawAsset(const engine::EngineTestEnv& env, const std::string& relative, const std::string& bytes);

// Every list the builder queued, in order.
std::vector<std::vector<DirectionData*>> drain(BattleDirections* builder);

}  // namespace dirtest
