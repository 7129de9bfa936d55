/*
 * Keeps one fighter's changing battle state, from HP, MP and the wait gauge to status effects,
 * forced commands and transformation, on top of a retained Character record with the base stats.
 * An init call has to come first, because it creates the record and the effect lists that the
 * other methods dereference. setupWithData then fills the state from a dictionary. During battle
 * updateAT lowers the wait and passes the same steps to the effect timers. Saving writes the state
 * back to a dictionary, and the restore functions turn that into the typed form setupWithData
 * reads.
 */
#include "battle/BattleCharacter.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "app/data/DebugSwitches.h"
#include "app/data/NumberText.h"
#include "app/data/ResourcesManager.h"
#include "app/data/SaveData.h"
#include "battle/ATManager.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleBossConfig.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleData.h"
#include "battle/BattleRecordFields.h"
#include "battle/BattleSystemServices.h"
#include "battle/Character.h"
#include "battle/CharacterCommand.h"
#include "engine/core/RefArray.h"
#include "engine/core/RefDict.h"
#include "engine/core/Values.h"

using engine::RefArray;
using engine::RefDict;
using engine::RefObject;
using F = BattleRecordFields;

namespace {

const char* const kSaveFileName = "sv_battle_unit.plist";
// The floor of the MP scale, not zero: validateMP keeps MP at 100 or more, so a maximum of 400
// leaves 300 to spend.
const float kEmptyMP = 100.0f;
// One above the 100 at which updateAT makes a charging character ready.
const float kFastStartWait = 101.0f;

// Tutorial start waits by wave, indexed by character number (0 is unused).
const float kTutorialStartWaits[3][12] = {
    {250, 120, 140, 180, 200, 250, 250, 220, 240, 160, 260, 280},
    {100, 120, 160, 180, 200, 250, 250, 140, 220, 240, 260, 280},
    {100, 130, 160, 175, 190, 250, 250, 145, 205, 230, 245, 260},
};

bool debugOn(const char* key) { return DebugSwitches::isOn(key); }
const char* const kUnitDeadFast = DebugSwitches::BATTLE_UNIT_DEAD_FAST;
const char* const kEnemyKillFast = DebugSwitches::BATTLE_ENEMY_KILL_FAST;

// Clamps before narrowing, so a sum one above INT_MAX becomes INT_MAX instead of wrapping.
int saturatedInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The cast is unchecked: the list must hold CharacterCommand objects, and the index must be below
// its count.
CharacterCommand* commandAt(const RefArray* commands, size_t index) {
    return static_cast<CharacterCommand*>(commands->at(index));
}

// Slots with either reserved id still count as positions, but are left out of the executable list
// and of the derived MP maximum.
bool isUsableCommandId(int id) { return id != CharacterCommand::ID_BLANK && id != CharacterCommand::ID_EMPTY; }

}  // namespace

BattleCharacter::~BattleCharacter() {
    commandIdsOfForce_.clear();
    appliedDropItems_.clear();
    // These four are raw pointers retained through assignRetained, so each has to be given back
    // here.
    engine::safeRelease(bossConfig_);
    engine::safeRelease(characterData_);
    engine::safeRelease(buffEffects_);
    engine::safeRelease(abnormalEffects_);
}

// Creates the record and both effect lists, and fails if one of them could not be made. Other
// methods use them without a null check.
bool BattleCharacter::initCommon(unsigned number, int positionStatus) {
    characterNumber_ = number;
    atStatus_ = AT_STATUS_CHARGING;
    selectedCommandIndex_ = 0;
    engine::assignRetained(characterData_, Character::create());
    engine::assignRetained(buffEffects_, RefArray::create());
    engine::assignRetained(abnormalEffects_, RefArray::create());
    positionStatus_ = positionStatus;
    return characterData_ && buffEffects_ && abnormalEffects_;
}

bool BattleCharacter::initWithCharacterNumber(unsigned number) {
    // Number 6 starts on the bench and the other numbers on the field; resurrection() follows the
    // same rule.
    return initCommon(number, number == 6 ? POSITION_STATUS_BENCH : POSITION_STATUS_FIELD);
}

bool BattleCharacter::initDummyWithCharacterNumber(unsigned number) {
    return initCommon(number, POSITION_STATUS_PLACEHOLDER);
}

// ---- set-up ----

void BattleCharacter::setupWithData(RefDict* data) {
    // The record comes first, since commands, boss settings and the HP and MP fallbacks are read
    // from it. Commands must be in place before setupMP, which may derive the maximum from their
    // slots.
    characterData_->setupWithData(F::dictOf(data, "character_data"));
    BattleSystemServices& services = BattleSystemServices::current();
    characterData_->setupCommands(services.getCommandsMasterDataByCharacter(this));
    setupSpecialBoss();
    setupHP(data);
    setupMP(data);
    // Requires HP above 0, so the switch does not bring a dead character back with 1 HP.
    if (characterType_ == CHARACTER_TYPE_UNIT && hp_ > 0 && debugOn(kUnitDeadFast)) hp_ = 1;
    if (characterType_ == CHARACTER_TYPE_ENEMY && hp_ > 0 && debugOn(kEnemyKillFast)) hp_ = 1;
    setupBuffAndAbnormals(data);
    setupElapsedTurn(data);
    setupTotalDamageOfStage(data);
    setupTransformationStatus(data);
    // Comes after the transformation step, because transform() sets the wait to 100 and the saved
    // wait has to win.
    setWait(F::floatOf(data, "wait"));
    // A record restored with no HP goes through die(), so its position, AT status and effects
    // agree with being dead.
    if (hp_ < 1) die();
}

void BattleCharacter::setupHP(RefDict* data) {
    // Both values must be present; with one missing, both come from the record, so a saved value
    // is not mixed with a base one.
    if (F::has(data, "hp") && F::has(data, "hp_max")) {
        hp_ = F::intOf(data, "hp");
        hpMax_ = F::intOf(data, "hp_max");
    } else {
        hp_ = characterData_->getOrgHP();
        hpMax_ = characterData_->getOrgHPMax();
    }
}

