/*
 * Works out what a battle action does and later applies it. The first stage decides whether the
 * executor may act, picks targets and rolls damage, recovery and effects, writing them to
 * BattleActionData and BattleActionResultData without changing the characters. The second stage,
 * applyActionResultData followed by updateForActionEnd, carries the stored numbers over to the
 * characters, so that what is shown and what is applied agree. Characters are looked up by number
 * through the shared battle system. The rolls here share one random source, so adding, dropping or
 * reordering a roll shifts the later ones.
 */
#include "battle/BattleLogics.h"

#include <algorithm>

#include "app/data/DebugSwitches.h"
#include "app/data/NumberText.h"
#include "battle/AttackTargetPicker.h"
#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleActionData.h"
#include "battle/BattleActionResultData.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleCharacter.h"
#include "battle/BattleCombo.h"
#include "battle/BattleData.h"
#include "battle/BattleDataManager.h"
#include "battle/BattleRandom.h"
#include "battle/BattleSystem.h"
#include "battle/BuffTargetPicker.h"
#include "battle/Character.h"
#include "battle/CharacterCommand.h"
#include "battle/DeBuffTargetPicker.h"
#include "battle/RecoveryTargetPicker.h"
#include "battle/SpecialTargetPicker.h"
#include "battle/StatusRecoveryTargetPicker.h"
#include "battle/StatusTargetPicker.h"
#include "engine/core/RefArray.h"

using engine::RefArray;

namespace {

// The single-precision 0.01 of every percentage.
constexpr float kPercent = 0.01f;

// Neither pointer is tested, so the shared system and its data store must exist before a method
// that comes here is called.
BattleDataManager* store() { return BattleSystem::sharedSystem()->getDataManager(); }

float uniform() { return BattleRandom::shared().uniform(); }

// Truncated toward zero and saturated to the int range: a plain cast of an out-of-range
// value is undefined and differs between processors (INT_MIN on x86, the bound on ARM).
int truncatedInt(double value) { return NumberText::saturateToInt(NumberText::truncateToInt64(value)); }

float comboRate() {
    BattleCombo* combo = store()->getComboData();
    // Without combo data the rate is 100 percent, which leaves the amounts unchanged.
    return combo ? combo->getDamageRateFromCount() : 100.0f;
}

// A non-null executor also proves that the action is non-null. The callers rely on this when they
// use the action after testing only the executor.
BattleCharacter* executorOf(BattleActionData* action) {
    return action ? store()->getCharacterByNumber(action->getActionCharaNumber()) : nullptr;
}

// False for an empty list too, so a side with nobody on the field counts as beaten in the
// end-of-wave checks.
bool anyTargetable(RefArray* characters) {
    for (engine::RefObject* o : engine::each(characters)) {
        auto* c = dynamic_cast<BattleCharacter*>(o);
        if (c && c->isTargetEnable()) return true;
    }
    return false;
}

}  // namespace

BattleLogics* BattleLogics::create() { return engine::createWith<BattleLogics>(); }

int BattleLogics::drawIndex(int n) {
    if (n < 1) return 0;
    int i = static_cast<int>(uniform() * static_cast<float>(n));
    // With n = 4 a draw of 0.99 gives 3. The limit covers a draw so close to 1 that the product
    // rounds up to n, which would be one past the last index.
    return std::min(i, n - 1);
}

// ===== The action pipeline

bool BattleLogics::judgeExecutable(BattleActionData* action) {
    if (!action) return false;
    // A forced action skips the checks below, so it goes ahead even if its executor is dead or
    // asleep.
    if (action->isForcing()) return true;
    BattleCharacter* executor = executorOf(action);
    if (!executor || !executor->isTargetEnable() || !executor->isAlive()) return false;
    return !executor->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_PARALYSIS) &&
           !executor->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_SLEEP) &&
           !executor->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_PETRIFY);
}

