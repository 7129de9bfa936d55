#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle_view/BattleDirections.h"

class CharacterCommand;
class DirectionData;

// The directions of one executed command: its direction file ("commands/<effect file
// id>.plist", read anew each time) laid over the command's computed results, one list per
// step after an opening name balloon or cut-in. Built by the director per command.
//
// A file that is missing, unreadable or not a dictionary, or whose "Directions" is not an
// array, reads as "Directions": []; a step naming a target that does not exist, or a
// "Damage" block beyond the target's pieces, adds nothing. Development builds log each
// such problem once per file and battle.
class BattleCommandDirectionData : public BattleDirections {
public:
    // One character's figures while the directions are built.
    struct DamageData {
        int kind = 0;        // BattleActionResultData::TYPE_*, 0 for none
        int targetType = 1;  // 1 target side, 2 executor side
        std::vector<int> pieces;
    };

    static BattleCommandDirectionData* create() { return engine::createWith<BattleCommandDirectionData>(); }

    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& name) { name_ = name; }
    virtual float getDuration() const { return duration_; }
    virtual void setDuration(float duration) { duration_ = duration; }
    virtual int getExecuteCount() const { return executeCount_; }
    virtual void setExecuteCount(int count) { executeCount_ = count; }
    virtual int getDamageCount() const { return damageCount_; }
    virtual void setDamageCount(int count) { damageCount_ = count; }

    // The file's dictionary; null when it is missing or unreadable.
    static engine::RefDict* loadDirectionData(int effectFileId);
    // Fills the queue, one list per step, from the command's file read anew.
    void createDirections(CharacterCommand* command, engine::RefArray* results, unsigned executorNumber);
    // The same over a file already read (null: a missing file).
    void createDirectionsWithFileData(CharacterCommand* command, engine::RefArray* results, unsigned executorNumber,
                                      engine::RefDict* file);

    // All targets distinct and ascending for an all-target command, else one per result.
    static std::vector<unsigned> createDirectionTargets(CharacterCommand* command, engine::RefArray* results);
    // 1 for a multi-target command, else the command's execute count.
    static int getDamageDivideCountByCommand(CharacterCommand* command);
    std::map<unsigned, DamageData> createDirectionDamagesForTargets(engine::RefArray* results, int divideCount);
    // The figure in divideCount pieces (jittered by the rules' draws) that add up to it.
    std::vector<int> calculateDirectionDamages(int value, int divideCount);
    static std::map<unsigned, std::vector<bool>> createDirectionCriticalsForTargets(engine::RefArray* results,
                                                                                    int divideCount);
    std::map<unsigned, std::vector<int>> createDirectionHpDropItemsForTargets(CharacterCommand* command,
                                                                              engine::RefArray* results,
                                                                              int divideCount);
    std::map<unsigned, std::vector<int>> createDirectionMpDropItemsForTargets(CharacterCommand* command,
                                                                              engine::RefArray* results,
                                                                              int divideCount);
    // The executor's own figures of every result, in one piece; null kind without results.
    static DamageData createDirectionDamagesForExecutor(engine::RefArray* results);

private:
    std::map<unsigned, std::vector<int>> createDropItemsForTargets(CharacterCommand* command, engine::RefArray* results,
                                                                   int divideCount, bool hp);
    void applyStepKeys(DirectionData* record, engine::RefDict* step, unsigned target);
    void problem(const std::string& what) const;

    std::string name_;
    float duration_ = 0.0f;
    int executeCount_ = 0;
    int damageCount_ = 0;

    // Only while createDirections runs.
    int fileId_ = 0;
    std::map<unsigned, DamageData> damages_;
    std::map<unsigned, std::vector<bool>> criticals_;
    std::map<unsigned, std::vector<int>> hpDrops_;
    std::map<unsigned, std::vector<int>> mpDrops_;
    std::map<unsigned, size_t> cursors_;
    DamageData executorDamage_;
    bool hasExecutorDamage_ = false;
    size_t executorCursor_ = 0;
};
