/*
 * Reads the floor's own figures out of the reply that the quest record has just read, and answers
 * questions about stars and the party from them. The star count before the result is worked out on
 * request; the party lookups pass the stored lists to the helpers of the base class.
 */
#include "result/DeepDungeonResultData.h"

#include <climits>

#include "app/data/VQJSON.h"

void DeepDungeonResultData::setup(VQJSON* json) {
    BattleResultData::setup(json);
    // The base call accepts null by itself, but the reads below do not. The defaults of resultData
    // then stay.
    if (!json) return;
    resultData& r = result_;
    r.stageName = json->getStringByKey("STAGE_NAME", "");
    // A reply without this key counts as a first clear, unlike the other flags here, which default
    // to false.
    r.isFirstClear = json->getBoolByKey("IS_FIRST_CLEAR", true);
    // A missing figure becomes -1, which keeps it apart from a real 0.
    r.stars = json->getIntegerByKey("GET_STARS", -1);
    r.beforeScore = json->getIntegerByKey("BEFORE_SCORE", -1);
    r.beforeStars = json->getIntegerByKey("BEFORE_HIGH_STARS", -1);
    r.totalScore = json->getIntegerByKey("TOTAL_SCORE", -1);
    r.timeValue = json->getIntegerByKey("USE_TIME", -1);
    r.timeScore = json->getIntegerByKey("TIME_SCORE", -1);
    r.continueValue = json->getIntegerByKey("CONTINUE_NUM", -1);
    r.continueScore = json->getIntegerByKey("CONTINUE_SCORE", -1);
    r.hpValue = json->getIntegerByKey("REST_HP", -1);
    r.hpScore = json->getIntegerByKey("HP_SCORE", -1);
    r.aliveScore = json->getIntegerByKey("ALIVE_SCORE", -1);
    r.cardIds = json->getStringByKey("MY_CARD_ID", "");
    r.alives = json->getStringByKey("MY_ALIVES", "");
    r.isOpenArea = json->getBoolByKey("IS_OPEN_AREA", false);
    r.isGetReward = json->getBoolByKey("IS_GET_REWARD", false);
    r.myStars = json->getIntegerByKey("MY_STARS", -1);
    r.pointBefore = json->getIntegerByKey("POINT_BEFORE", -1);
    r.pointGet = json->getIntegerByKey("POINT_GET", -1);
    r.manaBefore = json->getIntegerByKey("MANA_BEFORE", -1);
    r.manaGet = json->getIntegerByKey("MANA_GET", -1);
}

int DeepDungeonResultData::getMyStarsBefore() const {
    // Without a new best the total did not change. Otherwise the gain over the old best is taken
    // off again: 10 stars now, 3 in this result and 1 before give 10 - 3 + 1 = 8.
    if (!isNewStars()) return result_.myStars;
    // Widening the first operand makes the whole sum long long, so it cannot overflow before it is
    // clamped.
    const long long before = static_cast<long long>(result_.myStars) - result_.stars + result_.beforeStars;
    return before > INT_MAX ? INT_MAX : before < INT_MIN ? INT_MIN : static_cast<int>(before);
}

std::string DeepDungeonResultData::getUnitId(int index) const { return partyUnitId(result_.cardIds, index); }

bool DeepDungeonResultData::isViewUnit(int index) const { return partyHasUnit(result_.cardIds, index); }

bool DeepDungeonResultData::isAliveUnit(int position) const { return partyIsAlive(result_.alives, position); }

int DeepDungeonResultData::getAliveCount() const { return partyAliveCount(result_.alives); }
