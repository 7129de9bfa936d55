/*
 * Adds a text trace and a completion callback to the real layer manager, whose own method each
 * override still calls. Played records and results are traced before they are passed on, so a line
 * describes what is about to be applied; the callback runs after the base class has finished the
 * action. Without a trace function no line is put together.
 */
#include "SimLayerManager.h"

#include "app/data/DataConverter.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleSystem.h"
#include "battle/CharacterCommand.h"
#include "battle_view/BattleActionDirector.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"

namespace {

// An empty list is written as "-", so each key in a trace line has a value.
std::string joined(const std::string& text) { return text.empty() ? "-" : text; }

}  // namespace

void SimLayerManager::playDirectionsOnLayer(engine::RefDict* playData) {
    if (trace && playData) {
        auto* damages = playData->getAs<engine::RefArray>("damage_data");
        auto* transform = playData->getAs<engine::RefDict>("Transform");
        // A record with neither damage nor a transform gives no line.
        if (damages || transform) {
            std::string executor = "-", target = "-", command = "-", pieces, critical;
            // Pieces and critical grow together, entry by entry: hits of 120 and 80 with the
            // second critical give pieces=120,80 critical=0,1. Executor, target and command are
            // overwritten each turn, so the last entry's remain.
            for (engine::RefObject* o : engine::each(damages)) {
                auto* d = static_cast<engine::RefDict*>(o);
                executor = std::to_string(DataConverter::toInt(d->get("executor_number")));
                target = std::to_string(DataConverter::toInt(d->get("damage_target_no")));
                command = std::to_string(DataConverter::toInt(d->get("command_id")));
                pieces += (pieces.empty() ? "" : ",") + std::to_string(DataConverter::toInt(d->get("damage_value")));
                critical += std::string(critical.empty() ? "" : ",") + (DataConverter::toBool(d->get("is_critical")) ? "1" : "0");
            }
            // A transform's executor and id replace those of the damage entries; target is not
            // touched and stays "-" for a transform alone.
            if (transform) {
                executor = std::to_string(DataConverter::toInt(transform->get("executor_number")));
                command = std::to_string(DataConverter::toInt(transform->get("id")));
            }
            trace("play executor=" + executor + " target=" + target + " command=" + command + " pieces=" +
                  joined(pieces) + " critical=" + joined(critical) + (transform ? " transform" : ""));
        }
    }
    BattleLayerManager::playDirectionsOnLayer(playData);
}

void SimLayerManager::applyFinishActionResultsOnLayer(engine::RefArray* results, unsigned executor) {
    if (trace) {
        // Stays 0 in the line if the system, director, running action or command is missing.
        int commandId = 0;
        BattleSystem* system = BattleSystem::existingSystem();
        auto* director = system ? dynamic_cast<BattleActionDirector*>(system->getActionDirector()) : nullptr;
        BattleActionData* action = director ? director->getRunningActionData() : nullptr;
        CharacterCommand* command = action ? action->getCommand(action->getRunningActionID()) : nullptr;
        if (command) commandId = command->getID();
        std::string targets;
        // Summed over all targets: 300 on target 7 and 200 on target 8 give targets=7,8
        // damage=500.
        int damage = 0;
        for (engine::RefObject* o : engine::each(results)) {
            auto* result = dynamic_cast<BattleActionResultData*>(o);
            if (!result) continue;
            targets += (targets.empty() ? "" : ",") + std::to_string(result->getTargetNumber());
            damage += result->getTotalDamageOfTarget();
        }
        trace("action executor=" + std::to_string(executor) + " command=" + std::to_string(commandId) +
              " targets=" + joined(targets) + " damage=" + std::to_string(damage));
    }
    BattleLayerManager::applyFinishActionResultsOnLayer(results, executor);
}

void SimLayerManager::setupForAfterAction() {
    BattleLayerManager::setupForAfterAction();
    if (onActionCompleted) onActionCompleted();
}
