#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/RefObject.h"

namespace engine {
class RefArray;
}
class BattleAbnormalEffect;
class BattleActionData;
class BattleActionResultData;
class BattleBuffEffect;
class BattleCharacter;
class BattleResultDropItemData;
class BattleStatusEffect;
class Character;
class CharacterCommand;

// The battle's rules: how one character's action becomes commands, targets and results
// (damage, recovery, criticals, affinity, buffs, ailments, absorption, drops), how those
// results change the characters, the end of an action with its poison and regeneration,
// the enemies' command choice under their cost budget, the player-versus-player AI and
// judgement, and the end of a wave. Holds no state; reached through the battle system,
// which creates one (the tutorial installs a subclass). Every draw goes through
// BattleRandom, in the order the steps name them; arithmetic is single precision and
// truncated toward zero except where a step says double. Main thread.
class BattleLogics : public engine::RefObject {
public:
    // One candidate command of an enemy's choice.
    class SelectCommandData : public engine::RefObject {
    public:
        static SelectCommandData* create(CharacterCommand* command) {
            return engine::createWith<SelectCommandData>(command);
        }
        virtual bool init(CharacterCommand* command);
        virtual int getStatus() const { return status_; }
        virtual void setStatus(int status) { status_ = status; }
        virtual CharacterCommand* getCommand() const { return command_; }

    private:
        CharacterCommand* command_ = nullptr;  // not retained: the character holds it
        int status_ = 0;
    };
    enum CommandSelectStatus {
        COMMAND_SELECT_STATUS_SELECTABLE = 1,
        COMMAND_SELECT_STATUS_SELECTED = 2,
        COMMAND_SELECT_STATUS_OVER_COST = 3,
    };
    // Index in the executable-command array -> candidate.
    using SelectCommandList = std::map<int, engine::RefPtr<SelectCommandData>>;

    static BattleLogics* create();
    virtual bool init() { return true; }

    // ===== The action pipeline, in the data store's order
    // A forcing action always executes; else the executor must stand on the field, alive
    // and free of paralysis, sleep and petrification.
    virtual bool judgeExecutable(BattleActionData* action);
    // Draws the executor's regeneration heal, then its poison damage, for this action.
    virtual void setExecutorResultsToActionData(BattleActionData* action, BattleCharacter* executor);
    // Forced commands, else the unit's selected command, else the enemy's choice.
    virtual void setExecuteCommandsToActionData(BattleActionData* action, BattleCharacter* executor);
    // Heals the executor by its drawn regeneration.
    virtual void applyExecutorResultsForBeforeAction(BattleActionData* action);
    virtual void setTargetsAndResultsToActionData(BattleActionData* action, BattleCharacter* executor);
    void setTargetsAndResultsByActionID(int actionId, BattleActionData* action, BattleCharacter* executor);
    // Enemies without forced commands: a useless support command becomes the normal attack.
    virtual void replaceActionDataIfNecessary(BattleActionData* action, BattleCharacter* executor);

    // ===== Commands and results
    // The picker of the command type asks once; null for a type without picker (0, 7, 9 up).
    virtual engine::RefArray* targetsForAction(BattleActionData* action, CharacterCommand* command);
    BattleActionResultData* resultingInCommand(CharacterCommand* command, BattleCharacter* executor,
                                               BattleCharacter* target, int targetCount);
    void executeAttackCommand(BattleActionResultData* result, CharacterCommand* command, BattleCharacter* executor,
                              BattleCharacter* target);
    void executeRecoveryCommand(BattleActionResultData* result, CharacterCommand* command,
                                BattleCharacter* executor, BattleCharacter* target);
    void executeBuffCommand(BattleActionResultData* result, CharacterCommand* command, BattleCharacter* executor,
                            BattleCharacter* target);
    void executeDeBuffCommand(BattleActionResultData* result, CharacterCommand* command, BattleCharacter* executor,
                              BattleCharacter* target);
    void executeStatusCommand(BattleActionResultData* result, CharacterCommand* command, BattleCharacter* executor,
                              BattleCharacter* target);
    void executeStatusRecoveryCommand(BattleActionResultData* result, CharacterCommand* command,
                                      BattleCharacter* executor, BattleCharacter* target);
    void executeSpecialCommand(BattleActionResultData* result, CharacterCommand* command, BattleCharacter* executor,
                               BattleCharacter* target);
    void executeHpAbsorptionCommand(BattleActionResultData* result, CharacterCommand* command,
                                    BattleCharacter* executor, BattleCharacter* target);
    void executeMpAbsorptionCommand(BattleActionResultData* result, CharacterCommand* command,
                                    BattleCharacter* executor, BattleCharacter* target);
    // No command type reaches it.
    void executeBuffRecoveryCommand(BattleActionResultData* result, CharacterCommand* command,
                                    BattleCharacter* executor, BattleCharacter* target);
    void addDamageToResult(BattleActionResultData* result, CharacterCommand* command, BattleCharacter* executor,
                           BattleCharacter* target);
    void addMPDamageToResult(BattleActionResultData* result, CharacterCommand* command, BattleCharacter* executor,
                             BattleCharacter* target);
    void addBuffEffectToResult(BattleActionResultData* result, CharacterCommand* command, BattleCharacter* executor,
                               BattleCharacter* target);
    void addAbnormalEffectToResult(BattleActionResultData* result, CharacterCommand* command,
                                   BattleCharacter* executor, BattleCharacter* target);

