/*
 * Supplies only the fixed path and its matching tag; the base start does the scheduling.
 */
#include "app/server/VQHttpConnectionBattleContinue.h"

void VQHttpConnectionBattleContinue::httpConnectStart() { startWith("vvv/con", "POST vvv/con", tokenBody()); }
