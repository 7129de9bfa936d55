/*
 * Reads the outcome and both sides' figures from one flat JSON object; party lookups by position
 * go to the base class's helpers.
 */
#include "result/PvPBattleResultData.h"

#include "app/data/VQJSON.h"

namespace {

// The prefix picks the side: "MY_" reads "MY_NAME", "VS_" reads "VS_NAME". json must not be null,
// which setup() checks before both calls.
PvPBattleResultData::playerData readSide(VQJSON* json, const std::string& prefix) {
    PvPBattleResultData::playerData side;
    side.name = json->getStringByKey(prefix + "NAME", "");
    side.win = json->getIntegerByKey(prefix + "WIN", 0);
    side.lose = json->getIntegerByKey(prefix + "LOSE", 0);
    side.cardIds = json->getStringByKey(prefix + "CARD_ID", "");
    side.hpPer = json->getFloatByKey(prefix + "HP_PER", 0.0f);
    side.damage = json->getIntegerByKey(prefix + "DAMAGE", 0);
    side.alives = json->getStringByKey(prefix + "ALIVES", "");
    return side;
}

}  // namespace

void PvPBattleResultData::setup(VQJSON* json) {
    BattleResultData::setup(json);
    // The base has already been given the null; returning here leaves this class's fields as they
    // were, so a fresh record keeps outcome 1.
    if (!json) return;
    result_ = json->getIntegerByKey("RESULT", 1);
    my_ = readSide(json, "MY_");
    vs_ = readSide(json, "VS_");
    imagePath1_ = json->getStringByKey("ADD_IMAGE_PATH1", "");
    imagePath2_ = json->getStringByKey("ADD_IMAGE_PATH2", "");
}

std::string PvPBattleResultData::getUnitId(const playerData& side, int index) {
    return partyUnitId(side.cardIds, index);
}

bool PvPBattleResultData::isViewUnit(const playerData& side, int index) { return partyHasUnit(side.cardIds, index); }

bool PvPBattleResultData::isAliveUnit(const playerData& side, int position) {
    return partyIsAlive(side.alives, position);
}
