#pragma once

#include "app/VQHttpConnection.h"

// Tutorial battle start: "battle/tutobattle" with the token (tag "POST /battle/tutobattle").
class VQHttpConnectionTutoBattleStart : public VQHttpConnectionOf<VQHttpConnectionTutoBattleStart> {
public:
    void httpConnectStart() override;
};
