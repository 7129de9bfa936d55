/*
 * Moves account values between a server reply, the settings store and an in-memory snapshot.
 * storeAccount overwrites the five account entries, while capture and restore cover those five
 * plus the versions, counters and tutorial flag. A caller that may need to go back must call
 * capture before storeAccount, since the old values are overwritten in place.
 */
#include "app/server/ServerAccount.h"

#include "app/data/GameSettings.h"
#include "app/server/ServerReply.h"

bool ServerAccount::storeAccount(const ServerReply& reply) {
    VQJSON* json = reply.json();
    // Checked before the first write, so a reply without JSON leaves the old account whole.
    if (!json) return false;
    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, reply.rawText());
    GameSettings::setString(GameSettings::USER_DATA, json->getStringByKey("user_data"));
    GameSettings::setString(GameSettings::NUM_KEY, json->getStringByKey("num_key"));
    GameSettings::setString(GameSettings::STR_KEY, json->getStringByKey("str_key"));
    GameSettings::setString(GameSettings::USER_ID, json->getStringByKey("member_id"));
    // One flush after all five values, so they are saved together.
    GameSettings::flush();
    return true;
}

// Only reads the store. A setting added here also needs a Snapshot field and a line in restore, or
// it will not come back.
ServerAccount::Snapshot ServerAccount::capture() {
    Snapshot s;
    s.preRequestData = GameSettings::getString(GameSettings::PRE_REQUEST_DATA);
    s.userData = GameSettings::getString(GameSettings::USER_DATA);
    s.numKey = GameSettings::getString(GameSettings::NUM_KEY);
    s.strKey = GameSettings::getString(GameSettings::STR_KEY);
    s.userId = GameSettings::getString(GameSettings::USER_ID);
    s.dataVersion = GameSettings::getString(GameSettings::DATA_VERSION);
    s.gachaVersion = GameSettings::getString(GameSettings::GACHA_VERSION);
    s.eventVersion = GameSettings::getString(GameSettings::EVENT_VERSION);
    s.dataDlFinishCount = GameSettings::getInteger(GameSettings::DATA_DL_FINISH_COUNT);
    s.battleContinueCount = GameSettings::getInteger(GameSettings::BATTLE_CONTINUE_COUNT);
    s.tutoBattleFlg = GameSettings::getBool(GameSettings::TUTO_BATTLE_FLG);
    return s;
}

// Writes without checking, empty strings included: a default-constructed snapshot would blank the
// account, so pass only one that came from capture.
void ServerAccount::restore(const Snapshot& s) {
    GameSettings::setString(GameSettings::PRE_REQUEST_DATA, s.preRequestData);
    GameSettings::setString(GameSettings::USER_DATA, s.userData);
    GameSettings::setString(GameSettings::NUM_KEY, s.numKey);
    GameSettings::setString(GameSettings::STR_KEY, s.strKey);
    GameSettings::setString(GameSettings::USER_ID, s.userId);
    GameSettings::setString(GameSettings::DATA_VERSION, s.dataVersion);
    GameSettings::setString(GameSettings::GACHA_VERSION, s.gachaVersion);
    GameSettings::setString(GameSettings::EVENT_VERSION, s.eventVersion);
    GameSettings::setInteger(GameSettings::DATA_DL_FINISH_COUNT, s.dataDlFinishCount);
    GameSettings::setInteger(GameSettings::BATTLE_CONTINUE_COUNT, s.battleContinueCount);
    GameSettings::setBool(GameSettings::TUTO_BATTLE_FLG, s.tutoBattleFlg);
    GameSettings::flush();
}
