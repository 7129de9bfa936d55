#pragma once

#include <string>

#include "result/BattleResultData.h"

// The result of a player-versus-player battle: the quest record's keys (rewards, the
// supporting player, the result pages), then the outcome, both sides' figures and two
// pictures relative to "phtml/". Read-only after setup().
class PvPBattleResultData : public BattleResultData {
public:
    // One side of the fight.
    struct playerData {
        std::string name;
        int win = 0;
        int lose = 0;
        std::string cardIds;  // party order, ","-separated
        float hpPer = 0;      // HP left, percent
        int damage = 0;
        std::string alives;  // one character a party position, "1" alive
    };

    PvPBattleResultData() = default;
    void setup(VQJSON* json) override;

    // --- Queries
    int getResult() const { return result_; }  // 1 won; anything else shows as a loss
    playerData getMyData() const { return my_; }
    playerData getVsData() const { return vs_; }
    virtual const std::string& getImagePath1() const { return imagePath1_; }  // the start page's header
    virtual void setImagePath1(const std::string& path) { imagePath1_ = path; }
    virtual const std::string& getImagePath2() const { return imagePath2_; }  // the start page's footer
    virtual void setImagePath2(const std::string& path) { imagePath2_ = path; }

    // Party lookups by position; a negative index is out of range. An empty card-id text
    // still has one (empty) entry.
    static std::string getUnitId(const playerData& side, int index);
    static bool isViewUnit(const playerData& side, int index);
    static bool isAliveUnit(const playerData& side, int position);
    int getAliveCountByMyData() const { return partyAliveCount(my_.alives); }
    int getAliveCountByVsData() const { return partyAliveCount(vs_.alives); }

private:
    int result_ = 1;
    playerData my_;
    playerData vs_;
    std::string imagePath1_;
    std::string imagePath2_;
};