// Rolls the executor's regeneration and poison amounts once and stores them.
// applyExecutorResultsForBeforeAction later uses the first and applyExecutorResultsForAfterAction
// the second, without a new roll.
void BattleLogics::setExecutorResultsToActionData(BattleActionData* action, BattleCharacter* executor) {
    if (!action || !executor) return;
    Character* record = executor->getCharacterData();
    if (BattleAbnormalEffect* regene = executor->getAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_REGENERATION)) {
        action->setExecutorAbnormalDamage(ABNORMAL_EFFECT_TYPE_REGENERATION, calculateRegeneValue(record, regene));
    }
    if (BattleAbnormalEffect* poison = executor->getAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_POISON)) {
        action->setExecutorAbnormalDamage(ABNORMAL_EFFECT_TYPE_POISON, calculatePoisonDamage(record, poison));
    }
}

void BattleLogics::applyExecutorResultsForBeforeAction(BattleActionData* action) {
    BattleCharacter* executor = executorOf(action);
    // The ailment is tested again because it can have ended since the amount was stored.
    if (!executor || !executor->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_REGENERATION)) return;
    int heal = action->getExecutorAbnormalDamage(ABNORMAL_EFFECT_TYPE_REGENERATION);
    if (heal >= 0) executor->recover(heal);
}

void BattleLogics::setTargetsAndResultsToActionData(BattleActionData* action, BattleCharacter* executor) {
    if (!action) return;
    // Nothing is applied between the commands, so a later command is calculated against the same
    // HP and effects as the first.
    for (int id : action->getActionIds()) setTargetsAndResultsByActionID(id, action, executor);
}

void BattleLogics::setTargetsAndResultsByActionID(int actionId, BattleActionData* action,
                                                  BattleCharacter* executor) {
    CharacterCommand* command = action ? action->getCommand(actionId) : nullptr;
    if (!command) return;
    RefArray* targets = targetsForAction(action, command);
    // The action then gets no result entry for this id, not an empty list.
    if (!targets || targets->empty()) return;
    RefArray* results = RefArray::create();
    int count = static_cast<int>(targets->count());
    for (engine::RefObject* o : *targets) {
        // The cast is unchecked, so a picker may put nothing but BattleCharacter objects in its
        // list. A character listed twice gets two separately rolled results.
        results->append(resultingInCommand(command, executor, static_cast<BattleCharacter*>(o), count));
    }
    // Runs after the loop because it works on the complete list, and before the list is stored in
    // the action.
    if (command->getType() == COMMAND_TYPE_ATTACK && command->getTarget() == COMMAND_TARGET_MULTI) {
        remakeDropDataForMultiAttackResults(results, command);
    }
    action->setResults(actionId, results);
}

// ===== Commands and results

RefArray* BattleLogics::targetsForAction(BattleActionData* action, CharacterCommand* command) {
    if (!command) return nullptr;
    BattleTargetPicker* picker = nullptr;
    switch (command->getType()) {
        case COMMAND_TYPE_ATTACK: picker = AttackTargetPicker::create(); break;
        case COMMAND_TYPE_RECOVERY: picker = RecoveryTargetPicker::create(); break;
        case COMMAND_TYPE_BUFF: picker = BuffTargetPicker::create(); break;
        case COMMAND_TYPE_DEBUFF: picker = DeBuffTargetPicker::create(); break;
        case COMMAND_TYPE_STATUS: picker = StatusTargetPicker::create(); break;
        case COMMAND_TYPE_STATUS_RECOVERY: picker = StatusRecoveryTargetPicker::create(); break;
        case COMMAND_TYPE_SPECIAL: picker = SpecialTargetPicker::create(); break;
        // Types 0, 7 and those above 8 have no picker. Null makes setTargetsAndResultsByActionID
        // leave the command without results.
        default: return nullptr;
    }
    return picker ? picker->pickupTargets(action, command) : nullptr;
}