    // ===== Formulas
    // At least 1; fixed-damage commands ignore stats, spread and criticals.
    virtual int calculateDamage(CharacterCommand* command, BattleCharacter* attacker, BattleCharacter* target,
                                bool critical);
    int calculateNormalDamage(CharacterCommand* command, BattleCharacter* attacker, BattleCharacter* target,
                              bool critical);
    int calculateFixedDamage(CharacterCommand* command, BattleCharacter* attacker, BattleCharacter* target,
                             bool critical);
    // The prediction the pickers and the enemy choice use (draws a spread like a real hit).
    int calculateDamageForPicker(CharacterCommand* command, BattleCharacter* attacker, BattleCharacter* target,
                                 bool critical);
    // Percent: 150 strong, 50 weak, 100 otherwise; 0 for a defender outside 0-6.
    static float getRateByAttributes(int attacker, int defender);
    // Damage added by the attacker's attack buff (type 1) or removed by the target's defence buff (2).
    int applyDamageForBuffEffect(int base, int buffType, BattleCharacter* character);
    // The command's percent; a multi-target command uses its per-hit value.
    int getAttackOfCommand(CharacterCommand* command);
    bool judgeCritical(Character* character);
    // The roll is drawn even for a fixed-damage command, which then never criticals.
    bool judgeCritical(Character* character, CharacterCommand* command);
    int calculateRecovery(CharacterCommand* command, BattleCharacter* executor, BattleCharacter* target);
    int calculateNormalRecovery(CharacterCommand* command, BattleCharacter* executor, BattleCharacter* target);
    int calculateFixedRecovery(CharacterCommand* command, BattleCharacter* executor, BattleCharacter* target);
    // Whether a lowering buff lands on the target (a raising one is never asked).
    bool judgeBuffEffect(CharacterCommand* command, Character* target);
    // Regeneration always lands.
    bool judgeAbnormalEffect(CharacterCommand* command, Character* target);
    int calculateBuffEffectValue(int buffType, int value, Character* character) const;
    // Both vary by -5 % to +5 %.
    int calculatePoisonDamage(Character* character, BattleStatusEffect* effect);
    int calculateRegeneValue(Character* character, BattleStatusEffect* effect);

    // ===== Applying results and ending an action
    // One result on its target (the action director calls it when the command's directions end).
    void applyActionResultData(BattleActionResultData* result, CharacterCommand* command);
    void applyBuffs(const std::map<int, BattleBuffEffect*>& buffs, BattleCharacter* character);
    void applyAbnormals(const std::map<int, BattleAbnormalEffect*>& abnormals, BattleCharacter* character);
    // Poison, status turns, the action's wait, the turn count (the director's completeAction).
    void updateForActionEnd(BattleActionData* action);
    // Poison never kills.
    void applyExecutorResultsForAfterAction(BattleActionData* action);
    void updateStatusEffects(BattleActionData* action);

    // ===== End of a wave
    // False while anyone sits on the bench; else no party unit can be targeted.
    virtual bool isLoseOfUnits();
    // A fallen special boss takes the whole wave with it; else no enemy can be targeted.
    virtual bool isLoseOfEnemies();
    // Enemies first, so a wave whose boss fell is won even when the party fell too.
    virtual bool judgeBattleEnd();
    // Offered, not called by the battle flow.
    bool isBattleEndTurnOfBoss();

    // ===== Enemy command choice
    // New array of the chosen commands, in index order.
    engine::RefArray* choiceCommandForEnemy(BattleCharacter* character);
    // Every command with id > 0, at its index, selectable.
    SelectCommandList createSelectCommandList(engine::RefArray* commands);
    // Marks what the budget cannot afford; index 0 when nothing is offered.
    std::vector<int> createSelectableCommandNumbers(int budget, SelectCommandList& list);
    // A uniform whole number between half the HP band's cost (1..3) and that cost.
    int getUseAttackCost(BattleCharacter* character);

