#pragma once

#include "app/VQHttpConnection.h"

// Battle start: "battle/start" with the token; the reply is the battle JSON.
class VQHttpConnectionBattleStart : public VQHttpConnection {
public:
    template <class Owner>
    static VQHttpConnectionBattleStart* createWithCallback(Owner* owner, Handler<Owner> callback) {
        return createFor<VQHttpConnectionBattleStart>(owner, callback);
    }

    void httpConnectStart() override;
};