BattleActionResultData* BattleLogics::resultingInCommand(CharacterCommand* command, BattleCharacter* executor,
                                                         BattleCharacter* target, int targetCount) {
    BattleActionResultData* result = BattleActionResultData::create();
    // With a null command or target the caller gets a blank result instead of null, so the list
    // still has one entry per target.
    if (!result || !command || !target) return result;
    result->setTargetNumber(target->getCharacterNumber());
    result->setTargetCountInCommand(targetCount);
    switch (command->getType()) {
        case COMMAND_TYPE_ATTACK: executeAttackCommand(result, command, executor, target); break;
        case COMMAND_TYPE_RECOVERY: executeRecoveryCommand(result, command, executor, target); break;
        case COMMAND_TYPE_BUFF: executeBuffCommand(result, command, executor, target); break;
        case COMMAND_TYPE_DEBUFF: executeDeBuffCommand(result, command, executor, target); break;
        case COMMAND_TYPE_STATUS: executeStatusCommand(result, command, executor, target); break;
        case COMMAND_TYPE_STATUS_RECOVERY: executeStatusRecoveryCommand(result, command, executor, target); break;
        case COMMAND_TYPE_SPECIAL: executeSpecialCommand(result, command, executor, target); break;
        default: break;
    }
    return result;
}

void BattleLogics::executeAttackCommand(BattleActionResultData* result, CharacterCommand* command,
                                        BattleCharacter* executor, BattleCharacter* target) {
    // Damage goes first, so that the result already holds the critical flag, the damage and the
    // death flag when the drop methods receive it. The order also fixes the sequence of the rolls.
    addDamageToResult(result, command, executor, target);
    addDropItemDataForHPToResult(result, command, executor, target);
    addDropItemDataForMPToResult(result, command, executor, target);
    if (command->isAdditionalBuffEffect()) addBuffEffectToResult(result, command, executor, target);
    if (command->isAdditionalAbnormalEffect()) addAbnormalEffectToResult(result, command, executor, target);
    result->setWaitBack(command->getWaitBack());
}

void BattleLogics::executeRecoveryCommand(BattleActionResultData* result, CharacterCommand* command,
                                          BattleCharacter* executor, BattleCharacter* target) {
    result->addDamageToTarget(calculateRecovery(command, executor, target), BattleActionResultData::TYPE_RECOVERY);
}

void BattleLogics::executeBuffCommand(BattleActionResultData* result, CharacterCommand* command,
                                      BattleCharacter* executor, BattleCharacter* target) {
    addBuffEffectToResult(result, command, executor, target);
}

void BattleLogics::executeDeBuffCommand(BattleActionResultData* result, CharacterCommand*, BattleCharacter*,
                                        BattleCharacter* target) {
    // Only marks the result; the effects are removed when applyActionResultData calls deBuffs(). A
    // target without a buff effect is left unmarked.
    if (target->isAddedBuffEffect()) result->setDeBuff(true);
}

void BattleLogics::executeStatusCommand(BattleActionResultData* result, CharacterCommand* command,
                                        BattleCharacter* executor, BattleCharacter* target) {
    addAbnormalEffectToResult(result, command, executor, target);
}

void BattleLogics::executeStatusRecoveryCommand(BattleActionResultData* result, CharacterCommand*,
                                                BattleCharacter*, BattleCharacter* target) {
    if (target->isAddedAbnormalEffect()) result->setAbnormalRecovery(true);
}

void BattleLogics::executeBuffRecoveryCommand(BattleActionResultData* result, CharacterCommand*, BattleCharacter*,
                                              BattleCharacter* target) {
    if (target->isAddedBuffEffect()) result->setBuffRecovery(true);
}

void BattleLogics::executeSpecialCommand(BattleActionResultData* result, CharacterCommand* command,
                                         BattleCharacter* executor, BattleCharacter* target) {
    const std::string& effect = command->getStatusEffect();
    // Another effect name leaves the result with just its target number and count.
    if (effect == "abs_hp") {
        executeHpAbsorptionCommand(result, command, executor, target);
    } else if (effect == "abs_mp") {
        executeMpAbsorptionCommand(result, command, executor, target);
    }
}

