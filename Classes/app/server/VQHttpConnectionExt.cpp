/*
 * Starts even a refused path, because the failure reaches the owner only through the scheduled
 * update.
 */
#include "app/server/VQHttpConnectionExt.h"

#include "app/server/ServerBaseUrl.h"

void VQHttpConnectionExt::httpConnectStartWithURL(const std::string& path) {
    if (!ServerBaseUrl::isWellFormedServerPath(path)) refuse("path could leave the server");
    startWith(path, "POST " + path, tokenBody());
}
