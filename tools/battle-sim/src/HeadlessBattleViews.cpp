/*
 * Stands in for the player and the bar: a policy picks a unit's command slot and writes it into
 * the model, and the step after a command applies outstanding wait-backs. The policy is the only
 * state kept here. Both steps look the characters up through the shared BattleSystem, which must
 * hold a data manager by then.
 */
#include "HeadlessBattleViews.h"

#include <algorithm>

#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"

bool HeadlessBattleViews::policyByName(const std::string& name, CommandPolicy& policy) {
    if (name == "highest") {
        policy = COMMAND_POLICY_HIGHEST;
    } else if (name == "attack") {
        policy = COMMAND_POLICY_ATTACK;
    } else {
        return false;
    }
    return true;
}

void HeadlessBattleViews::updateSelectedCommandOfCharacter(unsigned number) {
    BattleCharacter* unit = BattleSystem::sharedSystem()->getDataManager()->getCharacterByNumber(number);
    if (!unit) return;
    int slot = 0;
    engine::RefArray* commands = unit->getCharacterData()->getCommands();
    int slots = commands ? static_cast<int>(commands->count()) : 0;
    if (policy_ == COMMAND_POLICY_HIGHEST) {
        // Searches down from index 3 at most. Slot 0 is not tested, being the result when nothing
        // else fits. Five commands start the search at min(5, 4) - 1 = 3; none start it at -1, so
        // the loop does not run.
        for (int s = std::min(slots, 4) - 1; s > 0; --s) {
            CharacterCommand* command = unit->getCommand(s);
            bool usable = command && command->getID() != CharacterCommand::ID_BLANK &&
                          command->getID() != CharacterCommand::ID_EMPTY;
            // A slot needs 100 MP on top of its own cost: a cost of 50 asks for 150.
            if (usable && unit->getMP() >= 100.0f + BattleCharacter::getUseMPByCommandIndex(s)) {
                slot = s;
                break;
            }
        }
    }
    unit->setSelectedCommandIndex(slot);
}

void HeadlessBattleViews::setupForAfterPlay() {
    BattleDataManager* data = BattleSystem::sharedSystem()->getDataManager();
    // The bar has six party icons and five enemy icons, bound in list order.
    auto apply = [](engine::RefArray* characters, size_t icons) {
        size_t bound = 0;
        for (engine::RefObject* o : engine::each(characters)) {
            if (bound++ >= icons) break;
            auto* c = static_cast<BattleCharacter*>(o);
            if (c->getWaitBack() > 0.0f) c->applyWaitBack();
        }
    };
    apply(data->getUnits(), 6);
    apply(data->getEnemiesOfStage(), 5);
}
