/*
 * Starts the tutorial battle; the tag has a leading slash, the path has none.
 */
#include "app/server/VQHttpConnectionTutoBattleStart.h"

void VQHttpConnectionTutoBattleStart::httpConnectStart() { startWith("battle/tutobattle", "POST /battle/tutobattle", tokenBody()); }