    // ===== Player versus player
    // 1 offence, 0 defence, by the character's command mix.
    int getAIRoleType(BattleCharacter* character);
    int chooseSkillPriorOffense(BattleCharacter* character, engine::RefArray* commands);
    int chooseSkillPriorDefense(BattleCharacter* character, engine::RefArray* commands);
    // A battle that ran out of time: HP share, damage taken and survivors; 1 won (ties
    // included), 9 lost.
    virtual int judgeResultOfPVP();
    float calculateHPPercentageOfCharacters(engine::RefArray* characters);
    int calculateTotalDamageOfCharacters(engine::RefArray* characters);
    int calculateRemainingHPOfCharacters(engine::RefArray* characters);
    // "#" then "1" per alive character and "0" per other, in order.
    std::string convertToStringOfCharactersViableStatus(engine::RefArray* characters);

    // ===== Ordering and draws
    // New arrays; equal values keep their order.
    engine::RefArray* sortByHPNet(engine::RefArray* characters);
    engine::RefArray* sortByHPRate(engine::RefArray* characters);
    // Ascending by the wait before the last wait step.
    virtual engine::RefArray* sortObjectsByWait(engine::RefArray* characters);
    // The first key whose running total reaches a draw of 1..sum-1; 0 for no rates.
    int randomChoiceFromRate(const std::map<int, float>& rates);
    std::map<int, float> getRatesForUniform(engine::RefArray* characters);
    // low + u x (high - low).
    virtual float wait(float low, float high);
    // On a generator of its own seeded with the wall-clock second, so the battle's stream is
    // untouched and two shuffles within one second permute alike.
    void shuffleVector(std::vector<int>* values);
    void shuffleVector(std::vector<float>* values);
    engine::RefArray* shuffleObjects(engine::RefArray* objects);

    // ===== Offered, not called by the battle flow
    std::vector<int> getEnemyCommandRateByCost(int cost);
    std::map<int, int> getEnemyAttackCostByBattleCharacter(BattleCharacter* character);
    int choiceAttackCostForEnemy(BattleCharacter* character);
    int calculateUEByCharacter(BattleCharacter* unit, BattleCharacter* actor);
    float calculateTEByTeam();
    std::map<int, float> getRatesForCharacterPositionNum(engine::RefArray* characters);
    std::vector<float> createShuffledVector(float value, int count);
    engine::RefArray* sortStandByCharacters(engine::RefArray* characters);

    // ===== HP and MP drops
    // Build the hit's record, attach it to the result and register it in the ledger.
    void addDropItemDataForHPToResult(BattleActionResultData* result, CharacterCommand* command,
                                      BattleCharacter* attacker, BattleCharacter* struck);
    void addDropItemDataForMPToResult(BattleActionResultData* result, CharacterCommand* command,
                                      BattleCharacter* attacker, BattleCharacter* struck);
    BattleResultDropItemData* calculateDropForHp(CharacterCommand* command, BattleCharacter* attacker,
                                                 BattleCharacter* struck, BattleActionResultData* result, int, bool);
    BattleResultDropItemData* calculateDropForMp(CharacterCommand* command, BattleCharacter* attacker,
                                                 BattleCharacter* struck, BattleActionResultData* result, int, bool);
    // Receiver -> count over the attacker's living side; empty when nobody can receive.
    std::map<int, int> setupDropTargetAndCountForHp(int count, BattleCharacter* attacker);
    std::map<int, int> setupDropTargetAndCountForMp(int count, BattleCharacter* attacker);
    // Re-spreads a multi-target attack's drops over its hits.
    void remakeDropDataForMultiAttackResults(engine::RefArray* results, CharacterCommand* command);
    void resetDropDataToData(engine::RefArray* results, const std::vector<int>& perHit, int type);
    std::vector<int> createDropCountsByAttack(int items, int hits);
    virtual int calculateHPRecoveryByDropItem(int count, BattleCharacter* collector);
    virtual float calculateMPChargeByDropItem(int count, BattleCharacter* collector);
    // Parts that add up to value (the direction builder spreads numbers over hits with it).
    std::vector<int> divideValueByCount(int value, int parts, bool jitter);

protected:
    // truncate(u x n) clamped to n - 1 (u may be exactly 1.0); 0 for n < 1.
    static int drawIndex(int n);
};
