/*
 * Starts the member login request, whose body is the token alone.
 */
#include "app/server/VQHttpConnectionLogin.h"

void VQHttpConnectionLogin::httpConnectStart() { startWith("entry/login_member", "POST entry/login_member", tokenBody()); }
