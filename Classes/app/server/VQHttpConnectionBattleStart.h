#pragma once

#include "app/server/VQHttpConnection.h"

// Battle start: "battle/start" with the token; the reply is the battle JSON.
class VQHttpConnectionBattleStart : public VQHttpConnectionOf<VQHttpConnectionBattleStart> {
public:
    void httpConnectStart() override;
};
