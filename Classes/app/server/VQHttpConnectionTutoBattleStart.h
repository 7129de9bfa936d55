#pragma once

#include "app/server/VQHttpConnection.h"

// Tutorial battle start: "battle/tutobattle" with the token (tag "POST /battle/tutobattle").
class VQHttpConnectionTutoBattleStart : public VQHttpConnectionOf<VQHttpConnectionTutoBattleStart> {
public:
    void httpConnectStart() override;
};
