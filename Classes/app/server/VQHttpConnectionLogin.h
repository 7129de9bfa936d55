#pragma once

#include "app/server/VQHttpConnection.h"

// Member login: "entry/login_member" with the token.
class VQHttpConnectionLogin : public VQHttpConnectionOf<VQHttpConnectionLogin> {
public:
    void httpConnectStart() override;
};
