#pragma once

#include <string>
#include <utility>
#include <vector>

class BattleCharacter;
class BattleCharacterMotion;

// Makes character motions by id or name and chooses a character's idle motion.
class BattleCharacterMotionCreator {
public:
    // Id to name, in id order (1 to 58).
    static const std::vector<std::pair<int, std::string>>& motionNames();
    // Empty for an id outside the table.
    static std::string getMotionName(int id);
    // The smallest id of that name; 0 when none has it.
    static int motionIDByName(const std::string& name);
    // A new autoreleased motion; null for the name-only ids (24, 36, 37, 38) and any id outside 1-58.
    static BattleCharacterMotion* createByID(int id);
    static BattleCharacterMotion* createByName(const std::string& name);

    // An ailment's motion (petrify, sleep, paralysis, poison, regeneration first), else 2.
    static int getMotionIDOfAddedAbnormal(BattleCharacter* character);
    // 58 at 20 % HP or less, else 2.
    static int getMotionIDOfStatus(BattleCharacter* character);
    // The selected command's idle motion (3 for an enemy with one), else 2.
    static int getMotionIDOfIdling(BattleCharacter* character);
};