void BattleLogics::executeHpAbsorptionCommand(BattleActionResultData* result, CharacterCommand* command,
                                              BattleCharacter* executor, BattleCharacter* target) {
    addDamageToResult(result, command, executor, target);
    // The executor's gain equals the damage total, so the damage has to be in the result before it
    // is read here.
    result->addDamageToExecutor(result->getTotalDamageOfTarget(), BattleActionResultData::TYPE_RECOVERY);
}

void BattleLogics::executeMpAbsorptionCommand(BattleActionResultData* result, CharacterCommand* command,
                                              BattleCharacter* executor, BattleCharacter* target) {
    addMPDamageToResult(result, command, executor, target);
    result->addDamageToExecutor(result->getTotalMPDamageOfTarget(), BattleActionResultData::TYPE_RECOVERY_MP);
}

void BattleLogics::addDamageToResult(BattleActionResultData* result, CharacterCommand* command,
                                     BattleCharacter* executor, BattleCharacter* target) {
    bool critical = judgeCritical(executor ? executor->getCharacterData() : nullptr, command);
    result->setCritical(critical);
    int damage = calculateDamage(command, executor, target, critical);
    result->addDamageToTarget(damage, BattleActionResultData::TYPE_DAMAGE);
    // A forecast from the HP at this moment: 120 damage against 120 HP already counts as death.
    // applyActionResultData acts on the flag later.
    result->setDead(damage >= target->getHP());
}

void BattleLogics::addMPDamageToResult(BattleActionResultData* result, CharacterCommand* command,
                                       BattleCharacter* executor, BattleCharacter* target) {
    result->setCritical(false);
    // MP loss uses the HP damage formula, but it cannot be critical and sets no death flag.
    result->addDamageToTarget(calculateDamage(command, executor, target, false), BattleActionResultData::TYPE_DAMAGE_MP);
}

void BattleLogics::addBuffEffectToResult(BattleActionResultData* result, CharacterCommand* command,
                                         BattleCharacter* executor, BattleCharacter* target) {
    int type = command->getAdditionalBuffEffectType();
    int turns = command->getTurn();
    int value = command->getValue();
    float percentage = command->getPercentage();
    // Only a lowering has to pass the chance roll; a value of zero or more takes hold without one.
    if (value < 0 && !judgeBuffEffect(command, target->getCharacterData())) return;
    // updateStatusEffects runs at the end of this same action and would use up one of the
    // executor's turns at once. The extra turn makes up for it: 3 turns are stored as 4.
    if (executor == target) ++turns;
    BattleBuffEffect* effect = BattleBuffEffect::create(static_cast<BuffEffectType>(type));
    if (!effect) return;
    effect->setEffectiveTurn(turns);
    effect->setEffectValue(value);
    effect->setPercentage(percentage);
    result->addBuffEffect(effect);
}

void BattleLogics::addAbnormalEffectToResult(BattleActionResultData* result, CharacterCommand* command,
                                             BattleCharacter* executor, BattleCharacter* target) {
    if (!judgeAbnormalEffect(command, target->getCharacterData())) return;
    int type = command->getAdditionalAbnormalEffectType();
    int turns = command->getTurn();
    // Among the ailments only regeneration gets the extra turn when the executor targets itself.
    if (type == ABNORMAL_EFFECT_TYPE_REGENERATION && executor == target) ++turns;
    BattleAbnormalEffect* effect = BattleAbnormalEffect::create(static_cast<AbnormalEffectType>(type));
    if (!effect) return;
    effect->setEffectiveTurn(turns);
    effect->setEffectValue(command->getValue());
    effect->setPercentage(command->getPercentage());
    result->addAbnormalEffect(effect);
}

// ===== Formulas

int BattleLogics::calculateDamage(CharacterCommand* command, BattleCharacter* attacker, BattleCharacter* target,
                                  bool critical) {
    int damage = command && command->isFixedDamage() ? calculateFixedDamage(command, attacker, target, critical)
                                                     : calculateNormalDamage(command, attacker, target, critical);
    // A hit costs at least 1, even when the attribute rate is zero or a missing argument made the
    // formula return 0.
    return std::max(damage, 1);
}

