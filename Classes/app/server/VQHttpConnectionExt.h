#pragma once

#include <string>

#include "app/server/VQHttpConnection.h"

// A request whose path comes from the caller: the first-launch check and every feature and
// result scene. Body: the token. A path that could leave the server (see
// ServerBaseUrl::isWellFormedServerPath) is not sent; the owner gets a failed transfer.
class VQHttpConnectionExt : public VQHttpConnectionOf<VQHttpConnectionExt> {
public:
    // Tag "POST " + path.
    virtual void httpConnectStartWithURL(const std::string& path);
};
