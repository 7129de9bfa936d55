#pragma once

#include "app/server/VQHttpConnection.h"

// Continue after a lost battle: "vvv/con" with the token; the continue screen adds
// "key" and "bid" with addPostParam.
class VQHttpConnectionBattleContinue : public VQHttpConnectionOf<VQHttpConnectionBattleContinue> {
public:
    void httpConnectStart() override;
};
