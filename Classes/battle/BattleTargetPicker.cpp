/*
 * Turns one action and its command into the list of characters to hit. pickupTargets() records who
 * acts, gathers candidates, looks up the player's marked target for party units, then hands over
 * to the targetsFor method matching the command's target type. These steps are virtual, so a
 * subclass can replace one and keep the rest. The executor's type is shared state: the side
 * helpers read it, so they give the right side only after pickupTargets() has stored it.
 */
#include "battle/BattleTargetPicker.h"

#include "battle/BattleActionData.h"
#include "battle/BattleActionQueue.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleEnums.h"
#include "battle/BattleLogics.h"
#include "battle/BattleSystem.h"
#include "battle/Character.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"

using engine::RefArray;

BattleTargetPicker* BattleTargetPicker::create() { return engine::createWith<BattleTargetPicker>(); }

BattleDataManager* BattleTargetPicker::store() { return BattleSystem::sharedSystem()->getDataManager(); }

BattleLogics* BattleTargetPicker::rules() { return BattleSystem::sharedSystem()->getLogics(); }

RefArray* BattleTargetPicker::enabledOfSide(bool units) {
    BattleDataManager* data = store();
    return BattleDataManager::restrictToEnabledTarget(units ? data->getUnits() : data->getEnemiesOfStage());
}

RefArray* BattleTargetPicker::listOf(BattleCharacter* character) {
    RefArray* list = RefArray::create();
    if (character) list->append(character);
    return list;
}

BattleCharacter* BattleTargetPicker::anyOf(RefArray* candidates) {
    // The cast also yields null for an element that isn't a BattleCharacter.
    return candidates ? dynamic_cast<BattleCharacter*>(candidates->randomObject()) : nullptr;
}

RefArray* BattleTargetPicker::chosenOrAnyOf(RefArray* candidates, BattleCharacter* chosen) {
    // The random draw happens only when nothing was chosen.
    return listOf(chosen ? chosen : anyOf(candidates));
}

RefArray* BattleTargetPicker::pickupTargets(BattleActionData* action, CharacterCommand* command) {
    if (!action || !command) return nullptr;
    actionCharacterNumber_ = static_cast<int>(action->getActionCharaNumber());
    BattleCharacter* executor = store()->getCharacterByNumber(action->getActionCharaNumber());
    // Must be set before pickupPreTargets(), which picks the side from it. An executor that isn't
    // found gets type 0, is treated as an enemy, and so aims at the party.
    actionCharacterType_ = executor ? executor->getCharacterType() : 0;

    RefArray* candidates = pickupPreTargets(executor, command);
    // This comes before the switch, so even a command aimed at the executor itself yields null
    // when there are no candidates.
    if (!candidates || candidates->empty()) return nullptr;

    BattleCharacter* chosen = nullptr;
    if (isUnitExecutor()) {
        // The first candidate's type tells the store which side's marked target to look up.
        auto* first = candidates->atAs<BattleCharacter>(0);
        chosen = first ? store()->searchTargetingCharacter(first->getCharacterType()) : nullptr;
        // A mark on a character that can no longer be targeted is dropped, so the choice falls
        // back to the candidates.
        if (chosen && !chosen->isTargetEnable()) chosen = nullptr;
    }
    switch (command->getTarget()) {
        case COMAND_TARGET_MINE: return targetsForMine(command, candidates, executor);
        case COMMAND_TARGET_ALONE: return targetsForAlone(command, candidates, chosen);
        case COMMAND_TARGET_MULTI: return targetsForMulti(command, candidates, chosen);
        case COMMAND_TARGET_ALL: return targetsForAll(command, candidates);
        default: return nullptr;
    }
}

RefArray* BattleTargetPicker::pickupPreTargets(BattleCharacter*, CharacterCommand*) { return enabledOtherSide(); }

RefArray* BattleTargetPicker::targetsForMine(CharacterCommand*, RefArray*, BattleCharacter* executor) {
    return listOf(executor);
}

RefArray* BattleTargetPicker::targetsForAlone(CharacterCommand*, RefArray* candidates, BattleCharacter* chosen) {
    // Without a mark the base takes the first candidate, not a random one; pickupTargets() has
    // already ruled out an empty list.
    return listOf(chosen ? chosen : candidates->atAs<BattleCharacter>(0));
}

RefArray* BattleTargetPicker::targetsForMulti(CharacterCommand* command, RefArray* candidates,
                                              BattleCharacter* chosen) {
    RefArray* targets = RefArray::create();
    int hits = command->getExeCount();
    // The mark uses up one hit: with a count of 3 it comes first and two random draws follow,
    // which may repeat it. A count of 0 gives an empty array, even with a mark.
    if (hits > 0 && chosen) {
        targets->append(chosen);
        --hits;
    }
    for (int i = 0; i < hits; ++i) {
        if (BattleCharacter* pick = anyOf(candidates)) targets->append(pick);
    }
    return targets;
}

RefArray* BattleTargetPicker::targetsForAll(CharacterCommand*, RefArray* candidates) {
    // The array is new but holds the same character objects.
    return candidates->shallowCopy();
}

BattleCharacter* BattleTargetPicker::randomChoiceCharacter(RefArray* candidates, RateMap* rates) {
    if (!rates) return nullptr;
    // The drawn key is a character number; if no candidate carries it, the result is null rather
    // than a second draw.
    int key = rules()->randomChoiceFromRate(*rates);
    for (engine::RefObject* o : engine::each(candidates)) {
        auto* c = dynamic_cast<BattleCharacter*>(o);
        if (c && static_cast<int>(c->getCharacterNumber()) == key) return c;
    }
    return nullptr;
}

BattleCharacter* BattleTargetPicker::bestChoiceCharacter(RefArray* candidates, CharacterCommand* command,
                                                         RateMap*) {
    // The actor comes from the head of the action queue, not from the number stored by
    // pickupTargets().
    BattleActionData* head = store()->getActionQueue()->getCurrentQueue();
    BattleCharacter* actor = head ? store()->getCharacterByNumber(head->getActionCharaNumber()) : nullptr;
    if (!actor || !candidates || candidates->empty()) return nullptr;
    BattleLogics* logics = rules();

    RefArray* byShare = logics->sortByHPRate(candidates);
    // Walks from the last entry down to index 0; testing before the decrement keeps the unsigned
    // index from wrapping, even on an empty list.
    for (size_t i = byShare->count(); i-- > 0;) {
        auto* c = byShare->atAs<BattleCharacter>(i);
        if (!c) continue;
        double margin = static_cast<double>(c->getHP()) * 0.9;
        // Predicted damage need only exceed 90% of current HP: at 1000 HP, 950 qualifies and 850
        // doesn't.
        if (margin < logics->calculateDamageForPicker(command, actor, c, false)) return c;
    }

    RefArray* byHP = logics->sortByHPNet(candidates);
    int attacker = actor->getCharacterData()->getAttribute();
    // The rate is the outer loop, so it outranks HP: a foe with 900 HP at 150 is chosen over one
    // with 200 HP at 100. Rates are compared exactly, so a foe with any other rate is passed over,
    // and null results if none matches.
    for (float wanted : {150.0f, 100.0f, 50.0f}) {
        for (engine::RefObject* o : *byHP) {
            auto* c = static_cast<BattleCharacter*>(o);
            if (BattleLogics::getRateByAttributes(attacker, c->getCharacterData()->getAttribute()) == wanted) return c;
        }
    }
    return nullptr;
}
