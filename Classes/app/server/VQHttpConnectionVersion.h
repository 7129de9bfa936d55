#pragma once

#include "app/server/VQHttpConnection.h"

// The version check: "ver/cf" with the token, the app version, the three stored data
// versions ("0.0.0" while the downloaded data is absent), the size pair, the device id and
// the social-network id and mail address ("null" when empty).
class VQHttpConnectionVersion : public VQHttpConnectionOf<VQHttpConnectionVersion> {
public:
    void httpConnectStart() override;
};
