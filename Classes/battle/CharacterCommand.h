#pragma once

#include <string>

#include "battle/SaveDataSource.h"
#include "engine/core/RefObject.h"

// One command (skill) of the battle's command master list. Filled from a master entry and
// read by the rules and the views; only the hit count and the cost are bounded.
class CharacterCommand : public engine::RefObject, public SaveDataSource {
public:
    // A slot the data store has no command for.
    static constexpr int ID_BLANK = -10;
    // A command that is never usable.
    static constexpr int ID_EMPTY = -1;

    // Bounds of the hits and the cost of an entry, from the server or a save: loops, vectors
    // and the enemy's cost budget are sized by them, and no real command comes near.
    static constexpr int kMaxExeCount = 99;
    static constexpr int kMaxCost = 9999;

    static CharacterCommand* create();
    static CharacterCommand* createBlank();
    static CharacterCommand* createDefault();

    virtual bool init() { return true; }
    virtual bool initDefault();
    virtual bool initBlank();

    // From a master entry ("id", "name", "type", ...); an effect file id below 1 takes the id.
    void setupWithData(engine::RefDict* data);

    int getType() const { return type_; }          // CommandType
    int getTarget() const { return target_; }      // CommandTargetType
    int getAttribute() const { return attribute_; }  // 0: the executor's own
    virtual int getID() const { return id_; }
    virtual int getEffectFileID() const { return effectFileId_; }
    virtual int getKind() const { return kind_; }  // CommandKind
    virtual int getLevel() const { return level_; }
    virtual const std::string& getName() const { return name_; }  // "#" marks a line break
    virtual float getWait() const { return wait_; }
    virtual float getWaitBack() const { return waitBack_; }
    virtual int getExeCount() const { return exeCount_; }
    virtual int getAttack() const { return attack_; }
    virtual int getAttackOfOne() const { return attackOfOne_; }
    virtual int getValue() const { return value_; }
    virtual int getTurn() const { return turn_; }
    virtual float getPercentage() const { return percentage_; }
    virtual const std::string& getStatusEffect() const { return statusEffect_; }
    virtual int getSpecialFlag() const { return specialFlag_; }
    virtual int getCost() const { return cost_; }
    virtual const std::string& getIdling() const { return idling_; }
    virtual int getFixedDamage() const { return fixedDamage_; }

    // The additional effect the status code names (BuffEffectType / AbnormalEffectType, 0 = none).
    int getAdditionalBuffEffectType() const;
    int getAdditionalAbnormalEffectType() const;
    bool isAdditionalBuffEffect() const { return getAdditionalBuffEffectType() != 0; }
    bool isAdditionalAbnormalEffect() const { return getAdditionalAbnormalEffectType() != 0; }
    bool isAdditionalEffect() const { return isAdditionalBuffEffect() || isAdditionalAbnormalEffect(); }
    bool isTransformation() const { return statusEffect_ == "transform"; }
    bool isFixedDamage() const { return fixedDamage_ > 0; }

    // A new command (autoreleased) equal to this one saved and restored: reals go through their
    // saved "%f" text, the bounds apply again. No save dictionary is built.
    CharacterCommand* savedCopy() const;

    // Every value, as the save holds it; for debugging, nothing reads it.
    std::string description() const;

    SaveData* saveData() override;
    SaveData* saveDataFast() override;
    engine::RefDict* restoredLoadData(engine::RefDict* saved) override;
    engine::RefDict* restoredLoadDataFast(engine::RefDict* fast, engine::RefDict* full) override;

private:
    engine::RefDict* savedDictionary() const;

    int type_ = 0;
    int target_ = 0;
    int attribute_ = 0;
    int id_ = 0;
    int effectFileId_ = 0;
    int kind_ = 0;
    int level_ = 0;
    std::string name_;
    float wait_ = 0.0f;
    float waitBack_ = 0.0f;
    int exeCount_ = 0;
    int attack_ = 0;
    int attackOfOne_ = 0;
    int value_ = 0;
    int turn_ = 0;
    float percentage_ = 0.0f;
    std::string statusEffect_;
    int specialFlag_ = 0;
    int cost_ = 0;
    std::string idling_;
    int fixedDamage_ = 0;
};
