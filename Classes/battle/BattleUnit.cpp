/*
 * Party members of a battle: both init paths run the base setup first and then mark the character
 * as a unit. A built-in table of positions and target rates, looked up by party size and place,
 * backs the formation file, and battle start takes the unit's rate from the result. Death runs the
 * base handling first and then raises the battle's unit-change flag.
 */
#include "battle/BattleUnit.h"

#include "battle/BattleSystemServices.h"
#include "engine/core/RefArray.h"

namespace {

struct Place {
    float x, y;
    // The rates of one party size add up to 100, for example 34 + 33 + 33 for three.
    int rate;
};

// Places of the party by its size; the sixth place is the bench, off the field.
const Place kUnitPlaces[6][6] = {
    {{200, 120, 100}},
    {{225, 170, 50}, {200, 70, 50}},
    {{225, 170, 34}, {80, 120, 33}, {200, 70, 33}},
    {{225, 195, 25}, {80, 145, 25}, {200, 95, 25}, {55, 45, 25}},
    {{225, 220, 20}, {80, 170, 20}, {200, 120, 20}, {55, 70, 20}, {175, 20, 20}},
    {{225, 220, 20}, {80, 170, 20}, {200, 120, 20}, {55, 70, 20}, {175, 20, 20}, {-200, -200, 0}},
};

}  // namespace

BattleUnit* BattleUnit::createWithCharacterNumber(unsigned number) {
    return createNumbered<BattleUnit>(number, false);
}

BattleUnit* BattleUnit::createDummyWithCharacterNumber(unsigned number) {
    return createNumbered<BattleUnit>(number, true);
}

bool BattleUnit::initWithCharacterNumber(unsigned number) {
    if (!BattleCharacter::initWithCharacterNumber(number)) return false;
    setCharacterType(CHARACTER_TYPE_UNIT);
    return true;
}

bool BattleUnit::initDummyWithCharacterNumber(unsigned number) {
    if (!BattleCharacter::initDummyWithCharacterNumber(number)) return false;
    setCharacterType(CHARACTER_TYPE_UNIT);
    return true;
}

BattleCharacter::FormationTable BattleUnit::defaultFormationsData() {
    FormationTable table;
    for (int count = 1; count <= 6; ++count) {
        for (int place = 1; place <= count; ++place) {
            // Table keys count from 1, the array from 0: size 3, place 2 reads kUnitPlaces[2][1],
            // which is (80, 120) with rate 33.
            const Place& p = kUnitPlaces[count - 1][place - 1];
            formationData data;
            data.position = engine::Vec2(p.x, p.y);
            data.targetRate = p.rate;
            table[count][place] = data;
        }
    }
    return table;
}

BattleCharacter::FormationTable BattleUnit::makeFormationsData() {
    static const FormationTable builtIn = defaultFormationsData();
    return makeFormationsFromFile("formations/units.plist", builtIn);
}

void BattleUnit::setupBattleStart() {
    BattleCharacter::setupBattleStart();
    engine::RefArray* party = BattleSystemServices::current().getUnits();
    // A missing party counts as size 0, for which the built-in table has no entry.
    int count = party ? static_cast<int>(party->count()) : 0;
    // The character number serves as the place within the party.
    int rate = targetRateOf(makeFormationsData(), count, static_cast<int>(getCharacterNumber()));
    setTargetRate(rate);
}

void BattleUnit::die() {
    BattleCharacter::die();
    BattleSystemServices::current().setNeedChangeUnitPhase(true);
}