int BattleLogics::calculateFixedDamage(CharacterCommand* command, BattleCharacter*, BattleCharacter* target,
                                       bool) {
    if (!command || !target) return 0;
    // Fixed damage depends on the attributes alone: attack, defense, buffs, combo, critical and
    // random spread are left out. With a fixed damage of 200, a rate of 50 gives 100.
    float affinity = getRateByAttributes(command->getAttribute(), target->getDefenseAttributeType());
    return truncatedInt(static_cast<float>(command->getFixedDamage()) * (affinity * kPercent));
}

int BattleLogics::calculateNormalDamage(CharacterCommand* command, BattleCharacter* attacker,
                                        BattleCharacter* target, bool critical) {
    if (!command || !attacker || !target) return 0;
    float combo = comboRate();
    float affinity = getRateByAttributes(attacker->getAttackAttributeTypePriorityToCommand(command),
                                         target->getDefenseAttributeType());
    float atk = static_cast<float>(attacker->getAttack());
    float def = static_cast<float>(target->getDefense());
    // Half the defense is taken from the attack and a quarter of the rest added to 100: attack 400
    // against defense 200 gives 100 + 300 * 0.25 = 175.
    float base = 100.0f + (atk - def * 0.5f) * 0.25f;
    // Attack 0 against defense 1000 would give -25. The floor keeps the product below from turning
    // negative.
    if (base < 1.0f) base = 1.0f;
    int b = truncatedInt(base);
    // Both changes are percentages of the same base, so they add up instead of multiplying. With a
    // base of 175, an attack buff of 50 gives 87 and a defense buff of 50 gives -87, and the two
    // cancel out.
    int raised = applyDamageForBuffEffect(b, BUFF_EFFECT_TYPE_ATTACK, attacker);
    int guarded = applyDamageForBuffEffect(b, BUFF_EFFECT_TYPE_DEFENSE, target);
    float sum = base + static_cast<float>(raised) + static_cast<float>(guarded);
    // Continuing with a sum of 175, a command attack of 200 gives 350, a combo rate of 100 keeps
    // it, an attribute rate of 150 makes it 525 and a critical hit 787.5.
    float d = sum * (static_cast<float>(getAttackOfCommand(command)) * kPercent);
    d = d * (combo * kPercent);
    d = d * (affinity * kPercent);
    if (critical) d = d * 1.5f;
    // Between -10 and +10 percent, so 787.5 ends between about 708 and 866.
    float spread = (2.0f * uniform() - 1.0f) * 10.0f;
    d = d + d * (spread * kPercent);
    return truncatedInt(d);
}

int BattleLogics::calculateDamageForPicker(CharacterCommand* command, BattleCharacter* attacker,
                                           BattleCharacter* target, bool critical) {
    return calculateDamage(command, attacker, target, critical);
}

// Percentage for an attacking against a defending attribute. 1 beats 3, 3 beats 4, 4 beats 2 and 2
// beats 1, at 150 forward and 50 backward; 5 and 6 are strong against each other and have no weak
// side. Other pairs give 100. A defender outside 0 to 6 gives 0, which calculateDamage then raises
// to 1 point.
float BattleLogics::getRateByAttributes(int attacker, int defender) {
    if (defender < 0 || defender > 6) return 0.0f;
    int strong = 0;
    int weak = 0;
    switch (attacker) {
        case 1: strong = 3; weak = 2; break;
        case 2: strong = 1; weak = 4; break;
        case 3: strong = 4; weak = 1; break;
        case 4: strong = 2; weak = 3; break;
        case 5: strong = 6; break;
        case 6: strong = 5; break;
        default: break;
    }
    if (strong != 0 && defender == strong) return 150.0f;
    if (weak != 0 && defender == weak) return 50.0f;
    return 100.0f;
}