void BattleCharacter::setupMP(RefDict* data) {
    if (F::has(data, "mp") && F::has(data, "mp_max")) {
        mp_ = F::floatOf(data, "mp");
        mpMax_ = F::floatOf(data, "mp_max");
    } else {
        mp_ = characterData_->getOrgMP();
        mpMax_ = characterData_->getOrgMPMax();
    }
    // A maximum outside 100 to 400 is replaced by one that just pays for the last usable slot.
    // With the last usable command at index 2 it is 100 + 200 = 300; with none, or just index 0,
    // it is 100.
    if (mpMax_ < 100.0f || mpMax_ > 400.0f) {
        RefArray* commands = characterData_->getCommands();
        int lastUsable = 0;
        for (size_t i = 0; i < commands->count(); ++i) {
            // The slot index is kept rather than a count, so a blank slot in between still raises
            // the cost of later ones.
            if (isUsableCommandId(commandAt(commands, i)->getID())) lastUsable = static_cast<int>(i);
        }
        mpMax_ = kEmptyMP + getUseMPByCommandIndex(lastUsable);
    }
    if (debugOn(DebugSwitches::BATTLE_MP_MAX)) mp_ = mpMax_;
}

void BattleCharacter::setupBuffAndAbnormals(RefDict* data) {
    for (RefObject* entry : engine::each(F::arrayOf(data, "buff_effects"))) {
        // Restored effects go through the same add methods as new ones, so the type filter and the
        // one-per-type rule apply to them too.
        if (auto* saved = dynamic_cast<RefDict*>(entry)) addBuffEffect(BattleBuffEffect::create(saved));
    }
    for (RefObject* entry : engine::each(F::arrayOf(data, "abnormal_effects"))) {
        if (auto* saved = dynamic_cast<RefDict*>(entry)) addAbnormalEffect(BattleAbnormalEffect::create(saved));
    }
}

void BattleCharacter::setupElapsedTurn(RefDict* data) {
    // Turns count from 1, so a smaller saved value is raised to 1. Without the key the current
    // value stays.
    if (F::has(data, "elapsed_turn")) elapsedTurn_ = std::max(1, F::intOf(data, "elapsed_turn"));
}

void BattleCharacter::setupTotalDamageOfStage(RefDict* data) {
    if (F::has(data, "total_damage_of_stage")) totalDamageOfStage_ = std::max(0, F::intOf(data, "total_damage_of_stage"));
}

void BattleCharacter::setupTransformationStatus(RefDict* data) {
    if (!F::has(data, "transformation_status")) return;
    int status = std::max(0, F::intOf(data, "transformation_status"));
    // A saved "transformed" status with no further form in the record means the record itself is
    // the new form. Going through DUE here would refill the HP.
    if (status == TRANSFORMATION_STATUS_TRANSFORMED && !characterData_->getTransformationData()) {
        // The saved record is already the transformed one: keep it and the saved HP.
        transformationStatus_ = TRANSFORMATION_STATUS_TRANSFORMED;
        return;
    }
    // Applies the side effects as well: a saved DUE status refills HP and puts the character on
    // the field.
    setTransformationStatus(status);
    if (transformationStatus_ == TRANSFORMATION_STATUS_TRANSFORMED) {
        // The record is still the old form, and transform() acts only from DUE, so the status is
        // stepped back to let it run. It ends with full HP and MP at 100.
        setTransformationStatus(TRANSFORMATION_STATUS_DUE);
        transform();
    }
}

// A nonzero wait, such as one restored from a save, survives this call because setupStartWait
// leaves it alone.
void BattleCharacter::setupBattleStart() {
    elapsedAT_ = 0.0f;
    atStatus_ = AT_STATUS_CHARGING;
    setupStartWait();
}

// Unlike setupBattleStart, this replaces the wait whatever it was and clears the effects. The
// argument is not used.
void BattleCharacter::setupTutoBattleStart(int) {
    elapsedAT_ = 0.0f;
    atStatus_ = AT_STATUS_CHARGING;
    setupStartWaitByTuto();
    recoveryBuffs();
    deBuffs();
    resetAbnormalEffects();
}

void BattleCharacter::setupNextBattle() {
    // Asks for a wait of zero because setupStartWait picks a new start value only when the wait is
    // exactly zero.
    setWait(0.0f);
    recoveryBuffs();
    deBuffs();
    resetAbnormalEffects();
    resetElapsedTurn();
    resetTotalDamageOfStage();
}

void BattleCharacter::setupTutoByAfterSetup() {
    if (characterType_ == CHARACTER_TYPE_UNIT) setupTutoMP();
}

void BattleCharacter::setupTutoMP() { chargeMP(mpMax_); }

// The two sides interleave 6 apart: unit 1 gets 200, number 7 gets 206, unit 2 gets 212 and number
// 8 gets 218.
float BattleCharacter::defaultStartWait() const {
    int n = static_cast<int>(characterNumber_);
    return isUnitNumber(characterNumber_) ? 200.0f + 12.0f * static_cast<float>(n - 1)
                                          : 206.0f + 12.0f * static_cast<float>(n - 7);
}

void BattleCharacter::setupStartWait() {
    // Zero means no wait has been set yet; another value is kept.
    if (wait_ != 0.0f) return;
    BattleSystemServices& services = BattleSystemServices::current();
    float start = defaultStartWait();
    if (BattleData* wave = services.getRunningBattleData()) {
        const std::map<int, std::vector<float>>& waits = wave->getStartWaitsBySide();
        bool unit = isUnitNumber(characterNumber_);
        // The wave's table uses key 1 for units and 2 for the other side, each list starting at
        // that side's first number. Number 8 therefore reads entry 1 of side 2.
        auto side = waits.find(unit ? 1 : 2);
        long index = static_cast<long>(characterNumber_) - (unit ? 1 : 7);
        // A missing side or a list too short for this number falls back to the default start.
        if (side != waits.end() && index >= 0 && index < static_cast<long>(side->second.size())) {
            start = side->second[static_cast<size_t>(index)];
        }
    }
    setWait(start);
    // This switch leaves living units at 1 HP in setupWithData, so the enemies get the short wait
    // here. The next block does the same for units against weakened enemies.
    if (characterType_ == CHARACTER_TYPE_ENEMY && hp_ > 0 && debugOn(kUnitDeadFast)) {
        setWait(services.wait(kFastStartWait, kFastStartWait));
    }
    if (characterType_ == CHARACTER_TYPE_UNIT && hp_ > 0 && debugOn(kEnemyKillFast)) {
        setWait(services.wait(kFastStartWait, kFastStartWait));
    }
}

