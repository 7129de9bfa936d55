#pragma once

#include "battle/BattleDataManager.h"

// The tutorial battle's data store: the battle is always built from the stored battle JSON
// (never resumed from a suspend save), the units get their full MP as they are made, each
// wave starts from the tutorial's fixed waits, and the revival brings back the boss alone.
class BattleTutoDataManager : public BattleDataManager {
public:
    // Number of the boss the script revives.
    static constexpr unsigned kRevivedBoss = 7;

    static BattleTutoDataManager* create() { return engine::createWith<BattleTutoDataManager>(); }

    // Nothing: the tutorial has no earlier stage to clear.
    void initWithClearData() override;
    // The battle JSON, then the full save.
    void settingBattleDataObjectsFromLoadData() override;
    // As the base, with the tutorial's start of each character.
    void setupStageStart() override;
    void setupBattleStart() override { BattleDataManager::setupBattleStart(); }
    void setupStageWithData(engine::RefDict* data) override { BattleDataManager::setupStageWithData(data); }
    // Units 1, 2, ... from the dictionaries in order (at most six; a seventh would be enemy
    // 7), each topped up with its MP.
    void setupUnitsWithData(engine::RefArray* data) override;
    // Revives the boss only.
    bool resurrection() override;
    // False when there is no character of that number.
    bool resurrectionByCharacterNumber(unsigned number);
    // The scripted last attack: everyone waits 200, unit 1 acts next with full MP.
    void setTutoLastAttack();
};
