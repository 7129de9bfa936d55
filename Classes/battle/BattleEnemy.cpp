/*
 * Builds the enemy side of a battle on top of BattleCharacter: creation and type, places on the
 * field, target rate and usable commands. The two init methods let the base class set up first and
 * then mark the character as an enemy. At battle start setupBattleStart combines the formation
 * table, the size of the running wave and the enemy's own number into its target rate. During play
 * getExecutableCommands filters the base class's list by game mode, wave and turn.
 */
#include "battle/BattleEnemy.h"

#include "battle/BattleData.h"
#include "battle/BattleSystemServices.h"
#include "battle/BattleUnit.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"

BattleEnemy* BattleEnemy::createWithCharacterNumber(unsigned number) {
    return createNumbered<BattleEnemy>(number, false);
}

BattleEnemy* BattleEnemy::createDummyWithCharacterNumber(unsigned number) {
    return createNumbered<BattleEnemy>(number, true);
}

bool BattleEnemy::initWithCharacterNumber(unsigned number) {
    if (!BattleCharacter::initWithCharacterNumber(number)) return false;
    setCharacterType(CHARACTER_TYPE_ENEMY);
    return true;
}

bool BattleEnemy::initDummyWithCharacterNumber(unsigned number) {
    if (!BattleCharacter::initDummyWithCharacterNumber(number)) return false;
    setCharacterType(CHARACTER_TYPE_ENEMY);
    return true;
}

BattleCharacter::FormationTable BattleEnemy::defaultFormationsData() {
    // The party's places mirrored about x = 300; the sixth place stays off the field.
    FormationTable table = BattleUnit::defaultFormationsData();
    for (auto& side : table) {
        for (auto& place : side.second) {
            // A place at x = 180 moves to 420, for example; y is left as it is.
            if (place.first < 6) place.second.position.x = 600.0f - place.second.position.x;
        }
    }
    return table;
}

BattleCharacter::FormationTable BattleEnemy::makeFormationsData() {
    static const FormationTable builtIn = defaultFormationsData();
    return makeFormationsFromFile("formations/enemies.plist", builtIn);
}

void BattleEnemy::setupBattleStart() {
    BattleCharacter::setupBattleStart();
    BattleData* wave = BattleSystemServices::current().getRunningBattleData();
    engine::RefArray* enemies = wave ? wave->getEnemies() : nullptr;
    int count = enemies ? static_cast<int>(enemies->count()) : 0;
    // Enemy numbers start at 7, so subtracting 6 gives the place in the wave: enemy 8 takes place
    // 2.
    int rate = targetRateOf(makeFormationsData(), count, static_cast<int>(getCharacterNumber()) - 6);
    setTargetRate(rate);
}

engine::RefArray* BattleEnemy::getExecutableCommands() const {
    engine::RefArray* base = BattleCharacter::getExecutableCommands();
    if (!base) return nullptr;
    BattleSystemServices& services = BattleSystemServices::current();
    bool pvp = services.isPVP();
    if (!pvp && (services.getRunningBattleDataIndex() >= 1 || getElapsedTurn() >= 3)) return base;
    engine::RefArray* kept = nullptr;
    for (size_t i = 0; i < base->count(); ++i) {
        auto* command = static_cast<CharacterCommand*>(base->at(i));
        // In player versus player the price follows the position in the base list, not the
        // command: the third entry needs 300 MP.
        bool keep = pvp ? getMP() >= 100.0f + 100.0f * static_cast<float>(i) : command->getLevel() <= 1;
        if (!keep) continue;
        // Created on the first match, so the caller gets null, not an empty array, when nothing
        // passes.
        if (!kept) kept = engine::RefArray::create();
        kept->append(command);
    }
    return kept;
}
