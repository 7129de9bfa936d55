#pragma once

#include "app/server/VQHttpConnection.h"

// Registration: "entry/pre_entry" with the app version, device id and account mail
// address, and no token.
class VQHttpConnectionPreMember : public VQHttpConnectionOf<VQHttpConnectionPreMember> {
public:
    void httpConnectStart() override;
};