void BattleCharacter::setupStartWaitByTuto() {
    BattleSystemServices& services = BattleSystemServices::current();
    int wave = services.getRunningBattleDataIndex();
    // Both bounds of the table are checked before it is read: wave index 1 with number 7 gives
    // 140, while wave index 3 uses the default start.
    bool covered = wave >= 0 && wave < 3 && characterNumber_ < 12;
    setWait(covered ? kTutorialStartWaits[wave][characterNumber_] : defaultStartWait());
    if (characterType_ == CHARACTER_TYPE_ENEMY && hp_ > 0 && debugOn(kEnemyKillFast)) {
        setWait(services.wait(kFastStartWait, kFastStartWait));
    }
    if (characterType_ == CHARACTER_TYPE_UNIT && hp_ > 0 && debugOn(kUnitDeadFast)) {
        setWait(services.wait(kFastStartWait, kFastStartWait));
    }
}

void BattleCharacter::enterBattle() {
    targeting_ = false;
    atStatus_ = AT_STATUS_CHARGING;
    positionStatus_ = POSITION_STATUS_FIELD;
    // A character coming in with a wait left over keeps it; otherwise it gets the start wait of
    // its number.
    setupStartWait();
}

// HP and MP are refilled first, then the AT status and position set by die() are undone.
void BattleCharacter::resurrection() {
    recover(hpMax_);
    chargeMP(mpMax_);
    atStatus_ = AT_STATUS_CHARGING;
    positionStatus_ = POSITION_STATUS_FIELD;
    // Number 6 returns to the bench it started on, not to the field.
    if (characterNumber_ == 6) {
        positionStatus_ = POSITION_STATUS_BENCH;
        targeting_ = false;
    }
}

// ---- identity, attributes ----

bool BattleCharacter::isFriend() const { return characterData_ && characterData_->getFriendFlag(); }

bool BattleCharacter::isBoss() const {
    return characterType_ == CHARACTER_TYPE_ENEMY && characterData_ && characterData_->getBossFlag() == 1;
}

bool BattleCharacter::isSpecialBoss() const {
    // Requires the loaded settings as well as the type text, so callers can use bossConfig_ after
    // this check.
    return characterData_ && !characterData_->getSpecialBossType().empty() && bossConfig_;
}

void BattleCharacter::addTotalDamageOfStage(int damage) {
    // Added in 64 bits and held between 0 and INT_MAX: 2147483000 plus 1000 stays at 2147483647.
    long long total = static_cast<long long>(totalDamageOfStage_) + damage;
    totalDamageOfStage_ = total < 0 ? 0 : saturatedInt(total);
}

int BattleCharacter::getAttackType() const { return characterData_->getAttackType(); }

int BattleCharacter::getAttackAttributeType() const { return characterData_->getAttribute(); }

int BattleCharacter::getDefenseAttributeType() const { return characterData_->getAttribute(); }

int BattleCharacter::getAttackAttributeTypePriorityToCommand(const CharacterCommand* command) const {
    // Attribute 0 on a command means it has none of its own, so the character's attribute is used,
    // as it is for a null command.
    if (command && command->getAttribute() != 0) return command->getAttribute();
    return getAttackAttributeType();
}

int BattleCharacter::getAttackAttributeTypePriorityToCommandId(int commandId) const {
    return getAttackAttributeTypePriorityToCommand(characterData_->getCommandByID(commandId));
}

float BattleCharacter::getSizeRate() const { return characterData_->getSize(); }

float BattleCharacter::getSizeRateOfATIcon() const {
    // A rate of 0 means the boss file gave none, so the common 0.6 applies.
    if (isSpecialBoss() && bossConfig_->getATIconSizeRate() > 0.0f) return bossConfig_->getATIconSizeRate();
    return 0.6f;
}

// ---- stats ----

int BattleCharacter::applyBuffEffectForcingValue(int buffType, int value) const {
    // First stage of a stat: under a debuff, a nonzero value the record holds for that type
    // replaces the stat outright. With defense 76, a negative effect and a record value of 40, the
    // result is 40; a positive effect leaves 76.
    const BattleBuffEffect* effect = getAddedBuffEffect(buffType);
    if (effect && effect->getEffectValue() < 0) {
        int forced = characterData_->getDeBuffValueByType(buffType);
        if (forced != 0) return forced;
    }
    return value;
}

// Second stage: the effect is a percentage of the stat. A stat of 80 becomes 120 with an effect of
// 50 and 40 with -50.
int BattleCharacter::applyBuffEffect(int buffType, int value) const {
    const BattleBuffEffect* effect = getAddedBuffEffect(buffType);
    if (!effect) return value;
    // The effect value comes from the server: negated and scaled in float, and the product
    // saturated, so no value overflows before the stat's clamp.
    float b = static_cast<float>(effect->getEffectValue());
    // For a negative stat the sign is turned round, so a debuff still makes it worse: -50 with an
    // effect of -50 gives -50 * 1.5 = -75. If the record holds a replacement value for the debuff,
    // the percentage is dropped.
    if (value < 0) {
        if (b < 0.0f && characterData_->getDeBuffValueByType(buffType) != 0) b = 0.0f;
        b = -b;
    }
    float scaled = static_cast<float>(value) * (1.0f + b * 0.01f);
    return NumberText::saturateToInt(NumberText::truncateToInt64(scaled));
}

// The plain getters stop after the replacement stage, while the WithApplyBuffEffect ones feed that
// result into the percentage stage. Both ends pass through the record's validation limits.
int BattleCharacter::getAttack() const {
    return Character::validationAttack(applyBuffEffectForcingValue(BUFF_EFFECT_TYPE_ATTACK, characterData_->getAttack()));
}

int BattleCharacter::getDefense() const {
    return Character::validationDefense(
        applyBuffEffectForcingValue(BUFF_EFFECT_TYPE_DEFENSE, characterData_->getDefense()));
}

int BattleCharacter::getRecovery() const {
    return Character::validationRecovery(
        applyBuffEffectForcingValue(BUFF_EFFECT_TYPE_RECOVERY, characterData_->getRecovery()));
}

float BattleCharacter::getAgility() const {
    // Agility is cut to a whole number before effects apply, so 24.9 counts as 24.
    int base = static_cast<int>(characterData_->getAgility());
    return Character::validationAgility(static_cast<float>(applyBuffEffectForcingValue(BUFF_EFFECT_TYPE_SPEED, base)));
}

int BattleCharacter::getAttackWithApplyBuffEffect() const {
    return Character::validationAttack(applyBuffEffect(BUFF_EFFECT_TYPE_ATTACK, getAttack()));
}

int BattleCharacter::getDefenseWithApplyBuffEffect() const {
    return Character::validationDefense(applyBuffEffect(BUFF_EFFECT_TYPE_DEFENSE, getDefense()));
}

