#pragma once

#include <string>

#include "result/BattleResultData.h"

// The result of a deep-dungeon floor: the quest record's keys, then the floor's own record
// (its stage name, point and mana figures are its own, with their own defaults).
class DeepDungeonResultData : public BattleResultData {
public:
    struct resultData {
        std::string stageName;
        bool isFirstClear = true;
        int stars = -1;  // "GET_STARS", this result's stars
        int beforeScore = -1;
        int beforeStars = -1;  // "BEFORE_HIGH_STARS", the best before
        int totalScore = -1;
        int timeValue = -1;
        int timeScore = -1;
        int continueValue = -1;
        int continueScore = -1;
        int hpValue = -1;
        int hpScore = -1;
        int aliveScore = -1;
        std::string cardIds;  // party order, ","-separated
        std::string alives;   // one character a party position, "1" alive
        bool isOpenArea = false;
        bool isGetReward = false;
        int myStars = -1;  // the player's stars after this result
        int pointBefore = -1;
        int pointGet = -1;
        int manaBefore = -1;
        int manaGet = -1;
    };

    DeepDungeonResultData() = default;
    void setup(VQJSON* json) override;

    // --- Queries
    resultData getResultData() const { return result_; }
    const std::string& getStageName() const { return result_.stageName; }
    bool isFirstClear() const { return result_.isFirstClear; }
    int getStars() const { return result_.stars; }
    int getBeforeScore() const { return result_.beforeScore; }
    int getBeforeStars() const { return result_.beforeStars; }
    int getTotalScore() const { return result_.totalScore; }
    int getTimeValue() const { return result_.timeValue; }
    int getTimeScore() const { return result_.timeScore; }
    int getContinueValue() const { return result_.continueValue; }
    int getContinueScore() const { return result_.continueScore; }
    int getHpValue() const { return result_.hpValue; }
    int getHpScore() const { return result_.hpScore; }
    int getAliveScore() const { return result_.aliveScore; }
    bool isOpenArea() const { return result_.isOpenArea; }
    bool isGetReward() const { return result_.isGetReward; }
    int getMyStars() const { return result_.myStars; }
    int getPointBefore() const { return result_.pointBefore; }
    int getPointGet() const { return result_.pointGet; }
    int getManaBefore() const { return result_.manaBefore; }
    int getManaGet() const { return result_.manaGet; }

    // A new best: the best before is below this result's stars.
    bool isNewStars() const { return result_.beforeStars < result_.stars; }
    // The star count before this result (computed wide, saturated).
    int getMyStarsBefore() const;

    // Party lookups by position; a negative index is out of range.
    std::string getUnitId(int index) const;
    bool isViewUnit(int index) const;
    bool isAliveUnit(int position) const;
    int getAliveCount() const;

private:
    resultData result_;
};
