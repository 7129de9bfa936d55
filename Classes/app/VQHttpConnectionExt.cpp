/*
 * Posts the token body to a path the caller supplies, reusing that path in the request tag.
 */
#include "app/VQHttpConnectionExt.h"

#include "app/ServerBaseUrl.h"

void VQHttpConnectionExt::httpConnectStartWithURL(const std::string& path) {
    if (!ServerBaseUrl::isSafeServerPath(path)) refuse("unsafe server path");
    startWith(path, "POST " + path, tokenBody());
}