int BattleCharacter::getRecoveryWithApplyBuffEffect() const {
    return Character::validationRecovery(applyBuffEffect(BUFF_EFFECT_TYPE_RECOVERY, getRecovery()));
}

float BattleCharacter::getAgilityWithApplyBuffEffect() const {
    int agility = static_cast<int>(getAgility());
    return Character::validationAgility(static_cast<float>(applyBuffEffect(BUFF_EFFECT_TYPE_SPEED, agility)));
}

float BattleCharacter::getProgressSpeed() const {
    // Uses agility with both buff stages, so a speed effect changes the gauge from the next update
    // on.
    return ATManager::calculateATProgressSpeed(getAgilityWithApplyBuffEffect());
}

// Takes recovery without the percentage stage: 68 gives 6.8 MP per unit of time, and a percentage
// buff does not change that.
float BattleCharacter::getMPChargeSpeed() const { return static_cast<float>(getRecovery()) * 0.01f * 10.0f; }

// ---- commands ----

CharacterCommand* BattleCharacter::getCommand(int index) const {
    RefArray* commands = characterData_->getCommands();
    if (commands->empty()) return nullptr;
    // An index out of range falls back to the first command, so null means the character has no
    // commands at all.
    if (index < 0 || static_cast<size_t>(index) >= commands->count()) index = 0;
    return commandAt(commands, static_cast<size_t>(index));
}

CharacterCommand* BattleCharacter::getSelectedCommand() const { return getCommand(selectedCommandIndex_); }

// Returns null rather than an empty array when no command is usable. Positions in the result are
// not slot numbers once a blank is skipped, so they must not be passed to getUseMPByCommandIndex.
RefArray* BattleCharacter::getExecutableCommands() const {
    RefArray* usable = nullptr;
    for (RefObject* entry : *characterData_->getCommands()) {
        auto* command = static_cast<CharacterCommand*>(entry);
        if (!isUsableCommandId(command->getID())) continue;
        if (!usable) usable = RefArray::create();
        usable->append(command);
    }
    return usable;
}

std::vector<int> BattleCharacter::getCommandMasterIDs() const {
    // Enemies have ten numbered command ids and the others four; the numbering starts at 1.
    int count = characterType_ == CHARACTER_TYPE_ENEMY ? 10 : 4;
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(count));
    for (int n = 1; n <= count; ++n) ids.push_back(characterData_->getCommandMasterID(n));
    return ids;
}

// Cost depends on the slot alone: the first is free, the next two cost 100 and 200, and from index
// 3 on it stays at 300.
float BattleCharacter::getUseMPByCommandIndex(int slot) {
    if (slot <= 0) return 0.0f;
    return 100.0f * static_cast<float>(std::min(slot, 3));
}

void BattleCharacter::addCommandIDOfForce(int commandId) {
    // Ids of zero or below are dropped, so they cannot make the forced list look occupied.
    if (commandId > 0) commandIdsOfForce_.push_back(commandId);
}

RefArray* BattleCharacter::getCommandsOfForce() const {
    if (commandIdsOfForce_.empty()) return nullptr;
    BattleSystemServices& services = BattleSystemServices::current();
    RefArray* commands = RefArray::create();
    for (int id : commandIdsOfForce_) {
        // Unknown ids are skipped, so the array can be empty even though ids were queued. Null is
        // reserved for no ids at all.
        if (CharacterCommand* command = services.getCommandMasterDataByID(id)) commands->append(command);
    }
    return commands;
}

void BattleCharacter::updateBeforeExecuteCommand() {
    atStatus_ = AT_STATUS_ACTING;
    BattleSystemServices& services = BattleSystemServices::current();
    // The record's pattern for the current turn may force a command. Without one, the character is
    // just marked as acting.
    auto pattern = characterData_->getCommandPatternByExecuteTurn(elapsedTurn_, services.getCountMaxOfForcingCommand());
    if (!pattern) return;
    CharacterCommand* master = services.getCommandMasterDataByID(pattern->commandId);
    bool transformation = master && master->isTransformation();
    // Without a form to take the character would stand by for ever: the pattern is ignored.
    if (transformation && transformationStatus_ == TRANSFORMATION_STATUS_NONE &&
        !characterData_->getTransformationData()) {
        return;
    }
    addCommandIDOfForce(pattern->commandId);
    if (!transformation) return;
    // A transformed character must not change again, so the forced list, including the id just
    // added, is emptied.
    if (transformationStatus_ == TRANSFORMATION_STATUS_TRANSFORMED) {
        resetCommandIDsOfForce();
    } else if (transformationStatus_ == TRANSFORMATION_STATUS_NONE) {
        // Also refills HP and sets the AT status back to charging, replacing the acting status set
        // at the top.
        setTransformationStatus(TRANSFORMATION_STATUS_DUE);
    }
}

void BattleCharacter::updateExecutedCommand(const CharacterCommand* command) {
    // Cleared even for a null command, so forced ids last for one execution at most.
    resetCommandIDsOfForce();
    if (!command) return;
    RefArray* commands = characterData_->getCommands();
    for (size_t i = 0; i < commands->count(); ++i) {
        // Matched by id, and the first matching slot sets the cost: the command at index 2 uses
        // 200 MP. A forced command that is not in the list costs nothing.
        if (commandAt(commands, i)->getID() == command->getID()) {
            useMP(getUseMPByCommandIndex(static_cast<int>(i)));
            return;
        }
    }
}

// ---- wait and active time ----

void BattleCharacter::setRestartWait(float wait) {
    // The first stored value wins until it is reset, and a negative stored value means none is
    // set.
    if (wait >= 0.0f && restartWait_ < 0.0f) restartWait_ = wait;
}

void BattleCharacter::restartWait() {
    if (restartWait_ < 0.0f) return;
    setWait(restartWait_);
    // Cleared after use, so a second call leaves the wait alone and a new restart wait can be
    // stored.
    resetRestartWait();
}

// Adds the pending push-back once and returns the resulting wait. With wait 150 and push-back 30,
// a free character moves to 180. Under a gauge-stopping ailment with a stored restart wait of 120,
// that value becomes 150 and the wait itself stays, both before any limits.
float BattleCharacter::applyWaitBack() {
    if (!(waitBack_ > 0.0f)) return wait_;
    float wait = wait_;
    if (isAddedAbnormalEffectOfATStop()) {
        // No stored restart wait: the ailment froze the gauge where it stands.
        wait = validateWait((restartWait_ >= 0.0f ? restartWait_ : wait_) + waitBack_);
        // Needed because setRestartWait refuses to overwrite a value that is already stored.
        resetRestartWait();
        setRestartWait(wait);
    } else {
        addWait(waitBack_);
        wait = wait_;
    }
    // Consumed here, so calling again does not push the character back twice.
    waitBack_ = 0.0f;
    return wait;
}