// Returns the change to add to the base, not the new total, and 0 without such a buff.
int BattleLogics::applyDamageForBuffEffect(int base, int buffType, BattleCharacter* character) {
    BattleBuffEffect* buff = character ? character->getAddedBuffEffect(buffType) : nullptr;
    if (!buff) return 0;
    float v = static_cast<float>(buff->getEffectValue());
    // A lowering counts as nothing when the character's own record has a nonzero debuff value for
    // the same stat.
    if (v < 0.0f && character->getCharacterData()->getDeBuffValueByType(buffType) != 0) v = 0.0f;
    float f = v * kPercent;
    // The result is added to damage, so defense works in reverse: with a base of 100, a defense
    // buff of 50 gives -50 and a lowering of 50 gives +50.
    if (buffType == BUFF_EFFECT_TYPE_DEFENSE) f = -f;
    return truncatedInt(static_cast<float>(base) * f);
}

int BattleLogics::getAttackOfCommand(CharacterCommand* command) {
    if (!command) return 0;
    // A multi-target command is rated by its separate single value, in the damage and the recovery
    // formula alike.
    return command->getTarget() == COMMAND_TARGET_MULTI ? command->getAttackOfOne() : command->getAttack();
}

bool BattleLogics::judgeCritical(Character* character) {
    if (DebugSwitches::isOn(DebugSwitches::BATTLE_ALWAYS_CRITICAL)) return true;
    if (!character) return false;
    // For a draw from 0 up to but not including 1 the roll is 1 to 100, so a critical value of 5
    // succeeds on 1 to 5, 0 fails and 100 succeeds.
    int roll = static_cast<int>(1.0f + uniform() * 100.0f);
    return character->getCritical() >= roll;
}

bool BattleLogics::judgeCritical(Character* character, CharacterCommand* command) {
    // Rolled before the fixed-damage test, so such a command takes a random number like the
    // others. Moving the test up would shift the later rolls. The debug switch does not make fixed
    // damage critical either.
    bool critical = judgeCritical(character);
    if (command && command->isFixedDamage()) return false;
    return critical;
}

int BattleLogics::calculateRecovery(CharacterCommand* command, BattleCharacter* executor,
                                    BattleCharacter* target) {
    int amount = command && command->isFixedDamage() ? calculateFixedRecovery(command, executor, target)
                                                     : calculateNormalRecovery(command, executor, target);
    // At least 1 point is restored, also when a missing argument made the formula return 0.
    return std::max(amount, 1);
}

int BattleLogics::calculateNormalRecovery(CharacterCommand* command, BattleCharacter* executor,
                                          BattleCharacter* target) {
    if (!command || !executor || !target) return 0;
    // The amount is a share of the target's maximum HP. Recovery 85 gives 100, a command attack of
    // 50 makes the share 0.5, and a maximum of 1000 with a combo rate of 100 restores 500.
    float re = static_cast<float>(executor->getRecovery()) + 15.0f;
    double p = static_cast<double>(getAttackOfCommand(command)) * 0.01;
    // The steps switch between double and single precision on purpose-built casts, and the end
    // result is truncated, so changing one type can move the amount by a point.
    auto a = static_cast<float>(static_cast<double>(re) * p * static_cast<double>(kPercent));
    float b = static_cast<float>(target->getHPMax()) * a;
    auto c = static_cast<float>(static_cast<double>(b) * (static_cast<double>(comboRate()) * 0.01));
    return truncatedInt(c);
}

int BattleLogics::calculateFixedRecovery(CharacterCommand* command, BattleCharacter*, BattleCharacter*) {
    // The command's fixed damage field serves as the healing amount, without combo, attributes or
    // the target's maximum HP.
    return command ? command->getFixedDamage() : 0;
}

bool BattleLogics::judgeBuffEffect(CharacterCommand* command, Character* target) {
    if (DebugSwitches::isOn(DebugSwitches::BATTLE_ALWAYS_BUFF_EFFECT)) return true;
    if (!command || !target) return false;
    int type = command->getAdditionalBuffEffectType();
    if (type == 0) return false;
    // While the target's record has debuff wait left for this stat, a further lowering succeeds
    // without a roll.
    if (target->getDeBuffWaitByType(type) > 0.0f && command->getValue() < 0) return true;
    // The target's resistance is taken off the chance: 60 percent against 20 leaves 40. The
    // subtraction is done in 64 bits so that extreme values cannot overflow.
    int64_t d = static_cast<int64_t>(truncatedInt(command->getPercentage())) - target->getBuffDefenseByType(type);
    if (d <= 0) return false;
    // The roll is 0 to 100, which is 101 values: a remainder of 40 succeeds on 0 to 39, and one of
    // 100 still fails on a roll of 100.
    return static_cast<int>(uniform() * 101.0f) < d;
}

