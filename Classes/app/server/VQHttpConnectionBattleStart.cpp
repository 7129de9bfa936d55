/*
 * Hands its path, tag and token body to the shared start, which schedules them.
 */
#include "app/server/VQHttpConnectionBattleStart.h"

void VQHttpConnectionBattleStart::httpConnectStart() { startWith("battle/start", "POST battle/start", tokenBody()); }