void BattleCharacter::updateAT(float dt) {
    if (!isAlive()) {
        targeting_ = false;
        return;
    }
    if (positionStatus_ == POSITION_STATUS_BENCH) return;
    // Tested before the wait moves, so a character whose wait reaches 100 in this call becomes
    // ready in the next one. The call that makes it ready advances neither effects nor MP.
    if (wait_ <= 100.0f && atStatus_ == AT_STATUS_CHARGING) {
        atStatus_ = AT_STATUS_READY;
        return;
    }
    float steps = updateWait(dt);
    // Timers run on gauge steps, not on time, so effects wear off faster for a quick character.
    // Expired ones are removed in the same call.
    updateBuffEffectWait(steps);
    removeInvalidBuffEffects();
    updateAbnormalEffectWait(steps);
    removeInvalidAbnormalEffects();
    // Runs after ailments are removed, so MP charges again in the very call in which a
    // gauge-stopping ailment ends.
    updateMP(dt);
}

float BattleCharacter::updateWait(float dt) {
    float t = elapsedAT_ + dt;
    float speed = getProgressSpeed();
    float steps = stopAT_ ? 0.0f : ATManager::calculateProgressWait(t, speed);
    // Time not used up by whole progress is carried over: with 0.05 elapsed, a speed of 0.02 and 2
    // steps, 0.01 is left for the next call.
    elapsedAT_ = t - steps * speed;
    // Stored before the step for compareMyDataPredicate, which orders characters by where they
    // stood before it.
    waitBeforeLastStep_ = wait_;
    addWait(-steps);
    return steps;
}

bool BattleCharacter::compareMyDataPredicate(const BattleCharacter* a, const BattleCharacter* b) {
    // Strictly less, as sorting requires; the lower earlier wait comes first, and equal waits have
    // no order between them.
    return a->waitBeforeLastStep_ < b->waitBeforeLastStep_;
}

// ---- HP and MP ----

void BattleCharacter::recover(int amount) {
    // Negative amounts are ignored rather than turned into damage. The sum is made in 64 bits and
    // capped: 150 plus 100 with a maximum of 200 gives 200. The AT status is not touched, so
    // reviving needs resurrection().
    if (amount < 0) return;
    long long sum = static_cast<long long>(hp_) + amount;
    hp_ = saturatedInt(std::min(sum, static_cast<long long>(hpMax_)));
}

void BattleCharacter::receiveDamage(int damage) {
    if (damage < 0) return;
    // Counts the full damage, including what exceeds the remaining HP: 50 damage at 30 HP adds 50.
    addTotalDamageOfStage(damage);
    long long left = static_cast<long long>(hp_) - damage;
    if (left > 0) {
        // Fits an int, since damage is not negative here and the result cannot exceed the old HP.
        hp_ = static_cast<int>(left);
    } else {
        die();
    }
}

// Sets every field that marks a dead character together, so receiveDamage and setupWithData leave
// the same state. Both buff calls are needed, as each clears one sign of effect.
void BattleCharacter::die() {
    targeting_ = false;
    hp_ = 0;
    atStatus_ = AT_STATUS_DEAD;
    positionStatus_ = POSITION_STATUS_BENCH;
    recoveryBuffs();
    deBuffs();
    resetAbnormalEffects();
}

float BattleCharacter::validateMP(float mp) const {
    if (mp < kEmptyMP) return kEmptyMP;
    if (mp > mpMax_) return mpMax_;
    return mp;
}

void BattleCharacter::updateMP(float dt) {
    // The charge follows time rather than gauge steps, so it needs its own check for a stopped
    // gauge. With recovery 68 and dt 0.5 it adds 3.4.
    if (stopAT_ || isAddedAbnormalEffectOfATStop()) return;
    chargeMP(getMPChargeSpeed() * dt);
}

// ---- buffs ----

BattleStatusEffect* BattleCharacter::findEffect(RefArray* effects, int type) const {
    // The add methods keep one effect per type, so the first match is the one. The result is
    // borrowed from the list.
    for (RefObject* entry : *effects) {
        auto* effect = static_cast<BattleStatusEffect*>(entry);
        if (effect->getType() == type) return effect;
    }
    return nullptr;
}

void BattleCharacter::addBuffEffect(BattleBuffEffect* effect) {
    if (!effect || !isAlive()) return;
    int type = effect->getType();
    // Effects of these two types are dropped without being stored.
    if (type == BUFF_EFFECT_TYPE_NONE || type == 5) return;
    if (effect->getEffectValue() < 0) {
        // The record can set its own length for a debuff. It then replaces the effect's wait and
        // clears its turns, changing the object the caller passed in.
        float debuffWait = characterData_->getDeBuffWaitByType(type);
        if (debuffWait > 0.0f) {
            effect->setEffectiveWait(debuffWait);
            effect->setEffectiveTurn(0);
        }
    }
    if (BattleStatusEffect* present = findEffect(buffEffects_, type)) {
        // The stored object stays and takes over the new parameters, so pointers to it remain
        // usable and the type keeps a single entry.
        present->replaceParameters(effect);
    } else {
        buffEffects_->append(effect);
    }
}

BattleBuffEffect* BattleCharacter::getAddedBuffEffect(int buffType) const {
    return static_cast<BattleBuffEffect*>(findEffect(buffEffects_, buffType));
}

bool BattleCharacter::isAddedBuffEffect() const { return !buffEffects_->empty(); }

bool BattleCharacter::isAddedBuffUpEffect() const {
    for (RefObject* entry : *buffEffects_) {
        // An effect of value 0 counts as neither up nor down in these two checks.
        if (static_cast<BattleStatusEffect*>(entry)->getEffectValue() > 0) return true;
    }
    return false;
}

bool BattleCharacter::isAddedBuffDownEffect() const {
    for (RefObject* entry : *buffEffects_) {
        if (static_cast<BattleStatusEffect*>(entry)->getEffectValue() < 0) return true;
    }
    return false;
}