bool BattleLogics::judgeAbnormalEffect(CharacterCommand* command, Character* target) {
    if (DebugSwitches::isOn(DebugSwitches::BATTLE_ALWAYS_ABNORMAL_EFFECT)) return true;
    if (!command || !target) return false;
    int type = command->getAdditionalAbnormalEffectType();
    if (type == 0) return false;
    // Regeneration helps its bearer, so it skips both the resistance and the roll.
    if (type == ABNORMAL_EFFECT_TYPE_REGENERATION) return true;
    int64_t d = static_cast<int64_t>(truncatedInt(command->getPercentage())) - target->getAbnormalDefenseByType(type);
    if (d < 1) return false;
    return static_cast<int>(uniform() * 101.0f) < d;
}

int BattleLogics::calculateBuffEffectValue(int, int value, Character*) const { return value; }

int BattleLogics::calculatePoisonDamage(Character* character, BattleStatusEffect* effect) {
    if (!character || !effect) return 0;
    float hpMax = static_cast<float>(character->getOrgHPMax());
    // Poison takes its percentage from the effect value, while calculateRegeneValue reads the
    // separate percentage field. An original maximum of 2000 HP with a value of 10 gives about 190
    // to 210 after the spread of 95 to 105 percent.
    float rate = static_cast<float>(effect->getEffectValue()) * kPercent;
    float spread = (95.0f + uniform() * 10.0f) * kPercent;
    return truncatedInt(hpMax * rate * spread);
}

int BattleLogics::calculateRegeneValue(Character* character, BattleStatusEffect* effect) {
    if (!character || !effect) return 0;
    float hpMax = static_cast<float>(character->getOrgHPMax());
    float rate = effect->getPercentage() * kPercent;
    float spread = (95.0f + uniform() * 10.0f) * kPercent;
    return truncatedInt(hpMax * rate * spread);
}

// ===== Applying results and ending an action

void BattleLogics::applyActionResultData(BattleActionResultData* result, CharacterCommand* command) {
    if (!result) return;
    BattleCharacter* target = store()->getCharacterByNumber(result->getTargetNumber());
    if (!target) return;
    int damage = result->getTotalDamageOfTarget();
    target->receiveDamage(damage);
    // The flag comes from the HP at calculation time, so it can call for death when the HP lost
    // now does not. The isAlive test avoids a second death if receiveDamage has already caused it.
    if (result->isDead() && target->isAlive()) target->die();
    target->recover(result->getTotalRecoveryOfTarget());
    target->chargeMP(-static_cast<float>(result->getTotalMPDamageOfTarget()));
    target->chargeMP(static_cast<float>(result->getTotalMPRecoveryOfTarget()));
    // An attack that did at least 1 damage wakes the target. This comes before applyAbnormals, so
    // sleep inflicted by the same attack is not lifted at once.
    if (target->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_SLEEP) && command &&
        command->getType() == COMMAND_TYPE_ATTACK && damage >= 1) {
        target->recoveryAbnormalEffect(ABNORMAL_EFFECT_TYPE_SLEEP);
    }
    applyBuffs(result->getAddedBuffs(), target);
    applyAbnormals(result->getAddedAbnormals(), target);
    if (result->isBuffRecovery()) target->recoveryBuffs();
    if (result->isDeBuff()) target->deBuffs();
    if (result->isAbnormalRecovery()) target->recoveryAbnormalEffects();
    // Decided after the ailments have changed: a target that was just put to sleep keeps its
    // current wait for a later restart, and one that was just woken starts running again.
    if (target->isAddedAbnormalEffectOfATStop()) {
        target->setRestartWait(target->getWait());
    } else {
        target->restartWait();
    }
}

