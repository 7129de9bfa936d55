#pragma once

#include "app/server/VQHttpConnection.h"

// Confirms that the battle data arrived: "battle/onset" with the token (tag "POST battle/maked").
class VQHttpConnectionMakedBattleData : public VQHttpConnectionOf<VQHttpConnectionMakedBattleData> {
public:
    void httpConnectStart() override;
};