namespace {

void countDownWaits(RefArray* effects, float steps) {
    // A negative step count would lengthen the effects, so it is treated as no progress.
    if (steps < 0.0f) steps = 0.0f;
    for (RefObject* entry : *effects) static_cast<BattleStatusEffect*>(entry)->countDownWait(steps);
}

void countDownTurns(RefArray* effects) {
    for (RefObject* entry : *effects) static_cast<BattleStatusEffect*>(entry)->countDownTurn();
}

void removeDisabled(RefArray* effects) {
    // Runs from the back so a removal does not shift entries still to be visited; with three
    // entries it looks at 2, 1 and 0.
    for (size_t i = effects->count(); i-- > 0;) {
        if (!static_cast<BattleStatusEffect*>(effects->at(i))->isEnabled()) effects->removeAt(i);
    }
}

}  // namespace

void BattleCharacter::updateBuffEffectWait(float steps) { countDownWaits(buffEffects_, steps); }

void BattleCharacter::updateBuffEffectTurn() { countDownTurns(buffEffects_); }

void BattleCharacter::removeInvalidBuffEffects() { removeDisabled(buffEffects_); }

void BattleCharacter::setInvalidToBuffUpEffects() {
    for (RefObject* entry : *buffEffects_) {
        auto* effect = static_cast<BattleStatusEffect*>(entry);
        // Zero is included here, so this method and the next together cover all effects, which
        // die() relies on to empty the list.
        if (effect->getEffectValue() >= 0) effect->setInvalid();
    }
}

void BattleCharacter::setInvalidToBuffDownEffects() {
    for (RefObject* entry : *buffEffects_) {
        auto* effect = static_cast<BattleStatusEffect*>(entry);
        if (effect->getEffectValue() < 0) effect->setInvalid();
    }
}

// Removes the raised effects, while recoveryBuffs removes the lowered ones. Marking alone leaves
// them in the list, so the sweep has to follow.
void BattleCharacter::deBuffs() {
    setInvalidToBuffUpEffects();
    removeInvalidBuffEffects();
}

void BattleCharacter::recoveryBuffs() {
    setInvalidToBuffDownEffects();
    removeInvalidBuffEffects();
}

// ---- ailments ----

void BattleCharacter::addAbnormalEffect(BattleAbnormalEffect* effect) {
    if (!effect || !isAlive()) return;
    int type = effect->getType();
    if (type == ABNORMAL_EFFECT_TYPE_NONE || type == 6) return;
    // Ailments are limited by turns rather than by wait, so a wait carried in by the effect is
    // cleared, also for restored ones.
    effect->setEffectiveWait(0.0f);
    if (BattleStatusEffect* present = findEffect(abnormalEffects_, type)) {
        present->replaceParameters(effect);
    } else {
        abnormalEffects_->append(effect);
    }
}

BattleAbnormalEffect* BattleCharacter::getAddedAbnormalEffect(int abnormalType) const {
    return static_cast<BattleAbnormalEffect*>(findEffect(abnormalEffects_, abnormalType));
}

bool BattleCharacter::isAddedAbnormalEffect() const { return !abnormalEffects_->empty(); }

int BattleCharacter::getAddedAbnormalEffectCount() const { return static_cast<int>(abnormalEffects_->count()); }

// These three ailments hold the gauge: updateMP stops charging, and applyWaitBack stores the
// push-back for the restart.
bool BattleCharacter::isAddedAbnormalEffectOfATStop() const {
    for (RefObject* entry : *abnormalEffects_) {
        int type = static_cast<BattleStatusEffect*>(entry)->getType();
        if (type == ABNORMAL_EFFECT_TYPE_PARALYSIS || type == ABNORMAL_EFFECT_TYPE_SLEEP ||
            type == ABNORMAL_EFFECT_TYPE_PETRIFY) {
            return true;
        }
    }
    return false;
}

void BattleCharacter::updateAbnormalEffectWait(float steps) { countDownWaits(abnormalEffects_, steps); }

void BattleCharacter::updateAbnormalEffectTurn() { countDownTurns(abnormalEffects_); }

void BattleCharacter::removeInvalidAbnormalEffects() { removeDisabled(abnormalEffects_); }

// Types not listed lose their turns but stay in the list until removeInvalidAbnormalEffects is
// called, as the three callers below do.
void BattleCharacter::setTurnZeroOfAbnormalEffects(const std::vector<int>& keepTypes) {
    for (RefObject* entry : *abnormalEffects_) {
        auto* effect = static_cast<BattleStatusEffect*>(entry);
        if (std::find(keepTypes.begin(), keepTypes.end(), effect->getType()) == keepTypes.end()) {
            effect->setEffectiveTurnZero();
        }
    }
}

void BattleCharacter::resetAbnormalEffects() {
    // An empty keep list spares nothing, so every ailment is ended.
    setTurnZeroOfAbnormalEffects({});
    removeInvalidAbnormalEffects();
}

void BattleCharacter::recoveryAbnormalEffect(int abnormalType) {
    std::vector<int> keep;
    // Builds the list of all types but the one to cure. REGENERATION has to stay the highest type,
    // because a higher one would be missing from the list and be ended as well.
    for (int type = 0; type <= ABNORMAL_EFFECT_TYPE_REGENERATION; ++type) {
        if (type != abnormalType) keep.push_back(type);
    }
    setTurnZeroOfAbnormalEffects(keep);
    removeInvalidAbnormalEffects();
}

void BattleCharacter::recoveryAbnormalEffects() {
    // Regeneration is the one type that survives the general cure.
    setTurnZeroOfAbnormalEffects({ABNORMAL_EFFECT_TYPE_REGENERATION});
    removeInvalidAbnormalEffects();
}

// ---- transformation and special boss ----

void BattleCharacter::setTransformationStatus(int status) {
    transformationStatus_ = status;
    // DUE reverses the HP, AT status and position set by die(), so a defeated character stays in
    // the battle until transform() runs. Removed effects do not come back.
    if (status == TRANSFORMATION_STATUS_DUE) {
        hp_ = hpMax_;
        targeting_ = false;
        atStatus_ = AT_STATUS_CHARGING;
        positionStatus_ = POSITION_STATUS_FIELD;
    }
}

