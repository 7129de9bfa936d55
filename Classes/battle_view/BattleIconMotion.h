#pragma once

#include <map>
#include <string>

#include "battle_view/BattleCharacterMotion.h"

// The icon motions by number: 1 idling ("idling").
enum IconMotionID { ICON_MOTION_ID_IDLING = 1 };

// A character's small face skeleton instead of its battle skeleton (the cut-ins). Its own
// set-up takes only the delay, the character number and the action name; the rest is the
// base motion's.
class BattleIconMotion : public BattleCharacterMotion {
public:
    static BattleIconMotion* create() { return engine::createWith<BattleIconMotion>(); }
    // The target layer is not used; without a dictionary the delay stays.
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

// The looping face: "icon.json" over "character.atlas".
class IdlingIconMotion : public BattleIconMotion {
public:
    static IdlingIconMotion* create() { return engine::createWith<IdlingIconMotion>(); }
    void setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) override;
};

// Makes the icon motions by id or name. Each answer is new and autoreleased, or null.
class BattleIconMotionCreator {
public:
    static BattleIconMotion* createByID(int id);
    static BattleIconMotion* createByName(const char* name);
    // 0 when no id has the name.
    static int motionIDByName(const char* name);
    // "" for any other id.
    static std::string getMotionName(IconMotionID id);
    static std::map<int, std::string> motionNames();
};
