#pragma once

#include "app/VQHttpConnection.h"

// Confirms that the battle data arrived: "battle/onset" with the token (tag "POST battle/maked").
class VQHttpConnectionMakedBattleData : public VQHttpConnection {
public:
    template <class Owner>
    static VQHttpConnectionMakedBattleData* createWithCallback(Owner* owner, Handler<Owner> callback) {
        return createFor<VQHttpConnectionMakedBattleData>(owner, callback);
    }

    void httpConnectStart() override;
};