// Does nothing unless the change is due and the record has a further form, so a repeated call is
// harmless. The record is swapped first, since the commands, boss settings and HP maximum after it
// are read from the new one.
void BattleCharacter::transform() {
    if (transformationStatus_ != TRANSFORMATION_STATUS_DUE) return;
    if (!characterData_->getTransformationData()) return;
    replaceCharacterData(characterData_->getTransformationData());
    BattleSystemServices& services = BattleSystemServices::current();
    characterData_->setupCommands(services.getCommandsMasterDataByCharacter(this));
    // Puts the wait at the ready threshold, so a charging character becomes ready on its next
    // updateAT.
    setWait(100.0f);
    setupSpecialBoss();
    hpMax_ = characterData_->getOrgHPMax();
    hp_ = hpMax_;
    mp_ = kEmptyMP;
    elapsedTurn_ = 1;
    // The wave's list of character ids is rebuilt once the new record is in place.
    services.setupCharacterIDList(services.getRunningBattleDataIndex());
    transformationStatus_ = TRANSFORMATION_STATUS_TRANSFORMED;
}

void BattleCharacter::replaceCharacterData(Character* record) {
    // A copy is needed because the new form belongs to the record about to be released. If copying
    // fails, the old record stays.
    Character* copy = Character::createWithCharacter(record);
    if (copy) engine::assignRetained(characterData_, copy);
}

void BattleCharacter::setupSpecialBoss() {
    // Dropped before the type check, so a change into a form without a boss type does not keep the
    // old form's settings.
    engine::safeRelease(bossConfig_);
    if (characterData_->getSpecialBossType().empty()) return;
    engine::assignRetained(bossConfig_, BattleSystemServices::current().createBossConfig(characterData_->getMasterID()));
}

// ---- drops ----

void BattleCharacter::recoverByDropItem(int count, int type) {
    int amount = BattleSystemServices::current().calculateHPRecoveryByDropItem(count, this);
    if (amount <= 0) return;
    recover(amount);
    // Records the calculated amount, not the HP actually gained: 50 at 180 of 200 HP is logged as
    // 50 although HP rises by 20.
    addAppliedDropItem(type, count, static_cast<float>(amount));
}

void BattleCharacter::chargeMPByDropItem(int count, int type) {
    float amount = BattleSystemServices::current().calculateMPChargeByDropItem(count, this);
    // When nothing is charged, no entry is added to the applied drops either.
    if (amount <= 0.0f) return;
    chargeMP(amount);
    addAppliedDropItem(type, count, amount);
}

void BattleCharacter::addAppliedDropItem(int type, int count, float amount) {
    appliedDropItems_.push_back({type, count, amount});
}

// ---- saves ----

RefArray* BattleCharacter::saveDataOfBuffEffects() const {
    RefArray* saved = RefArray::create();
    for (RefObject* entry : *buffEffects_) {
        SaveData* save = static_cast<BattleStatusEffect*>(entry)->saveData();
        if (save && save->getDataDictionary()) saved->append(save->getDataDictionary());
    }
    return saved;
}

RefArray* BattleCharacter::saveDataOfAbnormalEffects() const {
    RefArray* saved = RefArray::create();
    for (RefObject* entry : *abnormalEffects_) {
        SaveData* save = static_cast<BattleStatusEffect*>(entry)->saveData();
        if (save && save->getDataDictionary()) saved->append(save->getDataDictionary());
    }
    return saved;
}

namespace {

RefArray* restoredEffects(RefArray* saved) {
    RefArray* restored = RefArray::create();
    // One instance serves for both buffs and ailments, because just its conversion of a saved
    // dictionary is used.
    BattleStatusEffect* converter = BattleStatusEffect::create(0);
    for (RefObject* entry : engine::each(saved)) {
        if (auto* effect = dynamic_cast<RefDict*>(entry)) restored->append(converter->restoredLoadData(effect));
    }
    return restored;
}

const char* const kFastRealKeys[] = {"wait", "at_elapsed_time", "mp", "mp_max"};
// The spelling "positoin_status" is part of the save form; the writer and both restore functions
// must use the same text.
const char* const kFastIntegerKeys[] = {"hp", "hp_max", "at_status", "positoin_status", "elapsed_turn",
                                        "total_damage_of_stage", "transformation_status"};

}  // namespace

RefArray* BattleCharacter::restoredLoadDataOfBuffEffects(RefArray* saved) { return restoredEffects(saved); }

RefArray* BattleCharacter::restoredLoadDataOfAbnormalEffects(RefArray* saved) { return restoredEffects(saved); }

void BattleCharacter::writeStateKeys(RefDict* d, bool withIdentity, bool alwaysEffects) const {
    // Seventeen is the most keys this method adds, with identity and both effect lists included.
    // Raise it when adding a key.
    d->reserve(d->count() + 17);
    if (withIdentity) F::putInt(d, "character_number", static_cast<int>(characterNumber_));
    F::putFloat(d, "wait", wait_);
    F::putFloat(d, "at_elapsed_time", elapsedAT_);
    F::putInt(d, "hp", hp_);
    F::putInt(d, "hp_max", hpMax_);
    F::putFloat(d, "mp", mp_);
    F::putFloat(d, "mp_max", mpMax_);
    F::putInt(d, "at_status", atStatus_);
    F::putInt(d, "positoin_status", positionStatus_);
    if (withIdentity) F::putInt(d, "character_type", characterType_);
    F::putInt(d, "elapsed_turn", elapsedTurn_);
    F::putInt(d, "total_damage_of_stage", totalDamageOfStage_);
    F::putInt(d, "transformation_status", transformationStatus_);
    if (withIdentity) {
        SaveData* record = characterData_->saveData();
        // The base record goes into the full save alone, so a quick save can be restored only on
        // top of a full one.
        if (record && record->getDataDictionary()) d->set("character_data", record->getDataDictionary());
    }
    if (alwaysEffects || !buffEffects_->empty()) d->set("buff_effects", saveDataOfBuffEffects());
    if (alwaysEffects || !abnormalEffects_->empty()) {
        d->set("abnormal_effects", saveDataOfAbnormalEffects());
        // Written together with the ailments, so without an ailment list it appears in no save.
        F::putFloat(d, "stopping_wait", stoppingWait_);
    }
}

SaveData* BattleCharacter::saveData() {
    // Number 0 marks a character without a place, and there is nothing to save for it.
    if (characterNumber_ == 0) return nullptr;
    RefDict* d = RefDict::create();
    writeStateKeys(d, true, false);
    return F::makeSave(kSaveFileName, d);
}

SaveData* BattleCharacter::saveDataFast() {
    if (characterNumber_ == 0) return nullptr;
    RefDict* d = RefDict::create();
    // Both effect lists are always written, so a quick save also records that none is left.
    writeStateKeys(d, false, true);
    return F::makeSave(kSaveFileName, d);
}

