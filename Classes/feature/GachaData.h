#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/RefObject.h"

class VQJSON;

// One gacha draw as the server's reply describes it: the units drawn, the three effect ids
// that choose the door, direction and opening files, and the page to return to. Unit keys
// carry the unit number (1 for the first) right after the base name ("CARD_ID1"); the four
// command pairs end their base names in "_" ("COMMAND_NAME1_2": unit 2's first command).
//
// Made with a plain new (reference count 1) and owned by the gacha scene.
class GachaData : public engine::RefObject {
public:
    struct unitData {
        int cardId = 0;
        int cardLv = 0;
        bool isNew = false;
        int rare = 0;
        int attri = 0;
        std::string name;
        int cost = 0;
        int hp = 0;
        int atk = 0;
        int def = 0;
        int re = 0;   // recovery
        int spd = 0;  // speed
        std::string commandName[4];
        std::string commandMessage[4];
        std::string leaderSkillName;
        std::string leaderSkillMessage;
        std::string message;
    };

    GachaData() = default;

    // Fills the record from a decoded reply; missing keys give the defaults.
    void setup(VQJSON* json);

    // --- Queries
    int getUnitCnt() const { return unitCnt_; }
    int getEffectId1() const { return effectId1_; }  // the door
    int getEffectId2() const { return effectId2_; }  // the direction; 0 or less: none
    int getEffectId3() const { return effectId3_; }  // the opening
    std::string getResultUrl() const { return resultUrl_; }
    std::string getEffectMessage() const { return effectMessage_; }
    // A copy of the unit at index (0 first); a default unit outside the list, so a reply
    // with no units cannot make a page read past it.
    unitData getUnitData(int index) const;
    size_t storedUnitCount() const { return units_.size(); }

private:
    void fillKeyTable(long long number);
    const std::string& key(const char* base) const;

    int unitCnt_ = 0;
    std::string resultUrl_;
    std::vector<unitData> units_;
    int effectId1_ = 0;
    int effectId2_ = 0;
    int effectId3_ = 0;
    std::string effectMessage_;
    std::map<std::string, std::string> keyTable_;  // base name -> numbered key of the unit being read
};
