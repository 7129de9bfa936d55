/*
 * Loads base URL plus path, adding no separator between them.
 */
#include "app/web/WebFramePages.h"

#include "app/server/ServerBaseUrl.h"
#include "app/web/GRWebLayer.h"

void WebFramePages::load(GRWebLayer* webLayer, const char* path) {
    if (webLayer) webLayer->loadURL(SERVER_BASE_URL() + path);
}
