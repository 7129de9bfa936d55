/*
 * Confirms the battle data; the tag names another path than the one requested.
 */
#include "app/server/VQHttpConnectionMakedBattleData.h"

void VQHttpConnectionMakedBattleData::httpConnectStart() { startWith("battle/onset", "POST battle/maked", tokenBody()); }