RefDict* BattleCharacter::restoredLoadData(RefDict* saved) {
    RefDict* d = RefDict::create();
    for (const char* key : kFastRealKeys) F::typeFloat(d, saved, key);
    for (const char* key : {"hp", "hp_max", "character_number", "at_status", "positoin_status", "character_type",
                            "elapsed_turn", "total_damage_of_stage", "transformation_status"}) {
        F::typeInt(d, saved, key);
    }
    if (RefDict* record = F::dictOf(saved, "character_data")) {
        Character* converter = Character::create();
        RefDict* converted = converter->restoredLoadData(record);
        d->set("character_data", converted);
        // Without a saved maximum, both HP values come from the converted record, since setupHP
        // needs the pair.
        if (!F::has(saved, "hp_max")) {
            F::typeInt(d, converted, "hp");
            F::typeInt(d, converted, "hp_max");
        }
    }
    if (RefArray* buffs = F::arrayOf(saved, "buff_effects")) d->set("buff_effects", restoredEffects(buffs));
    if (RefArray* ailments = F::arrayOf(saved, "abnormal_effects")) {
        d->set("abnormal_effects", restoredEffects(ailments));
        F::typeFloat(d, saved, "stopping_wait");
    }
    return d;
}

// Lays a quick save over the full one, changing and returning the full dictionary itself. Keys
// missing from the quick save keep their full-save values; without a full save there is no result.
RefDict* BattleCharacter::restoredLoadDataFast(RefDict* fast, RefDict* full) {
    if (!full) return nullptr;
    for (const char* key : kFastRealKeys) F::typeFloatIfPresent(full, fast, key);
    for (const char* key : kFastIntegerKeys) F::typeIntIfPresent(full, fast, key);
    // An empty list counts as present and replaces the older one, so effects that ended before the
    // quick save do not return.
    if (RefArray* buffs = F::arrayOf(fast, "buff_effects")) full->set("buff_effects", restoredEffects(buffs));
    if (RefArray* ailments = F::arrayOf(fast, "abnormal_effects")) {
        full->set("abnormal_effects", restoredEffects(ailments));
        F::typeFloat(full, fast, "stopping_wait");
    }
    return full;
}

// ---- placeholders, formations, debugging ----

RefDict* BattleCharacter::createDummyData() {
    RefDict* record = RefDict::create();
    auto putInt = [record](const char* key, long long value) { record->set(key, engine::IntValue::create(value)); };
    record->set("name", engine::StringValue::create("dummy"));
    record->set("sboss_type", engine::StringValue::create(""));
    putInt("m_card_id", 1);
    putInt("atk_type", 1);
    putInt("hp", 200);
    putInt("hp_max", 200);
    putInt("atk", 83);
    putInt("def", 76);
    putInt("re", 68);
    putInt("spd", 24);
    putInt("attribute", 1);
    putInt("flee", 0);
    putInt("cri", 0);
    putInt("atk_atr1", 50);
    for (const char* key : {"atk_atr2", "atk_atr3", "atk_atr4", "atk_atr5", "atk_atr6", "atk_doku", "atk_mahi",
                            "atk_suimin", "atk_sekika", "def_atr1"}) {
        putInt(key, 0);
    }
    putInt("def_atr2", 50);
    for (const char* key : {"def_atr3", "def_atr4", "def_atr5", "def_atr6"}) putInt(key, 0);
    putInt("def_doku", 60);
    putInt("def_mahi", 75);
    putInt("def_suimin", 75);
    putInt("def_sekika", 75);
    putInt("is_boss", 0);
    putInt("atk_cost", 1);
    putInt("point", 1000);
    putInt("mana", 10);
    putInt("drop_item_type", 1);
    putInt("drop_item_id", 1);
    putInt("transformation_status", 0);
    record->set("commands", RefArray::create());
    RefDict* data = RefDict::create();
    // The fields sit under "character_data" with no outer HP or MP, so setupWithData takes those
    // from the record.
    data->set("character_data", record);
    return data;
}

BattleCharacter::FormationTable BattleCharacter::makeFormationsFromDictionary(RefDict* dictionary) {
    FormationTable table;
    RefDict* formations = F::dictOf(dictionary, "Formations");
    if (!formations) return table;
    for (const auto& entry : *formations) {
        auto* places = dynamic_cast<RefArray*>(entry.second);
        // The key's text is the number of characters, and the value lists their places as x, y and
        // target rate.
        int count = F::intOfText(entry.first);
        if (!places || count < 1) continue;
        std::map<int, formationData>& side = table[count];
        for (size_t i = 0; i < places->count(); ++i) {
            auto* place = dynamic_cast<RefArray*>(places->at(i));
            // A malformed place is skipped without renumbering: if the second of three is bad,
            // places 1 and 3 remain.
            if (!place || place->count() < 3) continue;
            formationData data;
            data.position = engine::Vec2(F::anyNumberOf(place->at(0)), F::anyNumberOf(place->at(1)));
            // The rate is cut, not rounded, so 33.9 becomes 33.
            data.targetRate = NumberText::saturateToInt(NumberText::truncateToInt64(F::anyNumberOf(place->at(2))));
            side[static_cast<int>(i) + 1] = data;
        }
    }
    return table;
}

BattleCharacter::FormationTable BattleCharacter::makeFormationsFromFile(const char* path,
                                                                       const FormationTable& builtIn) {
    FormationTable table = makeFormationsFromDictionary(ResourcesManager::loadPlist(path));
    // The built-in table is used when nothing could be read; a partly filled file is not completed
    // from it.
    return table.empty() ? builtIn : table;
}

// Lookups use find, so asking for an unknown count or place yields 0 and adds no entry.
int BattleCharacter::targetRateOf(const FormationTable& table, int count, int place) {
    auto side = table.find(count);
    if (side == table.end()) return 0;
    auto found = side->second.find(place);
    return found == side->second.end() ? 0 : found->second.targetRate;
}

std::string BattleCharacter::description() const {
    char text[256];
    // The effect lists are checked for null, so this also works before init; longer text is cut to
    // the buffer.
    std::snprintf(text, sizeof text,
                  "<BattleCharacter #%u type %d> HP %d/%d MP %.1f/%.1f wait %.2f AT %d position %d turn %d "
                  "buffs %zu ailments %zu",
                  characterNumber_, characterType_, hp_, hpMax_, mp_, mpMax_, wait_, atStatus_, positionStatus_,
                  elapsedTurn_, buffEffects_ ? buffEffects_->count() : 0,
                  abnormalEffects_ ? abnormalEffects_->count() : 0);
    return text;
}
