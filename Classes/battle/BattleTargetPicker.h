#pragma once

#include <map>

#include "engine/core/RefObject.h"

namespace engine {
class RefArray;
}
class BattleActionData;
class BattleCharacter;
class BattleDataManager;
class BattleLogics;
class CharacterCommand;

// Decides which characters one command of one action hits. The rules make a fresh picker
// for the command's type, ask it once and drop it. The base picks from the other side; a
// subclass per command type overrides the side and the single-target choice. A party unit
// honours the target the player marked; enemies choose at random (in player-versus-player
// by a best-choice rule). Main thread.
class BattleTargetPicker : public engine::RefObject {
public:
    // Character number -> weight.
    using RateMap = std::map<int, float>;

    static BattleTargetPicker* create();
    virtual bool init() { return true; }

    // Targets in hit order (repeats possible); null without candidates or for an unknown
    // target type.
    virtual engine::RefArray* pickupTargets(BattleActionData* action, CharacterCommand* command);
    // The enabled characters of the side this picker chooses from.
    virtual engine::RefArray* pickupPreTargets(BattleCharacter* executor, CharacterCommand* command);
    virtual engine::RefArray* targetsForMine(CharacterCommand* command, engine::RefArray* candidates,
                                             BattleCharacter* executor);
    virtual engine::RefArray* targetsForAlone(CharacterCommand* command, engine::RefArray* candidates,
                                              BattleCharacter* chosen);
    // The marked target first, then random candidates up to the command's hit count.
    virtual engine::RefArray* targetsForMulti(CharacterCommand* command, engine::RefArray* candidates,
                                              BattleCharacter* chosen);
    virtual engine::RefArray* targetsForAll(CharacterCommand* command, engine::RefArray* candidates);
    virtual BattleCharacter* randomChoiceCharacter(engine::RefArray* candidates, RateMap* rates);
    // Player versus player: a foe the actor's predicted hit kills (highest HP share first),
    // else the best attribute match (lowest HP first). The rates are not used.
    virtual BattleCharacter* bestChoiceCharacter(engine::RefArray* candidates, CharacterCommand* command,
                                                 RateMap* rates);
    virtual int getActionCharacterNumber() const { return actionCharacterNumber_; }
    virtual int getActionCharacterType() const { return actionCharacterType_; }

protected:
    static BattleDataManager* store();
    static BattleLogics* rules();
    bool isUnitExecutor() const { return actionCharacterType_ == 1; }
    // The enabled party units, or the enabled enemies of the running wave.
    static engine::RefArray* enabledOfSide(bool units);
    // The executor's own side, or the other one.
    engine::RefArray* enabledOwnSide() const { return enabledOfSide(isUnitExecutor()); }
    engine::RefArray* enabledOtherSide() const { return enabledOfSide(!isUnitExecutor()); }
    // An array of the one character; empty for null.
    static engine::RefArray* listOf(BattleCharacter* character);
    // One uniformly random candidate (the engine array's random element); null when empty.
    static BattleCharacter* anyOf(engine::RefArray* candidates);
    // [chosen], else one random candidate.
    static engine::RefArray* chosenOrAnyOf(engine::RefArray* candidates, BattleCharacter* chosen);

private:
    int actionCharacterNumber_ = 0;
    int actionCharacterType_ = 0;
};
