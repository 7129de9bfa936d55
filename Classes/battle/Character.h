#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle/SaveDataSource.h"
#include "engine/core/RefObject.h"

namespace engine {
class RefArray;
}
class CharacterCommand;

// The parameter record of one unit or enemy as the server describes it: base stats,
// elemental and status resistances, debuff parameters, command ids, boss and drop data,
// a scripted command pattern and an optional transformation record.
class Character : public engine::RefObject, public SaveDataSource {
public:
    struct CommandPattern {
        int executeTurn;
        int commandId;
    };

    static Character* create();
    // A deep copy through the record's own save and restore; null for a null source.
    static Character* createWithCharacter(Character* source);
    ~Character() override;

    virtual bool init();
    // From a server-shaped dictionary (the "character_data" of a battle character); null reads as empty.
    void setupWithData(engine::RefDict* data);

    // Replaces the commands: an id of -10 becomes a new blank, an empty list one default command.
    void setupCommands(engine::RefArray* commands);
    // Replaces the commands by a non-empty list as it is; an empty or null list changes nothing.
    void setCommands(engine::RefArray* commands);
    engine::RefArray* getCommands() const { return commands_; }
    CharacterCommand* getCommandByID(int id) const;

    // Values.
    int getAttribute() const { return attribute_ <= 0 ? 1 : attribute_; }
    int getMasterID() const { return masterId_; }
    bool getFriendFlag() const { return friendFlag_; }
    const std::string& getName() const { return name_; }
    int getAttackType() const { return attackType_; }
    int getOrgHP() const { return orgHp_; }
    void setOrgHP(int hp) { orgHp_ = hp; }
    int getOrgHPMax() const { return orgHpMax_; }
    float getOrgMP() const { return orgMp_; }
    void setOrgMP(float mp) { orgMp_ = mp; }
    float getOrgMPMax() const { return orgMpMax_; }
    int getAttack() const { return attack_; }
    int getDefense() const { return defense_; }
    int getRecovery() const { return recovery_; }
    float getAgility() const { return agility_; }
    int getFlee() const { return flee_; }
    int getRarity() const { return rarity_; }
    int getCritical() const { return critical_; }
    float getSize() const { return size_; }
    int getMove() const { return move_; }
    // Per-element values, element 1 Flame, 2 Wind, 3 Thunder, 4 Ice, 5 Light, 6 Darkness; 0 outside.
    int getAttackAttribute(int element) const;
    int getDefenseAttribute(int element) const;
    int getAttackAttributeFlame() const { return attackAttributes_[0]; }
    int getAttackAttributeWind() const { return attackAttributes_[1]; }
    int getAttackAttributeThunder() const { return attackAttributes_[2]; }
    int getAttackAttributeIce() const { return attackAttributes_[3]; }
    int getAttackAttributeLight() const { return attackAttributes_[4]; }
    int getAttackAttributeDarkness() const { return attackAttributes_[5]; }
    int getDefenseAttributeFlame() const { return defenseAttributes_[0]; }
    int getDefenseAttributeWind() const { return defenseAttributes_[1]; }
    int getDefenseAttributeThunder() const { return defenseAttributes_[2]; }
    int getDefenseAttributeIce() const { return defenseAttributes_[3]; }
    int getDefenseAttributeLight() const { return defenseAttributes_[4]; }
    int getDefenseAttributeDarkness() const { return defenseAttributes_[5]; }
    int getAttackEffectPoison() const { return attackEffects_[0]; }
    int getAttackEffectParalysis() const { return attackEffects_[1]; }
    int getAttackEffectSleep() const { return attackEffects_[2]; }
    int getAttackEffectPetrify() const { return attackEffects_[3]; }
    int getDefenseEffectPoison() const { return defenseEffects_[0]; }
    int getDefenseEffectParalysis() const { return defenseEffects_[1]; }
    int getDefenseEffectSleep() const { return defenseEffects_[2]; }
    int getDefenseEffectPetrify() const { return defenseEffects_[3]; }
    int getDefenseBuffAttack() const { return defenseBuffs_[0]; }
    int getDefenseBuffDefense() const { return defenseBuffs_[1]; }
    int getDefenseBuffRecovery() const { return defenseBuffs_[2]; }
    int getDefenseBuffSpeed() const { return defenseBuffs_[3]; }
    int getDebuffValueAttack() const { return debuffValues_[0]; }
    int getDebuffValueDefense() const { return debuffValues_[1]; }
    int getDebuffValueRecovery() const { return debuffValues_[2]; }
    int getDebuffValueSpeed() const { return debuffValues_[3]; }
    float getDebuffWaitAttack() const { return debuffWaits_[0]; }
    float getDebuffWaitDefense() const { return debuffWaits_[1]; }
    float getDebuffWaitRecovery() const { return debuffWaits_[2]; }
    float getDebuffWaitSpeed() const { return debuffWaits_[3]; }
    // Command master id n of 1-10 ("m_command_id<n>"); 0 outside.
    int getCommandMasterID(int n) const;
    int getCommandMasterID1() const { return commandMasterIds_[0]; }
    int getCommandMasterID2() const { return commandMasterIds_[1]; }
    int getCommandMasterID3() const { return commandMasterIds_[2]; }
    int getCommandMasterID4() const { return commandMasterIds_[3]; }
    int getCommandMasterID5() const { return commandMasterIds_[4]; }
    int getCommandMasterID6() const { return commandMasterIds_[5]; }
    int getCommandMasterID7() const { return commandMasterIds_[6]; }
    int getCommandMasterID8() const { return commandMasterIds_[7]; }
    int getCommandMasterID9() const { return commandMasterIds_[8]; }
    int getCommandMasterID10() const { return commandMasterIds_[9]; }
    int getBossFlag() const { return bossFlag_; }
    int getAttackCost1() const { return attackCosts_[0]; }
    int getAttackCost2() const { return attackCosts_[1]; }
    int getAttackCost3() const { return attackCosts_[2]; }
    int getAttackCountMax() const { return attackCountMax_; }
    int getPoint() const { return point_; }
    int getMana() const { return mana_; }
    int getDropItemType() const { return dropItemType_; }
    int getDropItemID() const { return dropItemId_; }
    int getDropItemRare() const { return dropItemRare_; }
    const std::string& getSpecialBossType() const { return specialBossType_; }
    const std::vector<CommandPattern>& getCommandPatterns() const { return commandPatterns_; }
    Character* getTransformationData() const { return transformation_; }
    int getTransformationCommandID() const { return transformationCommandId_; }

