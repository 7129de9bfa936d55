#pragma once

#include <map>
#include <vector>

#include "battle/BattleAbnormalEffect.h"
#include "battle/BattleBuffEffect.h"
#include "battle/BattleResultDropItemData.h"
#include "engine/core/Guard.h"
#include "engine/core/RefObject.h"

// What one command does to one target: the damage and recovery entries of both sides, the
// buffs and ailments it adds, its flags and the HP and MP items the hit drops. Built by the
// rules, applied to the target when the command's presentation ends (the executor's side by
// the data store). Main thread.
class BattleActionResultData : public engine::RefObject {
public:
    static constexpr int TYPE_DAMAGE = 1;
    static constexpr int TYPE_RECOVERY = 2;
    static constexpr int TYPE_DAMAGE_MP = 3;
    static constexpr int TYPE_RECOVERY_MP = 4;
    static constexpr int TARGET_TYPE_TARGET = 1;
    static constexpr int TARGET_TYPE_EXECUTOR = 2;

    struct DamageData {
        int kind;   // TYPE_*
        int value;
        int side;   // TARGET_TYPE_*
    };

    static BattleActionResultData* create() { return engine::createWith<BattleActionResultData>(); }
    ~BattleActionResultData() override;
    virtual bool init() { return true; }

    // --- Target and hit
    virtual unsigned getTargetNumber() const { return targetNumber_; }
    virtual void setTargetNumber(unsigned number) { targetNumber_ = number; }
    virtual int getTargetCountInCommand() const { return targetCountInCommand_; }
    virtual void setTargetCountInCommand(int count) { targetCountInCommand_ = count; }
    virtual float getWaitBack() const { return waitBack_; }
    virtual void setWaitBack(float waitBack) { waitBack_ = waitBack; }

    // --- Damage entries
    virtual std::vector<DamageData> getDamages() const { return damages_; }
    void addDamage(const DamageData& damage) { damages_.push_back(damage); }
    void addDamageToTarget(int value, int kind) { damages_.push_back({kind, value, TARGET_TYPE_TARGET}); }
    void addDamageToExecutor(int value, int kind) { damages_.push_back({kind, value, TARGET_TYPE_EXECUTOR}); }
    void resetDamages() { damages_.clear(); }
    // Sum of the entries of that kind and side; 0 for none.
    int getTotalDamageValueByType(int kind, int side) const;
    virtual int getTotalDamageOfTarget() const { return getTotalDamageValueByType(TYPE_DAMAGE, TARGET_TYPE_TARGET); }
    virtual int getTotalRecoveryOfTarget() const { return getTotalDamageValueByType(TYPE_RECOVERY, TARGET_TYPE_TARGET); }
    virtual int getTotalMPDamageOfTarget() const { return getTotalDamageValueByType(TYPE_DAMAGE_MP, TARGET_TYPE_TARGET); }
    virtual int getTotalMPRecoveryOfTarget() const {
        return getTotalDamageValueByType(TYPE_RECOVERY_MP, TARGET_TYPE_TARGET);
    }
    virtual int getTotalDamageOfExecutor() const { return getTotalDamageValueByType(TYPE_DAMAGE, TARGET_TYPE_EXECUTOR); }
    virtual int getTotalRecoveryOfExecutor() const {
        return getTotalDamageValueByType(TYPE_RECOVERY, TARGET_TYPE_EXECUTOR);
    }
    virtual int getTotalMPDamageOfExecutor() const {
        return getTotalDamageValueByType(TYPE_DAMAGE_MP, TARGET_TYPE_EXECUTOR);
    }
    virtual int getTotalMPRecoveryOfExecutor() const {
        return getTotalDamageValueByType(TYPE_RECOVERY_MP, TARGET_TYPE_EXECUTOR);
    }
    // The one number shown for a side (1 the target, any other the executor): HP damage, else
    // HP recovery, else MP damage, else MP recovery, else {0, 0}.
    DamageData createTotalDamageDataByType(int side) const;

    // --- Added effects, at most one per type (a later one replaces it)
    void addBuffEffect(BattleBuffEffect* effect);
    void addAbnormalEffect(BattleAbnormalEffect* effect);
    std::map<int, BattleBuffEffect*> getAddedBuffs() const;
    std::map<int, BattleAbnormalEffect*> getAddedAbnormals() const;
    void releaseBuffEffects() { addedBuffs_.clear(); }
    void releaseAddedAbnormals() { addedAbnormals_.clear(); }

    // --- Drops of the hit; either may be null
    virtual BattleResultDropItemData* getDropItemForHp() const { return dropForHp_.get(); }
    virtual BattleResultDropItemData* getDropItemForMp() const { return dropForMp_.get(); }
    void setDropItemForHp(BattleResultDropItemData* record);
    void setDropItemForMp(BattleResultDropItemData* record);
    bool isDropData() const { return dropForHp_ || dropForMp_; }

    // --- Flags
    bool isDead() const { return dead_; }
    void setDead(bool dead) { dead_ = dead; }
    bool isCritical() const { return critical_; }
    void setCritical(bool critical) { critical_ = critical; }
    bool isBuffRecovery() const { return buffRecovery_; }
    void setBuffRecovery(bool flag) { buffRecovery_ = flag; }
    bool isDeBuff() const { return deBuff_; }
    void setDeBuff(bool flag) { deBuff_ = flag; }
    bool isAbnormalRecovery() const { return abnormalRecovery_; }
    void setAbnormalRecovery(bool flag) { abnormalRecovery_ = flag; }
    bool isExecutedAnimation() const { return executedAnimation_; }
    void setExecutedAnimation(bool flag) { executedAnimation_ = flag; }

private:
    unsigned targetNumber_ = 0;
    int targetCountInCommand_ = 0;
    bool dead_ = false;
    bool critical_ = false;
    std::map<int, engine::RefPtr<BattleBuffEffect>> addedBuffs_;
    std::map<int, engine::RefPtr<BattleAbnormalEffect>> addedAbnormals_;
    engine::RefPtr<BattleResultDropItemData> dropForHp_;
    engine::RefPtr<BattleResultDropItemData> dropForMp_;
    float waitBack_ = 0.0f;
    bool buffRecovery_ = false;
    bool deBuff_ = false;
    bool abnormalRecovery_ = false;
    bool executedAnimation_ = false;
    std::vector<DamageData> damages_;
};
