/*
 * Sets up a character's face motion and makes such motions by id or by name. Both name look-ups
 * use the table in motionNames, but createByID decides for itself what can be built, so a new
 * motion needs an entry in each.
 */
#include "battle_view/BattleIconMotion.h"

#include "app/data/DataConverter.h"
#include "battle_view/BattleCharacterLayer.h"

void BattleIconMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer*, engine::RefDict* data) {
    if (data) setDelay(DataConverter::toFloat(data->get("Delay")));
    if (layer) setCharacterNumber(layer->getTargetCharacterNumber());
    // An id outside the table gives an empty action name.
    setActionName(BattleIconMotionCreator::getMotionName(static_cast<IconMotionID>(getID())));
}

void IdlingIconMotion::setup(BattleCharacterLayer* layer, BattleCharacterLayer* target, engine::RefDict* data) {
    // Must come before the base set-up, which derives the action name from the motion's id.
    setMotionKind(ICON_MOTION_ID_IDLING, "icon.json", true);
    BattleIconMotion::setup(layer, target, data);
}

BattleIconMotion* BattleIconMotionCreator::createByID(int id) {
    return id == ICON_MOTION_ID_IDLING ? IdlingIconMotion::create() : nullptr;
}

// A null or unknown name becomes id 0, for which createByID returns null.
BattleIconMotion* BattleIconMotionCreator::createByName(const char* name) { return createByID(motionIDByName(name)); }

int BattleIconMotionCreator::motionIDByName(const char* name) {
    if (!name) return 0;
    for (const auto& entry : motionNames())
        if (entry.second == name) return entry.first;
    return 0;
}

std::string BattleIconMotionCreator::getMotionName(IconMotionID id) {
    auto names = motionNames();
    auto it = names.find(id);
    return it == names.end() ? std::string() : it->second;
}

std::map<int, std::string> BattleIconMotionCreator::motionNames() { return {{ICON_MOTION_ID_IDLING, "idling"}}; }