    // Lookups by BuffEffectType / AbnormalEffectType; other types give 0.
    int getBuffDefenseByType(int buffType) const;      // negative reads 0
    int getAbnormalDefenseByType(int abnormalType) const;  // negative reads 0; regeneration 0
    int getDeBuffValueByType(int buffType) const;
    float getDeBuffWaitByType(int buffType) const;

    bool isSetCommandPatterns() const { return !commandPatterns_.empty(); }
    // The first pattern for turn mod period (0 counting as the period); none for turn or period below 1.
    std::optional<CommandPattern> getCommandPatternByExecuteTurn(int turn, int period) const;

    // Clamps.
    static int validationMinMax(int value, int min, int max);
    static float validationMinMax(float value, float min, float max);
    static int validationAttack(int value) { return validationMinMax(value, 1, 9999); }
    static int validationDefense(int value) { return validationMinMax(value, 1, 9999); }
    static int validationRecovery(int value) { return validationMinMax(value, 1, 9999); }
    static float validationAgility(float value) { return validationMinMax(value, -9999.0f, 150.0f); }
    static float validationSize(float value) { return validationMinMax(value, 0.0f, 100.0f); }
    static int validationMove(int value) { return validationMinMax(value, 1, 2); }
    static int validationAttackCost(int value) { return validationMinMax(value, 1, 10); }
    static int validationHP(int value) { return validationMinMax(value, 0, 2147483647); }
    // Attacks of one enemy action and rarities, bounded where a record enters (the server's or
    // a save's): the choice rounds and the rarity index are sized by them.
    static constexpr int kMaxAttackCount = 20;
    static constexpr int kMaxRarity = 99;
    static int validationAttackCountMax(int value) { return value <= 0 ? 1 : std::min(value, kMaxAttackCount); }

    // Test scenes only.
    void setupForTest();
    // Every value, as the save holds it; for debugging, nothing reads it.
    std::string description() const;

    SaveData* saveData() override;
    SaveData* saveDataFast() override;
    engine::RefDict* restoredLoadData(engine::RefDict* saved) override;
    engine::RefDict* restoredLoadDataFast(engine::RefDict* fast, engine::RefDict* full) override;

private:
    void setupFromDictionary(engine::RefDict* data, int depth);
    engine::RefDict* savedDictionary() const;
    static engine::RefDict* restoredDictionary(engine::RefDict* saved, int depth);

    engine::RefArray* commands_ = nullptr;
    int attribute_ = 0;
    int masterId_ = 0;
    bool friendFlag_ = false;
    std::string name_;
    int attackType_ = 0;
    int orgHp_ = 0;
    int orgHpMax_ = 0;
    float orgMp_ = 0.0f;
    float orgMpMax_ = 0.0f;
    int attack_ = 0;
    int defense_ = 0;
    int recovery_ = 0;
    float agility_ = 0.0f;
    int flee_ = 0;
    int rarity_ = 0;
    int critical_ = 0;
    float size_ = 0.0f;
    int move_ = 0;
    int attackAttributes_[6] = {};
    int attackEffects_[4] = {};
    int defenseAttributes_[6] = {};
    int defenseEffects_[4] = {};
    int defenseBuffs_[4] = {};
    int debuffValues_[4] = {};
    float debuffWaits_[4] = {};
    int commandMasterIds_[10] = {};
    int bossFlag_ = 0;
    int attackCosts_[3] = {};
    int attackCountMax_ = 0;
    int point_ = 0;
    int mana_ = 0;
    int dropItemType_ = 0;
    int dropItemId_ = 0;
    int dropItemRare_ = 0;
    std::string specialBossType_;
    std::vector<CommandPattern> commandPatterns_;
    Character* transformation_ = nullptr;  // owned
    int transformationCommandId_ = -1;
};
