/*
 * Sends only the token; the tag has a leading slash that the request path lacks.
 */
#include "app/VQHttpConnectionTutoBattleStart.h"

void VQHttpConnectionTutoBattleStart::httpConnectStart() { startWith("battle/tutobattle", "POST /battle/tutobattle", tokenBody()); }