void BattleLogics::applyBuffs(const std::map<int, BattleBuffEffect*>& buffs, BattleCharacter* character) {
    if (!character) return;
    for (const auto& entry : buffs) character->addBuffEffect(entry.second);
}

void BattleLogics::applyAbnormals(const std::map<int, BattleAbnormalEffect*>& abnormals,
                                  BattleCharacter* character) {
    if (!character) return;
    for (const auto& entry : abnormals) character->addAbnormalEffect(entry.second);
}

void BattleLogics::applyExecutorResultsForAfterAction(BattleActionData* action) {
    BattleCharacter* executor = executorOf(action);
    // If the poison was cured during the action, the stored amount is not taken.
    if (!executor || !executor->isAddedAbnormalEffect(ABNORMAL_EFFECT_TYPE_POISON)) return;
    int amount = action->getExecutorAbnormalDamage(ABNORMAL_EFFECT_TYPE_POISON);
    if (amount < 0) return;
    // Poison leaves at least 1 HP: 300 against 120 HP takes 119, and at 1 HP it takes nothing.
    executor->receiveDamage(std::max(0, std::min(amount, executor->getHP() - 1)));
}

void BattleLogics::updateStatusEffects(BattleActionData* action) {
    BattleCharacter* executor = executorOf(action);
    if (!executor) return;
    // Turns are updated before the invalid effects are removed, so an effect that runs out now
    // goes in the same call.
    executor->updateBuffEffectTurn();
    executor->updateAbnormalEffectTurn();
    executor->removeInvalidBuffEffects();
    executor->removeInvalidAbnormalEffects();
}

void BattleLogics::updateForActionEnd(BattleActionData* action) {
    BattleCharacter* executor = executorOf(action);
    if (!executor || !executor->isAlive()) return;
    // Poison is taken before the turns are updated; the other way round, poison in its last turn
    // would be removed without doing its damage.
    applyExecutorResultsForAfterAction(action);
    updateStatusEffects(action);
    executor->addWait(action->getActionWait());
    // Tested after updateStatusEffects, so an ailment that has just run out no longer holds the
    // active time back.
    if (!executor->isAddedAbnormalEffectOfATStop()) executor->restartWait();
    executor->countupElapsedTurn();
    executor->setATStatus(BattleCharacter::AT_STATUS_CHARGING);
}

// ===== End of a wave

bool BattleLogics::isLoseOfUnits() {
    BattleDataManager* data = store();
    RefArray* bench = data->getBenchWarmers();
    // A waiting bench member keeps the party in the battle even if nobody on the field can be
    // targeted.
    if (bench && !bench->empty()) return false;
    return !anyTargetable(data->getUnits());
}

bool BattleLogics::isLoseOfEnemies() {
    BattleDataManager* data = store();
    BattleCharacter* boss = data->getSpecialBossByStageIndex(data->getRunningBattleDataIndex());
    if (boss && !boss->isTargetEnable()) {
        // More than a query: once the wave's special boss can no longer be targeted, the call
        // kills the remaining enemies and the wave counts as won.
        data->killEnemyOfAll();
        return true;
    }
    return !anyTargetable(data->getEnemiesOfStage());
}

// The enemies are checked first, including the killing of a fallen boss's companions. The answer
// says only that the battle is over, not which side lost.
bool BattleLogics::judgeBattleEnd() { return isLoseOfEnemies() || isLoseOfUnits(); }

bool BattleLogics::isBattleEndTurnOfBoss() {
    BattleDataManager* data = store();
    BattleCharacter* boss = data->getSpecialBossByStageIndex(data->getRunningBattleDataIndex());
    BattleData* wave = data->getRunningBattleData();
    if (!boss || !boss->isTargetEnable() || !wave) return false;
    // The limit is measured in the boss's own turns, which updateForActionEnd counts up after each
    // action it survives.
    return wave->isBattleEndTurn(boss->getElapsedTurn());
}
